#include "PrimeiroAdmin.h"

#include "session/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/KeyGenerator.h"
#include "platform/sys/Password.h"

QString CriaPrimeiroAdministrador()
{
    db::Connection& c = session().connection();
    db::Transaction tx(c);
    if (c.engine() == db::Engine::PostgreSQL)
        c.exec(QStringLiteral("LOCK TABLE CadSenha IN SHARE ROW EXCLUSIVE MODE")); // two first starts at once
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM CadSenha")).toInt() > 0)
        return QString();
    db::KeyGenerator keys(c);
    const QString password = sys::randomPassword(8);
    const int codigo = keys.next(QStringLiteral("dbo.CadSenha"));
    // The administrator sees every branch: a user of the branch "DIRETO" has
    // no branch restriction, and that branch is a port the user screen
    // offers, made here when the database has none yet.
    QVariant direto = c.scalar(QStringLiteral("SELECT MIN(Po_Codigo) FROM Portos WHERE Po_Nome = 'DIRETO'"));
    if (direto.isNull()) {
        direto = keys.next(QStringLiteral("dbo.Portos"));
        c.exec(QStringLiteral("INSERT INTO Portos (Po_Codigo, Po_Nome) VALUES (:p, 'DIRETO')"), {{QStringLiteral("p"), direto}});
    }
    c.exec(QStringLiteral("INSERT INTO CadSenha (SEN_Codigo, SEN_NOME, SEN_ASSINA, SEN_SENHA, Sen_Idioma, Sen_Inativo, Sen_Prazo, "
                          "FilialCod, Filial) "
                          "VALUES (:c, 'ADMIN', 'Administrador', :h, 1, 0, 30, :p, 'DIRETO')"),
           {{QStringLiteral("c"), codigo}, {QStringLiteral("h"), sys::hashPassword(password)}, {QStringLiteral("p"), direto}});
    QStringList cols, vals;
    for (int n = 1; n <= 100; ++n) {
        cols << QStringLiteral("Nivel%1").arg(n);
        vals << QStringLiteral("1");
    }
    c.exec(QStringLiteral("INSERT INTO S_CadSenhaNivel (Codigo, CodSenha, %1) VALUES (:k, :c, %2)")
               .arg(cols.join(QStringLiteral(", ")), vals.join(QStringLiteral(", "))),
           {{QStringLiteral("k"), keys.next(QStringLiteral("dbo.S_CadSenhaNivel"))}, {QStringLiteral("c"), codigo}});
    tx.commit();
    return password;
}

/*
 * Draws running numbers from counters kept in one database row per year. The raising UPDATE also
 * returns the new value, and a NULL result means that the year has no row: proximo then throws,
 * while proximoCriandoAno inserts the row and raises again. The other two functions shape the year
 * and the number as text.
 */
#include "data/NumeroAnual.h"

#include "platform/db/Connection.h"
#include "platform/db/Errors.h"
#include "platform/db/KeyGenerator.h"

#include <QDate>

namespace numero {

QString anoCurto(const QDate& hoje)
{
    // Padding to four digits keeps the cut right for short years: 5 becomes "0005", then "05".
    return QString::number(hoje.year()).rightJustified(4, QLatin1Char('0')).mid(2, 2);
}

QString formata(const QString& yy, qint64 n)
{
    return yy + QLatin1Char('/') + QString::number(n).rightJustified(5, QLatin1Char('0'));
}

void criaAno(db::Connection& c, const Contador& k, const QString& sequencia, const QVariant& ano,
             const QStringList& zeros)
{
    // The key is drawn before the insert, so one is used up even when the conflict clause drops
    // the row.
    const int codigo = db::KeyGenerator(c).next(sequencia);
    QStringList valores{QStringLiteral(":ppCod"), QStringLiteral(":ppAno")};
    for (qsizetype i = 0; i < zeros.size(); ++i)
        valores << QStringLiteral("0");
    // `zeros` must name at least one column, for the column list puts a comma before it.
    c.exec(QStringLiteral("INSERT INTO %1 (Codigo, %2, %3) VALUES (%4) ON CONFLICT (%2) DO NOTHING")
               .arg(k.tabela, k.colunaAno, zeros.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))),
           {{QStringLiteral("ppCod"), codigo}, {QStringLiteral("ppAno"), ano}});
}

namespace {

// The raised counter; NULL when the year has no row.
QVariant eleva(db::Connection& c, const Contador& k, const QVariant& ano)
{
    return c.scalar(QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + 1 WHERE %3 = :ppAno RETURNING %2")
                        .arg(k.tabela, k.coluna, k.colunaAno),
                    {{QStringLiteral("ppAno"), ano}});
}

} // namespace

qint64 proximoCriandoAno(db::Connection& c, const Contador& k, const QString& sequencia, const QVariant& ano,
                         const QStringList& zeros)
{
    const QVariant n = eleva(c, k, ano);
    if (!n.isNull())
        return n.toLongLong();
    criaAno(c, k, sequencia, ano, zeros);
    // When two callers both found no row, one insert takes effect and both raise that row here,
    // drawing 1 and 2 from a counter at 0.
    return proximo(c, k, ano);
}

qint64 proximo(db::Connection& c, const Contador& k, const QVariant& ano)
{
    const QVariant n = eleva(c, k, ano);
    if (n.isNull())
        throw db::DbError(k.tabela + QStringLiteral(": no row for the year ") + ano.toString());
    return n.toLongLong();
}

} // namespace numero

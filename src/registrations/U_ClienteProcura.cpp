#include "registrations/U_ClienteProcura.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "registrations/U_Cliente.h"
#include "session/Session.h"

#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

TF_ClienteProcura::TF_ClienteProcura(QWidget* owner)
    : TF_CadastroProcura(RegistroCliente(), owner), EditParam(Editparam), EditNome(Edit1), SB_Fechar(SB_Cancel)
{
    setObjectName(QStringLiteral("F_ClienteProcura"));
    setWindowTitle(QStringLiteral("Cliente"));
    SB_Confirma->setToolTip(QStringLiteral("Confirma / Visualiza"));
    SB_Fechar->setText(QStringLiteral("Fechar"));
    pronto();
}

void TF_ClienteProcura::FormShow()
{
    TF_CadastroProcura::FormShow();
    // The filter stopped counting at three; the list tells how many there are.
    GB_Qte->setVisible(true);
    L_Qte->setText(QString::number(ContaTodos()));
}

int TF_ClienteProcura::ContaTodos()
{
    // The search's own lines (fixed in the program) as a count, without the
    // order, with its bound values: the list reads only the rows it shows.
    db::Query& q = *registro().consulta;
    QStringList linhas;
    for (const QString& l : q.SQL)
        if (!l.startsWith(QLatin1String("order by"), Qt::CaseInsensitive))
            linhas << l;
    if (linhas.isEmpty())
        return 0;
    linhas.first().replace(QLatin1String("SELECT *"), QLatin1String("SELECT COUNT(*)"), Qt::CaseInsensitive);
    db::ParamList valores;
    for (const db::Param& p : q.params())
        valores.emplace_back(p.name, p.value);
    return session().connection().scalar(linhas.join(QLatin1Char('\n')), valores).toInt();
}

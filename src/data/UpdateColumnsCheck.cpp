#include "UpdateColumnsCheck.h"

#include "core/Session.h"
#include "data/DataModule.h"
#include "data/U_DM_Fin.h"
#include "data/U_DM_Geral.h"
#include "data/U_DM_Relat.h"
#include "data/U_DM_Serv.h"
#include "invoices/U_DM_Inv.h"
#include "platform/db/Errors.h"
#include "platform/db/LayoutCheck.h"
#include "registrations/U_DM_Cad1.h"
#include "trucking/U_DM_Truck.h"

QStringList updateColumnProblems(TDataModule& dm)
{
    QStringList problems;
    for (db::Query* q : dm.updateQueries()) {
        if (db::isPlaceholderStatement(q->sqlText()))
            continue;
        for (const QString& column : db::missingUpdateColumns(*q))
            problems << QStringLiteral("%1.%2: %3").arg(dm.objectName(), q->objectName(), column);
    }
    return problems;
}

void checkUpdateColumns(const std::vector<TDataModule*>& modules)
{
    QStringList problems;
    for (TDataModule* dm : modules)
        problems << updateColumnProblems(*dm);
    if (!problems.isEmpty())
        throw db::DbError(QStringLiteral("Columns written but not read by their query:\r") + problems.join(QLatin1Char('\r')));
}

void checkUpdateColumns(Session& s)
{
    checkUpdateColumns({&s.cad1(), &s.fin(), &s.geral(), &s.serv(), &s.truck(), &s.inv(), &s.relat()});
}

/*
 * Compares what each update query returns with what it writes, gathering the gaps of all modules
 * before throwing, so that one error names them all.
 */
#include "UpdateColumnsCheck.h"

#include "data/DataModule.h"
#include "platform/db/Errors.h"
#include "platform/db/LayoutCheck.h"

QStringList updateColumnProblems(TDataModule& dm)
{
    QStringList problems;
    for (db::Query* q : dm.updateQueries()) {
        // A placeholder has no real column list yet, so checking it would report false gaps.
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
        throw db::updateColumnsError(problems);
}


#include "platform/db/Lookup.h"

#include "platform/db/Query.h"
#include "platform/ui/Guard.h"

namespace db {

bool exists(Connection& c, const QString& sql, const ParamList& params)
{
    return c.scalar(QStringLiteral("SELECT 1 WHERE EXISTS (") + sql + QStringLiteral(")"), params).isValid();
}

int countRows(Query& q)
{
    QStringList linhas = q.SQL;
    while (!linhas.isEmpty()
           && (linhas.last().trimmed().isEmpty()
               || linhas.last().trimmed().startsWith(QLatin1String("order by"), Qt::CaseInsensitive)))
        linhas.removeLast();
    if (linhas.isEmpty() || !q.connection())
        return 0;
    ParamList valores;
    for (const Param& p : q.params())
        valores.emplace_back(p.name, p.value);
    return q.connection()
        ->scalar(QStringLiteral("SELECT COUNT(*) FROM (\n") + linhas.join(QLatin1Char('\n'))
                     + QStringLiteral("\n) contados"),
                 valores)
        .toInt();
}

CloseOnExit::~CloseOnExit()
{
    ui::runGuarded([this] { q_.close(); });
}

QVariant currentValue(Query& q, const QString& field)
{
    return q.active() ? q.fieldByName(field).value() : QVariant();
}

QString currentText(Query& q, const QString& field)
{
    return q.active() ? q.fieldByName(field).asString() : QString();
}

double currentFloat(Query& q, const QString& field)
{
    return q.active() ? q.fieldByName(field).asFloat() : 0.0;
}

} // namespace db

#include "platform/db/Lookup.h"

#include "platform/db/Query.h"
#include "platform/ui/Guard.h"

namespace db {

bool exists(Connection& c, const QString& sql, const ParamList& params)
{
    return c.scalar(QStringLiteral("SELECT 1 WHERE EXISTS (") + sql + QStringLiteral(")"), params).isValid();
}

CloseOnExit::~CloseOnExit()
{
    ui::runGuarded([this] { q_.close(); });
}

} // namespace db

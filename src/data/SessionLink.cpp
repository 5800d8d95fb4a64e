/*
 * Passes the data layer's requests to functions held in one shared SessionLink; they must be set
 * first, since calling an empty std::function throws.
 */
#include "data/SessionLink.h"

#include "data/U_DM_Central.h"
#include "platform/db/Mark.h"

namespace data {

SessionLink& link()
{
    // Built on the first call, so other static objects may use it while they start.
    static SessionLink l;
    return l;
}

TDM_Central& central()
{
    return link().central();
}

db::Connection& connection()
{
    return central().Database1;
}

const db::Catalog& catalog()
{
    return link().catalog();
}

QString message(const char* name, const QString& portuguese)
{
    return link().message(name, portuguese);
}

db::MarkStamp stamp()
{
    return link().stamp();
}

} // namespace data

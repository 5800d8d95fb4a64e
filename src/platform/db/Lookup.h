#pragma once
// One-value lookups and the closing guard. A lookup that reads one value (a
// count, a code, a name) asks the connection for it in one call,
// Connection::scalar; one that only asks whether a row is there calls
// exists(). A query kept open for the length of a block closes through
// CloseOnExit, however the block ends.
#include "platform/db/Connection.h"

namespace db {

class Query;

// True when `sql` finds at least one row.
bool exists(Connection& c, const QString& sql, const ParamList& params = {});

// The rows the statement of `q` gives (its lines, without a last "order by"
// line, with its bound values), counted by the database without reading
// them; `q` itself need not be open and is left as it was.
int countRows(Query& q);

// A field of the current row of `q`, as the old persistent fields read while
// the query was closed: no value, the empty text or 0.
QVariant currentValue(Query& q, const QString& field);
QString currentText(Query& q, const QString& field);
double currentFloat(Query& q, const QString& field);

// Closes `q` when the scope ends; a failure to close shows its box and goes
// no further.
class CloseOnExit {
public:
    explicit CloseOnExit(Query& q) : q_(q) {}
    ~CloseOnExit();
    CloseOnExit(const CloseOnExit&) = delete;
    CloseOnExit& operator=(const CloseOnExit&) = delete;

private:
    Query& q_;
};

} // namespace db

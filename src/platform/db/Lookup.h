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

// The statement of `q` without its last "order by" line, and its bound
// values into `values`: a subquery another statement reads the same rows
// through. Empty when `q` has no statement or no connection.
QString statementOf(Query& q, ParamList& values);

// Opens `into` on `sql`, where ":lista" stands for the keys `key` of the rows
// `list` finds (its statement read as a subquery, its values bound again):
// columns read for every row of a list in one statement, whatever its rows.
void openOverList(Query& list, Query& into, const QStringList& sql, const QString& key);

// A typed text searched as the start of `column`, "%" and "_" being the
// wildcards they are in every search of the program: the condition
// "`column` Like :`param`" over the typed text followed by "%", and, where
// the catalog keeps a prefix index on the column, the range that index
// answers for the text before the first wildcard (the same hits, bound as
// ppPrefixoIni and ppPrefixoFim).
// The lines go into the statement; bind() sets the values once the
// statement is written.
struct TypedPrefix {
    QString condition;
    QString range; // empty without an index or before a leading wildcard
    QString param, lo, hi;
    QString pattern;
    void bind(Query& q) const;
};
TypedPrefix typedPrefix(const Query& q, const QString& column, const QString& param, const QString& typed);

// Opens `q` and tells from its first two rows whether it found none (0), one
// (1) or several (2); the first row is current. The count of a long result
// is the list's, once its first rows show.
int openHits(Query& q);

// A field of the current row of `q`; a closed query reads no value, the
// empty text or 0.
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

#pragma once
// A query with an update object writes back, for every column its modify and
// insert statements name, the value of the query's field of that name; a
// column the query's statement does not return would be written as NULL.
// These checks find such columns before any row is read or saved.
#include <QString>
#include <QStringList>

namespace db {

class Query;

// The columns the update object of `q` writes (its modify statement's SET list
// and its insert statement's column list, as the statements are now) that the
// statement of `q` does not return, in the order the statements name them.
// Empty when `q` has no update object. The result columns are read without
// reading a row: the statement runs wrapped in a select that returns none,
// every parameter bound NULL, on the query's connection. Throws DbError when
// the statement cannot run.
QStringList missingUpdateColumns(Query& q);

// True when `sql` is no statement yet but the place of one the screens write
// at run time: nothing, only comments, or a word standing for the statement
// ("dinamica"). Anything that does not start with SELECT or WITH.
bool isPlaceholderStatement(const QString& sql);

} // namespace db

#pragma once
// A query with an update object writes back, for every column its modify and
// insert statements name, the value of the query's field of that name; a
// column the query's statement does not return would be written as NULL.
// These checks find such columns before any row is read or saved.
#include <QString>
#include <QStringList>

namespace db {

class DbError;
class Query;
class UpdateSql;

// The columns an update object writes, each once, in the order its modify
// statement's SET list and its insert statement's column list name them:
// every parameter but the old values takes the query's field of its name.
QStringList writtenColumns(const UpdateSql& up);

// The one error that names the columns written but not read, each problem
// "<where>: <column>".
DbError updateColumnsError(const QStringList& problems);

// Whether Query::open checks, for a query with an update object, that its
// statement returns every column the update object writes (the statements
// the screens set at run time, which the start-up check cannot see). A
// query that leaves one out then fails to open with updateColumnsError().
// On by default in debug builds; the tests turn it on.
void setCheckUpdateColumnsAtOpen(bool on);
bool checkUpdateColumnsAtOpen();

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

#pragma once
// Statement text handling shared by queries and update objects: named parameters
// turned into positional ones, the few engine differences, and the conversion of
// values between the program and each engine.
#include "Layout.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

namespace db {

enum class Engine { SQLite, PostgreSQL };

// A statement ready for the engine: ":name" parameters replaced by "?", in order
// of occurrence, and the dialect applied (LIKE on PostgreSQL is ILIKE, so text
// comparisons ignore case on both engines, with an empty ESCAPE unless the
// statement gives one, so that only "%" and "_" are special as on SQLite).
struct CompiledSql {
    QString text;
    QStringList params; // lower-case names, one per occurrence
};

// On PostgreSQL every ORDER BY term without a NULL placement of its own is
// given one: NULL is the smallest value on both engines
// (first in an ascending order, last in a descending one). A term that names
// a table's key (from `catalog`), not outer-joined, keeps the default, which
// the key's index serves; every other index declares the same placement
// (indexColumn).
CompiledSql compileSql(const QString& sql, Engine engine, const Catalog* catalog = nullptr);
// An index column as PostgreSQL declares it, in the NULL placement the
// compiled orders ask for, so that the index serves them; SQLite's own
// order is that one already.
QString indexColumn(const QString& column, Engine engine, const Catalog* catalog);

// Named parameter values for statements run directly on the connection.
using ParamList = std::vector<std::pair<QString, QVariant>>;

// Text sorts alike on both engines: PostgreSQL's ICU collation for Brazilian
// Portuguese, and on SQLite the same rules registered by the connection.
QString textCollation(Engine engine);
// " COLLATE <that collation>", as written after a column or an expression.
QString collateClause(Engine engine);
// The parameter names of a statement, in order of first occurrence, as written.
QStringList parameterNames(const QString& sql);

// A new value follows the column's rules (empty text is NULL, long text is
// cut); an old value, which locates a row as read, is bound as it is.
enum class ValueRole { New, Old };

// Program value -> engine value. `type` is the declared column type when known
// (Unknown otherwise); `size` cuts longer texts silently.
QVariant toEngine(const QVariant& value, FieldType type, int size, Engine engine, ValueRole role = ValueRole::New);
// The engine value of a parameter given by name, without a column type: one
// named after a column the catalog knows (one type across its tables) is
// bound as that column is written (empty text as NULL, long text cut to its
// size); an "OLD_<col>" parameter holds a value as read and is bound untyped,
// without those rules, so it finds the row as it was; any other name is bound
// untyped too. Statements run directly on the connection and queries' own
// statements bind so.
QVariant bindParam(const Catalog* catalog, const QString& name, const QVariant& value, Engine engine);
// Engine value -> program value of the declared type (Unknown: inferred).
QVariant fromEngine(const QVariant& raw, FieldType type);

// The empty date: NULL, or a date not after 01/01/1900 (the zero date
// 30/12/1899 among them); a date is set only after it.
QDate emptyDate();
// A date is set: a valid date after emptyDate(). Every screen and sheet
// decides "has a date" here.
bool dateSet(const QDate& d);
// A set date as "dd/MM/yyyy" (text::formatDate); "" when it is not set.
QString dateSetText(const QDate& d);
// The condition "`column` holds the empty date", with `param` bound to
// emptyDate(); never a comparison with an empty text.
QString dateEmptySql(const QString& column, const QString& param);
// The condition "`column` holds a date", on the same terms.
QString dateSetSql(const QString& column, const QString& param);

// The condition "`column` holds the text bound to `param`", with NULL and
// the empty text alike on both sides: a listed text that reads "" is bound
// as NULL (empty text is stored so), and rows other programs wrote may hold
// either. A guard that a row is still as listed compares its texts so.
QString sameTextSql(const QString& column, const QString& param);

// The condition "`column` IN (`subselect`)", written so that each engine
// reaches the rows key by key through the index on `column`: PostgreSQL reads
// the keys once into an array (as a plain IN it hashes the whole table against
// them whenever a parallel scan looks cheaper), SQLite looks each key up.
QStringList keysInSql(Engine engine, const QString& column, const QStringList& subselect);

// Dates and times as the layer stores them on SQLite and binds them on both.
QString isoDate(const QDate& d);
QString isoDateTime(const QDateTime& dt);
// Parses "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss[.zzz]" (also with "T"); invalid otherwise.
QDateTime parseIso(const QString& s, bool* dateOnly = nullptr);

} // namespace db

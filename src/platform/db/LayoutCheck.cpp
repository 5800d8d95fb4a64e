/*
 * Finds columns that an update object writes but its query does not return. missingUpdateColumns
 * takes the written names from the statements' parameters, has the engine describe the query's
 * result without fetching rows, and compares the two in lower case. Beside it stand the switch for
 * checking at open, the shared error text and the test for statements still to be written.
 */
#include "LayoutCheck.h"

#include "Connection.h"
#include "Query.h"
#include "UpdateSql.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace db {

namespace {

// The lower-case names of the columns `sql` returns, read from a select over
// it that returns no row.
QSet<QString> resultColumns(Connection& c, const QString& sql, const QString& queryName)
{
    QString body = sql.trimmed();
    // A semicolon inside the parentheses would be a syntax error; the loop also removes several,
    // with spaces between them.
    while (body.endsWith(QLatin1Char(';')))
        body = body.chopped(1).trimmed();
    // The statement on lines of its own: a comment on its last line must not
    // swallow the closing parenthesis.
    const CompiledSql stmt =
        c.compile(QStringLiteral("SELECT * FROM (\n") + body + QStringLiteral("\n) layout_check WHERE 1 = 0"));
    QSet<QString> names;
    QString error;
    const bool ok = c.tryWork(
        [&] {
            QSqlQuery q(c.database());
            q.setForwardOnly(true);
            bool done = q.prepare(stmt.text);
            if (done) {
                // Each placeholder needs a value before the statement can run; NULL will do, as
                // only the column names matter.
                for (int i = 0; i < stmt.params.size(); ++i)
                    q.bindValue(i, QVariant());
                done = q.exec();
            }
            if (!done) {
                const QSqlError e = q.lastError();
                // The engine's own text is preferred, and the general error text stands in when
                // that is blank.
                throw DbError(e.databaseText().trimmed().isEmpty() ? e.text().trimmed() : e.databaseText().trimmed());
            }
            const QSqlRecord rec = q.record();
            for (int i = 0; i < rec.count(); ++i)
                names.insert(rec.fieldName(i).toLower());
            q.finish();
        },
        &error);
    if (!ok)
        throw DbError(queryName + QStringLiteral(": ") + error);
    return names;
}

} // namespace

namespace {
#ifdef NDEBUG
bool checkAtOpen = false;
#else
bool checkAtOpen = true;
#endif
} // namespace

void setCheckUpdateColumnsAtOpen(bool on)
{
    checkAtOpen = on;
}

bool checkUpdateColumnsAtOpen()
{
    return checkAtOpen;
}

QStringList writtenColumns(const UpdateSql& up)
{
    QStringList written;
    QSet<QString> seen;
    // A modify with :Nome and :OLD_Codigo and an insert with :Codigo and :nome give Nome, Codigo:
    // old values are skipped, and the first spelling of a name is kept.
    for (const QStringList* lines : {&up.ModifySQL, &up.InsertSQL})
        for (const QString& name : parameterNames(lines->join(QLatin1Char('\n')))) {
            if (name.startsWith(QLatin1String("old_"), Qt::CaseInsensitive) || seen.contains(name.toLower()))
                continue;
            seen.insert(name.toLower());
            written << name;
        }
    return written;
}

DbError updateColumnsError(const QStringList& problems)
{
    return DbError(QStringLiteral("Columns written but not read by their query:\r") + problems.join(QLatin1Char('\r')));
}

QStringList missingUpdateColumns(Query& q)
{
    const UpdateSql* up = q.updateObject;
    if (!up)
        return {};
    const QStringList written = writtenColumns(*up);
    // This return comes before the connection is asked for, so a query whose update object writes
    // nothing needs none.
    if (written.isEmpty())
        return {};
    Connection* c = q.connection();
    if (!c)
        throw DbError(QStringLiteral("%1: no database connection").arg(q.objectName()));
    const QSet<QString> returned = resultColumns(*c, q.sqlText(), q.objectName());
    QStringList missing;
    for (const QString& col : written)
        if (!returned.contains(col.toLower()))
            missing << col;
    return missing;
}

// Skips leading blanks and comments, then judges the first word alone. "-- nota", a line break and
// "SELECT 1" give false; "dinamica" and empty text give true.
bool isPlaceholderStatement(const QString& sql)
{
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        if (sql[i].isSpace()) {
            ++i;
        } else if (sql.mid(i, 2) == QLatin1String("--")) {
            const int eol = sql.indexOf(QLatin1Char('\n'), i);
            i = eol < 0 ? n : eol + 1;
        } else if (sql.mid(i, 2) == QLatin1String("/*")) {
            const int close = sql.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed comment runs to the end of the text, which leaves no word and so gives
            // true.
            i = close < 0 ? n : close + 2;
        } else {
            break;
        }
    }
    // The whole word is read, so "selected" does not pass for "select".
    int j = i;
    while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
        ++j;
    const QStringView first = QStringView(sql).mid(i, j - i);
    return first.compare(QLatin1String("select"), Qt::CaseInsensitive) != 0
        && first.compare(QLatin1String("with"), Qt::CaseInsensitive) != 0;
}

} // namespace db

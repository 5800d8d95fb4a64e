/*
 * Runs an UPDATE, a DELETE or a locking SELECT described by a Mark, and compares the number of
 * rows met with the number the Mark expects. A mismatch throws MarkRefused; otherwise the count is
 * returned. The catalog's layout, when there is one, supplies the engine's table name and the
 * stamp columns.
 */
#include "Mark.h"

#include "Layout.h"

#include <stdexcept>

namespace db {

namespace {

const TableLayout* layoutOf(Connection& c, const QString& table)
{
    const Catalog* cat = c.catalog();
    return cat ? cat->table(table) : nullptr;
}

// A negative `expected` turns the check off. With 1 expected, 0 rows and 2 rows both throw. The
// statement has already run by then, and nothing here rolls it back: undoing its changes is up to
// the caller's transaction.
int counted(int expected, const QString& refusal, int rows)
{
    if (expected >= 0 && rows != expected)
        throw MarkRefused(refusal.isEmpty() ? QStringLiteral("Update failed") : refusal);
    return rows;
}

int counted(const Mark& mark, int rows)
{
    return counted(mark.expected, mark.refusal, rows);
}

int checked(Connection& c, const Mark& mark, const QString& sql, const ParamList& params)
{
    return counted(mark, c.exec(sql, params));
}

QString engineTable(const TableLayout* layout, const Mark& mark)
{
    return layout ? layout->engineName() : mark.table;
}

} // namespace

int writeMark(Connection& c, const Mark& mark, const MarkStamp& stamp)
{
    QString sets = mark.sets;
    ParamList params = mark.params;
    const TableLayout* layout = layoutOf(c, mark.table);
    const QStringList trio = layout ? layout->stampColumns() : QStringList();
    // Without a layout giving exactly three stamp columns, the update runs unstamped and `stamp`
    // is ignored.
    if (trio.size() == 3) {
        // The text begins with a comma, so `mark.sets` must already hold an assignment. The
        // columns are taken in the order user, date, time.
        sets += QStringLiteral(", %1 = :ppMarcaUsu, %2 = :ppMarcaData, %3 = :ppMarcaHora")
                    .arg(trio[0], trio[1], trio[2]);
        params.push_back({QStringLiteral("ppMarcaUsu"), stamp.user});
        params.push_back({QStringLiteral("ppMarcaData"), stamp.date});
        params.push_back({QStringLiteral("ppMarcaHora"), stamp.time});
    }
    return checked(c, mark,
                   QStringLiteral("UPDATE ") + engineTable(layout, mark) + QStringLiteral(" SET ") + sets
                       + QStringLiteral(" WHERE ") + mark.where,
                   params);
}

int writeMark(Connection& c, const Mark& mark)
{
    const TableLayout* layout = layoutOf(c, mark.table);
    // Stops before any SQL runs, so a stamped table can't change under an old stamp unless the
    // Mark says `keepStamp`. A logic_error keeps this calling mistake apart from a refused row
    // count.
    if (layout && layout->stampColumns().size() == 3 && !mark.keepStamp)
        throw std::logic_error("writeMark without a stamp on a stamped table: " + mark.table.toStdString());
    return checked(c, mark,
                   QStringLiteral("UPDATE ") + engineTable(layout, mark) + QStringLiteral(" SET ") + mark.sets
                       + QStringLiteral(" WHERE ") + mark.where,
                   mark.params);
}

int holdMark(Connection& c, const Mark& mark)
{
    // Compiles for this one call; to hold many rows in turn, keep a MarkHolder and call hold with
    // each set of values.
    return MarkHolder(c, mark).hold(mark.params);
}

// The held rows come back one "1" each: a count wrapped around the locking
// read would cost the engine a subquery and an aggregate to plan and run at
// every hold, for rows this side counts as cheaply.
MarkHolder::MarkHolder(Connection& c, const Mark& model)
    : c_(c)
    , expected_(model.expected)
    , refusal_(model.refusal)
    , stmt_(c.compile(QStringLiteral("SELECT 1 FROM ") + engineTable(layoutOf(c, model.table), model)
                      + QStringLiteral(" WHERE ") + model.where
                      + (c.engine() == Engine::PostgreSQL ? QStringLiteral(" FOR NO KEY UPDATE") : QString())))
{
}

// On PostgreSQL the matching rows stay locked until the transaction ends, so the hold lasts only
// inside one. On another engine the SELECT has no locking clause and just counts.
int MarkHolder::hold(const ParamList& params)
{
    return counted(expected_, refusal_, c_.countRows(stmt_, params));
}

int removeMark(Connection& c, const Mark& mark)
{
    return checked(c, mark,
                   QStringLiteral("DELETE FROM ") + engineTable(layoutOf(c, mark.table), mark)
                       + QStringLiteral(" WHERE ") + mark.where,
                   mark.params);
}

} // namespace db

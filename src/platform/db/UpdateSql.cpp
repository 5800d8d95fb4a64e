#include "UpdateSql.h"

namespace db {

void UpdateSql::setLayout(const TableLayout& layout, const Options& options)
{
    layout_ = std::make_shared<TableLayout>(layout);
    modify_ = insert_ = delete_ = Compiled{};
    const QString table = layout.engineName();
    QStringList cols = options.only.isEmpty() ? layout.columnNames() : options.only;

    QStringList setCols;
    for (const QString& c : cols)
        if (!options.modifyExclude.contains(c, Qt::CaseInsensitive))
            setCols << c;

    // The key locates the row; every further where column compares NULL-safely,
    // so a NULL read from the server still matches as it did on the old server.
    QStringList where;
    where << QStringLiteral("  %1 = :OLD_%1").arg(layout.key);
    for (const QString& extra : layout.extraWhere)
        where << QStringLiteral("  %1 IS NOT DISTINCT FROM :OLD_%1").arg(extra);
    for (int i = 0; i + 1 < where.size(); ++i)
        where[i] += QStringLiteral(" and");

    ModifySQL.clear();
    ModifySQL << QStringLiteral("update ") + table << QStringLiteral("set");
    for (int i = 0; i < setCols.size(); ++i)
        ModifySQL << QStringLiteral("  %1 = :%1%2").arg(setCols[i], i + 1 < setCols.size() ? QStringLiteral(",") : QString());
    ModifySQL << QStringLiteral("where") << where;

    QStringList params;
    for (const QString& c : cols)
        params << QLatin1Char(':') + c;
    InsertSQL.clear();
    InsertSQL << QStringLiteral("insert into ") + table
              << QStringLiteral("  (") + cols.join(QStringLiteral(", ")) + QLatin1Char(')')
              << QStringLiteral("values")
              << QStringLiteral("  (") + params.join(QStringLiteral(", ")) + QLatin1Char(')');

    DeleteSQL.clear();
    if (!options.noDelete) {
        DeleteSQL << QStringLiteral("delete from ") + table;
        if (!options.deleteWithoutWhere)
            DeleteSQL << QStringLiteral("where") << where;
    }
}

const CompiledSql& UpdateSql::compiled(Compiled& slot, const QStringList& lines, Connection& c)
{
    // The statement lines are public and may be edited by a screen; a list
    // still shared with the copy taken at the last compile has not changed.
    if (!lines.isEmpty() && slot.lines.isSharedWith(lines) && !slot.sql.text.isEmpty())
        return slot.sql;
    const QString text = lines.join(QLatin1Char('\n'));
    if (slot.source != text || slot.sql.text.isEmpty()) {
        slot.source = text;
        slot.sql = c.compile(text);
        slot.forQuery = nullptr;
    }
    slot.lines = lines;
    return slot.sql;
}

void UpdateSql::apply(Query& q, UpdateKind kind, const RowBuf& row)
{
    Connection* c = q.connection();
    if (!c)
        throw DbError(QStringLiteral("no database connection"));
    const QStringList& lines = kind == UpdateKind::Modify ? ModifySQL
        : kind == UpdateKind::Insert ? InsertSQL : DeleteSQL;
    if (lines.isEmpty())
        throw DbError(QStringLiteral("No SQL statement available"));
    Compiled& slot = kind == UpdateKind::Modify ? modify_ : kind == UpdateKind::Insert ? insert_ : delete_;
    const CompiledSql& stmt = compiled(slot, lines, *c);
    if (slot.forQuery != &q || slot.forFields != q.fieldsGeneration()) {
        const Catalog* cat = c->catalog();
        slot.bindings.clear();
        for (const QString& lname : stmt.params) {
            Binding b;
            b.old = lname.startsWith(QLatin1String("old_"));
            const QString col = b.old ? lname.mid(4) : lname;
            b.field = q.fieldIndex(col);
            if (const ColumnDef* def = layout_ ? layout_->column(col) : nullptr) {
                b.type = def->type;
                b.size = def->size;
            } else if (cat) {
                b.type = cat->columnType(col);
                b.size = cat->columnSize(col);
            }
            if (b.type == FieldType::Unknown && b.field >= 0)
                b.type = q.fieldDefs()[size_t(b.field)].type;
            slot.bindings.push_back(b);
        }
        slot.forQuery = &q;
        slot.forFields = q.fieldsGeneration();
    }
    const Engine engine = c->engine();
    const std::vector<Binding>& bindings = slot.bindings;
    const int rows = c->execBound(stmt, [&](int i) {
        const Binding& b = bindings[size_t(i)];
        if (b.field < 0)
            return QVariant(); // a column the query does not return is written as NULL
        return toEngine(b.old ? row.oldAt(size_t(b.field)) : row.cur[size_t(b.field)], b.type, b.size, engine);
    });
    if (rows != 1 && !(kind == UpdateKind::Delete && DeleteSQL.size() == 1))
        throw DbError(QStringLiteral("Update failed"));
}

} // namespace db

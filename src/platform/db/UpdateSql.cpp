#include "UpdateSql.h"

#include "Connection.h"

#include <algorithm>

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
    // so a NULL read from the server still matches.
    // Where the statement writes the stamp of the last change, the stamp read
    // must still be there: a row another workstation saved meanwhile is not
    // overwritten but fails with "Update failed".
    QStringList whereCols = layout.extraWhere;
    for (const QString& c : options.compare)
        if (!whereCols.contains(c, Qt::CaseInsensitive) && c.compare(layout.key, Qt::CaseInsensitive) != 0)
            whereCols << c;
    for (const QString& stamp : layout.stampColumns())
        if (setCols.contains(stamp, Qt::CaseInsensitive) && !whereCols.contains(stamp, Qt::CaseInsensitive))
            whereCols << stamp;
    QStringList where;
    where << QStringLiteral("  %1 = :OLD_%1").arg(layout.key);
    for (const QString& extra : whereCols)
        where << QStringLiteral("  %1 IS NOT DISTINCT FROM :OLD_%1").arg(extra);
    for (int i = 0; i + 1 < where.size(); ++i)
        where[i] += QStringLiteral(" and");

    table_ = table;
    setCols_ = setCols;
    where_ = where;
    guarded_.clear();
    modifyVariants_.clear();
    for (const QString& g : layout.writtenWhenChanged)
        if (setCols.contains(g, Qt::CaseInsensitive) && guarded_.size() < 32)
            guarded_ << g;
    ModifySQL = modifyLines(table, setCols, where);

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

QStringList UpdateSql::modifyLines(const QString& table, const QStringList& setCols, const QStringList& where)
{
    QStringList lines;
    lines << QStringLiteral("update ") + table << QStringLiteral("set");
    for (int i = 0; i < setCols.size(); ++i)
        lines << QStringLiteral("  %1 = :%1%2").arg(setCols[i], i + 1 < setCols.size() ? QStringLiteral(",") : QString());
    lines << QStringLiteral("where") << where;
    return lines;
}

quint32 UpdateSql::unchangedGuarded(const Query& q, const RowBuf& row) const
{
    quint32 mask = 0;
    for (int i = 0; i < guarded_.size(); ++i) {
        const int f = q.fieldIndex(guarded_[i]);
        if (f < 0)
            continue; // not selected: the layout check reports it
        const QVariant& now = row.cur[size_t(f)];
        const QVariant& was = row.oldAt(size_t(f));
        const bool nowNull = !now.isValid() || now.isNull();
        const bool wasNull = !was.isValid() || was.isNull();
        if (nowNull == wasNull && (nowNull || now == was))
            mask |= 1u << i;
    }
    return mask;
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

void UpdateSql::apply(Query& q, UpdateKind kind, RowBuf& row)
{
    Connection* c = q.connection();
    if (!c)
        throw DbError(QStringLiteral("no database connection"));
    const QStringList& lines = kind == UpdateKind::Modify ? ModifySQL
        : kind == UpdateKind::Insert ? InsertSQL : DeleteSQL;
    if (lines.isEmpty())
        throw DbError(QStringLiteral("No SQL statement available"));
    Compiled* slotp = kind == UpdateKind::Modify ? &modify_ : kind == UpdateKind::Insert ? &insert_ : &delete_;
    const QStringList* linesp = &lines;
    if (kind == UpdateKind::Modify && !guarded_.isEmpty()) {
        if (const quint32 mask = unchangedGuarded(q, row)) {
            auto& variant = modifyVariants_[mask];
            if (variant.first.isEmpty()) {
                QStringList cols = setCols_;
                for (int i = 0; i < guarded_.size(); ++i)
                    if (mask & (1u << i))
                        cols.removeIf([&](const QString& c) { return c.compare(guarded_[i], Qt::CaseInsensitive) == 0; });
                variant.first = modifyLines(table_, cols, where_);
            }
            linesp = &variant.first;
            slotp = &variant.second;
        }
    }
    Compiled& slot = *slotp;
    const CompiledSql& stmt = compiled(slot, *linesp, *c);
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
        std::vector<bool> covered(size_t(q.fieldCount()), false);
        for (const Binding& b : slot.bindings)
            if (!b.old && b.field >= 0)
                covered[size_t(b.field)] = true;
        slot.writesEveryField = std::all_of(covered.begin(), covered.end(), [](bool v) { return v; });
        slot.forQuery = &q;
        slot.forFields = q.fieldsGeneration();
    }
    const Engine engine = c->engine();
    const std::vector<Binding>& bindings = slot.bindings;
    std::vector<QVariant> values(bindings.size());
    for (size_t i = 0; i < bindings.size(); ++i) {
        const Binding& b = bindings[i];
        if (b.field < 0)
            continue; // a column the query does not return is written as NULL
        // Old values locate the row as it was read: bound as they are, never
        // emptied to NULL nor cut to the declared size.
        values[i] = b.old ? toEngine(row.oldAt(size_t(b.field)), b.type, 0, engine, ValueRole::Old)
                          : toEngine(row.cur[size_t(b.field)], b.type, b.size, engine);
    }
    const int rows = c->execBound(stmt, [&](int i) { return values[size_t(i)]; });
    if (rows != 1 && !(kind == UpdateKind::Delete && DeleteSQL.size() == 1))
        throw DbError(QStringLiteral("Update failed"));
    if (kind == UpdateKind::Delete)
        return;
    // The row as the table now holds it: what this statement wrote, in the
    // form the engine keeps it (empty text NULL, long text cut, whole
    // seconds), and for the columns it left alone what was read. The next
    // save's old values must match it. Most rows are stored as they are on
    // screen: then nothing is copied.
    const auto& defs = q.fieldDefs();
    row.stored.clear();
    auto storedDiffers = [](const QVariant& v, const Binding& b) {
        if (!v.isValid() || v.isNull())
            return false;
        switch (b.type) {
        case FieldType::Text:
        case FieldType::Memo:
            return v.metaType().id() != QMetaType::QString || v.toString().isEmpty()
                || (b.size > 0 && v.toString().size() > b.size);
        case FieldType::Time:
        case FieldType::DateTime:
            return v.metaType().id() != QMetaType::QDateTime || v.toDateTime().time().msec() != 0;
        case FieldType::Date:
            return v.metaType().id() != QMetaType::QDate;
        default:
            return false;
        }
    };
    bool differs = !slot.writesEveryField && !row.old.empty();
    for (size_t i = 0; i < bindings.size() && !differs; ++i) {
        const Binding& b = bindings[i];
        if (!b.old && b.field >= 0 && storedDiffers(row.cur[size_t(b.field)], b))
            differs = true;
    }
    if (differs) {
        row.stored = row.old.empty() ? row.cur : row.old;
        for (size_t i = 0; i < bindings.size(); ++i) {
            const Binding& b = bindings[i];
            if (!b.old && b.field >= 0)
                row.stored[size_t(b.field)] = fromEngine(values[i], defs[size_t(b.field)].type);
        }
    }

    // Other open queries of this session over the same table take the values
    // just written into their copy of the row.
    if (layout_ && !layout_->key.isEmpty() && c->editors().size() > 1) {
        const int k = q.fieldIndex(layout_->key);
        if (k >= 0) {
            std::vector<std::pair<QString, QVariant>> written;
            for (size_t i = 0; i < bindings.size(); ++i) {
                const Binding& b = bindings[i];
                if (b.old || b.field < 0)
                    continue;
                const size_t f = size_t(b.field);
                written.push_back({defs[f].name, row.stored.empty() ? row.cur[f] : row.stored[f]});
            }
            const QVariant key = row.cur[size_t(k)];
            const std::set<Query*> others = c->editors();
            for (Query* other : others) {
                if (other == &q || !other->updateObject || !other->updateObject->layout()
                    || other->updateObject->layout()->table.compare(layout_->table, Qt::CaseInsensitive) != 0)
                    continue;
                other->takeSavedRow(layout_->key, key, written);
            }
        }
    }
}

} // namespace db

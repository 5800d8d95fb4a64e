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

    // Where the statement writes the stamp of the last change, the stamp read
    // must still be there: a row another workstation saved meanwhile is not
    // overwritten but fails with "Update failed".
    QStringList whereCols = layout.extraWhere;
    for (const QString& c : options.compare)
        if (!whereCols.contains(c, Qt::CaseInsensitive) && c.compare(layout.key, Qt::CaseInsensitive) != 0)
            whereCols << c;
    const QStringList stamp = layout.stampColumns();
    for (const QString& s : stamp)
        if (setCols.contains(s, Qt::CaseInsensitive) && !whereCols.contains(s, Qt::CaseInsensitive))
            whereCols << s;
    const QStringList where = whereLines(layout.key, whereCols);

    // Without the stamp nothing tells that another workstation saved the row
    // since it was read, and a modify writes only the columns this copy
    // changed: another save's change of the columns left alone would be
    // mixed with this one's (a rate typed for a currency another workstation
    // replaced). So the modify also finds the row only as read in every set
    // column the query returns, the key and the columns already compared
    // aside, and the columns one screen owns (written only when changed),
    // which other saves leave as stored.
    comparedAsRead_.assign(size_t(setCols.size()), false);
    if (stamp.isEmpty())
        for (qsizetype i = 0; i < setCols.size(); ++i) {
            const QString& c = setCols[i];
            comparedAsRead_[size_t(i)] = c.compare(layout.key, Qt::CaseInsensitive) != 0
                && !whereCols.contains(c, Qt::CaseInsensitive)
                && !layout.writtenWhenChanged.contains(c, Qt::CaseInsensitive);
        }

    table_ = table;
    key_ = layout.key;
    setCols_ = setCols;
    whereCols_ = whereCols;
    where_ = where;
    modifyWhere_ = where;
    setColumns_.clear();
    setColumnsFor_ = nullptr;
    variants_.clear();
    ModifySQL = modifyLines(table, setCols, where);
    generatedModify_ = ModifySQL;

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

QStringList UpdateSql::whereLines(const QString& key, const QStringList& compared)
{
    // The key locates the row; every further column compares NULL-safely, so
    // a NULL read from the server still matches.
    QStringList where;
    where << QStringLiteral("  %1 = :OLD_%1").arg(key);
    for (const QString& c : compared)
        where << QStringLiteral("  %1 IS NOT DISTINCT FROM :OLD_%1").arg(c);
    for (int i = 0; i + 1 < where.size(); ++i)
        where[i] += QStringLiteral(" and");
    return where;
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

namespace {

// Two values alike as a row holds them (an unset and a NULL value alike).
bool sameValue(const QVariant& a, const QVariant& b)
{
    const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
    return an == bn && (an || a == b);
}

// Whether the table would hold `v` written to a column of `type` and `size`
// otherwise than `v` itself: empty text (NULL), text past its size or with
// NUL characters, parts of a second, a date given as something else.
bool storedDiffers(const QVariant& v, FieldType type, int size)
{
    if (!v.isValid() || v.isNull())
        return false;
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo: {
        if (v.metaType().id() != QMetaType::QString)
            return true;
        const QString s = v.toString();
        return s.isEmpty() || (size > 0 && s.size() > size) || s.contains(QChar(0));
    }
    case FieldType::Time:
    case FieldType::DateTime:
        return v.metaType().id() != QMetaType::QDateTime || v.toDateTime().time().msec() != 0;
    case FieldType::Date:
        return v.metaType().id() != QMetaType::QDate;
    default:
        return false;
    }
}

// The modify statements of changed-column sets one update object keeps
// prepared: a screen changes a few sets of columns again and again.
constexpr size_t kMaxModifyVariants = 16;

} // namespace

UpdateSql::Binding UpdateSql::columnBinding(const Query& q, const Catalog* cat, const QString& col) const
{
    Binding b;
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
    return b;
}

void UpdateSql::bindColumns(const Query& q, Connection& c)
{
    if (setColumnsFor_ == &q && setColumnsFields_ == q.fieldsGeneration())
        return;
    const Catalog* cat = c.catalog();
    setColumns_.clear();
    std::vector<bool> covered(size_t(q.fieldCount()), false);
    QStringList compared = whereCols_;
    for (qsizetype i = 0; i < setCols_.size(); ++i) {
        const QString& col = setCols_[i];
        SetColumn sc;
        const Binding b = columnBinding(q, cat, col);
        sc.field = b.field;
        sc.type = b.type;
        sc.size = b.size;
        sc.guarded = layout_ && layout_->writtenWhenChanged.contains(col, Qt::CaseInsensitive);
        if (sc.field >= 0) {
            covered[size_t(sc.field)] = true;
            // A column the query does not return was never read: nothing to compare.
            if (comparedAsRead_[size_t(i)])
                compared << col;
        }
        setColumns_.push_back(sc);
    }
    setColumnsCoverEveryField_ = std::all_of(covered.begin(), covered.end(), [](bool v) { return v; });
    QStringList where = compared.size() == whereCols_.size() ? where_ : whereLines(key_, compared);
    if (where != modifyWhere_) {
        // Another query's columns: the statements prepared for the last one
        // compare other columns.
        for (const Variant& v : variants_)
            if (!v.compiled.sql.text.isEmpty())
                c.forgetStatement(v.compiled.sql.text);
        variants_.clear();
        modifyWhere_ = std::move(where);
    }
    setColumnsFor_ = &q;
    setColumnsFields_ = q.fieldsGeneration();
}

QByteArray UpdateSql::writtenColumns(const RowBuf& row) const
{
    const size_t n = setColumns_.size();
    QByteArray written(qsizetype(n), '\0');
    bool any = false, every = true;
    for (size_t i = 0; i < n; ++i) {
        const SetColumn& sc = setColumns_[i];
        bool w = sc.field < 0; // not returned: written NULL, as ever
        if (!w) {
            const QVariant& now = row.cur[size_t(sc.field)];
            w = !sameValue(now, row.oldAt(size_t(sc.field))) || (!sc.guarded && storedDiffers(now, sc.type, sc.size));
        }
        written[qsizetype(i)] = w ? '\1' : '\0';
        any = any || w;
        every = every && w;
    }
    if (!any) {
        // Nothing changed: the whole statement, as a save always wrote it,
        // less the columns written only when changed.
        every = true;
        for (size_t i = 0; i < n; ++i) {
            written[qsizetype(i)] = setColumns_[i].guarded ? '\0' : '\1';
            every = every && !setColumns_[i].guarded;
        }
    }
    return every ? QByteArray() : written;
}

UpdateSql::Variant& UpdateSql::variant(const QByteArray& written, Connection& c)
{
    auto it = std::find_if(variants_.begin(), variants_.end(), [&](const Variant& v) { return v.written == written; });
    if (it != variants_.end()) {
        std::rotate(variants_.begin(), it, it + 1);
        return variants_.front();
    }
    if (variants_.size() >= kMaxModifyVariants) {
        if (!variants_.back().compiled.sql.text.isEmpty())
            c.forgetStatement(variants_.back().compiled.sql.text);
        variants_.pop_back();
    }
    Variant v;
    v.written = written;
    QStringList cols;
    for (qsizetype i = 0; i < written.size(); ++i)
        if (written[i])
            cols << setCols_[i];
    v.lines = modifyLines(table_, cols, modifyWhere_);
    variants_.insert(variants_.begin(), std::move(v));
    return variants_.front();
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

bool UpdateSql::oldValuesAsStored(const Query& q, Connection& c, const CompiledSql& stmt,
                                  const std::vector<Binding>& bindings, const RowBuf& row,
                                  std::vector<QVariant>& values) const
{
    if (!layout_ || key_.isEmpty())
        return false;
    const QString keyParam = QStringLiteral("old_") + key_.toLower();
    int keyAt = -1;
    std::vector<size_t> compared; // positions of the old values read back
    QStringList cols;
    for (size_t i = 0; i < bindings.size(); ++i) {
        if (!bindings[i].old)
            continue;
        const QString& param = stmt.params[qsizetype(i)];
        if (param == keyParam) {
            if (keyAt < 0)
                keyAt = int(i);
            continue;
        }
        // A statement of a screen's own may compare what is no column of
        // the table: nothing to read back.
        const ColumnDef* def = layout_->column(param.mid(4));
        if (!def)
            return false;
        if (bindings[i].field < 0)
            continue;
        compared.push_back(i);
        cols << def->name;
    }
    if (keyAt < 0 || compared.empty())
        return false;
    // PostgreSQL's driver reads some values in fewer digits than the column
    // holds (numeric's, a timestamp's microseconds): each is also read as
    // text, which the server takes back into the column's own type exactly.
    const bool pg = c.engine() == Engine::PostgreSQL;
    QStringList select;
    for (const QString& col : cols) {
        select << col;
        if (pg)
            select << QStringLiteral("CAST(%1 AS text)").arg(col);
    }
    const CompiledSql read = c.compile(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :k")
                                           .arg(select.join(QStringLiteral(", ")), table_, key_));
    const QVariant key = values[size_t(keyAt)];
    QSqlQuery* rs = nullptr;
    c.execBound(read, [&](int) { return key; }, &rs);
    bool same = rs->next();
    const int step = pg ? 2 : 1;
    std::vector<QVariant> stored(compared.size());
    for (size_t j = 0; j < compared.size() && same; ++j) {
        const int at = int(j) * step;
        const QVariant raw = rs->value(at);
        const size_t field = size_t(bindings[compared[j]].field);
        same = sameValue(fromEngine(raw, q.fieldDefs()[field].type), row.oldAt(field));
        stored[j] = pg ? rs->value(at + 1) : raw;
    }
    rs->finish();
    if (!same)
        return false;
    for (size_t j = 0; j < compared.size(); ++j)
        values[compared[j]] = stored[j];
    return true;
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
    // Whether the columns of the whole generated statement are what the
    // other open queries take (some left out as unchanged) or the bindings.
    bool byColumns = kind == UpdateKind::Modify && ModifySQL.isSharedWith(generatedModify_);
    if (kind == UpdateKind::Modify && !byColumns && ModifySQL == generatedModify_) {
        generatedModify_ = ModifySQL; // a copy made by a write access, same lines
        byColumns = true;
    }
    QByteArray written;
    if (byColumns) {
        bindColumns(q, *c);
        written = writtenColumns(row);
        // The generated statement's where clause does not compare what this
        // query read: the whole row is written by a statement of its own.
        if (written.isEmpty() && modifyWhere_.size() != where_.size())
            written = QByteArray(qsizetype(setColumns_.size()), '\1');
        if (!written.isEmpty()) {
            Variant& v = variant(written, *c);
            linesp = &v.lines;
            slotp = &v.compiled;
        }
    }
    Compiled& slot = *slotp;
    const CompiledSql& stmt = compiled(slot, *linesp, *c);
    if (slot.forQuery != &q || slot.forFields != q.fieldsGeneration()) {
        const Catalog* cat = c->catalog();
        slot.bindings.clear();
        for (const QString& lname : stmt.params) {
            const bool old = lname.startsWith(QLatin1String("old_"));
            Binding b = columnBinding(q, cat, old ? lname.mid(4) : lname);
            b.old = old;
            slot.bindings.push_back(b);
        }
        std::vector<bool> covered(size_t(q.fieldCount()), false);
        for (const Binding& b : slot.bindings)
            if (!b.old && b.field >= 0)
                covered[size_t(b.field)] = true;
        slot.writesEveryField = std::all_of(covered.begin(), covered.end(), [](bool v) { return v; });
        // A set column left out holds what was read, alike its current value.
        if (byColumns)
            slot.writesEveryField = setColumnsCoverEveryField_;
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
    const auto bound = [&](int i) { return values[size_t(i)]; };
    int rows = c->execBound(stmt, bound);
    // The old values are bound as this layer writes them: a row another
    // program wrote, or a column an office altered, may hold one in another
    // form. Found so, as read in every compared column, it is written now
    // where it still holds what was read back.
    if (rows == 0 && oldValuesAsStored(q, *c, stmt, bindings, row, values))
        rows = c->execBound(stmt, bound);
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
    bool differs = !slot.writesEveryField && !row.old.empty();
    for (size_t i = 0; i < bindings.size() && !differs; ++i) {
        const Binding& b = bindings[i];
        if (!b.old && b.field >= 0 && storedDiffers(row.cur[size_t(b.field)], b.type, b.size))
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
            // What the whole statement writes: the columns left out as
            // unchanged hold their current values.
            std::vector<std::pair<QString, QVariant>> saved;
            const auto take = [&](int field) {
                const size_t f = size_t(field);
                saved.push_back({defs[f].name, row.stored.empty() ? row.cur[f] : row.stored[f]});
            };
            if (byColumns) {
                for (size_t i = 0; i < setColumns_.size(); ++i)
                    if (setColumns_[i].field >= 0 && (!setColumns_[i].guarded || written.isEmpty() || written[qsizetype(i)]))
                        take(setColumns_[i].field);
            } else {
                for (const Binding& b : bindings)
                    if (!b.old && b.field >= 0)
                        take(b.field);
            }
            const QVariant key = row.cur[size_t(k)];
            const std::set<Query*> others = c->editors();
            for (Query* other : others) {
                if (other == &q || !other->updateObject || !other->updateObject->layout()
                    || other->updateObject->layout()->table.compare(layout_->table, Qt::CaseInsensitive) != 0)
                    continue;
                other->takeSavedRow(layout_->key, key, saved);
            }
        }
    }
}

} // namespace db

/*
 * Describes tables through chained builder calls and gathers them in a catalog that answers by
 * table, counter or column name. A layout keeps its columns in a vector with a lower-case name
 * index. Catalog::add merges repeated declarations of a table and folds each column into maps that
 * span all tables: type, size and key owner. Table and column lookups ignore case, while byCounter
 * needs a name already normalised. The closing helpers build prefix-search ranges and normalise
 * names.
 */
#include "Layout.h"

#include <atomic>

namespace db {

TableLayout::TableLayout(QString t, QString p, QString k, QString counter)
    : table(std::move(t)), prefix(std::move(p)), key(std::move(k)), keyCounter(std::move(counter)) {}

TableLayout& TableLayout::col(const QString& name, FieldType type, int size)
{
    // Taken before the push, the count is the new column's position. Positions, unlike pointers,
    // stay right when the vector grows or the layout is copied.
    byName_.insert(name.toLower(), int(columns.size()));
    columns.push_back({name, type, size});
    return *this;
}

TableLayout& TableLayout::where(const QString& column)
{
    extraWhere << column;
    return *this;
}

TableLayout& TableLayout::whenChanged(const QString& column)
{
    writtenWhenChanged << column;
    return *this;
}

QStringList TableLayout::stampColumns() const
{
    // Only the whole trio is the stamp of the last change: a lone user column
    // (who approved, who issued) is data, not a stamp.
    QStringList out;
    if (prefix.isEmpty())
        return out;
    for (const char* suffix : {"_Usuario", "_UsuData", "_UsuHora"}) {
        const ColumnDef* c = column(prefix + QLatin1String(suffix));
        if (!c)
            return {};
        // The declared spelling goes out, not the one built from the prefix.
        out << c->name;
    }
    return out;
}

TableLayout& TableLayout::searchedByPrefix(const QStringList& cols)
{
    prefixSearch << cols;
    return *this;
}

TableLayout& TableLayout::index(const QStringList& cols, bool unique)
{
    indexes.push_back({cols, unique});
    return *this;
}

const ColumnDef* TableLayout::column(const QString& name) const
{
    const int i = columnIndex(name);
    // The pointer leads into the vector, so a later col() may invalidate it.
    return i < 0 ? nullptr : &columns[size_t(i)];
}

int TableLayout::columnIndex(const QString& name) const
{
    return byName_.value(name.toLower(), -1);
}

QStringList TableLayout::columnNames() const
{
    QStringList names;
    for (const auto& c : columns)
        names << c.name;
    return names;
}

QString TableLayout::counterName() const
{
    return normaliseTableName(keyCounter.isEmpty() ? table : keyCounter);
}

QString TableLayout::engineName() const
{
    return temporary ? QStringLiteral("tmp_") + table : table;
}

quint64 Catalog::nextGeneration()
{
    // One counter serves all catalogs, and the increment comes first: numbers start at 1.
    static std::atomic<quint64> generations{0};
    return ++generations;
}

void Catalog::add(const TableLayout& layout)
{
    generation_ = nextGeneration();
    // A table two modules declare (one names the columns it reads, the other
    // the whole table) stays one layout: the columns not declared yet are
    // appended to the first declaration.
    if (const auto first = byTable_.value(layout.table.toLower())) {
        // The result is assigned into the shared object, so tables_, byTable_ and byCounter_ all
        // see the added columns. Key, indexes and flags stay those of the first declaration.
        TableLayout merged = *first;
        for (const auto& c : layout.columns)
            if (!merged.column(c.name))
                merged.col(c.name, c.type, c.size);
        *first = merged;
        for (const auto& c : layout.columns)
            if (!columns_.contains(c.name.toLower()))
                columns_.insert(c.name.toLower(), c);
        // A name that is not this table's key loses its owner for good, through the empty entry.
        for (const auto& c : layout.columns)
            if (c.name.compare(first->key, Qt::CaseInsensitive) != 0)
                keyOf_.insert(c.name.toLower(), QString());
        return;
    }
    auto shared = std::make_shared<TableLayout>(layout);
    tables_.push_back(shared);
    byTable_.insert(layout.table.toLower(), shared);
    if (!layout.key.isEmpty())
        byCounter_.insert(layout.counterName(), shared);
    for (const auto& c : layout.columns) {
        const QString k = c.name.toLower();
        // Integer in one table and Text in another gives Unknown, and no later declaration
        // restores a type. With equal types the larger size wins: 10 and 40 give 40.
        auto it = columns_.find(k);
        if (it == columns_.end())
            columns_.insert(k, c);
        else if (it->type != c.type)
            it->type = FieldType::Unknown;
        else if (it->size != c.size)
            it->size = qMax(it->size, c.size);
        const bool key = c.name.compare(layout.key, Qt::CaseInsensitive) == 0;
        const auto seen = keyOf_.constFind(k);
        if (key && seen != keyOf_.constEnd() && !seen->isEmpty() && layout.temporary)
            continue; // a session copy keyed like a stored table leaves the name to that table
        // An empty entry is final: a name once declared as a plain column stays without an owner
        // even if a later layout has it as key. Among stored tables keyed by the same name, the
        // last one added is kept.
        keyOf_.insert(k, key && (seen == keyOf_.constEnd() || !seen->isEmpty()) ? layout.table : QString());
    }
}

QString Catalog::keyTable(const QString& column) const
{
    return keyOf_.value(column.toLower());
}

const TableLayout* Catalog::table(const QString& name) const
{
    QString n = name.toLower();
    // "tmp_S_Servico" and "dbo.S_Servico" both find "s_servico"; an unknown name gives null.
    if (n.startsWith(QLatin1String("tmp_")))
        n = n.mid(4);
    return byTable_.value(normaliseTableName(n)).get();
}

FieldType Catalog::columnType(const QString& column) const
{
    auto it = columns_.constFind(column.toLower());
    return it == columns_.constEnd() ? FieldType::Unknown : it->type;
}

// Zero means either an undeclared column or one without a maximum length.
int Catalog::columnSize(const QString& column) const
{
    auto it = columns_.constFind(column.toLower());
    return it == columns_.constEnd() ? 0 : it->size;
}

bool Catalog::prefixSearched(const QString& column) const
{
    for (const auto& t : tables_)
        if (t->prefixSearch.contains(column, Qt::CaseInsensitive))
            return true;
    return false;
}

const TableLayout* Catalog::byCounter(const QString& counter) const
{
    return byCounter_.value(counter).get();
}

// The text opens with "and", so it must follow another condition; the parameter names come without
// their colon.
QString prefixRange(const QString& column, const QString& loParam, const QString& hiParam)
{
    return QStringLiteral("and UPPER(%1) COLLATE \"C\" >= :%2 and UPPER(%1) COLLATE \"C\" < :%3")
        .arg(column, loParam, hiParam);
}

// "ab_c%" gives "AB" as the lower bound. The range also admits "ABXD", so it narrows the search
// but cannot replace the LIKE. On false, an empty pattern included, both outputs stay untouched.
bool prefixBounds(const QString& pattern, QString* lo, QString* hi)
{
    int end = 0;
    while (end < pattern.size() && pattern[end] != QLatin1Char('%') && pattern[end] != QLatin1Char('_'))
        ++end;
    if (end == 0)
        return false;
    *lo = pattern.left(end).toUpper();
    // Above every text that starts with `lo`, in byte order.
    *hi = *lo + QString::fromUcs4(U"\U0010FFFF");
    return true;
}

// The schema goes before the "#", so "dbo.#Lista" becomes "lista".
QString normaliseTableName(const QString& name)
{
    QString n = name.trimmed().toLower();
    if (n.startsWith(QLatin1String("dbo.")))
        n = n.mid(4);
    if (n.startsWith(QLatin1Char('#')))
        n = n.mid(1);
    return n;
}

} // namespace db

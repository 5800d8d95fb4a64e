#include "Migrator.h"

#include "KeyGenerator.h"

#include <QCryptographicHash>
#include <QSet>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>

namespace db {

namespace {

bool isText(const ColumnDef& c)
{
    return c.type == FieldType::Text || c.type == FieldType::Memo;
}

bool hasCollation(const Migrator::ColumnInfo& h, Engine engine)
{
    return h.collation.compare(textCollation(engine), Qt::CaseInsensitive) == 0;
}

// A column type as an engine declares it, reduced to what decides whether a
// column can take another type without losing or misreading a value.
enum class Kind { Integer, Real, Varchar, Text, Date, Timestamp, Blob, Other };

struct SqlType {
    Kind kind = Kind::Other;
    int size = 0; // Varchar: the maximum length
    QString name; // as declared ("VARCHAR(20)")
};

SqlType layoutType(const ColumnDef& c, Engine engine)
{
    const bool pg = engine == Engine::PostgreSQL;
    switch (c.type) {
    case FieldType::Integer:
    case FieldType::Bool:
    case FieldType::Unknown:
        break;
    case FieldType::Float:
        return {Kind::Real, 0, pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL")};
    // SQLite does not limit a text to its declared size (the query cuts values);
    // it declares the size all the same, so that a later layout's change shows.
    case FieldType::Text:
        if (c.size > 0)
            return {Kind::Varchar, c.size, QStringLiteral("VARCHAR(%1)").arg(c.size)};
        return {Kind::Text, 0, QStringLiteral("TEXT")};
    case FieldType::Memo:
        return {Kind::Text, 0, QStringLiteral("TEXT")};
    // SQLite keeps dates as ISO text so that they compare and sort as dates.
    case FieldType::Date:
        return pg ? SqlType{Kind::Date, 0, QStringLiteral("DATE")} : SqlType{Kind::Text, 0, QStringLiteral("TEXT")};
    case FieldType::Time:
    case FieldType::DateTime:
        return pg ? SqlType{Kind::Timestamp, 0, QStringLiteral("TIMESTAMP(0)")} : SqlType{Kind::Text, 0, QStringLiteral("TEXT")};
    case FieldType::Blob:
        return {Kind::Blob, 0, pg ? QStringLiteral("BYTEA") : QStringLiteral("BLOB")};
    }
    return {Kind::Integer, 0, QStringLiteral("INTEGER")};
}

// PostgreSQL's information_schema.columns: data_type, character_maximum_length.
SqlType pgType(const QString& dataType, const QVariant& maxLength)
{
    const QString d = dataType.toLower();
    const QString name = d.toUpper();
    if (d == QLatin1String("character varying")) {
        if (maxLength.isNull())
            return {Kind::Text, 0, QStringLiteral("VARCHAR")};
        return {Kind::Varchar, maxLength.toInt(), QStringLiteral("VARCHAR(%1)").arg(maxLength.toInt())};
    }
    if (d == QLatin1String("text"))
        return {Kind::Text, 0, name};
    if (d == QLatin1String("integer") || d == QLatin1String("smallint") || d == QLatin1String("bigint"))
        return {Kind::Integer, 0, name};
    if (d == QLatin1String("double precision") || d == QLatin1String("real") || d == QLatin1String("numeric"))
        return {Kind::Real, 0, name};
    if (d == QLatin1String("date"))
        return {Kind::Date, 0, name};
    if (d.startsWith(QLatin1String("timestamp")))
        return {Kind::Timestamp, 0, name};
    if (d == QLatin1String("bytea"))
        return {Kind::Blob, 0, name};
    return {Kind::Other, 0, name};
}

// SQLite's declared type: those this program declares, others by their affinity.
SqlType sqliteType(const QString& declared)
{
    static const QRegularExpression varchar(QStringLiteral("^VARCHAR\\s*\\(\\s*(\\d+)\\s*\\)$"));
    const QString d = declared.trimmed().toUpper();
    const auto m = varchar.match(d);
    if (m.hasMatch())
        return {Kind::Varchar, m.captured(1).toInt(), QStringLiteral("VARCHAR(%1)").arg(m.captured(1))};
    if (d.contains(QLatin1String("INT")))
        return {Kind::Integer, 0, d};
    if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("CLOB")) || d.contains(QLatin1String("TEXT")))
        return {Kind::Text, 0, d};
    if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("DOUB")))
        return {Kind::Real, 0, d};
    if (d == QLatin1String("BLOB"))
        return {Kind::Blob, 0, d};
    return {Kind::Other, 0, d.isEmpty() ? QStringLiteral("(none)") : d};
}

// The changes a later layout may make to an existing column: a longer text, a
// text without limit, a whole number that becomes a fraction or a text, a date
// that gains its time. Anything else could cut or misread what the column holds.
enum class Change { None, Widen, Refuse };

Change changeOf(const SqlType& from, const SqlType& to)
{
    if (from.kind == to.kind) {
        if (from.kind != Kind::Varchar || from.size == to.size)
            return Change::None;
        return to.size > from.size ? Change::Widen : Change::Refuse;
    }
    switch (from.kind) {
    case Kind::Integer:
        return to.kind == Kind::Real || to.kind == Kind::Varchar || to.kind == Kind::Text ? Change::Widen : Change::Refuse;
    case Kind::Varchar:
        return to.kind == Kind::Text ? Change::Widen : Change::Refuse;
    case Kind::Date:
        return to.kind == Kind::Timestamp ? Change::Widen : Change::Refuse;
    default:
        return Change::Refuse;
    }
}

const Migrator::ColumnInfo* findColumn(const std::vector<Migrator::ColumnInfo>& have, const QString& name)
{
    for (const auto& h : have)
        if (h.name.compare(name, Qt::CaseInsensitive) == 0)
            return &h;
    return nullptr;
}

QString ddlType(const ColumnDef& c, Engine engine)
{
    const QString type = layoutType(c, engine).name;
    if (!isText(c))
        return type;
    return type + collateClause(engine);
}

} // namespace

KeyKind keyKind(const TableLayout& t, const ColumnDef& c)
{
    if (t.key.isEmpty() || c.name.compare(t.key, Qt::CaseInsensitive) != 0)
        return KeyKind::None;
    return t.keyFromServer ? KeyKind::ServerKey : KeyKind::Key;
}

QString columnDdl(const ColumnDef& c, Engine engine, KeyKind key)
{
    QString ddl = c.name + QLatin1Char(' ') + ddlType(c, engine);
    switch (key) {
    case KeyKind::None:
        break;
    case KeyKind::Key:
        ddl += QStringLiteral(" NOT NULL PRIMARY KEY");
        break;
    case KeyKind::ServerKey:
        // SQLite numbers an INTEGER PRIMARY KEY itself (the row id).
        ddl += engine == Engine::PostgreSQL ? QStringLiteral(" GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                                            : QStringLiteral(" PRIMARY KEY");
        break;
    }
    return ddl;
}

namespace {

// An index's columns as its engine declares them.
QString indexColumns(const IndexDef& index, Engine engine, const Catalog& catalog)
{
    QStringList columns;
    for (const QString& c : index.columns)
        columns << indexColumn(c, engine, &catalog);
    return columns.join(QStringLiteral(", "));
}

} // namespace

QString indexName(const QString& table, const QStringList& columns)
{
    return QStringLiteral("ix_%1_%2").arg(table, columns.join(QLatin1Char('_'))).toLower();
}

QString createTableDdl(const TableLayout& t, Engine engine)
{
    QStringList cols;
    for (const auto& c : t.columns)
        cols << QStringLiteral("  ") + columnDdl(c, engine, keyKind(t, c));
    return QStringLiteral("CREATE %1TABLE %2 (\n%3\n)")
        .arg(t.temporary ? QStringLiteral("TEMP ") : QString(), t.engineName(), cols.join(QStringLiteral(",\n")));
}

void createTempTable(Connection& c, const TableLayout& t)
{
    // Every session table is one the catalog declares, so that whatever is
    // checked over the catalog's session tables (their widths among them)
    // reaches them all.
    if (const Catalog* cat = c.catalog()) {
        const TableLayout* declared = cat->table(t.table);
        if (!declared || !declared->temporary)
            throw DbError(QStringLiteral("session table %1 is not declared").arg(t.table));
    }
    dropTempTable(c, t);
    TableLayout temp = t;
    temp.temporary = true;
    c.exec(createTableDdl(temp, c.engine()));
    c.noteSessionTable(temp.engineName(), true);
}

void dropTempTable(Connection& c, const TableLayout& t)
{
    if (c.engine() == Engine::SQLite)
        c.drainCursors();
    TableLayout temp = t;
    temp.temporary = true;
    c.exec(QStringLiteral("DROP TABLE IF EXISTS ") + temp.engineName());
    c.noteSessionTable(temp.engineName(), false);
}

bool tempTableExists(Connection& c, const TableLayout& t, bool lostFails)
{
    TableLayout temp = t;
    temp.temporary = true;
    const QString name = temp.engineName();
    // A connection found lost is opened again first: its tables are lost then.
    c.reconnectIfLost();
    if (lostFails && c.sessionTableLost(name))
        throw DbError(Connection::lostTablesMessage());
    if (c.engine() == Engine::PostgreSQL)
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_class WHERE relnamespace = pg_my_temp_schema() "
                                       "AND relname = :t"),
                        {{QStringLiteral("t"), name.toLower()}})
                   .toInt()
            > 0;
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'table' AND name = :t "
                                   "COLLATE NOCASE"),
                    {{QStringLiteral("t"), name}})
               .toInt()
        > 0;
}

bool Migrator::tableExists(const QString& table)
{
    if (c_.engine() == Engine::PostgreSQL)
        return c_.scalar(QStringLiteral("SELECT to_regclass(:t) IS NOT NULL"), {{QStringLiteral("t"), table.toLower()}}).toBool();
    return c_.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = :t COLLATE NOCASE"),
                     {{QStringLiteral("t"), table}}).toInt() > 0;
}

std::vector<Migrator::ColumnInfo> Migrator::existingColumns(const QString& table)
{
    QSqlQuery q(c_.database());
    const bool pg = c_.engine() == Engine::PostgreSQL;
    if (pg) {
        q.prepare(QStringLiteral("SELECT column_name, data_type, character_maximum_length, collation_name FROM information_schema.columns "
                                 "WHERE table_schema = current_schema() AND table_name = ? ORDER BY ordinal_position"));
        q.addBindValue(table.toLower());
    } else {
        q.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
        q.addBindValue(table);
    }
    if (!q.exec())
        throw DbError(q.lastError().text());
    std::vector<ColumnInfo> cols;
    while (q.next()) {
        if (pg)
            cols.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2), q.value(3).toString()});
        else
            cols.push_back({q.value(0).toString(), q.value(1).toString(), QVariant(), QString()});
    }
    if (!pg) {
        // SQLite tells a column's collation only through its C interface.
        const QVariant v = c_.database().driver()->handle();
        if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
            throw DbError(QStringLiteral("SQLite handle not available"));
        sqlite3* h = *static_cast<sqlite3* const*>(v.constData());
        for (auto& col : cols) {
            const char* collation = nullptr;
            if (sqlite3_table_column_metadata(h, nullptr, table.toUtf8().constData(), col.name.toUtf8().constData(),
                                              nullptr, &collation, nullptr, nullptr, nullptr) == SQLITE_OK && collation)
                col.collation = QString::fromUtf8(collation);
        }
    }
    return cols;
}

// Existing columns take the layout's types where the change is safe; a change
// that could cut or misread values stops the whole run before anything changes.
void Migrator::bringColumns(const TableLayout& t)
{
    const Engine engine = c_.engine();
    const bool pg = engine == Engine::PostgreSQL;
    const std::vector<ColumnInfo> have = existingColumns(t.table);
    // SQLite tables made before text had its sizes and collation declared have
    // TEXT for every text; the size is declared now (SQLite never enforced it).
    const bool sizesUndeclared = !pg && std::none_of(have.begin(), have.end(), [&](const ColumnInfo& h) {
        return sqliteType(h.type).kind == Kind::Varchar || hasCollation(h, engine);
    });
    std::vector<const ColumnDef*> missing, changed, recollated;
    for (const auto& col : t.columns) {
        const ColumnInfo* h = findColumn(have, col.name);
        if (!h) {
            missing.push_back(&col);
            continue;
        }
        const SqlType from = pg ? pgType(h->type, h->length) : sqliteType(h->type);
        const SqlType to = layoutType(col, engine);
        Change change = changeOf(from, to);
        if (sizesUndeclared && from.kind == Kind::Text && to.kind == Kind::Varchar)
            change = Change::Widen;
        if (change == Change::Refuse)
            throw DbError(QStringLiteral("The database was not changed: column %1.%2 would change from %3 to %4, "
                                         "which could cut or misread the values it holds.")
                              .arg(t.table, col.name, from.name, to.name));
        if (change == Change::Widen)
            changed.push_back(&col);
        // Text already there takes the collation; a column that becomes text
        // takes it with its new type.
        if (isText(col) && (from.kind == Kind::Text || from.kind == Kind::Varchar) && !hasCollation(*h, engine))
            recollated.push_back(&col);
    }
    if (!pg && (!changed.empty() || !recollated.empty())) {
        rebuildSqliteTable(t, have);
    } else {
        for (const ColumnDef* col : missing)
            c_.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(t.table, columnDdl(*col, engine, KeyKind::None)));
        // One statement, so the table and its indexes are rewritten once.
        QStringList alters;
        for (const auto& col : t.columns) {
            const bool typeChanges = std::find(changed.begin(), changed.end(), &col) != changed.end();
            if (typeChanges || std::find(recollated.begin(), recollated.end(), &col) != recollated.end())
                alters << QStringLiteral("ALTER COLUMN %1 TYPE %2").arg(col.name, ddlType(col, engine));
        }
        if (!alters.isEmpty())
            c_.exec(QStringLiteral("ALTER TABLE %1 %2").arg(t.table, alters.join(QStringLiteral(", "))));
    }
    for (const ColumnDef* col : missing)
        record(QStringLiteral("column:%1.%2").arg(t.table, col->name));
    for (const ColumnDef* col : changed)
        record(QStringLiteral("alter:%1.%2:%3").arg(t.table, col->name, layoutType(*col, engine).name));
    if (!recollated.empty())
        record(QStringLiteral("collation:") + t.table);
}

// SQLite changes no declared type in place: the table is made again from the
// layout and filled from the old one by column name.
void Migrator::rebuildSqliteTable(const TableLayout& t, const std::vector<ColumnInfo>& have)
{
    c_.drainCursors();
    QStringList defs, copied;
    for (const auto& col : t.columns)
        defs << columnDdl(col, Engine::SQLite, keyKind(t, col));
    for (const auto& h : have) {
        // Columns the layout no longer lists keep their values and declared type.
        if (!t.column(h.name)) {
            QString def = h.type.isEmpty() ? h.name : h.name + QLatin1Char(' ') + h.type;
            if (!h.collation.isEmpty() && h.collation.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) != 0)
                def += QStringLiteral(" COLLATE ") + h.collation;
            defs << def;
        }
        copied << h.name;
    }
    // Indexes and triggers go with the old table; they are made again as they were.
    QStringList objects;
    {
        QSqlQuery q(c_.database());
        q.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type IN ('index', 'trigger') "
                                 "AND tbl_name = ? COLLATE NOCASE AND sql IS NOT NULL"));
        q.addBindValue(t.table);
        if (!q.exec())
            throw DbError(q.lastError().text());
        while (q.next())
            objects << q.value(0).toString();
    }
    const QString rebuilt = QStringLiteral("truck_rebuild_") + t.table;
    c_.exec(QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(rebuilt, defs.join(QStringLiteral(",\n  "))));
    c_.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(rebuilt, copied.join(QStringLiteral(", ")), t.table));
    c_.exec(QStringLiteral("DROP TABLE ") + t.table);
    c_.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(rebuilt, t.table));
    for (const QString& sql : objects) {
        QSqlQuery q(c_.database());
        if (!q.exec(sql))
            throw DbError(q.lastError().text());
    }
}

bool Migrator::recorded(const QString& item)
{
    return c_.scalar(QStringLiteral("SELECT COUNT(*) FROM truck_schema WHERE item = :i"), {{QStringLiteral("i"), item}}).toInt() > 0;
}

void Migrator::record(const QString& item)
{
    c_.exec(QStringLiteral("INSERT INTO truck_schema (item, applied_at) VALUES (:i, GETDATE()) ON CONFLICT (item) DO NOTHING"),
            {{QStringLiteral("i"), item}});
    applied_ << item;
}

void Migrator::engineObjects()
{
    if (c_.engine() == Engine::PostgreSQL) {
        // The server clock; a test fixes it through the session setting truck.clock.
        c_.exec(QStringLiteral(
            "CREATE OR REPLACE FUNCTION getdate() RETURNS timestamp LANGUAGE sql VOLATILE AS $$ "
            "SELECT COALESCE(NULLIF(current_setting('truck.clock', true), '')::timestamp, "
            "date_trunc('second', clock_timestamp()::timestamp)) $$"));
    } else {
        c_.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS truck_keys (tabela TEXT NOT NULL PRIMARY KEY, ultimo INTEGER NOT NULL)"));
    }
}

// Rows may arrive with their own keys (another program, an import), so at every
// start each counter is raised to at least the highest key of its table. It is
// never lowered: another workstation may have drawn beyond the table's rows.
void Migrator::alignKeys(const TableLayout& t, bool emptyTable)
{
    const QString maxKey = QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(t.key, t.table);
    if (c_.engine() == Engine::SQLite) {
        if (emptyTable)
            return;
        // Counters not drawn from yet start above the table's keys at their first draw.
        c_.exec(QStringLiteral("UPDATE truck_keys SET ultimo = MAX(ultimo, (%1)) WHERE tabela = :c").arg(maxKey),
                {{QStringLiteral("c"), t.counterName()}});
        return;
    }
    const QString seq = KeyGenerator::sequenceName(t.counterName());
    if (!c_.scalar(QStringLiteral("SELECT to_regclass(:s) IS NOT NULL"), {{QStringLiteral("s"), seq}}).toBool()) {
        // Created with its start in one statement; a workstation's key generator
        // may be creating it too, outside this lock.
        const qint64 start = emptyTable ? 1 : c_.scalar(maxKey).toLongLong() + 1;
        c_.exec(QStringLiteral("CREATE SEQUENCE IF NOT EXISTS %1 START WITH %2").arg(seq).arg(start));
        record(QStringLiteral("sequence:") + seq);
    }
    if (emptyTable)
        return;
    c_.exec(setvalSql(seq, t));
}

// The next value is last_value + 1 once called, last_value itself before;
// setval only when that would not be above the highest key.
QString Migrator::setvalSql(const QString& seq, const TableLayout& t)
{
    return QStringLiteral("SELECT setval('%1', mx.m, true) FROM %1 s, (SELECT COALESCE(MAX(%2), 0) FROM %3) AS mx(m) "
                          "WHERE mx.m > s.last_value OR (mx.m = s.last_value AND NOT s.is_called)")
        .arg(seq, t.key, t.table);
}

QStringList Migrator::run()
{
    applied_.clear();
    Transaction tx(c_);
    const bool pg = c_.engine() == Engine::PostgreSQL;
    if (pg) {
        c_.exec(QStringLiteral("SELECT pg_advisory_xact_lock(740521)")); // one migrator at a time
        if (c_.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_collation WHERE collname = :n"),
                      {{QStringLiteral("n"), textCollation(Engine::PostgreSQL)}}).toInt() == 0)
            throw DbError(QStringLiteral("The PostgreSQL server lacks ICU collations (no collation %1), so text "
                                         "could not sort by Portuguese rules. Use a PostgreSQL server built with ICU support.")
                              .arg(textCollation(Engine::PostgreSQL)));
    }
    c_.exec(pg ? QStringLiteral("CREATE TABLE IF NOT EXISTS truck_schema (item VARCHAR(300) NOT NULL PRIMARY KEY, applied_at TIMESTAMP(0))")
               : QStringLiteral("CREATE TABLE IF NOT EXISTS truck_schema (item TEXT NOT NULL PRIMARY KEY, applied_at TEXT)"));
    engineObjects();
    // PostgreSQL's indexes as they were made (name, definition).
    QHash<QString, QString> madeIndexes;
    if (pg) {
        QSqlQuery q(c_.database());
        if (!q.exec(QStringLiteral("SELECT indexname, indexdef FROM pg_indexes WHERE schemaname = current_schema()")))
            throw DbError(q.lastError().text());
        while (q.next())
            madeIndexes.insert(q.value(0).toString().toLower(), q.value(1).toString());
    }
    for (const auto& tp : cat_.tables()) {
        const TableLayout& t = *tp;
        if (t.temporary)
            continue;
        const bool created = !tableExists(t.table);
        if (created) {
            c_.exec(createTableDdl(t, c_.engine()));
            record(QStringLiteral("table:") + t.table);
        } else {
            bringColumns(t);
        }
        for (const auto& ix : t.indexes) {
            const QString name = indexName(t.table, ix.columns);
            // PostgreSQL's index made before it declared the NULL placement
            // of the orders it serves is made again.
            const QString columns = indexColumns(ix, c_.engine(), cat_);
            const auto made = madeIndexes.constFind(name);
            if (made != madeIndexes.constEnd()
                && made->count(QLatin1String(" NULLS FIRST"), Qt::CaseInsensitive)
                    != columns.count(QLatin1String(" NULLS FIRST")))
                c_.exec(QStringLiteral("DROP INDEX %1").arg(name));
            c_.exec(QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                        .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), name, t.table, columns));
            if (!recorded(QStringLiteral("index:") + name))
                record(QStringLiteral("index:") + name);
        }
        for (const QString& col : t.prefixSearch) {
            const QString name = QStringLiteral("ix_%1_%2_up").arg(t.table, col).toLower();
            const QString expr = c_.engine() == Engine::PostgreSQL
                ? QStringLiteral("(UPPER(%1)) COLLATE \"C\"").arg(col)
                : QStringLiteral("UPPER(%1) COLLATE \"C\"").arg(col);
            c_.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)").arg(name, t.table, expr));
            if (!recorded(QStringLiteral("index:") + name))
                record(QStringLiteral("index:") + name);
        }
        if (!t.key.isEmpty() && !t.keyFromServer)
            alignKeys(t, created);
    }
    recordVersion();
    tx.commit();
    return applied_;
}

QString layoutFingerprint(const Catalog& catalog, Engine engine)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const auto& tp : catalog.tables()) {
        const TableLayout& t = *tp;
        if (t.temporary)
            continue;
        h.addData(createTableDdl(t, engine).toUtf8());
        h.addData(QStringLiteral("\nkey %1 %2\n").arg(t.key, t.counterName()).toUtf8());
        for (const auto& ix : t.indexes)
            h.addData(QStringLiteral("index %1 %2\n").arg(ix.unique ? 1 : 0).arg(indexColumns(ix, engine, catalog)).toUtf8());
        h.addData(QStringLiteral("prefix %1\n").arg(t.prefixSearch.join(QLatin1Char(','))).toUtf8());
    }
    return QString::fromLatin1(h.result().toHex());
}

namespace {

struct Recorded {
    bool present = false;
    int version = 0;
    QString layouts;
};

Recorded readVersion(Connection& c, bool tableThere)
{
    Recorded r;
    if (!tableThere)
        return r;
    QSqlQuery q(c.database());
    if (!q.exec(QStringLiteral("SELECT version, layouts FROM truck_version")))
        throw DbError(q.lastError().text());
    if (q.next()) {
        r.present = true;
        r.version = q.value(0).toInt();
        r.layouts = q.value(1).toString();
    }
    return r;
}

} // namespace

// The newest record wins: a program with a lower number run against a newer
// database (its migrate option) leaves the newer record in place.
void Migrator::recordVersion()
{
    const bool pg = c_.engine() == Engine::PostgreSQL;
    c_.exec(pg ? QStringLiteral("CREATE TABLE IF NOT EXISTS truck_version (version INTEGER NOT NULL, layouts VARCHAR(64) NOT NULL)")
               : QStringLiteral("CREATE TABLE IF NOT EXISTS truck_version (version INTEGER NOT NULL, layouts TEXT NOT NULL)"));
    const Recorded r = readVersion(c_, true);
    if (r.present && r.version > cat_.version())
        return;
    c_.exec(QStringLiteral("DELETE FROM truck_version"));
    c_.exec(QStringLiteral("INSERT INTO truck_version (version, layouts) VALUES (:v, :l)"),
            {{QStringLiteral("v"), cat_.version()}, {QStringLiteral("l"), layoutFingerprint(cat_, c_.engine())}});
}

int Migrator::recordedVersion()
{
    return readVersion(c_, tableExists(QStringLiteral("truck_version"))).version;
}

SchemaState Migrator::state()
{
    const Recorded r = readVersion(c_, tableExists(QStringLiteral("truck_version")));
    if (!r.present || r.version < cat_.version())
        return SchemaState::Behind;
    if (r.version > cat_.version())
        return SchemaState::Newer;
    return r.layouts == layoutFingerprint(cat_, c_.engine()) ? SchemaState::Current : SchemaState::Behind;
}

bool Migrator::mayChangeSchema()
{
    if (c_.engine() == Engine::SQLite)
        return true; // the connection refuses a file it may not write
    return c_.scalar(QStringLiteral(
        "SELECT COALESCE(has_schema_privilege(current_schema(), 'CREATE'), false) "
        "AND NOT EXISTS (SELECT 1 FROM pg_class k WHERE k.relnamespace = current_schema()::regnamespace "
        "                AND k.relkind IN ('r', 'S') AND NOT pg_has_role(k.relowner, 'USAGE')) "
        "AND NOT EXISTS (SELECT 1 FROM pg_proc f WHERE f.pronamespace = current_schema()::regnamespace "
        "                AND NOT pg_has_role(f.proowner, 'USAGE'))")).toBool();
}

void Migrator::alignCounters()
{
    std::vector<const TableLayout*> keyed;
    for (const auto& tp : cat_.tables())
        if (!tp->temporary && !tp->key.isEmpty() && !tp->keyFromServer)
            keyed.push_back(tp.get());
    Transaction tx(c_);
    if (c_.engine() == Engine::SQLite) {
        for (const TableLayout* t : keyed)
            alignKeys(*t, false);
        tx.commit();
        return;
    }
    // Every session start does this: on a server, one statement that finds
    // the counters there are and one that moves them all, not two round trips
    // per table. The names are the layouts' own, never typed by anyone.
    QStringList names;
    for (const TableLayout* t : keyed)
        names << QStringLiteral("('%1')").arg(KeyGenerator::sequenceName(t->counterName()));
    QSet<QString> present;
    if (!names.isEmpty()) {
        const QString found = c_.scalar(QStringLiteral("SELECT string_agg(v.n, ',') FROM (VALUES %1) AS v(n) "
                                                       "WHERE to_regclass(v.n) IS NOT NULL")
                                            .arg(names.join(QLatin1Char(','))))
                                  .toString();
        for (const QString& n : found.split(QLatin1Char(','), Qt::SkipEmptyParts))
            present.insert(n);
    }
    QStringList moves;
    for (const TableLayout* t : keyed) {
        const QString seq = KeyGenerator::sequenceName(t->counterName());
        if (present.contains(seq))
            moves << setvalSql(seq, *t);
    }
    if (!moves.isEmpty())
        c_.exec(moves.join(QStringLiteral("\nUNION ALL\n")));
    tx.commit();
}

} // namespace db

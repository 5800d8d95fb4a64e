#include "Migrator.h"

#include "KeyGenerator.h"

#include <QSqlError>
#include <QSqlQuery>

namespace db {

QString columnDdl(const ColumnDef& c, Engine engine, bool isKey)
{
    const bool pg = engine == Engine::PostgreSQL;
    QString type;
    switch (c.type) {
    case FieldType::Integer:
    case FieldType::Bool:
    case FieldType::Unknown:
        type = QStringLiteral("INTEGER");
        break;
    case FieldType::Float:
        type = pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
        break;
    case FieldType::Text:
        type = (pg && c.size > 0) ? QStringLiteral("VARCHAR(%1)").arg(c.size) : QStringLiteral("TEXT");
        break;
    case FieldType::Memo:
        type = QStringLiteral("TEXT");
        break;
    // SQLite keeps dates as ISO text so that they compare and sort as dates.
    case FieldType::Date:
        type = pg ? QStringLiteral("DATE") : QStringLiteral("TEXT");
        break;
    case FieldType::Time:
    case FieldType::DateTime:
        type = pg ? QStringLiteral("TIMESTAMP(0)") : QStringLiteral("TEXT");
        break;
    case FieldType::Blob:
        type = pg ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
        break;
    }
    QString ddl = c.name + QLatin1Char(' ') + type;
    if (isKey)
        ddl += QStringLiteral(" NOT NULL PRIMARY KEY");
    return ddl;
}

QString createTableDdl(const TableLayout& t, Engine engine)
{
    QStringList cols;
    for (const auto& c : t.columns)
        cols << QStringLiteral("  ") + columnDdl(c, engine, !t.key.isEmpty() && c.name.compare(t.key, Qt::CaseInsensitive) == 0);
    return QStringLiteral("CREATE %1TABLE %2 (\n%3\n)")
        .arg(t.temporary ? QStringLiteral("TEMP ") : QString(), t.engineName(), cols.join(QStringLiteral(",\n")));
}

void createTempTable(Connection& c, const TableLayout& t)
{
    dropTempTable(c, t);
    TableLayout temp = t;
    temp.temporary = true;
    c.exec(createTableDdl(temp, c.engine()));
}

void dropTempTable(Connection& c, const TableLayout& t)
{
    if (c.engine() == Engine::SQLite)
        c.drainCursors();
    TableLayout temp = t;
    temp.temporary = true;
    c.exec(QStringLiteral("DROP TABLE IF EXISTS ") + temp.engineName());
}

bool Migrator::tableExists(const QString& table)
{
    if (c_.engine() == Engine::PostgreSQL)
        return c_.scalar(QStringLiteral("SELECT to_regclass(:t) IS NOT NULL"), {{QStringLiteral("t"), table.toLower()}}).toBool();
    return c_.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = :t COLLATE NOCASE"),
                     {{QStringLiteral("t"), table}}).toInt() > 0;
}

QStringList Migrator::existingColumns(const QString& table)
{
    QSqlQuery q(c_.database());
    if (c_.engine() == Engine::PostgreSQL) {
        q.prepare(QStringLiteral("SELECT column_name FROM information_schema.columns "
                                 "WHERE table_schema = current_schema() AND table_name = ?"));
        q.addBindValue(table.toLower());
    } else {
        q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
        q.addBindValue(table);
    }
    if (!q.exec())
        throw DbError(q.lastError().text());
    QStringList cols;
    while (q.next())
        cols << q.value(0).toString().toLower();
    return cols;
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
    // The next value is last_value + 1 once called, last_value itself before;
    // setval only when that would not be above the highest key.
    c_.exec(QStringLiteral("SELECT setval('%1', mx.m, true) FROM %1 s, (%2) AS mx(m) "
                           "WHERE mx.m > s.last_value OR (mx.m = s.last_value AND NOT s.is_called)")
                .arg(seq, maxKey));
}

QStringList Migrator::run()
{
    applied_.clear();
    Transaction tx(c_);
    const bool pg = c_.engine() == Engine::PostgreSQL;
    if (pg)
        c_.exec(QStringLiteral("SELECT pg_advisory_xact_lock(740521)")); // one migrator at a time
    c_.exec(pg ? QStringLiteral("CREATE TABLE IF NOT EXISTS truck_schema (item VARCHAR(300) NOT NULL PRIMARY KEY, applied_at TIMESTAMP(0))")
               : QStringLiteral("CREATE TABLE IF NOT EXISTS truck_schema (item TEXT NOT NULL PRIMARY KEY, applied_at TEXT)"));
    engineObjects();
    for (const auto& tp : cat_.tables()) {
        const TableLayout& t = *tp;
        if (t.temporary)
            continue;
        const bool created = !tableExists(t.table);
        if (created) {
            c_.exec(createTableDdl(t, c_.engine()));
            record(QStringLiteral("table:") + t.table);
        } else {
            const QStringList have = existingColumns(t.table);
            for (const auto& col : t.columns) {
                if (have.contains(col.name.toLower()))
                    continue;
                c_.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(t.table, columnDdl(col, c_.engine(), false)));
                record(QStringLiteral("column:%1.%2").arg(t.table, col.name));
            }
        }
        for (const auto& ix : t.indexes) {
            QString name = QStringLiteral("ix_%1_%2").arg(t.table, ix.columns.join(QLatin1Char('_'))).toLower();
            c_.exec(QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                        .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), name, t.table, ix.columns.join(QStringLiteral(", "))));
            if (!recorded(QStringLiteral("index:") + name))
                record(QStringLiteral("index:") + name);
        }
        if (!t.key.isEmpty())
            alignKeys(t, created);
    }
    tx.commit();
    return applied_;
}

} // namespace db

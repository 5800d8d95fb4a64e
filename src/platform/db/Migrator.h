#pragma once
// Brings a database up to the program's layouts: creates what is missing
// (tables, columns, indexes, key counters, engine functions), widens columns a
// later layout widened, gives text columns the Portuguese collation, and records
// each step. Key counters are raised above the keys already in their tables.
//
// A run ends by recording the layouts' version: the catalog's number and a
// fingerprint of its layouts. A start compares that record with its own
// catalog and runs the migrator only when the database is behind, so a
// workstation whose role may only read and write rows starts on an up-to-date
// database without any change to the schema.
#include "Connection.h"
#include "Layout.h"

#include <QStringList>
#include <QVariant>
#include <vector>

namespace db {

enum class KeyKind { None, Key, ServerKey };
QString columnDdl(const ColumnDef& c, Engine engine, KeyKind key);
// How `c` is a key of `t`.
KeyKind keyKind(const TableLayout& t, const ColumnDef& c);
QString createTableDdl(const TableLayout& t, Engine engine);
// The name the migrator gives the index of `columns` on `table`, for a
// statement that names the index it reads.
QString indexName(const QString& table, const QStringList& columns);

// Session temporary tables live on the one connection.
void createTempTable(Connection& c, const TableLayout& t);
void dropTempTable(Connection& c, const TableLayout& t);
// Whether this connection holds the temporary table of `t` now. `lostFails`:
// a table this connection made and lost with its server session (see
// Connection::lost) throws DbError saying so, for a screen whose work would
// otherwise go on without the rows it had put there.
bool tempTableExists(Connection& c, const TableLayout& t, bool lostFails = false);

// A digest of everything the migrator builds from `catalog` on `engine`
// (tables, columns, keys, indexes): any change to a layout changes it.
QString layoutFingerprint(const Catalog& catalog, Engine engine);

enum class SchemaState {
    Current, // recorded by a run over these very layouts
    Behind,  // never recorded, an older number, or the same number over other layouts
    Newer,   // recorded by a program with a higher number: it holds what this one needs
};

class Migrator {
public:
    Migrator(Connection& c, const Catalog& catalog) : c_(c), cat_(catalog) {}
    // Returns the items applied in this run (empty when all was in place). A
    // column change that could lose values stops the run and changes nothing.
    QStringList run();

    // Where the database stands against the catalog; reads only.
    SchemaState state();
    // The version number the database records (0: none).
    int recordedVersion();
    // Whether the connection's role may run the migrator: on PostgreSQL it
    // may create in the working schema and owns every table, sequence and
    // function there. Reads only.
    bool mayChangeSchema();
    // Raises each key counter above the keys its table holds, as a run does,
    // with no change to the schema: rows may have arrived with keys of their
    // own since the last start. A counter that does not exist is left to the
    // key generator's first draw.
    void alignCounters();

    struct ColumnInfo {
        QString name;
        QString type;    // SQLite: the declared type; PostgreSQL: data_type
        QVariant length; // PostgreSQL: character_maximum_length
        QString collation; // empty: the database's default
    };

private:
    bool tableExists(const QString& table);
    std::vector<ColumnInfo> existingColumns(const QString& table);
    void bringColumns(const TableLayout& t);
    void rebuildSqliteTable(const TableLayout& t, const std::vector<ColumnInfo>& have);
    void record(const QString& item);
    bool recorded(const QString& item);
    void engineObjects();
    void alignKeys(const TableLayout& t, bool emptyTable);
    void recordVersion();

    Connection& c_;
    const Catalog& cat_;
    QStringList applied_;
    static QString setvalSql(const QString& seq, const TableLayout& t);
};

} // namespace db

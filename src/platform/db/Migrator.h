#pragma once
// Brings a database up to the program's layouts: creates what is missing
// (tables, columns, indexes, key counters, engine functions), widens columns a
// later layout widened, gives text columns the Portuguese collation, and records
// each step. Key counters are raised above the keys already in their tables.
#include "Connection.h"
#include "Layout.h"

#include <QStringList>
#include <QVariant>
#include <vector>

namespace db {

QString columnDdl(const ColumnDef& c, Engine engine, bool isKey);
QString createTableDdl(const TableLayout& t, Engine engine);

// Session temporary tables live on the one connection.
void createTempTable(Connection& c, const TableLayout& t);
void dropTempTable(Connection& c, const TableLayout& t);

class Migrator {
public:
    Migrator(Connection& c, const Catalog& catalog) : c_(c), cat_(catalog) {}
    // Returns the items applied in this run (empty when all was in place). A
    // column change that could lose values stops the run and changes nothing.
    QStringList run();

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

    Connection& c_;
    const Catalog& cat_;
    QStringList applied_;
};

} // namespace db

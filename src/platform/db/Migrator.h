#pragma once
// Brings a database up to the program's layouts: creates what is missing
// (tables, columns, indexes, key counters, engine functions) and records it.
#include "Connection.h"
#include "Layout.h"

#include <QStringList>

namespace db {

QString columnDdl(const ColumnDef& c, Engine engine, bool isKey);
QString createTableDdl(const TableLayout& t, Engine engine);

// Session temporary tables live on the one connection.
void createTempTable(Connection& c, const TableLayout& t);
void dropTempTable(Connection& c, const TableLayout& t);

class Migrator {
public:
    Migrator(Connection& c, const Catalog& catalog) : c_(c), cat_(catalog) {}
    // Returns the items applied in this run (empty when all was in place).
    QStringList run();

private:
    bool tableExists(const QString& table);
    QStringList existingColumns(const QString& table);
    void record(const QString& item);
    bool recorded(const QString& item);
    void engineObjects();
    void alignKeys(const TableLayout& t, bool emptyTable);

    Connection& c_;
    const Catalog& cat_;
    QStringList applied_;
};

} // namespace db

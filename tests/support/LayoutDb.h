#pragma once
// A fresh database holding only the given table layouts, migrated, with one
// connection to it: for tests of the data layer that need a table or two.
#include "TestDb.h"

#include "platform/db/Connection.h"
#include "platform/db/Layout.h"
#include "platform/db/Migrator.h"
#include "platform/db/Query.h"

#include <initializer_list>

namespace testsupport {

class LayoutDatabase {
public:
    explicit LayoutDatabase(std::initializer_list<db::TableLayout> layouts)
    {
        for (const db::TableLayout& t : layouts)
            catalog.add(t);
        conn.setCatalog(&catalog);
        conn.open(database.settings());
        db::Migrator(conn, catalog).run();
    }

    TestDatabase database;
    db::Catalog catalog;
    db::Connection conn;
};

// Opens `q` and returns the text of `field` in every row, in the query's order.
inline QStringList columnValues(db::Query& q, const QString& field)
{
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.fieldByName(field).asString();
    return out;
}

} // namespace testsupport

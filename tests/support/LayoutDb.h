#pragma once
// A fresh database holding only the given table layouts, migrated, with one
// connection to it: for tests of the data layer that need a table or two.
#include "TestDb.h"

#include "platform/db/Connection.h"
#include "platform/db/Layout.h"
#include "platform/db/Migrator.h"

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

} // namespace testsupport

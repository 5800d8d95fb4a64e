#pragma once
// A fresh database for each test: a SQLite file in a temporary folder, or,
// when TRUCK_TEST_PG names a server, a fresh PostgreSQL schema (an empty
// database) or a copy of a migrated template database (a migrated one).
#include "platform/db/Connection.h"

#include <QTemporaryDir>
#include <memory>

namespace testsupport {

bool usingPostgres();

class TestDatabase {
public:
    // Empty: nothing in it (the tests of starting and migrating). Migrated:
    // on PostgreSQL a copy of this build's schema, migrated once per server
    // into a template, so a test does not pay a whole migration; on SQLite the
    // same empty file (a migration there is quick), migrated by its session.
    enum class Contents { Empty, Migrated };
    explicit TestDatabase(Contents contents = Contents::Empty);
    ~TestDatabase();
    // Settings for a connection to this database (each call: another connection).
    db::ConnectionSettings settings() const { return settings_; }
    QString folder() const { return dir_.path(); }
    // Writes the [database] section of a settings file pointing here.
    void writeSettings(const QString& iniPath) const;

private:
    QTemporaryDir dir_;
    db::ConnectionSettings settings_;
    QString schema_;
    QString database_; // the copy of the template, dropped at the end
    db::ConnectionSettings server_;
    // One connection to the server makes the copy and drops it: each new one
    // costs a test as much as the copy itself.
    std::unique_ptr<db::Connection> admin_;
};

} // namespace testsupport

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
    // When TRUCK_TEST_PG_POOL names a session pooler in front of the server
    // (and TRUCK_TEST_PG_POOL_DIR a folder for the slots' locks), a migrated
    // database is instead one of a few copies reused test after test through
    // the pooler, emptied back to the template's contents as it is claimed.
    // MigratedAlone: a migrated copy of its own, reached without the pooler,
    // for tests that watch their connections' server processes come and go.
    enum class Contents { Empty, Migrated, MigratedAlone };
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
    // With a pool of reused copies: the lock on the claimed copy's slot, held
    // until the end of the test (and let go by the system if the test dies).
    int slotLock_ = -1;
    bool claimPooledCopy(const QString& pool, const QString& folder);
};

} // namespace testsupport

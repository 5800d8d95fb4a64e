#pragma once
// A fresh database for each test: a SQLite file in a temporary folder, or a
// fresh PostgreSQL schema when TRUCK_TEST_PG names a server.
#include "platform/db/Connection.h"

#include <QTemporaryDir>
#include <memory>

namespace testsupport {

bool usingPostgres();

class TestDatabase {
public:
    TestDatabase();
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
};

} // namespace testsupport

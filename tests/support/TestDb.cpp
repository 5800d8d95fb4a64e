#include "TestDb.h"

#include <QSettings>
#include <QUuid>
#include <gtest/gtest.h>

namespace testsupport {

bool usingPostgres()
{
    return !qEnvironmentVariableIsEmpty("TRUCK_TEST_PG");
}

TestDatabase::TestDatabase()
{
    if (!usingPostgres()) {
        settings_.engine = db::Engine::SQLite;
        settings_.file = dir_.filePath(QStringLiteral("test.db"));
        return;
    }
    settings_ = db::ConnectionSettings::fromPgString(qEnvironmentVariable("TRUCK_TEST_PG"));
    schema_ = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(20);
    db::Connection admin;
    admin.open(settings_);
    admin.exec(QStringLiteral("CREATE SCHEMA ") + schema_);
    admin.close();
    settings_.schema = schema_;
}

TestDatabase::~TestDatabase()
{
    if (schema_.isEmpty())
        return;
    try {
        db::ConnectionSettings s = settings_;
        s.schema.clear();
        db::Connection admin;
        admin.open(s);
        admin.exec(QStringLiteral("DROP SCHEMA ") + schema_ + QStringLiteral(" CASCADE"));
    } catch (const std::exception& e) {
        ADD_FAILURE() << "could not drop test schema: " << e.what();
    }
}

void TestDatabase::writeSettings(const QString& iniPath) const
{
    QSettings s(iniPath, QSettings::IniFormat);
    s.beginGroup(QStringLiteral("database"));
    if (settings_.engine == db::Engine::SQLite) {
        s.setValue(QStringLiteral("engine"), QStringLiteral("sqlite"));
        s.setValue(QStringLiteral("file"), settings_.file);
    } else {
        s.setValue(QStringLiteral("engine"), QStringLiteral("postgres"));
        s.setValue(QStringLiteral("host"), settings_.host);
        s.setValue(QStringLiteral("port"), settings_.port);
        s.setValue(QStringLiteral("name"), settings_.database);
        s.setValue(QStringLiteral("user"), settings_.user);
        s.setValue(QStringLiteral("password"), settings_.password);
        s.setValue(QStringLiteral("schema"), settings_.schema);
        if (!settings_.sslMode.isEmpty())
            s.setValue(QStringLiteral("sslmode"), settings_.sslMode);
        if (!settings_.sslRootCert.isEmpty())
            s.setValue(QStringLiteral("sslrootcert"), settings_.sslRootCert);
    }
    s.endGroup();
    s.sync();
}

} // namespace testsupport

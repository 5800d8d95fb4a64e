#include "TestDb.h"

#include "platform/db/Migrator.h"
#include "session/Schema.h"

#include <QCryptographicHash>
#include <QSettings>
#include <QUuid>
#include <gtest/gtest.h>

namespace testsupport {

namespace {

// Any one number of our own: the test processes that start at once on one
// server take turns making the template.
constexpr int kTemplateLock = 7310071;

// The template database of this build's schema on `server`, made by the first
// test process that needs it (migrated under another name, then renamed, so
// a half-made one is never copied). Its name carries the schema's fingerprint:
// another build's template is never taken for this one's.
QString migratedTemplate(const db::ConnectionSettings& server, db::Connection& admin)
{
    static QString name;
    if (!name.isEmpty())
        return name;
    db::Catalog catalog;
    declareSchema(catalog);
    const QByteArray print = db::layoutFingerprint(catalog, db::Engine::PostgreSQL).toUtf8()
                             + QByteArray::number(catalog.version());
    const QString wanted = QStringLiteral("trucktpl_")
                           + QString::fromLatin1(QCryptographicHash::hash(print, QCryptographicHash::Md5).toHex().left(20));
    admin.exec(QStringLiteral("SELECT pg_advisory_lock(%1)").arg(kTemplateLock));
    try {
        if (!admin.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = :n"), {{QStringLiteral("n"), wanted}})
                 .isValid()) {
            const QString building = wanted + QStringLiteral("_b");
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(building));
            admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0").arg(building));
            {
                db::ConnectionSettings s = server;
                s.database = building;
                db::Connection c;
                c.setCatalog(&catalog);
                c.open(s);
                db::Migrator(c, catalog).run();
            }
            admin.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, wanted));
        }
    } catch (...) {
        admin.exec(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(kTemplateLock));
        throw;
    }
    admin.exec(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(kTemplateLock));
    name = wanted;
    return name;
}

QString uniqueName()
{
    return QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(20);
}

} // namespace

bool usingPostgres()
{
    return !qEnvironmentVariableIsEmpty("TRUCK_TEST_PG");
}

TestDatabase::TestDatabase(Contents contents)
{
    if (!usingPostgres()) {
        settings_.engine = db::Engine::SQLite;
        settings_.file = dir_.filePath(QStringLiteral("test.db"));
        return;
    }
    settings_ = db::ConnectionSettings::fromPgString(qEnvironmentVariable("TRUCK_TEST_PG"));
    if (contents == Contents::Migrated) {
        server_ = settings_;
        database_ = uniqueName();
        admin_ = std::make_unique<db::Connection>();
        admin_->open(server_);
        // A file copy: with the test server's fsync off its checkpoint costs
        // nothing, and parallel copies run twice as fast as through the WAL.
        admin_->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY")
                         .arg(database_, migratedTemplate(server_, *admin_)));
        settings_.database = database_;
        return;
    }
    schema_ = uniqueName();
    db::Connection admin;
    admin.open(settings_);
    admin.exec(QStringLiteral("CREATE SCHEMA ") + schema_);
    admin.close();
    settings_.schema = schema_;
}

TestDatabase::~TestDatabase()
{
    if (!database_.isEmpty()) {
        try {
            admin_->exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(database_));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "could not drop test database: " << e.what();
        }
        return;
    }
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

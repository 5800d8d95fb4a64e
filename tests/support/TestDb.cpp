/*
 * Gives each test its database: a SQLite file, a new PostgreSQL schema, a private copy of a
 * migrated template, or a pooled copy reset for reuse. The constructor picks the route and fills
 * settings_; which of slotLock_, database_ and schema_ it has set tells the destructor what to
 * undo. Both copying routes go through migratedTemplate, which builds the template under a
 * server-wide lock. For the pooled route a setup script installs bookkeeping inside the copy
 * itself, and zz_pool.reset() later uses it to restore the template's contents or to answer that
 * the copy must be made anew.
 */
#include "TestDb.h"

#include "platform/db/Migrator.h"
#include "session/Schema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Any one number of our own: the test processes that start at once on one
// server take turns making the template.
constexpr int kTemplateLock = 7310071;

// The template database of this build's schema on `server`, made by the first
// test process that needs it (migrated under another name, then renamed, so
// a half-made one is never copied). Its name carries the schema's fingerprint:
// another build's template is never taken for this one's.
QString templateName()
{
    // Worked out once per process, since it needs the whole schema declared.
    static const QString name = [] {
        db::Catalog catalog;
        declareSchema(catalog);
        // The version goes into the hash beside the layout, so a new version with an unchanged
        // layout still gets its own template.
        const QByteArray print = db::layoutFingerprint(catalog, db::Engine::PostgreSQL).toUtf8()
                                 + QByteArray::number(catalog.version());
        // Nine characters and 20 hex digits make 29. The longest suffix added for a pooled copy,
        // "_p255_" and 8 digits, brings that to 43, within PostgreSQL's 63-byte limit for names.
        // Lower-case letters, digits and underscores also let the name stand unquoted in SQL.
        return QStringLiteral("trucktpl_")
               + QString::fromLatin1(QCryptographicHash::hash(print, QCryptographicHash::Md5).toHex().left(20));
    }();
    return name;
}

// Returns the template's name, building the database first if the server lacks it. The name is
// remembered without regard to `server`, so one process must keep to one server.
QString migratedTemplate(const db::ConnectionSettings& server, db::Connection& admin)
{
    static QString name;
    if (!name.isEmpty())
        return name;
    db::Catalog catalog;
    declareSchema(catalog);
    const QString wanted = templateName();
    // The lock comes before the existence check: a process that waited here then finds the
    // template finished by another and skips the build. It belongs to admin's session, so the
    // server lets it go if this process dies.
    admin.exec(QStringLiteral("SELECT pg_advisory_lock(%1)").arg(kTemplateLock));
    try {
        if (!admin.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = :n"), {{QStringLiteral("n"), wanted}})
                 .isValid()) {
            const QString building = wanted + QStringLiteral("_b");
            // A leftover under this name comes from a build that was cut short, because nobody
            // else can be building while the lock is held.
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(building));
            // template0 is the server's pristine template, so local additions to template1 do not
            // get into the schema.
            admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0").arg(building));
            {
                // The block takes c out of scope before the rename, because PostgreSQL refuses to
                // rename a database that has sessions in it. The catalog is declared outside, so
                // it outlives the connection pointing to it.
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
        // admin may live on for the whole test, and its session would keep the lock and hold up
        // the other processes.
        admin.exec(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(kTemplateLock));
        throw;
    }
    admin.exec(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(kTemplateLock));
    // Remembered only after success, so a call that failed is tried in full again by the next one.
    name = wanted;
    return name;
}

QString uniqueName()
{
    // Id128 gives 32 hex digits without braces or dashes, of which 20 are kept. The leading letter
    // makes the result a valid unquoted name even when the first digit is a number.
    return QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(20);
}

// What a reused copy carries besides the template's tables, in a schema of
// its own that no test reads: the rows the template holds (to put back when
// a test changed them), its counters, and a flag that any change of the
// layout sets (then the copy is not reused but made again). A new server
// process costs a test on a busy machine as much as copying the template, so
// the pooler keeps the copies' server processes, and emptying a copy on one
// of them, whose catalogs are already read, is cheap.
const char* const kPoolSetup = R"sql(
CREATE SCHEMA zz_pool;
CREATE TABLE zz_pool.state (dirty boolean NOT NULL, created boolean NOT NULL);
INSERT INTO zz_pool.state VALUES (false, false);
CREATE TABLE zz_pool.objects (identity text PRIMARY KEY);
CREATE TABLE zz_pool.counted (n bigint);
CREATE TABLE zz_pool.seeds (name text PRIMARY KEY, hash text);
CREATE TABLE zz_pool.probe (rows_in text, counters text);
CREATE TABLE zz_pool.db (print text);
CREATE FUNCTION zz_pool.dbprint() RETURNS text LANGUAGE sql STABLE AS $f$
  SELECT md5(concat_ws('|', d.datacl::text, d.datdba::text,
         (SELECT string_agg(s.setrole::text || coalesce(s.setconfig::text, ''), ',' ORDER BY s.setrole)
            FROM pg_db_role_setting s WHERE s.setdatabase = d.oid)))
    FROM pg_database d WHERE d.datname = current_database()
$f$;
CREATE FUNCTION zz_pool.tablehash(t text) RETURNS text LANGUAGE plpgsql AS $f$
DECLARE h text;
BEGIN
  EXECUTE format('SELECT md5(coalesce(string_agg(x::text, %L ORDER BY x::text), %L)) FROM public.%I x', ',', '', t) INTO h;
  RETURN h;
END $f$;
CREATE FUNCTION zz_pool.objectcount() RETURNS bigint LANGUAGE sql STABLE AS $f$
  SELECT (SELECT count(*) FROM pg_class WHERE relnamespace = 'public'::regnamespace)
       + (SELECT count(*) FROM pg_proc WHERE pronamespace = 'public'::regnamespace)
       + (SELECT count(*) FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid WHERE c.relnamespace = 'public'::regnamespace)
       + (SELECT count(*) FROM pg_type WHERE typnamespace = 'public'::regnamespace)
       + (SELECT count(*) FROM pg_constraint WHERE connamespace = 'public'::regnamespace)
       + (SELECT count(*) FROM pg_namespace WHERE nspname NOT LIKE 'pg\_temp%' AND nspname NOT LIKE 'pg\_toast\_temp%')
$f$;
-- Objects a test makes (a table, a trigger, a function of its own) are swept
-- away as the copy is claimed again; a change to one of the template's own
-- objects marks the copy to be made anew.
CREATE FUNCTION zz_pool.ddl() RETURNS event_trigger LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $f$
DECLARE r record;
BEGIN
  FOR r IN SELECT * FROM pg_event_trigger_ddl_commands() c
            WHERE coalesce(c.schema_name, '') NOT LIKE 'pg\_temp%' AND coalesce(c.schema_name, '') <> 'zz_pool' LOOP
    IF r.object_identity IS NOT NULL AND NOT EXISTS (SELECT 1 FROM zz_pool.objects o WHERE o.identity = r.object_identity) THEN
      IF r.command_tag LIKE 'CREATE %' THEN
        UPDATE zz_pool.state SET created = true;
      END IF;
    ELSE
      UPDATE zz_pool.state SET dirty = true;
    END IF;
  END LOOP;
END $f$;
CREATE FUNCTION zz_pool.dropped() RETURNS event_trigger LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $f$
BEGIN
  IF EXISTS (SELECT 1 FROM pg_event_trigger_dropped_objects() c JOIN zz_pool.objects o ON o.identity = c.object_identity
              WHERE NOT c.is_temporary) THEN
    UPDATE zz_pool.state SET dirty = true;
  END IF;
END $f$;
CREATE FUNCTION zz_pool.sweep() RETURNS boolean LANGUAGE plpgsql AS $f$
DECLARE r record;
BEGIN
  FOR r IN SELECT n.nspname FROM pg_namespace n
            WHERE n.nspname NOT LIKE 'pg\_temp%' AND n.nspname NOT LIKE 'pg\_toast\_temp%'
              AND NOT EXISTS (SELECT 1 FROM zz_pool.objects o WHERE o.identity = quote_ident(n.nspname)) LOOP
    EXECUTE format('DROP SCHEMA %I CASCADE', r.nspname);
  END LOOP;
  FOR r IN SELECT c.oid::regclass::text AS rel, c.relkind FROM pg_class c
            WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p', 'v', 'm', 'S')
              AND NOT EXISTS (SELECT 1 FROM zz_pool.objects o WHERE o.identity = (pg_identify_object('pg_class'::regclass, c.oid, 0)).identity) LOOP
    IF to_regclass(r.rel) IS NOT NULL THEN
      EXECUTE format('DROP %s %s CASCADE',
                     CASE r.relkind WHEN 'v' THEN 'VIEW' WHEN 'm' THEN 'MATERIALIZED VIEW' WHEN 'S' THEN 'SEQUENCE' ELSE 'TABLE' END, r.rel);
    END IF;
  END LOOP;
  FOR r IN SELECT p.oid::regprocedure AS fn FROM pg_proc p
            WHERE p.pronamespace = 'public'::regnamespace
              AND NOT EXISTS (SELECT 1 FROM zz_pool.objects o WHERE o.identity = (pg_identify_object('pg_proc'::regclass, p.oid, 0)).identity) LOOP
    EXECUTE format('DROP ROUTINE %s CASCADE', r.fn);
  END LOOP;
  FOR r IN SELECT t.tgname, t.tgrelid::regclass AS rel FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid
            WHERE c.relnamespace = 'public'::regnamespace AND NOT t.tgisinternal
              AND NOT EXISTS (SELECT 1 FROM zz_pool.objects o WHERE o.identity = (pg_identify_object('pg_trigger'::regclass, t.oid, 0)).identity) LOOP
    EXECUTE format('DROP TRIGGER %I ON %s', r.tgname, r.rel);
  END LOOP;
  FOR r IN SELECT c.oid::regclass AS ix FROM pg_class c
            WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('i', 'I')
              AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = c.oid)
              AND NOT EXISTS (SELECT 1 FROM zz_pool.objects o WHERE o.identity = (pg_identify_object('pg_class'::regclass, c.oid, 0)).identity) LOOP
    EXECUTE format('DROP INDEX %s', r.ix);
  END LOOP;
  UPDATE zz_pool.state SET created = false;
  -- Whatever the sweep did not know how to remove leaves the copy unlike the template.
  RETURN zz_pool.objectcount() = (SELECT n FROM zz_pool.counted) AND NOT (SELECT dirty FROM zz_pool.state);
END $f$;
CREATE EVENT TRIGGER zz_pool_ddl ON ddl_command_end EXECUTE FUNCTION zz_pool.ddl();
CREATE EVENT TRIGGER zz_pool_drop ON sql_drop EXECUTE FUNCTION zz_pool.dropped();
CREATE FUNCTION zz_pool.reset() RETURNS boolean LANGUAGE plpgsql AS $f$
DECLARE
  r record;
  list text;
  n bigint;
BEGIN
  IF (SELECT dirty FROM zz_pool.state) OR (SELECT print FROM zz_pool.db) IS DISTINCT FROM zz_pool.dbprint() THEN
    RETURN false;
  END IF;
  IF (SELECT created FROM zz_pool.state) AND NOT zz_pool.sweep() THEN
    RETURN false;
  END IF;
  EXECUTE (SELECT rows_in FROM zz_pool.probe) INTO list;
  IF list <> '' THEN
    EXECUTE 'TRUNCATE ' || list;
  END IF;
  FOR r IN SELECT name, hash FROM zz_pool.seeds LOOP
    IF zz_pool.tablehash(r.name) IS DISTINCT FROM r.hash THEN
      EXECUTE format('DELETE FROM public.%I', r.name);
      EXECUTE format('INSERT INTO public.%I SELECT * FROM zz_pool.%I', r.name, 'seed_' || r.name);
    END IF;
  END LOOP;
  EXECUTE (SELECT counters FROM zz_pool.probe) INTO n;
  RETURN true;
END $f$;
INSERT INTO zz_pool.db SELECT zz_pool.dbprint();
INSERT INTO zz_pool.objects SELECT DISTINCT (pg_identify_object(x.classid, x.objid, 0)).identity FROM (
  SELECT 'pg_class'::regclass AS classid, oid AS objid FROM pg_class WHERE relnamespace = 'public'::regnamespace
  UNION ALL SELECT 'pg_proc'::regclass, oid FROM pg_proc WHERE pronamespace = 'public'::regnamespace
  UNION ALL SELECT 'pg_trigger'::regclass, t.oid FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid
             WHERE c.relnamespace = 'public'::regnamespace
  UNION ALL SELECT 'pg_type'::regclass, oid FROM pg_type WHERE typnamespace = 'public'::regnamespace
  UNION ALL SELECT 'pg_constraint'::regclass, oid FROM pg_constraint WHERE connamespace = 'public'::regnamespace
  UNION ALL SELECT 'pg_namespace'::regclass, oid FROM pg_namespace) x;
INSERT INTO zz_pool.counted SELECT zz_pool.objectcount();
DO $f$
DECLARE r record; n bigint; lv bigint; called boolean; empties text[] := '{}'; counters text[] := '{}';
BEGIN
  FOR r IN SELECT c.relname FROM pg_class c WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p') LOOP
    EXECUTE format('SELECT count(*) FROM public.%I', r.relname) INTO n;
    IF n > 0 THEN
      EXECUTE format('CREATE TABLE zz_pool.%I AS TABLE public.%I', 'seed_' || r.relname, r.relname);
      INSERT INTO zz_pool.seeds VALUES (r.relname, zz_pool.tablehash(r.relname));
    ELSE
      empties := empties || format('CASE WHEN EXISTS (SELECT 1 FROM public.%1$I) THEN %2$L END', r.relname, 'public.' || quote_ident(r.relname));
    END IF;
  END LOOP;
  FOR r IN SELECT c.relname FROM pg_class c WHERE c.relnamespace = 'public'::regnamespace AND c.relkind = 'S' LOOP
    EXECUTE format('SELECT last_value, is_called FROM public.%I', r.relname) INTO lv, called;
    counters := counters || format('SELECT %1$L::regclass, %2$s::bigint, %3$L::boolean, last_value, is_called FROM public.%4$I',
                                   'public.' || quote_ident(r.relname), lv, called, r.relname);
  END LOOP;
  INSERT INTO zz_pool.probe VALUES (
    'SELECT array_to_string(ARRAY[' || array_to_string(empties, ', ') || ']::text[], '', '')',
    'SELECT count(setval(s, v, c)) FROM (' || array_to_string(counters, ' UNION ALL ') || ') x(s, v, c, lv, ic) WHERE lv <> v OR ic <> c');
END $f$;
)sql";

// Runs a script of several statements as one (the simple protocol takes them).
void runScript(db::Connection& c, const QString& sql)
{
    // Executed directly, not prepared, because a prepared statement holds a single command. The
    // server runs the script as one transaction, so an error in it leaves no partly installed
    // zz_pool.
    QSqlQuery q(c.database());
    if (!q.exec(sql))
        throw std::runtime_error("pool setup: " + q.lastError().text().toStdString());
}

} // namespace

bool usingPostgres()
{
    // A variable that is set but empty counts as unset and means SQLite.
    return !qEnvironmentVariableIsEmpty("TRUCK_TEST_PG");
}

TestDatabase::TestDatabase(Contents contents)
{
    // On SQLite `contents` makes no difference here: only the path is chosen, and the file goes
    // away with dir_.
    if (!usingPostgres()) {
        settings_.engine = db::Engine::SQLite;
        settings_.file = dir_.filePath(QStringLiteral("test.db"));
        return;
    }
    settings_ = db::ConnectionSettings::fromPgString(qEnvironmentVariable("TRUCK_TEST_PG"));
    if (contents != Contents::Empty) {
        const QString pool = qEnvironmentVariable("TRUCK_TEST_PG_POOL");
        const QString folder = qEnvironmentVariable("TRUCK_TEST_PG_POOL_DIR");
        // When no slot can be had, claimPooledCopy returns false with slotLock_ still -1, and the
        // test goes on with a private copy as if there were no pool.
        if (contents == Contents::Migrated && !pool.isEmpty() && !folder.isEmpty() && claimPooledCopy(pool, folder))
            return;
        // Kept before settings_.database changes: the administering connection must sit in another
        // database, since PostgreSQL can neither copy over nor drop the one a session is using.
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
    // An empty database is only a schema of its own on the shared server. It enters settings_
    // after it has been created, so admin connects without it.
    schema_ = uniqueName();
    db::Connection admin;
    admin.open(settings_);
    admin.exec(QStringLiteral("CREATE SCHEMA ") + schema_);
    admin.close();
    settings_.schema = schema_;
}

// Takes the first free slot of the pool (a lock on a file per slot), empties
// the slot's copy through the pooler, or makes it anew from the template when
// it is missing or a test changed more than rows in it.
bool TestDatabase::claimPooledCopy(const QString& pool, const QString& folder)
{
    // Stops at the first free slot: with slots 0 and 1 held by running tests, the next one takes
    // slot 2. Two TestDatabase objects alive in one process also get different slots, because
    // flock ties the lock to each separate open of the file.
    int slot = -1;
    for (int i = 0; i < 256 && slot < 0; ++i) {
        const QByteArray path = QDir(folder).filePath(QStringLiteral("slot%1.lock").arg(i)).toLocal8Bit();
        // The lock lasts while any descriptor from this open remains, so O_CLOEXEC keeps programs
        // the test starts from holding the slot after it ends. The lock files are left in place
        // for later tests to lock the same ones.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return false;
        // LOCK_NB makes a busy slot fail at once, so the search moves on instead of waiting for
        // that test to end.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            slot = i;
            slotLock_ = fd;
        } else {
            ::close(fd);
        }
    }
    if (slot < 0)
        return false;
    db::ConnectionSettings pooled = db::ConnectionSettings::fromPgString(pool);
    // Names the database last made for this slot. It is read and written only with the slot's lock
    // held; if it is missing, `current` stays empty and a new copy is made.
    QFile nameFile(QDir(folder).filePath(QStringLiteral("slot%1.db").arg(slot)));
    QString current;
    if (nameFile.open(QIODevice::ReadOnly))
        current = QString::fromLatin1(nameFile.readAll()).trimmed();
    nameFile.close();
    // A copy of another build's template is never reused.
    if (!current.isEmpty() && current.startsWith(templateName() + QStringLiteral("_p"))) {
        try {
            pooled.database = current;
            db::Connection c;
            c.open(pooled);
            // reset() answers false if one of the template's own objects or the database's
            // settings changed, or if sweeping away added objects did not restore the object
            // count. Otherwise it truncates the tables that were empty in the template and now
            // have rows, refills seeded tables whose hash differs, and sets moved sequences back.
            // A test that only added three rows to one empty table thus costs one TRUNCATE.
            if (c.scalar(QStringLiteral("SELECT zz_pool.reset()")).toBool()) {
                // settings_ switches to the pooler only once the reset has worked; until then it
                // still names the server, which the making of a new copy below relies on.
                settings_ = pooled;
                return true;
            }
        } catch (const std::exception&) {
            // made again below
        }
    }
    // Creating the copy goes straight to the server, with settings_ still unchanged.
    db::Connection admin;
    admin.open(settings_);
    const QString source = migratedTemplate(settings_, admin);
    // For slot 3 the name is the template's followed by "_p3_" and 8 random digits. The reuse
    // check above matches the "_p" part, so the two must change together. A new name each time
    // lets the copy be created while the old one still has sessions.
    const QString fresh = source + QStringLiteral("_p%1_").arg(slot) + QUuid::createUuid().toString(QUuid::Id128).left(8);
    admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(fresh, source));
    // What the program's own connections set as they start, which the pooler
    // does not pass on.
    admin.exec(QStringLiteral("ALTER DATABASE %1 SET jit = off").arg(fresh));
    // Both settings must be in place before the setup script runs: zz_pool.dbprint() hashes the
    // database's stored settings, and a later ALTER DATABASE would make the first reset() see a
    // change and refuse the copy.
    admin.exec(QStringLiteral("ALTER DATABASE %1 SET client_min_messages = warning").arg(fresh));
    {
        db::ConnectionSettings direct = settings_;
        direct.database = fresh;
        db::Connection c;
        c.open(direct);
        // Takes its record of objects, seed rows and sequence positions from the copy as it
        // stands, so it has to run before a test can touch it; what it finds here is what each
        // reset restores.
        runScript(c, QString::fromUtf8(kPoolSetup));
    }
    // The pooler holds the old copy's server processes, and dropping waits
    // for them to go: that happens beside the test, not in it.
    static const QRegularExpression plainName(QStringLiteral("^[a-z0-9_]+$"));
    // The old name goes unquoted into the statement, so only plain names pass. An empty one, as on
    // a slot's first use, does not match, and nothing is dropped.
    if (plainName.match(current).hasMatch())
        QProcess::startDetached(QStringLiteral("psql"),
                                {qEnvironmentVariable("TRUCK_TEST_PG"), QStringLiteral("-qc"),
                                 QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(current)});
    // Written only after the setup script has succeeded, so the file never names a half-made copy.
    // If the process dies before this, the old name remains; should its database be gone by then,
    // opening it throws and the next claim makes another.
    if (!nameFile.open(QIODevice::WriteOnly | QIODevice::Truncate) || nameFile.write(fresh.toLatin1()) < 0)
        throw std::runtime_error("pool: cannot write the slot's database name");
    // Closing flushes the name to the file while the slot is still locked, before another process
    // can read it.
    nameFile.close();
    pooled.database = fresh;
    settings_ = pooled;
    return true;
}

// The three routes are told apart by the member each one set; with none set the database is SQLite
// and there is nothing to drop on a server.
TestDatabase::~TestDatabase()
{
    // Closing the descriptor frees the slot. The copy stays as the test left it, because cleaning
    // happens at the next claim; a test that crashed therefore needs no special handling.
    if (slotLock_ >= 0) {
        ::close(slotLock_);
        return;
    }
    if (!database_.isEmpty()) {
        try {
            // FORCE ends connections the test left open, which would otherwise make the drop fail.
            // Errors become test failures, since an exception must not leave a destructor.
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
        // Connects without the schema it is about to drop. CASCADE then takes along whatever the
        // test created in it.
        s.schema.clear();
        db::Connection admin;
        admin.open(s);
        admin.exec(QStringLiteral("DROP SCHEMA ") + schema_ + QStringLiteral(" CASCADE"));
    } catch (const std::exception& e) {
        ADD_FAILURE() << "could not drop test schema: " << e.what();
    }
}

// Stores the same connection that settings() returns, for code that starts from a settings file.
// With a pooled copy the host and port are therefore the pooler's, not the server's.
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
        // The TLS keys are written only when they have a value, so the file lacks them rather than
        // holding empty ones.
        if (!settings_.sslMode.isEmpty())
            s.setValue(QStringLiteral("sslmode"), settings_.sslMode);
        if (!settings_.sslRootCert.isEmpty())
            s.setValue(QStringLiteral("sslrootcert"), settings_.sslRootCert);
    }
    s.endGroup();
    // Puts the section on disk at once, ready for whoever opens the file next.
    s.sync();
}

} // namespace testsupport

// Benchmark (not a test): posting and reading rows through db::Query, next to
// plain Qt SQL doing the same work on the same engine.
//
//   bench_query [--rows N] [--runs R] [--append] [--pg "host=... port=... dbname=... user=..."] [--skip-sqlite]
//
// --append posts with Query::append() in place of Query::insert() (the new row
// goes to the end of the rows held instead of before the current one).
//
// The PostgreSQL server may also be named by the environment variable
// TRUCK_BENCH_PG; without one only SQLite runs.
//
// Write: N rows inside one transaction. The layer inserts through a Query with an
// UpdateSql, following the module pattern (BeforePost draws the key with the
// KeyGenerator on insert, AfterPost applies and commits the cached update at
// once). The plain variant draws the key with the same server-side statement the
// key generator runs and inserts the same columns, both through prepared
// QSqlQuery objects bound by position.
// Read: every row back in key order, every column read as a typed value.
//
// Each variant runs R times (alternating), each run on a fresh database (SQLite:
// a file in a temporary folder; PostgreSQL: a fresh schema, dropped at the end);
// the medians are reported.
#include "platform/db/Connection.h"
#include "platform/db/KeyGenerator.h"
#include "platform/db/Layout.h"
#include "platform/db/Migrator.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace db;

namespace {

// The SQL texts in runLayer() and runPlain() spell B_Carga and Bc_Codigo out by hand, so a change
// of either constant has to be repeated there.
const QString kTable = QStringLiteral("B_Carga");
const QString kKey = QStringLiteral("Bc_Codigo");
// Set at most once, by main() before the first run; runLayer() reads it for each row and bench()
// for its heading.
bool useAppend = false;

// The order of the columns is part of the contract: runPlain() reads SELECT * by position, from 0
// (Bc_Codigo) to 7 (Bc_UsuHora). A column added or moved here shifts those positions, and Input,
// both write loops and both read loops must follow.
TableLayout benchLayout()
{
    TableLayout t(kTable, QStringLiteral("Bc"), kKey);
    t.integer(kKey)
        .text(QStringLiteral("Bc_Cliente"), 40)
        .text(QStringLiteral("Bc_Cidade"), 30)
        .text(QStringLiteral("Bc_UF"), 2)
        .real(QStringLiteral("Bc_Peso"))
        .date(QStringLiteral("Bc_Embarque"))
        .boolean(QStringLiteral("Bc_Perigosa"))
        .dateTime(QStringLiteral("Bc_UsuHora"));
    return t;
}

// The values posted, made before any timing starts.
struct Input {
    // Parallel vectors: index i in each of them belongs to row i.
    std::vector<QString> cliente, cidade, uf;
    std::vector<double> peso;
    std::vector<QDate> embarque;
    std::vector<bool> perigosa;
    std::vector<QDateTime> usuHora;

    // The values depend on the index alone, so both variants and all runs post the same rows. Row
    // 9, for example, gets Campinas and SP (9 % 8 = 1), weight 102.25, shipping date 2024-01-10,
    // the dangerous flag set (9 % 3 = 0) and 08:01:03 as its time (63 seconds after 08:00).
    explicit Input(int n)
    {
        static const char* const cities[] = {"Santos", "Campinas", "São Paulo", "Curitiba", "Porto Alegre",
                                             "Belo Horizonte", "Rio de Janeiro", "Salvador"};
        static const char* const ufs[] = {"SP", "SP", "SP", "PR", "RS", "MG", "RJ", "BA"};
        const QDate d0(2024, 1, 1);
        const QDateTime t0(QDate(2025, 3, 15), QTime(8, 0, 0));
        for (int i = 0; i < n; ++i) {
            cliente.push_back(QStringLiteral("Cliente de carga número %1").arg(i));
            // The city names hold non-ASCII letters and need the UTF-8 conversion; the state codes
            // below are plain ASCII. Both arrays have eight entries, which the % 8 relies on.
            cidade.push_back(QString::fromUtf8(cities[i % 8]));
            uf.push_back(QString::fromLatin1(ufs[i % 8]));
            peso.push_back(100.0 + i * 0.25);
            embarque.push_back(d0.addDays(i % 700));
            perigosa.push_back(i % 3 == 0);
            usuHora.push_back(t0.addSecs(i * 7));
        }
    }
};

// What a read saw, so that both variants can be compared and nothing is optimised away.
struct Seen {
    // Plain totals over all rows read; they show a lost or altered value but not a change in the
    // order of the rows.
    qint64 rows = 0;
    qint64 keySum = 0;
    qint64 textChars = 0;
    double pesoSum = 0;
    qint64 daySum = 0;
    qint64 trueCount = 0;
    // Holds milliseconds since midnight, not seconds: a row at 08:00:00 adds 28,800,000. The date
    // part of Bc_UsuHora does not enter the sum.
    qint64 secSum = 0;

    // The weights are added up as doubles, hence the small absolute tolerance; the other totals
    // are integers and must agree exactly.
    bool operator==(const Seen& o) const
    {
        return rows == o.rows && keySum == o.keySum && textChars == o.textChars && qAbs(pesoSum - o.pesoSum) < 1e-3
            && daySum == o.daySum && trueCount == o.trueCount && secSum == o.secSum;
    }
};

struct Run {
    // Elapsed wall time in seconds.
    double write = 0, read = 0;
    Seen seen;
};

// ------------------------------------------------------------------ where a run lives

struct Target {
    Engine engine = Engine::SQLite;
    // Connection string, read only when the engine is PostgreSQL.
    QString pgInfo;
};

// A fresh database for one run: a SQLite file or a PostgreSQL schema, with the
// table and its key counter in place.
class FreshDb {
public:
    // For PostgreSQL the administrative connection opens first, while the settings name no new
    // schema yet, and creates it. Only then does the schema go into settings_, so that the
    // migration below and the connections of the run work inside it.
    FreshDb(const Target& t, const Catalog& catalog)
    {
        if (t.engine == Engine::SQLite) {
            if (!dir_.isValid())
                throw std::runtime_error("no temporary folder");
            settings_.engine = Engine::SQLite;
            settings_.file = dir_.filePath(QStringLiteral("bench.db"));
        } else {
            settings_ = ConnectionSettings::fromPgString(t.pgInfo);
            // Twelve hexadecimal digits of a random UUID keep runs apart. The name has only
            // lower-case letters, digits and underscores, so it can stand unquoted in the SQL. It
            // stays empty for SQLite, which is how the destructor knows there is nothing to drop.
            schema_ = QStringLiteral("bench_query_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
            admin_.open(settings_);
            admin_.exec(QStringLiteral("CREATE SCHEMA ") + schema_);
            settings_.schema = schema_;
        }
        Connection c;
        c.setCatalog(&catalog);
        c.open(settings_);
        Migrator(c, catalog).run();
    }
    // The body runs before the members are destroyed, so admin_ is still there for the DROP. A
    // failed drop is only reported, because an exception leaving a destructor would end the
    // program. The SQLite file goes with the temporary folder when dir_ is destroyed.
    ~FreshDb()
    {
        if (!schema_.isEmpty()) {
            try {
                admin_.exec(QStringLiteral("DROP SCHEMA ") + schema_ + QStringLiteral(" CASCADE"));
            } catch (const DbError& e) {
                std::fprintf(stderr, "could not drop schema %s: %s\n", qPrintable(schema_), qPrintable(e.message()));
            }
        }
    }
    const ConnectionSettings& settings() const { return settings_; }

private:
    QTemporaryDir dir_;
    ConnectionSettings settings_;
    Connection admin_;
    QString schema_;
};

// ------------------------------------------------------------------ the layer

Run runLayer(const Target& target, const Catalog& catalog, const Input& in, int n)
{
    // Declared before the connection and therefore destroyed after it: the run's own connection is
    // gone by the time the schema or folder is removed. Building the database happens before the
    // timer starts and is not measured.
    FreshDb fresh(target, catalog);
    Connection conn;
    conn.setCatalog(&catalog);
    conn.open(fresh.settings());

    // The module pattern, as TDataModule::usePattern sets it up.
    KeyGenerator keys(conn);
    // The query keeps a pointer to this object, and its beforePost handler a reference to keys, so
    // both are declared ahead of qy and outlive it.
    UpdateSql up(*catalog.table(kTable));
    Query qy(&conn);
    qy.setObjectName(QStringLiteral("qyCarga"));
    qy.cachedUpdates = true;
    qy.updateObject = &up;
    qy.beforePost = [&keys](Query& q) {
        // Only a new row draws a key; posting an edited row would keep the one it has.
        if (q.state() == DsState::Insert)
            q.fieldByName(kKey).setAsInteger(keys.next(QStringLiteral("dbo.B_Carga")));
    };
    // Runs after every post, so each row reaches the database singly and not as one batch at the
    // end. The database transaction stays open throughout, until tx.commit() after the loop.
    qy.afterPost = [](Query& q) {
        q.applyUpdates();
        q.commitUpdates();
    };
    qy.SQL << QStringLiteral("SELECT * FROM B_Carga") << QStringLiteral("WHERE Bc_Codigo = :ppCod");
    // The table is still empty here, so the query opens without rows; it serves to provide the
    // fields that the loop fills.
    qy.paramByName(QStringLiteral("ppCod")).setAsInteger(0);

    Run r;
    QElapsedTimer t;
    // The write time covers opening the query, all posts with their keys, the commit and closing
    // the query.
    t.start();
    {
        qy.open();
        Transaction tx(conn);
        for (int i = 0; i < n; ++i) {
            if (useAppend)
                qy.append();
            else
                qy.insert();
            // Fields are looked up by name for every row, so the cost of that lookup is part of
            // the layer's figure; the plain variant binds by position.
            qy.fieldByName(QStringLiteral("Bc_Cliente")).setAsString(in.cliente[size_t(i)]);
            qy.fieldByName(QStringLiteral("Bc_Cidade")).setAsString(in.cidade[size_t(i)]);
            qy.fieldByName(QStringLiteral("Bc_UF")).setAsString(in.uf[size_t(i)]);
            qy.fieldByName(QStringLiteral("Bc_Peso")).setAsFloat(in.peso[size_t(i)]);
            qy.fieldByName(QStringLiteral("Bc_Embarque")).setAsDate(in.embarque[size_t(i)]);
            qy.fieldByName(QStringLiteral("Bc_Perigosa")).setAsBoolean(in.perigosa[size_t(i)]);
            qy.fieldByName(QStringLiteral("Bc_UsuHora")).setAsDateTime(in.usuHora[size_t(i)]);
            qy.post();
        }
        tx.commit();
        qy.close();
    }
    r.write = t.nsecsElapsed() / 1e9;

    t.restart();
    {
        // A separate query reads the rows back, with no update object or handlers. Its block ends
        // before the time is taken, so closing and destroying it count as reading.
        Query rd(&conn);
        rd.SQL << QStringLiteral("SELECT * FROM B_Carga ORDER BY Bc_Codigo");
        rd.open();
        Seen& s = r.seen;
        for (rd.first(); !rd.eof(); rd.next()) {
            ++s.rows;
            s.keySum += rd.fieldByName(QStringLiteral("Bc_Codigo")).asInteger();
            s.textChars += rd.fieldByName(QStringLiteral("Bc_Cliente")).asString().size();
            s.textChars += rd.fieldByName(QStringLiteral("Bc_Cidade")).asString().size();
            s.textChars += rd.fieldByName(QStringLiteral("Bc_UF")).asString().size();
            s.pesoSum += rd.fieldByName(QStringLiteral("Bc_Peso")).asFloat();
            s.daySum += rd.fieldByName(QStringLiteral("Bc_Embarque")).asDate().toJulianDay();
            s.trueCount += rd.fieldByName(QStringLiteral("Bc_Perigosa")).asBoolean() ? 1 : 0;
            s.secSum += rd.fieldByName(QStringLiteral("Bc_UsuHora")).asDateTime().time().msecsSinceStartOfDay();
        }
        rd.close();
    }
    r.read = t.nsecsElapsed() / 1e9;
    return r;
}

// ------------------------------------------------------------------ plain Qt SQL

[[noreturn]] void fail(const QSqlQuery& q, const char* what)
{
    // Carries the driver's error text up to main(), which prints it and returns 1.
    throw std::runtime_error(std::string(what) + ": " + q.lastError().text().toStdString());
}

// Works on a database built by the same FreshDb as the layer's, so table and key counter are
// alike. The nested blocks matter: each query must be destroyed before its connection is closed,
// and the connection handle before removeDatabase().
Run runPlain(const Target& target, const Catalog& catalog, const Input& in, int n)
{
    FreshDb fresh(target, catalog);
    const ConnectionSettings& cs = fresh.settings();
    // Qt keeps connections in a registry for the whole process, and adding a name already in use
    // replaces the earlier connection; a fresh UUID avoids that.
    const QString name = QStringLiteral("plain-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    Run r;
    {
        QSqlDatabase dbh;
        if (cs.engine == Engine::SQLite) {
            dbh = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            dbh.setDatabaseName(cs.file);
        } else {
            dbh = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            dbh.setHostName(cs.host);
            dbh.setPort(cs.port);
            dbh.setDatabaseName(cs.database);
            dbh.setUserName(cs.user);
            dbh.setPassword(cs.password);
        }
        if (!dbh.open())
            throw std::runtime_error("plain open: " + dbh.lastError().text().toStdString());
        {
            QSqlQuery setup(dbh);
            if (cs.engine == Engine::SQLite) {
                // The journal mode is stored in the SQLite file, but synchronous applies to one
                // connection only and so has to be set on this one.
                setup.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
                setup.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
            } else if (!setup.exec(QStringLiteral("SET search_path TO ") + cs.schema)) {
                fail(setup, "search_path");
            }
        }
        const bool sqlite = cs.engine == Engine::SQLite;

        QElapsedTimer t;
        t.start();
        {
            // The statement the key generator runs for this table.
            QSqlQuery key(dbh);
            key.setForwardOnly(true);
            // On SQLite, if truck_keys has no row for the table yet, one is inserted with the
            // highest key plus one, which is 0 + 1 = 1 for an empty table. Otherwise the conflict
            // on tabela turns the insert into an update that adds one, giving 2, 3 and so on.
            // RETURNING hands the new number back in the same statement.
            const QString keySql = sqlite
                ? QStringLiteral("INSERT INTO truck_keys (tabela, ultimo) VALUES (?, "
                                 "(SELECT COALESCE(MAX(Bc_Codigo), 0) FROM B_Carga) + 1) "
                                 "ON CONFLICT (tabela) DO UPDATE SET ultimo = truck_keys.ultimo + 1 RETURNING ultimo")
                : QStringLiteral("SELECT nextval('key_b_carga')");
            if (!key.prepare(keySql))
                fail(key, "prepare key");
            QSqlQuery ins(dbh);
            if (!ins.prepare(QStringLiteral("INSERT INTO B_Carga (Bc_Codigo, Bc_Cliente, Bc_Cidade, Bc_UF, Bc_Peso, "
                                            "Bc_Embarque, Bc_Perigosa, Bc_UsuHora) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")))
                fail(ins, "prepare insert");
            // Without an explicit transaction each statement would commit on its own, and the
            // commits would swamp the cost of the inserts.
            if (!dbh.transaction())
                throw std::runtime_error("begin: " + dbh.lastError().text().toStdString());
            const QString counter = QStringLiteral("b_carga");
            for (int i = 0; i < n; ++i) {
                // Only the SQLite text has a placeholder; the sequence name is written into the
                // PostgreSQL one.
                if (sqlite)
                    key.bindValue(0, counter);
                if (!key.exec() || !key.next())
                    fail(key, "key");
                const int id = key.value(0).toInt();
                // Releases the result while keeping the statement prepared for the next row. The
                // key has to be copied out before this call.
                key.finish();
                ins.bindValue(0, id);
                ins.bindValue(1, in.cliente[size_t(i)]);
                ins.bindValue(2, in.cidade[size_t(i)]);
                ins.bindValue(3, in.uf[size_t(i)]);
                ins.bindValue(4, in.peso[size_t(i)]);
                ins.bindValue(5, in.embarque[size_t(i)]);
                ins.bindValue(6, in.perigosa[size_t(i)] ? 1 : 0);
                ins.bindValue(7, in.usuHora[size_t(i)]);
                if (!ins.exec())
                    fail(ins, "insert");
            }
            if (!dbh.commit())
                throw std::runtime_error("commit: " + dbh.lastError().text().toStdString());
        }
        r.write = t.nsecsElapsed() / 1e9;

        t.restart();
        {
            QSqlQuery rd(dbh);
            // Forward-only on SQLite spares Qt from caching rows already passed. On PostgreSQL it
            // stays off, so the driver fetches the whole result at exec() and not row by row.
            rd.setForwardOnly(sqlite);
            if (!rd.exec(QStringLiteral("SELECT * FROM B_Carga ORDER BY Bc_Codigo")))
                fail(rd, "select");
            Seen& s = r.seen;
            while (rd.next()) {
                ++s.rows;
                s.keySum += rd.value(0).toInt();
                s.textChars += rd.value(1).toString().size();
                s.textChars += rd.value(2).toString().size();
                s.textChars += rd.value(3).toString().size();
                s.pesoSum += rd.value(4).toDouble();
                s.daySum += rd.value(5).toDate().toJulianDay();
                s.trueCount += rd.value(6).toBool() ? 1 : 0;
                s.secSum += rd.value(7).toDateTime().time().msecsSinceStartOfDay();
            }
        }
        r.read = t.nsecsElapsed() / 1e9;
        dbh.close();
    }
    // Has to come after the block above, where dbh goes out of scope: Qt warns about a connection
    // removed while a handle to it still exists.
    QSqlDatabase::removeDatabase(name);
    return r;
}

// ------------------------------------------------------------------ report

double median(std::vector<double> v)
{
    // Sorts its own copy, so the caller's order of runs is kept. The list must not be empty, which
    // main() ensures by refusing fewer than one run. An even count averages the middle pair: 1, 2,
    // 3, 10 gives 2.5.
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Builds one catalog and one set of input values for all runs. The two variants take turns, so a
// slow drift in the machine's load falls on both and not on one alone.
void bench(const char* label, const Target& target, int rows, int runs)
{
    Catalog catalog;
    catalog.add(benchLayout());
    const Input in(rows);
    std::vector<double> lw, lr, lt, pw, pr, pt;
    Seen layerSeen, plainSeen;
    std::printf("\n%s, %d rows, %d runs each (alternating), layer posts with %s\n", label, rows, runs,
                useAppend ? "append()" : "insert()");
    for (int k = 0; k < runs; ++k) {
        const Run l = runLayer(target, catalog, in, rows);
        const Run p = runPlain(target, catalog, in, rows);
        std::printf("  run %d: layer write %.3f s read %.3f s | plain write %.3f s read %.3f s\n", k + 1, l.write,
                    l.read, p.write, p.read);
        std::fflush(stdout);
        // The total is kept per run, so the overall median is a median of sums, not the sum of two
        // medians. Runs of 1+5, 2+1 and 3+2 seconds give an overall 5, though the write and read
        // medians are 2 each.
        lw.push_back(l.write); lr.push_back(l.read); lt.push_back(l.write + l.read);
        pw.push_back(p.write); pr.push_back(p.read); pt.push_back(p.write + p.read);
        // Only the last run's totals survive to the comparison after the loop. Differing values
        // merely print a note there, while a wrong row count stops the benchmark.
        layerSeen = l.seen;
        plainSeen = p.seen;
        if (l.seen.rows != rows || p.seen.rows != rows)
            throw std::runtime_error("a read did not see every row");
    }
    if (!(layerSeen == plainSeen))
        std::printf("  note: the two variants read different values back (keys %lld/%lld, seconds %lld/%lld)\n",
                    (long long)layerSeen.keySum, (long long)plainSeen.keySum, (long long)layerSeen.secSum,
                    (long long)plainSeen.secSum);
    const double mlw = median(lw), mpw = median(pw), mlr = median(lr), mpr = median(pr);
    const double mlt = median(lt), mpt = median(pt);
    std::printf("  %-8s %10s %10s %8s\n", "median", "layer s", "plain s", "ratio");
    // The ratio is layer over plain, so above 1 the layer is slower.
    std::printf("  %-8s %10.3f %10.3f %7.2fx\n", "write", mlw, mpw, mlw / mpw);
    std::printf("  %-8s %10.3f %10.3f %7.2fx\n", "read", mlr, mpr, mlr / mpr);
    // The goal is only printed; missing it does not change the exit code.
    std::printf("  %-8s %10.3f %10.3f %7.2fx   (goal: at most 1.50x)\n", "overall", mlt, mpt, mlt / mpt);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt finds its SQL driver plugins through the application object, so it must exist before the
    // first connection is made.
    QCoreApplication app(argc, argv);
    int rows = 100000;
    int runs = 3;
    bool skipSqlite = false;
    // The environment gives the default, and a later --pg replaces it.
    QString pg = qEnvironmentVariable("TRUCK_BENCH_PG");
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // An option that lacks its value, as the last word on the line, fails this test and ends
        // in the usage message with exit code 2.
        if (a == QLatin1String("--rows") && i + 1 < args.size())
            rows = args[++i].toInt();
        else if (a == QLatin1String("--runs") && i + 1 < args.size())
            runs = args[++i].toInt();
        else if (a == QLatin1String("--skip-sqlite"))
            skipSqlite = true;
        else if (a == QLatin1String("--append"))
            useAppend = true;
        else if (a == QLatin1String("--pg") && i + 1 < args.size())
            pg = args[++i];
        else {
            std::fprintf(stderr, "usage: bench_query [--rows N] [--runs R] [--append] [--pg \"host=... port=... dbname=... user=...\"] [--skip-sqlite]\n");
            return 2;
        }
    }
    // Also catches text that is no number, since toInt() then yields 0.
    if (rows < 1 || runs < 1) {
        std::fprintf(stderr, "--rows and --runs must be positive\n");
        return 2;
    }
    // An exception in the SQLite part skips the PostgreSQL part as well. With --skip-sqlite and no
    // server named, neither part runs and the exit code is 0.
    try {
        if (!skipSqlite)
            bench("SQLite", Target{Engine::SQLite, {}}, rows, runs);
        if (!pg.isEmpty())
            bench("PostgreSQL", Target{Engine::PostgreSQL, pg}, rows, runs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_query: %s\n", e.what());
        return 1;
    }
    return 0;
}

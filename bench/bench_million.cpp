// Benchmark (not a test): lists over a table of a million rows, through the
// data layer, each figure next to plain Qt SQL doing the same statement on the
// same engine ("bare").
//
//   bench_million [--rows N] [--second M] [--runs R] [--pg "host=... dbname=... user=..."] [--skip-sqlite]
//
// The PostgreSQL server may also be named by TRUCK_BENCH_PG; without one only
// SQLite runs. Defaults: 1,000,000 rows in the list table, 300,000 in the
// second, 5 runs of each timed step (medians reported).
//
// Every bare statement is ordered as the program orders it
// (bench::programOrder: on PostgreSQL "Bl_Nome NULLS FIRST", the order the
// name's index is built in). The bare sides: first rows, the list's
// statement through a server cursor, its first 200 rows read; save, as
// described below; prefix, the engine's own indexed range on the upper-case
// name, its first 200 rows; count, COUNT(*); locate, the rows from the typed
// name on, by name and key as the program's keystroke reads them, 40 read.
//
// first rows   a list ordered by name opened and its first 200 rows read;
//              the process's resident memory is read before and after
// save         one row changed and committed in its own transaction, with a
//              list of the second table open (its first 200 rows read), with
//              no list open, and right after such a list was read and closed
//              (the reading itself, without the list held open); the same on
//              the bare engine, its list holding its first 200 rows as a grid
//              does, on a read-only connection in one read transaction; then
//              both again once 600 more saves have filled the connections'
//              page caches ("warm"). Each save row also gives the page faults
//              a save took (a save whose memory grows into pages the process
//              never touched pays one fault each; on a virtual machine one
//              can cost tens of microseconds: see the save block); the
//              bare save writes the one column the save changes
// prefix       a case-insensitive "name starts with" search, first 200 rows;
//              the bare figure is the engine's own indexed range query
// count        every row of the list table counted
// locate       a name typed into a list ordered by name: the keystroke that
//              moves the list to a row near its end, and one near its start
#include "BareSql.h"
#include "platform/db/Connection.h"
#include "platform/db/Layout.h"
#include "platform/db/Migrator.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/db/UpdateSql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

using namespace db;
using namespace Qt::StringLiterals;

namespace {

const QString kList = QStringLiteral("B_Lista");
const QString kSecond = QStringLiteral("B_Outra");
const char* const kOrdered = "SELECT * FROM %1 ORDER BY Bl_Nome";

TableLayout listLayout(const QString& table)
{
    TableLayout t(table, QStringLiteral("Bl"), QStringLiteral("Bl_Codigo"));
    t.integer(QStringLiteral("Bl_Codigo"))
        .text(QStringLiteral("Bl_Nome"), 60)
        .text(QStringLiteral("Bl_Cidade"), 30)
        .real(QStringLiteral("Bl_Valor"))
        .date(QStringLiteral("Bl_Data"));
    t.index({QStringLiteral("Bl_Nome")});
    t.searchedByPrefix({QStringLiteral("Bl_Nome")});
    return t;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

using bench::timed;

// Resident memory of the process in MB.
double residentMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * 4096 / (1024 * 1024) : 0;
}

using bench::Bare;
using bench::fail;

// Minor page faults of the process so far.
long pageFaults()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// One kind of save: each one's milliseconds and the page faults they took.
struct Saves {
    std::vector<double> ms;
    long faults = 0;
    double faultsPerSave() const { return ms.empty() ? 0 : double(faults) / double(ms.size()); }
    void record(const std::function<double()>& save)
    {
        const long before = pageFaults();
        ms.push_back(save());
        faults += pageFaults() - before;
    }
};

// A save with no list open, right after a list was read and closed, and
// beside a list held open, `times` each in turn. `openList` opens the list,
// reads its first rows and hands it back held; `stillHeld` throws when the
// held list lost its rows.
struct SaveRound {
    Saves none, read, open;
};

template <class OpenList, class StillHeld>
SaveRound saveRound(int times, const std::function<double()>& save, OpenList openList, StillHeld stillHeld)
{
    SaveRound s;
    for (int r = 0; r < times; ++r) {
        s.none.record(save);
        openList(); // read and let go at once
        s.read.record(save);
        const auto list = openList();
        s.open.record(save);
        stillHeld(*list);
    }
    return s;
}

// The bare engine's list of the second table held open beside a save: its
// first 200 rows read and kept, as a grid keeps them, on a connection of its
// own in one read transaction that lasts until the list is let go (SQLite:
// the program's first page, the statement with a LIMIT; PostgreSQL: a server
// cursor, as the program's readers read).
class BareHeldList {
public:
    BareHeldList(QSqlDatabase db, const QString& sql, bool pg) : db_(db), q_(db)
    {
        q_.setForwardOnly(true);
        if (!db_.transaction())
            throw std::runtime_error("bare list: no read transaction");
        if (pg) {
            if (!q_.exec(QStringLiteral("DECLARE bare_held NO SCROLL CURSOR FOR ") + sql))
                fail(q_, "declare held list");
            if (!q_.exec(QStringLiteral("FETCH FORWARD 200 FROM bare_held")))
                fail(q_, "fetch held list");
        } else if (!q_.exec(sql + QStringLiteral(" LIMIT 200"))) {
            fail(q_, "held list");
        }
        const int columns = q_.record().count();
        while (rows_.size() < size_t(200 * columns) && q_.next())
            for (int c = 0; c < columns; ++c)
                rows_.push_back(q_.value(c));
    }
    ~BareHeldList()
    {
        q_.finish();
        db_.rollback();
    }
    size_t values() const { return rows_.size(); }

private:
    QSqlDatabase db_;
    QSqlQuery q_;
    std::vector<QVariant> rows_;
};

// The bare engine's one-row save of the same row: the row read by its key
// outside the unit, then in the unit the one column the save changes
// written by the key. SQLite keeps its BEGIN IMMEDIATE and COMMIT prepared;
// PostgreSQL sends them as they are (Qt prepares through PREPARE, which takes
// no transaction statement).
class BareSave {
public:
    BareSave(QSqlDatabase db, bool pg) : sel_(db), upd_(db), begin_(db), commit_(db), pg_(pg)
    {
        if (!sel_.prepare(QStringLiteral("SELECT * FROM B_Lista WHERE Bl_Codigo = ?")))
            fail(sel_, "prepare select");
        if (!upd_.prepare(QStringLiteral("UPDATE B_Lista SET Bl_Valor = ? WHERE Bl_Codigo = ?")))
            fail(upd_, "prepare update");
        if (!pg && (!begin_.prepare(QStringLiteral("BEGIN IMMEDIATE")) || !commit_.prepare(QStringLiteral("COMMIT"))))
            fail(begin_, "prepare begin and commit");
    }
    void save(int key, double value)
    {
        sel_.bindValue(0, key);
        if (!sel_.exec() || !sel_.next())
            fail(sel_, "bare save: the row");
        QVariantList row;
        for (int c = 0; c < 5; ++c)
            row << sel_.value(c);
        sel_.finish();
        row[3] = value;
        if (!(pg_ ? begin_.exec(QStringLiteral("BEGIN")) : begin_.exec()))
            fail(begin_, "begin");
        upd_.bindValue(0, row[3]);
        upd_.bindValue(1, key);
        if (!upd_.exec())
            fail(upd_, "update");
        if (upd_.numRowsAffected() != 1)
            throw std::runtime_error("bare save: not one row updated");
        upd_.finish();
        if (!(pg_ ? commit_.exec(QStringLiteral("COMMIT")) : commit_.exec()))
            fail(commit_, "commit");
    }

private:
    QSqlQuery sel_, upd_, begin_, commit_;
    const bool pg_;
};

// Names of three syllables (some accented, one in five lower case) and a
// number that keeps them unique; the same on both engines.
QString seedSql(Engine e, const QString& table, int rows)
{
    const QString syl = QStringLiteral("'BA RE MI SO LA TU NE GO PA RI CO DA VE LU MO ZA SÃOÁGUÉRIPOR'");
    auto part = [&](const QString& div) {
        return QStringLiteral("rtrim(substr(%1, CAST(1 + 3 * ((i * 7919 / %2) %% 20) AS integer), 3))").arg(syl, div);
    };
    QString name = part(QStringLiteral("1")) + QStringLiteral(" || ") + part(QStringLiteral("20"))
        + QStringLiteral(" || ") + part(QStringLiteral("400"));
    name.replace(QStringLiteral("%%"), QStringLiteral("%"));
    const QString number = e == Engine::SQLite ? QStringLiteral("printf('%07d', i)")
                                               : QStringLiteral("lpad(i::text, 7, '0')");
    const QString full = QStringLiteral("CASE WHEN i % 5 = 0 THEN lower(%1) ELSE %1 END || ' ' || %2").arg(name, number);
    const QString cols = QStringLiteral("i, %1, 'CIDADE ' || (i % 997), (i % 1000) * 1.25, %2")
                             .arg(full, e == Engine::SQLite ? QStringLiteral("date('2020-01-01', '+' || (i % 2000) || ' days')")
                                                            : QStringLiteral("date '2020-01-01' + (i % 2000)::int"));
    if (e == Engine::SQLite)
        return QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) "
                              "INSERT INTO %2 SELECT %3 FROM s")
            .arg(rows)
            .arg(table, cols);
    return QStringLiteral("INSERT INTO %1 SELECT %2 FROM generate_series(1::bigint, %3) AS g(i)")
        .arg(table, cols)
        .arg(rows);
}

struct Target {
    Engine engine = Engine::SQLite;
    QString pgInfo;
};

// The seeded database: a SQLite file or a fresh PostgreSQL schema.
class Seeded {
public:
    Seeded(const Target& t, const Catalog& catalog, int rows, int second)
    {
        if (t.engine == Engine::SQLite) {
            settings_.engine = Engine::SQLite;
            settings_.file = dir_.filePath(QStringLiteral("million.db"));
        } else {
            settings_ = ConnectionSettings::fromPgString(t.pgInfo);
            schema_ = QStringLiteral("bench_million_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
            admin_.open(settings_);
            admin_.exec(QStringLiteral("CREATE SCHEMA ") + schema_);
            settings_.schema = schema_;
        }
        Connection c;
        c.setCatalog(&catalog);
        c.open(settings_);
        Migrator(c, catalog).run();
        const double took = timed([&] {
            c.begin();
            QSqlQuery q(c.database());
            if (!q.exec(seedSql(t.engine, kList, rows)))
                fail(q, "seed list");
            if (!q.exec(seedSql(t.engine, kSecond, second)))
                fail(q, "seed second");
            c.commit();
            QSqlQuery a(c.database());
            a.exec(QString::fromLatin1(t.engine == Engine::SQLite ? "ANALYZE" : "VACUUM ANALYZE"));
        });
        std::printf("  seeded %d + %d rows in %.1f s\n", rows, second, took / 1000);
    }
    ~Seeded()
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

using bench::readFirst;

void report(const char* what, const std::vector<double>& layer, const std::vector<double>& bare, const char* goal)
{
    const double l = median(layer), b = median(bare);
    std::printf("  %-34s %9.2f ms %9.2f ms %7.2fx   %s\n", what, l, b, l / std::max(b, 1e-6), goal);
    std::fflush(stdout);
}

void runBench(const char* label, const Target& target, int rows, int second, int runs)
{
    Catalog catalog;
    catalog.add(listLayout(kList));
    catalog.add(listLayout(kSecond));
    std::printf("\n%s: %d rows in the list table, %d in the second, %d runs (medians)\n", label, rows, second, runs);
    Seeded seeded(target, catalog, rows, second);
    Connection conn;
    conn.setCatalog(&catalog);
    conn.open(seeded.settings());
    Bare bare(seeded.settings());
    std::printf("  %-34s %12s %12s %8s\n", "", "layer", "bare", "ratio");

    const QString ordered = QString::fromLatin1(kOrdered).arg(kList);
    // The bare statements are ordered as the program orders them.
    const auto asProgram = [&](const QString& sql) { return bench::programOrder(sql, target.engine, &catalog); };
    // First rows and memory.
    {
        std::vector<double> l, b, grown;
        for (int r = 0; r < runs; ++r) {
            const double before = residentMb();
            Query q(&conn);
            q.SQL << ordered;
            l.push_back(timed([&] {
                q.open();
                readFirst(q, 200);
            }));
            grown.push_back(residentMb() - before);
            q.close();
            b.push_back(timed([&] { bare.firstRows(asProgram(ordered), {}, 200); }));
        }
        report("first 200 rows of the list", l, b, "(goal: within 100 ms)");
        std::printf("  %-34s %9.1f MB\n", "memory grown by the open list", median(grown));
    }

    // A one-row save, with the second table's list open and with none, on
    // the layer and on the bare engine. While a connection's page cache
    // still grows (SQLite keeps each page a save reads, up to its cache
    // size) a save allocates buffers that stay; a list held open keeps the
    // memory the process had just freed, so those buffers come from pages
    // it never touched and each costs a page fault. The warm rows are the
    // same saves once the caches are full.
    {
        const bool pg = target.engine == Engine::PostgreSQL;
        UpdateSql up(*catalog.table(kList));
        Query row(&conn);
        row.cachedUpdates = true;
        row.updateObject = &up;
        row.SQL << QStringLiteral("SELECT * FROM B_Lista WHERE Bl_Codigo = :ppCod");
        // Each save changes a row not saved before, so it reads pages its
        // connection may not hold yet, as a user's saves over a day do.
        int key = 0, bareKey = rows / 2;
        const auto nextKey = [&](int& k) { return k = k % rows + 1; };
        const std::function<double()> save = [&] {
            return timed([&] {
                Transaction tx(conn);
                row.close();
                row.paramByName(QStringLiteral("ppCod")).setAsInteger(nextKey(key));
                row.open();
                row.edit();
                row.fieldByName(QStringLiteral("Bl_Valor")).setAsFloat(double(key) / 4);
                row.post();
                row.applyUpdates();
                tx.commit();
                row.commitUpdates();
            });
        };
        const QString second = QString::fromLatin1(kOrdered).arg(kSecond);
        const auto openList = [&] {
            auto list = std::make_unique<Query>(&conn);
            list->SQL << second;
            list->open();
            readFirst(*list, 200);
            return list;
        };
        const auto listHeld = [](const Query& list) {
            if (list.recNo() != 199)
                throw std::runtime_error("the open list lost its place");
        };
        BareSave bareSaves(bare.db(), pg);
        const std::function<double()> bareSave = [&] {
            const int k = nextKey(bareKey);
            return timed([&] { bareSaves.save(k, double(k) / 4); });
        };
        ConnectionSettings readerSettings = seeded.settings();
        readerSettings.readOnly = true;
        Bare bareReader(readerSettings);
        const auto openBareList = [&] { return std::make_unique<BareHeldList>(bareReader.db(), asProgram(second), pg); };
        const auto bareListHeld = [](const BareHeldList& list) {
            if (list.values() != 200 * 5)
                throw std::runtime_error("the bare list lost its rows");
        };
        const auto faults = [](const Saves& open, const Saves& none) {
            std::printf("  %-34s %12.1f %12.1f   (list open / none)\n", "  page faults a save", open.faultsPerSave(),
                        none.faultsPerSave());
        };
        const SaveRound layer = saveRound(runs * 4, save, openList, listHeld);
        const SaveRound bareRound = saveRound(runs * 4, bareSave, openBareList, bareListHeld);
        report("one-row save, list of 2nd open", layer.open.ms, layer.none.ms, "(vs no list open; goal: at most 1.50x)");
        faults(layer.open, layer.none);
        report("one-row save, list read and closed", layer.read.ms, layer.none.ms, "(vs no list open)");
        report("bare save, bare list of 2nd open", bareRound.open.ms, bareRound.none.ms, "(bare vs bare with no list open)");
        faults(bareRound.open, bareRound.none);
        report("one-row save beside an open list", layer.open.ms, bareRound.open.ms, "(layer vs bare, both lists open)");
        report("one-row save, no list open", layer.none.ms, bareRound.none.ms, "(layer vs bare, no list open)");

        constexpr int kWarming = 600;
        for (int i = 0; i < kWarming; ++i) {
            save();
            bareSave();
        }
        const SaveRound warm = saveRound(runs * 4, save, openList, listHeld);
        const SaveRound bareWarm = saveRound(runs * 4, bareSave, openBareList, bareListHeld);
        report("one-row save, list open, warm", warm.open.ms, warm.none.ms, "(vs no list open, page caches full)");
        faults(warm.open, warm.none);
        report("bare save, bare list open, warm", bareWarm.open.ms, bareWarm.none.ms, "(bare vs bare, page caches full)");
        faults(bareWarm.open, bareWarm.none);
        report("warm save beside an open list", warm.open.ms, bareWarm.open.ms, "(layer vs bare, both lists open)");
        report("warm save, no list open", warm.none.ms, bareWarm.none.ms, "(layer vs bare, no list open)");
    }

    // A prefix search, next to the engine's own indexed range query.
    {
        const QString typed = QStringLiteral("sãoda");
        QString lo, hi;
        prefixBounds(typed + QLatin1Char('%'), &lo, &hi);
        const QString range = prefixRange(QStringLiteral("Bl_Nome"), QStringLiteral("ppIni"), QStringLiteral("ppFim"));
        std::vector<double> l, b;
        int hits = 0, bareHits = 0;
        for (int r = 0; r < runs; ++r) {
            Query q(&conn);
            q.SQL << QStringLiteral("SELECT * FROM B_Lista WHERE Bl_Nome LIKE :ppNome") << range
                  << QStringLiteral("ORDER BY Bl_Nome");
            q.paramByName(QStringLiteral("ppNome")).setAsString(typed + QLatin1Char('%'));
            q.paramByName(QStringLiteral("ppIni")).setAsString(lo);
            q.paramByName(QStringLiteral("ppFim")).setAsString(hi);
            l.push_back(timed([&] {
                q.open();
                readFirst(q, 200);
            }));
            hits = q.fetchedCount();
            q.close();
            b.push_back(timed([&] {
                bareHits = bare.firstRows(asProgram(u"SELECT * FROM B_Lista WHERE UPPER(Bl_Nome) COLLATE \"C\" >= ? "
                                                    "AND UPPER(Bl_Nome) COLLATE \"C\" < ? ORDER BY Bl_Nome"_s),
                                          {lo, hi}, 200);
            }));
        }
        report("prefix search, first rows", l, b, "(vs the indexed range; goal: at most 1.50x)");
        std::printf("  %-34s %d / %d\n", "rows read (layer / bare)", hits, bareHits);
    }

    // Every row counted.
    {
        std::vector<double> l, b;
        for (int r = 0; r < runs; ++r) {
            l.push_back(timed([&] { conn.scalar(QStringLiteral("SELECT COUNT(*) FROM B_Lista")); }));
            b.push_back(timed([&] { bare.firstRows(QStringLiteral("SELECT COUNT(*) FROM B_Lista"), {}, 1); }));
        }
        report("full count", l, b, "");
    }

    // Locate as you type, near the end and near the start of the order.
    {
        QStringList names;
        for (double at : {0.97, 0.02}) {
            QSqlQuery q(bare.db());
            q.exec(asProgram(ordered) + QStringLiteral(" LIMIT 1 OFFSET ") + QString::number(int(rows * at)));
            q.next();
            names << q.value(1).toString();
        }
        const char* const labels[] = {"locate keystroke, near the end", "locate keystroke, near the start"};
        for (int k = 0; k < 2; ++k) {
            const QString typed = names[k].left(names[k].size() - 2); // all but the last digits
            std::vector<double> l, b;
            for (int r = 0; r < runs; ++r) {
                Query q(&conn);
                q.SQL << ordered;
                q.open();
                readFirst(q, 40);
                l.push_back(timed([&] {
                    if (!q.locate(QStringLiteral("Bl_Nome"), {typed}))
                        throw std::runtime_error("locate found nothing");
                    for (int c = 0; c < q.fieldCount(); ++c)
                        (void)q.field(c).value();
                }));
                if (!q.fieldByName(QStringLiteral("Bl_Nome")).asString().startsWith(typed, Qt::CaseInsensitive))
                    throw std::runtime_error("locate stopped on the wrong row");
                b.push_back(timed([&] {
                    bare.firstRows(asProgram(u"SELECT * FROM B_Lista WHERE Bl_Nome >= ? ORDER BY Bl_Nome, Bl_Codigo"_s),
                                   {typed}, 40);
                }));
            }
            report(labels[k], l, b, "(goal: within 100 ms)");
        }
        // The plans of the statements a keystroke runs, as the layer writes
        // them (here with the values written in), and of the list's first page.
        const QString typed = names[0].left(names[0].size() - 2);
        auto lit = [](const QString& v) { return u"'"_s + QString(v).replace(u"'"_s, u"''"_s) + u"'"_s; };
        const QString at = u"(case when cast(%1 as varchar(250))%2 < cast(%3 as varchar(250)) then cast(%1 as "
                           "varchar(250)) else cast(%3 as varchar(250)) end)"_s
                               .arg(lit(typed.toLower()), collateClause(target.engine), lit(typed.toUpper()));
        // The list's statement without its order, as the layer wraps it; a
        // limit makes the engine plan for the first rows, as a cursor does.
        const QString base = u"SELECT * FROM "_s + kList;
        const QString near = u"select (select 0) + (select count(*) from (select 1 from (\n"_s + base
            + u"\n) q where q.Bl_Nome < "_s + at + u" order by q.Bl_Nome desc limit 40) p)"_s;
        const QString from = u"select * from (\n"_s + base + u"\n) q where q.Bl_Nome >= "_s + at
            + u" order by q.Bl_Nome, q.Bl_Codigo limit 40"_s;
        const bool pg = target.engine == Engine::PostgreSQL;
        for (const auto& [what, sql] : {std::pair{"locate keystroke, the count of up to 40 rows before the match", near},
                                        std::pair{"locate keystroke, the rows from the match on", from},
                                        std::pair{"first page of the list", ordered + u" limit 200"_s}}) {
            std::printf("  plan of the %s:\n", what);
            QSqlQuery e(bare.db());
            if (!e.exec((pg ? u"EXPLAIN "_s : u"EXPLAIN QUERY PLAN "_s) + asProgram(sql)))
                throw std::runtime_error(e.lastError().text().toStdString());
            while (e.next())
                std::printf("    %s\n", qPrintable(e.value(pg ? 0 : 3).toString()));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int rows = 1000000, second = 300000, runs = 5;
    bool skipSqlite = false;
    QString pg = qEnvironmentVariable("TRUCK_BENCH_PG");
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--rows") && i + 1 < args.size())
            rows = args[++i].toInt();
        else if (args[i] == QLatin1String("--second") && i + 1 < args.size())
            second = args[++i].toInt();
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = args[++i].toInt();
        else if (args[i] == QLatin1String("--pg") && i + 1 < args.size())
            pg = args[++i];
        else if (args[i] == QLatin1String("--skip-sqlite"))
            skipSqlite = true;
    }
    try {
        if (!skipSqlite)
            runBench("SQLite", Target{Engine::SQLite, {}}, rows, second, runs);
        if (!pg.isEmpty())
            runBench("PostgreSQL", Target{Engine::PostgreSQL, pg}, rows, second, runs);
    } catch (const DbError& e) {
        std::fprintf(stderr, "bench_million: %s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_million: %s\n", e.what());
        return 1;
    }
    return 0;
}

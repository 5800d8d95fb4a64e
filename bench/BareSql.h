#pragma once
// What the data-layer benchmarks share: the bare engine next to which they
// time the layer (plain Qt SQL on a connection of its own to the same
// database, opened by the layer only so that SQLite knows the program's
// collation and functions), the layer's reading of a list's first rows, and
// the timing of one step.
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"

#include <QElapsedTimer>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace bench {

[[noreturn]] inline void fail(const QSqlQuery& q, const char* what)
{
    throw std::runtime_error(std::string(what) + ": " + q.lastError().text().toStdString());
}

// PostgreSQL plans a freshly seeded table from its statistics: gather them
// before timing (SQLite plans without).
inline void analyze(const QSqlDatabase& db, const QStringList& tables)
{
    QSqlQuery q(db);
    for (const QString& t : tables)
        if (!q.exec(QStringLiteral("ANALYZE ") + t))
            fail(q, "analyze");
}

// Up to `n` rows of an executed statement, every column read; the rows read.
inline int readColumns(QSqlQuery& q, int n)
{
    int read = 0;
    // Read once: on PostgreSQL the record asks the server for its tables.
    const int columns = q.record().count();
    while (read < n && q.next()) {
        for (int c = 0; c < columns; ++c)
            (void)q.value(c);
        ++read;
    }
    return read;
}

// Runs `sql` bound with `binds` in order (without values, as written: FETCH
// cannot be prepared) and reads up to `n` rows, every column; the rows read.
inline int readStatement(QSqlDatabase db, const QString& sql, const QVariantList& binds, int n)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (binds.isEmpty()) {
        if (!q.exec(sql))
            fail(q, "exec");
    } else {
        if (!q.prepare(sql))
            fail(q, "prepare");
        for (int i = 0; i < binds.size(); ++i)
            q.bindValue(i, binds[i]);
        if (!q.exec())
            fail(q, "exec");
    }
    return readColumns(q, n);
}

class Bare {
public:
    explicit Bare(const db::ConnectionSettings& cs) { conn_.open(cs); }
    QSqlDatabase db() const { return conn_.database(); }

    // The statement's first `n` rows, every column read. On PostgreSQL
    // through a server-side cursor, as the layer reads lists there (a
    // streamed statement is planned for all its rows, so an ordered list is
    // sorted whole before the first row comes); the bench's own values are
    // written into its text.
    int firstRows(const QString& sql, const QVariantList& binds, int n)
    {
        if (conn_.engine() == db::Engine::PostgreSQL && n > 1) {
            QString text = sql;
            for (const QVariant& b : binds)
                text.replace(text.indexOf(QLatin1Char('?')), 1,
                             QLatin1Char('\'') + b.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''));
            QSqlQuery c(db());
            db().transaction();
            if (!c.exec(QStringLiteral("DECLARE bare_list NO SCROLL CURSOR FOR ") + text))
                fail(c, "declare");
            const int read = readRows(QStringLiteral("FETCH FORWARD %1 FROM bare_list").arg(n), {}, n);
            db().rollback();
            return read;
        }
        return readRows(sql, binds, n);
    }

private:
    int readRows(const QString& sql, const QVariantList& binds, int n)
    {
        return readStatement(db(), sql, binds, n);
    }

    db::Connection conn_;
};

// The rows of one statement read forward beside another's on the same bare
// connection, as the layer walks a list beside a second read: on PostgreSQL
// through a server-side cursor fetched in batches inside the caller's
// transaction (a streamed statement ends when its connection runs the next
// one), on SQLite through a forward-only statement.
class BareRows {
public:
    BareRows(QSqlDatabase db, const QString& sql, bool pg) : q_(db), fetch_(db), pg_(pg)
    {
        if (!pg_) {
            q_.setForwardOnly(true);
            if (!q_.exec(sql))
                fail(q_, "rows");
            return;
        }
        static int cursors = 0;
        name_ = QStringLiteral("bare_rows%1").arg(++cursors);
        if (!q_.exec(QStringLiteral("DECLARE ") + name_ + QStringLiteral(" NO SCROLL CURSOR FOR ") + sql))
            fail(q_, "declare");
    }
    bool next()
    {
        if (!pg_)
            return q_.next();
        if (fetch_.next())
            return true;
        if (done_)
            return false;
        // A batch is read whole, so the other cursor's next batch may run.
        if (!fetch_.exec(QStringLiteral("FETCH FORWARD 2000 FROM ") + name_))
            fail(fetch_, "fetch");
        done_ = fetch_.size() < 2000;
        return fetch_.next();
    }
    QVariant value(int column) const { return pg_ ? fetch_.value(column) : q_.value(column); }

private:
    QSqlQuery q_, fetch_;
    bool pg_;
    bool done_ = false;
    QString name_;
};

// The resident memory now, in MB (Linux's VmRSS).
inline double residentMb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0; // in kB
    return 0;
}

// The peak of the process's resident memory since it started, in MB.
inline double processPeakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0; // in kB on Linux
}

// The peak of the resident memory while one side runs: sampled every
// millisecond from its start to stop().
class PeakSampler {
public:
    PeakSampler()
        : thread_([this] {
              while (!stop_) {
                  peak_ = std::max(peak_.load(), residentMb());
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          })
    {
    }
    ~PeakSampler()
    {
        if (thread_.joinable())
            stop();
    }
    double stop()
    {
        stop_ = true;
        thread_.join();
        return std::max(peak_.load(), residentMb());
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<double> peak_{0};
    std::thread thread_;
};

// The growth of the process's resident memory over one step, measured
// inside the process: the heap freed before it is given back (malloc_trim),
// Linux's peak (VmHWM) is reset to the resident size through
// /proc/self/clear_refs, and stop() answers the peak since less the
// resident size it started from, in MB. Every allocation of the step
// counts, however briefly it was held; no sampling misses a spike.
class ResidentGrowth {
public:
    ResidentGrowth()
    {
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        start_ = statusMb("VmRSS:");
    }
    double stop() const { return statusMb("VmHWM:") - start_; }

    static double statusMb(const char* key)
    {
        std::ifstream status("/proc/self/status");
        const std::string k(key);
        for (std::string line; std::getline(status, line);)
            if (line.rfind(k, 0) == 0)
                return std::atof(line.c_str() + k.size()) / 1024.0; // in kB
        return 0;
    }

private:
    double start_ = 0;
};

// The last row each side wrote (1-based), so a side that stops short shows.
inline void reportRows(int layer, int bare)
{
    std::printf("  %-28s %12d %12d%s\n", "last row written", layer, bare, layer == bare ? "" : "  DIFFERENT");
    std::fflush(stdout);
}

// The peak resident memory of one side and the other, in MB.
inline void reportPeak(const char* what, double layer, double bare)
{
    std::printf("  %-28s %9.0f MB %9.0f MB %7.2fx\n", what, layer, bare, layer / std::max(bare, 1e-6));
    std::fflush(stdout);
}

// The statement of `q` with its values written in, for the engine's plan.
// `sql` (the text of `q` unless given) with the values of `q` written in.
inline QString withValues(db::Query& q, db::Engine engine, const QString& sql = QString())
{
    const db::CompiledSql c = db::compileSql(sql.isEmpty() ? q.sqlText() : sql, engine);
    QString text = c.text;
    for (const QString& p : c.params) {
        const QVariant v = q.paramByName(p).value;
        const QString literal = v.userType() == QMetaType::QDate ? QStringLiteral("'") + db::isoDate(v.toDate()) + QStringLiteral("'")
            : v.userType() == QMetaType::Int                     ? v.toString()
                                                                 : QStringLiteral("'") + v.toString() + QStringLiteral("'");
        text.replace(text.indexOf(u'?'), 1, literal);
    }
    return text;
}

// The engine's plan of `sql` (its values written in), one line a step.
inline void printPlan(const QSqlDatabase& db, bool pg, const QString& sql)
{
    QSqlQuery e(db);
    if (!e.exec((pg ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + sql))
        fail(e, "explain");
    std::printf("  plan:\n");
    while (e.next())
        std::printf("    %s\n", qPrintable(e.value(pg ? 0 : 3).toString()));
}

// Milliseconds that `work` took.
inline double timed(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

// The layer's side: a list opened and its first `n` rows read, every column.
inline void readFirst(db::Query& q, int n)
{
    for (int i = 0; i < n && !q.eof(); ++i) {
        q.moveTo(i);
        for (int c = 0; c < q.fieldCount(); ++c)
            (void)q.field(c).value();
    }
}

// One timed line beside the bare engine: the medians and their ratio.
inline void reportRatio(const char* what, const std::vector<double>& layer, const std::vector<double>& bare)
{
    std::vector<double> l = layer, b = bare;
    std::sort(l.begin(), l.end());
    std::sort(b.begin(), b.end());
    const double ml = l.empty() ? 0 : l[l.size() / 2], mb = b.empty() ? 0 : b[b.size() / 2];
    std::printf("  %-28s %9.2f ms %9.2f ms %7.2fx\n", what, ml, mb, ml / std::max(mb, 1e-6));
    std::fflush(stdout);
}

// The statement `text` as the engine runs it, bound with the values of `q`'s
// parameters in order.
inline QSqlQuery prepared(QSqlDatabase db, db::Query& q, const QString& text, db::Engine engine)
{
    const db::CompiledSql c = db::compileSql(text, engine);
    QSqlQuery b(db);
    b.setForwardOnly(true);
    if (!b.prepare(c.text))
        fail(b, "prepare");
    for (int k = 0; k < c.params.size(); ++k)
        b.bindValue(k, q.paramByName(c.params[k]).value);
    return b;
}

// Every row and column of the statement `sql` bound with `binds` in order,
// on the bare engine; the rows read.
inline int allRows(QSqlDatabase db, const QString& sql, const QVariantList& binds)
{
    return readStatement(db, sql, binds, std::numeric_limits<int>::max());
}

// A period search through the layer (written by `build`, opened, its first
// 200 rows read, then counted by db::countRows) beside the same statement
// with LIMIT 200 and its COUNT(*) on the bare engine: medians of `runs` runs
// after a warm-up. The query stays open after the last run.
struct SearchFigures {
    std::vector<double> first, count, bareFirst, bareCount;
    int read = 0, counted = 0, bareRead = 0, bareCounted = 0;

    // The rows and counts on both sides, then the two timed lines.
    void report(const char* title) const
    {
        std::printf("%s: rows read %d / %d, counted %d / %d\n", title, read, bareRead, counted, bareCounted);
        reportRatio("first 200 rows", first, bareFirst);
        reportRatio("count", count, bareCount);
    }
};

inline SearchFigures timeSearch(db::Query& q, Bare& bare, db::Engine engine, int runs,
                                const std::function<void()>& build)
{
    SearchFigures f;
    for (int run = 0; run <= runs; ++run) {
        const double p = timed([&] {
            build();
            q.open();
            readFirst(q, 200);
        });
        f.read = q.fetchedCount();
        const double n = timed([&] { f.counted = db::countRows(q); });
        db::ParamList values;
        const QString sub = db::statementOf(q, values);
        const QString text = q.sqlText();
        const double bp = timed([&] {
            QSqlQuery b = prepared(bare.db(), q, text + QStringLiteral(" LIMIT 200"), engine);
            if (!b.exec())
                fail(b, "first rows");
            const int columns = b.record().count();
            f.bareRead = 0;
            while (b.next()) {
                for (int k = 0; k < columns; ++k)
                    (void)b.value(k);
                ++f.bareRead;
            }
        });
        const double bn = timed([&] {
            QSqlQuery b = prepared(bare.db(), q, QStringLiteral("SELECT COUNT(*) FROM (\n") + sub
                                                        + QStringLiteral("\n) counted"), engine);
            if (!b.exec() || !b.next())
                fail(b, "count");
            f.bareCounted = b.value(0).toInt();
        });
        if (run > 0) {
            f.first.push_back(p);
            f.count.push_back(n);
            f.bareFirst.push_back(bp);
            f.bareCount.push_back(bn);
        }
        if (run < runs)
            q.close();
    }
    return f;
}

} // namespace bench

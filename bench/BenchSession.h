#pragma once
// What the screen benchmarks share: the timing helpers and a logged-in
// session on a fresh database (a SQLite file in a temporary folder, or a new
// PostgreSQL schema dropped at the end), with the given rights held.
#include "platform/db/Connection.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <vector>

namespace bench {

inline double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One timed step's line: the median and the slowest of its runs.
inline void reportRuns(const char* what, const std::vector<double>& runs)
{
    std::printf("  %-16s %9.2f ms  (max %.2f ms, %zu runs)\n", what, median(runs),
                runs.empty() ? 0.0 : *std::max_element(runs.begin(), runs.end()), runs.size());
    std::fflush(stdout);
}

// The options of a screen benchmark: --rows N, --runs R, --pg "host=..."
// (TRUCK_BENCH_PG otherwise), and --excel where the benchmark has an export.
struct Options {
    int rows = 100000;
    int runs = 5;
    bool excel = false;
    QString pg = qEnvironmentVariable("TRUCK_BENCH_PG");

    explicit Options(const QStringList& args) { read(args); }
    // With the benchmark's own defaults for what the arguments leave out.
    Options(const QStringList& args, int defaultRows, int defaultRuns = 5) : rows(defaultRows), runs(defaultRuns)
    {
        read(args);
    }

private:
    void read(const QStringList& args)
    {
        for (int i = 1; i < args.size(); ++i) {
            if (args[i] == QLatin1String("--rows") && i + 1 < args.size())
                rows = args[++i].toInt();
            else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
                runs = args[++i].toInt();
            else if (args[i] == QLatin1String("--excel"))
                excel = true;
            else if (args[i] == QLatin1String("--pg") && i + 1 < args.size())
                pg = args[++i];
        }
    }
};

// A screen benchmark draws its windows off screen unless told otherwise;
// called before the application object is made.
inline void offscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

class ScreenSession {
public:
    // `pg` empty: SQLite.
    ScreenSession(const QString& pg, std::initializer_list<int> rights) : pg_(pg)
    {
        using namespace Qt::StringLiterals;
        const QString ini = dir_.filePath(u"truck.ini"_s);
        {
            QSettings s(ini, QSettings::IniFormat);
            s.beginGroup(u"database"_s);
            // TRUCK_BENCH_REUSE names the data a run kept (TRUCK_BENCH_KEEP):
            // a SQLite file or a PostgreSQL schema, used as it is, not seeded
            // again (see reused()) and not removed.
            const QString reuse = qEnvironmentVariable("TRUCK_BENCH_REUSE");
            reused_ = !reuse.isEmpty();
            if (pg.isEmpty()) {
                s.setValue(u"engine"_s, u"sqlite"_s);
                s.setValue(u"file"_s, reused_ ? reuse : dir_.filePath(u"bench.db"_s));
            } else {
                const db::ConnectionSettings p = db::ConnectionSettings::fromPgString(pg);
                schema_ = reused_ ? reuse : u"bench_"_s + QUuid::createUuid().toString(QUuid::Id128).left(12);
                db::Connection admin;
                admin.open(p);
                if (!reused_)
                    admin.exec(u"CREATE SCHEMA "_s + schema_);
                admin.close();
                s.setValue(u"engine"_s, u"postgres"_s);
                s.setValue(u"host"_s, p.host);
                s.setValue(u"port"_s, p.port);
                s.setValue(u"name"_s, p.database);
                s.setValue(u"user"_s, p.user);
                s.setValue(u"password"_s, p.password);
                s.setValue(u"schema"_s, schema_);
            }
            s.endGroup();
            s.setValue(u"paths/work"_s, dir_.filePath(u"work"_s));
            s.setValue(u"paths/export"_s, dir_.filePath(u"export"_s));
            s.setValue(u"excel/open"_s, false);
            s.sync();
        }
        session_ = std::make_unique<Session>(ini);
        Session::setCurrent(session_.get());
        session_->ensureConnected();
        session_->createDataModules();
        session_->createFuncao();
        session_->createConstantes();
        session_->createMsg();
        for (int n : rights)
            session_->constantes().E_Niv[n] = u"True"_s;
    }

    ~ScreenSession()
    {
        Session::setCurrent(nullptr);
        session_.reset();
        // TRUCK_BENCH_KEEP leaves the seeded data for the engine's own shell.
        if (reused_)
            return;
        if (qEnvironmentVariableIsSet("TRUCK_BENCH_KEEP")) {
            dir_.setAutoRemove(false);
            std::printf("kept: %s\n", qPrintable(schema_.isEmpty() ? dir_.filePath(QStringLiteral("bench.db")) : schema_));
            return;
        }
        if (!schema_.isEmpty()) {
            db::Connection c;
            c.open(db::ConnectionSettings::fromPgString(pg_));
            c.exec(QStringLiteral("DROP SCHEMA IF EXISTS ") + schema_ + QStringLiteral(" CASCADE"));
        }
    }

    ScreenSession(const ScreenSession&) = delete;
    ScreenSession& operator=(const ScreenSession&) = delete;

    Session& session() { return *session_; }
    const char* engine() const { return pg_.isEmpty() ? "SQLite" : "PostgreSQL"; }
    // The data are a kept run's (TRUCK_BENCH_REUSE): the benchmark seeds nothing.
    bool reused() const { return reused_; }

private:
    bool reused_ = false;
    QString pg_;
    QTemporaryDir dir_;
    QString schema_;
    std::unique_ptr<Session> session_;
};

} // namespace bench

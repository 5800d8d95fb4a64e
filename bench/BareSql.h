#pragma once
// What the data-layer benchmarks share: the bare engine next to which they
// time the layer (plain Qt SQL on a connection of its own to the same
// database, opened by the layer only so that SQLite knows the program's
// collation and functions), the layer's reading of a list's first rows, and
// the timing of one step.
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"

#include <QElapsedTimer>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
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
        QSqlQuery q(db());
        q.setForwardOnly(true);
        if (binds.isEmpty()) {
            if (!q.exec(sql)) // FETCH cannot be prepared
                fail(q, "exec");
        } else {
            if (!q.prepare(sql))
                fail(q, "prepare");
            for (int i = 0; i < binds.size(); ++i)
                q.bindValue(i, binds[i]);
            if (!q.exec())
                fail(q, "exec");
        }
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

    db::Connection conn_;
};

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

} // namespace bench

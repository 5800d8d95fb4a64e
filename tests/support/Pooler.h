#pragma once
// A session pooler of the test's own (pgbouncer, set up as the suite's: one
// server session a client, reset between clients) in front of the suite's
// PostgreSQL server, and a server that goes away behind it: the pooler
// still takes connections and holds their statements while it tries the
// server. The suite's shared pooler and server stay as they are.
#include "platform/db/Connection.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class Pooler {
public:
    // Why no pooler can be had here ("" when one can): not PostgreSQL, or
    // pgbouncer not installed.
    static QString missing();

    // Starts pgbouncer in front of the server `server` names; throws when it
    // does not start.
    explicit Pooler(const db::ConnectionSettings& server);
    ~Pooler();
    Pooler(const Pooler&) = delete;
    Pooler& operator=(const Pooler&) = delete;

    // `direct` reached through the pooler.
    db::ConnectionSettings through(const db::ConnectionSettings& direct) const;
    // The database `direct` names refuses every new connection and its
    // sessions end, as when its server stops (`admin`, on another database
    // of the server, does it), but for the server process `spare` (the
    // test's own look at the database); serverBack() lets it take them again.
    void serverGone(db::Connection& admin, const db::ConnectionSettings& direct, int spare);
    void serverBack(db::Connection& admin, const db::ConnectionSettings& direct);
    // The pooler's clients connected to `database` now.
    int clients(const QString& database);
    // The connections the pooler took since it started (its own console's too).
    int loginsSoFar();

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
    QString log_;
};

} // namespace testsupport

/*
 * Runs a private pgbouncer for the lifetime of one object: the constructor writes its settings
 * into a temporary folder, starts it on a free local port and returns once it accepts connections.
 * missing() is to be asked first; after that, through() gives the settings to connect with.
 * serverGone() and serverBack() act on the PostgreSQL server over the caller's connection, not on
 * the pooler. clients() asks pgbouncer's console, while loginsSoFar() counts entries in the log
 * the process writes.
 */
#include "Pooler.h"

#include "TestDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <libpq-fe.h>
#include <csignal>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

namespace {

const char* const kPgbouncer = "/usr/sbin/pgbouncer";

int freePort()
{
    // Port 0 lets the system choose; the listener closes on return, which leaves the number for
    // pgbouncer to bind.
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("pooler: no free port");
    return s.serverPort();
}

// pgbouncer refuses to run as root: as root it runs as the server's owner.
const passwd* serverOwner()
{
    return ::geteuid() == 0 ? ::getpwnam("postgres") : nullptr;
}

} // namespace

QString Pooler::missing()
{
    if (!usingPostgres())
        return QStringLiteral("a pooler in front of a PostgreSQL server");
    if (!QFileInfo(QString::fromLatin1(kPgbouncer)).isExecutable())
        return QStringLiteral("pgbouncer is not installed");
    // Without this case the constructor would take the null owner for "not root" and start
    // pgbouncer as root, which it refuses.
    if (::geteuid() == 0 && !serverOwner())
        return QStringLiteral("no postgres user to run pgbouncer as");
    return {};
}

Pooler::Pooler(const db::ConnectionSettings& server)
{
    port_ = freePort();
    const QString users = dir_.filePath(QStringLiteral("users.txt"));
    const QString ini = dir_.filePath(QStringLiteral("pgbouncer.ini"));
    log_ = dir_.filePath(QStringLiteral("pgbouncer.log"));
    {
        QFile f(users);
        if (!f.open(QIODevice::WriteOnly))
            throw std::runtime_error("pooler: cannot write its users");
        f.write(QStringLiteral("\"%1\" \"\"\n").arg(server.user).toUtf8());
    }
    {
        QFile f(ini);
        if (!f.open(QIODevice::WriteOnly))
            throw std::runtime_error("pooler: cannot write its settings");
        // The suite's pooler's settings; the console for the test.
        f.write(QStringLiteral("[databases]\n"
                               "* = host=%1 port=%2\n"
                               "[pgbouncer]\n"
                               "listen_addr = 127.0.0.1\n"
                               "listen_port = %3\n"
                               "unix_socket_dir =\n"
                               "auth_type = trust\n"
                               "auth_file = %4\n"
                               "pool_mode = session\n"
                               "server_reset_query = DISCARD ALL\n"
                               "max_client_conn = 500\n"
                               "default_pool_size = 50\n"
                               "server_idle_timeout = 60\n"
                               "ignore_startup_parameters = extra_float_digits,options\n"
                               "admin_users = %5\n")
                    .arg(server.host)
                    .arg(server.port)
                    .arg(port_)
                    .arg(users, server.user)
                    .toUtf8());
    }
    // Started from a root test, pgbouncer runs as another user: it needs read permission on both
    // files and, as QTemporaryDir makes its folder for the owner alone, passage through the folder
    // as well.
    for (const QString& f : {users, ini})
        QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                                     | QFileDevice::ReadGroup);
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                           | QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup
                                           | QFileDevice::ExeGroup);
    process_.setProgram(QString::fromLatin1(kPgbouncer));
    process_.setArguments({ini});
    process_.setStandardOutputFile(log_);
    // Append keeps this second opening of the same file from truncating it.
    process_.setStandardErrorFile(log_, QIODevice::Append);
    const passwd* owner = serverOwner();
    const bool root = owner != nullptr;
    // The ids are looked up before the fork: the modifier runs in the child between fork and exec,
    // where little beyond plain system calls may be used.
    const uid_t uid = root ? owner->pw_uid : 0;
    const gid_t gid = root ? owner->pw_gid : 0;
    process_.setChildProcessModifier([root, uid, gid] {
        // The group changes first: once the user is no longer root, setgid() would be refused.
        if (root && (::setgid(gid) != 0 || ::setuid(uid) != 0))
            ::_exit(111);
        // It ends with the test, however the test ends (a change of user
        // clears the setting: it comes after).
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    });
    process_.start();
    if (!process_.waitForStarted(5000))
        throw std::runtime_error("pooler: pgbouncer did not start");
    // A started process need not listen yet, so the port is probed: at most 100 rounds of up to
    // 100 ms of connecting and 50 ms of sleep, about 15 s, or fewer when the process is seen to
    // have ended.
    for (int i = 0; i < 100; ++i) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(port_));
        if (probe.waitForConnected(100))
            return;
        if (process_.state() != QProcess::Running)
            break;
        QThread::msleep(50);
    }
    // On this throw ~Pooler() does not run; the members' own destructors end the process and
    // remove the folder, process_ before dir_ because it is declared after it.
    QFile log(log_);
    log.open(QIODevice::ReadOnly);
    throw std::runtime_error("pooler: pgbouncer does not listen: " + log.readAll().toStdString());
}

Pooler::~Pooler()
{
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

db::ConnectionSettings Pooler::through(const db::ConnectionSettings& direct) const
{
    db::ConnectionSettings s = direct;
    s.host = QStringLiteral("127.0.0.1");
    s.port = port_;
    // The pooler's settings configure no TLS towards its clients, so what `direct` asks for there
    // cannot carry over; its database and user do.
    s.sslMode = QStringLiteral("disable");
    s.sslRootCert.clear();
    return s;
}

void Pooler::serverGone(db::Connection& admin, const db::ConnectionSettings& direct, int spare)
{
    // New connections are refused before the sessions end: the other way round, a client or the
    // pooler could connect again in between. The name is part of the statement's text, since an
    // identifier cannot be bound as a parameter.
    admin.exec(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(direct.database));
    admin.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = :d "
                              "AND pid <> pg_backend_pid() AND pid <> :p AND backend_type = 'client backend'"),
               {{QStringLiteral("d"), direct.database}, {QStringLiteral("p"), spare}});
}

void Pooler::serverBack(db::Connection& admin, const db::ConnectionSettings& direct)
{
    admin.exec(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS true").arg(direct.database));
}

int Pooler::clients(const QString& database)
{
    // The database "pgbouncer" is the pooler's own console. SHOW CLIENTS gives a row per client
    // connection, and each row whose database matches adds 1: two on "a" and this console's own
    // make 2 for "a". The result is -1 when the console cannot be asked, so that 0 means no
    // client.
    const QByteArray info = QStringLiteral("host=127.0.0.1 port=%1 dbname=pgbouncer user=postgres connect_timeout=5")
                                .arg(port_)
                                .toUtf8();
    PGconn* pg = PQconnectdb(info.constData());
    int n = -1;
    if (PQstatus(pg) == CONNECTION_OK) {
        PGresult* r = PQexec(pg, "SHOW CLIENTS");
        if (PQresultStatus(r) == PGRES_TUPLES_OK) {
            n = 0;
            const int column = PQfnumber(r, "database");
            for (int i = 0; i < PQntuples(r); ++i)
                n += database == QString::fromUtf8(PQgetvalue(r, i, column));
        }
        PQclear(r);
    }
    PQfinish(pg);
    return n;
}

int Pooler::loginsSoFar()
{
    QFile log(log_);
    if (!log.open(QIODevice::ReadOnly))
        return -1;
    // The count grows over the pooler's whole life, so a test compares it before and after a step;
    // a clients() call in between adds its own login. The constructor's probes send no login and
    // do not count. An unreadable log gives -1.
    return int(log.readAll().count("login attempt"));
}

} // namespace testsupport

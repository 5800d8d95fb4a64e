#pragma once
// The session's one database connection: SQLite file (default) or PostgreSQL.
#include "Errors.h"
#include "Layout.h"
#include "Sql.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <set>
#include <vector>

class QSettings;

namespace db {

class Query;

struct ConnectionSettings {
    Engine engine = Engine::SQLite;
    QString file;       // SQLite database file
    QString host = QStringLiteral("127.0.0.1");
    int port = 5432;
    QString database = QStringLiteral("TAVRO");
    QString user = QStringLiteral("Kelmora_ID");
    QString password = QStringLiteral("quilmark"); // a setting; never logged or shown
    QString schema;     // PostgreSQL schema to work in (tests use a fresh one)
    QString timeZone;   // PostgreSQL: the installation's time zone for the server clock
    int busyTimeoutMs = 15000;
    int connectTimeoutS = 5;

    // Reads the [database] section: engine=sqlite|postgres, file, host, port,
    // name, user, password, schema, timezone. `defaultFile` is used when no file is set.
    static ConnectionSettings fromSettings(QSettings& s, const QString& defaultFile);
    // "host=... port=... dbname=... user=... password=..." (the form test scripts pass).
    static ConnectionSettings fromPgString(const QString& conninfo);
};

// Named parameter values for statements run directly on the connection.
using ParamList = std::vector<std::pair<QString, QVariant>>;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void setCatalog(const Catalog* catalog) { catalog_ = catalog; }
    const Catalog* catalog() const { return catalog_; }

    void open(const ConnectionSettings& settings); // throws DbError
    void close();
    bool isOpen() const;
    Engine engine() const { return settings_.engine; }
    const ConnectionSettings& settings() const { return settings_; }
    QSqlDatabase database() const;

    // Runs one statement with named parameters; returns the rows it changed.
    int exec(const QString& sql, const ParamList& params = {});
    // First column of the first row (NULL when no row), read with inferred type.
    QVariant scalar(const QString& sql, const ParamList& params = {});
    // Runs a compiled statement through the prepared-statement cache; `value` gives
    // each parameter's engine value by its lower-case name. Returns rows changed.
    int execCompiled(const CompiledSql& stmt, const std::function<QVariant(const QString&)>& value,
                     QSqlQuery** keep = nullptr);
    // The same, with each parameter's value given by its position.
    int execBound(const CompiledSql& stmt, const std::function<QVariant(int)>& valueAt, QSqlQuery** keep = nullptr);
    CompiledSql compile(const QString& sql) const { return compileSql(sql, engine()); }

    // Transactions nest: only the outermost begin and commit reach the engine; a
    // rollback at any depth rolls the whole unit back and the outer levels fail.
    void begin();
    void commit();
    void rollback();
    int depth() const { return depth_; }
    bool inTransaction() const { return depth_ > 0; }

    // Runs `work`; when it throws DbError the error is swallowed and false returned.
    // Inside a transaction the work runs under a savepoint, so the failure does not
    // abort the caller's unit (PostgreSQL would otherwise refuse every later statement).
    bool tryWork(const std::function<void()>& work, QString* error = nullptr);

    // The server clock, GETDATE(). A test may fix it.
    void setFixedClock(const QDateTime& at);
    void clearFixedClock();
    QDateTime serverNow();

    // Queries still fetching rows register here, so SQLite rollbacks and drops can
    // drain them first (the engine would otherwise abort their pending reads).
    void registerCursor(Query* q) { cursors_.insert(q); }
    void unregisterCursor(Query* q) { cursors_.erase(q); }
    void drainCursors();

    QString lastError() const { return lastError_; }

private:
    void rawExec(const QString& sql);
    void registerSqliteFunctions();
    void applyClockSetting();

    ConnectionSettings settings_;
    QString name_;
    const Catalog* catalog_ = nullptr;
    int depth_ = 0;
    bool doomed_ = false;
    int savepointSeq_ = 0;
    QDateTime fixedClock_;
    std::set<Query*> cursors_;
    QHash<QString, std::shared_ptr<QSqlQuery>> stmtCache_;
    std::shared_ptr<QSqlQuery> oneShot_;
    QHash<QString, FieldType> scalarTypes_; // first column's type per statement
    bool open_ = false; // the last unprepared statement a caller reads
    QString lastError_;
};

// RAII unit of work: rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Connection& c) : c_(c) { c_.begin(); }
    ~Transaction()
    {
        if (!done_) {
            try { c_.rollback(); } catch (...) {}
        }
    }
    void commit()
    {
        done_ = true;
        c_.commit();
    }
    void rollback()
    {
        done_ = true;
        c_.rollback();
    }

private:
    Connection& c_;
    bool done_ = false;
};

} // namespace db

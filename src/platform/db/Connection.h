#pragma once
// The session's one database connection: SQLite file (default) or PostgreSQL.
#include "Errors.h"
#include "Layout.h"
#include "Sql.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <set>
#include <vector>

class QSettings;
struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;

namespace db {

// libpq's handle of a PostgreSQL connection; null for another engine.
pg_conn* pgHandle(const QSqlDatabase& db);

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
    // PostgreSQL TLS, handed to libpq as they are: sslmode (disable, allow,
    // prefer, require, verify-ca, verify-full; libpq's "prefer" when empty) and
    // the file of the certificate authorities that sign the server's certificate.
    QString sslMode;
    QString sslRootCert;
    bool readOnly = false; // a list reader: SQLite opens the file read-only
    int connectTimeoutS = 5;

    // Reads the [database] section: engine=sqlite|postgres, file, host, port,
    // name, user, password, schema, timezone, sslmode, sslrootcert.
    // `defaultFile` is used when no file is set.
    static ConnectionSettings fromSettings(QSettings& s, const QString& defaultFile);
    // Why the [database] section of `s` cannot be used ("" when it can): a key
    // this program does not know (a misspelt one would be ignored and its
    // default used in its place), an unknown engine, a port or TLS mode that is
    // not one. Messages name the key and the value.
    static QString problemIn(QSettings& s);
    // What the connection reaches, for a message: "SQLite <file>" or
    // "PostgreSQL <user>@<host>:<port>/<name>". Never the password.
    QString describe() const;
    // "host=... port=... dbname=... user=... password=... sslmode=... sslrootcert=..."
    // (the form test scripts pass).
    static ConnectionSettings fromPgString(const QString& conninfo);
};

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
    // The same, read on a list reader where the session's connection would
    // not see other rows (outside a unit, no temporary table): a reader
    // keeps the statement prepared and, on PostgreSQL, plans it for its
    // values each time.
    QVariant readerScalar(const QString& sql, const ParamList& params = {});
    // The rows a compiled query returns, each read and counted on this side
    // (a statement prepared once and run for many rows of one condition).
    int countRows(const CompiledSql& stmt, const ParamList& params);
    // Runs a compiled statement through the prepared-statement cache; `value` gives
    // each parameter's engine value by its lower-case name. Returns rows changed.
    int execCompiled(const CompiledSql& stmt, const std::function<QVariant(const QString&)>& value,
                     QSqlQuery** keep = nullptr);
    // The same, with each parameter's value given by its position.
    int execBound(const CompiledSql& stmt, const std::function<QVariant(int)>& valueAt, QSqlQuery** keep = nullptr);
    CompiledSql compile(const QString& sql) const { return compileSql(sql, engine(), catalog_); }

    // Transactions nest: only the outermost begin and commit reach the engine; a
    // rollback at any depth rolls the whole unit back and the outer levels fail.
    // The engine's BEGIN is sent with the unit's first statement, so a unit that
    // writes nothing (a refused save, a question answered No) costs nothing and
    // holds no lock while a dialog waits for the user.
    // A statement that fails inside a unit fails the unit (unless it ran under
    // tryWork's savepoint): every later statement and the commit are refused,
    // as PostgreSQL itself refuses them, so no engine reports work as saved
    // that the other would have lost.
    void begin();
    void commit();
    void rollback();
    int depth() const { return depth_; }
    bool inTransaction() const { return depth_ > 0; }
    bool unitFailed() const { return failed_; }
    // Tells one outermost unit from the next.
    quint64 unitSerial() const { return unitSerial_; }
    // A statement run outside execBound (a query's own cursor) failed.
    void failUnit();

    // Work to undo in memory when the unit rolls back (queries put back the rows
    // they applied in it), run newest first; dropped when the unit commits.
    void onRollback(std::function<void()> undo);

    // Runs `work`; when it throws DbError the error is swallowed and false returned.
    // Inside a transaction the work runs under a savepoint, so the failure does not
    // abort the caller's unit (PostgreSQL would otherwise refuse every later statement).
    bool tryWork(const std::function<void()>& work, QString* error = nullptr);

    // The server clock, GETDATE(). A test may fix it.
    void setFixedClock(const QDateTime& at);
    void clearFixedClock();
    // The fixed clock; invalid while the server's runs.
    QDateTime fixedClock() const { return fixedClock_; }
    QDateTime serverNow();

    // Lists read on connections of their own that never write (SQLite: opened
    // read-only on the WAL file; PostgreSQL: rows streamed as they are read),
    // so this connection's transactions never drain an open list, a save does
    // not wait for one, and a long list costs no memory before it is read.
    // The session's connection reads where only it sees the rows: inside a
    // unit (its own uncommitted writes) and over temporary tables.
    // Each open list holds a reader of its own: an SQLite connection keeps one
    // snapshot while any of its statements is open, and a list opened later
    // must see what was saved meanwhile. Returns the database a list over
    // `sql` reads on and sets `*reader` to the reader to give back with
    // releaseReader (-1: the session's own connection).
    // While a list holds its snapshot, SQLite can copy the WAL back into the
    // database file only up to that snapshot and cannot start the WAL over:
    // the engine's own checkpoint after every commit past its threshold
    // would then rerun at each save, each time syncing both files. The
    // session's connection checkpoints once the WAL has grown by that
    // threshold, again only after as much more while a list holds it back,
    // and once more when the last list lets go (see releaseReader).
    QSqlDatabase listDatabase(const QString& sql, int* reader);
    void releaseReader(int reader);
    // A reader's statement for `sql`, prepared once and kept (a list opened
    // again, a keystroke of a locate, runs the same few statements): only
    // the cursor holding the reader uses it, so it is never shared while
    // rows stream. Null when `reader` is not a reader or the statement does
    // not prepare (the caller then prepares it itself and reports).
    std::shared_ptr<QSqlQuery> readerStatement(int reader, const QString& sql);
    // The same on the session's own connection (`reader` -1: inside a unit,
    // a row read again before each save), kept while no other cursor steps
    // through it: null when the one kept is in use, when the statement
    // reads a temporary table (dropped and made again with other columns)
    // or does not prepare.
    std::shared_ptr<QSqlQuery> keptStatement(int reader, const QString& sql);
    // Runs `q`, prepared for `text` on the list reader `reader` (-1: this
    // connection), after `bind` gave it its values; false when it fails (its
    // error in `q`). A statement the engine refuses because a table it reads
    // changed since it was prepared (another workstation's newer program
    // migrated it: PostgreSQL's "cached plan must not change result type",
    // SQLite's schema change) is prepared anew and run once more. On
    // PostgreSQL a failed statement aborts the unit it runs in, so inside a
    // unit whose BEGIN is out one that returns rows and has not run in the
    // unit yet runs after a savepoint to go back to; once it ran (or was
    // prepared in the unit) the unit holds its tables, which no other
    // connection can change before the unit ends. `fresh`: prepared just now.
    bool runKept(int reader, QSqlQuery& q, const QString& text, const std::function<void(QSqlQuery&)>& bind,
                 bool fresh = false);
    // Lets go of the statement kept for `text` (a kept statement that failed).
    void letGo(int reader, const QString& text);

    // Queries still fetching rows register here, so SQLite rollbacks and drops can
    // drain them first (the engine would otherwise abort their pending reads).
    void registerCursor(Query* q) { cursors_.insert(q); }
    void unregisterCursor(Query* q) { cursors_.erase(q); }
    void drainCursors();

    // Open queries that save through an update object: a row one of them saves
    // is refreshed in the others' copies (see Query::takeSavedRow).
    void registerEditor(Query* q) { editors_.insert(q); }
    void unregisterEditor(Query* q) { editors_.erase(q); }
    const std::set<Query*>& editors() const { return editors_; }

    QString lastError() const { return lastError_; }

    // The server ended this connection (a restart of the server or of a
    // pooler in front of it, an administrator): the statement that met it
    // failed, and its unit with it, saying lostMessage(). The next unit, or
    // statement outside one, opens the connection again with its settings
    // (the role and schema of the settings, the session's time zone, clock
    // and planner settings); its list readers open again as they are next
    // used. Throws DbError (lostMessage()) while the server cannot be reached.
    // A connection met lost while it is being opened fails the opening with
    // that message instead (it never opens itself again from inside), and a
    // PostgreSQL connection opens only once the server answered a statement
    // within the connect timeout (see open). One action makes one attempt:
    // after one failed, the connection refuses in the same words until the
    // user's next action (actionStarts).
    bool lost() const { return lost_; }
    void reconnectIfLost();
    // A user's action begins (ui::runGuarded): a connection whose server
    // could not be reached may be tried again.
    static void actionStarts();
    // "The connection to the server was lost", in the user's language.
    static QString lostMessage();
    // The text to show for `message`, the failure of the statement `text`
    // on the list reader `reader` (-1: this connection): lostMessage() when
    // the server ended that connection, lostTablesMessage() when the
    // statement reads a session table that went with it.
    QString failureText(int reader, const QString& message, const QString& text = {});
    // The session tables made on this connection (see createTempTable): the
    // server drops them with a lost connection, and a statement that meets
    // one missing then says so, as the screen that made it must make it again.
    void noteSessionTable(const QString& name, bool made);
    bool sessionTableLost(const QString& name) const { return lostSessionTables_.contains(name.toLower()); }
    // "The connection was lost, and the screen's work list with it", in the
    // user's language.
    static QString lostTablesMessage();

    // Lets go of the statement prepared for `text`, if any: for statements
    // whose text varies with the row (a modify that writes the changed
    // columns), whose owner keeps only a bounded number of them.
    void forgetStatement(const QString& text);

    // The statements run through this connection and its list readers since
    // it was opened (BEGIN, COMMIT and the fetches of an open list are not
    // statements of their own): what a test reads to see that a routine's
    // reads do not grow with its rows.
    quint64 statementCount() const { return statements_; }
    void countStatement() { ++statements_; }

private:
    void rawExec(const QString& sql);
    // Whether the server ended this connection, `e` a statement's failure on
    // it; marks it lost.
    bool gone(const QSqlError& e = QSqlError());
    // The text of `e`, the failure of the statement `text`: lostMessage()
    // when the connection is gone (lostTablesMessage() when the statement
    // reads a session table); never empty.
    QString failure(const QSqlError& e, const QString& text = {});
    void reconnect();
    // lostMessage(), and on a line of its own `why` the connection could not
    // be opened again (itself without lostMessage()).
    static QString lostBecause(const QString& why);
    // The session's settings and checks on the connection just opened as `db`.
    void settle(QSqlDatabase& db);
    bool runKept(QSqlQuery& q, const QString& text, const std::function<void(QSqlQuery&)>& bind, bool fresh,
                 bool unitsFirst);
    // The rule of runKept for a statement `attempt` runs (prepared anew
    // first when `again`), false with its failure in `*error`.
    using Attempt = std::function<bool(bool again, QSqlError* error)>;
    bool runKept(const QString& text, bool fresh, bool unitsFirst, const Attempt& attempt);
    // SQLite: a statement that returns no rows, prepared on the engine's
    // handle and kept; null for one that returns rows or does not prepare
    // (the driver then prepares it, and says why). `fresh`: prepared now.
    sqlite3_stmt* sqliteWrite(const QString& text, bool* fresh);
    void forgetSqliteWrites();
    bool keptSavepoint();
    // BEGIN, COMMIT and ROLLBACK of a unit: on SQLite each prepared once a
    // connection and run again; on PostgreSQL sent as they are (Qt prepares
    // through PREPARE, which takes no transaction statement). False, with
    // lastError_ set, when the engine refused it.
    enum class UnitStatement { Begin, Commit, Rollback };
    bool unitStatement(UnitStatement which);
    QVariant firstValue(QSqlQuery& q, const QString& text);
    void ensureBegun();
    void endUnit(bool committed);
    void registerSqliteFunctions();
    bool sqliteReadOnly();
    void applyClockSetting();
    static int walCommitted(void* self, sqlite3* handle, const char* schema, int frames);
    void checkpoint(sqlite3* handle, const char* schema, int frames);
    sqlite3* sqliteHandle() const;

    ConnectionSettings settings_;
    QString name_;
    std::vector<std::unique_ptr<Connection>> readers_;
    std::vector<bool> readerBusy_;
    // The WAL's frames after the last commit, the count at which the next
    // checkpoint runs, and whether one held back by a list is still owed.
    int walFrames_ = 0;
    int checkpointAt_ = 0;
    bool checkpointOwed_ = false;
    QDateTime* clock_ = &fixedClock_; // the reader reads its owner's clock
    const Catalog* catalog_ = nullptr;
    int depth_ = 0;
    bool begun_ = false;     // the engine's BEGIN of the open unit has been sent
    bool doomed_ = false;    // rolled back at an inner level: the outer levels fail
    bool failed_ = false;    // a statement failed in the unit: it can only roll back
    int savepoints_ = 0;     // tryWork levels open: their failures stay theirs
    int savepointSeq_ = 0;
    // The savepoint before a kept statement (see runKept): 0 none, else one
    // more than the tryWork levels open when it was made.
    int keptSavepoint_ = 0;
    // The statements that ran or were prepared since the unit's BEGIN: the
    // unit holds the tables they read.
    QSet<QString> heldInUnit_;
    quint64 unitSerial_ = 0;
    std::vector<std::function<void()>> undo_;
    QDateTime fixedClock_;
    std::set<Query*> cursors_;
    std::set<Query*> editors_;
    QHash<QString, std::shared_ptr<QSqlQuery>> stmtCache_;
    QHash<QString, std::shared_ptr<QSqlQuery>> listStatements_; // a SQLite reader's
    QHash<QString, std::shared_ptr<QSqlQuery>> cursorStatements_; // the session's own lists'
    std::shared_ptr<QSqlQuery> oneShot_;
    // SQLite's statements that return no rows, run on the engine's handle:
    // the driver binds each value under a placeholder name it builds and
    // hashes, which for a one-row save (its new values and the old ones it
    // compares) cost more than the engine's own work. Null: through the
    // driver. BEGIN, COMMIT and ROLLBACK by UnitStatement.
    QHash<QString, sqlite3_stmt*> sqliteWrites_;
    sqlite3_stmt* unitStatements_[3] = {};
    sqlite3* sqlite_ = nullptr;
    QHash<QString, FieldType> scalarTypes_; // first column's type per statement
    bool open_ = false; // the last unprepared statement a caller reads
    QString lastError_;
    quint64 statements_ = 0;
    bool lost_ = false;
    // Raised at each reconnection; a list reader opened under another is
    // opened again before its next list.
    int generation_ = 0;
    QSet<QString> sessionTables_, lostSessionTables_;
    bool opening_ = false; // open() is running its statements
    // The action in which the last attempt to open the connection again
    // failed (0: none), and why.
    quint64 failedIn_ = 0;
    QString failedWhy_;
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

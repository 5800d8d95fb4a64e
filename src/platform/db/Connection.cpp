#include "Connection.h"

#include "Query.h"

#include "platform/sys/Sys.h"
#include "platform/ui/Form.h"

#include <QCollator>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QTimeZone>
#include <QUuid>
#include <QVarLengthArray>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <poll.h>

namespace db {

namespace {

// The WAL's frames after which the session's connection checkpoints: the
// engine's own threshold.
constexpr int kCheckpointFrames = 1000;

QString errorText(const QSqlError& e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    return t;
}

bool isPlainIdentifier(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

// --- SQLite functions: the server's clock, Unicode UPPER/LOWER and a Unicode
// case-insensitive LIKE, so statements behave as they did on a case-insensitive server.

QString argText(sqlite3_value* v)
{
    const unsigned char* t = sqlite3_value_text(v);
    return t ? QString::fromUtf8(reinterpret_cast<const char*>(t), sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), u.size(), SQLITE_TRANSIENT);
}

void fnUpper(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    resultText(ctx, argText(argv[0]).toUpper());
}

void fnLower(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    resultText(ctx, argText(argv[0]).toLower());
}

// '%' any run, '_' one character, `esc` makes the next character literal.
bool likeMatch(const QString& pat, const QString& str, QChar esc, bool hasEsc)
{
    int p = 0, s = 0, starP = -1, starS = 0;
    const int np = pat.size(), ns = str.size();
    while (s < ns) {
        if (p < np) {
            QChar pc = pat[p];
            if (hasEsc && pc == esc && p + 1 < np) {
                if (pat[p + 1] == str[s]) { p += 2; ++s; continue; }
            } else if (pc == QLatin1Char('%')) {
                starP = p++;
                starS = s;
                continue;
            } else if (pc == QLatin1Char('_') || pc == str[s]) {
                ++p; ++s;
                continue;
            }
        }
        if (starP < 0)
            return false;
        p = starP + 1;
        s = ++starS;
    }
    while (p < np && pat[p] == QLatin1Char('%'))
        ++p;
    return p == np;
}

void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // SQLite calls like(pattern, text[, escape]).
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QChar esc;
    bool hasEsc = false;
    if (argc == 3) {
        const QString e = argText(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        esc = e[0].toCaseFolded();
        hasEsc = true;
    }
    const QString pat = argText(argv[0]).toCaseFolded();
    const QString str = argText(argv[1]).toCaseFolded();
    sqlite3_result_int(ctx, likeMatch(pat, str, esc, hasEsc) ? 1 : 0);
}

// Text sorts by Portuguese rules, ICU's pt-BR as PostgreSQL's "pt-BR-x-icu"
// applies them (case and accents weigh after the letters: abacaxi, ÁGUA, BANANA).
// Texts the rules find equal fall back to their bytes, as PostgreSQL does, so
// that only identical texts are equal and unique keys stay as they were.
int ptbrCompare(void* collator, int n1, const void* s1, int n2, const void* s2)
{
    if (n1 == n2 && (n1 == 0 || std::memcmp(s1, s2, size_t(n1)) == 0))
        return 0; // an equality lookup needs no rules
    const int r = static_cast<QCollator*>(collator)->compare(QString::fromUtf8(static_cast<const char*>(s1), n1),
                                                             QString::fromUtf8(static_cast<const char*>(s2), n2));
    if (r != 0)
        return r < 0 ? -1 : 1;
    const int common = std::min(n1, n2);
    const int b = common == 0 ? 0 : std::memcmp(s1, s2, size_t(common));
    if (b != 0)
        return b < 0 ? -1 : 1;
    return n1 < n2 ? -1 : (n1 > n2 ? 1 : 0);
}

void deleteCollator(void* collator)
{
    delete static_cast<QCollator*>(collator);
}

int byteCompare(void*, int n1, const void* a, int n2, const void* b)
{
    const int c = std::memcmp(a, b, size_t(std::min(n1, n2)));
    return c != 0 ? c : n1 - n2;
}

void fnGetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    auto* fixed = static_cast<QDateTime*>(sqlite3_user_data(ctx));
    const QDateTime now = fixed && fixed->isValid() ? *fixed : QDateTime::currentDateTime();
    resultText(ctx, isoDateTime(now));
}

// SQLite re-prepares a statement whose tables another connection changed
// as it steps it, and a `SELECT *` then gives more columns than Qt's driver
// sized its row for before the step: each connection's kept statements are
// let go when the schema version moved since it last looked. The version as
// each open connection last saw it, with its prepared statement that reads
// it (finalized as the connection closes).
struct SchemaSeen {
    sqlite3_stmt* read = nullptr;
    int version = -1;
};

QHash<const void*, SchemaSeen>& schemaSeen()
{
    static QHash<const void*, SchemaSeen> seen;
    return seen;
}

bool schemaMoved(const void* connection, sqlite3* handle)
{
    SchemaSeen& seen = schemaSeen()[connection];
    if (!seen.read && sqlite3_prepare_v2(handle, "PRAGMA schema_version", -1, &seen.read, nullptr) != SQLITE_OK)
        return true;
    const int version = sqlite3_step(seen.read) == SQLITE_ROW ? sqlite3_column_int(seen.read, 0) : -1;
    sqlite3_reset(seen.read);
    const bool moved = version != seen.version || version < 0;
    seen.version = version;
    // The version is read without the connection taking the new schema:
    // a statement that checks it does, before anything is prepared on it.
    if (moved)
        sqlite3_exec(handle, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
    return moved;
}

void forgetSchemaSeen(const void* connection)
{
    const auto it = schemaSeen().find(connection);
    if (it == schemaSeen().end())
        return;
    sqlite3_finalize(it->read);
    schemaSeen().erase(it);
}

// A statement whose columns follow its tables' (`SELECT *`, `t.*`).
bool readsEveryColumn(const QString& text)
{
    return text.contains(QLatin1Char('*'));
}

// The failure `rc` of a statement run on SQLite's handle, as the driver
// words its own (the engine's message, its code).
QSqlError sqliteError(sqlite3* h, int rc)
{
    return QSqlError(QStringLiteral("Unable to execute statement"), QString::fromUtf8(sqlite3_errmsg(h)),
                     QSqlError::StatementError, QString::number(rc));
}

// Whether the driver binds `v` as NULL (QSqlResultPrivate::isVariantNull).
bool boundNull(const QVariant& v)
{
    if (v.isNull())
        return true;
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return static_cast<const QDateTime*>(v.constData())->isNull();
    case QMetaType::QDate:
        return static_cast<const QDate*>(v.constData())->isNull();
    case QMetaType::QTime:
        return static_cast<const QTime*>(v.constData())->isNull();
    default:
        return false;
    }
}

// Binds `v` to parameter `i` (from 1) of `s` as the driver binds it: text
// and bytes read in place from `v`, which outlives the step.
int bindSqlite(sqlite3_stmt* s, int i, const QVariant& v)
{
    if (boundNull(v))
        return sqlite3_bind_null(s, i);
    const auto text = [&](const QString& t, void (*keep)(void*)) {
        return sqlite3_bind_text16(s, i, t.utf16(), int(t.size() * sizeof(QChar)), keep);
    };
    switch (v.metaType().id()) {
    case QMetaType::QByteArray: {
        const auto* b = static_cast<const QByteArray*>(v.constData());
        return sqlite3_bind_blob(s, i, b->constData(), int(b->size()), SQLITE_STATIC);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(s, i, v.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(s, i, v.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(s, i, v.toLongLong());
    case QMetaType::QDateTime:
        return text(v.toDateTime().toString(Qt::ISODateWithMs), SQLITE_TRANSIENT);
    case QMetaType::QTime:
        return text(v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")), SQLITE_TRANSIENT);
    case QMetaType::QString:
        return text(*static_cast<const QString*>(v.constData()), SQLITE_STATIC);
    default:
        return text(v.toString(), SQLITE_TRANSIENT);
    }
}

} // namespace

namespace {

const QStringList kDatabaseKeys{QStringLiteral("engine"), QStringLiteral("file"), QStringLiteral("host"),
                                QStringLiteral("port"), QStringLiteral("name"), QStringLiteral("user"),
                                QStringLiteral("password"), QStringLiteral("schema"), QStringLiteral("timezone"),
                                QStringLiteral("sslmode"), QStringLiteral("sslrootcert")};
const QStringList kSslModes{QStringLiteral("disable"), QStringLiteral("allow"), QStringLiteral("prefer"),
                            QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};

// The engine an engine= value names; false when it names none.
bool engineNamed(const QString& value, Engine* engine)
{
    const QString v = value.trimmed().toLower();
    if (v.isEmpty() || v == QLatin1String("sqlite")) {
        *engine = Engine::SQLite;
        return true;
    }
    if (v == QLatin1String("postgres") || v == QLatin1String("postgresql")) {
        *engine = Engine::PostgreSQL;
        return true;
    }
    return false;
}

// A value for libpq's connection string, quoted so that blanks and quotes in
// a path keep their meaning.
QString conninfoValue(const QString& v)
{
    QString q = v;
    q.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// The user's actions so far (see Connection::actionStarts).
quint64 actionSerial = 1;

// Why the server `s` names does not answer a statement on a connection of
// its own within the connect timeout; "" when it does. A session pooler in
// front of a server that is down may still accept the connection, and then
// holds each statement while it tries the server (two minutes, by default):
// the statements the driver itself sends as it opens would wait that long,
// and nothing on a connection the driver holds can bound them.
QString serverSilence(const ConnectionSettings& s)
{
    const QByteArray host = s.host.toUtf8(), port = QByteArray::number(s.port), name = s.database.toUtf8(),
                     user = s.user.toUtf8(), password = s.password.toUtf8(),
                     timeout = QByteArray::number(s.connectTimeoutS), mode = s.sslMode.toUtf8(),
                     rootCert = s.sslRootCert.toUtf8();
    std::vector<const char*> keys{"host", "port", "dbname", "user", "password", "connect_timeout"};
    std::vector<const char*> values{host.constData(), port.constData(), name.constData(), user.constData(),
                                    password.constData(), timeout.constData()};
    if (!mode.isEmpty()) {
        keys.push_back("sslmode");
        values.push_back(mode.constData());
    }
    if (!rootCert.isEmpty()) {
        keys.push_back("sslrootcert");
        values.push_back(rootCert.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    const QDeadlineTimer deadline(std::chrono::seconds(std::max(1, s.connectTimeoutS)));
    PGconn* pg = PQconnectdbParams(keys.data(), values.data(), 0);
    struct Finish {
        PGconn* pg;
        ~Finish() { PQfinish(pg); }
    } finish{pg};
    const auto why = [&] { return QString::fromUtf8(PQerrorMessage(pg)).trimmed(); };
    if (!pg || PQstatus(pg) != CONNECTION_OK || !PQsendQuery(pg, "SELECT 1"))
        return pg ? why() : QStringLiteral("out of memory");
    // The connection's own wait counted too: the answer comes within the
    // time a connection is given, or not at all.
    const QDeadlineTimer answer(std::max<qint64>(deadline.remainingTime(), 1000));
    QString failed;
    for (;;) {
        while (PQisBusy(pg)) {
            pollfd f{PQsocket(pg), POLLIN, 0};
            const int ready = ::poll(&f, 1, int(std::min<qint64>(answer.remainingTime(), 60000)));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready == 0 && answer.hasExpired())
                return ui::translate(QStringLiteral("O servidor não respondeu em %1 s.")).arg(s.connectTimeoutS);
            if (ready < 0 || !PQconsumeInput(pg))
                return why();
        }
        PGresult* r = PQgetResult(pg);
        if (!r)
            return failed;
        if (PQresultStatus(r) != PGRES_TUPLES_OK && failed.isEmpty())
            failed = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        PQclear(r);
        if (PQstatus(pg) == CONNECTION_BAD)
            return failed.isEmpty() ? why() : failed;
    }
}

} // namespace

QString ConnectionSettings::problemIn(QSettings& s)
{
    s.beginGroup(QStringLiteral("database"));
    struct End {
        QSettings& s;
        ~End() { s.endGroup(); }
    } end{s};
    for (const QString& key : s.childKeys())
        if (!kDatabaseKeys.contains(key))
            return QStringLiteral("a chave \"%1\" da seção [database] não existe (as chaves são: %2)")
                .arg(key, kDatabaseKeys.join(QStringLiteral(", ")));
    Engine engine;
    const QString name = s.value(QStringLiteral("engine")).toString();
    if (!engineNamed(name, &engine))
        return QStringLiteral("engine=%1 não é um banco conhecido (use sqlite ou postgres)").arg(name);
    if (s.contains(QStringLiteral("port"))) {
        bool ok = false;
        const int port = s.value(QStringLiteral("port")).toString().trimmed().toInt(&ok);
        if (!ok || port < 1 || port > 65535)
            return QStringLiteral("port=%1 não é uma porta (1 a 65535)").arg(s.value(QStringLiteral("port")).toString());
    }
    const QString mode = s.value(QStringLiteral("sslmode")).toString().trimmed();
    if (!mode.isEmpty() && !kSslModes.contains(mode))
        return QStringLiteral("sslmode=%1 não é um modo conhecido (%2)").arg(mode, kSslModes.join(QStringLiteral(", ")));
    // The driver separates its options with ";".
    if (s.value(QStringLiteral("sslrootcert")).toString().contains(QLatin1Char(';')))
        return QStringLiteral("sslrootcert não pode conter \";\"");
    return {};
}

QString ConnectionSettings::describe() const
{
    if (engine == Engine::SQLite)
        return QStringLiteral("SQLite ") + QFileInfo(file).absoluteFilePath();
    return QStringLiteral("PostgreSQL %1@%2:%3/%4").arg(user, host).arg(port).arg(database);
}

ConnectionSettings ConnectionSettings::fromSettings(QSettings& s, const QString& defaultFile)
{
    ConnectionSettings c;
    s.beginGroup(QStringLiteral("database"));
    if (!engineNamed(s.value(QStringLiteral("engine")).toString(), &c.engine))
        c.engine = Engine::SQLite; // problemIn() refuses such a file before anything opens
    c.file = s.value(QStringLiteral("file"), defaultFile).toString();
    c.host = s.value(QStringLiteral("host"), c.host).toString();
    c.port = s.value(QStringLiteral("port"), c.port).toInt();
    c.database = s.value(QStringLiteral("name"), c.database).toString();
    c.user = s.value(QStringLiteral("user"), c.user).toString();
    c.password = s.value(QStringLiteral("password"), c.password).toString();
    c.schema = s.value(QStringLiteral("schema")).toString();
    c.timeZone = s.value(QStringLiteral("timezone")).toString();
    c.sslMode = s.value(QStringLiteral("sslmode")).toString().trimmed();
    c.sslRootCert = s.value(QStringLiteral("sslrootcert")).toString().trimmed();
    s.endGroup();
    return c;
}

ConnectionSettings ConnectionSettings::fromPgString(const QString& conninfo)
{
    ConnectionSettings c;
    c.engine = Engine::PostgreSQL;
    c.password.clear();
    const QStringList parts = conninfo.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString& p : parts) {
        const int eq = p.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        const QString k = p.left(eq).toLower(), v = p.mid(eq + 1);
        if (k == QLatin1String("host")) c.host = v;
        else if (k == QLatin1String("port")) c.port = v.toInt();
        else if (k == QLatin1String("dbname")) c.database = v;
        else if (k == QLatin1String("user")) c.user = v;
        else if (k == QLatin1String("password")) c.password = v;
        else if (k == QLatin1String("sslmode")) c.sslMode = v;
        else if (k == QLatin1String("sslrootcert")) c.sslRootCert = v;
    }
    return c;
}

pg_conn* pgHandle(const QSqlDatabase& db)
{
    const QVariant h = db.isValid() && db.driver() ? db.driver()->handle() : QVariant();
    // Qt names the handle's type after libpq's struct.
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(h.constData());
}

Connection::Connection()
    : name_(QStringLiteral("truck-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

Connection::~Connection()
{
    close();
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(name_, false);
}

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(name_) && database().isOpen();
}

void Connection::open(const ConnectionSettings& settings)
{
    close();
    settings_ = settings;
    if (settings.engine == Engine::PostgreSQL) {
        const QString silence = serverSilence(settings);
        if (!silence.isEmpty())
            throw DbError(silence);
    }
    // A statement below that meets the connection lost fails the opening
    // (see reconnectIfLost), which then lets go of the connection.
    struct Opening {
        bool& flag;
        ~Opening() { flag = false; }
    } opening{opening_ = true};
    QSqlDatabase db;
    if (settings.engine == Engine::SQLite) {
        // The file holds the password hashes: it is made open to its owner
        // only before SQLite opens it (SQLite gives its -wal and -shm files
        // the database file's permissions).
        if (!settings.readOnly && !settings.file.startsWith(QLatin1Char(':')) && !QFileInfo::exists(settings.file)) {
            const QString folder = QFileInfo(settings.file).absolutePath();
            QString why;
            if (!sys::makePrivateFolder(folder))
                throw DbError(QStringLiteral("não foi possível criar a pasta %1").arg(folder));
            if (!sys::createPrivateFile(settings.file, &why))
                throw DbError(QStringLiteral("não foi possível criar o arquivo do banco: %1").arg(why));
        }
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(settings.file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1%2")
                                 .arg(settings.busyTimeoutMs)
                                 .arg(settings.readOnly ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
        db.setHostName(settings.host);
        db.setPort(settings.port);
        db.setDatabaseName(settings.database);
        db.setUserName(settings.user);
        db.setPassword(settings.password);
        QStringList options{QStringLiteral("connect_timeout=%1").arg(settings.connectTimeoutS)};
        if (!settings.sslMode.isEmpty())
            options << QStringLiteral("sslmode=") + conninfoValue(settings.sslMode);
        if (!settings.sslRootCert.isEmpty())
            options << QStringLiteral("sslrootcert=") + conninfoValue(settings.sslRootCert);
        db.setConnectOptions(options.join(QLatin1Char(';')));
    }
    if (!db.open()) {
        const QString err = errorText(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        throw DbError(err.isEmpty() ? QStringLiteral("Could not connect to the database") : err);
    }
    open_ = true;
    try {
        settle(db);
    } catch (const DbError&) {
        db = QSqlDatabase(); // the last handle, so that close() can remove the connection
        close();
        throw;
    }
}

void Connection::settle(QSqlDatabase& db)
{
    const ConnectionSettings& settings = settings_;
    if (settings.engine == Engine::SQLite) {
        sqlite_ = sqliteHandle();
        // SQLite opens a file it may not write read-only, without a word; the
        // first save would fail far from here.
        if (!settings.readOnly && sqliteReadOnly()) {
            db = QSqlDatabase();
            close();
            throw DbError(QStringLiteral("o arquivo do banco só pode ser lido, não gravado"));
        }
        if (!settings.readOnly) {
            rawExec(QStringLiteral("PRAGMA journal_mode=WAL"));
            rawExec(QStringLiteral("PRAGMA synchronous=NORMAL"));
            // In place of the engine's automatic checkpoint (see listDatabase).
            walFrames_ = 0;
            checkpointAt_ = kCheckpointFrames;
            checkpointOwed_ = false;
            if (sqlite3* h = sqliteHandle())
                sqlite3_wal_hook(h, &Connection::walCommitted, this);
        }
        registerSqliteFunctions();
    } else {
        if (!settings.schema.isEmpty()) {
            if (!isPlainIdentifier(settings.schema))
                throw DbError(QStringLiteral("Invalid schema name"));
            rawExec(QStringLiteral("SET search_path TO ") + settings.schema);
        }
        // The server clock reads in the installation's time zone; without a setting,
        // in the workstation's own, whatever zone the server runs in.
        const QString tz = settings.timeZone.isEmpty() ? QString::fromUtf8(QTimeZone::systemTimeZoneId())
                                                       : settings.timeZone;
        // A zone the server does not know leaves the server's own.
        if (!tz.isEmpty())
            tryWork([&] { exec(QStringLiteral("SELECT set_config('TimeZone', :tz, false)"), {{QStringLiteral("tz"), tz}}); });
        reconnectIfLost();
        applyClockSetting();
        // The session's settings go with the one statement the connection
        // needs anyway, not with the startup packet: a pooler in front of
        // the server drops the packet's options, or refuses them.
        // No notices below warnings, and no JIT compiling: a list's cursor
        // is costed for all its rows, which passes the JIT threshold, and
        // compiling then took 50 to 300 ms of a page that reads in one.
        // Every statement is planned for its values: a kept statement
        // would otherwise settle on a generic plan after a few runs, which
        // for a prefix of one character sorts every row it matches instead
        // of walking the index of the list's order, and counts an empty
        // period, or fills a period's temporary table, by the plan of an
        // average one. A statement by key pays a few hundredths of a
        // millisecond to be planned each time, well below its round trip.
        // upper(), lower() and ILIKE change only ASCII letters under the C
        // character type: "são" would stay "SãO" and accented searches miss.
        const QString ctype = scalar(QStringLiteral(
            "SELECT current_setting('lc_ctype'), set_config('client_min_messages', 'warning', false), "
            "set_config('jit', 'off', false), set_config('plan_cache_mode', 'force_custom_plan', false)")).toString();
        if (ctype == QLatin1String("C") || ctype == QLatin1String("POSIX")) {
            db = QSqlDatabase(); // the last handle, so that close() can remove the connection
            close();
            throw DbError(QStringLiteral("The PostgreSQL database %1 was created with LC_CTYPE=%2; accented letters "
                                         "would not compare. Create it with a UTF-8 character type (for example "
                                         "LC_CTYPE=pt_BR.UTF-8 or C.UTF-8).").arg(settings.database, ctype));
        }
    }
}

QSqlDatabase Connection::listDatabase(const QString& sql, int* reader)
{
    *reader = -1;
    // A connection of the session found lost renews them all, the readers
    // by their generation: an idle one the server ended with the others
    // would otherwise be found dead only as a later list takes it.
    reconnectIfLost();
    if (depth_ > 0 || settings_.readOnly || sql.contains(QLatin1String("tmp_"), Qt::CaseInsensitive))
        return database();
    size_t i = 0;
    while (i < readers_.size() && readerBusy_[i])
        ++i;
    ConnectionSettings s = settings_;
    s.readOnly = true;
    if (i == readers_.size()) {
        auto r = std::make_unique<Connection>();
        r->clock_ = &fixedClock_;
        r->open(s);
        r->generation_ = generation_;
        readers_.push_back(std::move(r));
        readerBusy_.push_back(false);
    } else if (Connection& r = *readers_[i]; r.lost_ || r.generation_ != generation_) {
        // Its server session ended, or this connection's did.
        try {
            r.open(s);
        } catch (const DbError& e) {
            r.lost_ = true;
            throw DbError(lostBecause(e.message()));
        }
        r.generation_ = generation_;
    }
    readerBusy_[i] = true;
    *reader = int(i);
    return readers_[i]->database();
}

std::shared_ptr<QSqlQuery> Connection::readerStatement(int reader, const QString& sql)
{
    if (reader < 0 || size_t(reader) >= readers_.size())
        return nullptr;
    Connection& r = *readers_[size_t(reader)];
    // A screen's lists are a few statements; past that the oldest are not
    // worth tracking one by one.
    constexpr int kMaxListStatements = 64;
    if (engine() == Engine::SQLite && readsEveryColumn(sql) && schemaMoved(&r, r.sqliteHandle()))
        r.listStatements_.clear();
    auto it = r.listStatements_.find(sql);
    if (it != r.listStatements_.end())
        return it.value();
    auto q = std::make_shared<QSqlQuery>(r.database());
    q->setForwardOnly(true);
    if (!q->prepare(sql))
        return nullptr;
    if (r.listStatements_.size() >= kMaxListStatements)
        r.listStatements_.clear();
    r.listStatements_.insert(sql, q);
    return q;
}

std::shared_ptr<QSqlQuery> Connection::keptStatement(int reader, const QString& sql)
{
    if (reader >= 0)
        return readerStatement(reader, sql);
    constexpr int kMaxCursorStatements = 64;
    if (engine() == Engine::SQLite && readsEveryColumn(sql) && schemaMoved(this, sqliteHandle())) {
        cursorStatements_.clear();
        stmtCache_.clear();
    }
    auto it = cursorStatements_.find(sql);
    if (it != cursorStatements_.end()) {
        // Held by a cursor still open over it: that one keeps it.
        if (it.value().use_count() > 1)
            return nullptr;
        return it.value();
    }
    if (!open_ || sql.contains(QLatin1String("tmp_"), Qt::CaseInsensitive))
        return nullptr;
    auto q = std::make_shared<QSqlQuery>(database());
    // As a cursor on this connection reads (see ListCursor::start).
    q->setForwardOnly(engine() == Engine::SQLite);
    if (!q->prepare(sql))
        return nullptr;
    if (begun_)
        heldInUnit_.insert(sql);
    if (cursorStatements_.size() >= kMaxCursorStatements) {
        // Let go of those no cursor holds; one still held stays with its cursor.
        for (auto old = cursorStatements_.begin(); old != cursorStatements_.end();)
            old = old.value().use_count() > 1 ? std::next(old) : cursorStatements_.erase(old);
    }
    cursorStatements_.insert(sql, q);
    return q;
}

QString Connection::lostMessage()
{
    return ui::translate(QStringLiteral("A conexão com o servidor foi perdida. Faça a operação de novo."));
}

QString Connection::lostBecause(const QString& why)
{
    const QString lost = lostMessage();
    const QString rest = why.startsWith(lost) ? why.mid(lost.size()).trimmed() : why.trimmed();
    return rest.isEmpty() ? lost : lost + QStringLiteral("\n") + rest;
}

QString Connection::lostTablesMessage()
{
    return ui::translate(QStringLiteral("A conexão com o servidor foi perdida, e com ela a lista de trabalho desta "
                                        "tela. Feche a tela e abra-a de novo."));
}

bool Connection::gone(const QSqlError& e)
{
    if (lost_)
        return true;
    if (engine() != Engine::PostgreSQL || !open_)
        return false;
    // Class 08 (connection exception), or the server ending the session:
    // an administrator (57P01), a shutdown (57P02), not accepting (57P03).
    const QString code = e.nativeErrorCode();
    bool dead = code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01")
        || code == QLatin1String("57P02") || code == QLatin1String("57P03");
    if (!dead) {
        pg_conn* pg = pgHandle(database());
        dead = !pg || PQstatus(pg) == CONNECTION_BAD;
    }
    lost_ = dead;
    return dead;
}

QString Connection::failure(const QSqlError& e, const QString& text)
{
    // A statement over a session table met the connection lost: the table
    // went with it, and doing the operation again cannot bring it back.
    if (gone(e)) {
        for (const QString& table : std::as_const(sessionTables_))
            if (text.contains(table, Qt::CaseInsensitive))
                return lostTablesMessage();
        return lostMessage();
    }
    QString t = errorText(e);
    // A statement over a session table the server dropped with a connection
    // lost before.
    for (const QString& table : std::as_const(lostSessionTables_))
        if (t.contains(table, Qt::CaseInsensitive))
            return lostTablesMessage();
    if (t.isEmpty())
        t = ui::translate(QStringLiteral("O banco de dados recusou a operação sem dar o motivo."));
    return t;
}

QString Connection::failureText(int reader, const QString& message, const QString& text)
{
    if (reader < 0 || size_t(reader) >= readers_.size())
        return failure(QSqlError(QString(), message), text);
    Connection& r = *readers_[size_t(reader)];
    if (!r.gone()) {
        const QString t = message.trimmed();
        return t.isEmpty() ? failure(QSqlError()) : t;
    }
    // A list reader's server session ended: the session's others most
    // likely with it, idle ones found out only as they are used, so the
    // next action opens them all again. Inside a unit the unit's own
    // statements tell.
    if (!begun_ && open_ && engine() == Engine::PostgreSQL)
        lost_ = true;
    return lostMessage();
}

void Connection::noteSessionTable(const QString& name, bool made)
{
    const QString table = name.toLower();
    if (made) {
        sessionTables_.insert(table);
        lostSessionTables_.remove(table);
    } else {
        sessionTables_.remove(table);
    }
}

void Connection::reconnectIfLost()
{
    if (!lost_ || depth_ > 0)
        return;
    // Opening it again from inside its opening would start over without end.
    if (opening_)
        throw DbError(lostMessage());
    reconnect();
}

void Connection::actionStarts()
{
    ++actionSerial;
}

void Connection::reconnect()
{
    // One attempt an action: a server that could not be reached a moment
    // ago is not waited for again before the user acts again.
    if (failedIn_ == actionSerial)
        throw DbError(lostBecause(failedWhy_));
    // What outlives the server's session: the open queries that save through
    // this connection and the list readers (one may still be held by a list:
    // each opens again as it is next taken).
    std::set<Query*> editors = std::move(editors_);
    auto readers = std::move(readers_);
    auto busy = std::move(readerBusy_);
    const QSet<QString> tables = lostSessionTables_ + sessionTables_;
    const auto giveBack = [&] {
        editors_ = std::move(editors);
        readers_ = std::move(readers);
        readerBusy_ = std::move(busy);
    };
    try {
        open(ConnectionSettings(settings_));
    } catch (const DbError& e) {
        giveBack();
        lost_ = true;
        lostSessionTables_ = tables;
        failedIn_ = actionSerial;
        failedWhy_ = e.message();
        throw DbError(lostBecause(failedWhy_));
    }
    failedIn_ = 0;
    giveBack();
    ++generation_;
    lostSessionTables_ = tables;
}

void Connection::letGo(int reader, const QString& text)
{
    if (reader < 0)
        cursorStatements_.remove(text);
    else if (size_t(reader) < readers_.size())
        readers_[size_t(reader)]->listStatements_.remove(text);
}

bool Connection::runKept(int reader, QSqlQuery& q, const QString& text, const std::function<void(QSqlQuery&)>& bind,
                         bool fresh)
{
    if (reader >= 0 && size_t(reader) < readers_.size())
        return readers_[size_t(reader)]->runKept(q, text, bind, fresh, false);
    return runKept(q, text, bind, fresh, false);
}

namespace {

// A statement whose answer is rows: the one kind a change of its tables'
// columns makes PostgreSQL refuse once prepared.
bool returnsRows(const QString& text)
{
    const QStringView t = QStringView(text).trimmed();
    return t.startsWith(QLatin1String("select"), Qt::CaseInsensitive)
        || t.startsWith(QLatin1String("with"), Qt::CaseInsensitive) || t.startsWith(QLatin1Char('('))
        || t.startsWith(QLatin1String("values"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("returning"), Qt::CaseInsensitive);
}

// The engine refused a prepared statement because a table it reads changed
// since: PostgreSQL's feature_not_supported ("cached plan must not change
// result type"), SQLite's SQLITE_SCHEMA.
bool tableChanged(const QSqlError& e, Engine engine)
{
    const QString code = e.nativeErrorCode();
    return engine == Engine::PostgreSQL ? code == QLatin1String("0A000") : code == QLatin1String("17");
}

} // namespace

bool Connection::keptSavepoint()
{
    // One at a time: the one before, still open at this level, is released
    // in the same round trip.
    QSqlQuery sp(database());
    const bool ok = sp.exec(keptSavepoint_ == savepoints_ + 1
                                ? QStringLiteral("RELEASE SAVEPOINT truck_kept; SAVEPOINT truck_kept")
                                : QStringLiteral("SAVEPOINT truck_kept"));
    keptSavepoint_ = ok ? savepoints_ + 1 : 0;
    if (!ok)
        lastError_ = failure(sp.lastError());
    return ok;
}

bool Connection::runKept(QSqlQuery& q, const QString& text, const std::function<void(QSqlQuery&)>& bind, bool fresh,
                         bool unitsFirst)
{
    return runKept(text, fresh, unitsFirst, [&](bool again, QSqlError* error) {
        if (!again || q.prepare(text)) {
            bind(q);
            if (q.exec())
                return true;
        }
        *error = q.lastError();
        return false;
    });
}

bool Connection::runKept(const QString& text, bool fresh, bool unitsFirst, const Attempt& attempt)
{
    const bool pgUnit = engine() == Engine::PostgreSQL && depth_ > 0 && begun_;
    const bool guarded = pgUnit && !fresh && !unitsFirst && !heldInUnit_.contains(text) && returnsRows(text);
    if (guarded && !keptSavepoint())
        return false;
    QSqlError error;
    bool ok = attempt(false, &error);
    if (!ok && tableChanged(error, engine())) {
        // Back to where the unit stood before the statement: its savepoint,
        // or, for the unit's first statement, a unit begun anew.
        bool again = true;
        if (pgUnit) {
            if (guarded) {
                QSqlQuery back(database());
                again = back.exec(QStringLiteral("ROLLBACK TO SAVEPOINT truck_kept"));
            } else {
                again = unitsFirst && unitStatement(UnitStatement::Rollback) && unitStatement(UnitStatement::Begin);
            }
        }
        if (again)
            ok = attempt(true, &error);
    }
    if (!ok)
        lastError_ = failure(error, text);
    else if (pgUnit)
        heldInUnit_.insert(text);
    return ok;
}

void Connection::releaseReader(int reader)
{
    if (reader >= 0 && size_t(reader) < readerBusy_.size())
        readerBusy_[size_t(reader)] = false;
    // The last list let go: the checkpoint it held back runs now, so the
    // next save starts the WAL over. Inside a unit it waits for the commit.
    if (checkpointOwed_ && open_ && depth_ == 0
        && std::find(readerBusy_.begin(), readerBusy_.end(), true) == readerBusy_.end()) {
        if (sqlite3* h = sqliteHandle())
            checkpoint(h, "main", walFrames_);
    }
}

int Connection::walCommitted(void* self, sqlite3* handle, const char* schema, int frames)
{
    auto* c = static_cast<Connection*>(self);
    if (frames < c->walFrames_)
        c->checkpointAt_ = kCheckpointFrames; // the WAL started over
    c->walFrames_ = frames;
    const bool listsLetGo = std::find(c->readerBusy_.begin(), c->readerBusy_.end(), true) == c->readerBusy_.end();
    if (frames >= c->checkpointAt_ || (c->checkpointOwed_ && listsLetGo))
        c->checkpoint(handle, schema, frames);
    return SQLITE_OK;
}

// A passive checkpoint, as the engine's own: it waits for no one. One that
// a list's snapshot stopped short is owed, and tried again after as many
// frames more or when the lists let go.
void Connection::checkpoint(sqlite3* handle, const char* schema, int frames)
{
    int log = 0, copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(handle, schema, SQLITE_CHECKPOINT_PASSIVE, &log, &copied);
    checkpointOwed_ = rc != SQLITE_OK || copied < log;
    checkpointAt_ = checkpointOwed_ ? frames + kCheckpointFrames : kCheckpointFrames;
}

void Connection::close()
{
    readers_.clear();
    readerBusy_.clear();
    checkpointOwed_ = false;
    open_ = false;
    stmtCache_.clear();
    listStatements_.clear();
    cursorStatements_.clear();
    scalarTypes_.clear();
    oneShot_.reset();
    // The engine's own statements go before the driver closes its handle.
    forgetSqliteWrites();
    for (sqlite3_stmt*& u : unitStatements_)
        u = (sqlite3_finalize(u), nullptr);
    sqlite_ = nullptr;
    forgetSchemaSeen(this);
    cursors_.clear();
    editors_.clear();
    depth_ = 0;
    doomed_ = false;
    begun_ = false;
    failed_ = false;
    savepoints_ = 0;
    keptSavepoint_ = 0;
    heldInUnit_.clear();
    undo_.clear();
    lost_ = false;
    sessionTables_.clear();
    lostSessionTables_.clear();
    if (QSqlDatabase::contains(name_)) {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
}

sqlite3* Connection::sqliteHandle() const
{
    if (sqlite_)
        return sqlite_;
    const QSqlDatabase db = database();
    const QVariant v = db.isValid() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

bool Connection::sqliteReadOnly()
{
    const QVariant v = database().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return false;
    return sqlite3_db_readonly(*static_cast<sqlite3* const*>(v.constData()), "main") == 1;
}

void Connection::registerSqliteFunctions()
{
    sqlite3* h = sqliteHandle();
    if (!h)
        throw DbError(QStringLiteral("SQLite handle not available"));
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(h, "upper", 1, det, nullptr, fnUpper, nullptr, nullptr);
    sqlite3_create_function(h, "lower", 1, det, nullptr, fnLower, nullptr, nullptr);
    sqlite3_create_function(h, "like", 2, det, nullptr, fnLike, nullptr, nullptr);
    sqlite3_create_function(h, "like", 3, det, nullptr, fnLike, nullptr, nullptr);
    sqlite3_create_function(h, "getdate", 0, SQLITE_UTF8, clock_, fnGetDate, nullptr, nullptr);
    // Byte order under PostgreSQL's name for it, so the prefix-search indexes
    // and conditions are written once for both engines.
    sqlite3_create_collation_v2(h, "C", SQLITE_UTF8, nullptr, byteCompare, nullptr);
    // The collation every text column of the layouts declares; SQLite frees the
    // collator with the connection.
    auto* collator = new QCollator(QLocale(QLocale::Portuguese, QLocale::Brazil));
    if (sqlite3_create_collation_v2(h, "PTBR", SQLITE_UTF8, collator, ptbrCompare, deleteCollator) != SQLITE_OK) {
        delete collator;
        throw DbError(QStringLiteral("Could not register the PTBR collation: %1").arg(QString::fromUtf8(sqlite3_errmsg(h))));
    }
}

void Connection::rawExec(const QString& sql)
{
    QSqlQuery q(database());
    if (!q.exec(sql)) {
        lastError_ = failure(q.lastError());
        throw DbError(lastError_);
    }
}

bool Connection::unitStatement(UnitStatement which)
{
    static const char* const texts[] = {"BEGIN", "COMMIT", "ROLLBACK"};
    const int i = int(which);
    if (engine() != Engine::SQLite) {
        QSqlQuery q(database());
        if (q.exec(QString::fromLatin1(texts[i])))
            return true;
        lastError_ = failure(q.lastError());
        return false;
    }
    sqlite3* h = sqliteHandle();
    sqlite3_stmt*& q = unitStatements_[i];
    // A unit takes the writer lock at once: its reads are then the last
    // word until its commit, and it never fails half-way for a writer that
    // came in between.
    int rc = q || !h ? SQLITE_OK
                     : sqlite3_prepare_v3(h, which == UnitStatement::Begin ? "BEGIN IMMEDIATE" : texts[i], -1,
                                          SQLITE_PREPARE_PERSISTENT, &q, nullptr);
    if (rc == SQLITE_OK && q) {
        rc = sqlite3_step(q);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    } else if (rc == SQLITE_OK) {
        rc = SQLITE_MISUSE; // no handle
    }
    if (rc != SQLITE_OK)
        lastError_ = failure(sqliteError(h, rc));
    if (q)
        sqlite3_reset(q);
    return rc == SQLITE_OK;
}

int Connection::execCompiled(const CompiledSql& stmt, const std::function<QVariant(const QString&)>& value,
                             QSqlQuery** keep)
{
    return execBound(stmt, [&](int i) { return value(stmt.params[i]); }, keep);
}

sqlite3_stmt* Connection::sqliteWrite(const QString& text, bool* fresh)
{
    *fresh = false;
    const auto it = sqliteWrites_.constFind(text);
    if (it != sqliteWrites_.constEnd())
        return *it;
    sqlite3* h = sqliteHandle();
    if (!h)
        return nullptr;
    const QByteArray utf8 = text.toUtf8();
    sqlite3_stmt* s = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(h, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &s, &tail) != SQLITE_OK)
        return nullptr; // the driver prepares it and reports
    // Rows, or a second statement: the driver's.
    if (!s || sqlite3_column_count(s) > 0 || !QByteArray(tail).trimmed().isEmpty()) {
        sqlite3_finalize(s);
        s = nullptr;
    }
    // A bounded number, as the driver's statements are (see forgetStatement).
    constexpr int kMaxWrites = 256;
    if (sqliteWrites_.size() >= kMaxWrites)
        forgetSqliteWrites();
    sqliteWrites_.insert(text, s);
    *fresh = s != nullptr;
    return s;
}

void Connection::forgetSqliteWrites()
{
    for (sqlite3_stmt* s : std::as_const(sqliteWrites_))
        sqlite3_finalize(s);
    sqliteWrites_.clear();
}

void Connection::forgetStatement(const QString& text)
{
    stmtCache_.remove(text);
    if (sqlite3_stmt* s = sqliteWrites_.take(text))
        sqlite3_finalize(s);
}

namespace {

// An ALTER or DROP: what may change the columns a kept statement reads.
bool changesTables(const QString& text)
{
    const QStringView t = QStringView(text).trimmed();
    return t.startsWith(QLatin1String("alter"), Qt::CaseInsensitive)
        || t.startsWith(QLatin1String("drop"), Qt::CaseInsensitive);
}

} // namespace

int Connection::execBound(const CompiledSql& stmt, const std::function<QVariant(int)>& valueAt, QSqlQuery** keep)
{
    reconnectIfLost();
    if (!open_)
        throw DbError(QStringLiteral("Database not connected"));
    if (doomed_ || failed_)
        throw DbError(QStringLiteral("Transaction rolled back"));
    // The unit's BEGIN goes out with this statement: nothing of the unit to
    // lose if it must begin again.
    const bool unitsFirst = depth_ > 0 && !begun_;
    ensureBegun();
    ++statements_;
    if (stmt.params.isEmpty()) {
        // Statements without parameters run as they are: PostgreSQL cannot
        // prepare DDL, and there is nothing to bind.
        if (changesTables(stmt.text)) {
            // A list's statement kept over a table altered or dropped would
            // give its old columns (PostgreSQL refuses to run it): the next
            // open prepares it anew.
            cursorStatements_.clear();
        }
        auto q = std::make_shared<QSqlQuery>(database());
        q->setForwardOnly(true);
        if (!q->exec(stmt.text)) {
            lastError_ = failure(q->lastError(), stmt.text);
            failUnit();
            throw DbError(lastError_);
        }
        const int rows = q->isSelect() ? -1 : q->numRowsAffected();
        if (keep) {
            oneShot_ = q;
            *keep = q.get();
        }
        return rows;
    }
    if (engine() == Engine::SQLite && !keep) {
        bool fresh = false;
        if (sqlite3_stmt* s = sqliteWrite(stmt.text, &fresh)) {
            // The values live until the step is done: text is bound in place.
            QVarLengthArray<QVariant, 16> values;
            for (int i = 0; i < stmt.params.size(); ++i)
                values.append(valueAt(i));
            sqlite3* h = sqliteHandle();
            int rows = 0;
            const bool ok = runKept(stmt.text, fresh, unitsFirst, [&](bool again, QSqlError* error) {
                if (again) {
                    forgetStatement(stmt.text);
                    bool anew = false;
                    s = sqliteWrite(stmt.text, &anew);
                    if (!s) {
                        *error = sqliteError(h, sqlite3_errcode(h));
                        return false;
                    }
                }
                int rc = SQLITE_OK;
                for (int i = 0; i < values.size() && rc == SQLITE_OK; ++i)
                    rc = bindSqlite(s, i + 1, values[i]);
                if (rc == SQLITE_OK)
                    rc = sqlite3_step(s);
                const bool done = rc == SQLITE_DONE;
                if (done)
                    rows = sqlite3_changes(h);
                else
                    *error = sqliteError(h, rc);
                sqlite3_reset(s);
                sqlite3_clear_bindings(s);
                return done;
            });
            if (!ok) {
                // Not kept: the next run prepares it anew.
                forgetStatement(stmt.text);
                failUnit();
                throw DbError(lastError_);
            }
            return rows;
        }
    }
    if (engine() == Engine::SQLite && readsEveryColumn(stmt.text) && stmtCache_.contains(stmt.text)
        && schemaMoved(this, sqliteHandle())) {
        stmtCache_.clear();
        cursorStatements_.clear();
    }
    auto& slot = stmtCache_[stmt.text];
    const bool fresh = !slot;
    if (fresh) {
        auto q = std::make_shared<QSqlQuery>(database());
        q->setForwardOnly(true);
        if (!q->prepare(stmt.text)) {
            lastError_ = failure(q->lastError(), stmt.text);
            stmtCache_.remove(stmt.text);
            failUnit();
            throw DbError(lastError_);
        }
        slot = q;
    }
    std::shared_ptr<QSqlQuery> q = slot; // keep alive even if the cache is cleared
    const auto bind = [&](QSqlQuery& s) {
        for (int i = 0; i < stmt.params.size(); ++i)
            s.bindValue(i, valueAt(i));
    };
    if (!runKept(*q, stmt.text, bind, fresh, unitsFirst)) {
        q->finish();
        // Not kept: the next run prepares it anew.
        if (stmtCache_.value(stmt.text) == q)
            stmtCache_.remove(stmt.text);
        failUnit();
        throw DbError(lastError_);
    }
    const int rows = q->isSelect() ? -1 : q->numRowsAffected();
    if (keep)
        *keep = q.get();
    else
        q->finish();
    return rows;
}


namespace {

// Each parameter's engine value by its name, from `params`.
std::function<QVariant(const QString&)> valueByName(const Catalog* catalog, const ParamList& params, Engine engine)
{
    return [catalog, &params, engine](const QString& name) {
        for (const auto& p : params)
            if (p.first.compare(name, Qt::CaseInsensitive) == 0)
                return bindParam(catalog, name, p.second, engine);
        return QVariant();
    };
}

} // namespace

QVariant Connection::firstValue(QSqlQuery& q, const QString& text)
{
    QVariant v;
    if (q.next()) {
        auto it = scalarTypes_.constFind(text);
        if (it == scalarTypes_.constEnd()) {
            const QString col = q.record().fieldName(0);
            it = scalarTypes_.insert(text, catalog_ ? catalog_->columnType(col) : FieldType::Unknown);
        }
        v = fromEngine(q.value(0), *it);
    }
    q.finish();
    return v;
}

int Connection::exec(const QString& sql, const ParamList& params)
{
    return execCompiled(compile(sql), valueByName(catalog_, params, engine()));
}

QVariant Connection::scalar(const QString& sql, const ParamList& params)
{
    const CompiledSql stmt = compile(sql);
    QSqlQuery* q = nullptr;
    execCompiled(stmt, valueByName(catalog_, params, engine()), &q);
    return firstValue(*q, stmt.text);
}

int Connection::countRows(const CompiledSql& stmt, const ParamList& params)
{
    QSqlQuery* q = nullptr;
    execCompiled(stmt, valueByName(catalog_, params, engine()), &q);
    int rows = 0;
    while (q->next())
        ++rows;
    q->finish();
    return rows;
}

QVariant Connection::readerScalar(const QString& sql, const ParamList& params)
{
    const CompiledSql stmt = compile(sql);
    int reader = -1;
    listDatabase(stmt.text, &reader);
    if (reader < 0)
        return scalar(sql, params);
    struct Release {
        Connection& c;
        int reader;
        ~Release() { c.releaseReader(reader); }
    } release{*this, reader};
    ++statements_;
    std::shared_ptr<QSqlQuery> q = readerStatement(reader, stmt.text);
    if (!q) {
        q = std::make_shared<QSqlQuery>(readers_[size_t(reader)]->database());
        q->setForwardOnly(true);
        if (!q->prepare(stmt.text)) {
            lastError_ = failureText(reader, errorText(q->lastError()));
            throw DbError(lastError_);
        }
    }
    const auto value = valueByName(catalog_, params, engine());
    const auto bind = [&](QSqlQuery& s) {
        for (int i = 0; i < stmt.params.size(); ++i)
            s.bindValue(i, value(stmt.params[i]));
    };
    if (!runKept(reader, *q, stmt.text, bind)) {
        lastError_ = failureText(reader, errorText(q->lastError()));
        q->finish();
        letGo(reader, stmt.text);
        throw DbError(lastError_);
    }
    return firstValue(*q, stmt.text);
}

void Connection::begin()
{
    if (doomed_)
        throw DbError(QStringLiteral("Transaction rolled back"));
    reconnectIfLost();
    if (depth_ == 0) {
        begun_ = false;
        failed_ = false;
        savepoints_ = 0;
        ++unitSerial_;
    }
    ++depth_;
}

void Connection::ensureBegun()
{
    if (depth_ == 0 || begun_)
        return;
    if (engine() == Engine::SQLite) {
        // On SQLite a query still stepping through its rows would see this
        // unit's writes and lose its pending reads at a rollback: lists
        // open now keep the rows as they were before the unit.
        drainCursors();
    }
    if (!unitStatement(UnitStatement::Begin))
        throw DbError(lastError_);
    begun_ = true;
}

void Connection::failUnit()
{
    if (depth_ > 0 && savepoints_ == 0)
        failed_ = true;
}

void Connection::onRollback(std::function<void()> undo)
{
    if (depth_ > 0)
        undo_.push_back(std::move(undo));
}

void Connection::endUnit(bool committed)
{
    begun_ = false;
    failed_ = false;
    savepoints_ = 0;
    keptSavepoint_ = 0;
    heldInUnit_.clear();
    std::vector<std::function<void()>> undo;
    undo.swap(undo_);
    if (committed)
        return;
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
        try {
            (*it)();
        } catch (...) {
        }
    }
}

void Connection::commit()
{
    if (depth_ == 0)
        throw DbError(QStringLiteral("No transaction is active"));
    --depth_;
    if (doomed_) {
        if (depth_ == 0)
            doomed_ = false;
        throw DbError(QStringLiteral("Transaction rolled back"));
    }
    if (depth_ > 0)
        return;
    if (!begun_) {
        endUnit(true);
        return;
    }
    if (failed_) {
        if (engine() == Engine::SQLite)
            drainCursors();
        const QString why = lastError_;
        unitStatement(UnitStatement::Rollback);
        lastError_ = why;
        endUnit(false);
        throw DbError(QStringLiteral("Transaction rolled back") + (why.isEmpty() ? QString() : QStringLiteral(": ") + why));
    }
    // PostgreSQL's through the driver: it answers COMMIT with ROLLBACK when
    // the transaction was aborted, and only the driver tells that reply apart.
    bool committed = false;
    if (engine() == Engine::SQLite) {
        committed = unitStatement(UnitStatement::Commit);
    } else {
        QSqlDatabase db = database();
        committed = db.commit();
        if (!committed)
            lastError_ = failure(db.lastError());
    }
    if (!committed) {
        // The first failure is the one to tell: an engine that rolled the
        // unit back itself (SQLite on a full disk) refuses the ROLLBACK
        // that follows, in words of its own.
        const QString why = lastError_.isEmpty() ? QStringLiteral("Transaction rolled back") : lastError_;
        if (engine() == Engine::SQLite)
            drainCursors();
        unitStatement(UnitStatement::Rollback);
        lastError_ = why;
        endUnit(false);
        throw DbError(lastError_);
    }
    endUnit(true);
}

void Connection::rollback()
{
    if (depth_ == 0)
        return;
    --depth_;
    if (!doomed_) {
        if (begun_) {
            if (engine() == Engine::SQLite)
                drainCursors();
            unitStatement(UnitStatement::Rollback);
        }
        endUnit(false);
        doomed_ = depth_ > 0;
    } else if (depth_ == 0) {
        doomed_ = false;
    }
}

bool Connection::tryWork(const std::function<void()>& work, QString* error)
{
    if (depth_ == 0 || doomed_ || failed_) {
        try {
            work();
            return true;
        } catch (const DbError& e) {
            if (error) *error = e.message();
            return false;
        }
    }
    ensureBegun();
    const QString sp = QStringLiteral("sp_%1").arg(++savepointSeq_);
    rawExec(QStringLiteral("SAVEPOINT ") + sp);
    ++savepoints_;
    struct Level {
        int& n;
        ~Level() { --n; }
    };
    try {
        {
            Level level{savepoints_};
            work();
        }
        rawExec(QStringLiteral("RELEASE SAVEPOINT ") + sp);
        // A kept statement's savepoint made inside went with it.
        if (keptSavepoint_ > savepoints_ + 1)
            keptSavepoint_ = 0;
        return true;
    } catch (const DbError& e) {
        if (error) *error = e.message();
        if (engine() == Engine::SQLite)
            drainCursors();
        if (keptSavepoint_ > savepoints_ + 1)
            keptSavepoint_ = 0;
        // The tables read inside are no longer held.
        heldInUnit_.clear();
        try {
            rawExec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + sp);
            rawExec(QStringLiteral("RELEASE SAVEPOINT ") + sp);
        } catch (const DbError&) {
            failUnit();
        }
        return false;
    }
}

void Connection::setFixedClock(const QDateTime& at)
{
    fixedClock_ = at;
    applyClockSetting();
}

void Connection::clearFixedClock()
{
    fixedClock_ = QDateTime();
    applyClockSetting();
}

void Connection::applyClockSetting()
{
    if (!isOpen() || engine() != Engine::PostgreSQL)
        return;
    exec(QStringLiteral("SELECT set_config('truck.clock', :at, false)"),
         {{QStringLiteral("at"), clock_->isValid() ? isoDateTime(*clock_) : QString()}});
    for (const auto& r : readers_)
        r->applyClockSetting();
}

QDateTime Connection::serverNow()
{
    const QVariant v = scalar(QStringLiteral("SELECT GETDATE()"));
    return v.toDateTime();
}

void Connection::drainCursors()
{
    const std::set<Query*> open = cursors_;
    for (Query* q : open)
        q->fetchAll();
}

} // namespace db

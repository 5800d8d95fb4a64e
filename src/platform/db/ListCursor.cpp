#include "ListCursor.h"

#include "Connection.h"
#include "Errors.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QDataStream>
#include <QIODevice>
#include <QRegularExpression>
#include <QSqlQuery>
#include <atomic>
#include <libpq-fe.h>
#include <vector>

namespace db {

namespace {

constexpr int kFirstBatch = ListCursor::firstPageRows;
constexpr int kLargestBatch = 20000;

// "?" placeholders (outside quotes) as libpq's "$1", "$2", ...
QByteArray numberedPlaceholders(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    QChar quote;
    int n = 0;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
            continue;
        }
        out += c;
    }
    return out.toUtf8();
}

// An engine value as libpq's text form (binary for byte arrays); the server
// infers each parameter's type from where it stands, as for any prepared
// statement.
struct PgParams {
    std::vector<QByteArray> text;
    std::vector<const char*> values;
    std::vector<int> lengths, formats;

    explicit PgParams(const QVariantList& in)
    {
        text.reserve(size_t(in.size()));
        for (const QVariant& v : in) {
            int format = 0;
            bool null = !v.isValid() || v.isNull();
            QByteArray t;
            if (!null) {
                switch (v.metaType().id()) {
                case QMetaType::Bool:
                    t = v.toBool() ? "t" : "f";
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    t = QByteArray::number(v.toDouble(), 'g', 17);
                    break;
                case QMetaType::QDate:
                    t = isoDate(v.toDate()).toUtf8();
                    break;
                case QMetaType::QDateTime:
                    t = isoDateTime(v.toDateTime()).toUtf8();
                    break;
                case QMetaType::QTime:
                    t = v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toUtf8();
                    break;
                case QMetaType::QByteArray:
                    t = v.toByteArray();
                    format = 1;
                    break;
                default:
                    t = v.toString().toUtf8();
                }
            }
            text.push_back(null ? QByteArray() : t);
            formats.push_back(format);
            lengths.push_back(int(t.size()));
        }
        // The pointers only once `text` no longer moves.
        for (size_t i = 0; i < text.size(); ++i) {
            const QVariant& v = in[int(i)];
            values.push_back(v.isValid() && !v.isNull() ? text[i].constData() : nullptr);
        }
    }
};

// Takes whatever answers are still due on the connection (a rollback sent
// and not awaited).
void takeAnswers(PGconn* pg)
{
    while (PGresult* r = PQgetResult(pg))
        PQclear(r);
}

void rollbackUnawaited(PGconn* pg)
{
    takeAnswers(pg);
    if (PQsendQuery(pg, "ROLLBACK") != 1)
        takeAnswers(pg);
}

// Opens the reader's transaction (`begin`) and declares the cursor in one
// round trip; the error text, empty when all went through.
QString beginAndDeclare(PGconn* pg, const char* begin, const QByteArray& declare, const PgParams& p,
                        const char* setting = nullptr)
{
    takeAnswers(pg);
    QString message;
    auto failed = [&](const char* text) {
        if (message.isEmpty())
            message = QString::fromUtf8(text).trimmed();
    };
    if (PQenterPipelineMode(pg) != 1) {
        failed(PQerrorMessage(pg));
        return message;
    }
    const bool sent = PQsendQueryParams(pg, begin, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1
        && (!setting || PQsendQueryParams(pg, setting, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1)
        && PQsendQueryParams(pg, declare.constData(), int(p.values.size()), nullptr, p.values.data(),
                             p.lengths.data(), p.formats.data(), 0)
            == 1
        && PQpipelineSync(pg) == 1;
    if (!sent)
        failed(PQerrorMessage(pg));
    // Each statement's answer ends with a null result; the sync's ends all.
    for (int nulls = 0; sent;) {
        PGresult* r = PQgetResult(pg);
        if (!r) {
            if (++nulls > 1 || PQstatus(pg) != CONNECTION_OK)
                break;
            continue;
        }
        nulls = 0;
        const ExecStatusType status = PQresultStatus(r);
        if (status == PGRES_PIPELINE_SYNC) {
            PQclear(r);
            break;
        }
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_PIPELINE_ABORTED) {
            const char* primary = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
            failed(primary ? primary : PQerrorMessage(pg));
        }
        PQclear(r);
    }
    PQexitPipelineMode(pg);
    return message;
}

// Declares the cursor `name` over `text` (`how`: the words between the
// name and the statement) in a statement of its own; the error text, empty
// when it went through.
QString declareAlone(PGconn* pg, const QString& name, const char* how, const QString& text, const QVariantList& values)
{
    const PgParams p(values);
    const QByteArray sql = "DECLARE " + name.toLatin1() + how + numberedPlaceholders(text);
    PGresult* r = PQexecParams(pg, sql.constData(), int(p.values.size()), nullptr, p.values.data(), p.lengths.data(),
                               p.formats.data(), 0);
    const bool ok = r && PQresultStatus(r) == PGRES_COMMAND_OK;
    const QString message = ok ? QString() : QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(pg)).trimmed();
    PQclear(r);
    return message;
}

// An ordered SELECT that a LIMIT may end: its last ORDER BY stands outside
// every parenthesis and quote, it names no limit of its own, and its rows do
// not depend on the moment they are read (the page and the whole statement
// must give the same rows for the page's rows to be recognised).
bool pageable(const QString& text)
{
    static const QRegularExpression select(QStringLiteral("^\\s*select\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression refused(
        QStringLiteral("\\b(limit|offset|fetch|now|random|randomblob|getdate|current_date|current_time|"
                       "current_timestamp|changes|last_insert_rowid)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (!select.match(text).hasMatch() || refused.match(text).hasMatch())
        return false;
    int last = -1;
    for (auto it = orderBy.globalMatch(text); it.hasNext();)
        last = int(it.next().capturedStart());
    if (last < 0)
        return false;
    int depth = 0;
    QChar quote;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (i == last && (depth != 0 || !quote.isNull()))
            return false;
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            if (--depth < 0)
                return false;
        } else if (c == QLatin1Char(';') && !text.mid(i + 1).trimmed().isEmpty()) {
            return false;
        }
    }
    return depth == 0 && quote.isNull();
}

// Statement text without the semicolons that may end it.
QString listTextWithoutEnd(const QString& text)
{
    QString t = text.trimmed();
    while (t.endsWith(QLatin1Char(';')))
        t = t.chopped(1).trimmed();
    return t;
}

} // namespace

ListCursor::ListCursor(Connection& conn, const CompiledSql& stmt, const QVariantList& values, int firstRows,
                       Order order)
    : conn_(conn), firstBatch_(firstRows > 0 ? firstRows : kFirstBatch), order_(order)
{
    start(stmt, values);
}

ListCursor::ListCursor(Connection& conn, const CompiledSql& stmt, const QVariantList& values, const CompiledSql& page,
                       const QVariantList& pageValues, bool whole)
    : conn_(conn), firstBatch_(kFirstBatch), pageWhole_(whole),
      page_(std::make_unique<std::pair<CompiledSql, QVariantList>>(page, pageValues))
{
    start(stmt, values);
}

void ListCursor::then(const CompiledSql& stmt, const QVariantList& values, Order order)
{
    then_.push_back({stmt, values, order});
}

void ListCursor::start(const CompiledSql& stmt, const QVariantList& values)
{
    serverCursor_.clear();
    batch_ = inBatch_ = 0;
    conn_.countStatement();
    db_ = conn_.listDatabase(stmt.text, &reader_);
    if (page_ && reader_ >= 0 && conn_.engine() == Engine::PostgreSQL) {
        q_ = ownStatement();
        startPgPage(stmt, values);
        return;
    }
    // The statements that follow take one kept for their text or make their own.
    q_.reset();
    if (startPaged(stmt, values))
        return;
    if (reader_ >= 0 && conn_.engine() == Engine::PostgreSQL && order_ != Order::EveryRowHeld) {
        declareCursor(stmt.text, values);
        return;
    }
    if (reader_ < 0 && order_ == Order::EveryRow && conn_.engine() == Engine::PostgreSQL && !conn_.inTransaction()) {
        declareHeld(stmt.text, values);
        return;
    }
    execOrFail(stmt.text, values);
}

// A pass over a session table on the session's own PostgreSQL connection:
// there a statement's result reaches the client whole, a year of rows at
// once. A cursor that outlives its statement's transaction keeps the rows
// on the server, fetched in batches; it needs no transaction left open, so
// whatever the session runs meanwhile, a unit's commit or rollback among
// it, leaves the cursor as it was.
void ListCursor::declareHeld(const QString& text, const QVariantList& values)
{
    PGconn* pg = pgHandle(db_);
    if (!pg)
        fail(QStringLiteral("no PostgreSQL connection handle"));
    static std::atomic<quint64> serial{0};
    const QString name = QStringLiteral("truck_held_%1").arg(++serial);
    if (const QString message = declareAlone(pg, name, " NO SCROLL CURSOR WITH HOLD FOR ", text, values);
        !message.isEmpty())
        fail(message);
    serverCursor_ = name;
    held_ = true;
    q_ = ownStatement();
    batch_ = 0;
    fetchBatch();
}

void ListCursor::declareCursor(const QString& text, const QVariantList& values)
{
    PGconn* pg = pgHandle(db_);
    if (!pg)
        fail(QStringLiteral("no PostgreSQL connection handle"));
    // A statement of its own: the page before it may be a reader's kept one.
    if (q_)
        q_->finish();
    q_ = std::make_shared<QSqlQuery>(db_);
    q_->setForwardOnly(true);
    static std::atomic<quint64> serial{0};
    serverCursor_ = QStringLiteral("truck_list_%1").arg(++serial);
    batch_ = inBatch_ = 0;
    const PgParams p(values);
    const QByteArray sql = "DECLARE " + serverCursor_.toLatin1() + " NO SCROLL CURSOR FOR " + numberedPlaceholders(text);
    // A cursor every row of which is read (an export's pass) is planned for
    // all of them: planned for its first tenth, as a list's is, a join would
    // walk an index row by row where hashing it whole reads the rows sooner.
    const QString message = beginAndDeclare(pg, "BEGIN", sql, p,
                                            order_ == Order::EveryRow ? "SET LOCAL cursor_tuple_fraction = 1" : nullptr);
    if (!message.isEmpty()) {
        // What the failed block left is undone before the reader is used again.
        rollbackUnawaited(pg);
        serverCursor_.clear();
        fail(message);
    }
    fetchBatch();
}

// PostgreSQL's first page from a statement of its own: its cursor and the
// whole statement's, declared when the page is passed, read one snapshot.
void ListCursor::startPgPage(const CompiledSql& stmt, const QVariantList& values)
{
    const auto page = std::move(page_);
    beginPage(stmt, values, !pageWhole_);
    PGconn* pg = pgHandle(db_);
    if (!pg)
        fail(QStringLiteral("no PostgreSQL connection handle"));
    static std::atomic<quint64> serial{0};
    serverCursor_ = QStringLiteral("truck_page_%1").arg(++serial);
    batch_ = inBatch_ = 0;
    const QByteArray sql = "DECLARE " + serverCursor_.toLatin1() + " NO SCROLL CURSOR FOR "
        + numberedPlaceholders(listTextWithoutEnd(page->first.text) + QStringLiteral("\nLIMIT %1").arg(pageRows_));
    const QString message = beginAndDeclare(pg, "BEGIN ISOLATION LEVEL REPEATABLE READ", sql, PgParams(page->second));
    if (!message.isEmpty()) {
        rollbackUnawaited(pg);
        serverCursor_.clear();
        fail(message);
    }
    fetchBatch();
}

// The whole statement after PostgreSQL's own first page, on a cursor of its
// own in the page's transaction.
void ListCursor::declareWhole()
{
    PGconn* pg = pgHandle(db_);
    q_->finish();
    takeAnswers(pg);
    serverCursor_ += QStringLiteral("_all");
    if (const QString message = declareAlone(pg, serverCursor_, " NO SCROLL CURSOR FOR ", whole_.text, wholeValues_);
        !message.isEmpty())
        fail(message);
    batch_ = 0;
    fetchBatch();
}

bool ListCursor::startPaged(const CompiledSql& stmt, const QVariantList& values)
{
    paged_ = false;
    const auto page = std::move(page_);
    if (reader_ < 0 || !pageable(stmt.text))
        return false;
    // SQLite pages a sorted statement, whose sort the LIMIT stops early. A
    // PostgreSQL reader pages a statement read in its index's order (a
    // locate's rows from its match): a page with a LIMIT is one kept
    // statement answered in one round trip, where a server cursor costs its
    // transaction, its planning and a fetch. The rest of the rows, should
    // the reader go past the page, come from the cursor after all, in a
    // snapshot of their own: a row saved meanwhile shows among them, as it
    // would in a list opened again.
    const bool sqlite = conn_.engine() == Engine::SQLite;
    if ((order_ == Order::EveryRow || order_ == Order::EveryRowHeld) && sqlite)
        return false;
    if (!(page && sqlite) && (order_ != Order::IndexWalk) != sqlite)
        return false;
    if (sqlite) {
        // One read transaction gives the page and the whole statement one snapshot.
        snapshot_ = db_.transaction();
        if (!snapshot_)
            return false;
    }
    beginPage(stmt, values, page != nullptr && !pageWhole_);
    if (page)
        execOrFail(listTextWithoutEnd(page->first.text) + QStringLiteral("\nLIMIT %1").arg(pageRows_), page->second);
    else
        execOrFail(whole_.text + QStringLiteral("\nLIMIT %1").arg(pageRows_), values);
    return true;
}

// A first page begins: the whole statement is kept for after it. `prefix`:
// the page is a statement of its own, whose short page does not end the rows.
void ListCursor::beginPage(const CompiledSql& stmt, const QVariantList& values, bool prefix)
{
    whole_ = stmt;
    whole_.text = listTextWithoutEnd(stmt.text);
    wholeValues_ = values;
    pageRows_ = firstBatch_;
    pageRead_ = 0;
    pageValues_.clear();
    given_.clear();
    givenLeft_ = 0;
    pagePrefix_ = prefix;
    paged_ = true;
}

std::shared_ptr<QSqlQuery> ListCursor::ownStatement() const
{
    auto q = std::make_shared<QSqlQuery>(db_);
    // A reader streams the rows as they are read, on either engine. On the
    // session's own PostgreSQL connection the next statement would cut a
    // streamed result short, so there the client receives it whole.
    q->setForwardOnly(reader_ >= 0 || conn_.engine() == Engine::SQLite);
    return q;
}

void ListCursor::execOrFail(const QString& text, const QVariantList& values)
{
    if (q_)
        q_->finish();
    bool fresh = false;
    if (auto kept = conn_.keptStatement(reader_, text)) {
        q_ = std::move(kept);
    } else if (!(q_ = ownStatement())->prepare(text)) {
        fail(q_->lastError().databaseText().isEmpty() ? q_->lastError().text() : q_->lastError().databaseText());
    } else {
        fresh = true;
    }
    const auto bind = [&values](QSqlQuery& q) {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
    };
    if (!conn_.runKept(reader_, *q_, text, bind, fresh)) {
        // A kept statement that failed is not kept: the next open prepares it anew.
        conn_.letGo(reader_, text);
        fail(q_->lastError().databaseText().isEmpty() ? q_->lastError().text() : q_->lastError().databaseText());
    }
    if (!q_->isSelect())
        fail(QStringLiteral("the statement returned no result set"));
    record_ = q_->record();
}

// A row's values as one key, to know it again among the whole statement's rows.
QByteArray ListCursor::rowIdentity(const QVariant* values) const
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    for (int i = 0; i < record_.count(); ++i)
        out << values[i];
    return key;
}

QByteArray ListCursor::rowIdentity() const
{
    std::vector<QVariant> row;
    row.reserve(size_t(record_.count()));
    for (int i = 0; i < record_.count(); ++i)
        row.push_back(q_->value(i));
    return rowIdentity(row.data());
}

bool ListCursor::nextRow()
{
    for (;;) {
        if (q_->next()) {
            ++inBatch_;
            if (paged_) {
                // The page's values are kept as they are (shared, not
                // copied); their keys are made only if the reader goes past
                // the page, which most lists never do.
                ++pageRead_;
                for (int i = 0; i < record_.count(); ++i)
                    pageValues_.push_back(q_->value(i));
                return true;
            }
            if (givenLeft_ > 0) {
                // Rows equal in the list's order may come in another order
                // than in the page: each page row is skipped once, wherever
                // it comes.
                const auto it = given_.find(rowIdentity());
                if (it != given_.end()) {
                    if (--it.value() == 0)
                        given_.erase(it);
                    if (--givenLeft_ == 0)
                        given_.clear();
                    continue;
                }
            }
            return true;
        }
        // A full batch of a server cursor: the next batch follows. A short
        // one was the last.
        if (!serverCursor_.isEmpty() && !paged_) {
            if (inBatch_ < batch_)
                return false;
            fetchBatch();
            continue;
        }
        // A short page of the whole statement was all of it; a page of its
        // own statement only ends that statement's rows.
        if (!paged_ || (pageRead_ < pageRows_ && !pagePrefix_))
            return false;
        // A full page: the rest comes from the whole statement.
        paged_ = false;
        const int width = record_.count();
        for (size_t at = 0; width > 0 && at + size_t(width) <= pageValues_.size(); at += size_t(width)) {
            ++given_[rowIdentity(&pageValues_[at])];
            ++givenLeft_;
        }
        pageValues_.clear();
        if (!serverCursor_.isEmpty())
            declareWhole();
        else if (conn_.engine() == Engine::PostgreSQL)
            declareCursor(whole_.text, wholeValues_);
        else
            execOrFail(whole_.text, wholeValues_);
    }
}

ListCursor::~ListCursor()
{
    close();
}

void ListCursor::fail(const QString& message)
{
    // Read before the reader is given back.
    const QString text = conn_.failureText(reader_, message, q_ ? q_->lastQuery() : QString());
    close();
    throw DbError(text);
}

bool ListCursor::fetchBatch()
{
    batch_ = batch_ == 0 ? firstBatch_ : qMin(batch_ * 4, kLargestBatch);
    inBatch_ = 0;
    q_->finish();
    if (!q_->exec(QStringLiteral("FETCH FORWARD %1 FROM %2").arg(batch_).arg(serverCursor_)))
        fail(q_->lastError().databaseText().isEmpty() ? q_->lastError().text() : q_->lastError().databaseText());
    if (record_.isEmpty())
        record_ = q_->record();
    return true;
}

bool ListCursor::next()
{
    if (done_ || !q_)
        return false;
    if (nextRow())
        return true;
    if (!then_.empty()) {
        finishStatement();
        const Then following = then_.front();
        then_.erase(then_.begin());
        order_ = following.order;
        start(following.stmt, following.values);
        return next();
    }
    close();
    return false;
}

QVariant ListCursor::value(int column) const
{
    return q_ ? q_->value(column) : QVariant();
}

void ListCursor::close()
{
    if (done_)
        return;
    done_ = true;
    then_.clear();
    finishStatement();
}

void ListCursor::finishStatement()
{
    if (q_) {
        q_->finish();
        q_.reset();
    }
    paged_ = false;
    pageValues_.clear();
    given_.clear();
    givenLeft_ = 0;
    if (snapshot_) {
        snapshot_ = false;
        if (db_.isOpen())
            db_.rollback();
    }
    // A held cursor is closed by name: the session's connection has no
    // transaction of the cursor's to end.
    if (held_) {
        held_ = false;
        if (PGconn* pg = db_.isOpen() ? pgHandle(db_) : nullptr)
            PQclear(PQexec(pg, ("CLOSE " + serverCursor_.toLatin1()).constData()));
        serverCursor_.clear();
    }
    // Ending the reader's transaction closes the server cursor with it; its
    // answer is taken when the reader is next used.
    if (!serverCursor_.isEmpty() && db_.isOpen()) {
        if (PGconn* pg = pgHandle(db_))
            rollbackUnawaited(pg);
        else
            db_.rollback();
    }
    conn_.releaseReader(reader_);
    reader_ = -1;
    db_ = QSqlDatabase();
}

} // namespace db

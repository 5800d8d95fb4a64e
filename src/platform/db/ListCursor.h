#pragma once
// The rows of one list statement, read as they are needed. Outside a unit a
// list reads on a reader connection of its own (see Connection::listDatabase);
// on PostgreSQL it reads there through a server-side cursor, fetched in
// batches that grow, so the server plans the statement for its first rows
// (an ordered list of a million rows starts from its index at once instead of
// being sorted whole before the first row comes). On SQLite an ordered
// statement gives its first page from the same statement with a LIMIT, so
// the engine keeps only the top rows while it sorts; the whole statement runs
// only when the reader goes past that page, in the same read snapshot,
// skipping the rows the page already gave. On PostgreSQL the rows read in an
// index's order from where they start (a locate's) come the same way: the
// page is one kept statement, and the cursor is declared only past it. A
// list may also name a statement of its own for that page: one whose rows,
// in order, begin the statement's rows, which the engine reads in an index's
// order and stops early where the statement itself must be sorted whole.
#include "Sql.h"

#include <QHash>

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QVariant>
#include <memory>
#include <vector>

class QSqlQuery;

namespace db {

class Connection;

class ListCursor {
public:
    // The rows of a first page: a page statement of a list's own (see the
    // second constructor) asks for no fewer.
    static constexpr int firstPageRows = 200;
    // How an ordered statement's rows come: sorted by the engine (a
    // SQLite reader then gives a first page that stops the sort early), or
    // read in an index's order from where they start (no sort to stop: on
    // SQLite a first page would only cost its read transaction, while a
    // PostgreSQL reader's first page saves the cursor's round trips), or
    // sorted for a reader that reads every row (an export's pass): there a
    // SQLite first page would only sort the rows twice, so there is none;
    // on PostgreSQL as Sorted. A reader that reads every row and holds them
    // all (the lookups of a batch of an export's rows: a few hundred) takes
    // them on PostgreSQL from the statement itself, streamed, in one round
    // trip: a cursor would add its transaction and a fetch per batch of
    // rows to every lookup.
    enum class Order { Sorted, IndexWalk, EveryRow, EveryRowHeld };
    // Runs `stmt` with its parameters' engine values (one per position);
    // throws DbError when the statement fails. `firstRows`: how many rows
    // the first read asks the server for (0: the usual first batch).
    ListCursor(Connection& conn, const CompiledSql& stmt, const QVariantList& values, int firstRows = 0,
               Order order = Order::Sorted);
    // Runs `stmt` as above, its first page read from `page` (see the top):
    // the rows past the page come from `stmt`, in the same snapshot,
    // skipping the rows the page gave. A short page ends the rows only when
    // `whole`: `page` then gives every row of `stmt` that it has room for.
    // On the session's own connection `page` is not used.
    ListCursor(Connection& conn, const CompiledSql& stmt, const QVariantList& values, const CompiledSql& page,
               const QVariantList& pageValues, bool whole = false);
    ~ListCursor();
    ListCursor(const ListCursor&) = delete;
    ListCursor& operator=(const ListCursor&) = delete;

    // Statements whose rows follow this one's, in order, each run when the
    // one before has given its last row, their rows coming as `order` says.
    void then(const CompiledSql& stmt, const QVariantList& values, Order order = Order::Sorted);

    // The next row; false at the end (the cursor then holds no resources).
    bool next();
    QVariant value(int column) const;
    const QSqlRecord& record() const { return record_; }
    // True when the rows are read on the session's own connection.
    bool onSession() const { return reader_ < 0; }
    void close();

private:
    void start(const CompiledSql& stmt, const QVariantList& values);
    bool startPaged(const CompiledSql& stmt, const QVariantList& values);
    void declareCursor(const QString& text, const QVariantList& values);
    void declareHeld(const QString& text, const QVariantList& values);
    void startPgPage(const CompiledSql& stmt, const QVariantList& values);
    void beginPage(const CompiledSql& stmt, const QVariantList& values, bool prefix);
    void declareWhole();
    void execOrFail(const QString& text, const QVariantList& values);
    // A statement of this cursor's own on its connection, not prepared yet.
    std::shared_ptr<QSqlQuery> ownStatement() const;
    bool nextRow();
    QByteArray rowIdentity() const;
    QByteArray rowIdentity(const QVariant* values) const;
    void finishStatement();
    bool fetchBatch();
    [[noreturn]] void fail(const QString& message);

    Connection& conn_;
    int reader_ = -1;
    QSqlDatabase db_;
    std::shared_ptr<QSqlQuery> q_; // a reader's kept statement, or one of its own
    QSqlRecord record_;
    QString serverCursor_; // PostgreSQL: the cursor's name; empty when the rows stream
    bool held_ = false;    // the cursor is the session connection's, WITH HOLD
    int batch_ = 0;        // rows the last FETCH asked for
    int firstBatch_;
    int inBatch_ = 0;      // rows read from it
    Order order_ = Order::Sorted;
    bool done_ = false;
    // SQLite's first page (see above): the whole statement to run after it,
    // the page's size and rows read, and the rows it gave, by identity,
    // still to be met in the whole statement's rows.
    bool paged_ = false;
    bool snapshot_ = false;
    CompiledSql whole_;
    QVariantList wholeValues_;
    int pageRows_ = 0;
    int pageRead_ = 0;
    // The page is a statement of its own (`page_`, used by the first start
    // only): a short page does not end the rows.
    bool pagePrefix_ = false;
    bool pageWhole_ = false;
    std::unique_ptr<std::pair<CompiledSql, QVariantList>> page_;
    std::vector<QVariant> pageValues_; // the page's rows, one after another
    QHash<QByteArray, int> given_;
    int givenLeft_ = 0;
    struct Then {
        CompiledSql stmt;
        QVariantList values;
        Order order;
    };
    std::vector<Then> then_;
};

} // namespace db

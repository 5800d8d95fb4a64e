#pragma once
// A query with cached updates, in place of the old data-access layer's dataset:
// SQL lines, named parameters, rows fetched as they are needed, navigation,
// edit/insert/post/cancel/delete with pending changes applied through an update
// object, and hooks the data modules attach their handlers to.
#include "Errors.h"
#include "Layout.h"
#include "Sql.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

class QTimer;
class QSqlRecord;
#include <functional>
#include <deque>
#include <memory>
#include <vector>

namespace db {

class Connection;
class UpdateSql;
class Query;
class ListCursor;

enum class DsState { Inactive, Browse, Edit, Insert };
enum class UpdateKind { Modify, Insert, Delete };
// What an update-error handler tells the apply: raise the error, end silently
// (the handler already told the user), or leave this change out and go on.
enum class UpdateAction { Fail, Abort, Skip };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Unknown;
    int size = 0;
};

struct RowBuf {
    enum Status { Unmodified, Modified, Inserted, Deleted };
    std::vector<QVariant> cur;
    // The values as read (or as last saved). Left empty while they are the
    // current values, so reading a long list does not copy every row.
    std::vector<QVariant> old;
    Status status = Unmodified;
    int removedAt = -1; // where a deleted row stood, to put it back there
    // The row as the table holds it after the last applied insert or modify,
    // where that differs from `cur` (empty otherwise); it becomes the old
    // values when the change is committed.
    std::vector<QVariant> stored;
    const QVariant& oldAt(size_t i) const { return old.empty() ? cur[i] : old[i]; }
};

// One row of a statement walked by Query::walkRows, read by column position
// as the engine gives it: a wide lookup read once in full converts only what
// it uses, with no row kept and no field per value.
class RawRow {
public:
    // The engine's value (NULL as a null QVariant).
    QVariant raw(int column) const;
    // The value as the query's field of that column would read it.
    QVariant value(int column) const;
    // The column named `name`, -1 when the statement has none.
    int column(const QString& name) const;

private:
    friend class Query;
    RawRow(const ListCursor& c, const Query& q) : c_(c), q_(q) {}
    const ListCursor& c_;
    const Query& q_;
};

// A value read by type: NULL is 0, "" or the empty date; a
// boolean reads "True"/"False" as text.
class Field {
public:
    Field(Query* q, int index) : q_(q), i_(index) {}
    const QString& name() const;
    FieldType type() const;
    int size() const;
    int index() const { return i_; }

    QVariant value() const;
    QVariant oldValue() const;
    bool isNull() const;
    QString asString() const;
    // A value as text, the way asString shows it (dates "dd/MM/yyyy", booleans
    // "True"/"False", floats with "," decimals); for grids and edits over any row.
    static QString toText(const QVariant& v, FieldType type);
    int asInteger() const;
    qint64 asLargeInt() const;
    double asFloat() const;
    bool asBoolean() const;
    QDateTime asDateTime() const; // invalid for the empty date
    QDate asDate() const;

    void setValue(const QVariant& v) const; // needs edit or insert state
    void setAsString(const QString& s) const;
    void setAsInteger(int v) const { setValue(v); }
    void setAsFloat(double v) const { setValue(v); }
    void setAsBoolean(bool v) const { setValue(v); }
    void setAsDateTime(const QDateTime& v) const { setValue(v); }
    void setAsDate(const QDate& v) const { setValue(v); }
    void clear() const { setValue(QVariant()); }

private:
    // The current row's value where it is held: read without a copy.
    const QVariant& held() const;
    Query* q_;
    int i_;
};

class Param {
public:
    QString name;
    QVariant value;
    void setValue(const QVariant& v) { value = v; }
    void setAsString(const QString& v) { value = v; }
    void setAsInteger(int v) { value = v; }
    void setAsFloat(double v) { value = v; }
    void setAsBoolean(bool v) { value = v; }
    void setAsDate(const QDate& v) { value = v; }
    void setAsDateTime(const QDateTime& v) { value = v; }
    void clear() { value = QVariant(); }
    QString asString() const { return value.toString(); }
};

struct LocateOptions {
    bool caseInsensitive = true;
    bool partialKey = true;
};

class Query : public QObject {
    Q_OBJECT
public:
    explicit Query(Connection* connection = nullptr, QObject* parent = nullptr);
    ~Query() override;

    void setConnection(Connection* c) { conn_ = c; }
    Connection* connection() const { return conn_; }

    // Statement text, one entry per line (the dataset's SQL list).
    QStringList SQL;
    void setSql(const QStringList& lines) { SQL = lines; }
    void setSql(const QString& text) { SQL = QStringList{text}; }
    QString sqlText() const { return SQL.join(QLatin1Char('\n')); }
    // A statement whose rows, in order, begin the rows of SQL, which the
    // engine can read from an index and stop early, or sort narrower, where
    // SQL is sorted whole: a list reads its first page from it (see
    // ListCursor). `whole`: fewer rows than a page are all the rows of SQL.
    // Used only while SQL stays as it was when this was given.
    void setFirstRows(const QStringList& lines, bool whole = false)
    {
        firstRows_ = lines;
        firstRowsOf_ = SQL;
        firstRowsWhole_ = whole;
    }
    QStringList firstRows() const { return firstRowsOf_ == SQL ? firstRows_ : QStringList(); }

    // Parameters of the current statement; names match without regard to case.
    Param& paramByName(const QString& name);
    std::vector<Param>& params();

    bool cachedUpdates = true;
    UpdateSql* updateObject = nullptr;
    // Rows a walk leaves behind are let go: a pass over a long list to its
    // end (an export) holds the rows ahead of it, not the list. It moves by
    // first() before it has moved and by next() only, and its statement is
    // read once, with no first page before it (set before open()).
    bool forwardOnly = false;
    // The reader reads every row before it closes (an export's pass, the
    // lookups of a batch of it): the next open() reads the statement once,
    // with no first page before it; not forward only, the rows come on
    // PostgreSQL without a cursor (ListCursor::Order::EveryRowHeld).
    void readEveryRow() { passToEnd_ = true; }
    // Opens this query, forward only, on the statement `list` was given (its
    // text, its first-row statement and its parameters' values), read by a
    // cursor of its own: the list keeps the rows it holds and reads no more.
    void openPassOver(const Query& list);
    // The same pass reading only `columns` of the rows (names of the list's
    // own columns, each once among them): the select list of the statement
    // and of its first-row statement, and of each branch of a compound one,
    // narrowed to them. A statement whose select list is not plain columns
    // and stars is read whole. Returns whether the pass was narrowed.
    bool openPassOver(const Query& list, const QStringList& columns);

    void open();
    // Runs the statement (not opened: as open() would run it for a reader
    // of every row) and hands each of its rows to `row`, in order, then ends
    // it: the rows are not kept, and the query stays closed.
    void walkRows(const std::function<void(const RawRow&)>& row);
    void close();
    int execSql(); // a statement that returns no rows; the rows it changed
    bool active() const { return state_ != DsState::Inactive; }
    DsState state() const { return state_; }

    // Navigation.
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool isEmpty();
    int recordCount();  // fetches every row
    // 0-based index of the current row, -1 when none.
    int recNo() const { return cur_ < 0 ? -1 : cur_ + passed_; }
    void moveTo(int row);
    // Finds the first row whose fields (";"-separated) equal the values; with
    // partialKey a text matches on its prefix. Moves to it and returns true.
    // On a long list ordered by the one text field located (partial key, any
    // case), a row not read yet is found with keyed statements in the list's
    // order: the list is read again from the match on and the rows before it
    // are read only when shown, from whichever side is nearer.
    bool locate(const QString& fields, const QVariantList& values, LocateOptions opts = {});
    // Rows such a locate counts in a range before it counts from the list's
    // other end instead (tests lower it to reach every way of counting).
    static int keyedCountWindow;
    // Rows before such a match counted at once; past that many, the match
    // is placed after them for now and the rows before it are counted when
    // typing pauses, when the list is read up to them, or on settlePosition.
    static int keyedExactBelow;
    // Counts now what a keyed locate left uncounted: recNo() is exact after it.
    void settlePosition();

    // Fields.
    int fieldCount() const { return int(fields_.size()); }
    const std::vector<FieldDef>& fieldDefs() const { return fields_; }
    // Changes each time the query opens with a new set of fields.
    quint64 fieldsGeneration() const { return fieldsGeneration_; }
    Field fieldByName(const QString& name);
    Field field(int index) { return Field(this, index); }
    Field operator[](const QString& name) { return fieldByName(name); }
    int fieldIndex(const QString& name) const; // -1 when absent
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    // Editing.
    void edit();
    void insert();
    void append();
    void post();
    void cancel();
    // Called by a control bound to the row while post() tells aboutToPost:
    // it holds a text its field cannot take and has told the user so. The
    // post stops (db::SilentAbort) before anything is written and the row
    // stays being edited.
    void refusePost() { postRefused_ = true; }
    void remove();

    // Cached updates.
    bool updatesPending() const;
    void applyUpdates();
    void commitUpdates();
    void cancelUpdates();

    // Another query of this session saved the row whose `keyField` is `key`:
    // this copy takes the values written (name, value as the table holds it),
    // old values included, keeping what the user changed here meanwhile, so
    // this screen's next save is not refused as stale.
    void takeSavedRow(const QString& keyField, const QVariant& key,
                      const std::vector<std::pair<QString, QVariant>>& written);

    // A walk's rows from the current one on, read ahead until `rows` of them
    // are in hand or the rows end: how many are (0 past the end). A pass
    // asks what the rows just ahead need beyond its own columns in one
    // statement for them, holding no more than they.
    int readAhead(int rows);
    // Field `field` of the row `ahead` rows after the current one (0: the
    // current one), among those readAhead put in hand.
    QVariant valueAhead(int ahead, int field) const { return valueAt(cur_ + ahead, field); }

    // Rows as fetched so far, for grids.
    int fetchedCount() const { return int(rows_.size()); }
    bool fetchedAll() const { return !cursor_ && gapBegin_ >= gapEnd_; }
    bool fetchMore(int count); // false when no row came
    void fetchAll();
    const RowBuf* rowAt(int i) const { return rowPtr(i); }
    QVariant valueAt(int row, int field) const;

    // Hooks.
    std::function<void(Query&)> beforeOpen, afterOpen, beforeClose, afterClose;
    std::function<void(Query&)> beforePost, afterPost, beforeDelete, afterDelete;
    std::function<void(Query&)> beforeEdit, beforeInsert, afterInsert, afterCancel;
    std::function<void(Query&)> afterScroll, onNewRecord;
    std::function<UpdateAction(Query&, const DbError&, UpdateKind)> onUpdateError;

signals:
    void stateChanged();      // Inactive/Browse/Edit/Insert changed
    void recordChanged();     // the current row moved or its values changed
    void dataSetChanged();    // rows were opened, closed, added or removed
    void aboutToPost();       // a post begins: bound controls may refusePost()

private:
    friend class Field;
    friend class RawRow;
    RowBuf* current() const;
    void setState(DsState s);
    void requireActive() const;
    void requireEditing() const;
    void fieldChanged();
    void scrolled();
    void beginNewRow(bool atEnd);
    void discardCursor();
    // The engine's values of the row read last into a run of rows, by
    // column (its date-times' only), and what they converted to.
    struct RowBefore {
        std::vector<QVariant> raw, value;
    };
    // The cursor's current row converted; `before`, when given, carries the
    // row before of the same run.
    // `row`, where given, is a row let go that is read into again.
    std::shared_ptr<RowBuf> readRow(const ListCursor& c, RowBefore* before = nullptr,
                                    std::shared_ptr<RowBuf> row = nullptr) const;
    // The row at `i`, read first when it lies in the gap a keyed locate left
    // (a grid asks while it paints, hence const); null when out of range.
    RowBuf* rowPtr(int i) const;
    // Reads the gap around row `i`; returns where that row stands after.
    int fillGap(int i);
    void closeGap();
    void endGap();
    int settleGap();
    std::unique_ptr<ListCursor> openGapCursor(const QList<QPair<CompiledSql, QVariantList>>& sql);
    void forgetGap();
    void dropGap(bool readingBack);
    int keyedLocate(int field, const QString& typed, int known);
    QVariantList boundValues(const CompiledSql& stmt, const ParamList& extra) const;
    void compileIfChanged();
    // The statement as it runs now; refused once the session's unit failed.
    CompiledSql statementToRun();
    // The cursor `start` opens; a statement that fails fails the session's
    // unit with it.
    std::unique_ptr<ListCursor> startCursor(const std::function<std::unique_ptr<ListCursor>()>& start);
    // The fields of a statement's columns, kept as they are when `rec` has
    // the same names (and, where the driver gave the type, the same type)
    // under the same catalog.
    void setFields(const QSqlRecord& rec);
    bool sameFields(const QSqlRecord& rec) const;
    void applyOne(RowBuf& row, UpdateKind kind);
    void undoUnit(quint64 generation);
    void afterRowsRestored();

    Connection* conn_;
    DsState state_ = DsState::Inactive;
    std::vector<FieldDef> fields_;
    quint64 fieldsGeneration_ = 0;
    std::vector<bool> driverTyped_; // a field's type came from the driver, not the catalog
    const Catalog* fieldsCatalog_ = nullptr;
    quint64 fieldsCatalogGeneration_ = 0;
    QHash<QString, int> fieldIndex_; // lower-case name -> index
    std::deque<std::shared_ptr<RowBuf>> rows_; // a deque: inserts at the front stay cheap
    std::vector<std::shared_ptr<RowBuf>> spare_; // rows a forward-only walk let go, to read into
    std::vector<std::shared_ptr<RowBuf>> deleted_;
    std::vector<std::shared_ptr<RowBuf>> pending_; // in the order the changes were posted
    std::unique_ptr<ListCursor> cursor_;
    QStringList firstRows_, firstRowsOf_;
    bool firstRowsWhole_ = false;
    // Opened by openPassOver or told by readEveryRow: the rows are read to
    // the end, so no first page goes before them.
    bool passToEnd_ = false;
    bool postRefused_ = false;
    // Rows [gapBegin_, gapEnd_) are not read yet (null in rows_): a keyed
    // locate read the list from its match on. They are read in the list's
    // order from the front, or in reverse order from the back.
    int gapBegin_ = 0, gapEnd_ = 0;
    std::unique_ptr<ListCursor> gapFront_, gapBack_;
    // The statements each end of the gap is read by, opened when first read.
    QList<QPair<CompiledSql, QVariantList>> gapFrontSql_, gapBackSql_;
    // The text of the last keyed locate and the first row that may match it:
    // a longer text typed after it matches no row before that one.
    QString keyedTyped_;
    int keyedFrom_ = -1;
    // Counts the rows before the match of a keyed locate that did not
    // count them all; empty once the gap has its true size.
    std::function<int()> countBefore_;
    QTimer* settleTimer_ = nullptr;
    int cur_ = -1;
    int passed_ = 0; // rows a forward-only walk let go before rows_[0]
    bool eof_ = true, bof_ = true;
    // Editing state.
    std::shared_ptr<RowBuf> editRow_;   // row being inserted (not yet in rows_)
    std::vector<QVariant> editBackup_;  // values before edit(), for cancel
    int insertAt_ = -1;
    // Rows applied in the connection's open unit, as they were before, to put
    // back on screen if the unit rolls back.
    struct UndoEntry {
        std::shared_ptr<RowBuf> row;
        RowBuf::Status kind;
        std::vector<QVariant> before;
    };
    std::vector<UndoEntry> journal_;
    quint64 journalUnit_ = 0;
    // Parameters.
    QString paramsFor_;
    std::vector<Param> params_;
};

// A forward-only pass over the statement of a list (see Query::openPassOver),
// opened at once: an export walks it to its end holding a chunk of rows, and
// the list on screen keeps the rows it had read.
class ListPass : public Query {
public:
    explicit ListPass(const Query& list) { openPassOver(list); }
    ListPass(const Query& list, const QStringList& columns) { narrowed_ = openPassOver(list, columns); }
    // The pass reads only the columns it was given.
    bool narrowed() const { return narrowed_; }

private:
    bool narrowed_ = false;
};

} // namespace db

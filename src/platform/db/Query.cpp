#include "Query.h"

#include "Connection.h"
#include "LayoutCheck.h"
#include "ListCursor.h"
#include "UpdateSql.h"
#include "platform/text/Format.h"
#include "platform/text/Rounding.h"

#include <QPointer>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>

namespace db {

namespace {

constexpr int kChunk = 200; // rows fetched at open and on each further demand
// Rows a keyed locate reads from its match on: a screenful and more; the
// list reads on as it is shown.
constexpr int kLocateChunk = 40;
// How long typing must pause before the rows above a keyed locate's match
// are counted, to place it in the list.
constexpr int kSettleAfterMs = 300;

} // namespace

int Query::keyedCountWindow = 100000;
int Query::keyedExactBelow = kLocateChunk;

namespace {

FieldType typeFromDriver(const QSqlField& f)
{
    switch (f.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return FieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::Bool:
        return FieldType::Bool;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    default:
        return FieldType::Unknown;
    }
}

// A number held or set as text reads as a typed one does: the program's
// form "1.234,56", the keypad's "1234.56" (see text::parseAmount).
double parseFloatText(const QString& text, bool* ok)
{
    double v = 0;
    const bool good = text::parseAmount(text, &v);
    if (ok) *ok = good;
    return good ? v : 0.0;
}

QDateTime parseDateText(const QString& text)
{
    const QString s = text.trimmed();
    QDateTime dt = parseIso(s);
    if (dt.isValid())
        return dt;
    for (const char* fmt : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy", "d/M/yyyy"}) {
        dt = QDateTime::fromString(s, QLatin1String(fmt));
        if (dt.isValid())
            return dt;
    }
    // An hour alone, as the hour edits show it with or without seconds.
    for (const char* fmt : {"HH:mm:ss", "HH:mm"}) {
        const QTime t = QTime::fromString(s, QLatin1String(fmt));
        if (t.isValid())
            return QDateTime(QDate(1899, 12, 30), t);
    }
    return {};
}

// The largest magnitude a number field takes. Amounts are kept as doubles
// and summed, rounded and spelled in cents: beyond this a double holds no
// cents any more, and NaN or an infinity is no amount at all. Such a value,
// typed, pasted or computed, is refused like a text that is no number.
constexpr double kLargestNumber = text::kLargestAmount;

bool takenNumber(double d)
{
    return std::isfinite(d) && std::fabs(d) <= kLargestNumber;
}

// A value set into a field takes the field's own representation.
QVariant normalise(const QVariant& v, FieldType type)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    const int id = v.metaType().id();
    switch (type) {
    case FieldType::Integer:
        if (id == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty()) return QVariant();
            bool ok = false;
            const int i = s.toInt(&ok);
            if (!ok) throw DbError(QStringLiteral("'%1' is not a valid integer value").arg(s));
            return i;
        }
        if (id == QMetaType::Double || id == QMetaType::Float) {
            const double d = v.toDouble();
            if (!takenNumber(d) || std::fabs(d) > double(std::numeric_limits<int>::max()))
                throw DbError(QStringLiteral("'%1' is not a valid integer value").arg(v.toString()));
            return int(std::lround(d));
        }
        return v.toInt();
    case FieldType::Float:
        if (id == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty()) return QVariant();
            bool ok = false;
            const double d = parseFloatText(s, &ok);
            if (!ok || !takenNumber(d))
                throw DbError(QStringLiteral("'%1' is not a valid floating point value").arg(s));
            return d;
        }
        if (const double d = v.toDouble(); !takenNumber(d))
            throw DbError(QStringLiteral("'%1' is not a valid floating point value").arg(v.toString()));
        return v.toDouble();
    case FieldType::Bool:
        if (id == QMetaType::QString) {
            const QString s = v.toString();
            return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1");
        }
        return v.toBool();
    case FieldType::Date:
        if (id == QMetaType::QDate) return v;
        if (id == QMetaType::QDateTime) return v.toDateTime().date();
        if (id == QMetaType::QString) {
            if (v.toString().trimmed().isEmpty()) return QVariant();
            const QDateTime dt = parseDateText(v.toString());
            if (!dt.isValid()) throw DbError(QStringLiteral("'%1' is not a valid date").arg(v.toString()));
            return dt.date();
        }
        return v;
    case FieldType::Time:
    case FieldType::DateTime:
        if (id == QMetaType::QDateTime) return v;
        if (id == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
        if (id == QMetaType::QTime) return QDateTime(QDate(1899, 12, 30), v.toTime());
        if (id == QMetaType::QString) {
            if (v.toString().trimmed().isEmpty()) return QVariant();
            const QDateTime dt = parseDateText(v.toString());
            if (!dt.isValid()) throw DbError(QStringLiteral("'%1' is not a valid date and time").arg(v.toString()));
            return dt;
        }
        return v;
    case FieldType::Text:
    case FieldType::Memo:
        return v.toString();
    default:
        return v;
    }
}

QString floatToStr(double d)
{
    QString s = QString::number(d, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

} // namespace

// ---------------------------------------------------------------- Field

const QString& Field::name() const { return q_->fields_[size_t(i_)].name; }
FieldType Field::type() const { return q_->fields_[size_t(i_)].type; }
int Field::size() const { return q_->fields_[size_t(i_)].size; }

QVariant Field::value() const
{
    return held();
}

const QVariant& Field::held() const
{
    static const QVariant none;
    const RowBuf* r = q_->current();
    return r ? r->cur[size_t(i_)] : none;
}

QVariant Field::oldValue() const
{
    const RowBuf* r = q_->current();
    return r ? r->oldAt(size_t(i_)) : QVariant();
}

bool Field::isNull() const
{
    const QVariant& v = held();
    return !v.isValid() || v.isNull();
}

QString Field::asString() const
{
    return toText(held(), type());
}

QString Field::toText(const QVariant& v, FieldType t)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return text::formatDate(v.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (t == FieldType::Time)
            return dt.time().toString(QStringLiteral("HH:mm:ss"));
        if (dt.time() == QTime(0, 0))
            return text::formatDate(dt.date());
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return floatToStr(v.toDouble());
    default:
        return v.toString();
    }
}

int Field::asInteger() const
{
    return int(asLargeInt());
}

qint64 Field::asLargeInt() const
{
    const QVariant& v = held();
    if (!v.isValid() || v.isNull())
        return 0;
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return std::llround(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::QString: {
        bool ok = false;
        const qint64 i = v.toString().trimmed().toLongLong(&ok);
        if (ok) return i;
        return std::llround(parseFloatText(v.toString(), nullptr));
    }
    default:
        return v.toLongLong();
    }
}

double Field::asFloat() const
{
    const QVariant& v = held();
    if (!v.isValid() || v.isNull())
        return 0.0;
    if (v.metaType().id() == QMetaType::QString)
        return parseFloatText(v.toString(), nullptr);
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? 1.0 : 0.0;
    return v.toDouble();
}

bool Field::asBoolean() const
{
    const QVariant& v = held();
    if (!v.isValid() || v.isNull())
        return false;
    if (v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString();
        return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1");
    }
    return v.toBool();
}

QDateTime Field::asDateTime() const
{
    const QVariant& v = held();
    if (!v.isValid() || v.isNull())
        return QDateTime();
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QString:
        return parseDateText(v.toString());
    default:
        return QDateTime();
    }
}

QDate Field::asDate() const
{
    const QVariant& v = held();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate(); // no trip through a local date-time
    return asDateTime().date();
}

void Field::setValue(const QVariant& v) const
{
    q_->requireEditing();
    RowBuf* r = q_->current();
    r->cur[size_t(i_)] = normalise(v, type());
    q_->fieldChanged();
}

void Field::setAsString(const QString& s) const
{
    if (type() == FieldType::Unknown || type() == FieldType::Text || type() == FieldType::Memo)
        setValue(s);
    else
        setValue(s.isEmpty() ? QVariant() : QVariant(s));
}

// ---------------------------------------------------------------- Query

Query::Query(Connection* connection, QObject* parent) : QObject(parent), conn_(connection) {}

Query::~Query()
{
    discardCursor();
    if (conn_)
        conn_->unregisterEditor(this);
}

void Query::compileIfChanged()
{
    const QString text = sqlText();
    if (text == paramsFor_ && !params_.empty())
        return;
    if (text == paramsFor_)
        return;
    std::vector<Param> fresh;
    for (const QString& name : parameterNames(text)) {
        Param p;
        p.name = name;
        for (const Param& old : params_)
            if (old.name.compare(name, Qt::CaseInsensitive) == 0)
                p.value = old.value;
        fresh.push_back(p);
    }
    params_ = std::move(fresh);
    paramsFor_ = text;
}

Param& Query::paramByName(const QString& name)
{
    compileIfChanged();
    for (Param& p : params_)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    throw DbError(QStringLiteral("%1: Parameter '%2' not found").arg(objectName(), name));
}

std::vector<Param>& Query::params()
{
    compileIfChanged();
    return params_;
}

namespace {

// A column the update object writes that the statement does not return
// would be saved as NULL: the statement is refused before a row is read.
void checkWrittenColumns(const UpdateSql& up, const QString& query, const QSqlRecord& rec)
{
    QStringList problems;
    for (const QString& column : writtenColumns(up))
        if (rec.indexOf(column) < 0)
            problems << query + QStringLiteral(": ") + column;
    if (!problems.isEmpty())
        throw updateColumnsError(problems);
}

} // namespace

bool Query::sameFields(const QSqlRecord& rec) const
{
    const Catalog* cat = conn_->catalog();
    if (fields_.empty() || rec.count() != int(fields_.size()) || cat != fieldsCatalog_
        || (cat ? cat->generation() : 0) != fieldsCatalogGeneration_)
        return false;
    for (int i = 0; i < rec.count(); ++i) {
        const FieldDef& f = fields_[size_t(i)];
        if (rec.fieldName(i) != f.name || (driverTyped_[size_t(i)] && typeFromDriver(rec.field(i)) != f.type))
            return false;
    }
    return true;
}

void Query::setFields(const QSqlRecord& rec)
{
    // A query opened again over the same columns (a row read anew for each
    // save) keeps its fields, and with them what an update object worked
    // out from them.
    if (sameFields(rec))
        return;
    fields_.clear();
    fieldIndex_.clear();
    driverTyped_.clear();
    // Unique across all queries, so nothing keyed on it can mistake one
    // query's fields for another's (a new query may reuse an old address).
    static std::atomic<quint64> generations{0};
    fieldsGeneration_ = ++generations;
    const Catalog* cat = conn_->catalog();
    fieldsCatalog_ = cat;
    fieldsCatalogGeneration_ = cat ? cat->generation() : 0;
    for (int i = 0; i < rec.count(); ++i) {
        FieldDef f;
        f.name = rec.fieldName(i);
        f.type = cat ? cat->columnType(f.name) : FieldType::Unknown;
        const bool byDriver = f.type == FieldType::Unknown;
        if (byDriver)
            f.type = typeFromDriver(rec.field(i));
        f.size = cat ? cat->columnSize(f.name) : 0;
        fieldIndex_.insert(f.name.toLower(), i);
        fields_.push_back(f);
        driverTyped_.push_back(byDriver);
    }
}

void Query::open()
{
    if (active())
        return;
    if (!conn_)
        throw DbError(QStringLiteral("%1: no database connection").arg(objectName()));
    if (beforeOpen) beforeOpen(*this);
    const CompiledSql stmt = statementToRun();
    std::unique_ptr<ListCursor> q = startCursor([&] {
        // A pass to the end, or any forward-only walk, reads the statement
        // once, with no first page before it (see ListCursor::Order::EveryRow).
        const bool toEnd = passToEnd_ || forwardOnly;
        if (const QStringList page = toEnd ? QStringList() : firstRows(); !page.isEmpty()) {
            const CompiledSql pageStmt = conn_->compile(page.join(QLatin1Char('\n')));
            return std::make_unique<ListCursor>(*conn_, stmt, boundValues(stmt, {}), pageStmt,
                                                boundValues(pageStmt, {}), firstRowsWhole_);
        }
        // A pass lets its rows go (forward only); a reader that keeps
        // every row it reads holds few of them.
        const ListCursor::Order order = !toEnd ? ListCursor::Order::Sorted
            : forwardOnly                      ? ListCursor::Order::EveryRow
                                               : ListCursor::Order::EveryRowHeld;
        return std::make_unique<ListCursor>(*conn_, stmt, boundValues(stmt, {}), 0, order);
    });

    const QSqlRecord rec = q->record();
    if (updateObject && checkUpdateColumnsAtOpen())
        checkWrittenColumns(*updateObject, objectName(), rec);

    setFields(rec);
    rows_.clear();
    passed_ = 0;
    pending_.clear();
    deleted_.clear();
    cursor_ = std::move(q);
    if (cursor_->onSession())
        conn_->registerCursor(this);
    if (updateObject)
        conn_->registerEditor(this);
    fetchMore(kChunk);
    cur_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    setState(DsState::Browse);
    if (afterOpen) afterOpen(*this);
    emit dataSetChanged();
    scrolled();
}

CompiledSql Query::statementToRun()
{
    if (conn_->unitFailed())
        throw DbError(QStringLiteral("Transaction rolled back"));
    compileIfChanged();
    return conn_->compile(sqlText());
}

std::unique_ptr<ListCursor> Query::startCursor(const std::function<std::unique_ptr<ListCursor>()>& start)
{
    try {
        return start();
    } catch (const DbError&) {
        conn_->failUnit();
        throw;
    }
}

void Query::walkRows(const std::function<void(const RawRow&)>& row)
{
    if (active())
        throw DbError(QStringLiteral("%1: walked while open").arg(objectName()));
    if (!conn_)
        throw DbError(QStringLiteral("%1: no database connection").arg(objectName()));
    const CompiledSql stmt = statementToRun();
    const std::unique_ptr<ListCursor> c = startCursor([&] {
        return std::make_unique<ListCursor>(*conn_, stmt, boundValues(stmt, {}), 0, ListCursor::Order::EveryRowHeld);
    });
    setFields(c->record());
    const RawRow r(*c, *this);
    while (c->next())
        row(r);
}

QVariant RawRow::raw(int column) const
{
    return c_.value(column);
}

QVariant RawRow::value(int column) const
{
    return fromEngine(c_.value(column), q_.fields_[size_t(column)].type);
}

int RawRow::column(const QString& name) const
{
    return q_.fieldIndex(name);
}

namespace {

// `lines` with the select list of each SELECT at the top of the statement
// (the first line's, and that of each compound branch that begins a line,
// "UNION ALL SELECT * FROM (") as `columns`. Empty when such a list is not
// plain columns and stars (an expression would lose its name), or when a
// compound branch stands anywhere else.
QStringList narrowedSelect(const QStringList& lines, const QString& columns)
{
    static const QRegularExpression head(
        QStringLiteral("^\\s*(union\\s+all\\s+|union\\s+)?select\\s+(?!distinct\\b)(.+?)\\s+from\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression plain(
        QStringLiteral("^\\s*(\\*|\\w+\\.\\*|\\w+(\\.\\w+)?)(\\s*,\\s*(\\*|\\w+\\.\\*|\\w+(\\.\\w+)?))*\\s*$"));
    static const QRegularExpression compound(QStringLiteral("\\b(union|intersect|except)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    QStringList out = lines;
    int depth = 0;
    QChar quote;
    for (qsizetype i = 0; i < out.size(); ++i) {
        QString& line = out[i];
        // The line as it reads at the top of the statement: what stands in
        // parentheses or quotes blanked.
        QString top = line;
        const int depthAtStart = depth;
        for (qsizetype k = 0; k < line.size(); ++k) {
            const QChar c = line.at(k);
            const bool inside = depth > 0 || !quote.isNull();
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'\'' || c == u'"') {
                quote = c;
            } else if (c == u'(') {
                ++depth;
            } else if (c == u')') {
                --depth;
            }
            if (inside || c == u'(' || c == u'\'' || c == u'"')
                top[k] = u' ';
        }
        const QRegularExpressionMatch m = depthAtStart == 0 ? head.match(line) : QRegularExpressionMatch();
        const bool branch = m.hasMatch() && !m.captured(1).isEmpty();
        qsizetype compounds = 0;
        for (auto it = compound.globalMatch(top); it.hasNext(); it.next())
            ++compounds;
        if (compounds != (branch ? 1 : 0))
            return {};
        if (i == 0 || branch) {
            if (!m.hasMatch() || !plain.match(m.captured(2)).hasMatch())
                return {};
            line.replace(m.capturedStart(2), m.capturedLength(2), columns);
        }
    }
    return out;
}

} // namespace

void Query::openPassOver(const Query& list)
{
    openPassOver(list, {});
}

bool Query::openPassOver(const Query& list, const QStringList& columns)
{
    close();
    conn_ = list.conn_;
    SQL = list.SQL;
    params_ = list.params_;
    paramsFor_ = list.paramsFor_;
    firstRows_ = list.firstRows_;
    firstRowsOf_ = list.firstRowsOf_;
    firstRowsWhole_ = list.firstRowsWhole_;
    bool narrowed = false;
    // Each column once among the list's: a name two tables share would be
    // ambiguous on its own.
    const auto once = [&](const QString& name) {
        return std::count_if(list.fields_.begin(), list.fields_.end(), [&](const FieldDef& f) {
                   return f.name.compare(name, Qt::CaseInsensitive) == 0;
               })
            == 1;
    };
    if (!columns.isEmpty() && std::all_of(columns.begin(), columns.end(), once)) {
        const QString selected = columns.join(QStringLiteral(", "));
        const QStringList page = list.firstRows();
        const QStringList whole = narrowedSelect(list.SQL, selected);
        const QStringList pageNarrowed = page.isEmpty() ? QStringList() : narrowedSelect(page, selected);
        if (!whole.isEmpty() && page.isEmpty() == pageNarrowed.isEmpty()) {
            SQL = whole;
            firstRows_ = pageNarrowed;
            firstRowsOf_ = SQL;
            narrowed = true;
        }
    }
    cachedUpdates = false;
    updateObject = nullptr;
    forwardOnly = true;
    passToEnd_ = true;
    if (objectName().isEmpty())
        setObjectName(list.objectName());
    open();
    return narrowed;
}

bool Query::fetchMore(int count)
{
    if (!cursor_)
        return false;
    int added = 0;
    RowBefore before;
    while (added < count) {
        if (!cursor_->next()) {
            discardCursor();
            break;
        }
        std::shared_ptr<RowBuf> spare;
        if (!spare_.empty()) {
            spare = std::move(spare_.back());
            spare_.pop_back();
        }
        rows_.push_back(readRow(*cursor_, &before, std::move(spare)));
        ++added;
    }
    return added > 0;
}

std::shared_ptr<RowBuf> Query::readRow(const ListCursor& c, RowBefore* before, std::shared_ptr<RowBuf> row) const
{
    const int n = int(fields_.size());
    if (row) {
        row->old.clear();
        row->stored.clear();
        row->status = RowBuf::Unmodified;
        row->removedAt = -1;
    } else {
        row = std::make_shared<RowBuf>();
    }
    row->cur.resize(size_t(n));
    if (before && before->raw.size() != size_t(n)) {
        before->raw.assign(size_t(n), QVariant());
        before->value.assign(size_t(n), QVariant());
    }
    for (int i = 0; i < n; ++i) {
        const FieldType type = fields_[size_t(i)].type;
        if (!before || (type != FieldType::DateTime && type != FieldType::Time)) {
            row->cur[size_t(i)] = fromEngine(c.value(i), type);
            continue;
        }
        // A date-time read from text asks the C library for the time zone
        // (its file's status, every time). Side by side, rows often hold
        // the same one (a master's time on each of its houses): the text
        // the row before held converts to what it did.
        QVariant raw = c.value(i);
        QVariant& last = before->raw[size_t(i)];
        if (raw.isNull() || raw.metaType().id() != QMetaType::QString || raw != last) {
            before->value[size_t(i)] = fromEngine(raw, type);
            last = std::move(raw);
        }
        row->cur[size_t(i)] = before->value[size_t(i)];
    }
    return row;
}

int Query::readAhead(int rows)
{
    if (cur_ < 0 || eof_)
        return 0;
    while (int(rows_.size()) - cur_ < rows && fetchMore(std::min(kChunk, rows - (int(rows_.size()) - cur_)))) {}
    return std::min(rows, int(rows_.size()) - cur_);
}

void Query::fetchAll()
{
    closeGap();
    while (fetchMore(4096)) {}
}

void Query::discardCursor()
{
    if (!cursor_)
        return;
    cursor_.reset();
    if (conn_)
        conn_->unregisterCursor(this);
}

void Query::forgetGap()
{
    endGap();
    keyedTyped_.clear();
    keyedFrom_ = -1;
}

void Query::close()
{
    if (!active())
        return;
    if (beforeClose) beforeClose(*this);
    discardCursor();
    forgetGap();
    if (conn_)
        conn_->unregisterEditor(this);
    rows_.clear();
    spare_.clear();
    passed_ = 0;
    pending_.clear();
    deleted_.clear();
    journal_.clear();
    editRow_.reset();
    cur_ = -1;
    eof_ = bof_ = true;
    setState(DsState::Inactive);
    if (afterClose) afterClose(*this);
    emit dataSetChanged();
}

int Query::execSql()
{
    if (!conn_)
        throw DbError(QStringLiteral("%1: no database connection").arg(objectName()));
    compileIfChanged();
    const CompiledSql stmt = conn_->compile(sqlText());
    const Engine engine = conn_->engine();
    return conn_->execCompiled(stmt, [&](const QString& name) {
        for (const Param& p : params_)
            if (p.name.compare(name, Qt::CaseInsensitive) == 0)
                return bindParam(conn_->catalog(), p.name, p.value, engine);
        return QVariant();
    });
}

RowBuf* Query::current() const
{
    if (state_ == DsState::Insert && editRow_)
        return editRow_.get();
    return rowPtr(cur_);
}

QVariant Query::valueAt(int row, int field) const
{
    const RowBuf* r = rowAt(row);
    return r && field >= 0 && field < int(r->cur.size()) ? r->cur[size_t(field)] : QVariant();
}

void Query::setState(DsState s)
{
    if (state_ == s)
        return;
    state_ = s;
    emit stateChanged();
}

void Query::requireActive() const
{
    if (!active())
        throw DbError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(objectName()));
}

void Query::requireEditing() const
{
    if (state_ != DsState::Edit && state_ != DsState::Insert)
        throw DbError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(objectName()));
}

void Query::fieldChanged()
{
    emit recordChanged();
}

void Query::scrolled()
{
    if (afterScroll) afterScroll(*this);
    emit recordChanged();
}

// Moving while a row is being edited posts it first.
#define CHECK_BROWSE_MODE()                                                   \
    do {                                                                      \
        requireActive();                                                      \
        if (state_ == DsState::Edit || state_ == DsState::Insert)             \
            post();                                                           \
    } while (0)

void Query::first()
{
    CHECK_BROWSE_MODE();
    if (passed_ > 0)
        throw DbError(QStringLiteral("%1: a forward-only query cannot go back to its first row").arg(objectName()));
    cur_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty() && !fetchMore(kChunk);
    if (!eof_) cur_ = 0;
    scrolled();
}

void Query::next()
{
    CHECK_BROWSE_MODE();
    if (cur_ + 1 < int(rows_.size()) || fetchMore(kChunk)) {
        ++cur_;
        if (forwardOnly) {
            // The rows behind are let go; the current one stays at the front.
            for (; cur_ > 0; --cur_, ++passed_) {
                // A row no one else holds is read into again: a long
                // pass then allocates no row of its own per row.
                if (rows_.front().use_count() == 1 && spare_.size() < size_t(kChunk))
                    spare_.push_back(std::move(rows_.front()));
                rows_.pop_front();
            }
        }
        bof_ = false;
        eof_ = false;
        scrolled();
    } else {
        eof_ = true;
    }
}

void Query::prior()
{
    CHECK_BROWSE_MODE();
    if (cur_ > 0) {
        --cur_;
        bof_ = false;
        eof_ = false;
        scrolled();
    } else {
        bof_ = true;
    }
}

void Query::last()
{
    CHECK_BROWSE_MODE();
    fetchAll();
    cur_ = int(rows_.size()) - 1;
    eof_ = true;
    bof_ = rows_.size() <= 1;
    scrolled();
}

void Query::moveTo(int row)
{
    CHECK_BROWSE_MODE();
    while (row >= int(rows_.size()) && fetchMore(kChunk)) {}
    if (rows_.empty())
        return;
    cur_ = qBound(0, row, int(rows_.size()) - 1);
    bof_ = cur_ == 0;
    eof_ = false;
    scrolled();
}

bool Query::isEmpty()
{
    if (!active())
        return true;
    return rows_.empty() && !fetchMore(kChunk);
}

int Query::recordCount()
{
    if (!active())
        return 0;
    fetchAll();
    return int(rows_.size());
}

int Query::fieldIndex(const QString& name) const
{
    // Field names are ASCII as a rule: lower them into a buffer on the stack and
    // look that up, instead of allocating a lower-case copy on every call.
    const qsizetype n = name.size();
    if (n <= 64) {
        char16_t buf[64];
        const char16_t* src = reinterpret_cast<const char16_t*>(name.constData());
        bool ascii = true;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = src[i];
            if (c >= 0x80) {
                ascii = false;
                break;
            }
            buf[i] = (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
        }
        if (ascii)
            return fieldIndex_.value(QString::fromRawData(reinterpret_cast<const QChar*>(buf), n), -1);
    }
    return fieldIndex_.value(name.toLower(), -1);
}

Field Query::fieldByName(const QString& name)
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
    return Field(this, i);
}

bool Query::locate(const QString& fieldList, const QVariantList& values, LocateOptions opts)
{
    CHECK_BROWSE_MODE();
    const QStringList names = fieldList.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    std::vector<int> idx;
    for (const QString& n : names) {
        const int i = fieldIndex(n.trimmed());
        if (i < 0)
            throw DbError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), n.trimmed()));
        idx.push_back(i);
    }
    auto matches = [&](const RowBuf& r) {
        for (size_t k = 0; k < idx.size(); ++k) {
            const QVariant& have = r.cur[size_t(idx[k])];
            const QVariant want = k < size_t(values.size()) ? values[int(k)] : QVariant();
            const FieldType t = fields_[size_t(idx[k])].type;
            if (!want.isValid() || want.isNull()) {
                if (have.isValid() && !have.isNull()) return false;
                continue;
            }
            if (!have.isValid() || have.isNull())
                return false;
            if (t == FieldType::Text || t == FieldType::Memo || t == FieldType::Unknown
                || have.metaType().id() == QMetaType::QString) {
                const QString h = have.toString(), w = want.toString();
                const Qt::CaseSensitivity cs = opts.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
                if (opts.partialKey ? !h.startsWith(w, cs) : h.compare(w, cs) != 0)
                    return false;
            } else if (t == FieldType::Float) {
                if (have.toDouble() != normalise(want, t).toDouble()) return false;
            } else if (normalise(want, t) != have) {
                return false;
            }
        }
        return true;
    };
    int from = 0;
    if (idx.size() == 1 && values.size() == 1 && opts.caseInsensitive && opts.partialKey
        && fields_[size_t(idx[0])].type == FieldType::Text && !values[0].toString().isEmpty()) {
        const QString typed = values[0].toString();
        if (keyedFrom_ >= 0 && typed.startsWith(keyedTyped_, Qt::CaseInsensitive)) {
            from = keyedFrom_;
        } else {
            // The rows read from the start answer when they hold a match.
            const int known = gapBegin_ < gapEnd_ ? gapBegin_ : int(rows_.size());
            while (from < known && !matches(*rows_[size_t(from)]))
                ++from;
            if (from >= known && !fetchedAll()) {
                const int keyed = keyedLocate(idx[0], typed, known);
                if (keyed >= 0)
                    from = keyed;
            }
        }
    }
    for (int i = from;; ++i) {
        if (i >= int(rows_.size()) && !fetchMore(kChunk))
            return false;
        if (matches(*rowPtr(i))) {
            cur_ = i;
            bof_ = i == 0;
            eof_ = false;
            scrolled();
            return true;
        }
    }
}

QVariantList Query::boundValues(const CompiledSql& stmt, const ParamList& extra) const
{
    QVariantList values;
    for (const QString& name : stmt.params) {
        QVariant v;
        for (const Param& p : params_)
            if (p.name.compare(name, Qt::CaseInsensitive) == 0)
                v = bindParam(conn_->catalog(), p.name, p.value, conn_->engine());
        for (const auto& [n, value] : extra)
            if (n.compare(name, Qt::CaseInsensitive) == 0)
                v = value;
        values << v;
    }
    return values;
}

// Reads the list again from the first row that may begin with `typed`, in
// the list's order made total by the table's key, and leaves the rows
// before it unread. `known`: rows read from the top, none of them a match,
// so that at least that many come before it. Returns that row's position,
// or -1 when the list cannot be read so (its order is not the located
// column, its table's key is not among its fields, it has changes not saved,
// or it reads on the session's connection) and the caller reads on from the
// start.
int Query::keyedLocate(int field, const QString& typed, int known)
{
    if (state_ != DsState::Browse || !pending_.empty() || !deleted_.empty() || !journal_.empty()
        || conn_->depth() > 0 || conn_->settings().readOnly || !conn_->catalog())
        return -1;
    const QString sql = sqlText();
    if (sql.contains(QLatin1String("tmp_"), Qt::CaseInsensitive))
        return -1;
    static const QRegularExpression orderBy(
        QStringLiteral("^(.*)\\border\\s+by\\s+(?:\\w+\\.)?(\\w+)(?:\\s+asc)?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression fromTable(QStringLiteral("\\bfrom\\s+(?:dbo\\.)?(\\w+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch order = orderBy.match(sql);
    if (!order.hasMatch() || order.captured(2).compare(fields_[size_t(field)].name, Qt::CaseInsensitive) != 0)
        return -1;
    const QString base = order.captured(1);
    const QRegularExpressionMatch table = fromTable.match(base);
    const TableLayout* layout = table.hasMatch() ? conn_->catalog()->table(table.captured(1)) : nullptr;
    if (!layout || layout->key.isEmpty() || fieldIndex(layout->key) < 0 || fieldIndex(layout->key) == field)
        return -1;
    const QString c = QStringLiteral("q.") + fields_[size_t(field)].name;
    const QString k = QStringLiteral("q.") + fields_[size_t(fieldIndex(layout->key))].name;

    // Every row that may begin with the text sorts at or after the lesser of
    // its lower- and upper-case forms in the column's collation; the rows
    // before that bound are counted, not read. NULL sorts first on both
    // engines: those rows are read by statements of their own, so that each
    // statement reads one range of the column's index in order.
    const Engine engine = conn_->engine();
    const QString over = QStringLiteral("select * from (\n%1\n) q where ").arg(base);
    // The bound is the lesser of the text's lower- and upper-case forms in
    // the collation, decided by the engine within each statement; a text
    // with no letters has one form.
    const QString lo = typed.toLower(), up = typed.toUpper();
    const QString asText = QStringLiteral("cast(:%1 as varchar(250))");
    const QString at = lo == up
        ? asText.arg(QStringLiteral("truck_lo"))
        : QStringLiteral("(case when %1%2 < %3 then %1 else %3 end)")
              .arg(asText.arg(QStringLiteral("truck_lo")), collateClause(engine), asText.arg(QStringLiteral("truck_up")));
    const QString below = over + c + QStringLiteral(" < ") + at;
    const QString nulls = over + c + QStringLiteral(" is null order by %1").arg(k);
    const QString nullsBack = over + c + QStringLiteral(" is null order by %1 desc").arg(k);

    std::unique_ptr<ListCursor> after;
    int before = 0;
    bool exact = true;
    std::function<int()> countLater;
    const ParamList bound{{QStringLiteral("truck_lo"), lo}, {QStringLiteral("truck_up"), up}};
    try {
        // Counts take one round trip on a reader, planned for their values.
        ParamList counted = bound;
        for (const Param& p : params_)
            counted.emplace_back(p.name, p.value);
        auto count = [conn = conn_, counted](const QString& sql) { return conn->readerScalar(sql, counted).toInt(); };
        auto upToSql = [base](const QString& where, int limit) {
            return QStringLiteral("select count(*) from (select 1 from (\n%1\n) q where %2 limit %3) p")
                .arg(base, where)
                .arg(limit);
        };
        auto upTo = [count, upToSql](const QString& where, int limit) { return count(upToSql(where, limit)); };
        const QString lowerRange = c + QStringLiteral(" < ") + at;
        const QString upperRange = c + QStringLiteral(" >= ") + at;
        const QString nullRange = c + QStringLiteral(" is null");
        // A few rows before the match are counted at once, through the
        // index; more than that are counted once typing stops, since
        // counting a range compares every row in it with the bound in the
        // collation, which over a million rows takes longer than a
        // keystroke may. The whole list counts without comparing, so the
        // rows before the bound are then counted from whichever end is
        // near, and only a match far from both ends counts its range.
        const int near = qMax(1, keyedExactBelow);
        // Read back from the bound in the list's order, so that the engine
        // walks the index from there, whatever it guesses of the bound. A
        // statement of its own: carried on the rows from the match as one
        // more column, PostgreSQL took 30 ms to plan the cursor.
        // The rows read from the top already show the match far down: its
        // place is counted once typing stops, as below.
        before = known >= near
            ? known
            : count(QStringLiteral("select (%1) + (%2)")
                        .arg(upToSql(nullRange, near),
                             upToSql(lowerRange + QStringLiteral(" order by %1 desc").arg(c), near)));
        // The rows from the bound are a range of the column's index, read in
        // its order. Over a list with conditions of its own PostgreSQL may
        // misjudge how many rows follow the bound: a statement with a LIMIT
        // is then planned for the few rows it expects, and may read them all
        // and sort them first. There the rows come from a cursor, which the
        // server plans for its first rows: it walks the index from the bound.
        // Rows equal in the column may come in any order, as in the list
        // itself: no row before the bound is read with them.
        static const QRegularExpression narrowed(QStringLiteral("\\bwhere\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
        if (engine == Engine::PostgreSQL && narrowed.match(base).hasMatch()) {
            const CompiledSql stmt =
                conn_->compile(QStringLiteral("select * from (\n%1\n) q where %2 >= %3 order by %2").arg(base, c, at));
            after = std::make_unique<ListCursor>(*conn_, stmt, boundValues(stmt, bound), kLocateChunk);
        } else {
            const CompiledSql stmt = conn_->compile(
                QStringLiteral("select * from (\n%1\n) q where %2 >= %3 order by %2, %4").arg(base, c, at, k));
            after = std::make_unique<ListCursor>(*conn_, stmt, boundValues(stmt, bound), kLocateChunk,
                                                 ListCursor::Order::IndexWalk);
        }
        exact = before < near;
        // Past them, the match stands far enough down for now that the rows
        // shown above it are read from its side without reaching the top.
        if (!exact)
            before = qMax(before, 2 * kChunk + 1);
        if (!exact) {
            countLater = [count, upTo, base, lowerRange, upperRange, nullRange] {
                auto rows = [&](const QString& where) {
                    return count(QStringLiteral("select count(*) from (\n%1\n) q%2").arg(base, where));
                };
                const int nullRows = rows(QStringLiteral(" where ") + nullRange);
                int lower = upTo(lowerRange, keyedCountWindow);
                if (lower >= keyedCountWindow) {
                    const int upper = upTo(upperRange, keyedCountWindow);
                    lower = upper < keyedCountWindow ? rows(QString()) - nullRows - upper
                                                     : rows(QStringLiteral(" where ") + lowerRange);
                }
                return lower + nullRows;
            };
        }
    } catch (const DbError&) {
        return -1; // a statement the rewrite does not suit: read on from the start
    }
    // The rows before the match are read only when the list shows them.
    auto statements = [&](const QStringList& texts) {
        QList<QPair<CompiledSql, QVariantList>> list;
        for (const QString& text : texts) {
            const CompiledSql stmt = conn_->compile(text);
            list << qMakePair(stmt, boundValues(stmt, bound));
        }
        return list;
    };
    const QString forward = below + QStringLiteral(" order by %1, %2").arg(c, k);
    const QString backward = below + QStringLiteral(" order by %1 desc, %2 desc").arg(c, k);
    QList<QPair<CompiledSql, QVariantList>> frontSql = statements({nulls, forward});
    QList<QPair<CompiledSql, QVariantList>> backSql = statements({backward, nullsBack});

    discardCursor();
    forgetGap();
    rows_.clear();
    gapBegin_ = 0;
    gapEnd_ = before;
    if (!exact) {
        countBefore_ = std::move(countLater);
        if (!settleTimer_) {
            settleTimer_ = new QTimer(this);
            settleTimer_->setSingleShot(true);
            settleTimer_->setInterval(kSettleAfterMs);
            connect(settleTimer_, &QTimer::timeout, this, [this] {
                if (state_ != DsState::Browse || conn_->depth() > 0) {
                    settleTimer_->start();
                    return;
                }
                try {
                    settlePosition();
                } catch (const DbError&) {
                    // The count is tried again when the gap is read.
                }
            });
        }
        settleTimer_->start();
    }
    rows_.resize(size_t(before));
    gapFrontSql_ = std::move(frontSql);
    gapBackSql_ = std::move(backSql);
    cursor_ = std::move(after);
    fetchMore(kLocateChunk);
    keyedTyped_ = typed;
    keyedFrom_ = before;
    cur_ = rows_.empty() ? -1 : qMin(cur_, int(rows_.size()) - 1);
    emit dataSetChanged();
    return before;
}

RowBuf* Query::rowPtr(int i) const
{
    if (i < 0 || i >= int(rows_.size()))
        return nullptr;
    if (!rows_[size_t(i)]) {
        // Logically const: the row was always there, it is only read late.
        try {
            i = const_cast<Query*>(this)->fillGap(i);
        } catch (const DbError&) {
            return nullptr;
        }
        if (i < 0 || i >= int(rows_.size()))
            return nullptr;
    }
    return rows_[size_t(i)].get();
}

int Query::fillGap(int i)
{
    if (i < gapBegin_ || i >= gapEnd_)
        return i;
    const bool fromFront = i - gapBegin_ <= gapEnd_ - 1 - i;
    if (countBefore_ && (fromFront ? i + 2 * kChunk >= gapEnd_ : i - 2 * kChunk < gapBegin_)) {
        // The read would come near the other end of a gap not counted yet:
        // its true size comes first, while a position in it still plainly
        // belongs to one side. A row asked for from the back stands where
        // the count moves the back to.
        const int shift = settleGap();
        if (shift != 0)
            QMetaObject::invokeMethod(this, [this] { emit dataSetChanged(); }, Qt::QueuedConnection);
        return fillGap(fromFront ? i : qMax(0, i + shift));
    }
    if (fromFront) {
        if (!gapFront_)
            gapFront_ = openGapCursor(gapFrontSql_);
        const int to = qMin(gapEnd_, i + kChunk);
        while (gapBegin_ < to && gapFront_->next())
            rows_[size_t(gapBegin_++)] = readRow(*gapFront_);
        if (gapBegin_ < to)
            dropGap(false);
    } else {
        if (!gapBack_)
            gapBack_ = openGapCursor(gapBackSql_);
        const int to = qMax(gapBegin_, i - kChunk + 1);
        while (gapEnd_ > to && gapBack_->next())
            rows_[size_t(--gapEnd_)] = readRow(*gapBack_);
        if (gapEnd_ > to) {
            // Fewer rows than room: the rows read move up with the back.
            const int missing = gapEnd_ - gapBegin_;
            dropGap(true);
            i -= missing;
        }
    }
    if (gapBegin_ >= gapEnd_)
        endGap();
    return i;
}

void Query::endGap()
{
    gapFront_.reset();
    gapBack_.reset();
    gapBegin_ = gapEnd_ = 0;
    countBefore_ = nullptr;
    if (settleTimer_)
        settleTimer_->stop();
}

// Counts the rows before a keyed locate's match and makes the gap that
// size: positions at and after its back move by the difference, which is
// returned.
int Query::settleGap()
{
    if (!countBefore_)
        return 0;
    const int before = countBefore_();
    countBefore_ = nullptr;
    if (settleTimer_)
        settleTimer_->stop();
    if (gapBegin_ >= gapEnd_)
        return 0;
    const int readAtBack = keyedFrom_ - gapEnd_;
    const int size = qMax(0, before - gapBegin_ - readAtBack);
    const int shift = size - (gapEnd_ - gapBegin_);
    if (shift > 0)
        rows_.insert(rows_.begin() + gapBegin_, size_t(shift), nullptr);
    else if (shift < 0)
        rows_.erase(rows_.begin() + gapBegin_, rows_.begin() + gapBegin_ - shift);
    if (cur_ >= gapEnd_ || (cur_ >= gapBegin_ && cur_ - gapBegin_ > gapEnd_ - 1 - cur_))
        cur_ = qMax(0, cur_ + shift);
    keyedFrom_ += shift;
    gapEnd_ += shift;
    if (gapBegin_ >= gapEnd_)
        endGap();
    return shift;
}

void Query::settlePosition()
{
    if (settleGap() != 0)
        emit dataSetChanged();
}

std::unique_ptr<ListCursor> Query::openGapCursor(const QList<QPair<CompiledSql, QVariantList>>& sql)
{
    auto cursor = std::make_unique<ListCursor>(*conn_, sql[0].first, sql[0].second);
    for (int s = 1; s < sql.size(); ++s)
        cursor->then(sql[s].first, sql[s].second);
    return cursor;
}

void Query::closeGap()
{
    while (gapBegin_ < gapEnd_)
        fillGap(gapBegin_);
}

// Rows deleted since the count leave the gap larger than what is left to
// read: the positions not filled go.
void Query::dropGap(bool readingBack)
{
    const int missing = gapEnd_ - gapBegin_;
    rows_.erase(rows_.begin() + gapBegin_, rows_.begin() + gapEnd_);
    // A position within the gap moves with the side that was being read.
    if (cur_ >= gapEnd_ || (readingBack && cur_ >= gapBegin_))
        cur_ = qMax(0, cur_ - missing);
    else if (cur_ >= gapBegin_)
        cur_ = qMax(0, gapBegin_ - 1);
    if (keyedFrom_ >= gapEnd_)
        keyedFrom_ -= missing;
    gapEnd_ = gapBegin_;
}

void Query::edit()
{
    requireActive();
    if (state_ == DsState::Edit || state_ == DsState::Insert)
        return;
    if (isEmpty()) {
        append();
        return;
    }
    if (beforeEdit) beforeEdit(*this);
    RowBuf& row = *rowPtr(cur_);
    if (row.old.empty())
        row.old = row.cur;
    editBackup_ = row.cur;
    setState(DsState::Edit);
    emit recordChanged();
}

void Query::beginNewRow(bool atEnd)
{
    CHECK_BROWSE_MODE();
    if (beforeInsert) beforeInsert(*this);
    // New and removed rows shift the positions the gap is kept by.
    closeGap();
    if (atEnd)
        fetchAll();
    editRow_ = std::make_shared<RowBuf>();
    editRow_->cur.assign(fields_.size(), QVariant());
    editRow_->old = editRow_->cur;
    editRow_->status = RowBuf::Inserted;
    insertAt_ = atEnd ? int(rows_.size()) : qMax(cur_, 0);
    setState(DsState::Insert);
    if (onNewRecord) onNewRecord(*this);
    if (afterInsert) afterInsert(*this);
    emit recordChanged();
}

void Query::insert() { beginNewRow(false); }
void Query::append() { beginNewRow(true); }

void Query::post()
{
    if (state_ != DsState::Edit && state_ != DsState::Insert)
        return;
    // A box still holding a text that is no value of its field (a date
    // typed half) stops the post here, whichever screen posts.
    postRefused_ = false;
    emit aboutToPost();
    if (std::exchange(postRefused_, false))
        throw SilentAbort();
    if (beforePost) beforePost(*this); // a failure here leaves the row being edited
    if (state_ == DsState::Insert) {
        auto row = editRow_;
        editRow_.reset();
        insertAt_ = qBound(0, insertAt_, int(rows_.size()));
        rows_.insert(rows_.begin() + insertAt_, row);
        cur_ = insertAt_;
        pending_.push_back(row);
        setState(DsState::Browse);
        emit dataSetChanged();
    } else {
        auto row = rows_[size_t(cur_)]; // being edited, so read already
        if (row->status == RowBuf::Unmodified) {
            row->status = RowBuf::Modified;
            pending_.push_back(row);
        }
        editBackup_.clear();
        setState(DsState::Browse);
    }
    eof_ = bof_ = false;
    emit recordChanged();
    if (!cachedUpdates) {
        applyUpdates();
        commitUpdates();
    }
    if (afterPost) afterPost(*this);
}

void Query::cancel()
{
    if (state_ == DsState::Insert) {
        editRow_.reset();
        setState(DsState::Browse);
    } else if (state_ == DsState::Edit) {
        if (cur_ >= 0 && cur_ < int(rows_.size()) && !editBackup_.empty())
            rows_[size_t(cur_)]->cur = editBackup_;
        editBackup_.clear();
        setState(DsState::Browse);
    } else {
        return;
    }
    eof_ = rows_.empty();
    if (afterCancel) afterCancel(*this);
    emit recordChanged();
}

void Query::remove()
{
    requireActive();
    if (state_ == DsState::Insert) {
        cancel();
        return;
    }
    if (state_ == DsState::Edit)
        cancel();
    if (isEmpty() || cur_ < 0)
        throw DbError(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(objectName()));
    if (beforeDelete) beforeDelete(*this);
    closeGap();
    auto row = rows_[size_t(cur_)];
    row->removedAt = cur_;
    rows_.erase(rows_.begin() + cur_);
    auto it = std::find(pending_.begin(), pending_.end(), row);
    if (it != pending_.end())
        pending_.erase(it);
    if (row->status != RowBuf::Inserted) {
        row->status = RowBuf::Deleted;
        deleted_.push_back(row);
        pending_.push_back(row);
    }
    if (cur_ >= int(rows_.size()))
        cur_ = int(rows_.size()) - 1;
    eof_ = rows_.empty();
    emit dataSetChanged();
    emit recordChanged();
    if (!cachedUpdates) {
        applyUpdates();
        commitUpdates();
    }
    if (afterDelete) afterDelete(*this);
}

bool Query::updatesPending() const
{
    return !pending_.empty();
}

void Query::applyUpdates()
{
    if (state_ == DsState::Edit || state_ == DsState::Insert)
        post();
    if (pending_.empty())
        return;
    if (!updateObject)
        throw DbError(QStringLiteral("%1: no update object").arg(objectName()));
    const auto snapshot = pending_;
    // Several changes go in as one unit; a single statement is one unit already.
    std::optional<Transaction> unit;
    if (snapshot.size() > 1)
        unit.emplace(*conn_);
    for (const auto& row : snapshot) {
        if (std::find(pending_.begin(), pending_.end(), row) == pending_.end())
            continue; // cancelled meanwhile
        const UpdateKind kind = row->status == RowBuf::Inserted ? UpdateKind::Insert
            : row->status == RowBuf::Deleted ? UpdateKind::Delete : UpdateKind::Modify;
        try {
            applyOne(*row, kind);
        } catch (const DbError& e) {
            if (unit)
                unit->rollback();
            const UpdateAction action = onUpdateError ? onUpdateError(*this, e, kind) : UpdateAction::Fail;
            if (action == UpdateAction::Skip && !unit)
                continue;
            if (action == UpdateAction::Abort)
                throw SilentAbort();
            throw;
        }
    }
    if (unit)
        unit->commit();
}

void Query::applyOne(RowBuf& row, UpdateKind kind)
{
    // Inside a caller's unit a handler may carry on after the error: the
    // statement then runs under a savepoint, so its failure leaves the rest of
    // the unit usable on PostgreSQL as on SQLite.
    if (!conn_->inTransaction() || !onUpdateError) {
        updateObject->apply(*this, kind, row);
        return;
    }
    std::optional<DbError> failure;
    conn_->tryWork([&] {
        try {
            updateObject->apply(*this, kind, row);
        } catch (const DbError& e) {
            failure = e;
            throw;
        }
    });
    if (failure)
        throw *failure;
}

void Query::commitUpdates()
{
    if (conn_ && conn_->inTransaction() && !pending_.empty()) {
        // Until the unit commits these changes can still be rolled back: keep
        // what each row was, so the screen then shows what the database holds.
        if (journalUnit_ != conn_->unitSerial()) {
            journal_.clear();
            journalUnit_ = conn_->unitSerial();
            QPointer<Query> self(this);
            const quint64 generation = fieldsGeneration_;
            conn_->onRollback([self, generation] {
                if (self)
                    self->undoUnit(generation);
            });
        }
        for (const auto& row : pending_)
            journal_.push_back({row, row->status,
                                row->status == RowBuf::Inserted ? std::vector<QVariant>()
                                : row->old.empty()              ? row->cur
                                                                : row->old});
    }
    for (const auto& row : pending_) {
        if (row->status == RowBuf::Deleted)
            continue;
        row->status = RowBuf::Unmodified;
        // The old values are now the row as the table holds it; kept apart
        // from the current values only where the two differ.
        row->old.clear();
        if (!row->stored.empty()) {
            auto same = [](const QVariant& a, const QVariant& b) {
                const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
                return an == bn && (an || a == b);
            };
            for (size_t i = 0; i < row->cur.size(); ++i) {
                if (!same(row->stored[i], row->cur[i])) {
                    row->old = std::move(row->stored);
                    break;
                }
            }
        }
        row->stored.clear();
    }
    pending_.clear();
    deleted_.clear();
}

void Query::undoUnit(quint64 generation)
{
    std::vector<UndoEntry> journal;
    journal.swap(journal_);
    journalUnit_ = 0;
    if (fieldsGeneration_ != generation || !active())
        return;
    for (auto e = journal.rbegin(); e != journal.rend(); ++e) {
        const auto& row = e->row;
        auto at = std::find(rows_.begin(), rows_.end(), row);
        switch (e->kind) {
        case RowBuf::Inserted:
            if (at != rows_.end())
                rows_.erase(at);
            break;
        case RowBuf::Modified:
        case RowBuf::Deleted:
            row->cur = e->before;
            row->old.clear();
            row->status = RowBuf::Unmodified;
            if (e->kind == RowBuf::Deleted && at == rows_.end())
                rows_.insert(rows_.begin() + qBound(0, row->removedAt, int(rows_.size())), row);
            row->removedAt = -1;
            break;
        case RowBuf::Unmodified:
            break;
        }
    }
    afterRowsRestored();
}

void Query::takeSavedRow(const QString& keyField, const QVariant& key,
                         const std::vector<std::pair<QString, QVariant>>& written)
{
    const int k = fieldIndex(keyField);
    if (k < 0 || !key.isValid() || key.isNull())
        return;
    auto same = [](const QVariant& a, const QVariant& b) {
        const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
        return an == bn && (an || a == b);
    };
    std::vector<std::pair<int, const QVariant*>> fields;
    for (const auto& w : written) {
        const int f = fieldIndex(w.first);
        if (f >= 0 && f != k)
            fields.push_back({f, &w.second});
    }
    if (fields.empty())
        return;
    bool changed = false;
    for (int r = 0; r < int(rows_.size()); ++r) {
        if (!rows_[size_t(r)])
            continue; // not read yet: it comes as saved
        RowBuf& row = *rows_[size_t(r)];
        if (row.status == RowBuf::Deleted || row.cur[size_t(k)].toLongLong() != key.toLongLong())
            continue;
        const bool editing = state_ == DsState::Edit && r == cur_;
        for (const auto& [f, value] : fields) {
            const size_t i = size_t(f);
            const bool untouched = same(row.cur[i], row.oldAt(i));
            if (!row.old.empty())
                row.old[i] = *value;
            if (untouched) {
                row.cur[i] = *value;
                if (editing && i < editBackup_.size())
                    editBackup_[i] = *value;
            } else if (row.old.empty()) {
                row.old = row.cur;
                row.old[i] = *value;
            }
        }
        changed = true;
    }
    if (changed)
        emit recordChanged();
}

void Query::afterRowsRestored()
{
    if (cur_ >= int(rows_.size()))
        cur_ = int(rows_.size()) - 1;
    if (cur_ < 0 && !rows_.empty())
        cur_ = 0;
    eof_ = rows_.empty();
    emit dataSetChanged();
    emit recordChanged();
}

void Query::cancelUpdates()
{
    if (state_ == DsState::Edit || state_ == DsState::Insert)
        cancel();
    if (pending_.empty())
        return;
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
        const auto& row = *it;
        row->stored.clear(); // an apply that is being undone
        switch (row->status) {
        case RowBuf::Inserted: {
            auto r = std::find(rows_.begin(), rows_.end(), row);
            if (r != rows_.end()) rows_.erase(r);
            break;
        }
        case RowBuf::Modified:
            row->cur = row->old;
            row->status = RowBuf::Unmodified;
            break;
        case RowBuf::Deleted: {
            // Back where it stood, with the values read: an edit posted
            // before the delete is cancelled with it.
            if (!row->old.empty())
                row->cur = row->old;
            row->status = RowBuf::Unmodified;
            const int at = row->removedAt >= 0 ? row->removedAt : (cur_ < 0 ? 0 : cur_);
            rows_.insert(rows_.begin() + qBound(0, at, int(rows_.size())), row);
            cur_ = qBound(0, at, int(rows_.size()) - 1);
            row->removedAt = -1;
            break;
        }
        case RowBuf::Unmodified:
            break;
        }
    }
    pending_.clear();
    deleted_.clear();
    afterRowsRestored();
}

} // namespace db

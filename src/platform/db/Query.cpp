#include "Query.h"

#include "UpdateSql.h"

#include <QPointer>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <atomic>
#include <cmath>
#include <optional>

namespace db {

namespace {

constexpr int kChunk = 200; // rows fetched at open and on each further demand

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

double parseFloatText(const QString& text, bool* ok)
{
    QString s = text.trimmed();
    bool good = false;
    double v = s.toDouble(&good);
    if (!good) {
        // The program's own form: "." thousands, "," decimals.
        s.remove(QLatin1Char('.'));
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        v = s.toDouble(&good);
    }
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
    const QTime t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
    if (t.isValid())
        return QDateTime(QDate(1899, 12, 30), t);
    return {};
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
        if (id == QMetaType::Double) return int(std::lround(v.toDouble()));
        return v.toInt();
    case FieldType::Float:
        if (id == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            if (s.isEmpty()) return QVariant();
            bool ok = false;
            const double d = parseFloatText(s, &ok);
            if (!ok) throw DbError(QStringLiteral("'%1' is not a valid floating point value").arg(s));
            return d;
        }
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
    const RowBuf* r = q_->current();
    return r ? r->cur[size_t(i_)] : QVariant();
}

QVariant Field::oldValue() const
{
    const RowBuf* r = q_->current();
    return r ? r->oldAt(size_t(i_)) : QVariant();
}

bool Field::isNull() const
{
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}

QString Field::asString() const
{
    return toText(value(), type());
}

QString Field::toText(const QVariant& v, FieldType t)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (t == FieldType::Time)
            return dt.time().toString(QStringLiteral("HH:mm:ss"));
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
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
    const QVariant v = value();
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
    const QVariant v = value();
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
    const QVariant v = value();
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
    const QVariant v = value();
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
    const QVariant v = value();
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

void Query::open()
{
    if (active())
        return;
    if (!conn_)
        throw DbError(QStringLiteral("%1: no database connection").arg(objectName()));
    if (beforeOpen) beforeOpen(*this);
    if (conn_->unitFailed())
        throw DbError(QStringLiteral("Transaction rolled back"));
    compileIfChanged();
    const CompiledSql stmt = conn_->compile(sqlText());
    int reader = -1;
    const QSqlDatabase readOn = conn_->listDatabase(stmt.text, &reader);
    struct Release {
        Connection* c;
        int* r;
        ~Release() { if (*r >= 0) c->releaseReader(*r); }
    } release{conn_, &reader};
    auto q = std::make_unique<QSqlQuery>(readOn);
    // A reader streams the rows as they are read, on either engine. On the
    // session's own PostgreSQL connection the next statement would cut a
    // streamed result short, so there the client receives it whole.
    q->setForwardOnly(reader >= 0 || conn_->engine() == Engine::SQLite);
    auto failed = [&] {
        conn_->failUnit();
        return DbError(q->lastError().databaseText().isEmpty() ? q->lastError().text() : q->lastError().databaseText());
    };
    if (!q->prepare(stmt.text))
        throw failed();
    for (int i = 0; i < stmt.params.size(); ++i) {
        QVariant v;
        for (const Param& p : params_)
            if (p.name.compare(stmt.params[i], Qt::CaseInsensitive) == 0)
                v = bindParam(conn_->catalog(), p.name, p.value, conn_->engine());
        q->bindValue(i, v);
    }
    if (!q->exec())
        throw failed();
    if (!q->isSelect())
        throw DbError(QStringLiteral("%1: the statement returned no result set").arg(objectName()));

    fields_.clear();
    fieldIndex_.clear();
    // Unique across all queries, so nothing keyed on it can mistake one
    // query's fields for another's (a new query may reuse an old address).
    static std::atomic<quint64> generations{0};
    fieldsGeneration_ = ++generations;
    const QSqlRecord rec = q->record();
    const Catalog* cat = conn_->catalog();
    for (int i = 0; i < rec.count(); ++i) {
        FieldDef f;
        f.name = rec.fieldName(i);
        f.type = cat ? cat->columnType(f.name) : FieldType::Unknown;
        if (f.type == FieldType::Unknown)
            f.type = typeFromDriver(rec.field(i));
        f.size = cat ? cat->columnSize(f.name) : 0;
        fieldIndex_.insert(f.name.toLower(), i);
        fields_.push_back(f);
    }
    rows_.clear();
    pending_.clear();
    deleted_.clear();
    cursor_ = std::move(q);
    reader_ = reader;
    reader = -1; // the cursor holds it now
    if (reader_ < 0)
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

bool Query::fetchMore(int count)
{
    if (!cursor_)
        return false;
    const int n = int(fields_.size());
    int added = 0;
    while (added < count) {
        if (!cursor_->next()) {
            discardCursor();
            break;
        }
        auto row = std::make_shared<RowBuf>();
        row->cur.resize(size_t(n));
        for (int i = 0; i < n; ++i)
            row->cur[size_t(i)] = fromEngine(cursor_->value(i), fields_[size_t(i)].type);
        rows_.push_back(std::move(row));
        ++added;
    }
    return added > 0;
}

void Query::fetchAll()
{
    while (fetchMore(4096)) {}
}

void Query::discardCursor()
{
    if (!cursor_)
        return;
    cursor_->finish();
    cursor_.reset();
    if (conn_) {
        conn_->unregisterCursor(this);
        conn_->releaseReader(reader_);
    }
    reader_ = -1;
}

void Query::close()
{
    if (!active())
        return;
    if (beforeClose) beforeClose(*this);
    discardCursor();
    if (conn_)
        conn_->unregisterEditor(this);
    rows_.clear();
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
    if (cur_ < 0 || cur_ >= int(rows_.size()))
        return nullptr;
    return rows_[size_t(cur_)].get();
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

// Moving while a row is being edited posts it first, as the old layer did.
#define CHECK_BROWSE_MODE()                                                   \
    do {                                                                      \
        requireActive();                                                      \
        if (state_ == DsState::Edit || state_ == DsState::Insert)             \
            post();                                                           \
    } while (0)

void Query::first()
{
    CHECK_BROWSE_MODE();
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
    for (int i = 0;; ++i) {
        if (i >= int(rows_.size()) && !fetchMore(kChunk))
            return false;
        if (matches(*rows_[size_t(i)])) {
            cur_ = i;
            bof_ = i == 0;
            eof_ = false;
            scrolled();
            return true;
        }
    }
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
    RowBuf& row = *rows_[size_t(cur_)];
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
        auto row = rows_[size_t(cur_)];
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

#include "Sql.h"

#include <QRegularExpression>
#include <limits>

namespace db {

namespace {

bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Walks a statement, calling `code` for each stretch outside literals and comments.
template <class OnCode, class OnOther>
void scanSql(const QString& sql, OnCode code, OnOther other)
{
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            j = qMin(j + 1, n);
            other(sql.mid(i, j - i));
            i = j;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            int j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0) j = n;
            other(sql.mid(i, j - i));
            i = j;
        } else {
            int j = i;
            while (j < n && sql[j] != QLatin1Char('\'') && sql[j] != QLatin1Char('"')
                   && !(sql[j] == QLatin1Char('-') && j + 1 < n && sql[j + 1] == QLatin1Char('-')))
                ++j;
            code(sql.mid(i, j - i));
            i = j;
        }
    }
}

} // namespace

CompiledSql compileSql(const QString& sql, Engine engine)
{
    CompiledSql out;
    out.text.reserve(sql.size() + 8);
    scanSql(
        sql,
        [&](const QString& part) {
            const int n = part.size();
            int i = 0;
            while (i < n) {
                const QChar c = part[i];
                if (c == QLatin1Char(':')) {
                    if (i + 1 < n && part[i + 1] == QLatin1Char(':')) { // PostgreSQL cast
                        out.text += QLatin1String("::");
                        i += 2;
                        continue;
                    }
                    if (i + 1 < n && isIdentStart(part[i + 1])) {
                        int j = i + 1;
                        while (j < n && isIdentChar(part[j])) ++j;
                        out.params << part.mid(i + 1, j - i - 1).toLower();
                        out.text += QLatin1Char('?');
                        i = j;
                        continue;
                    }
                }
                if (engine == Engine::PostgreSQL && isIdentStart(c)
                    && (i == 0 || !isIdentChar(part[i - 1]))) {
                    int j = i;
                    while (j < n && isIdentChar(part[j])) ++j;
                    const QStringView word = QStringView(part).mid(i, j - i);
                    if (word.compare(QLatin1String("like"), Qt::CaseInsensitive) == 0)
                        out.text += QLatin1String("ILIKE");
                    else
                        out.text += word;
                    i = j;
                    continue;
                }
                out.text += c;
                ++i;
            }
        },
        [&](const QString& literal) { out.text += literal; });
    return out;
}

QStringList parameterNames(const QString& sql)
{
    QStringList names;
    QStringList lower;
    scanSql(
        sql,
        [&](const QString& part) {
            const int n = part.size();
            for (int i = 0; i < n; ++i) {
                if (part[i] != QLatin1Char(':')) continue;
                if (i + 1 < n && part[i + 1] == QLatin1Char(':')) { ++i; continue; }
                if (i + 1 < n && isIdentStart(part[i + 1])) {
                    int j = i + 1;
                    while (j < n && isIdentChar(part[j])) ++j;
                    const QString name = part.mid(i + 1, j - i - 1);
                    if (!lower.contains(name.toLower())) {
                        lower << name.toLower();
                        names << name;
                    }
                    i = j - 1;
                }
            }
        },
        [](const QString&) {});
    return names;
}

QString isoDate(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString isoDateTime(const QDateTime& dt)
{
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime parseIso(const QString& s, bool* dateOnly)
{
    if (dateOnly) *dateOnly = false;
    const int n = s.size();
    if (n < 10 || !s[0].isDigit() || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-'))
        return {};
    const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return {};
    if (n == 10) {
        if (dateOnly) *dateOnly = true;
        return QDateTime(d, QTime(0, 0));
    }
    if (n < 19 || (s[10] != QLatin1Char(' ') && s[10] != QLatin1Char('T')))
        return {};
    QString tail = s.mid(11);
    // Drop fractions and any zone suffix: the layer stores local wall-clock times.
    const int cut = tail.indexOf(QRegularExpression(QStringLiteral("[^0-9:]")));
    QTime t;
    if (cut < 0)
        t = QTime::fromString(tail, QStringLiteral("HH:mm:ss"));
    else {
        const QString hms = tail.left(cut);
        t = QTime::fromString(hms, QStringLiteral("HH:mm:ss"));
        if (t.isValid() && tail[cut] == QLatin1Char('.')) {
            int j = cut + 1;
            int ms = 0, digits = 0;
            while (j < tail.size() && tail[j].isDigit()) {
                if (digits < 3) { ms = ms * 10 + tail[j].digitValue(); ++digits; }
                ++j;
            }
            while (digits < 3) { ms *= 10; ++digits; }
            t = t.addMSecs(ms);
        }
    }
    if (!t.isValid())
        return {};
    return QDateTime(d, t);
}

QVariant toEngine(const QVariant& value, FieldType type, int size, Engine engine)
{
    Q_UNUSED(engine);
    if (!value.isValid() || value.isNull())
        return QVariant();
    const int id = value.metaType().id();
    switch (type) {
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: {
        QDateTime dt;
        if (id == QMetaType::QDate)
            dt = QDateTime(value.toDate(), QTime(0, 0));
        else if (id == QMetaType::QDateTime)
            dt = value.toDateTime();
        else if (id == QMetaType::QTime)
            dt = QDateTime(QDate(1899, 12, 30), value.toTime());
        else if (id == QMetaType::QString) {
            dt = parseIso(value.toString());
            if (!dt.isValid()) return QVariant();
        } else
            return value;
        if (!dt.isValid())
            return QVariant();
        return type == FieldType::Date ? QVariant(isoDate(dt.date())) : QVariant(isoDateTime(dt));
    }
    case FieldType::Bool:
        if (id == QMetaType::QString) {
            const QString s = value.toString();
            return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1") ? 1 : 0;
        }
        return value.toBool() ? 1 : 0;
    case FieldType::Text:
    case FieldType::Memo: {
        QString s = value.toString();
        if (s.isEmpty())
            return QVariant(); // empty text is stored as NULL
        if (size > 0 && s.size() > size)
            s.truncate(size);
        return s;
    }
    case FieldType::Integer:
        if (id == QMetaType::Bool) return value.toBool() ? 1 : 0;
        if (id == QMetaType::QString) {
            bool ok = false;
            const qlonglong v = value.toString().trimmed().toLongLong(&ok);
            return ok ? QVariant(v) : QVariant();
        }
        return value.toLongLong();
    case FieldType::Float:
        if (id == QMetaType::QString) {
            bool ok = false;
            QString s = value.toString().trimmed();
            double v = s.toDouble(&ok);
            if (!ok) {
                s.remove(QLatin1Char('.'));
                s.replace(QLatin1Char(','), QLatin1Char('.'));
                v = s.toDouble(&ok);
            }
            return ok ? QVariant(v) : QVariant();
        }
        return value.toDouble();
    default:
        break;
    }
    // Untyped parameter: dates still travel in the one text form.
    switch (id) {
    case QMetaType::QDate:
        return isoDate(value.toDate());
    case QMetaType::QDateTime:
        return isoDateTime(value.toDateTime());
    case QMetaType::QTime:
        return isoDateTime(QDateTime(QDate(1899, 12, 30), value.toTime()));
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

QVariant fromEngine(const QVariant& raw, FieldType type)
{
    if (!raw.isValid() || raw.isNull())
        return QVariant();
    const int id = raw.metaType().id();
    switch (type) {
    case FieldType::Integer:
        return raw.toInt();
    case FieldType::Float:
        return raw.toDouble();
    case FieldType::Bool:
        if (id == QMetaType::QString) {
            const QString s = raw.toString();
            return s == QLatin1String("1") || s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        }
        return raw.toBool();
    case FieldType::Date:
        if (id == QMetaType::QDate) return raw;
        if (id == QMetaType::QDateTime) return raw.toDateTime().date();
        {
            const QDateTime dt = parseIso(raw.toString());
            return dt.isValid() ? QVariant(dt.date()) : QVariant();
        }
    case FieldType::Time:
    case FieldType::DateTime:
        if (id == QMetaType::QDateTime) {
            const QDateTime dt = raw.toDateTime();
            return QDateTime(dt.date(), dt.time());
        }
        if (id == QMetaType::QDate) return QDateTime(raw.toDate(), QTime(0, 0));
        {
            const QDateTime dt = parseIso(raw.toString());
            return dt.isValid() ? QVariant(dt) : QVariant();
        }
    case FieldType::Text:
    case FieldType::Memo:
        return raw.toString();
    case FieldType::Blob:
        return raw.toByteArray();
    case FieldType::Unknown:
        break;
    }
    if (id == QMetaType::QString) {
        // Expressions on SQLite (GETDATE(), MAX of a date column) come back as
        // ISO text; read them as the dates they are.
        const QString s = raw.toString();
        if ((s.size() == 10 || s.size() >= 19) && s.size() <= 26 && s[0].isDigit()) {
            bool dateOnly = false;
            const QDateTime dt = parseIso(s, &dateOnly);
            if (dt.isValid())
                return dateOnly ? QVariant(dt.date()) : QVariant(dt);
        }
        return s;
    }
    if (id == QMetaType::QDateTime) {
        const QDateTime dt = raw.toDateTime();
        return QDateTime(dt.date(), dt.time());
    }
    if (id == QMetaType::LongLong || id == QMetaType::ULongLong || id == QMetaType::UInt) {
        const qlonglong v = raw.toLongLong();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return int(v);
        return v;
    }
    return raw;
}

} // namespace db

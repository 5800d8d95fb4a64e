#include "Sql.h"

#include "platform/text/Format.h"

#include <QHash>

#include <algorithm>
#include <iterator>
#include <limits>
#include <vector>

namespace db {

namespace {

bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// A statement cut into the pieces the compiler looks at. Literals (quoted
// strings and quoted identifiers) and comments are kept whole, so nothing in
// them is ever taken for a parameter or a keyword.
struct Token {
    enum Kind { Space, Word, Param, Cast, Literal, Comment, Other };
    Kind kind;
    int begin;
    int end;
};

std::vector<Token> tokenize(const QString& sql)
{
    std::vector<Token> out;
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        int j = i + 1;
        Token::Kind kind = Token::Other;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            j = qMin(j + 1, n);
            kind = Token::Literal;
        } else if (c == QLatin1Char('-') && j < n && sql[j] == QLatin1Char('-')) {
            j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0) j = n;
            kind = Token::Comment;
        } else if (c == QLatin1Char('/') && j < n && sql[j] == QLatin1Char('*')) {
            j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            kind = Token::Comment;
        } else if (c == QLatin1Char(':') && j < n && sql[j] == QLatin1Char(':')) { // PostgreSQL cast
            j = i + 2;
            kind = Token::Cast;
        } else if (c == QLatin1Char(':') && j < n && isIdentStart(sql[j])) {
            while (j < n && isIdentChar(sql[j])) ++j;
            kind = Token::Param;
        } else if (isIdentChar(c)) {
            while (j < n && isIdentChar(sql[j])) ++j;
            kind = Token::Word;
        } else if (c.isSpace()) {
            while (j < n && sql[j].isSpace()) ++j;
            kind = Token::Space;
        }
        out.push_back(Token{kind, i, j});
        i = j;
    }
    return out;
}

bool isWord(const QString& sql, const Token& t, QLatin1String word)
{
    return t.kind == Token::Word && QStringView(sql).mid(t.begin, t.end - t.begin).compare(word, Qt::CaseInsensitive) == 0;
}

// Words that cannot continue the right operand of a LIKE: the operand ends
// before them.
bool endsOperand(const QString& sql, const Token& t)
{
    static const char* const words[] = {
        "and",   "or",     "order",   "group",  "having", "limit",   "offset",  "union",    "except",
        "intersect", "then", "else",  "end",    "when",   "escape",  "from",    "where",    "is",
        "isnull", "notnull", "as",    "on",     "join",   "inner",   "full",    "cross",    "into",
        "returning", "asc", "desc",   "for",    "window",
    };
    for (const char* w : words)
        if (isWord(sql, t, QLatin1String(w)))
            return true;
    return false;
}

int nextSignificant(const std::vector<Token>& toks, int from)
{
    int i = from;
    while (i < int(toks.size()) && (toks[size_t(i)].kind == Token::Space || toks[size_t(i)].kind == Token::Comment))
        ++i;
    return i;
}

// Parentheses and CASE ... END, as a scan from within a group meets them.
struct Nesting {
    enum Step { Level, Closed, Inside };
    int depth = 0;
    // Level: `t` opened or closed a level within the group; Closed: it
    // closed the group the scan began in; Inside: neither.
    Step take(const QString& sql, const Token& t)
    {
        if (t.kind == Token::Other) {
            const QChar c = sql[t.begin];
            if (c == QLatin1Char('(')) {
                ++depth;
                return Level;
            }
            if (c == QLatin1Char(')')) {
                if (depth == 0)
                    return Closed;
                --depth;
                return Level;
            }
        } else if (isWord(sql, t, QLatin1String("case"))) {
            ++depth;
            return Level;
        } else if (depth > 0 && isWord(sql, t, QLatin1String("end"))) {
            --depth;
            return Level;
        }
        return Inside;
    }
};

// The last token of the right operand of the LIKE at `like` (-1 when it has
// none); `escaped` tells whether the statement gives its own ESCAPE after it.
int likeOperandEnd(const QString& sql, const std::vector<Token>& toks, int like, bool* escaped)
{
    *escaped = false;
    Nesting nesting;
    int last = -1;
    for (int i = like + 1; i < int(toks.size()); ++i) {
        const Token& t = toks[size_t(i)];
        if (t.kind == Token::Space || t.kind == Token::Comment)
            continue;
        const Nesting::Step step = nesting.take(sql, t);
        if (step == Nesting::Closed)
            break; // closes the group the LIKE stands in
        if (step == Nesting::Inside && nesting.depth == 0) {
            if (t.kind == Token::Other) {
                const QChar c = sql[t.begin];
                if (c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('=') || c == QLatin1Char('<')
                    || c == QLatin1Char('>') || c == QLatin1Char('!'))
                    break; // a comparison binds looser than LIKE
            } else if (t.kind == Token::Word) {
                if (isWord(sql, t, QLatin1String("escape"))) {
                    *escaped = true;
                    break;
                }
                if (endsOperand(sql, t))
                    break;
                // LEFT and RIGHT are functions when a parenthesis follows, joins otherwise.
                if (isWord(sql, t, QLatin1String("left")) || isWord(sql, t, QLatin1String("right"))) {
                    const int next = nextSignificant(toks, i + 1);
                    if (next >= int(toks.size()) || toks[size_t(next)].kind != Token::Other
                        || sql[toks[size_t(next)].begin] != QLatin1Char('('))
                        break;
                }
            }
        }
        last = i;
    }
    return last;
}

// True when `table` is joined by a LEFT, RIGHT or FULL join in the
// statement: its key may then be NULL in the rows.
bool outerJoined(const QString& sql, const std::vector<Token>& toks, const QString& table)
{
    bool outer = false;
    for (int i = 0; i < int(toks.size()); ++i) {
        const Token& t = toks[size_t(i)];
        if (t.kind != Token::Word)
            continue;
        if (isWord(sql, t, QLatin1String("left")) || isWord(sql, t, QLatin1String("right"))
            || isWord(sql, t, QLatin1String("full"))) {
            outer = true;
        } else if (isWord(sql, t, QLatin1String("join"))) {
            int n = nextSignificant(toks, i + 1);
            // "dbo." before the name.
            if (n + 2 < int(toks.size()) && isWord(sql, toks[size_t(n)], QLatin1String("dbo"))
                && sql[toks[size_t(n + 1)].begin] == QLatin1Char('.'))
                n += 2;
            if (outer && n < int(toks.size())
                && QStringView(sql).mid(toks[size_t(n)].begin, toks[size_t(n)].end - toks[size_t(n)].begin)
                           .compare(table, Qt::CaseInsensitive)
                    == 0)
                return true;
            outer = false;
        } else if (!isWord(sql, t, QLatin1String("outer"))) {
            outer = false;
        }
    }
    return false;
}

// The NULL placement PostgreSQL is told for each ORDER BY term that gives
// none (see compileSql), by the token it follows. A term ends at a comma at
// its own depth, at a closing parenthesis of the group it stands in, at the
// end of the statement or at a word that ends the ORDER BY (a limit, a
// locking clause, a window's frame).
void placeNulls(const QString& sql, const std::vector<Token>& toks, const Catalog* catalog,
                std::vector<QLatin1String>& after)
{
    static const char* const ends[] = {"limit", "offset", "fetch", "for", "union", "intersect", "except",
                                       "rows", "range", "groups", "window"};
    const int n = int(toks.size());
    for (int i = 0; i < n; ++i) {
        if (!isWord(sql, toks[size_t(i)], QLatin1String("order")))
            continue;
        const int by = nextSignificant(toks, i + 1);
        if (by >= n || !isWord(sql, toks[size_t(by)], QLatin1String("by")))
            continue;
        int last = -1;        // the term's last token
        bool descending = false, placed = false;
        // A plain column: a name, or names joined by dots, then at most a direction.
        QString column;
        bool plain = true, named = false;
        auto finish = [&] {
            const bool keyOrder = plain && named && catalog && [&] {
                const QString table = catalog->keyTable(column);
                return !table.isEmpty() && !outerJoined(sql, toks, table);
            }();
            if (last >= 0 && !placed && !keyOrder)
                after[size_t(last)] = descending ? QLatin1String(" NULLS LAST") : QLatin1String(" NULLS FIRST");
            last = -1;
            descending = placed = named = false;
            plain = true;
            column.clear();
        };
        Nesting nesting;
        for (int j = by + 1; j < n; ++j) {
            const Token& t = toks[size_t(j)];
            if (t.kind == Token::Space || t.kind == Token::Comment)
                continue;
            const Nesting::Step step = nesting.take(sql, t);
            if (step == Nesting::Closed)
                break;
            if (step == Nesting::Level || nesting.depth > 0) {
                plain = false;
            } else if (t.kind == Token::Other) {
                const QChar c = sql[t.begin];
                if (c == QLatin1Char(',')) {
                    finish();
                    continue;
                }
                if (c == QLatin1Char(';'))
                    break;
                if (c != QLatin1Char('.'))
                    plain = false;
            } else if (t.kind == Token::Word) {
                if (std::any_of(std::begin(ends), std::end(ends),
                                [&](const char* w) { return isWord(sql, t, QLatin1String(w)); }))
                    break;
                if (isWord(sql, t, QLatin1String("desc"))) {
                    descending = true;
                } else if (isWord(sql, t, QLatin1String("nulls")) || isWord(sql, t, QLatin1String("using"))) {
                    placed = true;
                } else if (!isWord(sql, t, QLatin1String("asc")) && !placed) {
                    // The last name of "table.column".
                    if (named && (last < 0 || sql[toks[size_t(last)].begin] != QLatin1Char('.')))
                        plain = false;
                    column = sql.mid(t.begin, t.end - t.begin);
                    named = true;
                }
            } else {
                plain = false;
            }
            last = j;
        }
        finish();
    }
}

CompiledSql compileUncached(const QString& sql, Engine engine, const Catalog* catalog)
{
    CompiledSql out;
    out.text.reserve(sql.size() + 8);
    const std::vector<Token> toks = tokenize(sql);
    std::vector<QLatin1String> nullsAfter;
    if (engine == Engine::PostgreSQL) {
        nullsAfter.assign(toks.size(), QLatin1String());
        placeNulls(sql, toks, catalog, nullsAfter);
    }
    // On PostgreSQL LIKE is written ILIKE, which would take a backslash in the
    // pattern for an escape; SQLite's LIKE has none unless one is given. An
    // empty ESCAPE after the pattern leaves "%" and "_" the only special
    // characters on both engines. A statement's own ESCAPE is kept.
    std::vector<bool> escapeAfter;
    if (engine == Engine::PostgreSQL) {
        escapeAfter.assign(toks.size(), false);
        for (int i = 0; i < int(toks.size()); ++i) {
            if (!isWord(sql, toks[size_t(i)], QLatin1String("like")))
                continue;
            bool escaped = false;
            const int end = likeOperandEnd(sql, toks, i, &escaped);
            if (end >= 0 && !escaped)
                escapeAfter[size_t(end)] = true;
        }
    }
    for (size_t i = 0; i < toks.size(); ++i) {
        const Token& t = toks[i];
        const QStringView piece = QStringView(sql).mid(t.begin, t.end - t.begin);
        switch (t.kind) {
        case Token::Param:
            out.params << piece.mid(1).toString().toLower();
            out.text += QLatin1Char('?');
            break;
        case Token::Word:
            if (engine == Engine::PostgreSQL && isWord(sql, t, QLatin1String("like")))
                out.text += QLatin1String("ILIKE");
            else
                out.text += piece;
            break;
        default:
            out.text += piece;
            break;
        }
        if (!escapeAfter.empty() && escapeAfter[i])
            out.text += QLatin1String(" ESCAPE ''");
        if (!nullsAfter.empty())
            out.text += nullsAfter[i];
    }
    return out;
}

} // namespace

CompiledSql compileSql(const QString& sql, Engine engine, const Catalog* catalog)
{
    // The same few statements are compiled again and again (a key draw or an
    // update per posted row): keep the recent results, per thread, engine
    // and catalog.
    constexpr int kMaxCached = 512;
    thread_local QHash<QString, CompiledSql> cache[2];
    thread_local quint64 cachedFor[2] = {0, 0};
    const int e = engine == Engine::PostgreSQL ? 1 : 0;
    QHash<QString, CompiledSql>& c = cache[e];
    const quint64 generation = catalog ? catalog->generation() : 0;
    if (cachedFor[e] != generation) {
        c.clear();
        cachedFor[e] = generation;
    }
    const auto it = c.constFind(sql);
    if (it != c.constEnd())
        return *it;
    CompiledSql out = compileUncached(sql, engine, catalog);
    if (c.size() >= kMaxCached)
        c.clear();
    c.insert(sql, out);
    return out;
}

QString indexColumn(const QString& column, Engine engine, const Catalog* catalog)
{
    if (engine != Engine::PostgreSQL || (catalog && !catalog->keyTable(column).isEmpty()))
        return column;
    return column + QLatin1String(" NULLS FIRST");
}

QStringList parameterNames(const QString& sql)
{
    QStringList names;
    QStringList lower;
    for (const Token& t : tokenize(sql)) {
        if (t.kind != Token::Param)
            continue;
        const QString name = sql.mid(t.begin + 1, t.end - t.begin - 1);
        if (!lower.contains(name.toLower())) {
            lower << name.toLower();
            names << name;
        }
    }
    return names;
}

namespace {

inline bool isAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }
inline int twoDigits(const QString& s, int at) { return (s[at].unicode() - '0') * 10 + (s[at + 1].unicode() - '0'); }

// "yyyy-MM-dd" at the start of `s`, every digit plain ASCII: read directly, as
// QDate::fromString would read it. False when the text is in another shape, so the
// caller can leave it to Qt's parser.
bool fastIsoDate(const QString& s, QDate* out)
{
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!isAsciiDigit(s[i]))
            return false;
    const int y = (s[0].unicode() - '0') * 1000 + (s[1].unicode() - '0') * 100 + twoDigits(s, 2);
    *out = QDate(y, twoDigits(s, 5), twoDigits(s, 8));
    return true;
}

// Writes `v` with at least `width` digits (v >= 0).
inline void putDigits(char16_t*& p, int v, int width)
{
    char16_t buf[12];
    int n = 0;
    do { buf[n++] = char16_t(u'0' + v % 10); v /= 10; } while (v > 0);
    while (n < width) buf[n++] = u'0';
    while (n > 0) *p++ = buf[--n];
}

// The date and time of an ISO text, without building a QDateTime (a local
// QDateTime asks the C library for the time zone on every construction).
// `hasTime` tells whether a time part was read.
bool parseIsoParts(const QString& s, QDate* date, QTime* time, bool* dateOnly)
{
    if (dateOnly) *dateOnly = false;
    const int n = s.size();
    if (n < 10 || !s[0].isDigit() || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-'))
        return false;
    QDate d;
    if (!fastIsoDate(s, &d))
        d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return false;
    if (n == 10) {
        if (dateOnly) *dateOnly = true;
        *date = d;
        *time = QTime(0, 0);
        return true;
    }
    if (n < 19 || (s[10] != QLatin1Char(' ') && s[10] != QLatin1Char('T')))
        return false;
    // Drop fractions and any zone suffix: the layer stores local wall-clock times.
    const int tailStart = 11;
    int cut = -1;
    for (int i = tailStart; i < n; ++i) {
        const QChar c = s[i];
        if (!isAsciiDigit(c) && c != QLatin1Char(':')) {
            cut = i - tailStart;
            break;
        }
    }
    const int hmsLen = cut < 0 ? n - tailStart : cut;
    QTime t;
    if (hmsLen == 8 && isAsciiDigit(s[11]) && isAsciiDigit(s[12]) && s[13] == QLatin1Char(':')
        && isAsciiDigit(s[14]) && isAsciiDigit(s[15]) && s[16] == QLatin1Char(':')
        && isAsciiDigit(s[17]) && isAsciiDigit(s[18]))
        t = QTime(twoDigits(s, 11), twoDigits(s, 14), twoDigits(s, 17));
    else
        t = QTime::fromString(s.mid(tailStart, hmsLen), QStringLiteral("HH:mm:ss"));
    if (cut >= 0 && t.isValid() && s[tailStart + cut] == QLatin1Char('.')) {
        int j = tailStart + cut + 1;
        int ms = 0, digits = 0;
        while (j < n && s[j].isDigit()) {
            if (digits < 3) { ms = ms * 10 + s[j].digitValue(); ++digits; }
            ++j;
        }
        while (digits < 3) { ms *= 10; ++digits; }
        t = t.addMSecs(ms);
    }
    if (!t.isValid())
        return false;
    *date = d;
    *time = t;
    return true;
}

// The date of an ISO text (its time part, when there is one, must be valid too).
QDate parseIsoDate(const QString& s)
{
    QDate d;
    QTime t;
    return parseIsoParts(s, &d, &t, nullptr) ? d : QDate();
}

// A wall-clock date and time as a local date-time. Making one asks the C
// library for the time zone, which reads its file's status every time; the
// dates and times of a list repeat (a year of rows holds a few hundred days),
// so those made last are kept, per thread, and handed out again.
QDateTime localDateTime(const QDate& d, const QTime& t)
{
    if (!d.isValid() || !t.isValid())
        return QDateTime(d, t);
    thread_local QHash<qint64, QDateTime> made;
    const qint64 key = d.toJulianDay() * 86400000 + t.msecsSinceStartOfDay();
    const auto known = made.constFind(key);
    if (known != made.constEnd())
        return *known;
    // Bounded: a column of distinct instants keeps no more than this.
    if (made.size() >= 4096)
        made.clear();
    return *made.insert(key, QDateTime(d, t));
}

// A date-time from the driver as a local wall-clock time. One already local and
// valid is that already: building it again would only ask the C library for the
// time zone once more.
QVariant wallClock(const QVariant& raw)
{
    const QDateTime dt = raw.toDateTime();
    if (dt.isValid() && dt.timeSpec() == Qt::LocalTime)
        return raw;
    return localDateTime(dt.date(), dt.time());
}

} // namespace

QString isoDate(const QDate& d)
{
    const int y = d.isValid() ? d.year() : 0;
    if (y < 1 || y > 9999)
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    QString out(10, Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(out.data());
    putDigits(p, y, 4);
    *p++ = u'-';
    putDigits(p, d.month(), 2);
    *p++ = u'-';
    putDigits(p, d.day(), 2);
    return out;
}

QString isoDateTime(const QDateTime& dt)
{
    if (!dt.isValid())
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QDate d = dt.date();
    const QTime t = dt.time();
    if (d.year() < 1 || d.year() > 9999)
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QString out(19, Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(out.data());
    putDigits(p, d.year(), 4);
    *p++ = u'-';
    putDigits(p, d.month(), 2);
    *p++ = u'-';
    putDigits(p, d.day(), 2);
    *p++ = u' ';
    putDigits(p, t.hour(), 2);
    *p++ = u':';
    putDigits(p, t.minute(), 2);
    *p++ = u':';
    putDigits(p, t.second(), 2);
    return out;
}

QDateTime parseIso(const QString& s, bool* dateOnly)
{
    QDate d;
    QTime t;
    if (!parseIsoParts(s, &d, &t, dateOnly))
        return {};
    return localDateTime(d, t);
}

namespace {

// A NUL typed or pasted into a text means nothing to either engine, and
// PostgreSQL's driver would end the statement at it.
QString withoutNul(QString s)
{
    if (s.contains(QChar(0)))
        s.remove(QChar(0));
    return s;
}

} // namespace

QVariant toEngine(const QVariant& value, FieldType type, int size, Engine engine, ValueRole role)
{
    Q_UNUSED(engine);
    if (!value.isValid() || value.isNull())
        return QVariant();
    const int id = value.metaType().id();
    switch (type) {
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: {
        if (type == FieldType::Date && id == QMetaType::QDate) {
            // A date is a date: no trip through a local date-time (slow, and
            // invalid at midnight on the days daylight-saving time starts there).
            const QDate d = value.toDate();
            return d.isValid() ? QVariant(isoDate(d)) : QVariant();
        }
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
        if (role == ValueRole::Old) {
            const QString s = value.toString();
            return s.isNull() ? QVariant() : QVariant(s.isEmpty() ? QString(QLatin1String("")) : s);
        }
        QString s = withoutNul(value.toString());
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
    case QMetaType::QString:
        return withoutNul(value.toString());
    default:
        return value;
    }
}

QDate emptyDate()
{
    return QDate(1900, 1, 1);
}

bool dateSet(const QDate& d)
{
    return d.isValid() && d > emptyDate();
}

QString dateSetText(const QDate& d)
{
    return dateSet(d) ? text::formatDate(d) : QString();
}

QString dateEmptySql(const QString& column, const QString& param)
{
    return QStringLiteral("(%1 IS NULL OR %1 <= :%2)").arg(column, param);
}

QString dateSetSql(const QString& column, const QString& param)
{
    return QStringLiteral("(%1 IS NOT NULL AND %1 > :%2)").arg(column, param);
}

QString sameTextSql(const QString& column, const QString& param)
{
    return QStringLiteral("COALESCE(%1, '') = COALESCE(:%2, '')").arg(column, param);
}

QStringList keysInSql(Engine engine, const QString& column, const QStringList& subselect)
{
    const bool pg = engine == Engine::PostgreSQL;
    QStringList lines{column + (pg ? QStringLiteral(" = ANY(ARRAY(") : QStringLiteral(" IN ("))};
    lines << subselect;
    lines << (pg ? QStringLiteral("))") : QStringLiteral(")"));
    return lines;
}

QString textCollation(Engine engine)
{
    return engine == Engine::PostgreSQL ? QStringLiteral("pt-BR-x-icu") : QStringLiteral("PTBR");
}

QString collateClause(Engine engine)
{
    return engine == Engine::PostgreSQL ? QStringLiteral(" COLLATE \"%1\"").arg(textCollation(engine))
                                        : QStringLiteral(" COLLATE %1").arg(textCollation(engine));
}

QVariant bindParam(const Catalog* catalog, const QString& name, const QVariant& value, Engine engine)
{
    // An old value must find the row as it was read: no empty-to-NULL, no cut.
    // It still travels in the engine's form (dates as the layer's one text).
    if (!catalog)
        return toEngine(value, FieldType::Unknown, 0, engine);
    if (name.startsWith(QLatin1String("old_"), Qt::CaseInsensitive))
        return toEngine(value, catalog->columnType(name.mid(4)), 0, engine, ValueRole::Old);
    const FieldType type = catalog->columnType(name);
    if (type == FieldType::Unknown)
        return toEngine(value, FieldType::Unknown, 0, engine);
    return toEngine(value, type, catalog->columnSize(name), engine);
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
        return id == QMetaType::Double ? raw : QVariant(raw.toDouble());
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
            const QDate d = parseIsoDate(raw.toString());
            return d.isValid() ? QVariant(d) : QVariant();
        }
    case FieldType::Time:
    case FieldType::DateTime:
        if (id == QMetaType::QDateTime)
            return wallClock(raw);
        if (id == QMetaType::QDate) return localDateTime(raw.toDate(), QTime(0, 0));
        {
            const QDateTime dt = parseIso(raw.toString());
            return dt.isValid() ? QVariant(dt) : QVariant();
        }
    case FieldType::Text:
    case FieldType::Memo:
        return id == QMetaType::QString ? raw : QVariant(raw.toString());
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
    if (id == QMetaType::QDateTime)
        return wallClock(raw);
    if (id == QMetaType::LongLong || id == QMetaType::ULongLong || id == QMetaType::UInt) {
        const qlonglong v = raw.toLongLong();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return int(v);
        return v;
    }
    return raw;
}

} // namespace db

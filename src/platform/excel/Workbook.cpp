/*
 * Holds a workbook in memory, fits its columns and hands finished rows on to be written. A Range
 * setter passes its area to the Sheet, whose cells hold a type, a number, a stretch of the sheet's
 * shared text block and the number of a style. Styles are interned in the Workbook: a change never
 * edits a style but derives another one, found through small caches and then through tables. For
 * fitting, a value is turned into the text its number format would show and measured with the
 * style's font. Sheet::release sends rows out in ascending order and forgets them, keeping just
 * their widths and counts, so rows have to be complete before they are released.
 */
#include "platform/excel/Workbook.h"

#include "platform/text/Format.h"
#include "platform/ui/Form.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <cstring>
#include <cmath>

namespace excel {

QString defaultFontName()
{
    return QStringLiteral("Calibri");
}

// ---------------------------------------------------------------- colours

QColor fromBgr(int bgr)
{
    // The lowest byte is red: 0xff0000 gives QColor(0, 0, 255), which is blue.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int toBgr(const QColor& color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

namespace {

int rgbOf(const QColor& c)
{
    // An invalid colour becomes -1, which stands for "no colour" in the styles and which colorOf
    // turns back into an invalid QColor. The alpha is dropped.
    return c.isValid() ? int(c.rgb() & 0xFFFFFF) : -1;
}

QColor colorOf(int rgb)
{
    return rgb < 0 ? QColor() : QColor::fromRgb(QRgb(0xFF000000u | unsigned(rgb)));
}

} // namespace

QColor CellStyle::fontColor() const { return colorOf(fontRgb); }
QColor CellStyle::fillColor() const { return colorOf(fillRgb); }

bool CellStyle::operator==(const CellStyle& o) const
{
    // Interning rests on this comparison: a field missing here would let two different styles
    // share one number, and cells would take on each other's look. StyleHash may leave a field
    // out, but it must give equal styles equal hashes.
    return numberFormat == o.numberFormat && fontName == o.fontName && fontSize == o.fontSize && bold == o.bold
        && italic == o.italic && fontRgb == o.fontRgb && fillRgb == o.fillRgb && left == o.left && top == o.top
        && right == o.right && bottom == o.bottom && hAlign == o.hAlign;
}

// ---------------------------------------------------------------- formats

QString excelFormat(const QString& portuguese)
{
    // Rewrites a format typed the Portuguese way into the file's form: "###.##0,00" becomes
    // "###,##0.00" and "dd/mm/aaaa" becomes "dd/mm/yyyy". The two separators are swapped without
    // looking at the rest, so a format already in the file's form would be turned round;
    // setExcelNumberFormat takes those. The general format becomes the empty string, which
    // valueFormat reads as general.
    const QString f = portuguese.trimmed();
    if (f.compare(QLatin1String("Geral"), Qt::CaseInsensitive) == 0
        || f.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return QString();
    static const QHash<QString, QString> colours = {
        {QStringLiteral("preto"), QStringLiteral("Black")},     {QStringLiteral("azul"), QStringLiteral("Blue")},
        {QStringLiteral("ciano"), QStringLiteral("Cyan")},      {QStringLiteral("verde"), QStringLiteral("Green")},
        {QStringLiteral("magenta"), QStringLiteral("Magenta")}, {QStringLiteral("vermelho"), QStringLiteral("Red")},
        {QStringLiteral("branco"), QStringLiteral("White")},    {QStringLiteral("amarelo"), QStringLiteral("Yellow")},
    };
    QString out;
    out.reserve(f.size());
    for (int i = 0; i < f.size(); ++i) {
        const QChar c = f.at(i);
        if (c == QLatin1Char('"')) { // quoted text is copied
            const int end = f.indexOf(QLatin1Char('"'), i + 1);
            // A quote that is never closed runs to the end of the format. The loop's ++i then
            // steps past the last character copied.
            const int stop = end < 0 ? f.size() - 1 : end;
            out += f.mid(i, stop - i + 1);
            i = stop;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            // An escaped character, a space the width of a character, a fill.
            out += c;
            if (i + 1 < f.size())
                out += f.at(++i);
        } else if (c == QLatin1Char('[')) {
            const int end = f.indexOf(QLatin1Char(']'), i + 1);
            const int stop = end < 0 ? f.size() - 1 : end;
            // Brackets hold three kinds of thing. "[Vermelho]" is translated to "[Red]", "[HH]" is
            // an elapsed time and goes to lower case, and a currency or a condition such as
            // "[>1000]" is copied with its separators untouched.
            const QString inside = f.mid(i + 1, stop - i - 1);
            const auto colour = colours.constFind(inside.toLower());
            if (colour != colours.constEnd())
                out += QLatin1Char('[') + *colour + QLatin1Char(']');
            else if (!inside.startsWith(QLatin1Char('$')) && !inside.contains(QLatin1Char('<'))
                     && !inside.contains(QLatin1Char('>')) && !inside.contains(QLatin1Char('=')))
                out += QLatin1Char('[') + inside.toLower() + QLatin1Char(']'); // elapsed [h], [mm], [ss]
            else
                out += f.mid(i, stop - i + 1); // currency and conditions stay
            i = stop;
        } else if (c == QLatin1Char('.')) {
            out += QLatin1Char(',');
        } else if (c == QLatin1Char(',')) {
            out += QLatin1Char('.');
        } else if (QStringView(f).mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            // Matched before the single letters below, which would turn the A of "AM/PM" into a
            // "y".
            out += f.mid(i, 5);
            i += 4;
        } else if (QStringView(f).mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            out += f.mid(i, 3);
            i += 2;
        } else if (c == QLatin1Char('A') || c == QLatin1Char('a') || c == QLatin1Char('Y')) {
            out += QLatin1Char('y');
        } else if (c == QLatin1Char('D') || c == QLatin1Char('M') || c == QLatin1Char('H') || c == QLatin1Char('S')) {
            out += c.toLower();
        } else {
            out += c;
        }
    }
    return out;
}

// ---------------------------------------------------------------- addresses

QString columnName(int column)
{
    // Letters count from 1 with no zero, hence the column - 1 at both steps: 28 gives 27 % 26 = 1,
    // "B", and then 27 / 26 = 1, "A", so "AB". A column of 0 or less gives an empty string.
    QString s;
    while (column > 0) {
        const int r = (column - 1) % 26;
        s.prepend(QChar(QLatin1Char(char('A' + r))));
        column = (column - 1) / 26;
    }
    return s;
}

int columnNumber(const QString& letters)
{
    // Returns 0 for whatever is not a column of the sheet, which parseArea takes as an error. "AB"
    // gives 1 * 26 + 2 = 28. With three letters at most, n stays far from overflowing before it is
    // compared with kMaxColumn.
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int n = 0;
    for (const QChar c : letters) {
        const char u = c.toUpper().toLatin1();
        if (u < 'A' || u > 'Z')
            return 0;
        n = n * 26 + (u - 'A' + 1);
    }
    return n <= kMaxColumn ? n : 0;
}

QString cellAddress(int row, int column)
{
    return columnName(column) + QString::number(row);
}

QString Area::address() const
{
    const QString a = cellAddress(row1, col1);
    if (row1 == row2 && col1 == col2)
        return a;
    return a + QLatin1Char(':') + cellAddress(row2, col2);
}

namespace {

int sheetRowsSet = 0; // 0: kMaxRow

QString listTooLongText(qint64 rows, int limit)
{
    const auto number = [](double n) { return text::formatFloat(QStringLiteral("###,###,##0"), n); };
    // A negative count means that the number of rows is not known, as when makeArea finds an area
    // past the last row; the message then names just the limit.
    if (rows < 0)
        return ui::translate(QStringLiteral(
                                 "A lista tem mais linhas do que uma planilha comporta (%1, títulos incluídos). "
                                 "Nada foi exportado."))
            .arg(number(limit));
    return ui::translate(QStringLiteral(
                             "A lista tem %1 linhas; uma planilha comporta %2, títulos incluídos. Nada foi exportado."))
        .arg(number(double(rows)), number(limit));
}

} // namespace

ListTooLong::ListTooLong(qint64 rows, int limit)
    : Error(listTooLongText(rows, limit).toStdString()), rows_(rows), limit_(limit)
{
}

int sheetRows()
{
    return sheetRowsSet > 0 ? sheetRowsSet : kMaxRow;
}

void setSheetRows(int rows)
{
    // The limit can be lowered but not raised: 0, a negative number or anything from kMaxRow up
    // restores kMaxRow. It is what refuseLongList counts against; makeArea goes on checking
    // kMaxRow.
    sheetRowsSet = rows > 0 && rows < kMaxRow ? rows : 0;
}

void refuseLongList(qint64 rows, int around)
{
    // The heading and total rows count too: with a limit of 100 and one row around the list, 99
    // rows pass and 100 are refused. The sum is made in 64 bits, so a huge count does not wrap
    // round.
    if (rows + qMax(around, 0) > sheetRows())
        throw ListTooLong(rows, sheetRows());
}

Area makeArea(int row1, int col1, int row2, int col2)
{
    // The corners may come in any order: (5, 3) to (2, 1) becomes rows 2 to 5 and columns 1 to 3.
    // Once they are in order, checking the low end of row1 and col1 and the high end of row2 and
    // col2 is enough.
    if (row1 > row2)
        std::swap(row1, row2);
    if (col1 > col2)
        std::swap(col1, col2);
    // A list that outgrew the sheet, where its export could not count it.
    if (row1 >= 1 && row2 > kMaxRow && col1 >= 1 && col2 <= kMaxColumn)
        throw ListTooLong(-1, kMaxRow);
    // What is left are addresses that no list growing downwards explains: a row or column below 1,
    // or a column past the last.
    if (row1 < 1 || row2 > kMaxRow || col1 < 1 || col2 > kMaxColumn)
        throw Error("Cell out of the sheet: row " + std::to_string(row1) + ".." + std::to_string(row2)
                    + ", column " + std::to_string(col1) + ".." + std::to_string(col2));
    return Area{row1, col1, row2, col2};
}

Area parseArea(const QString& text)
{
    // Both parts may be missing, so that "B:D" and "3:7" match as well as "$B$3". The pattern also
    // accepts an empty piece, which is why the loop tests that at least one part was captured.
    static const QRegularExpression part(QStringLiteral("^\\$?([A-Za-z]{0,3})\\$?([0-9]{0,7})$"));
    const QString t = text.trimmed();
    const QStringList pieces = t.split(QLatin1Char(':'));
    if (t.isEmpty() || pieces.size() > 2)
        throw Error("Invalid cell address: " + text.toStdString());
    int rows[2] = {0, 0}, cols[2] = {0, 0};
    for (int k = 0; k < pieces.size(); ++k) {
        const auto m = part.match(pieces.at(k).trimmed());
        if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(2).isEmpty()))
            throw Error("Invalid cell address: " + text.toStdString());
        // -1 marks a part that was not given and 0 one that is wrong, so "A0" fails at once while
        // "A" is kept until it is known whether a whole column was meant.
        cols[k] = m.captured(1).isEmpty() ? -1 : columnNumber(m.captured(1));
        rows[k] = m.captured(2).isEmpty() ? -1 : m.captured(2).toInt();
        if (cols[k] == 0 || rows[k] == 0 || rows[k] > kMaxRow)
            throw Error("Invalid cell address: " + text.toStdString());
    }
    if (pieces.size() == 1) {
        if (rows[0] < 0 || cols[0] < 0) // "A" or "3" alone is no cell
            throw Error("Invalid cell address: " + text.toStdString());
        return makeArea(rows[0], cols[0], rows[0], cols[0]);
    }
    // "B:D" covers the columns from row 1 to the last, and "3:7" the rows over every column. A
    // mixture such as "B:7" or "B2:D" is neither, and is refused further down for its missing
    // part.
    const bool wholeCols = rows[0] < 0 && rows[1] < 0 && cols[0] > 0 && cols[1] > 0;
    const bool wholeRows = cols[0] < 0 && cols[1] < 0 && rows[0] > 0 && rows[1] > 0;
    if (wholeCols)
        return makeArea(1, cols[0], kMaxRow, cols[1]);
    if (wholeRows)
        return makeArea(rows[0], 1, rows[1], kMaxColumn);
    if (rows[0] < 0 || rows[1] < 0 || cols[0] < 0 || cols[1] < 0)
        throw Error("Invalid cell address: " + text.toStdString());
    return makeArea(rows[0], cols[0], rows[1], cols[1]);
}

// ---------------------------------------------------------------- dates

namespace {

// Day 0. Counting from the 30th makes the serials from 1 March 1900 (61) agree with the
// spreadsheet, which counts a 29 February 1900 that did not exist.
const QDate kEpoch(1899, 12, 30);

// Dates are kept as the spreadsheet's serial numbers (days since 30/12/1899,
// the fraction the time of day). Plain dates and times, never QDateTime's
// local time, which would ask the time-zone database for every cell.
double serialOf(const QDate& date, const QTime& time)
{
    // 2 January 1900 at 18:00 is 3 + 64800000 / 86400000 = 3.75. An invalid time counts as
    // midnight, which is how a date alone is stored.
    return double(kEpoch.daysTo(date)) + (time.isValid() ? time.msecsSinceStartOfDay() : 0) / 86400000.0;
}

struct Moment {
    QDate date;
    QTime time;
};

Moment momentOf(double serial)
{
    // floor and not a cast, so that the fraction is never negative: -0.25 is day -1 plus 0.75,
    // 18:00 on 29/12/1899.
    const double days = std::floor(serial);
    qint64 ms = qint64(std::llround((serial - days) * 86400000.0));
    QDate d = kEpoch.addDays(qint64(days));
    // Rounding to the millisecond can reach a whole day: 45000.999999999 leaves 86399999.91 ms,
    // which rounds to 86400000. That is no time of day, so it is carried over to midnight of the
    // next date.
    if (ms >= 86400000) {
        d = d.addDays(1);
        ms = 0;
    }
    return Moment{d, QTime::fromMSecsSinceStartOfDay(int(ms))};
}

// Whether a format in the file's form shows dates or times.
bool isDateFormat(const QString& f)
{
    // Looks for date letters outside quotes, escapes and brackets: the "d" of 0 "dias" or of
    // "[Red]" says nothing about dates.
    bool date = false;
    for (int i = 0; i < f.size(); ++i) {
        const QChar c = f.at(i).toLower();
        if (c == QLatin1Char('"')) {
            const int end = f.indexOf(QLatin1Char('"'), i + 1);
            i = end < 0 ? f.size() : end;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            const int end = f.indexOf(QLatin1Char(']'), i + 1);
            const QString inside = f.mid(i + 1, (end < 0 ? f.size() : end) - i - 1).toLower();
            if (inside == QLatin1String("h") || inside == QLatin1String("hh") || inside == QLatin1String("mm")
                || inside == QLatin1String("ss"))
                date = true;
            i = end < 0 ? f.size() : end;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('?')) {
            // A digit placeholder settles it: the format is a number's, whatever letters came
            // before.
            return false;
        } else if (c == QLatin1Char('y') || c == QLatin1Char('m') || c == QLatin1Char('d') || c == QLatin1Char('h')
                   || c == QLatin1Char('s')) {
            date = true;
        }
    }
    return date;
}

// Appends v in decimal, padded with zeros on the left to `width` characters
// (as QString::number(v).rightJustified(width, '0'), without the strings).
void appendNumber(QString& out, qint64 v, int width = 0)
{
    char buf[24];
    int n = 0;
    const bool negative = v < 0;
    // Negated as unsigned, because the lowest qint64 has no positive counterpart. The digits come
    // out last first and are read back from the end of buf; 19 digits and a sign fit its 24
    // characters.
    quint64 u = negative ? quint64(0) - quint64(v) : quint64(v);
    do {
        buf[n++] = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (negative)
        buf[n++] = '-';
    for (int k = n; k < width; ++k)
        out += QLatin1Char('0');
    while (n > 0)
        out += QLatin1Char(buf[--n]);
}

// A date format of the file's form read into its parts, once per format:
// enough of the spreadsheet's rules to know how wide a date's text is.
struct DatePattern {
    enum Kind : std::uint8_t { Literal, Field, AmPm, AP, Fraction };
    struct Part {
        Kind kind = Literal;
        char letter = 0;     // Field: y m d h s
        int count = 0;       // Field: letters; Fraction: digits
        bool minute = false; // an "m" after an hour or before seconds
        QString text;        // Literal
    };
    std::vector<Part> parts;
    bool twelve = false; // AM/PM or A/P: hours 1 to 12
};

DatePattern datePattern(const QString& f)
{
    // Cuts the format into parts from left to right, then goes over them again to tell minutes
    // from months, which needs the fields on both sides. "hh:mm" becomes an hour field, the
    // literal ":" and an "m" field marked as minutes.
    DatePattern p;
    p.twelve = f.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive)
        || f.contains(QLatin1String("A/P"), Qt::CaseInsensitive);
    auto literal = [&p](const QString& text) {
        DatePattern::Part part;
        part.text = text;
        p.parts.push_back(std::move(part));
    };
    auto field = [&p](char letter, int count) {
        DatePattern::Part part;
        part.kind = DatePattern::Field;
        part.letter = letter;
        part.count = count;
        p.parts.push_back(std::move(part));
    };
    auto special = [&p](DatePattern::Kind kind, int count) {
        DatePattern::Part part;
        part.kind = kind;
        part.count = count;
        p.parts.push_back(std::move(part));
    };
    for (int i = 0; i < f.size();) {
        const QChar c = f.at(i);
        const QChar l = c.toLower();
        if (c == QLatin1Char('"')) {
            const int end = f.indexOf(QLatin1Char('"'), i + 1);
            const int stop = end < 0 ? f.size() : end;
            literal(f.mid(i + 1, stop - i - 1));
            i = stop + 1;
        } else if (c == QLatin1Char('\\')) {
            literal(f.mid(i + 1, 1));
            i += 2;
        } else if (c == QLatin1Char('_')) {
            // "_x" leaves a gap as wide as x; one space stands for it in the measured text. The
            // fill after "*" is dropped together with its character.
            literal(QStringLiteral(" "));
            i += 2;
        } else if (c == QLatin1Char('*')) {
            i += 2;
        } else if (c == QLatin1Char('[')) {
            const int end = f.indexOf(QLatin1Char(']'), i + 1);
            const QString inside = f.mid(i + 1, (end < 0 ? f.size() : end) - i - 1).toLower();
            if (!inside.isEmpty() && QStringLiteral("hms").contains(inside.at(0)))
                field(inside.at(0).toLatin1(), int(inside.size()));
            i = end < 0 ? f.size() : end + 1;
        } else if (QStringView(f).mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            special(DatePattern::AmPm, 0);
            i += 5;
        } else if (QStringView(f).mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            special(DatePattern::AP, 0);
            i += 3;
        } else if (QStringLiteral("ymdhs").contains(l)) {
            int n = 0;
            // A run of one letter, in either case, is a single field, and its length chooses the
            // form shown: "mm" is a number, "mmm" a short name.
            while (i < f.size() && f.at(i).toLower() == l) {
                ++n;
                ++i;
            }
            field(l.toLatin1(), n);
        } else if (c == QLatin1Char('.') && i + 1 < f.size() && f.at(i + 1) == QLatin1Char('0')) {
            int n = 0;
            ++i;
            while (i < f.size() && f.at(i) == QLatin1Char('0')) {
                ++n;
                ++i;
            }
            special(DatePattern::Fraction, n);
        } else {
            literal(QString(c));
            ++i;
        }
    }
    // "m" is minutes when the nearest field before it is an hour or the
    // nearest after it is seconds; otherwise the month.
    for (std::size_t k = 0; k < p.parts.size(); ++k) {
        // In "dd/mm/yyyy hh:mm:ss" the first "mm" has a day before it and a year after it, so it
        // stays the month; the second has an hour before it and becomes minutes. Literals in
        // between are skipped.
        DatePattern::Part& part = p.parts[k];
        if (part.kind != DatePattern::Field || part.letter != 'm')
            continue;
        for (std::size_t j = k; j-- > 0;)
            if (p.parts[j].kind == DatePattern::Field) {
                part.minute = p.parts[j].letter == 'h';
                break;
            }
        for (std::size_t j = k + 1; !part.minute && j < p.parts.size(); ++j)
            if (p.parts[j].kind == DatePattern::Field) {
                part.minute = p.parts[j].letter == 's';
                break;
            }
    }
    return p;
}

void appendDate(QString& out, const DatePattern& p, const Moment& dt)
{
    static const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    // Pads only where the format has two letters or more: the fifth day is "5" under "d" and "05"
    // under "dd".
    auto two = [&out](int v, int n) { appendNumber(out, v, n >= 2 ? 2 : 0); };
    const QDate& d = dt.date;
    const QTime& tm = dt.time;
    for (const DatePattern::Part& part : p.parts) {
        switch (part.kind) {
        case DatePattern::Literal:
            out += part.text;
            continue;
        case DatePattern::AmPm:
            out += tm.hour() < 12 ? QLatin1String("AM") : QLatin1String("PM");
            continue;
        case DatePattern::AP:
            out += tm.hour() < 12 ? QLatin1Char('A') : QLatin1Char('P');
            continue;
        case DatePattern::Fraction: {
            const int ms = tm.msec();
            const char digits[3] = {char('0' + ms / 100), char('0' + ms / 10 % 10), char('0' + ms % 10)};
            out += QLatin1Char(',');
            for (int k = 0; k < std::min(part.count, 3); ++k)
                out += QLatin1Char(digits[k]);
            continue;
        }
        case DatePattern::Field:
            break;
        }
        switch (part.letter) {
        case 'y':
            if (part.count <= 2)
                two(d.year() % 100, 2);
            else
                appendNumber(out, d.year());
            break;
        case 'm':
            // One or two letters give the number, three the short name, four the full name and
            // more just its first letter: for March, "3", "03", the short form, "março" and "m".
            if (part.minute)
                two(tm.minute(), part.count);
            else if (part.count <= 2)
                two(d.month(), part.count);
            else if (part.count == 3)
                out += pt.monthName(d.month(), QLocale::ShortFormat);
            else if (part.count == 4)
                out += pt.monthName(d.month(), QLocale::LongFormat);
            else
                out += pt.monthName(d.month(), QLocale::LongFormat).left(1);
            break;
        case 'd':
            if (part.count <= 2)
                two(d.day(), part.count);
            else
                out += pt.dayName(d.dayOfWeek(), part.count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case 'h': {
            int h = tm.hour();
            if (p.twelve) {
                // On a twelve-hour clock 15 becomes 3, and both 0 and 12 come out as 12.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            two(h, part.count);
            break;
        }
        case 's':
            two(tm.second(), part.count);
            break;
        default:
            break;
        }
    }
}

// The general format: up to 11 characters, as the spreadsheet shows numbers.
void appendGeneral(QString& out, double v)
{
    // A whole number below 1e11 has at most 11 digits and fits qint64 exactly. Others get ten
    // significant digits: 1234.5678 shows as "1234,5678" and 123456789012 as "1,23456789e+11".
    if (v == std::floor(v) && std::fabs(v) < 1e11) {
        appendNumber(out, qint64(v));
        return;
    }
    // out may already hold other text, so the point is replaced only in what was appended from
    // here on.
    const qsizetype from = out.size();
    out += QString::number(v, 'g', 10);
    for (qsizetype i = from; i < out.size(); ++i)
        if (out.at(i) == QLatin1Char('.'))
            out[i] = QLatin1Char(',');
}

// A numeric format of the file's form as a mask of the one formatting module
// (the same placeholders; only the separators' glyphs differ, and they are
// as wide as each other).
QString numberMask(const QString& f)
{
    // Turns what formatFloat is to copy into quoted text and drops what takes no room: a
    // "[$R$-416] #,##0.00" becomes "R$" in quotes followed by " #,##0.00", while colours and
    // conditions in brackets vanish.
    QString mask;
    for (int i = 0; i < f.size(); ++i) {
        const QChar c = f.at(i);
        if (c == QLatin1Char('"')) {
            const int end = f.indexOf(QLatin1Char('"'), i + 1);
            const int stop = end < 0 ? f.size() - 1 : end;
            mask += f.mid(i, stop - i + 1);
            i = stop;
        } else if (c == QLatin1Char('[')) {
            const int end = f.indexOf(QLatin1Char(']'), i + 1);
            const QString inside = f.mid(i + 1, (end < 0 ? f.size() : end) - i - 1);
            if (inside.startsWith(QLatin1Char('$'))) { // currency: its symbol
                const int dash = inside.indexOf(QLatin1Char('-'));
                // The symbol lies between the "$" and the first "-"; without a "-" it runs to the
                // end of the brackets.
                mask += QLatin1Char('"') + inside.mid(1, dash < 0 ? -1 : dash - 1) + QLatin1Char('"');
            }
            i = end < 0 ? f.size() : end;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < f.size())
                mask += QLatin1Char('"') + f.at(++i) + QLatin1Char('"');
        } else if (c == QLatin1Char('_')) {
            mask += QStringLiteral("\" \"");
            ++i;
        } else if (c == QLatin1Char('*')) {
            ++i;
        } else if (c == QLatin1Char('?')) {
            mask += QLatin1Char('0');
        } else {
            mask += c;
        }
    }
    return mask;
}

// What a number format does with a value, worked out once per format.
struct ValueFormat {
    enum Kind : std::uint8_t { General, TextFormat, DateFormat, SimpleNumber, OtherNumber } kind = General;
    int decimals = 0;  // SimpleNumber: fixed decimals
    int minDigits = 0; // SimpleNumber: zeros before the point
    bool grouping = false;
    bool percent = false;
    QString mask;     // OtherNumber: for text::formatFloat
    DatePattern date; // DateFormat
};

ValueFormat valueFormat(const QString& f)
{
    // The tests go from the particular to the general: empty or "General", then "@", then dates,
    // and last the numbers. Only a number format is taken apart for the quick path of
    // appendSimpleNumber; whatever that cannot show goes through a mask.
    ValueFormat info;
    if (f.isEmpty() || f.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return info;
    if (f == QLatin1String("@")) {
        info.kind = ValueFormat::TextFormat;
        return info;
    }
    if (isDateFormat(f)) {
        info.kind = ValueFormat::DateFormat;
        info.date = datePattern(f);
        return info;
    }
    // "###,##0.00", "#,##0", "0.000000", "0.00%": digits, grouping, point.
    QStringView body(f);
    if (body.endsWith(QLatin1Char('%'))) {
        info.percent = true;
        body.chop(1);
    }
    bool point = false;
    // Simple means optional digits and grouping before the point and fixed zeros after it.
    // "#,##0.00%" gives grouping, one digit at least, two decimals and percent. A second point, a
    // "#" or a comma after the point, or any other character leaves the format to the mask.
    bool simple = !body.isEmpty();
    for (const QChar c : body) {
        if (c == QLatin1Char('.')) {
            simple = simple && !point;
            point = true;
        } else if (c == QLatin1Char(',')) {
            simple = simple && !point;
            info.grouping = true;
        } else if (c == QLatin1Char('0')) {
            if (point)
                ++info.decimals;
            else
                ++info.minDigits;
        } else if (c == QLatin1Char('#')) {
            simple = simple && !point;
        } else {
            simple = false;
        }
    }
    info.kind = simple ? ValueFormat::SimpleNumber : ValueFormat::OtherNumber;
    if (!simple)
        info.mask = numberMask(f);
    return info;
}

void appendSimpleNumber(QString& out, double v, const ValueFormat& info)
{
    // Scaled before rounding, so that the decimals are those of the percentage: 0.1234 under
    // "0.0%" is 12.34 and shows as "12,3%".
    if (info.percent)
        v *= 100;
    const QString digits = QString::number(std::fabs(v), 'f', info.decimals);
    const QStringView all(digits);
    const qsizetype dot = all.indexOf(QLatin1Char('.'));
    QStringView whole = dot < 0 ? all : all.left(dot);
    const QStringView frac = dot < 0 ? QStringView() : all.mid(dot + 1);
    // Without a "0" before the point a lone zero is not shown: 0.5 under "#.00" is ",50".
    if (whole == QLatin1String("0") && info.minDigits == 0)
        whole = QStringView();
    // Looks at the rounded digits and not at v: -0.001 with two decimals is "0,00", without a
    // minus.
    bool zero = true;
    for (const QChar c : all)
        if (c != QLatin1Char('0') && c != QLatin1Char('.'))
            zero = false;
    if (v < 0 && !zero)
        out += QLatin1Char('-');
    // Zeros up to the minimum digits, then the whole part, a point before
    // every group of three counted from the right.
    const qsizetype pad = std::max<qsizetype>(0, info.minDigits - whole.size());
    const qsizetype total = pad + whole.size();
    for (qsizetype k = 0; k < total; ++k) {
        // k counts from the left and total - k is what remains: for 1234567 that is 6 at k = 1 and
        // 3 at k = 4, which gives "1.234.567". The padding zeros are grouped with the rest.
        if (info.grouping && k > 0 && (total - k) % 3 == 0)
            out += QLatin1Char('.');
        out += k < pad ? QChar(QLatin1Char('0')) : whole.at(k - pad);
    }
    if (!frac.isEmpty()) {
        out += QLatin1Char(',');
        out += frac;
    }
    if (info.percent)
        out += QLatin1Char('%');
}

// A value as the spreadsheet shows it under a format, appended to `out`:
// the autofit measures this text. Numbers come out with the Brazilian
// separators, as the users' spreadsheet shows them (the glyphs are as wide as
// the others).
void appendShown(QString& out, Sheet::Type type, double num, QStringView text, const ValueFormat& info)
{
    switch (type) {
    case Sheet::Text:
        out += text;
        return;
    case Sheet::Bool:
        out += num != 0 ? QLatin1String("VERDADEIRO") : QLatin1String("FALSO");
        return;
    case Sheet::Number:
    case Sheet::Date:
        switch (info.kind) {
        case ValueFormat::General:
        case ValueFormat::TextFormat:
            // A date under no date format still shows as one, and its time appears only when it is
            // not midnight: 45000 is "15/03/2023" and 45000.5 is "15/03/2023 12:00:00".
            if (type == Sheet::Date) {
                static const DatePattern day = datePattern(QStringLiteral("dd/mm/yyyy"));
                static const DatePattern moment = datePattern(QStringLiteral("dd/mm/yyyy hh:mm:ss"));
                const Moment m = momentOf(num);
                appendDate(out, m.time.msecsSinceStartOfDay() ? moment : day, m);
                return;
            }
            appendGeneral(out, num);
            return;
        case ValueFormat::DateFormat:
            // Serial 2958465 is 31/12/9999, the spreadsheet's last date. Outside that range its
            // cell is filled with "#"; eight of them are measured here.
            if (num < 0 || num > 2958465.0)
                out += QLatin1String("########");
            else
                appendDate(out, info.date, momentOf(num));
            return;
        case ValueFormat::SimpleNumber:
            appendSimpleNumber(out, num, info);
            return;
        case ValueFormat::OtherNumber:
            out += text::formatFloat(info.mask, num);
            return;
        }
        return;
    case Sheet::Empty:
        return;
    }
}

} // namespace

// ---------------------------------------------------------------- metrics

// Text widths for the autofit: the font's own advances when a GUI application
// runs, else an estimate by character class. Advances are cached per font and
// character, and fonts per style, so fitting a long export costs a table
// look-up per character.
class Workbook::Metrics {
public:
    struct Font {
        // Below 0 means not measured yet; font() fills the table with -1.
        double ascii[128];
        QHash<char16_t, double> other;
        std::unique_ptr<QFontMetricsF> fm;
        double scale = 1.0; // estimate: size against the default size
        bool bold = false;
    };

    double width(Font& f, QStringView s)
    {
        // Adds up the characters one by one, without kerning, so that each advance can come from
        // the cache.
        double w = 0;
        for (const QChar c : s)
            w += advance(f, c);
        return w;
    }

    // The widest line of a text.
    double widestLine(Font& f, QStringView s)
    {
        double widest = 0, w = 0;
        for (const QChar c : s) {
            if (c == QLatin1Char('\n')) {
                widest = std::max(widest, w);
                w = 0;
            } else {
                w += advance(f, c);
            }
        }
        // The last line has no line break after it, so its width is still in w and is compared
        // here.
        return std::max(widest, w);
    }

    double textPixels(const QString& s, const CellStyle& st) { return width(font(st), s); }

    double digitPixels()
    {
        // Worked out once, from the widest digit of the plain style, and reused. The 7.0 covers a
        // font that gives no digit a width, because autoFit divides by this value.
        if (digit_ > 0)
            return digit_;
        CellStyle plain;
        double d = 0;
        for (char c = '0'; c <= '9'; ++c)
            d = std::max(d, textPixels(QString(QLatin1Char(c)), plain));
        digit_ = d > 0 ? d : 7.0;
        return digit_;
    }

    // The font of an interned style (styles never change once interned).
    Font& fontOf(std::uint32_t id, const CellStyle& st)
    {
        // Style numbers are dense, so a vector finds the font without building its key. The
        // pointers stay good while fonts_ grows, because each Font lives in a unique_ptr of its
        // own.
        if (byStyle_.size() <= id)
            byStyle_.resize(std::size_t(id) + 1, nullptr);
        if (!byStyle_[id])
            byStyle_[id] = &font(st);
        return *byStyle_[id];
    }

    Font& font(const CellStyle& st)
    {
        // Only what changes a width is in the key: styles that differ in colour, borders or number
        // format share one Font and its measured characters.
        const QString key = st.effectiveFontName() + QLatin1Char('|') + QString::number(st.effectiveFontSize())
            + (st.bold ? QLatin1String("|b") : QLatin1String("|")) + (st.italic ? QLatin1String("i") : QLatin1String(""));
        auto it = fonts_.find(key);
        if (it == fonts_.end()) {
            auto f = std::make_unique<Font>();
            std::fill(std::begin(f->ascii), std::end(f->ascii), -1.0);
            f->scale = st.effectiveFontSize() / kDefaultFontSize;
            f->bold = st.bold;
            // Qt's font metrics need a running GUI application. Without one fm stays null, and
            // measure() estimates from scale and bold.
            if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
                QFont qf(st.effectiveFontName());
                qf.setPointSizeF(st.effectiveFontSize());
                qf.setBold(st.bold);
                qf.setItalic(st.italic);
                f->fm = std::make_unique<QFontMetricsF>(qf);
            }
            it = fonts_.emplace(key, std::move(f)).first;
        }
        return *it->second;
    }

private:
    static double advance(Font& f, QChar c)
    {
        const char16_t u = c.unicode();
        if (u < 128 && f.ascii[u] >= 0)
            return f.ascii[u];
        return firstAdvance(f, c);
    }

    // A character not measured yet, or beyond ASCII.
    static double firstAdvance(Font& f, QChar c)
    {
        const char16_t u = c.unicode();
        if (u < 128) {
            f.ascii[u] = measure(f, c);
            return f.ascii[u];
        }
        auto it = f.other.constFind(u);
        if (it == f.other.constEnd())
            it = f.other.insert(u, measure(f, c));
        return *it;
    }

    static double measure(const Font& f, QChar c)
    {
        if (f.fm)
            return f.fm->horizontalAdvance(c);
        // Without a GUI: 7 pixels a digit at the default size, narrower and
        // wider letters by class.
        static const QString narrow = QStringLiteral("iljtfrI.,;:'|!()[] -/\\`");
        static const QString wide = QStringLiteral("mwMW@%");
        double units = 1.0;
        if (narrow.contains(c))
            units = 0.5;
        else if (wide.contains(c))
            units = 1.45;
        else if (c.isUpper())
            units = 1.2;
        // At the default size a digit is 7 pixels, and a bold "M" is 7 * 1.45 * 1.07 = 10.86.
        return 7.0 * units * f.scale * (f.bold ? 1.07 : 1.0);
    }

    std::unordered_map<QString, std::unique_ptr<Font>, Workbook::KeyHash> fonts_;
    std::vector<Font*> byStyle_;
    double digit_ = 0;
};

std::size_t Workbook::KeyHash::operator()(const QString& s) const
{
    return qHash(s);
}

std::size_t Workbook::ChangeHash::operator()(const Sheet::Change& c) const
{
    return std::hash<std::uint64_t>()(c.value * 0x9e3779b97f4a7c15ULL ^ std::uint64_t(c.what));
}

std::size_t Workbook::StyleHash::operator()(const CellStyle& s) const
{
    std::size_t h = qHash(s.numberFormat);
    // Each step depends on the value reached so far, so equal numbers in different fields, such as
    // the same line on the left or on the right, give different hashes.
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(qHash(s.fontName));
    mix(qHash(s.fontSize));
    mix(std::size_t(s.bold) | (std::size_t(s.italic) << 1));
    mix(std::size_t(s.fontRgb));
    mix(std::size_t(s.fillRgb));
    for (const Side* side : {&s.left, &s.top, &s.right, &s.bottom})
        mix(std::size_t(side->line) * 0x1000001u + std::size_t(side->rgb));
    mix(std::size_t(s.hAlign));
    return h;
}

Workbook::Metrics& Workbook::metrics() const
{
    if (!metrics_)
        metrics_ = std::make_unique<Metrics>();
    return *metrics_;
}

double Workbook::textPixels(const QString& text, const CellStyle& style) const
{
    return metrics().textPixels(text, style);
}

double Workbook::digitPixels() const
{
    return metrics().digitPixels();
}

// ---------------------------------------------------------------- workbook

Workbook::~Workbook() = default;

Workbook::Workbook()
{
    // The plain style has to be number 0 before any sheet exists: a cell starts with style 0, and
    // findCell, lastRow and cellCount take an empty cell of style 0 as not there.
    styles_.push_back(CellStyle());
    styleIds_.emplace(styles_.front(), 0);
    addSheet();
}



Sheet& Workbook::sheet(int index)
{
    // Sheets are numbered from 1, as in the spreadsheet; sheets_ counts from 0.
    if (index < 1 || index > sheetCount())
        throw Error("No sheet " + std::to_string(index));
    return *sheets_[std::size_t(index - 1)];
}

Sheet* Workbook::findSheet(const QString& name)
{
    for (auto& s : sheets_)
        if (s->name().compare(name, Qt::CaseInsensitive) == 0)
            return s.get();
    return nullptr;
}

Sheet& Workbook::addSheet(const QString& name)
{
    QString n = name;
    if (n.isEmpty()) {
        // Starts after the number of sheets and skips names in use: with a single sheet called
        // "Planilha2", k = 2 is taken and the new one is "Planilha3".
        int k = sheetCount() + 1;
        while (findSheet(QStringLiteral("Planilha%1").arg(k)))
            ++k;
        n = QStringLiteral("Planilha%1").arg(k);
    }
    // Added without a name first, so that the rules for names stay in setName alone. If it refuses
    // the name, the sheet is taken out again and the workbook is as it was.
    sheets_.push_back(std::unique_ptr<Sheet>(new Sheet(*this, QString())));
    try {
        sheets_.back()->setName(n);
    } catch (...) {
        sheets_.pop_back();
        throw;
    }
    active_ = sheetCount() - 1;
    return *sheets_.back();
}

void Workbook::setActiveSheet(int index)
{
    // Called for its check: a number without a sheet throws before active_ changes.
    sheet(index);
    active_ = index - 1;
}

namespace {

// The number of `value` in `values`, appended the first time it is seen.
template <class Ids, class Values, class Key>
std::uint32_t internInto(Ids& ids, Values& values, const Key& value)
{
    // The number is the value's position in `values`, so both containers have to grow together and
    // nothing may be removed or reordered: cells and derived styles hold these numbers for as long
    // as the workbook lives.
    const auto it = ids.find(value);
    if (it != ids.end())
        return it->second;
    const auto id = std::uint32_t(values.size());
    values.push_back(value);
    ids.emplace(value, id);
    return id;
}

} // namespace

std::uint32_t Workbook::intern(const CellStyle& style)
{
    return internInto(styleIds_, styles_, style);
}

namespace {

// The id `recent` holds for `key`, or the one `find` gives, then kept in
// `recent` over its oldest entry.
template <class Recent, class Find>
std::uint32_t recentOr(Recent& recent, std::size_t& next, const QString& key, std::uint32_t none, Find find)
{
    // An entry with the id `none` has not been filled yet; without this test an empty key would
    // match it.
    for (const auto& r : recent)
        if (r.id != none && r.name == key)
            return r.id;
    // Looked up before the slot is written. The search for a Portuguese format calls nameId, which
    // fills recentNames_, a separate ring with its own position.
    const std::uint32_t id = find();
    recent[next] = {key, id};
    next = (next + 1) % recent.size();
    return id;
}

} // namespace

std::uint32_t Workbook::nameId(const QString& name)
{
    // Font names and number formats share one table; the kind of the change says which field the
    // number is for.
    return recentOr(recentNames_, nextName_, name, kNone, [&] { return internInto(nameIds_, names_, name); });
}

std::uint32_t Workbook::portugueseFormatId(const QString& portuguese)
{
    return recentOr(recentFormats_, nextFormat_, portuguese, kNone, [&] {
        // Each distinct text goes through excelFormat once. Different texts may lead to the same
        // number, when they are converted to the same format.
        const auto it = portugueseIds_.find(portuguese);
        if (it != portugueseIds_.end())
            return it->second;
        const std::uint32_t id = nameId(excelFormat(portuguese));
        portugueseIds_.emplace(portuguese, id);
        return id;
    });
}

void Workbook::apply(CellStyle& s, const Sheet::Change& c) const
{
    // Undoes packedSide: the line is in the low byte and the colour in the 32 bits above it. It is
    // worked out for every change, but only the border cases use it.
    const Side side{Line(c.value & 0xFF), int(std::uint32_t(c.value >> 8))};
    switch (c.what) {
    case Sheet::Change::NumberFormat: s.numberFormat = names_[std::size_t(c.value)]; break;
    case Sheet::Change::FontName: s.fontName = names_[std::size_t(c.value)]; break;
    // The size travels as the bits of its double, put there by setFontSize, so they are copied
    // back and not converted.
    case Sheet::Change::FontSize: std::memcpy(&s.fontSize, &c.value, sizeof s.fontSize); break;
    case Sheet::Change::Bold: s.bold = c.value != 0; break;
    case Sheet::Change::Italic: s.italic = c.value != 0; break;
    case Sheet::Change::FontColor: s.fontRgb = int(std::uint32_t(c.value)); break;
    case Sheet::Change::Fill: s.fillRgb = int(std::uint32_t(c.value)); break;
    case Sheet::Change::LeftSide: s.left = side; break;
    case Sheet::Change::TopSide: s.top = side; break;
    case Sheet::Change::RightSide: s.right = side; break;
    case Sheet::Change::BottomSide: s.bottom = side; break;
    case Sheet::Change::Align: s.hAlign = int(std::uint32_t(c.value)); break;
    case Sheet::Change::AllSides: s.left = s.top = s.right = s.bottom = side; break;
    }
}

std::uint32_t Workbook::derive(std::uint32_t from, const Sheet::Change& change)
{
    // Each pair of style and change has one slot, and a new pair simply replaces the old one
    // there. The slot is compared in full before it is believed, so two pairs meeting in one slot
    // cost a table look-up and never give a wrong style.
    const std::uint64_t mixed = (std::uint64_t(from) * 0x9E3779B97F4A7C15ull) ^ (change.value * 0xC2B2AE3D27D4EB4Full)
        ^ (std::uint64_t(change.what) << 56);
    RecentDerived& recent = recentDerived_[std::size_t((mixed ^ (mixed >> 29)) % recentDerived_.size())];
    if (recent.to != kNone && recent.from == from && recent.change == change)
        return recent.to;
    recent = RecentDerived{from, change, deriveFromTables(from, change)};
    return recent.to;
}

namespace {

// Whether `given` is the text `kept` holds. Where both share one block of
// Qt's, the same stretch of it is the same text: the copy kept holds the
// block, so nobody changes it (a change copies it first).
bool sameText(const QString& kept, const QString& given)
{
    const qsizetype n = kept.size();
    if (n != given.size())
        return false;
    const QChar* a = kept.constData();
    const QChar* b = given.constData();
    if (a == b && kept.data_ptr().isSharedWith(given.data_ptr()))
        return true;
    // A format is a few characters: compared here, without a call.
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

} // namespace

// Goes from a style and the text of a format straight to the resulting style, past both the
// look-up of the format's number and derive, when the same pair was asked for recently. The slot
// depends only on the style, the form, the length and the first character, so "0.00" and "0,00"
// meet in one; sameText tells them apart.
std::uint32_t Workbook::formatted(std::uint32_t from, const QString& format, bool portuguese)
{
    // Placed by what the text holds, not where: a format built again for
    // each cell finds its entry too.
    const auto n = std::uint32_t(format.size());
    std::uint32_t mixed = from * 0x9E3779B1u ^ (n << 1 | std::uint32_t(portuguese)) * 0x85EBCA6Bu
        ^ (n ? format.constData()[0].unicode() : 0u);
    mixed ^= mixed >> 15;
    RecentFormatted& recent = recentFormatted_[mixed % recentFormatted_.size()];
    if (recent.to != kNone && recent.from == from && recent.portuguese == portuguese && sameText(recent.format, format))
        return recent.to;
    const std::uint32_t id = portuguese ? portugueseFormatId(format) : nameId(format);
    const std::uint32_t to = derive(from, {Sheet::Change::NumberFormat, id});
    recent = RecentFormatted{from, portuguese, format, to};
    return to;
}

std::uint32_t Workbook::deriveFromTables(std::uint32_t from, const Sheet::Change& change)
{
    // The table of the last change is kept at hand, because one change is often applied to cells
    // of several styles in a row. The pointer goes into derived_, so the tables there must stay
    // where they are.
    if (!lastDerived_ || !(change == lastChange_)) {
        lastDerived_ = &derived_[change];
        lastChange_ = change;
    }
    const auto it = lastDerived_->find(from);
    if (it != lastDerived_->end())
        return it->second;
    // Changed on a copy: the stored style belongs to every cell that holds its number. If the
    // result already exists, intern gives back its number, so setting bold on and off again
    // returns to the first style.
    CellStyle s = styles_[from];
    apply(s, change);
    const std::uint32_t id = intern(s);
    lastDerived_->emplace(from, id);
    return id;
}

QString Workbook::exportFolder(QSettings& settings)
{
    return settings
        .value(QStringLiteral("paths/export"),
               QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/truck-export"))
        .toString();
}

// ---------------------------------------------------------------- sheet

namespace {

// Below this many units the block of a sheet's texts is never compacted,
// and a streamed sheet keeps it between rows.
constexpr std::size_t kTextBlock = 65536;

} // namespace

Sheet::Sheet(Workbook& book, const QString& name) : book_(&book), name_(name) {}

Sheet::~Sheet() = default;

void Sheet::setName(const QString& name)
{
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    // The spreadsheet's own rules for a sheet's name: 1 to 31 characters, none of the forbidden
    // ones and no apostrophe at either end. A file that broke them would be reported as damaged.
    bool ok = !name.isEmpty() && name.size() <= 31 && !name.startsWith(QLatin1Char('\''))
        && !name.endsWith(QLatin1Char('\''));
    for (const QChar c : name)
        if (forbidden.contains(c) || c.unicode() < 32)
            ok = false;
    if (!ok)
        throw Error("Invalid sheet name: " + name.toStdString());
    // Names are compared without regard to case, so a sheet renamed from "Dados" to "dados" finds
    // itself, which is allowed.
    const Sheet* other = book_->findSheet(name);
    if (other && other != this)
        throw Error("A sheet with this name already exists: " + name.toStdString());
    // Once the sheet is in the file its name cannot change any more; setting the same name again
    // still passes.
    if (name != name_ && book_->sheetInFile(*this))
        throw Error("The sheet was already written under its name: " + name_.toStdString());
    name_ = name;
}

int Sheet::index() const
{
    for (int i = 0; i < book_->sheetCount(); ++i)
        if (&book_->sheet(i + 1) == this)
            return i + 1;
    return 0;
}

Range Sheet::range(const QString& from, const QString& to)
{
    // The smallest rectangle that holds both: "C5:D6" and "A1" give A1:D6.
    const Area a = parseArea(from);
    const Area b = parseArea(to);
    return Range(*this, makeArea(std::min(a.row1, b.row1), std::min(a.col1, b.col1), std::max(a.row2, b.row2),
                                 std::max(a.col2, b.col2)));
}

const Sheet::Cell* Sheet::findCell(int row, int col) const
{
    // Returns null for a blank cell whether it was never made or only filled in by widen. Released
    // rows have left rows_, so their cells read as blank too. The pointer is good until the row
    // grows or goes.
    const auto it = rows_.find(row);
    if (it == rows_.end() || col < 1 || std::size_t(col) > it->second.cells.size())
        return nullptr;
    const Cell& c = it->second.cells[std::size_t(col - 1)];
    return (c.type == Empty && c.style == 0) ? nullptr : &c;
}

Sheet::Row& Sheet::rowAt(int row)
{
    // The shortcut skips checkOpen, which holds because release clears lastRowPtr_: the row
    // remembered here is one that is still open.
    if (lastRowPtr_ && lastRowKey_ == row)
        return *lastRowPtr_;
    return newRow(row);
}

Sheet::Row& Sheet::newRow(int row)
{
    checkOpen(row);
    auto it = rows_.lower_bound(row);
    if (it == rows_.end() || it->first != row) {
        // Rows of a list are as wide as the one before: room for that many
        // cells at once instead of growing the row cell by cell (a
        // released row's room where one is at hand).
        const std::size_t width = lastRowPtr_ ? lastRowPtr_->cells.size() : 0;
        it = rows_.emplace_hint(it, row, Row());
        // release leaves spareCells_ empty but with its memory, so a streamed list uses the same
        // block row after row.
        it->second.cells.swap(spareCells_);
        it->second.cells.reserve(width);
    }
    lastRowKey_ = row;
    lastRowPtr_ = &it->second;
    return it->second;
}

namespace {

// Blank cells up to `columns`: a list's row grows a cell at a time, each a
// plain append into the room the row was given.
template <class Cells>
void widen(Cells& cells, std::size_t columns)
{
    // At least doubles the room. Reserving exactly one more cell each time would move the whole
    // row for every cell: with room for 4, asking for 5 reserves 8.
    if (cells.capacity() < columns)
        cells.reserve(std::max(columns, 2 * cells.capacity()));
    while (cells.size() < columns)
        cells.emplace_back();
}

} // namespace

// Inlined into the setters: a list's cell is the next one of the row at hand.
[[gnu::always_inline]] inline Sheet::Cell& Sheet::cellAt(int row, int col)
{
    // The reference lasts until the row is widened again or released, so it must not be kept
    // across a call that writes to another cell.
    Row& r = rowAt(row);
    const auto n = std::size_t(col);
    if (r.cells.size() < n)
        widen(r.cells, n);
    return r.cells[n - 1];
}

template <class F>
void Sheet::forEachCell(const Area& a, F&& f)
{
    // Whole columns or rows visit just the cells that hold something; walking the area would
    // create a row for each one of the sheet. Cells written afterwards therefore do not take on
    // what was set on the column. Whole columns begin at row 1, so they are refused once any row
    // has been released.
    if (a.wholeColumns() || a.wholeRows()) {
        checkOpen(a.row1);
        for (auto it = rows_.lower_bound(a.row1); it != rows_.end() && it->first <= a.row2; ++it) {
            auto& cells = it->second.cells;
            const std::size_t end = std::min(cells.size(), std::size_t(a.col2));
            for (std::size_t c = std::size_t(a.col1 - 1); c < end; ++c)
                if (cells[c].type != Empty || cells[c].style != 0)
                    f(cells[c]);
        }
        return;
    }
    // A bounded area creates its cells, blank ones included, so that a border or fill shows on
    // cells without a value.
    for (int r = a.row1; r <= a.row2; ++r) {
        Row& row = rowAt(r);
        if (row.cells.size() < std::size_t(a.col2))
            widen(row.cells, std::size_t(a.col2));
        for (int c = a.col1; c <= a.col2; ++c)
            f(row.cells[std::size_t(c - 1)]);
    }
}

void Sheet::restyle(const Area& area, const Change& change)
{
    Workbook& b = *book_;
    // One cell, as a list's rows are written cell by cell: no walk.
    if (area.row1 == area.row2 && area.col1 == area.col2) {
        Cell& c = cellAt(area.row1, area.col1);
        c.style = b.derive(c.style, change);
        return;
    }
    // Neighbours of one style (a row's text cells) derive the same style.
    std::uint32_t from = 0, to = 0;
    bool known = false;
    forEachCell(area, [&](Cell& c) {
        // known is needed because 0 is a real style number, so from = 0 cannot mean "none yet".
        if (!known || c.style != from) {
            from = c.style;
            to = b.derive(from, change);
            known = true;
        }
        c.style = to;
    });
}

void Sheet::setFormat(const Area& area, const QString& format, bool portuguese)
{
    Workbook& b = *book_;
    if (area.row1 == area.row2 && area.col1 == area.col2) {
        Cell& c = cellAt(area.row1, area.col1);
        c.style = b.formatted(c.style, format, portuguese);
        return;
    }
    const std::uint32_t id = portuguese ? b.portugueseFormatId(format) : b.nameId(format);
    restyle(area, {Change::NumberFormat, id});
}

void Sheet::writeValue(const Area& area, Type type, double num, const QString& text)
{
    std::size_t at = 0;
    if (type == Text && !text.isEmpty()) {
        // The text is stored once, however many cells the area has; each of them gets the same
        // start and length.
        at = texts_.size();
        const auto* p = reinterpret_cast<const char16_t*>(text.constData());
        texts_.insert(texts_.end(), p, p + text.size());
    }
    const auto length = std::uint32_t(type == Text ? text.size() : 0);
    // Keeps a null text apart from an empty one, so that textString gives back the same kind that
    // was written.
    const bool isNull = type == Text && text.isNull();
    std::size_t lastDropped = std::size_t(-1);
    const auto write = [&](Cell& c) {
        // Has to come first: it reads the cell's old type, start and length, which the assignments
        // below replace.
        dropText(c, lastDropped);
        c.type = type;
        c.nullText = isNull;
        c.num = num;
        c.at = at;
        c.length = length;
    };
    if (area.row1 == area.row2 && area.col1 == area.col2)
        write(cellAt(area.row1, area.col1));
    else
        forEachCell(area, write);
    // Only after the cells point at the new text: compactTexts keeps what some cell uses and would
    // throw the new text away before that. It also moves the texts, so `at` is out of date from
    // here on.
    if (unusedText_ > 0)
        compactTexts();
}

void Sheet::dropText(const Cell& c, std::size_t& lastDropped)
{
    // Neighbours sharing a text (a range set at once) count it once; shared
    // texts further apart are counted again, which only compacts sooner.
    if (c.type != Text || c.length == 0 || c.at == lastDropped)
        return;
    unusedText_ += c.length;
    lastDropped = c.at;
}

void Sheet::compactTexts()
{
    // Rewriting a long list cell by cell leaves most of the block unused;
    // copying what is still used is then cheaper than keeping it.
    if (texts_.size() < kTextBlock || unusedText_ <= texts_.size() / 2)
        return;
    // With 100000 units in the block, 50001 unused ones bring the code here and 50000 do not. The
    // copy follows the order of the rows, and a text shared by several cells is copied at the
    // first one and only looked up in `moved` for the others.
    std::vector<char16_t> kept;
    std::unordered_map<std::size_t, std::size_t> moved; // old start -> new start, once per shared text
    for (auto& [r, row] : rows_)
        for (Cell& c : row.cells) {
            if (c.type != Text || c.length == 0)
                continue;
            const auto [it, added] = moved.emplace(c.at, kept.size());
            if (added)
                kept.insert(kept.end(), texts_.begin() + std::ptrdiff_t(c.at),
                            texts_.begin() + std::ptrdiff_t(c.at + c.length));
            c.at = it->second;
        }
    texts_.swap(kept);
    unusedText_ = 0;
}

QString Sheet::textString(const Cell& c) const
{
    if (c.length == 0)
        return c.nullText ? QString() : QString(QLatin1String(""));
    return textView(c).toString();
}

QVariant Sheet::value(int row, int col) const
{
    const Cell* c = findCell(row, col);
    if (!c)
        return QVariant();
    // A date, a date with a time and a time alone are all stored as a serial, so each comes back
    // as a QDateTime: 0.25 is 30/12/1899 06:00.
    switch (c->type) {
    case Text:
        return textString(*c);
    case Number:
        return c->num;
    case Date: {
        const Moment m = momentOf(c->num);
        return QDateTime(m.date, m.time);
    }
    case Bool:
        return c->num != 0;
    case Empty:
        break;
    }
    return QVariant();
}

QVariant Sheet::value(const QString& address) const
{
    const Area a = parseArea(address);
    return value(a.row1, a.col1);
}

const CellStyle& Sheet::style(int row, int col) const
{
    // A blank or released cell gives style 0, the plain style, so the result always refers to a
    // stored style.
    const Cell* c = findCell(row, col);
    return book_->styleAt(c ? c->style : 0);
}

const CellStyle& Sheet::style(const QString& address) const
{
    const Area a = parseArea(address);
    return style(a.row1, a.col1);
}

QString Sheet::displayText(int row, int col) const
{
    const Cell* c = findCell(row, col);
    return c ? displayText(*c) : QString();
}

QString Sheet::displayText(const Cell& c) const
{
    // Texts come out as they are, whatever the number format. For the rest the format is read
    // again at each call; fitting many cells goes through a Fitter, which reads it once per style.
    if (c.type == Text)
        return textString(c);
    QString out;
    appendShown(out, c.type, c.num, QStringView(), valueFormat(book_->styleAt(c.style).numberFormat));
    return out;
}

double Sheet::columnWidth(int col) const
{
    const auto it = widths_.find(col);
    return it == widths_.end() ? kDefaultColumnWidth : it->second;
}

void Sheet::setColumnWidth(int col, double characters)
{
    // Called only for its check, which throws for a column outside the sheet. The minimum width is
    // not looked at here; it binds autoFit and setMinimumColumnWidth.
    makeArea(1, col, 1, col);
    widths_[col] = std::clamp(characters, 0.0, 255.0);
}

void Sheet::setMinimumColumnWidth(int col, double characters)
{
    makeArea(1, col, 1, col);
    // 0 or less takes the minimum away and leaves the present width alone. A minimum above the
    // present width widens the column at once, a smaller one does not narrow it.
    const double least = std::clamp(characters, 0.0, 255.0);
    if (least <= 0) {
        minWidths_.erase(col);
        return;
    }
    minWidths_[col] = least;
    if (columnWidth(col) < least)
        widths_[col] = least;
}

double Sheet::minimumColumnWidth(int col) const
{
    const auto it = minWidths_.find(col);
    return it == minWidths_.end() ? 0.0 : it->second;
}

// What measuring learns and can use for the next row: the format and font of each style, and the
// widths of values already seen. autoFit makes one for a single run, release keeps one from call
// to call.
struct Sheet::Fitter {
    struct Fit {
        ValueFormat format;
        Workbook::Metrics::Font* font = nullptr;
        // The pixels of the numbers [0] and dates [1] shown so far, by the
        // value's bits: a list's dates and amounts repeat, and showing one
        // again would format and measure the same text.
        std::unordered_map<std::uint64_t, double> shownPx[2];
    };
    std::vector<std::unique_ptr<Fit>> fits; // by style
    QString shown;                          // reused: the text of a number or date
};

void Sheet::measureRow(int row, const Row& cells, int col1, int col2, std::vector<double>& widest,
                       Fitter& fitter) const
{
    // Merged cells never widen a column.
    std::vector<std::pair<int, int>> merged;
    // Collects the columns that merged blocks cover on this row, so that the walk over the cells
    // tests a few spans and not every block of the sheet.
    for (const Area& m : merges_)
        if (row >= m.row1 && row <= m.row2 && m.col1 <= col2 && m.col2 >= col1)
            merged.emplace_back(m.col1, m.col2);
    Workbook::Metrics& metrics = book_->metrics();
    // A Fitter kept between releases may be older than some of the styles, so its table is brought
    // up to their present number first.
    if (fitter.fits.size() < book_->styleCount())
        fitter.fits.resize(book_->styleCount());
    const std::size_t end = std::min(cells.cells.size(), std::size_t(col2));
    for (std::size_t c = std::size_t(col1 - 1); c < end; ++c) {
        const Cell& cell = cells.cells[c];
        if (cell.type == Empty)
            continue;
        const int col = int(c) + 1;
        if (std::any_of(merged.begin(), merged.end(),
                        [col](const std::pair<int, int>& s) { return col >= s.first && col <= s.second; }))
            continue;
        std::unique_ptr<Fitter::Fit>& fit = fitter.fits[cell.style];
        if (!fit) {
            const CellStyle& st = book_->styleAt(cell.style);
            fit = std::make_unique<Fitter::Fit>();
            fit->format = valueFormat(st.numberFormat);
            fit->font = &metrics.fontOf(cell.style, st);
        }
        double px;
        if (cell.type == Text) {
            px = metrics.widestLine(*fit->font, textView(cell));
        } else if (cell.type == Number || cell.type == Date) {
            // The value's bits serve as the key. Numbers and dates are kept apart because one
            // value shows differently as each: under the general format 45000 is "45000" or
            // "15/03/2023".
            std::uint64_t bits;
            static_assert(sizeof bits == sizeof cell.num);
            std::memcpy(&bits, &cell.num, sizeof bits);
            auto& shown = fit->shownPx[cell.type == Date ? 1 : 0];
            const auto known = shown.find(bits);
            if (known != shown.end()) {
                px = known->second;
            } else {
                // resize(0) keeps the string's memory for the next value, where clear() would give
                // it back.
                fitter.shown.resize(0);
                appendShown(fitter.shown, cell.type, cell.num, QStringView(), fit->format);
                px = metrics.widestLine(*fit->font, fitter.shown);
                // Bounded: a column of distinct amounts keeps no more than this.
                if (shown.size() >= 4096)
                    shown.clear();
                shown.emplace(bits, px);
            }
        } else {
            fitter.shown.resize(0);
            appendShown(fitter.shown, cell.type, cell.num, QStringView(), fit->format);
            px = metrics.widestLine(*fit->font, fitter.shown);
        }
        double& w = widest[c - std::size_t(col1 - 1)];
        w = std::max(w, px);
    }
}

void Sheet::autoFit(int col1, int col2, int row1, int row2)
{
    const Area a = makeArea(row1, col1, row2, col2);
    // -1 means that nothing was measured in a column. That differs from a width of 0, and such a
    // column keeps the width it has.
    std::vector<double> widest(std::size_t(a.columns()), -1.0);
    // Only the widest text per column is left of released rows, so a fit has to take them in from
    // row 1 or from fitFrom_, and up to the last one. With 500 rows released and fitFrom_ at 3,
    // rows 3 to 600 can be fitted, while 4 to 600 and 3 to 400 throw.
    if (a.row1 <= released_) {
        // The released rows count by what was kept of them: all of them, or
        // those from fitFrom_.
        if (a.row2 < released_ || (a.row1 > 1 && a.row1 != fitFrom_))
            throw Error("Rows " + std::to_string(a.row1) + " to " + std::to_string(a.row2)
                        + " cannot be fitted: rows up to " + std::to_string(released_) + " were written");
        // Part 0 holds the rows above fitFrom_, such as a caption, and part 1 the rows from there
        // on. A fit from row 1 takes both, one from fitFrom_ only the second.
        for (int part = a.row1 <= 1 ? 0 : 1; part < 2; ++part) {
            const std::vector<double>& kept = releasedWidest_[part];
            for (int col = a.col1; col <= a.col2 && std::size_t(col) <= kept.size(); ++col) {
                double& w = widest[std::size_t(col - a.col1)];
                w = std::max(w, kept[std::size_t(col - 1)]);
            }
        }
    }
    Fitter fitter;
    for (auto it = rows_.lower_bound(a.row1); it != rows_.end() && it->first <= a.row2; ++it)
        measureRow(it->first, it->second, a.col1, a.col2, widest, fitter);
    const double digit = book_->digitPixels();
    for (int col = a.col1; col <= a.col2; ++col) {
        const double px = widest[std::size_t(col - a.col1)];
        if (px < 0)
            continue;
        // The spreadsheet's width unit is the widest digit of the default
        // font, plus a margin of 5 pixels of a 7-pixel digit.
        const double chars = std::ceil((px / digit + 5.0 / 7.0) * 100.0) / 100.0;
        // 70 pixels with a digit of 7 are 10 + 5/7 = 10.714, rounded up to 10.72. The limit of 255
        // comes first and the column's minimum after it; both lie within the same range.
        widths_[col] = std::max(std::min(chars, 255.0), minimumColumnWidth(col));
    }
}

void Sheet::fitFrom(int row)
{
    makeArea(row, 1, row, 1);
    // release sorts its widths by this row, so moving it after it was written would leave widths
    // already kept on the wrong side. Setting the same row again is harmless and allowed.
    if (row <= released_ && row != fitFrom_)
        throw Error("Row " + std::to_string(row) + " was already written");
    fitFrom_ = row;
}

void Sheet::checkOpen(int row1) const
{
    // Released rows are always the first ones of the sheet, so testing an area's first row covers
    // the whole area.
    if (row1 <= released_)
        throw Error("Row " + std::to_string(row1) + " of sheet " + name_.toStdString() + " was already written");
}

void Sheet::release(int row)
{
    // Without an output the rows stay in memory and the call does nothing. Asking again for rows
    // already released does nothing either.
    if (!book_->output_ || row <= released_)
        return;
    row = std::min(row, kMaxRow);
    if (!releaseFitter_)
        releaseFitter_ = std::make_unique<Fitter>();
    // The rows in order: those holding cells and those only a merged block
    // covers.
    std::vector<int>& order = releasing_;
    order.clear();
    for (auto it = rows_.begin(); it != rows_.end() && it->first <= row; ++it)
        order.push_back(it->first);
    // A merged block may straddle the limit: with rows 3 to 6 merged, release(4) takes rows 3 and
    // 4, the block stays in merges_, and a later release(6) takes up from row 5.
    for (const Area& m : merges_)
        for (int r = std::max(m.row1, released_ + 1); r <= std::min(m.row2, row); ++r)
            order.push_back(r);
    // A row with cells that also lies in a merged block was added twice; each row is to go out
    // once, in ascending order.
    std::sort(order.begin(), order.end());
    order.erase(std::unique(order.begin(), order.end()), order.end());
    std::size_t lastDropped = std::size_t(-1);
    for (int r : order) {
        const auto it = rows_.find(r);
        const Row* cells = it == rows_.end() ? nullptr : &it->second;
        if (cells) {
            // Widths above fitFrom_ are kept apart from those below, so that a long caption need
            // not widen its column.
            std::vector<double>& widest = releasedWidest_[r < fitFrom_ ? 0 : 1];
            if (widest.size() < cells->cells.size())
                widest.resize(cells->cells.size(), -1.0);
            measureRow(r, *cells, 1, int(widest.size()), widest, *releaseFitter_);
            // Taken now because the cells are about to go: cellCount, lastRow and lastColumn go on
            // counting released rows from these totals.
            std::size_t held = 0;
            int lastColumn = 0;
            for (std::size_t c = 0; c < cells->cells.size(); ++c) {
                const Cell& cell = cells->cells[c];
                if (cell.type == Empty && cell.style == 0)
                    continue;
                ++held;
                lastColumn = int(c) + 1;
            }
            if (held) {
                releasedCells_ += held;
                releasedLastRow_ = r;
                releasedLastColumn_ = std::max(releasedLastColumn_, lastColumn);
            }
        }
        // cells is null for a row that only a merged block covers.
        book_->streamRow(*this, r, cells);
        if (cells) {
            for (const Cell& cell : cells->cells)
                dropText(cell, lastDropped);
            // Keeps the larger of the two blocks of memory for the next new row, emptied, since
            // newRow expects blank room.
            if (it->second.cells.capacity() > spareCells_.capacity())
                spareCells_.swap(it->second.cells);
            spareCells_.clear();
            rows_.erase(it);
        }
    }
    released_ = row;
    // The remembered row may just have been erased, and rowAt would use it without asking
    // checkOpen.
    lastRowPtr_ = nullptr;
    lastRowKey_ = 0;
    // A block wholly written stays only in the file.
    merges_.erase(std::remove_if(merges_.begin(), merges_.end(), [row](const Area& m) { return m.row2 <= row; }),
                  merges_.end());
    if (rows_.empty()) {
        // The block is kept for the next rows unless a long text grew it.
        texts_.clear();
        if (texts_.capacity() > kTextBlock)
            texts_.shrink_to_fit();
        unusedText_ = 0;
    } else {
        compactTexts();
    }
}

double Sheet::rowHeight(int row) const
{
    // A negative height means none was set, so the row has the default one.
    const auto it = rows_.find(row);
    return (it == rows_.end() || it->second.height < 0) ? kDefaultRowHeight : it->second.height;
}

void Sheet::setRowHeight(int row, double points)
{
    makeArea(row, 1, row, 1);
    // Makes the row if it is not there yet, so a row without cells can carry a height too. This is
    // refused for a released row.
    rowAt(row).height = std::clamp(points, 0.0, 409.0);
}

const Area* Sheet::mergeAt(int row, int col) const
{
    for (const Area& m : merges_)
        if (m.contains(row, col))
            return &m;
    return nullptr;
}

void Sheet::merge(const Area& area)
{
    Area a = area;
    // Merging over an existing block takes it in, as the spreadsheet does.
    for (bool grown = true; grown;) {
        grown = false;
        for (auto it = merges_.begin(); it != merges_.end(); ++it) {
            if (it->intersects(a)) {
                a = Area{std::min(a.row1, it->row1), std::min(a.col1, it->col1), std::max(a.row2, it->row2),
                         std::max(a.col2, it->col2)};
                // Erasing invalidates the iterator, and the grown block may now touch one that was
                // passed over. Merging A1:A3 over a block A3:C3 grows to A1:C3, which then meets a
                // block C1:C2 that the first area did not touch; so the search starts again until
                // nothing is added.
                merges_.erase(it);
                grown = true;
                break;
            }
        }
    }
    if (a.rows() == 1 && a.columns() == 1)
        return;
    // Tested on the grown block, whose first row may lie above that of the area asked for.
    checkOpen(a.row1);
    // Only the top-left value survives.
    std::size_t lastDropped = std::size_t(-1);
    for (auto it = rows_.lower_bound(a.row1); it != rows_.end() && it->first <= a.row2; ++it) {
        auto& cells = it->second.cells;
        const std::size_t end = std::min(cells.size(), std::size_t(a.col2));
        for (std::size_t c = std::size_t(a.col1 - 1); c < end; ++c) {
            if (it->first == a.row1 && int(c) + 1 == a.col1)
                continue;
            dropText(cells[c], lastDropped);
            // The value goes but the style stays, so borders and fill still cover the whole block.
            cells[c] = Cell{Empty, false, cells[c].style};
        }
    }
    merges_.push_back(a);
    compactTexts();
}

void Sheet::insertPicture(int row, int col, const QImage& image, double xScale, double yScale, QPoint offset)
{
    makeArea(row, col, row, col);
    if (image.isNull())
        throw Error("Empty picture");
    Picture p;
    p.row = row;
    // The cell is the anchor, checked above; the offset is kept as given. A scale of 0 or less
    // counts as 1, and size stays that of the unscaled image.
    p.col = col;
    p.offset = offset;
    p.xScale = xScale > 0 ? xScale : 1.0;
    p.yScale = yScale > 0 ? yScale : 1.0;
    p.size = image.size();
    QBuffer buffer(&p.png);
    buffer.open(QIODevice::WriteOnly);
    // Encoded at once, so a failure shows up at the call that inserted the picture, and only the
    // PNG bytes are kept.
    if (!image.save(&buffer, "PNG"))
        throw Error("The picture could not be encoded");
    pictures_.push_back(std::move(p));
}

int Sheet::lastRow() const
{
    // Goes backwards and skips rows with nothing but blank cells, such as one that only has a
    // height. With nothing left in memory the answer is the last released row that held something.
    for (auto it = rows_.rbegin(); it != rows_.rend(); ++it)
        for (const Cell& c : it->second.cells)
            if (c.type != Empty || c.style != 0)
                return it->first;
    return releasedLastRow_;
}

int Sheet::lastColumn() const
{
    int last = releasedLastColumn_;
    // Each row is searched from its end only down to the best column so far, so short rows cost
    // nothing.
    for (const auto& [r, row] : rows_)
        for (std::size_t c = row.cells.size(); c > std::size_t(last); --c)
            if (row.cells[c - 1].type != Empty || row.cells[c - 1].style != 0) {
                last = int(c);
                break;
            }
    return last;
}

std::size_t Sheet::cellCount() const
{
    std::size_t n = releasedCells_;
    for (const auto& [r, row] : rows_)
        for (const Cell& c : row.cells)
            if (c.type != Empty || c.style != 0)
                ++n;
    return n;
}

// ---------------------------------------------------------------- range

Range& Range::setValue(const QString& text)
{
    // Longer texts are cut to what a cell holds. An empty text is still stored as text and counts
    // as a cell; clearContents is what empties one.
    if (text.size() <= kMaxTextLength)
        sheet_->writeValue(area_, Sheet::Text, 0, text);
    else
        sheet_->writeValue(area_, Sheet::Text, 0, text.left(kMaxTextLength));
    return *this;
}

Range& Range::setValue(double number)
{
    // NaN and the infinities have no number form in a cell, so they are refused here, at the cell
    // that caused them.
    if (!std::isfinite(number))
        throw Error("Not a number for cell " + area_.address().toStdString());
    sheet_->writeValue(area_, Sheet::Number, number, QString());
    return *this;
}

Range& Range::setValue(bool flag)
{
    sheet_->writeValue(area_, Sheet::Bool, flag ? 1 : 0, QString());
    return *this;
}

Range& Range::setValue(const QDate& date)
{
    // An invalid date empties the cell and keeps its style.
    if (!date.isValid())
        return clearContents();
    // The first date accepted is 31/12/1899, serial 1. Serials below 1 are left to times without a
    // date, which setVariant writes itself.
    if (date < kEpoch.addDays(1))
        throw Error("Date before 1900 for cell " + area_.address().toStdString());
    sheet_->writeValue(area_, Sheet::Date, serialOf(date, QTime()), QString());
    return *this;
}

Range& Range::setValue(const QDateTime& when)
{
    if (!when.isValid())
        return clearContents();
    if (when.date() < kEpoch.addDays(1))
        throw Error("Date before 1900 for cell " + area_.address().toStdString());
    // The date and time are taken as the value shows them, without converting between time zones.
    sheet_->writeValue(area_, Sheet::Date, serialOf(when.date(), when.time()), QString());
    return *this;
}

Range& Range::setVariant(const QVariant& v)
{
    // A null is an empty cell, whatever its type, not a zero or an empty text.
    if (!v.isValid() || v.isNull())
        return clearContents();
    switch (v.typeId()) {
    case QMetaType::QString:
        return setValue(v.toString());
    case QMetaType::Bool:
        return setValue(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        // All numbers are stored as double, so whole ones are exact up to 2^53, 9007199254740992.
        return setValue(v.toDouble());
    case QMetaType::QDate:
        return setValue(v.toDate());
    case QMetaType::QDateTime:
        return setValue(v.toDateTime());
    // Written directly because a time has no date to pass to the other setters: 06:00 is stored as
    // 0.25, of type Date so that it is shown as a time.
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        sheet_->writeValue(area_, Sheet::Date, t.msecsSinceStartOfDay() / 86400000.0, QString());
        return *this;
    }
    default:
        return setValue(v.toString());
    }
}

Range& Range::clearContents()
{
    sheet_->writeValue(area_, Sheet::Empty, 0, QString());
    return *this;
}

QVariant Range::value() const
{
    return sheet_->value(area_.row1, area_.col1);
}

Range& Range::setNumberFormat(const QString& portuguese)
{
    sheet_->setFormat(area_, portuguese, true);
    return *this;
}

Range& Range::setExcelNumberFormat(const QString& format)
{
    // Taken as the file's own form, with nothing swapped: "#,##0.00" stays as it is.
    sheet_->setFormat(area_, format, false);
    return *this;
}

QString Range::numberFormat() const
{
    return style().numberFormat;
}

Range& Range::setFontName(const QString& name)
{
    // The default font is stored as an empty name, so that naming it on a plain cell leads back to
    // the plain style and not to a second one that looks the same. The default size is stored as 0
    // in the same way.
    const QString n = name.compare(defaultFontName(), Qt::CaseInsensitive) == 0 ? QString() : name;
    sheet_->restyle(area_, {Sheet::Change::FontName, sheet_->book_->nameId(n)});
    return *this;
}

Range& Range::setFontSize(double points)
{
    // Written as a negated range so that NaN, for which every comparison is false, is refused too.
    if (!(points >= 1 && points <= 409))
        throw Error("Invalid font size");
    const double size = points == kDefaultFontSize ? 0 : points;
    std::uint64_t bits;
    std::memcpy(&bits, &size, sizeof bits);
    sheet_->restyle(area_, {Sheet::Change::FontSize, bits});
    return *this;
}

Range& Range::setBold(bool bold)
{
    sheet_->restyle(area_, {Sheet::Change::Bold, bold ? 1u : 0u});
    return *this;
}

Range& Range::setItalic(bool italic)
{
    sheet_->restyle(area_, {Sheet::Change::Italic, italic ? 1u : 0u});
    return *this;
}

Range& Range::setFontColor(const QColor& color)
{
    // An invalid colour passes through as -1: it becomes 0xFFFFFFFF on the way and -1 again in
    // Workbook::apply, which removes the colour.
    const int rgb = rgbOf(color);
    sheet_->restyle(area_, {Sheet::Change::FontColor, std::uint32_t(rgb)});
    return *this;
}

Range& Range::setFillColor(const QColor& color)
{
    const int rgb = rgbOf(color);
    sheet_->restyle(area_, {Sheet::Change::Fill, std::uint32_t(rgb)});
    return *this;
}

namespace {

Line lineOf(int lineStyle, int weight)
{
    // The weight matters for continuous and dashed lines only. A dotted line of weight Thick stays
    // Dotted, because the file has a single line of that kind.
    const bool medium = weight == Medium;
    const bool thick = weight == Thick;
    switch (lineStyle) {
    case LineNone:
        return Line::None;
    case Continuous:
        return weight == Hairline ? Line::Hair : thick ? Line::Thick : medium ? Line::Medium : Line::Thin;
    case Dash:
        return medium || thick ? Line::MediumDashed : Line::Dashed;
    case Dot:
        return Line::Dotted;
    case DoubleLine:
        return Line::Double;
    case DashDot:
        return Line::DashDot;
    case DashDotDot:
        return Line::DashDotDot;
    default:
        throw Error("Invalid border line style " + std::to_string(lineStyle));
    }
}

} // namespace

namespace {

// A border side packed as a style change carries it: the line in the low
// byte, the colour above.
std::uint64_t packedSide(int lineStyle, int weight, const QColor& color)
{
    if (weight != Hairline && weight != Thin && weight != Medium && weight != Thick)
        throw Error("Invalid border weight " + std::to_string(weight));
    const Side side{lineOf(lineStyle, weight), rgbOf(color)};
    // Passes through 32 bits unsigned, so that a colour of -1 fills just the bits above the line's
    // byte and apply reads -1 again.
    return std::uint64_t(side.line) | (std::uint64_t(std::uint32_t(side.rgb)) << 8);
}

} // namespace

Range& Range::setBorder(int edge, int lineStyle, int weight, const QColor& color)
{
    const std::uint64_t packed = packedSide(lineStyle, weight, color);
    auto apply = [&](const Area& a, Sheet::Change::What which) {
        // A range one column wide has no inner vertical line: its area runs from col1 to col2 - 1
        // and is empty. The areas are built by hand for this reason, as makeArea would swap the
        // corners and draw on the wrong cells.
        if (a.row1 > a.row2 || a.col1 > a.col2)
            return;
        sheet_->restyle(a, {which, packed});
    };
    const Area& a = area_;
    switch (edge) {
    case EdgeLeft:
        apply(Area{a.row1, a.col1, a.row2, a.col1}, Sheet::Change::LeftSide);
        break;
    case EdgeTop:
        apply(Area{a.row1, a.col1, a.row1, a.col2}, Sheet::Change::TopSide);
        break;
    case EdgeBottom:
        apply(Area{a.row2, a.col1, a.row2, a.col2}, Sheet::Change::BottomSide);
        break;
    case EdgeRight:
        apply(Area{a.row1, a.col2, a.row2, a.col2}, Sheet::Change::RightSide);
        break;
    case InsideVertical: // both cells at each inner line, so either reads it
        // For B2:D2 this sets the right side of B and C, and the left side of C and D.
        apply(Area{a.row1, a.col1, a.row2, a.col2 - 1}, Sheet::Change::RightSide);
        apply(Area{a.row1, a.col1 + 1, a.row2, a.col2}, Sheet::Change::LeftSide);
        break;
    case InsideHorizontal:
        apply(Area{a.row1, a.col1, a.row2 - 1, a.col2}, Sheet::Change::BottomSide);
        apply(Area{a.row1 + 1, a.col1, a.row2, a.col2}, Sheet::Change::TopSide);
        break;
    default:
        throw Error("Invalid border edge " + std::to_string(edge));
    }
    return *this;
}

Range& Range::setAllBorders(int lineStyle, int weight, const QColor& color)
{
    // The outer edges and the inner lines leave every cell of the range
    // with the side on each of its four edges: one change per cell, where
    // a row's borders are set on each row a list writes.
    sheet_->restyle(area_, {Sheet::Change::AllSides, packedSide(lineStyle, weight, color)});
    return *this;
}

Range& Range::setHorizontalAlignment(int excelValue)
{
    // The spreadsheet has two numbers for left, centre and right. They are reduced to one each, so
    // that both lead to the same style.
    int v = excelValue;
    switch (excelValue) {
    case -4131: v = AlignLeft; break;
    case -4108: v = AlignCenter; break;
    case -4152: v = AlignRight; break;
    case AlignGeneral: v = 0; break;
    case AlignLeft:
    case AlignCenter:
    case AlignRight:
    case 5:     // fill
    case 7:     // centred across the selection
    case -4130: // justify
        break;
    default:
        throw Error("Invalid horizontal alignment " + std::to_string(excelValue));
    }
    sheet_->restyle(area_, {Sheet::Change::Align, std::uint32_t(v)});
    return *this;
}

const CellStyle& Range::style() const
{
    return sheet_->style(area_.row1, area_.col1);
}

Range& Range::merge()
{
    sheet_->merge(area_);
    return *this;
}

Range& Range::setColumnWidth(double characters)
{
    for (int c = area_.col1; c <= area_.col2; ++c)
        sheet_->setColumnWidth(c, characters);
    return *this;
}

double Range::columnWidth() const
{
    return sheet_->columnWidth(area_.col1);
}

Range& Range::autoFitColumns()
{
    // Columns come first in this call. Only the rows of the range are measured, but the width set
    // applies to the whole column.
    sheet_->autoFit(area_.col1, area_.col2, area_.row1, area_.row2);
    return *this;
}

Range& Range::setRowHeight(double points)
{
    // Rows made later keep the default height. Going through the area below would create every row
    // of the sheet.
    if (area_.wholeColumns()) { // every row: those in use carry it
        for (auto& [r, row] : sheet_->rows_)
            row.height = std::clamp(points, 0.0, 409.0);
        return *this;
    }
    for (int r = area_.row1; r <= area_.row2; ++r)
        sheet_->setRowHeight(r, points);
    return *this;
}

double Range::rowHeight() const
{
    return sheet_->rowHeight(area_.row1);
}

Range Range::next() const
{
    // Goes one column to the right of the range's first cell, whatever the range's width, and
    // stays on the last column at the edge of the sheet.
    return sheet_->cell(area_.row1, std::min(area_.col1 + 1, kMaxColumn));
}

} // namespace excel

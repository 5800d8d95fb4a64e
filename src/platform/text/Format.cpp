/*
 * Turns numbers and dates into text and reads typed text back. Writing a number splits the mask
 * into sections, parses the one that fits the value, rounds the value to strings of decimal digits
 * and lays these out with a decimal comma and thousands dots. Typed amounts and rates go through
 * parseAmount first, then through the limits in readTyped. Dates with a two-digit year depend on
 * thisYear, whose override `fixedYear` is the one changeable state kept between calls.
 */
#include "platform/text/Format.h"
#include "platform/text/DateWords.h"
#include "platform/text/Rounding.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace text {

namespace {

// One section of a FormatFloat mask.
struct Pattern {
    // Literal text with its quotes removed; text after the first digit mark goes to the suffix.
    QString prefix;
    QString suffix;
    int minWhole = 0;     // '0's before the point
    int minDecimals = 0;  // decimals always written
    // Counts the '0' and the '#' decimals, so it is also the number of places the value is rounded
    // to.
    int maxDecimals = 0;  // decimals written when significant
    bool grouping = false;
    // Set by the first '0', '#', '.' or ','. A section without any is plain text, and the value
    // isn't written.
    bool hasDigits = false;
};

// Splits at semicolons outside quotes and keeps the quotes, since parsePattern reads them again.
// There is at least one section, even for an empty mask, so sections.at(0) exists.
QStringList splitSections(const QString& mask)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : mask) {
        // Only the same kind of quote closes a quoted run; one left open reaches to the end of the
        // mask, semicolons included.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.append(current);
            current.clear();
            continue;
        }
        current.append(c);
    }
    sections.append(current);
    return sections;
}

// "###,###,##0.00" gives minWhole 1, both decimal counts 2 and grouping on, with an empty prefix
// and suffix.
Pattern parsePattern(const QString& section)
{
    Pattern p;
    bool inDecimals = false;
    QChar quote;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (p.hasDigits ? p.suffix : p.prefix).append(c);
            continue;
        }
        switch (c.unicode()) {
        case '"':
        case '\'':
            quote = c;
            break;
        case '0':
            p.hasDigits = true;
            // A '0' makes the decimals before it mandatory as well: "0.#0" ends with minDecimals
            // 2.
            if (inDecimals)
                p.minDecimals = ++p.maxDecimals;
            else
                ++p.minWhole;
            break;
        case '#':
            p.hasDigits = true;
            // A '#' before the point adds nothing to count, because render writes the significant
            // whole digits in any case.
            if (inDecimals)
                ++p.maxDecimals;
            break;
        case '.':
            p.hasDigits = true;
            inDecimals = true;
            break;
        case ',':
            p.hasDigits = true;
            // The position and number of the commas don't matter; render groups in threes by
            // itself. After the point they are ignored.
            if (!inDecimals)
                p.grouping = true;
            break;
        default:
            (p.hasDigits ? p.suffix : p.prefix).append(c);
        }
    }
    return p;
}

// |v| rounded to `decimals` places on its first 15 significant decimal
// digits, halves away from zero. `whole` has no leading zeros ("" for zero),
// `fraction` exactly `decimals` digits.
struct Rounded {
    std::string whole;
    std::string fraction;
    // Also holds with no decimals, when both strings are empty. It tells whether the rounded value
    // is zero, not the original one.
    bool isZero() const
    {
        return whole.empty() && fraction.find_first_not_of('0') == std::string::npos;
    }
};

// 1.0005 to 3 places: the digits "100050000000000" split into "1" and "00050000000000", the fourth
// decimal 5 rounds up, and "1000" becomes "1001", so whole is "1" and fraction "001". NaN and
// infinities must be turned away before the call, as formatFloat does.
Rounded roundDecimal(double v, int decimals)
{
    char buf[64];
    // Fifteen digits hide the binary tail of a double, so a typed half is seen as a half. The sign
    // is dropped here and put back by render.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    // buf: "d.dddddddddddddde[+-]xx"
    std::string mantissa;
    const char* p = buf;
    // Taking only the digits skips the separator, whichever character the C locale writes there.
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            mantissa.push_back(*p);
    }
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    const int point = exponent + 1; // digits of the mantissa before the point

    Rounded r;
    // 0.05 has exponent -2, so point is -1 and one zero goes before the digits: "0500...". From
    // 10^15 up the fraction is empty, and beyond the 15 digits zeros fill the whole part.
    if (point <= 0) {
        r.fraction = std::string(size_t(-point), '0') + mantissa;
    } else if (point >= int(mantissa.size())) {
        r.whole = mantissa + std::string(size_t(point) - mantissa.size(), '0');
    } else {
        r.whole = mantissa.substr(0, size_t(point));
        r.fraction = mantissa.substr(size_t(point));
    }

    bool up = false;
    if (int(r.fraction.size()) > decimals) {
        // The first dropped digit alone decides, which sends halves away from zero once the sign
        // is back.
        up = r.fraction[size_t(decimals)] >= '5';
        r.fraction.resize(size_t(decimals));
    } else {
        r.fraction.append(size_t(decimals) - r.fraction.size(), '0');
    }
    // The carry runs over both parts as one string, so it can cross the point. 0.9996 to 3 places:
    // "999" turns to "000", a '1' goes in front, and cutting off the last three digits leaves "1"
    // and "000".
    if (up) {
        std::string all = r.whole + r.fraction;
        int i = int(all.size()) - 1;
        while (i >= 0 && all[size_t(i)] == '9')
            all[size_t(i--)] = '0';
        if (i < 0)
            all.insert(all.begin(), '1');
        else
            ++all[size_t(i)];
        r.whole = all.substr(0, all.size() - size_t(decimals));
        r.fraction = all.substr(all.size() - size_t(decimals));
    }
    const size_t firstDigit = r.whole.find_first_not_of('0');
    r.whole.erase(0, firstDigit == std::string::npos ? r.whole.size() : firstDigit);
    return r;
}

QString render(const Pattern& p, const Rounded& rounded, bool negative)
{
    // Lets a mask show a word in place of a number, such as a zero section holding only "-".
    if (!p.hasDigits)
        return p.prefix + p.suffix;

    // Zero arrives here as an empty whole part; the padding to minWhole is what writes its "0".
    std::string whole = rounded.whole;
    if (int(whole.size()) < p.minWhole)
        whole.insert(0, size_t(p.minWhole) - whole.size(), '0');
    // Works from the right, so the places still to be filled don't shift: "1234567" gets a dot at
    // 4, then at 1, giving "1.234.567".
    if (p.grouping) {
        for (int i = int(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(size_t(i), 1, '.');
    }
    std::string fraction = rounded.fraction;
    // Drops the zeros that only '#' stands for: 1.5 with "0.0##" has the fraction "500" and is
    // written "1,5".
    while (int(fraction.size()) > p.minDecimals && fraction.back() == '0')
        fraction.pop_back();

    QString out;
    if (negative && !rounded.isZero())
        out += QLatin1Char('-');
    out += p.prefix;
    out += QString::fromLatin1(whole.c_str());
    if (!fraction.empty())
        out += QLatin1Char(',') + QString::fromLatin1(fraction.c_str());
    out += p.suffix;
    return out;
}

} // namespace

QString formatDate(const QDate& date)
{
    if (!date.isValid())
        return QString();
    // Digit by digit: an export writes a date as text on every row, and the
    // locale's formatter reads its pattern and asks the calendar each time.
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    // The array below has room for exactly four year digits, so other years go through Qt's
    // formatter.
    if (y < 1 || y > 9999)
        return date.toString(QStringLiteral("dd/MM/yyyy"));
    const auto digit = [](int v) { return QChar(u'0' + v); };
    const QChar out[10] = {digit(d / 10),       digit(d % 10),        u'/', digit(m / 10),       digit(m % 10), u'/',
                           digit(y / 1000),     digit(y / 100 % 10), digit(y / 10 % 10), digit(y % 10)};
    return QString(out, 10);
}

QString formatTime(const QTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QString formatDateTime(const QDateTime& when)
{
    return when.isValid() ? when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
}

QString formatFloat(const QString& mask, double v)
{
    // Must come first: these values print no digits for roundDecimal to read.
    if (std::isnan(v))
        return QStringLiteral("NAN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");

    const QStringList sections = splitSections(mask);
    const Pattern positive = parsePattern(sections.at(0));
    if (!positive.hasDigits && sections.size() == 1 && positive.prefix.isEmpty()) {
        // No mask: the shortest form that reads back, with the decimal comma.
        return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    }

    // Amounts with two decimals show the cents the sums are made of: the
    // program rounds money halves to even on the value, so a printed line and
    // the printed total it belongs to always add up.
    if (positive.maxDecimals == 2)
        v = roundHalfEven(v, 2);
    // The positive section's decimals decide whether the value counts as zero, even when another
    // section then writes it. With "0.00;(0.00);-", -0.004 is written as "-", while -5 is written
    // as "(5,00)".
    const Rounded rounded = roundDecimal(v, positive.maxDecimals);
    if (rounded.isZero() && sections.size() >= 3 && !sections.at(2).isEmpty()) {
        const Pattern zero = parsePattern(sections.at(2));
        return render(zero, roundDecimal(0.0, zero.maxDecimals), false);
    }
    if (v < 0 && sections.size() >= 2 && !sections.at(1).isEmpty()) {
        const Pattern negative = parsePattern(sections.at(1));
        return render(negative, roundDecimal(v, negative.maxDecimals), false);
    }
    return render(positive, rounded, v < 0);
}

QString formatAmount(double v)
{
    return formatFloat(QStringLiteral("###,###,##0.00"), v);
}

// With six decimals the half-to-even step of formatFloat doesn't apply, so halves go away from
// zero here.
QString formatRate(double v)
{
    return formatFloat(QStringLiteral("###,###,##0.000000"), v);
}

namespace {

// The parts of an amount in the program's form (a comma decimal point, dots
// grouping thousands before it) or in the keypad's (one dot).
const QRegularExpression& amountPattern()
{
    // The order of the alternatives matters: "1.200" fits the last one too, but the thousands form
    // is tried first and makes it 1200. A group can't begin with 0, so "0.125" falls to the keypad
    // form and keeps its decimals.
    static const QRegularExpression amount(QStringLiteral(
        "^(?<sign>[+-]?)(?:"
        "(?<cwhole>[1-9]\\d{0,2}(?:\\.\\d{3})+|\\d*),(?<cfrac>\\d*)(?:[eE](?<cexp>[+-]?\\d+))?" // comma
        "|(?<groups>[1-9]\\d{0,2}(?:\\.\\d{3})+)"                                              // thousands
        "|(?<pwhole>\\d*)(?:\\.(?<pfrac>\\d*))?(?:[eE](?<pexp>[+-]?\\d+))?"                     // keypad point
        ")$"));
    return amount;
}

} // namespace

bool parseAmount(const QString& s, double* out, int* decimals)
{
    const QRegularExpressionMatch m = amountPattern().match(s.trimmed());
    if (!m.hasMatch())
        return false;
    // Only one of the three forms matched: its whole part, fraction and exponent.
    const bool comma = m.capturedStart(u"cfrac") >= 0;
    // In the thousands form the fraction and exponent groups read below are unset and come back
    // empty.
    const bool grouped = !comma && m.capturedLength(u"groups") > 0;
    QString whole = comma ? m.captured(u"cwhole") : grouped ? m.captured(u"groups") : m.captured(u"pwhole");
    const QString fraction = comma ? m.captured(u"cfrac") : m.captured(u"pfrac");
    const QString exponent = comma ? m.captured(u"cexp") : m.captured(u"pexp");
    whole.remove(QLatin1Char('.'));
    // The pattern makes the digits optional, so "", "-" and "," match it and are refused here.
    if (whole.isEmpty() && fraction.isEmpty())
        return false;

    bool ok = false;
    // Rebuilt with a point for the C locale, so the user's settings don't affect the result:
    // "1.234,56" becomes "1234.56" and "-,5" becomes "-0.5".
    QString plain = m.captured(u"sign") + (whole.isEmpty() ? QStringLiteral("0") : whole) + QLatin1Char('.')
        + (fraction.isEmpty() ? QStringLiteral("0") : fraction);
    if (!exponent.isEmpty())
        plain += QLatin1Char('e') + exponent;
    const double value = QLocale::c().toDouble(plain, &ok);
    if (!ok)
        return false;
    if (out)
        *out = value;
    if (decimals) {
        // The exponent moves the point: "1,5e-3" has 1 place and shift -3, so 4 decimals; "1,25e1"
        // has 2 - 1 = 1. A large positive exponent stops at 0.
        qsizetype places = fraction.size();
        while (places > 0 && fraction.at(places - 1) == QLatin1Char('0'))
            --places;
        const qsizetype shift = exponent.isEmpty() ? 0 : exponent.toInt();
        *decimals = int(std::max<qsizetype>(0, places - shift));
    }
    return true;
}

bool amountPrefix(const QString& s)
{
    // What an amount looks like half typed: a keypad number, thousands being
    // grouped, or any whole part the comma may follow; an exponent begun.
    static const QRegularExpression prefix(QStringLiteral(
        "^[+-]?(?:\\d*(?:\\.\\d*)?"
        "|[1-9]\\d{0,2}(?:\\.\\d{3})*(?:\\.\\d{0,3})?"
        "|(?:\\d*|[1-9]\\d{0,2}(?:\\.\\d{3})+),\\d*)"
        "(?:[eE][+-]?\\d*)?$"));
    return prefix.match(s.trimmed()).hasMatch();
}

// A text with a comma matches the first form, so "1.200,5" gives false although its dot groups
// thousands.
bool dotsReadAsThousands(const QString& s)
{
    const QRegularExpressionMatch m = amountPattern().match(s.trimmed());
    return m.hasMatch() && m.capturedLength(u"groups") > 0;
}

// Only the last dot changes: "1.234.567" becomes "1.234,567". A text without dots comes back
// merely trimmed.
QString commaForm(const QString& s)
{
    QString t = s.trimmed();
    const qsizetype dot = t.lastIndexOf(u'.');
    if (dot >= 0)
        t[dot] = u',';
    return t;
}

namespace {

// The first check that fails names the refusal, and `out` is written only when the result is
// Amount.
AmountTyped readTyped(const QString& s, int decimals, bool pointIsDecimal, double* out)
{
    double v = 0;
    int places = 0;
    if (!parseAmount(s, &v, &places) || !std::isfinite(v))
        return AmountTyped::NotAnAmount;
    // Compares the magnitude, so the limit holds for negative amounts too; the limit itself is
    // accepted.
    if (std::fabs(v) > kLargestAmount)
        return AmountTyped::TooLarge;
    // The decimals check can't catch this case: "5.125" has been read as 5125, with no decimals at
    // all.
    if (pointIsDecimal && dotsReadAsThousands(s))
        return AmountTyped::PointForComma;
    // Trailing zeros aren't counted, so "7,100" fits a box with one decimal.
    if (decimals >= 0 && places > decimals)
        return AmountTyped::TooManyDecimals;
    if (out)
        *out = v;
    return AmountTyped::Amount;
}

} // namespace

// With two decimals "1.200" is taken as 1200; with three or more it is refused as PointForComma.
// -1 sets no limit and leaves dots as thousands.
AmountTyped readTypedAmount(const QString& s, int decimals, double* out)
{
    return readTyped(s, decimals, decimals > 2, out);
}

AmountTyped readTypedRate(const QString& s, double* out)
{
    return readTyped(s, -1, true, out);
}

QString amountForm(int decimals)
{
    // The sample has 15 decimals, so a larger count shows no more than those.
    QString form = QStringLiteral("1.234");
    if (decimals > 0)
        form += QLatin1Char(',') + QStringLiteral("567890123456789").left(decimals);
    return form;
}

namespace {

// Read afresh by thisYear, so a change applies from the next date parsed.
int fixedYear = 0; // setThisYear's, 0 while the clock's counts

} // namespace

int thisYear()
{
    return fixedYear != 0 ? fixedYear : QDate::currentDate().year();
}

void setThisYear(int year)
{
    fixedYear = year;
}

int firstTwoDigitYear()
{
    return thisYear() - 80;
}

int twoDigitYear(int digits)
{
    const int first = firstTwoDigitYear();
    // In 2026 the first year is 1946. For 72, (72 - 1946) % 100 is -74, since C++ keeps the sign;
    // adding 100 and reducing again gives 26, hence 1972.
    return first + ((digits - first) % 100 + 100) % 100;
}

QDate parseDate(const QString& s, DateRefusal* why)
{
    // The year takes any number of digits here, so that a wrong count can be reported as
    // YearDigits instead of NotADate.
    static const QRegularExpression date(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d+)$"));
    const QRegularExpressionMatch m = date.match(s.trimmed());
    const auto refused = [why](DateRefusal r) {
        if (why)
            *why = r;
        return QDate();
    };
    if (!m.hasMatch())
        return refused(DateRefusal::NotADate);
    const qsizetype digits = m.capturedLength(3);
    if (digits != 2 && digits != 4)
        return refused(DateRefusal::YearDigits);
    // Four digits are taken literally: "0072" is the year 72, not 1972.
    const int year = digits == 2 ? twoDigitYear(m.captured(3).toInt()) : m.captured(3).toInt();
    const QDate d(year, m.captured(2).toInt(), m.captured(1).toInt());
    // Catches what the pattern lets through, such as 31/02/2025.
    if (!d.isValid())
        return refused(DateRefusal::NotADate);
    // Written on success too, so the caller need not preset it.
    if (why)
        *why = DateRefusal::None;
    return d;
}

namespace {

// Fixed locales, so the names follow the document's language and not the user's settings.
QLocale localeOf(int language)
{
    return language == 2 ? QLocale(QLocale::English, QLocale::UnitedStates)
        : language == 3  ? QLocale(QLocale::Spanish, QLocale::Spain)
                         : QLocale(QLocale::Portuguese, QLocale::Brazil);
}

} // namespace

QString weekdayName(const QDate& date, int language)
{
    return date.isValid() ? localeOf(language).dayName(date.dayOfWeek(), QLocale::LongFormat) : QString();
}

QString monthName(const QDate& date, int language)
{
    return date.isValid() ? localeOf(language).monthName(date.month(), QLocale::LongFormat) : QString();
}

QString dateConnective(int language)
{
    return language == 2 ? QStringLiteral("of") : QStringLiteral("de");
}

QString dayMonthYear(const QDate& date, int language)
{
    if (!date.isValid())
        return QString();
    // The arguments fill the lowest free numbers in turn: day, then connective and month together,
    // then year. The connective lands in both places marked %2.
    return QStringLiteral("%1  %2 %3 %2 %4")
        .arg(date.day())
        .arg(dateConnective(language), monthName(date, language))
        .arg(date.year());
}

QString longDate(const QDate& date, int language)
{
    // Checked here as well, since the empty names of an invalid date would still leave the comma
    // and blanks.
    if (!date.isValid())
        return QString();
    return weekdayName(date, language) + QStringLiteral(", ") + dayMonthYear(date, language) + QStringLiteral(" ");
}

QString placeAndDate(const QString& place, const QString& date, const QString& separator)
{
    // Trimming serves only the test; a place that isn't blank is copied with its own blanks.
    return place.trimmed().isEmpty() ? date : place + separator + date;
}

QString capitals(const QString& s)
{
    // QString's own toUpper ignores the locale, hence the call through QLocale.
    return QLocale().toUpper(s);
}

} // namespace text

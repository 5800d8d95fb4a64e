// Number and date formats, the lines of a memo and the two rounding rules.
#include "platform/text/Format.h"
#include "platform/text/Lines.h"
#include "platform/text/Rounding.h"
#include "support/AnoFixo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>

using namespace text;
using namespace Qt::StringLiterals;

namespace {

struct FloatCase {
    const char* mask;
    double value;
    const char* expected;
};

TEST(Format, FormatFloatMasks)
{
    const FloatCase cases[] = {
        {"###,###,##0.00", 1234.56, "1.234,56"},
        {"###,###,##0.00", 0.0, "0,00"},
        {"###,###,##0.00", -1234567.891, "-1.234.567,89"},
        {"###,###,##0.00", 123456789012.5, "123.456.789.012,50"},
        {"###,###,##0.00", 999.995, "1.000,00"},
        {"###,###,##0.00", 0.5, "0,50"},
        {"###,###,##0.000", 1234.5678, "1.234,568"},
        {"###,###,##0.000000", 3.1234565, "3,123457"},
        {"###,###,##0.000000", 0.000001, "0,000001"},
        {"0.00", 2.675, "2,68"},
        {"0.00", 1.005, "1,00"},
        {"0.00", -2.675, "-2,68"},
        {"0.00", -0.004, "0,00"},
        {"0.00", -0.005, "0,00"},
        {"0.00", -0.015, "-0,02"},
        {"0.000", 1.0005, "1,001"},
        {"0.00", 1234.5, "1234,50"},
        {"0.00", 1e-20, "0,00"},
        {"#,##0", 1234567.0, "1.234.567"},
        {"#,##0", 999.5, "1.000"},
        {"#,##0", -0.4, "0"},
        {"#,##0", 12.0, "12"},
        {"0", 2.5, "3"},
        {"000", 7.0, "007"},
        {"0.##", 1.5, "1,5"},
        {"0.##", 2.0, "2"},
        {"0.0#", 2.0, "2,0"},
        {"#.##", 0.25, ",25"},
        {"0.00 %", 12.345, "12,34 %"},
        {"\"R$ \"#,##0.00", 1500.0, "R$ 1.500,00"},
        {"0.00;(0.00)", -3.5, "(3,50)"},
        {"0.00;(0.00);\"zero\"", 0.001, "zero"},
        {"0.00;(0.00);\"zero\"", 4.0, "4,00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatFloat(QString::fromUtf8(c.mask), c.value), QString::fromUtf8(c.expected))
            << c.mask << " " << c.value;
    }
}

// Every figure printed with two decimals is the one the sums used, so the
// printed lines of a document add up to its printed total: the advance of a
// notice against the same advance on its receipt, the deductions calculator
// against the notice's stored deduction, a waybill's ad valorem against its
// total.
TEST(Format, PrintedAmountsAddUpAsTheSumsDo)
{
    struct Case {
        const char* where;
        double value;  // the figure as calculated
        const char* printed;
    } const cases[] = {
        {"notice and receipt: an advance of 100 US$ at 5,12345", 100 * 5.12345, "512,34"},
        {"notice: the balance after that advance", 1000 - 100 * 5.12345, "487,66"},
        {"deductions calculator: -65,625", -65.625, "-65,62"},
        {"waybill: ad valorem 10,125", 10.125, "10,12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatAmount(c.value), QString::fromUtf8(c.printed)) << c.where;
        // The printed cents are the cents the program's own rounding keeps.
        double back = 0;
        ASSERT_TRUE(parseAmount(formatAmount(c.value), &back));
        EXPECT_TRUE(sameCents(back, roundHalfEven(c.value, 2))) << c.where;
    }
    // 1.000,00 - 512,34 = 487,66: the notice's lines add up to its total.
    EXPECT_EQ(formatAmount(1000 - roundHalfEven(100 * 5.12345, 2)), formatAmount(1000 - 100 * 5.12345));
}

TEST(Format, AmountsAndRates)
{
    EXPECT_EQ(formatAmount(1234.56), "1.234,56");
    EXPECT_EQ(formatAmount(-0.001), "0,00");
    EXPECT_EQ(formatAmount(10.0 / 3.0), "3,33");
    EXPECT_EQ(formatAmount(0.1 + 0.2), "0,30");
    EXPECT_EQ(formatRate(5.4321), "5,432100");
    EXPECT_EQ(formatRate(1234.0000005), "1.234,000001");
}

TEST(Format, DatesAndTimes)
{
    EXPECT_EQ(formatDate(QDate(2024, 3, 5)), "05/03/2024");
    EXPECT_EQ(formatDate(QDate(1999, 12, 31)), "31/12/1999");
    EXPECT_EQ(formatDate(QDate(5, 1, 2)), "02/01/0005");
    EXPECT_EQ(formatDate(QDate()), "");
    EXPECT_EQ(formatDate(QDate(2023, 2, 30)), "");
    EXPECT_EQ(formatTime(QTime(7, 5, 9)), "07:05:09");
    EXPECT_EQ(formatTime(QTime(23, 59, 59)), "23:59:59");
    EXPECT_EQ(formatTime(QTime()), "");
    EXPECT_EQ(formatDateTime(QDateTime(QDate(2024, 1, 2), QTime(15, 4, 5))), "02/01/2024 15:04:05");
    EXPECT_EQ(formatDateTime(QDateTime()), "");
}

TEST(Format, ParseAmount)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"1.234,56", true, 1234.56},
        {"1234,56", true, 1234.56},
        {"-10", true, -10.0},
        {" 12,5 ", true, 12.5},
        {"1.234.567,891", true, 1234567.891},
        {"+3", true, 3.0},
        {",5", true, 0.5},
        {"7,", true, 7.0},
        {"0", true, 0.0},
        {"-0,01", true, -0.01},
        {"", false, 0},
        {"   ", false, 0},
        {"-", false, 0},
        {",", false, 0},
        {"abc", false, 0},
        {"1,2,3", false, 0},
        {"1 234", false, 0},
        {"12a", false, 0},
        {"--1", false, 0},
    };
    for (const auto& c : cases) {
        double value = -999.0;
        EXPECT_EQ(parseAmount(QString::fromUtf8(c.text), &value), c.ok) << '"' << c.text << '"';
        if (c.ok)
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        else
            EXPECT_EQ(value, -999.0) << "failed parse must leave the value: " << c.text;
    }
}

// The one reading of a typed number: the program's form and the keypad's
// point; dots in threes group thousands with or without a comma; what has a
// dot after the comma, or two commas, is no number; the places typed, their
// trailing zeros not counted.
TEST(Format, ParseAmountReadsOneWayEverywhere)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
        int decimals;
    };
    const Case cases[] = {
        {"12.50", true, 12.5, 1},        // the keypad's point
        {"0.5", true, 0.5, 1},
        {"1234.567", true, 1234.567, 3}, // no group of three: a point
        {".5", true, 0.5, 1},
        {"1.200", true, 1200, 0},        // groups of three are thousands
        {"1.234.567", true, 1234567, 0},
        {"-1.200", true, -1200, 0},
        {"0.500", true, 0.5, 1},         // no thousands start with 0
        {"1.234,56\n", true, 1234.56, 2}, // pasted with its line end
        {"\t-10,00 ", true, -10, 0},
        {"7,100", true, 7.1, 1},
        {"1e-05", true, 1e-05, 5},       // the program's own texts of tiny and huge values
        {"1,5e+20", true, 1.5e20, 0},
        {"1,5e-3", true, 0.0015, 4},
        {"1.234e5", true, 123400, 0},
        {"1,234.56", false, 0, 0},
        {"1,250.00", false, 0, 0},
        {"1.234.56", false, 0, 0},
        {"12.5,3", false, 0, 0},
        {"0.500,00", false, 0, 0},
        {"R$ 2.000,00", false, 0, 0},
        {"2.000,00 R$", false, 0, 0},
        {"1.2.3", false, 0, 0},
        {".", false, 0, 0},
        {"e5", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double value = -999.0;
        int decimals = -1;
        ASSERT_EQ(parseAmount(QString::fromUtf8(c.text), &value, &decimals), c.ok);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value);
            EXPECT_EQ(decimals, c.decimals);
        } else {
            EXPECT_EQ(value, -999.0);
        }
    }
}

// While typed, a text that may still become a number passes; one that never
// will is refused at once.
TEST(Format, AmountPrefixes)
{
    for (const char* may : {"", "-", "+", ",", "1.", "1.2", "1.20", "1.200.", "1.200,", "1.200,5", "12.5", "1e",
                            "1,5e-", ",5", " 3 "})
        EXPECT_TRUE(amountPrefix(QString::fromUtf8(may))) << may;
    for (const char* never : {"R", "R$ 2", "1,2.", "1,2,", "1.2.", "12.5,", "1.20,", "a", "1 2", "--1", "1,5e3e"})
        EXPECT_FALSE(amountPrefix(QString::fromUtf8(never))) << never;
}

// A box that shows two decimals: more are refused, zeros past them are not;
// no number is no amount; one beyond the amounts' limit, or dots read as
// thousands in a box that shows more decimals, is refused for what it is.
TEST(Format, ReadTypedAmount)
{
    const struct {
        const char* text;
        int decimals;
        AmountTyped want;
        double value;
    } cases[] = {
        {"1.200,00", 2, AmountTyped::Amount, 1200},
        {"1.200", 2, AmountTyped::Amount, 1200},
        {"10,125", 2, AmountTyped::TooManyDecimals, 0},
        {"0,004", 2, AmountTyped::TooManyDecimals, 0},
        {"10,1250", -1, AmountTyped::Amount, 10.125},
        {"5,1234567", 6, AmountTyped::TooManyDecimals, 0},
        {"dez", 2, AmountTyped::NotAnAmount, 0},
        {"", 2, AmountTyped::NotAnAmount, 0},
        // The cents a double gives back as typed: thirteen whole digits.
        {"1e16", 2, AmountTyped::TooLarge, 0},
        {"9.999.999.999.999,99", 2, AmountTyped::Amount, 9999999999999.99},
        {"-9999999999999,99", 2, AmountTyped::Amount, -9999999999999.99},
        {"10.000.000.000.000,00", 2, AmountTyped::TooLarge, 0},
        {"98765432109876,54", 2, AmountTyped::TooLarge, 0},
        {"999999999999999,99", -1, AmountTyped::TooLarge, 0},
        // More decimals than the cents shown: dots without a comma are never
        // thousands there.
        {"5.125", 6, AmountTyped::PointForComma, 0},
        {"1.200", 3, AmountTyped::PointForComma, 0},
        {"1.234.567", 6, AmountTyped::PointForComma, 0},
        {"5,125", 6, AmountTyped::Amount, 5.125},
        {"1.200,5", 6, AmountTyped::Amount, 1200.5},
        {"5.12", 6, AmountTyped::Amount, 5.12},
        {"5.1250", 6, AmountTyped::Amount, 5.125},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double v = -1;
        EXPECT_EQ(readTypedAmount(QString::fromUtf8(c.text), c.decimals, &v), c.want);
        EXPECT_DOUBLE_EQ(v, c.want == AmountTyped::Amount ? c.value : -1);
    }
    // A rate takes any decimals, and never dots for its comma.
    for (const auto& [text, want] : {std::pair{"5,1234567", AmountTyped::Amount}, std::pair{"5.125", AmountTyped::PointForComma},
                                     std::pair{"1.200", AmountTyped::PointForComma}, std::pair{"5.25", AmountTyped::Amount}}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(readTypedRate(QString::fromUtf8(text), nullptr), want);
    }
    EXPECT_EQ(commaForm(" 5.125 "), "5,125");
    EXPECT_EQ(commaForm("1.234.567"), "1.234,567");
    EXPECT_EQ(amountForm(2), "1.234,56");
    EXPECT_EQ(amountForm(0), "1.234");
    EXPECT_EQ(amountForm(6), "1.234,567890");
}

TEST(Format, FormattedAmountsReadBackToTheSameCents)
{
    const double amounts[] = {0.0,        0.01,       -0.01,         1.005,     2.675,
                              999.995,    1234.56,    -98765.43,     1e9 + 0.07, 0.1 + 0.2,
                              1234567.89, 33.333333, -1000000.005};
    for (double v : amounts) {
        double back = 0;
        ASSERT_TRUE(parseAmount(formatAmount(v), &back)) << formatAmount(v).toStdString();
        // The cents shown are the cents the program's rounding keeps.
        EXPECT_TRUE(sameCents(back, roundHalfEven(v, 2))) << v << " -> " << formatAmount(v).toStdString();
    }
}

// The one reading of a typed date: a two-digit year is one of the hundred
// years from 80 before this one to 19 after (1946 to 2045 in 2026), a year
// of any other length but four is refused for its digits.
TEST(Format, ParseDate)
{
    const testsupport::AnoFixo ano(2026);
    constexpr DateRefusal notADate = DateRefusal::NotADate, year = DateRefusal::YearDigits;
    struct Case {
        const char* text;
        QDate expected;
        DateRefusal why = DateRefusal::None;
    };
    const Case cases[] = {
        {"05/03/2024", QDate(2024, 3, 5)},
        {"5/3/2024", QDate(2024, 3, 5)},
        {" 31/12/1999 ", QDate(1999, 12, 31)},
        {"29/02/2024", QDate(2024, 2, 29)},
        {"29/02/2023", QDate(), notADate},
        {"32/01/2024", QDate(), notADate},
        {"01/13/2024", QDate(), notADate},
        {"2024-03-05", QDate(), notADate},
        {"05/03/24", QDate(2024, 3, 5)},
        {"5/3/00", QDate(2000, 3, 5)},
        {"15/03/72", QDate(1972, 3, 15)}, // a birth date
        {"31/12/99", QDate(1999, 12, 31)},
        {"15/02/27", QDate(2027, 2, 15)},
        {"31/12/45", QDate(2045, 12, 31)}, // the last year two digits name
        {"01/01/46", QDate(1946, 1, 1)},   // the first
        {"29/02/44", QDate(2044, 2, 29)},
        {"29/02/48", QDate(1948, 2, 29)},
        {"29/02/23", QDate(), notADate},
        {"05/03/2", QDate(), year},
        {"05/03/202", QDate(), year},
        {"05/03/20245", QDate(), year},
        {"05.03.2024", QDate(), notADate},
        {"", QDate(), notADate},
        {"//", QDate(), notADate},
    };
    for (const auto& c : cases) {
        DateRefusal why = DateRefusal::None;
        const QDate got = parseDate(QString::fromUtf8(c.text), &why);
        EXPECT_EQ(got, c.expected) << '"' << c.text << "\" gave " << got.toString().toStdString();
        EXPECT_EQ(got.isValid(), c.expected.isValid()) << c.text;
        EXPECT_EQ(int(why), int(c.why)) << c.text;
    }
    EXPECT_EQ(parseDate(formatDate(QDate(2001, 9, 8))), QDate(2001, 9, 8));

    // The hundred years move with this year, which the workstation's clock
    // gives once no one fixes it.
    const struct {
        int thisYear;
        int digits;
        int year;
    } years[] = {
        {2026, 46, 1946}, {2026, 45, 2045}, {2027, 46, 2046}, {2027, 47, 1947},
        {2080, 0, 2000},  {2081, 0, 2100},  {2000, 19, 2019}, {2000, 20, 1920},
    };
    for (const auto& y : years) {
        const testsupport::AnoFixo fixo(y.thisYear);
        EXPECT_EQ(twoDigitYear(y.digits), y.year) << y.digits << " in " << y.thisYear;
        EXPECT_EQ(parseDate(u"01/06/"_s + QString::number(100 + y.digits).right(2)), QDate(y.year, 6, 1)) << y.thisYear;
    }
    EXPECT_EQ(thisYear(), QDate::currentDate().year()) << "unfixed, the clock's year";
    EXPECT_EQ(twoDigitYear(QDate::currentDate().year() % 100), QDate::currentDate().year());
}

// The long date of letters and documents: names and connecting words in the
// language of the date, two blanks after the day, a trailing blank; the
// place-and-date line without a place is the date alone; capitals raise
// accented letters too.
TEST(Format, LongDatePlaceAndCapitals)
{
    struct Case {
        QDate date;
        int language;
        const char* expected;
    };
    const Case cases[] = {
        {QDate(2026, 3, 2), 1, "segunda-feira, 2  de março de 2026 "},
        {QDate(2026, 12, 15), 2, "Tuesday, 15  of December of 2026 "},
        {QDate(2026, 3, 2), 3, "lunes, 2  de marzo de 2026 "},
        {QDate(2025, 12, 31), 9, "quarta-feira, 31  de dezembro de 2025 "},
        {QDate(), 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(longDate(c.date, c.language), QString::fromUtf8(c.expected)) << c.expected;
    EXPECT_EQ(dayMonthYear(QDate(2026, 3, 5), 2), u"5  of March of 2026"_s);

    const struct {
        const char* place;
        const char* separator;
        const char* expected;
    } lines[] = {
        {"SANTOS", ", ", "SANTOS, 5  de março de 2026"},
        {"", ", ", "5  de março de 2026"},
        {"  ", ", ", "5  de março de 2026"},
        {"SANTOS", ",  ", "SANTOS,  5  de março de 2026"},
        {"", ",  ", "5  de março de 2026"},
    };
    for (const auto& l : lines)
        EXPECT_EQ(placeAndDate(QString::fromUtf8(l.place), dayMonthYear(QDate(2026, 3, 5), 1),
                               QString::fromUtf8(l.separator)),
                  QString::fromUtf8(l.expected))
            << '"' << l.place << '"';

    EXPECT_EQ(capitals(longDate(QDate(2026, 3, 7), 1)), QString::fromUtf8("SÁBADO, 7  DE MARÇO DE 2026 "));
    EXPECT_EQ(capitals(QString::fromUtf8("são josé, àé, lavação")), QString::fromUtf8("SÃO JOSÉ, ÀÉ, LAVAÇÃO"));
}

TEST(Lines, AMemoCountsItsLinesAsTheOldMemoDid)
{
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\rc", {"a", "b", "c"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\n", {""}},
        {"a\n\n", {"a", ""}},
        {"  x  ", {"  x  "}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(memoLines(QString::fromUtf8(c.text)), c.lines) << c.text;
}

TEST(Rounding, HalvesEvenAndAway)
{
    struct Case {
        double value;
        int decimals;
        double even;
        double away;
    };
    const Case cases[] = {
        {2.5, 0, 2.0, 3.0},
        {3.5, 0, 4.0, 4.0},
        {-2.5, 0, -2.0, -3.0},
        {-3.5, 0, -4.0, -4.0},
        {0.125, 2, 0.12, 0.13},
        {0.135, 2, 0.14, 0.14},
        {-0.125, 2, -0.12, -0.13},
        {2.675, 2, 2.68, 2.68},   // stored as 2.67499999..., still the half
        {1.005, 2, 1.0, 1.01},    // stored as 1.00499999...
        {0.285, 2, 0.28, 0.29},   // stored as 0.28499999...
        {1.015, 2, 1.02, 1.02},   // stored as 1.01499999...
        {2.345, 2, 2.34, 2.35},   // stored as 2.34500000...1
        {1234567.125, 2, 1234567.12, 1234567.13},
        {12345678.905, 2, 12345678.9, 12345678.91},
        {0.1 + 0.2, 2, 0.3, 0.3},
        {2.4999, 0, 2.0, 2.0},
        {2.5001, 0, 3.0, 3.0},
        {10000.00501, 2, 10000.01, 10000.01}, // near a half is not a half
        {1.23456789, 6, 1.234568, 1.234568},
        {0.0000005, 6, 0.0, 0.000001},
        {-0.004, 2, 0.0, 0.0},
        {7.0, 2, 7.0, 7.0},
        {125.0, -1, 120.0, 130.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(roundHalfEven(c.value, c.decimals), c.even) << c.value << " @" << c.decimals;
        EXPECT_EQ(roundHalfAway(c.value, c.decimals), c.away) << c.value << " @" << c.decimals;
    }
}

// Large amounts keep their cents: the hair that lets a typed half be a half
// stays a few units in the last place of the scaled value, so a cent that is
// no half is never taken for one, up to where a double holds cents at all.
TEST(Rounding, LargeAmountsKeepTheirCents)
{
    struct Case {
        double value;
        double even;
        double away;
        double cut;
    };
    const Case cases[] = {
        {50000000000.33, 50000000000.33, 50000000000.33, 50000000000.33},
        {60000000000.00, 60000000000.00, 60000000000.00, 60000000000.00},
        {-50000000000.33, -50000000000.33, -50000000000.33, -50000000000.33},
        {50000000000.676, 50000000000.68, 50000000000.68, 50000000000.67},
        {50000000000.325, 50000000000.32, 50000000000.33, 50000000000.32},   // a typed half
        {123456789012.345, 123456789012.34, 123456789012.35, 123456789012.34}, // a typed half
        {1000000000000.125, 1000000000000.12, 1000000000000.13, 1000000000000.12}, // an exact half
        {999999999999.99, 999999999999.99, 999999999999.99, 999999999999.99},
        {2500000000000.01, 2500000000000.01, 2500000000000.01, 2500000000000.01},
        {9999999999999.99, 9999999999999.99, 9999999999999.99, 9999999999999.99},
        {12345678901234.56, 12345678901234.56, 12345678901234.56, 12345678901234.56},
        {45035996273704.95, 45035996273704.95, 45035996273704.95, 45035996273704.95},
        {987654321098765.43, 987654321098765.43, 987654321098765.43, 987654321098765.43},
        {1e15, 1e15, 1e15, 1e15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::setprecision(17) << c.value);
        EXPECT_EQ(roundHalfEven(c.value, 2), c.even);
        EXPECT_EQ(roundHalfAway(c.value, 2), c.away);
        EXPECT_EQ(truncateTowardZero(c.value, 2), c.cut);
        if (std::fabs(c.value) < 1e13)
            EXPECT_EQ(toCents(c.value), std::llround(c.away * 100)); // exact below 2^53 / 100
    }
}

TEST(Rounding, TheProcessorsRoundingSeesTheBinaryValue)
{
    struct Case {
        double value;
        double cents;
    };
    const Case cases[] = {
        {0.125, 0.12}, {0.375, 0.38}, {-0.125, -0.12}, // exact halves go to even
        {1.015, 1.01}, {2.675, 2.67},                  // stored just below the half
        {2.345, 2.35},                                 // stored just above it
        {1329.5454545, 1329.55}, {7.0, 7.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::roundBinaryHalfEven(c.value, 2), c.cents) << c.value;
    EXPECT_FALSE(std::signbit(text::roundBinaryHalfEven(-0.004, 2)));
}

TEST(Rounding, NoNegativeZeroAndNonFiniteUntouched)
{
    EXPECT_FALSE(std::signbit(roundHalfAway(-0.004, 2)));
    EXPECT_FALSE(std::signbit(roundHalfEven(-0.4, 0)));
    EXPECT_TRUE(std::isnan(roundHalfEven(std::nan(""), 2)));
    EXPECT_TRUE(std::isinf(roundHalfAway(INFINITY, 2)));
    EXPECT_EQ(roundHalfAway(1e300, 2), 1e300);
}

TEST(Rounding, Cents)
{
    struct Case {
        double value;
        qint64 cents;
    };
    const Case cases[] = {
        {0.0, 0},         {0.01, 1},          {1.005, 101},       {2.675, 268},
        {-2.675, -268},   {0.125, 13},        {-0.004, 0},        {0.1 + 0.2, 30},
        {1234.56, 123456}, {19.99 * 3, 5997}, {1e9 + 0.07, 100000000007},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toCents(c.value), c.cents) << c.value;

    EXPECT_TRUE(sameCents(0.1 + 0.2, 0.3));
    EXPECT_TRUE(sameCents(100.0 / 3.0 * 3.0, 100.0));
    EXPECT_TRUE(sameCents(-0.001, 0.0));
    EXPECT_FALSE(sameCents(10.0, 10.01));
    EXPECT_FALSE(sameCents(2.674, 2.675));
}

} // namespace

// The workbook layer: the model (addresses, values, formats, colours, styles,
// widths, autofit, merges) and the saved .xlsx read back with openpyxl.
#include "support/Python.h"
#include "platform/excel/Workbook.h"
#include "platform/i18n/Dictionary.h"
#include "platform/i18n/Translator.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

using namespace excel;

namespace {
// In the Windows colour order red is the low byte, so 255 is pure red.
constexpr int kRedBgr = 255;
}

namespace {

// ------------------------------------------------------------ addresses

TEST(WorkbookAddress, ColumnLetters)
{
    // Letters count in base 26 without a zero. ZZ is 26*26 + 26 = 702, AAA is 676 + 26 + 1 = 703,
    // and XFD is 24*676 + 6*26 + 4 = 16384, the last column.
    const struct {
        int number;
        const char* letters;
    } cases[] = {{1, "A"}, {2, "B"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {79, "CA"}, {702, "ZZ"},
                 {703, "AAA"}, {16384, "XFD"}};
    for (const auto& c : cases) {
        EXPECT_EQ(columnName(c.number), QString::fromLatin1(c.letters));
        EXPECT_EQ(columnNumber(QString::fromLatin1(c.letters)), c.number);
        EXPECT_EQ(columnNumber(QString::fromLatin1(c.letters).toLower()), c.number);
    }
    // Text that names no column gives 0 instead of an error. XFE would be 16385, one past the last
    // column.
    EXPECT_EQ(columnNumber("XFE"), 0);
    EXPECT_EQ(columnNumber("A1"), 0);
    EXPECT_EQ(columnNumber(""), 0);
    // The row comes first and the column second, the reverse of how the address is read.
    EXPECT_EQ(cellAddress(3, 2), "B3");
}

TEST(WorkbookAddress, ParsesCellsRangesColumnsAndRows)
{
    // An Area holds the top row, left column, bottom row and right column, in that order. Dollar
    // signs, case and outer blanks are ignored, and swapped corners are sorted: "F5:B2" becomes
    // rows 2 to 5, columns 2 to 6. Whole columns or rows stretch to the sheet's limits.
    const struct {
        const char* text;
        Area area;
    } cases[] = {
        {"A1", {1, 1, 1, 1}},
        {"b3", {3, 2, 3, 2}},
        {"A3:F3", {3, 1, 3, 6}},
        {"$A$3:$F$3", {3, 1, 3, 6}},
        {"F5:B2", {2, 2, 5, 6}},
        {" A1:P2 ", {1, 1, 2, 16}},
        {"XFD1048576", {kMaxRow, kMaxColumn, kMaxRow, kMaxColumn}},
        {"A:C", {1, 1, kMaxRow, 3}},
        {"2:4", {2, 1, 4, kMaxColumn}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseArea(QString::fromLatin1(c.text)), c.area) << c.text;
    }
    EXPECT_EQ(parseArea("A3:F3").address(), "A3:F3");
    // The address is written back in capitals, without dollar signs, and without a colon for one
    // cell.
    EXPECT_EQ(parseArea("$c$7").address(), "C7");

    // A lone "A" or "7" is refused although "A:C" and "2:4" are taken, and so is a cell paired
    // with a bare row. "XFE1" and "A1048577" lie one past the last column and the last row.
    for (const char* bad : {"", "A0", "1A", "A", "7", "A1:B2:C3", "XFE1", "A1048577", "A1:", "A-1", "A1:3"})
        EXPECT_THROW(parseArea(QString::fromLatin1(bad)), Error) << bad;
    EXPECT_THROW(makeArea(0, 1, 1, 1), Error);
    EXPECT_THROW(makeArea(1, 1, 1, kMaxColumn + 1), Error);
    // Corners given in the wrong order are sorted, not refused.
    EXPECT_EQ(makeArea(5, 4, 2, 1), (Area{2, 1, 5, 4}));
}

// ------------------------------------------------------------ conversions

TEST(WorkbookConvert, ColoursFromWindowsOrder)
{
    // The low byte is red, the middle one green and the high one blue. 0x123456 therefore gives
    // red 0x56, green 0x34 and blue 0x12, and 8388608, which is 0x800000, gives a blue of 128.
    const struct {
        int bgr;
        QColor color;
    } cases[] = {
        {255, QColor(255, 0, 0)},        {65280, QColor(0, 255, 0)},     {16711680, QColor(0, 0, 255)},
        {65535, QColor(255, 255, 0)},    {8388608, QColor(0, 0, 128)},   {16777215, QColor(255, 255, 255)},
        {0, QColor(0, 0, 0)},            {0x123456, QColor(0x56, 0x34, 0x12)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fromBgr(c.bgr), c.color) << c.bgr;
        // The way back must give the same number, so no byte is lost or swapped.
        EXPECT_EQ(toBgr(c.color), c.bgr) << c.bgr;
    }
}

TEST(WorkbookConvert, PortugueseNumberFormats)
{
    // Dots and commas trade places, the A of a year becomes y, and date letters go to lower case.
    // Text in quotes is copied untouched, as the a's of "Data: " show, and the A of AM/PM is not
    // taken for a year. Colour names in brackets are translated, while a currency tag in brackets
    // is kept.
    const struct {
        const char* pt;
        const char* excel;
    } cases[] = {
        {"###.##0,00", "###,##0.00"},
        {"###.###.##0,000", "###,###,##0.000"},
        {"#.##0", "#,##0"},
        {"###.##0", "###,##0"},
        {"###.##0,000000", "###,##0.000000"},
        {"0,00%", "0.00%"},
        {"DD/MM/AAAA", "dd/mm/yyyy"},
        {"dd/mm/aa", "dd/mm/yy"},
        {"HH:MM:SS", "hh:mm:ss"},
        {"DD/MM/AAAA HH:MM", "dd/mm/yyyy hh:mm"},
        {"hh:mm AM/PM", "hh:mm AM/PM"},
        {"@", "@"},
        {"Geral", ""},
        {"", ""},
        {"\"R$ \"#.##0,00", "\"R$ \"#,##0.00"},
        {"\"Data: \"DD/MM/AAAA", "\"Data: \"dd/mm/yyyy"},
        {"[Vermelho]#.##0,00;[Azul]-#.##0,00", "[Red]#,##0.00;[Blue]-#,##0.00"},
        {"[$R$-416] #.##0,00", "[$R$-416] #,##0.00"},
        {"[H]:MM", "[h]:mm"},
        {"_-* #.##0,00_-", "_-* #,##0.00_-"},
        {"0,00E+00", "0.00E+00"},
    };
    // "Geral" and the empty format both come out empty, which is how a cell without a number
    // format is written.
    for (const auto& c : cases)
        EXPECT_EQ(excelFormat(QString::fromUtf8(c.pt)), QString::fromUtf8(c.excel)) << c.pt;
}

// ------------------------------------------------------------ model

TEST(WorkbookModel, ValuesOfEveryKindReadBack)
{
    Workbook book;
    Sheet& s = book.activeSheet();
    s.cell(1, 1).setValue(QStringLiteral("Texto"));
    // A pointer converts to bool more readily than to QString in overload resolution, so without
    // care this text would be stored as true.
    s.cell("B1").setValue("literal"); // a C string is text, never a boolean
    s.cell(2, 1).setValue(1234.5);
    s.cell(2, 2).setValue(42);
    s.cell(3, 1).setValue(QDate(2025, 4, 30));
    s.cell(3, 2).setValue(QDateTime(QDate(2025, 4, 30), QTime(13, 45, 10)));
    s.cell(4, 1).setValue(true);
    s.cell(4, 2).setValue(false);

    EXPECT_EQ(s.value(1, 1), QVariant(QStringLiteral("Texto")));
    EXPECT_EQ(s.value("B1").typeId(), QMetaType::QString);
    EXPECT_EQ(s.value("B1").toString(), "literal");
    EXPECT_DOUBLE_EQ(s.value(2, 1).toDouble(), 1234.5);
    // Whole numbers are kept as doubles, so an int does not come back as an int.
    EXPECT_EQ(s.value(2, 2).typeId(), QMetaType::Double);
    // A date without a time reads back as a date and time at midnight.
    EXPECT_EQ(s.value(3, 1).toDateTime(), QDateTime(QDate(2025, 4, 30), QTime(0, 0)));
    EXPECT_EQ(s.value(3, 2).toDateTime(), QDateTime(QDate(2025, 4, 30), QTime(13, 45, 10)));
    EXPECT_EQ(s.value(4, 1), QVariant(true));
    EXPECT_EQ(s.value(4, 2), QVariant(false));
    // A cell never written gives an invalid variant, which tells it apart from one holding zero,
    // false or an empty text.
    EXPECT_FALSE(s.value(9, 9).isValid());
    EXPECT_EQ(s.lastRow(), 4);
    s.cell(5, 1).setValue(std::size_t(7)); // counts of every integer type are numbers
    // 2 to the power of 40 does not fit in 32 bits, yet a double holds it exactly, so it must come
    // back unchanged.
    s.cell(5, 2).setValue(qint64(1) << 40);
    EXPECT_DOUBLE_EQ(s.value(5, 1).toDouble(), 7.0);
    EXPECT_DOUBLE_EQ(s.value(5, 2).toDouble(), 1099511627776.0);
    // Row 5 is emptied, but rows 1 to 4 still use columns A and B, so the last column stays 2.
    s.range("A5:B5").clearContents();
    EXPECT_EQ(s.lastColumn(), 2);

    // Variants, as the exports pass query fields.
    const QVariant variants[] = {QVariant(QStringLiteral("x")), QVariant(7), QVariant(2.5),
                                 QVariant(QDate(2024, 1, 2)), QVariant(true)};
    for (int i = 0; i < 5; ++i)
        s.cell(10, i + 1).setVariant(variants[i]);
    EXPECT_EQ(s.value(10, 1).toString(), "x");
    EXPECT_DOUBLE_EQ(s.value(10, 2).toDouble(), 7.0);
    EXPECT_DOUBLE_EQ(s.value(10, 3).toDouble(), 2.5);
    EXPECT_EQ(s.value(10, 4).toDateTime().date(), QDate(2024, 1, 2));
    EXPECT_EQ(s.value(10, 5), QVariant(true));
    // Both cells hold a value from the loop above, so an invalid variant and a null date must also
    // erase what was there.
    s.cell(10, 1).setVariant(QVariant());
    s.cell(10, 4).setValue(QDate()); // the empty date writes nothing
    EXPECT_FALSE(s.value(10, 1).isValid());
    EXPECT_FALSE(s.value(10, 4).isValid());

    // A cell has no way to hold NaN, so it is refused with an error.
    EXPECT_THROW(s.cell(11, 1).setValue(std::nan("")), Error);
    // Text over the limit is cut to kMaxTextLength without an error.
    s.cell(12, 1).setValue(QString(40000, QLatin1Char('x')));
    EXPECT_EQ(s.value(12, 1).toString().size(), kMaxTextLength);
}

TEST(WorkbookModel, RangeValueFillsEveryCellAndClears)
{
    Workbook book;
    Sheet& s = book.activeSheet();
    // One call writes the value to all four cells, and clearing part of the block later leaves the
    // other cells as they were.
    s.range("B2:C3").setValue(QStringLiteral("z"));
    for (const char* a : {"B2", "B3", "C2", "C3"})
        EXPECT_EQ(s.value(QString::fromLatin1(a)).toString(), "z") << a;
    EXPECT_FALSE(s.value("D2").isValid());
    s.range("B2:B3").clearContents();
    EXPECT_FALSE(s.value("B3").isValid());
    EXPECT_EQ(s.value("C3").toString(), "z");
    EXPECT_EQ(s.range("C2:C3").value().toString(), "z");
}

TEST(WorkbookModel, StylesApplyToTheWholeRangeAndOnlyThere)
{
    Workbook book;
    Sheet& s = book.activeSheet();
    s.cell("A3").setValue(QStringLiteral("Nome"));
    // Each setter returns the range, so calls can be chained, and each changes only its own
    // property of the style.
    s.range("A3:F3").setFontColorBgr(16711680).setBold(true);
    s.range(1, 1, 1, 20).setFontColorBgr(255).setBold();
    s.range("A5:B6").setFillColorBgr(65535).setItalic().setFontName("Arial").setFontSize(14);

    for (int c = 1; c <= 6; ++c) {
        EXPECT_EQ(s.style(3, c).fontColor(), QColor(0, 0, 255)) << c;
        EXPECT_TRUE(s.style(3, c).bold) << c;
    }
    EXPECT_FALSE(s.style(3, 7).bold);
    // An invalid colour means that none was set, which differs from black.
    EXPECT_FALSE(s.style(3, 7).fontColor().isValid());
    EXPECT_EQ(s.style(1, 20).fontColor(), QColor(255, 0, 0));
    EXPECT_TRUE(s.hasCell(3, 5)); // styled blanks exist, as in the spreadsheet
    EXPECT_EQ(s.value(3, 1).toString(), "Nome");

    const CellStyle& filled = s.style("B6");
    EXPECT_EQ(filled.fillColor(), QColor(255, 255, 0));
    EXPECT_TRUE(filled.italic);
    EXPECT_EQ(filled.effectiveFontName(), "Arial");
    EXPECT_DOUBLE_EQ(filled.effectiveFontSize(), 14.0);
    // A cell that sets no font of its own reports the defaults through the effective getters.
    EXPECT_EQ(s.style("C6").effectiveFontName(), defaultFontName());
    EXPECT_DOUBLE_EQ(s.style("C6").effectiveFontSize(), kDefaultFontSize);

    // Switching one property off again must not reset the colour set together with it.
    s.range("A3:F3").setBold(false);
    EXPECT_FALSE(s.style(3, 2).bold);
    EXPECT_EQ(s.style(3, 2).fontColor(), QColor(0, 0, 255)); // the rest of the style stays
    EXPECT_THROW(s.cell(1, 1).setFontSize(0), Error);
}

TEST(WorkbookModel, NumberFormatsAreConvertedOnce)
{
    Workbook book;
    Sheet& s = book.activeSheet();
    const struct {
        const char* cell;
        const char* pt;
        const char* stored;
    } cases[] = {{"A1", "###.##0,00", "###,##0.00"}, {"A2", "DD/MM/AAAA", "dd/mm/yyyy"}, {"A3", "@", "@"},
                 {"A4", "#.##0", "#,##0"},           {"A5", "HH:MM:SS", "hh:mm:ss"}};
    // setNumberFormat() takes the Portuguese form, and numberFormat() gives the converted one.
    for (const auto& c : cases) {
        s.cell(QString::fromLatin1(c.cell)).setNumberFormat(QString::fromLatin1(c.pt));
        EXPECT_EQ(s.cell(QString::fromLatin1(c.cell)).numberFormat(), QString::fromLatin1(c.stored)) << c.cell;
    }
    // This setter stores the format as it stands. Sent through the Portuguese conversion, its
    // comma and dot would trade places and change its meaning.
    s.cell("B1").setExcelNumberFormat("#,##0.000");
    EXPECT_EQ(s.style("B1").numberFormat, "#,##0.000");
}

TEST(WorkbookModel, DisplayTextFollowsTheFormat)
{
    Workbook book;
    Sheet& s = book.activeSheet();
    // displayText() shows the value with Portuguese separators. 10.0004 with three decimals is
    // "10,000", which is ten and not ten thousand, and 0.5 under a time format is half a day,
    // "12:00:00".
    const struct {
        const char* format; // Portuguese form
        QVariant value;
        const char* shown;
    } cases[] = {
        {"###.##0,00", 1234567.891, "1.234.567,89"},
        {"#.##0", 1234.4, "1.234"},
        {"###.###.##0,000", 10.0004, "10,000"},
        {"DD/MM/AAAA", QDate(2025, 4, 30), "30/04/2025"},
        {"HH:MM:SS", QDateTime(QDate(2025, 4, 30), QTime(8, 5, 9)), "08:05:09"},
        {"HH:MM:SS", 0.5, "12:00:00"},
        {"", 1234.5, "1234,5"},
        {"", 42, "42"},
        {"", QDate(2025, 1, 2), "02/01/2025"},
        {"@", QStringLiteral("0012"), "0012"},
    };
    int row = 1;
    for (const auto& c : cases) {
        // Each case has a row of its own, so no format carries over from one to the next. With no
        // format a number shows just its own digits, and a date falls back to day, month and year.
        s.cell(row, 1).setNumberFormat(QString::fromLatin1(c.format)).setVariant(c.value);
        EXPECT_EQ(s.displayText(row, 1), QString::fromUtf8(c.shown)) << c.format;
        ++row;
    }
}

TEST(WorkbookModel, AlignmentTakesTheOldValues)
{
    Workbook book;
    Sheet& s = book.activeSheet();
    // The setter accepts two sets of numbers for the same alignments: -4131 and 2 are both stored
    // as 2. The value 1 is stored as 0, and a number in neither set, such as 99, is refused.
    const struct {
        int given;
        int stored;
    } cases[] = {{2, 2}, {3, 3}, {4, 4}, {-4131, 2}, {-4108, 3}, {-4152, 4}, {1, 0}};
    for (const auto& c : cases) {
        // The range is reused for each case, so each call also has to replace the alignment before
        // it.
        s.range("A1:C1").setHorizontalAlignment(c.given);
        EXPECT_EQ(s.style("C1").hAlign, c.stored) << c.given;
    }
    EXPECT_THROW(s.cell(1, 1).setHorizontalAlignment(99), Error);
}

TEST(WorkbookModel, BordersDrawTheRangesEdges)
{
    Workbook book;
    Sheet& s = book.activeSheet();
    // The book's frame: top, bottom, left, right and the inner vertical lines.
    Range r = s.range("B11:O12");
    // The outer edges touch only the cells along that side of the range. Nothing draws the inner
    // horizontal lines, so the line between rows 11 and 12 must stay empty.
    for (int edge : {EdgeTop, EdgeBottom, EdgeLeft, EdgeRight, InsideVertical})
        r.setBorder(edge, Continuous);

    EXPECT_EQ(s.style("B11").top.line, Line::Thin);
    EXPECT_EQ(s.style("O11").top.line, Line::Thin);
    EXPECT_EQ(s.style("B12").top.line, Line::None); // no inside horizontal line
    EXPECT_EQ(s.style("B11").bottom.line, Line::None);
    EXPECT_EQ(s.style("H12").bottom.line, Line::Thin);
    EXPECT_EQ(s.style("B12").left.line, Line::Thin);
    EXPECT_EQ(s.style("O12").right.line, Line::Thin);
    // An inner line is noted on both cells that share it, as the right side of B11 and the left
    // side of C11.
    EXPECT_EQ(s.style("C11").left.line, Line::Thin); // inner vertical, both sides
    EXPECT_EQ(s.style("B11").right.line, Line::Thin);
    // Cells just outside the range must not receive the frame, although they share an edge with
    // it.
    EXPECT_EQ(s.style("P11").left.line, Line::None);
    EXPECT_EQ(s.style("A11").right.line, Line::None);

    // The weight matters only for a continuous line. Dash, dot and double have one line each, so a
    // thick double is still Line::Double, and LineNone takes away the line set by the row before
    // it.
    const struct {
        int style, weight;
        Line line;
    } lines[] = {{Continuous, Thin, Line::Thin},     {Continuous, Medium, Line::Medium},
                 {Continuous, Thick, Line::Thick},   {Continuous, Hairline, Line::Hair},
                 {Dash, Thin, Line::Dashed},         {Dot, Thin, Line::Dotted},
                 {DoubleLine, Thick, Line::Double},  {LineNone, Thin, Line::None}};
    for (const auto& l : lines) {
        s.range("D1:L1").setBorder(EdgeBottom, l.style, l.weight, fromBgr(255));
        EXPECT_EQ(s.style("G1").bottom.line, l.line) << l.style << "/" << l.weight;
        // The colour is kept in red, green, blue order, so 255 in the Windows order is stored as
        // 0xFF0000.
        EXPECT_EQ(s.style("G1").bottom.rgb, 0xFF0000);
    }
    s.range("A20:C22").setAllBorders();
    // B21 is the middle of the block and touches no outer edge, so these lines show that the inner
    // borders are drawn too.
    EXPECT_EQ(s.style("B21").top.line, Line::Thin);
    EXPECT_EQ(s.style("B21").left.line, Line::Thin);
    // Edge 6 and line style 77 are not among the accepted values, and each must be refused.
    EXPECT_THROW(s.cell(1, 1).setBorder(6), Error);
    EXPECT_THROW(s.cell(1, 1).setBorder(EdgeTop, 77), Error);
}

TEST(WorkbookModel, ColumnWidthsAndRowHeightsReadBack)
{
    Workbook book;
    Sheet& s = book.activeSheet();
    // Sizes that were never set read back as the defaults.
    EXPECT_DOUBLE_EQ(s.range("C1").columnWidth(), kDefaultColumnWidth);
    EXPECT_DOUBLE_EQ(s.cell(2, 1).rowHeight(), kDefaultRowHeight);
    s.range("A1").setColumnWidth(1);
    s.range("B:B").setColumnWidth(1.6);
    // A width belongs to the whole column, whatever rows the range names. Setting it on F1:H1
    // therefore shows when it is read from G5.
    s.range("F1:H1").setColumnWidth(9);
    EXPECT_DOUBLE_EQ(s.columnWidth(1), 1.0);
    EXPECT_DOUBLE_EQ(s.columnWidth(2), 1.6);
    EXPECT_DOUBLE_EQ(s.range("G5").columnWidth(), 9.0);
    // The book's rule: read the width and widen it only when narrower.
    if (s.range("C1").columnWidth() < 25)
        s.range("C1").setColumnWidth(25);
    EXPECT_DOUBLE_EQ(s.columnWidth(3), 25.0);

    s.range("A2").setRowHeight(6);
    // In the same way a height covers each row of the range, while row 6, outside it, keeps the
    // default.
    s.range("A3:A5").setRowHeight(9.75);
    EXPECT_DOUBLE_EQ(s.rowHeight(2), 6.0);
    EXPECT_DOUBLE_EQ(s.rowHeight(4), 9.75);
    EXPECT_DOUBLE_EQ(s.rowHeight(6), kDefaultRowHeight);
}

TEST(WorkbookModel, AutoFitMeasuresTheContents)
{
    Workbook book;
    Sheet& s = book.activeSheet();
    // Row 1 lies outside the first fit, which starts at row 3, so this long title must not widen
    // column A yet.
    s.cell("A1").setValue(QStringLiteral("A very long title that must not count"));
    s.cell("A4").setValue(QStringLiteral("0123456789"));
    s.cell("B4").setValue(QStringLiteral("01234567890123456789"));
    s.cell("C4").setValue(QStringLiteral("01234567890123456789")).setBold().setFontSize(16);
    s.cell("D4").setValue(QStringLiteral("x"));
    s.cell("F4").setValue(1234567.891).setNumberFormat("###.##0,00");
    // The text of a merged block spans several columns, so it must not widen the first one.
    s.range("G4:H4").merge().setValue(QStringLiteral("merged text that is long"));
    s.range("A3:H6").autoFitColumns();

    const double a = s.columnWidth(1), b = s.columnWidth(2), c = s.columnWidth(3), d = s.columnWidth(4);
    // Ten digits of the default font are about ten characters wide.
    EXPECT_GT(a, 9.5);
    EXPECT_LT(a, 12.5);
    // B holds ten digits more than A in the same font. Their difference cancels any fixed padding
    // and leaves about ten characters.
    EXPECT_NEAR(b - a, 10.0, 1.0);
    EXPECT_GT(c, b * 1.3); // bigger and bold
    EXPECT_LT(d, 3.0);     // a narrow column
    EXPECT_DOUBLE_EQ(s.columnWidth(5), kDefaultColumnWidth); // nothing there
    EXPECT_GT(s.columnWidth(6), 11.0);                       // "1,234,567.89" shown, not 1234567.891
    EXPECT_DOUBLE_EQ(s.columnWidth(7), kDefaultColumnWidth); // merged cells do not count

    // Row 1 inside the range widens the column.
    s.range("A1:A6").autoFitColumns();
    EXPECT_GT(s.columnWidth(1), 25.0);
}

// A minimum width widens a narrower column at once, and a later fit may
// widen the column further but never narrows it below the minimum.
TEST(WorkbookModel, MinimumWidthSurvivesTheFit)
{
    Workbook book;
    Sheet& s = book.activeSheet();
    s.cell("B2").setValue(QStringLiteral("x"));
    s.cell("C2").setValue(QStringLiteral("a text much longer than fourteen characters"));
    s.setColumnWidth(4, 20);
    // Column 2 holds one letter, column 3 a long text and column 4 a set width of 20. The minimum
    // of 14 lifts the first two and leaves the third alone, and no fit has run yet.
    for (int col : {2, 3, 4})
        s.setMinimumColumnWidth(col, 14);
    EXPECT_DOUBLE_EQ(s.columnWidth(2), 14.0);
    EXPECT_DOUBLE_EQ(s.columnWidth(3), 14.0);
    EXPECT_DOUBLE_EQ(s.columnWidth(4), 20.0) << "a wider column keeps its width";
    // The arguments are the first and last column, then the first and last row: columns 1 to 10
    // over rows 1 to 5.
    s.autoFit(1, 10, 1, 5);
    EXPECT_DOUBLE_EQ(s.columnWidth(2), 14.0);
    EXPECT_GT(s.columnWidth(3), 30.0);
    EXPECT_DOUBLE_EQ(s.minimumColumnWidth(2), 14.0);
    // A column without a minimum reports 0.
    EXPECT_DOUBLE_EQ(s.minimumColumnWidth(5), 0.0);
    // Zero lifts the minimum, so the next fit may shrink the column to its single letter.
    s.setMinimumColumnWidth(2, 0);
    s.autoFit(1, 10, 1, 5);
    EXPECT_LT(s.columnWidth(2), 3.0);
}

TEST(WorkbookModel, MergesKeepTheTopLeftValue)
{
    Workbook book;
    Sheet& s = book.activeSheet();
    s.cell("A1").setValue(QStringLiteral("Referência:  X"));
    s.cell("B1").setValue(QStringLiteral("lost"));
    // Merging keeps the top left value and drops the rest, so the text in B1 is gone.
    s.range("A1:D1").merge();
    ASSERT_EQ(s.merges().size(), 1u);
    EXPECT_EQ(s.merges()[0], parseArea("A1:D1"));
    EXPECT_EQ(s.value("A1").toString(), "Referência:  X");
    EXPECT_FALSE(s.value("B1").isValid());
    // mergeAt() takes row and column and finds the block from any cell inside it. Outside every
    // block it gives a null pointer, hence the ASSERT on the other result.
    ASSERT_NE(s.mergeAt(1, 3), nullptr);
    EXPECT_EQ(s.mergeAt(2, 1), nullptr);

    // Merging over a block takes it in.
    s.range("C1:F2").merge();
    ASSERT_EQ(s.merges().size(), 1u);
    EXPECT_EQ(s.merges()[0], parseArea("A1:F2"));
    s.range("H3").merge(); // one cell: nothing to join
    EXPECT_EQ(s.merges().size(), 1u);
}

TEST(WorkbookModel, SheetsAndNames)
{
    Workbook book;
    EXPECT_EQ(book.sheetCount(), 1);
    EXPECT_EQ(book.activeSheet().name(), "Planilha1");
    // A new sheet becomes the active one. Without a name it is called "Planilha" plus its number,
    // counted from 1.
    Sheet& second = book.addSheet();
    EXPECT_EQ(second.name(), "Planilha2");
    EXPECT_EQ(&book.activeSheet(), &second);
    Sheet& named = book.addSheet(QStringLiteral("Portos"));
    EXPECT_EQ(named.index(), 3);
    // Sheet names are compared without regard to case, so "portos" finds "Portos".
    EXPECT_EQ(book.findSheet("portos"), &named);
    book.setActiveSheet(1);
    EXPECT_EQ(book.activeSheet().name(), "Planilha1");
    // Refused are an empty name, the characters / [ ] and ?, quotes at the ends, and a name of 34
    // characters, over Excel's limit of 31.
    for (const char* bad : {"", "a/b", "x[1]", "what?", "'q'", "0123456789012345678901234567890123"})
        EXPECT_THROW(named.setName(QString::fromLatin1(bad)), Error) << bad;
    // The first sheet already has this name in other letters. A refused name leaves the old one in
    // place.
    EXPECT_THROW(named.setName("PLANILHA1"), Error);
    EXPECT_EQ(named.name(), "Portos");
    // Sheets are numbered 1 to 3 here, so 4 does not exist.
    EXPECT_THROW(book.sheet(4), Error);
}

TEST(WorkbookModel, StylesAreSharedBetweenCells)
{
    Workbook book;
    Sheet& s = book.activeSheet();
    // 2000 rows of 3 cells make 6000 cells with equal looks. They must point to one shared style
    // instead of holding one each.
    for (int r = 4; r < 2004; ++r)
        for (int c = 1; c <= 3; ++c)
            s.cell(r, c).setNumberFormat("@").setValue(QStringLiteral("v"));
    s.range("A3:X3").setFontColorBgr(16711680).setBold(true);
    // The bound leaves room for the styles made on the way, as each chained setter passes through
    // a look of its own.
    EXPECT_LE(book.styleCount(), 6u);
    // A3:X3 adds 24 styled cells without values, and they count as cells.
    EXPECT_EQ(s.cellCount(), 6000u + 24u);
}

TEST(WorkbookModel, WholeColumnStylingTouchesOnlyCellsInUse)
{
    Workbook book;
    Sheet& s = book.activeSheet();
    s.cell("B5").setValue(1.0);
    // Three whole columns are over three million cells. Only cells that already exist are styled,
    // so the count stays at 1.
    s.range("A:C").setBold();
    EXPECT_TRUE(s.style("B5").bold);
    EXPECT_EQ(s.cellCount(), 1u);
}

// ------------------------------------------------------------ saved file

// Reads an .xlsx with openpyxl and gives every sheet: cells (value, format,
// font, fill, borders, alignment), widths, heights, merges, gridlines and the
// number of pictures in the package.
const char* kDump = R"PY(
import sys, json, zipfile, datetime, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
def colour(c):
    if c is None or c.type != 'rgb' or c.rgb is None: return None
    return str(c.rgb)[-6:].upper()
out = {'active': wb.active.title, 'sheets': []}
media = [n for n in zipfile.ZipFile(sys.argv[1]).namelist() if n.startswith('xl/media/')]
for ws in wb.worksheets:
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            st = c.has_style
            if c.value is None and not st: continue
            v = c.value
            if isinstance(v, (datetime.datetime, datetime.date, datetime.time)):
                v = v.isoformat()
            f = c.font
            cells[c.coordinate] = {
                'value': v, 'type': type(c.value).__name__, 'format': c.number_format,
                'bold': bool(f.b), 'italic': bool(f.i), 'font': f.name, 'size': f.sz,
                'colour': colour(f.color),
                'fill': colour(c.fill.fgColor) if c.fill is not None and c.fill.fill_type == 'solid' else None,
                'border': {s: getattr(c.border, s).style for s in ('left', 'right', 'top', 'bottom')},
                'align': c.alignment.horizontal}
    widths = {k: v.width for k, v in ws.column_dimensions.items() if v.customWidth}
    heights = {str(k): v.height for k, v in ws.row_dimensions.items() if v.height is not None}
    out['sheets'].append({'name': ws.title, 'cells': cells, 'widths': widths, 'heights': heights,
                          'merges': sorted(str(m) for m in ws.merged_cells.ranges),
                          'gridlines': ws.sheet_view.showGridLines is not False})
out['media'] = len(media)
print(json.dumps(out))
)PY";

// Runs the script above on a saved file. It reads the package with another library, so a mistake
// shared by the writer and the model would still show.
QJsonObject readBack(const QString& path)
{
    return testsupport::pythonJson(kDump, path);
}

// The position counts from 0 here, while the workbook's own sheet numbers start at 1.
QJsonObject sheetOf(const QJsonObject& dump, int index)
{
    return dump.value("sheets").toArray().at(index).toObject();
}

// A cell absent from the dump gives an empty object, so a check on it fails with a message and
// does not crash.
QJsonObject cellOf(const QJsonObject& sheet, const char* address)
{
    return sheet.value("cells").toObject().value(QString::fromLatin1(address)).toObject();
}

TEST(WorkbookSave, OpenpyxlReadsValuesFormatsFontsFillsAndWidths)
{
    QTemporaryDir dir;
    Workbook book;
    Sheet& s = book.activeSheet();
    s.cell("A1").setValue(QStringLiteral("Países")).setFontColorBgr(255).setBold();
    s.range("A3:C3").setFontColorBgr(16711680).setBold();
    s.cell("A3").setValue(QStringLiteral("País"));
    s.cell("A4").setNumberFormat("@").setValue(QStringLiteral("0012"));
    s.cell("B4").setNumberFormat("###.##0,00").setValue(1234.5);
    s.cell("C4").setNumberFormat("DD/MM/AAAA").setValue(QDate(2025, 4, 30));
    // Without a format a date would show in the file as a bare number, so the save must give it
    // one.
    s.cell("D4").setValue(QDateTime(QDate(2025, 4, 30), QTime(10, 0))); // a date without format
    s.cell("E4").setValue(true);
    s.cell("F4").setValue(0.0); // zero is a value, not an empty cell
    s.cell("A5").setValue(QStringLiteral("Atenção — ação"));
    // The style calls come after the merge and still reach each cell of the block. The right
    // border is checked on O6, a covered cell, because that is where the block's right edge lies.
    s.range("B6:O6").merge().setValue(QStringLiteral("TERMINAL: X")).setFillColorBgr(65535).setFontColorBgr(8388608)
        .setHorizontalAlignment(AlignCenter).setAllBorders();
    s.range("D8:F8").setBorder(EdgeBottom).setItalic().setFontName("Arial").setFontSize(8);
    // Black is the number 0, which must not be confused with having no colour set.
    s.range("A9").setFontColorBgr(0).setValue(QStringLiteral("black"));
    s.range("F10:F11").setHorizontalAlignment(AlignRight).setValue(1.0);
    s.setColumnWidth(3, 25);
    s.setColumnWidth(1, 1);
    s.setRowHeight(2, 6);
    // Gridlines are on by default, so only the off state proves that the setting was written.
    s.setShowGridlines(false);
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    s.insertPicture(2, 2, logo);
    Sheet& other = book.addSheet(QStringLiteral("Outra"));
    other.cell("A1").setValue(QStringLiteral("segunda"));
    // Adding the second sheet made it active. The choice of the first must reach the file, where
    // it is read back as the active title.
    book.setActiveSheet(1);

    const QString path = dir.filePath("book.xlsx");
    book.save(path);
    const QJsonObject dump = readBack(path);
    // With an empty dump every later check would fail for the same reason, so the test ends here.
    ASSERT_FALSE(dump.isEmpty());
    EXPECT_EQ(dump.value("active").toString(), "Planilha1");
    EXPECT_EQ(dump.value("media").toInt(), 1);
    const QJsonObject sh = sheetOf(dump, 0);
    EXPECT_EQ(sh.value("name").toString(), "Planilha1");
    EXPECT_FALSE(sh.value("gridlines").toBool());

    const QJsonObject a1 = cellOf(sh, "A1");
    EXPECT_EQ(a1.value("value").toString(), "Países");
    EXPECT_TRUE(a1.value("bold").toBool());
    // The file holds red, green, blue, so the 255 given in the Windows order appears as FF0000.
    EXPECT_EQ(a1.value("colour").toString(), "FF0000");
    for (const char* head : {"A3", "B3", "C3"}) {
        EXPECT_EQ(cellOf(sh, head).value("colour").toString(), "0000FF") << head;
        EXPECT_TRUE(cellOf(sh, head).value("bold").toBool()) << head;
    }
    EXPECT_EQ(cellOf(sh, "A4").value("value").toString(), "0012");
    EXPECT_EQ(cellOf(sh, "A4").value("format").toString(), "@");
    EXPECT_DOUBLE_EQ(cellOf(sh, "B4").value("value").toDouble(), 1234.5);
    EXPECT_EQ(cellOf(sh, "B4").value("format").toString(), "###,##0.00");
    EXPECT_EQ(cellOf(sh, "C4").value("value").toString(), "2025-04-30T00:00:00");
    EXPECT_EQ(cellOf(sh, "C4").value("format").toString(), "dd/mm/yyyy");
    EXPECT_EQ(cellOf(sh, "D4").value("value").toString(), "2025-04-30T10:00:00");
    EXPECT_EQ(cellOf(sh, "D4").value("format").toString(), "dd/mm/yyyy hh:mm:ss");
    EXPECT_EQ(cellOf(sh, "E4").value("type").toString(), "bool");
    EXPECT_TRUE(cellOf(sh, "E4").value("value").toBool());
    // The number 0.0 is read back as a whole number. The type is what tells a written zero from an
    // empty cell.
    EXPECT_EQ(cellOf(sh, "F4").value("type").toString(), "int");
    EXPECT_EQ(cellOf(sh, "A5").value("value").toString(), "Atenção — ação");

    const QJsonObject b6 = cellOf(sh, "B6");
    EXPECT_EQ(b6.value("value").toString(), "TERMINAL: X");
    EXPECT_EQ(b6.value("fill").toString(), "FFFF00");
    EXPECT_EQ(b6.value("colour").toString(), "000080");
    EXPECT_EQ(b6.value("align").toString(), "center");
    EXPECT_EQ(b6.value("border").toObject().value("left").toString(), "thin");
    EXPECT_EQ(cellOf(sh, "O6").value("border").toObject().value("right").toString(), "thin");
    EXPECT_EQ(sh.value("merges").toArray().at(0).toString(), "B6:O6");

    const QJsonObject e8 = cellOf(sh, "E8");
    EXPECT_EQ(e8.value("border").toObject().value("bottom").toString(), "thin");
    // The script lists all four sides, so a side without a line is present as null.
    EXPECT_TRUE(e8.value("border").toObject().value("top").isNull());
    EXPECT_TRUE(e8.value("italic").toBool());
    EXPECT_EQ(e8.value("font").toString(), "Arial");
    EXPECT_DOUBLE_EQ(e8.value("size").toDouble(), 8.0);
    EXPECT_EQ(cellOf(sh, "A9").value("colour").toString(), "000000");
    EXPECT_EQ(cellOf(sh, "F11").value("align").toString(), "right");

    const QJsonObject widths = sh.value("widths").toObject();
    // The width read from the file may be up to one character off the one set, so widths are
    // compared with a tolerance and heights exactly.
    EXPECT_NEAR(widths.value("C").toDouble(), 25.0, 1.0);
    EXPECT_NEAR(widths.value("A").toDouble(), 1.0, 1.0);
    EXPECT_DOUBLE_EQ(sh.value("heights").toObject().value("2").toDouble(), 6.0);

    EXPECT_EQ(cellOf(sheetOf(dump, 1), "A1").value("value").toString(), "segunda");
}

// The landscape page reaches the file; a new sheet prints portrait.
TEST(WorkbookSave, LandscapeReachesTheFile)
{
    QTemporaryDir dir;
    // Both directions are saved, each from a workbook of its own, so a value fixed in the writer
    // would fail one of them.
    for (bool landscape : {false, true}) {
        Workbook book;
        book.activeSheet().cell("A1").setValue(QStringLiteral("x"));
        book.activeSheet().setLandscape(landscape);
        const QString path = dir.filePath(landscape ? QStringLiteral("l.xlsx") : QStringLiteral("p.xlsx"));
        book.save(path);
        EXPECT_EQ(testsupport::workbookLook(path).value("landscape").toBool(), landscape);
    }
}

TEST(WorkbookSave, AutoFittedWidthsReachTheFile)
{
    QTemporaryDir dir;
    Workbook book;
    Sheet& s = book.activeSheet();
    s.cell("A4").setValue(QStringLiteral("short"));
    s.cell("B4").setValue(QStringLiteral("a much longer text in this column"));
    s.range("A3:B5").autoFitColumns();
    const QString path = dir.filePath("fit.xlsx");
    book.save(path);
    const QJsonObject widths = sheetOf(readBack(path), 0).value("widths").toObject();
    // The fit happens in the model. The file only has to carry its result, so the model's widths
    // are the expected values.
    EXPECT_NEAR(widths.value("A").toDouble(), s.columnWidth(1), 1.0);
    EXPECT_NEAR(widths.value("B").toDouble(), s.columnWidth(2), 1.0);
    // The text in B is over six times as long as the one in A, which makes a factor of two an easy
    // but telling bound.
    EXPECT_GT(widths.value("B").toDouble(), 2 * widths.value("A").toDouble());
}

TEST(WorkbookSave, TextsSurviveRewritesSharingAndMerges)
{
    QTemporaryDir dir;
    Workbook book;
    Sheet& s = book.activeSheet();
    // Rewriting a list leaves most of the stored text unused; what the cells
    // hold must not change when it is dropped.
    auto text = [](int pass, int r, int c) { return QStringLiteral("pass %1 row %2 col %3 ção").arg(pass).arg(r).arg(c); };
    // Three passes write 18000 texts, but only the 6000 of the last pass are still held by cells.
    for (int pass = 0; pass < 3; ++pass)
        for (int r = 1; r <= 2000; ++r)
            for (int c = 1; c <= 3; ++c)
                s.cell(r, c).setValue(text(pass, r, c));
    // One text shared by 1000 cells. The merge and the rewrites below release some of these uses,
    // and the remaining cells must still read it.
    s.range("B1:C500").setValue(QStringLiteral("shared"));
    s.range("A10:C11").merge();
    // One cell takes a null string and the next an empty one. They compare equal as text, so the
    // checks further down look at isNull().
    s.cell(1, 4).setValue(QString());
    s.cell(2, 4).setValue(QStringLiteral(""));
    // Hits rows 1, 8, 15 and so on, those where r % 7 is 1. Rows 10 and 11 are not among them, so
    // the merged block stays as it was.
    for (int r = 1; r <= 2000; r += 7)
        s.cell(r, 3).setValue(QStringLiteral("x"));

    for (int r = 1; r <= 2000; ++r) {
        const bool merged = r == 10 || r == 11;
        // Of the merged block A10:C11 only A10 keeps its text, so in column A just row 11 is
        // empty.
        EXPECT_EQ(s.value(r, 1).toString(), r == 11 ? QString() : text(2, r, 1)) << r;
        const QString shared = QStringLiteral("shared");
        EXPECT_EQ(s.value(r, 2).toString(), merged ? QString() : r <= 500 ? shared : text(2, r, 2)) << r;
        // The tests follow the writes from last to first. Row 8 gives "x", row 9 "shared", row 10
        // nothing, and row 600 its text from the last pass, numbered 2.
        const QString c = r % 7 == 1 ? QStringLiteral("x") : merged ? QString() : r <= 500 ? shared : text(2, r, 3);
        EXPECT_EQ(s.value(r, 3).toString(), c) << r;
    }
    // The null and the empty text stay apart, as the strings given.
    EXPECT_TRUE(s.value(1, 4).toString().isNull());
    EXPECT_EQ(s.value(2, 4).typeId(), QMetaType::QString);
    EXPECT_FALSE(s.value(2, 4).toString().isNull());

    const QString path = dir.filePath("texts.xlsx");
    book.save(path);
    const QJsonObject sh = sheetOf(readBack(path), 0);
    // The file is sampled once for each history: a text from the last pass, a shared one, a late
    // rewrite and a row beyond the shared part.
    EXPECT_EQ(cellOf(sh, "A1999").value("value").toString(), text(2, 1999, 1));
    EXPECT_EQ(cellOf(sh, "B2").value("value").toString(), "shared");
    EXPECT_EQ(cellOf(sh, "C8").value("value").toString(), "x");
    EXPECT_EQ(cellOf(sh, "B1500").value("value").toString(), text(2, 1500, 2));
}

TEST(WorkbookSave, SaveReplacesOnlyWhenComplete)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sub/folder/x.xlsx");
    Workbook first;
    first.activeSheet().cell(1, 1).setValue(QStringLiteral("first"));
    first.save(path); // missing folders are made
    Workbook second;
    second.activeSheet().cell(1, 1).setValue(QStringLiteral("second"));
    // The same path again: the second workbook has to take the place of the first, not fail
    // because the file exists.
    second.save(path);
    EXPECT_EQ(cellOf(sheetOf(readBack(path), 0), "A1").value("value").toString(), "second");
    // Nothing but the file is left in the folder.
    EXPECT_EQ(QDir(dir.filePath("sub/folder")).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // A folder that cannot exist: the error says so and nothing is written.
    QFile blocker(dir.filePath("plainfile"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // "plainfile" is an ordinary file, so no folder of that name can be made on any platform.
    EXPECT_THROW(first.save(dir.filePath("plainfile/x.xlsx")), Error);
}

// A workbook that cannot be written says why, in the user's language, and
// names the folder: a file where the folder should be, a folder in the
// workbook's name. Nothing is left behind.
TEST(WorkbookSave, AFailedSaveSaysWhyAndWhere)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("plainfile"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Makes a folder that bears the workbook's own name, so the parent is fine but the final file
    // cannot be put in place.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("out/taken.xlsx")));
    const struct {
        const char* what;
        QString path;
        QString folder;
        const char* reason;
    } cases[] = {
        {"a file where the folder should be", dir.filePath("plainfile/sub/x.xlsx"), dir.filePath("plainfile/sub"),
         "Um arquivo ocupa o nome da pasta."},
        {"a folder in the workbook's name", dir.filePath("out/taken.xlsx"), dir.filePath("out"),
         "Uma pasta ocupa o nome da planilha."},
    };
    Workbook book;
    book.activeSheet().cell(1, 1).setValue(QStringLiteral("x"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            book.save(c.path);
            // Reached only when save() does not throw, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << "saved";
        } catch (const WriteError& e) {
            EXPECT_EQ(e.reason(), QString::fromUtf8(c.reason));
            // Paths are cleaned on both sides, so a doubled or trailing slash does not count as a
            // difference.
            EXPECT_EQ(QDir::cleanPath(e.folder()), QDir::cleanPath(c.folder));
        }
    }
    // Only files are listed, so the folder named taken.xlsx does not count, but a half-written
    // file would.
    EXPECT_TRUE(QDir(dir.filePath("out")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QFileInfo(dir.filePath("plainfile")).isFile());
}

TEST(WorkbookSave, SaveAndOpenUsesTheExportFolderAndNeverOverwrites)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath("truck.ini"), QSettings::IniFormat);
    const QString folder = dir.filePath("exports");
    settings.setValue("paths/export", folder);
    // Keeps the save from handing the file to a desktop program.
    settings.setValue("excel/open", false);

    Workbook book;
    book.activeSheet().cell(1, 1).setValue(QStringLiteral("x"));
    const QString first = book.saveAndOpen(settings, QStringLiteral("Mensagem - HOUSE"));
    // The same caption right after the first save must get a new name and leave the first file
    // alone.
    const QString second = book.saveAndOpen(settings, QStringLiteral("Mensagem - HOUSE"));
    // The caption becomes part of the file name. Its slashes and dots must not lead out of the
    // export folder, as the check of the absolute path confirms.
    const QString escape = book.saveAndOpen(settings, QStringLiteral("../../etc/passwd"));
    // Without a caption the file still gets a usable name ending in .xlsx.
    const QString empty = book.saveAndOpen(settings, QString());

    for (const QString& p : {first, second, escape, empty}) {
        EXPECT_TRUE(QFileInfo::exists(p)) << p.toStdString();
        EXPECT_EQ(QFileInfo(p).absolutePath(), QFileInfo(folder).absoluteFilePath()) << p.toStdString();
        EXPECT_TRUE(p.endsWith(".xlsx"));
    }
    EXPECT_NE(first, second);
    // The caption opens the name and an underscore follows it. What comes after is what keeps
    // equal captions apart.
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith("Mensagem - HOUSE_"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 4); // no leftovers
    EXPECT_EQ(cellOf(sheetOf(readBack(second), 0), "A1").value("value").toString(), "x");
}

// Exports of the same caption in the same second from several windows at
// once: each gets a name of its own and each file holds its own workbook.
TEST(WorkbookSave, ExportsAtOnceNeverWriteOverEachOther)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("truck.ini");
    {
        // The inner scope ends this object before the threads start. QSettings writes its values
        // out when destroyed, so each thread finds them in the file.
        QSettings settings(ini, QSettings::IniFormat);
        settings.setValue("paths/export", dir.filePath("exports"));
        settings.setValue("excel/open", false);
    }
    constexpr int kWindows = 4, kSaves = 5;
    // Sized before the threads start, so the outer vector never moves. Each thread appends only to
    // its own element, and no lock is needed.
    std::vector<std::vector<QString>> saved(kWindows);
    std::vector<std::thread> windows;
    for (int w = 0; w < kWindows; ++w) {
        // The number w is copied because the loop goes on changing it. Everything else is shared
        // by reference and outlives the threads, which are joined below.
        windows.emplace_back([&, w] {
            // Each thread has its own settings object and workbook, as separate windows would, so
            // the export folder is the only thing they contend for.
            QSettings settings(ini, QSettings::IniFormat);
            Workbook book;
            book.activeSheet().cell(1, 1).setValue(QStringLiteral("window %1").arg(w));
            for (int k = 0; k < kSaves; ++k)
                saved[size_t(w)].push_back(book.saveAndOpen(settings, QStringLiteral("Lista")));
        });
    }
    for (auto& t : windows)
        t.join();

    QSet<QString> names;
    for (int w = 0; w < kWindows; ++w) {
        for (const QString& p : saved[size_t(w)]) {
            // A set drops duplicates, so a size of 4 * 5 = 20 means that no name was given twice.
            names.insert(p);
            // The text names the thread that wrote it. A file overwritten by another window would
            // show the wrong number even if all the names differ.
            EXPECT_EQ(cellOf(sheetOf(readBack(p), 0), "A1").value("value").toString(),
                      QStringLiteral("window %1").arg(w))
                << p.toStdString();
        }
    }
    EXPECT_EQ(names.size(), kWindows * kSaves);
    EXPECT_EQ(QDir(dir.filePath("exports")).entryList(QDir::Files | QDir::Hidden).size(), kWindows * kSaves);
}

TEST(WorkbookSave, SaveAndOpenTellsWhereTheFileIsWhenNoProgramOpensIt)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath("truck.ini"), QSettings::IniFormat);
    settings.setValue("paths/export", dir.filePath("exports"));
    // Declared before the guard below, so the dictionary and the translator outlive the hooks that
    // point to them.
    i18n::Dictionary dictionary;
    ASSERT_TRUE(dictionary.load(":/dictionary.tsv"));
    i18n::Translator translator;
    translator.setDictionary(&dictionary);
    // The hooks come back however the test ends.
    struct Restore {
        // The current hooks are copied when the object is made. Its destructor puts them back and
        // removes the test's opener, also when an ASSERT returns early.
        decltype(ui::formTranslator) translator = ui::formTranslator;
        decltype(ui::formLanguage) language = ui::formLanguage;
        ~Restore()
        {
            sys::setDesktopOpener(nullptr);
            ui::formTranslator = translator;
            ui::formLanguage = language;
        }
    } restore;
    ui::formTranslator = [&] { return &translator; };
    bool opens = false;
    QStringList asked;
    // Stands in for the desktop: it notes the path asked for and reports success or failure as
    // `opens` says.
    sys::setDesktopOpener([&](const QString& path) {
        asked << path;
        return opens;
    });
    ui::MessageRecorder messages;
    Workbook book;
    book.activeSheet().cell(1, 1).setValue(QStringLiteral("x"));

    // The two language numbers differ by one. The translator counts from 0 and the message
    // component uses 1 for Portuguese, so both have to be set for each case.
    const struct {
        int dictionaryLanguage;
        int messageLanguage;
        QString text;
    } languages[] = {
        {0, 1, "Não foi possível abrir a planilha. Ela foi salva em:"},
        {1, 2, "The spreadsheet could not be opened. It was saved in:"},
        {2, 3, "No fue posible abrir la planilla. Fue guardada en:"},
    };
    for (const auto& l : languages) {
        translator.setLanguage(l.dictionaryLanguage);
        ui::formLanguage = [&] { return l.messageLanguage; };
        messages.clear();
        asked.clear();
        // The settings do not turn opening off here, so each save asks the desktop to open the
        // file.
        const QString saved = book.saveAndOpen(settings, QStringLiteral("Lista"));
        EXPECT_EQ(asked, QStringList{saved}) << "the desktop was asked to open the saved file";
        ASSERT_EQ(messages.count(), 1) << l.messageLanguage;
        // The sentence comes first, then a carriage return and the path in the platform's own
        // notation. The recorder keeps the text before the box turns "\r" into a line break.
        EXPECT_EQ(messages.shown()[0].text, l.text + "\r" + QDir::toNativeSeparators(saved));
        EXPECT_EQ(messages.shown()[0].kind, ui::mkInformation);
        EXPECT_EQ(messages.shown()[0].languageIndex, l.messageLanguage);
    }

    // A program opened it: nothing to tell.
    opens = true;
    messages.clear();
    asked.clear();
    const QString saved = book.saveAndOpen(settings, QStringLiteral("Lista"));
    EXPECT_EQ(asked, QStringList{saved});
    EXPECT_EQ(messages.count(), 0);
}

// Exports go to `folder` and are not opened.
void exportaSemAbrir(QSettings& settings, const QString& folder)
{
    settings.setValue("paths/export", folder);
    settings.setValue("excel/open", false);
}

// A sheet written as a long export writes it: a head styled before the
// rows, rows released as they are finished (with a merged row, a block merged
// over two rows, heights, every kind of value), a second sheet, a fit from
// the headings' row at the end. `release` says whether rows are released.
void escreveLista(Workbook& book, bool release)
{
    // The reference stays on the first sheet, although adding the second one later changes the
    // active sheet.
    Sheet& s = book.activeSheet();
    s.cell(1, 2).setValue(QStringLiteral("Relatório de teste — período"));
    s.cell(2, 2).setValue(QStringLiteral("Filtro"));
    s.range(1, 1, 2, 2).setFontColorBgr(kRedBgr).setBold();
    QImage logo(30, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    s.insertPicture(1, 4, logo);
    s.setRowHeight(2, 20);
    const int titulos = 4;
    for (int c = 1; c <= 6; ++c)
        s.cell(titulos, c).setValue(QStringLiteral("Título %1").arg(c)).setFillColorBgr(65535);
    s.setMinimumColumnWidth(2, 14);
    // Must come before the first release. A released row can no longer be measured, so the sheet
    // has to know from which row on the widths count.
    s.fitFrom(titulos);
    int linha = titulos;
    // Forty rows follow the headings in row 4, so they fill rows 5 to 44.
    for (int i = 1; i <= 40; ++i) {
        ++linha;
        if (i % 7 == 0) {
            // Every seventh row is one merged text over columns 2 to 5. Column 6 stays free, which
            // row 25 needs, as the block below reaches into it.
            s.range(linha, 2, linha, 5).merge().setNumberFormat(QStringLiteral("@")).setAllBorders();
            s.cell(linha, 2).setValue(QStringLiteral("linha mesclada %1 com um texto bem mais largo").arg(i));
        } else {
            s.cell(linha, 1).setValue(i).setNumberFormat(QStringLiteral("#.##0"));
            // The length goes round from 1 to 5 letters, so the widest text is not simply the last
            // one.
            s.cell(linha, 2).setValue(QStringLiteral("Nome %1").arg(QString(i % 5 + 1, QLatin1Char('x'))));
            s.cell(linha, 3).setValue(QDate(2024, 1, 1).addDays(i)).setNumberFormat(QStringLiteral("DD/MM/AAAA"));
            s.cell(linha, 4).setValue(i * 1234.5).setNumberFormat(QStringLiteral("###.##0,00"));
            s.cell(linha, 5).setValue(i % 2 == 0);
            s.range(linha, 2, linha, 6).setBorder(EdgeBottom);
        }
        if (i == 20) { // a block over this row and the next, released together
            // At i = 20 the row is 24, so the block covers F24:F25. Releasing row 24 alone would
            // split it.
            s.range(linha, 6, linha + 1, 6).merge();
            s.cell(linha, 6).setValue(QStringLiteral("bloco"));
            s.setRowHeight(linha, 30);
            // Skips the release of row 24. The next pass releases up to row 25, which takes both
            // rows together.
            continue;
        }
        if (release)
            s.release(linha);
    }
    s.setShowGridlines(false);
    s.setLandscape(true);
    s.select(s.cell(titulos, 2).area());
    // Fits from the headings to row 46, which covers all the released rows. The closing line in
    // row 47 is left out and must not widen column 2.
    s.autoFit(1, 8, titulos, linha + 2);
    s.cell(linha + 3, 2).setValue(QStringLiteral("Atenciosamente,"));
    Sheet& outra = book.addSheet(QStringLiteral("Outra"));
    outra.cell(1, 1).setValue(QStringLiteral("segunda"));
    // The second sheet releases a row as well and then goes on writing, so streaming has to work
    // for each sheet.
    outra.release(1);
    outra.cell(2, 1).setValue(3.5);
    book.setActiveSheet(1);
}

TEST(WorkbookStream, StreamedFileIsTheWholeSaveCellForCell)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath("truck.ini"), QSettings::IniFormat);
    exportaSemAbrir(settings, dir.filePath("exports"));

    Workbook whole;
    escreveLista(whole, false);
    const QString inteiro = dir.filePath("inteiro.xlsx");
    whole.save(inteiro);

    Workbook streamed;
    // Streaming is switched on before the first cell is written. Apart from this and the releases,
    // both workbooks get the same calls.
    streamed.stream(settings);
    escreveLista(streamed, true);
    // What the model answers from what it kept of the released rows.
    const Sheet& a = whole.activeSheet();
    const Sheet& b = streamed.activeSheet();
    // The four head rows and the 40 list rows. Releasing row 5 takes rows 1 to 4 with it.
    EXPECT_EQ(b.released(), 44);
    EXPECT_FALSE(b.value(10, 2).isValid()); // gone to the file
    // The cells are gone, but the extent, the count and the widths must still include them, or the
    // end of the export would be laid out differently.
    EXPECT_EQ(b.lastRow(), a.lastRow());
    EXPECT_EQ(b.lastColumn(), a.lastColumn());
    EXPECT_EQ(b.cellCount(), a.cellCount());
    for (int c = 1; c <= 8; ++c)
        EXPECT_DOUBLE_EQ(b.columnWidth(c), a.columnWidth(c)) << c;
    const QString fluxo = streamed.saveAndOpen(settings, QStringLiteral("Lista"));

    const QStringList linhasA = testsupport::workbookLines(inteiro), linhasB = testsupport::workbookLines(fluxo);
    // Runs to the longer list. value() gives an empty text past the end, so a missing line shows
    // as a difference and not as a crash.
    for (qsizetype i = 0; i < std::max(linhasA.size(), linhasB.size()); ++i)
        EXPECT_EQ(linhasB.value(i), linhasA.value(i)) << i;
    EXPECT_EQ(testsupport::mergedRanges(fluxo), testsupport::mergedRanges(inteiro));
    QJsonObject lookA = testsupport::workbookLook(inteiro), lookB = testsupport::workbookLook(fluxo);
    for (const char* k : {"heights", "anchor", "grid", "landscape", "widths"})
        EXPECT_EQ(lookB.value(k), lookA.value(k)) << k;
    // The second sheet is compared through the openpyxl dump, with its values, formats and sizes
    // all at once.
    EXPECT_EQ(QJsonDocument(sheetOf(readBack(fluxo), 1)).toJson(), QJsonDocument(sheetOf(readBack(inteiro), 1)).toJson());
    // Only the workbook is left in the export folder; it cannot be saved twice.
    EXPECT_EQ(QDir(dir.filePath("exports")).entryList(QDir::Files | QDir::Hidden).size(), 1);
    // The rows already went into the finished file, so a second save has nothing complete to write
    // and must fail.
    EXPECT_THROW(streamed.saveAndOpen(settings, QStringLiteral("Lista")), Error);
}

TEST(WorkbookStream, ReleasedRowsAreFinal)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath("truck.ini"), QSettings::IniFormat);
    exportaSemAbrir(settings, dir.filePath("exports"));
    {
        Workbook book;
        book.stream(settings);
        Sheet& s = book.activeSheet();
        for (int r = 1; r <= 6; ++r)
            s.cell(r, 1).setValue(QStringLiteral("linha %1").arg(r));
        // From here rows 1 to 5 are final and the fit is tied to row 3. Each refused call below
        // breaks one of these two facts, except the renaming, which a streaming sheet does not
        // allow.
        s.fitFrom(3);
        s.release(5);
        const std::vector<std::pair<const char*, std::function<void()>>> refused = {
            {"value", [&] { s.cell(5, 1).setValue(1.0); }},
            {"style", [&] { s.range(4, 1, 6, 1).setBold(); }},
            {"whole column", [&] { s.range(QStringLiteral("A:A")).setBold(); }},
            {"merge", [&] { s.range(5, 1, 6, 2).merge(); }},
            {"height", [&] { s.setRowHeight(2, 30); }},
            {"fit from another row", [&] { s.autoFit(1, 2, 2, 10); }},
            {"fit short of the released rows", [&] { s.autoFit(1, 2, 3, 4); }},
            {"fit from a released row", [&] { s.fitFrom(4); }},
            {"rename", [&] { s.setName(QStringLiteral("Outra")); }},
        };
        for (const auto& [what, f] : refused)
            EXPECT_THROW(f(), Error) << what;
        s.cell(6, 2).setValue(2.0); // the rows after stay open
        // Starts at row 3 and ends past row 5, so this fit is accepted. The form without rows is
        // accepted as well.
        s.autoFit(1, 2, 3, 10);
        s.autoFit(1, 2);
        // The refused calls must not have harmed the open row.
        EXPECT_EQ(s.value(6, 2).toDouble(), 2.0);
        // Dropped before its save: nothing is left in the folder.
    }
    // The workbook went out of scope unsaved, and its unfinished file has to go with it.
    EXPECT_EQ(QDir(dir.filePath("exports")).entryList(QDir::Files | QDir::Hidden).size(), 0);

    // A workbook that does not stream keeps every row.
    Workbook whole;
    whole.activeSheet().cell(2, 1).setValue(QStringLiteral("fica"));
    // Without stream() a release has no effect, so the value can still be read.
    whole.activeSheet().release(5);
    EXPECT_EQ(whole.activeSheet().value(2, 1).toString(), "fica");
    // A bare call is the check here: if the row had become final, the exception would fail the
    // test.
    whole.activeSheet().cell(2, 1).setBold();
}

TEST(WorkbookSave, DefaultExportFolderIsInTheDocuments)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath("truck.ini"), QSettings::IniFormat);
    // With no folder configured, the path ends in truck-export.
    EXPECT_TRUE(Workbook::exportFolder(settings).endsWith("/truck-export"));
    settings.setValue("paths/export", "/somewhere/else");
    // A configured folder is returned as written, even one that need not exist.
    EXPECT_EQ(Workbook::exportFolder(settings), "/somewhere/else");
}

} // namespace

// The year calendar control (properties, leap years, geometry, the date under
// the mouse, colours, the selection marker) and the calendar dialog.
#include "support/TestSession.h"

#include "calendar/U_Calendario.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/DRYearCal.h"
#include "platform/ui/Modal.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using testsupport::TestSession;

namespace {

// Text forms let gtest compare against plain literals and print readable values when a check
// fails. A QDate becomes ISO text such as 2025-06-15, and an invalid date becomes an empty string.
std::string str(const QString& s) { return s.toStdString(); }
std::string str(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")).toStdString(); }

// A calendar drawn without smoothing on a white ground, so that a day's
// pixels carry exactly the colour it was drawn in.
void plain(TDRYearCal& cal)
{
    // The size is given in pixels rather than points, so the screen's resolution does not change
    // the glyphs that the pixel counts below look at.
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(12);
    f.setStyleStrategy(QFont::NoAntialias);
    cal.setFont(f);
    cal.setLocale(QLocale(QStringLiteral("pt_BR")));
    cal.setColor(Qt::white);
}

// grab() renders the widget without it having been shown. Converting to one 32-bit format lets two
// drawings be compared with == and pixel() be read the same way everywhere. The helpers index the
// image with widget coordinates, which holds at a device pixel ratio of 1.
QImage draw(TDRYearCal& cal)
{
    return cal.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// How many pixels of `colour` the box holds.
int countColour(const QImage& img, const QRect& box, const QColor& colour)
{
    // QRect's right() and bottom() are the last pixels inside the box, hence <= in both loops.
    // Pixels outside the image are skipped, so a box may hang over the calendar's edge and simply
    // counts less.
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (img.rect().contains(x, y) && QColor(img.pixel(x, y)) == colour)
                ++n;
    return n;
}

std::string colourAt(const QImage& img, int x, int y)
{
    return str(QColor(img.pixel(x, y)).name());
}

// Pixels other than the ground colour.
int countInk(const QImage& img, const QRect& box, const QColor& ground)
{
    // No bounds test here, unlike countColour: the box must lie wholly inside the image.
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (QColor(img.pixel(x, y)) != ground)
                ++n;
    return n;
}

// The box a day's digits occupy (two digit widths from its column start).
QRect dayBox(const TDRYearCal& cal, int month, int day)
{
    // DayPosition gives the left edge of the digits as drawn, and a one-digit day stands in the
    // units place, one digit further right. Stepping back one digit width makes the box start at
    // the column for both kinds: in March 2025 the 2nd is drawn at o.x + dw and its box starts at
    // o.x, just as the box of the 16th does.
    QPoint p = cal.DayPosition(month, day);
    if (day < 10)
        p.rx() -= cal.DigitWidth();
    return QRect(p.x(), p.y(), 2 * cal.DigitWidth(), cal.CellHeight());
}

void sendMouse(QWidget& w, QEvent::Type type, const QPoint& at, Qt::MouseButton button)
{
    // Qt's buttons() holds what is still down after the event, so a release carries no button
    // there, while a press or double click includes its own. sendEvent delivers at once and does
    // not take ownership, so the event can live on the stack and the handlers have run when this
    // returns.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), QPointF(w.mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

} // namespace

// ---- properties ----------------------------------------------------------

TEST(YearCalendar, StartValues)
{
    TDRYearCal cal;
    EXPECT_EQ(cal.Year(), 1997);
    EXPECT_EQ(cal.NumColumns(), 4);
    EXPECT_EQ(cal.VertDayGap(), 0);
    EXPECT_EQ(cal.HorzDayGap(), 8);
    EXPECT_EQ(cal.VertMonthGap(), 8);
    EXPECT_EQ(cal.HorzMonthGap(), 10);
    EXPECT_FALSE(cal.DisplayYear());
    EXPECT_TRUE(cal.Lines());
    EXPECT_TRUE(cal.Ctl3D());
    EXPECT_EQ(cal.Border(), boLowered);
    EXPECT_EQ(cal.MonthColor(), QColor(0, 0, 128));
    EXPECT_EQ(cal.WeekColor(), QColor(128, 0, 0));
    EXPECT_EQ(cal.SundayColor(), QColor(255, 0, 0));
    EXPECT_EQ(cal.SaturdayColor(), QColor(0, 0, 0));
    EXPECT_EQ(cal.CurDayColor(), QColor(0, 0, 255));
    EXPECT_EQ(cal.LineColor(), QColor(0, 0, 0));
    EXPECT_EQ(cal.FontColor(), QColor(0, 0, 0));
    EXPECT_FALSE(cal.SelectedDate().isValid());
    // An unset handler tests as false, so the ored expression fails if even one of the four is set
    // from the start.
    EXPECT_FALSE(cal.OnMouseDown || cal.OnMouseUp || cal.OnClick || cal.OnDblClick);
}

// Each property is set to its accepted values in turn, then offered refused ones, which must leave
// both the value and the control's size alone.
TEST(YearCalendar, ValuesOutsideTheirRangeAreRefused)
{
    // The setters and getters are member function pointers held in std::function, which takes the
    // calendar as first argument. That lets one loop serve all five properties.
    struct Case {
        const char* property;
        std::function<void(TDRYearCal&, int)> set;
        std::function<int(const TDRYearCal&)> get;
        std::vector<int> accepted;
        std::vector<int> refused;
    };
    // The accepted column counts divide the twelve months evenly, yet 12 itself is refused, so
    // being a divisor is not enough. For the gaps both ends of the range are listed with the value
    // just outside, such as 50 accepted and 51 refused for VertDayGap.
    const std::vector<Case> cases = {
        {"NumColumns", &TDRYearCal::setNumColumns, &TDRYearCal::NumColumns, {1, 2, 3, 4, 6}, {0, 5, 7, 8, 12, -1}},
        {"VertDayGap", &TDRYearCal::setVertDayGap, &TDRYearCal::VertDayGap, {0, 1, 25, 50}, {51, 200, -1}},
        {"HorzDayGap", &TDRYearCal::setHorzDayGap, &TDRYearCal::HorzDayGap, {1, 2, 30, 255}, {0, -3, 256}},
        {"VertMonthGap", &TDRYearCal::setVertMonthGap, &TDRYearCal::VertMonthGap, {2, 3, 40, 255}, {1, 0, 256}},
        {"HorzMonthGap", &TDRYearCal::setHorzMonthGap, &TDRYearCal::HorzMonthGap, {2, 3, 40, 255}, {1, 0, 256}},
    };
    for (const Case& c : cases) {
        TDRYearCal cal;
        for (int v : c.accepted) {
            c.set(cal, v);
            EXPECT_EQ(c.get(cal), v) << c.property << " " << v;
        }
        // The value to keep is the last accepted one, not the start value, so a setter falling
        // back to its default would show. So would clamping at the low end: VertDayGap stands at
        // 50 here, and -1 clamped to 0 would differ.
        const int kept = c.get(cal);
        const QSize size = cal.size();
        for (int v : c.refused) {
            c.set(cal, v);
            EXPECT_EQ(c.get(cal), kept) << c.property << " " << v;
            // The size is checked as well because the value could be kept while the layout had
            // already been computed from the refused one.
            EXPECT_EQ(cal.size(), size) << c.property << " " << v;
        }
    }
}

TEST(YearCalendar, FiveColumnsKeepsThePreviousLayout)
{
    TDRYearCal cal;
    // A count other than the default of 4 is set first, so that keeping the previous layout can be
    // told from going back to the start value. In three columns May stands in the second column of
    // the second row, since (5 - 1) % 3 and (5 - 1) / 3 are both 1.
    cal.setNumColumns(3);
    const QSize three = cal.size();
    const QPoint may = cal.MonthOrigin(5);
    cal.setNumColumns(5);
    EXPECT_EQ(cal.NumColumns(), 3);
    // Rows follows 12 / columns. Five columns would give 2 rows, with places for only ten months,
    // so a layout half switched over would show here.
    EXPECT_EQ(cal.Rows(), 4);
    EXPECT_EQ(cal.size(), three);
    EXPECT_EQ(cal.MonthOrigin(5), may);
}

// Values 0 to 99 have 1900 added and anything from 100 up is taken as given, so 100 is the year
// 100 and not 2000.
TEST(YearCalendar, TwoDigitYearsAreYearsOfThe1900s)
{
    const struct { int set; int shown; } cases[] = {
        {24, 1924}, {0, 1900}, {99, 1999}, {100, 100}, {2025, 2025}, {1899, 1899},
    };
    for (const auto& c : cases) {
        TDRYearCal cal;
        cal.setYear(c.set);
        EXPECT_EQ(cal.Year(), c.shown) << c.set;
        // The top-left pixel falls to 1 January, so DateAt(0, 0) shows that dates are built from
        // the converted year, not only that the property reads back converted.
        EXPECT_EQ(cal.DateAt(0, 0).year(), c.shown) << c.set;
    }
    // 24 shows 1924: 1 March 1924 was a Saturday.
    TDRYearCal cal;
    cal.setYear(24);
    // FirstWeekday counts from 1 for Sunday to 7 for Saturday. The year 24 itself would give other
    // weekdays, so a 7 here shows that the conversion comes before the month layout.
    EXPECT_EQ(cal.FirstWeekday(3), 7);
    EXPECT_EQ(cal.DaysInMonth(2), 29);
}

TEST(YearCalendar, RedrawsOnlyOnARealChange)
{
    // A change of size is the visible part of a redraw that counts here.
    TDRYearCal cal;
    const QSize before = cal.size();
    cal.setHorzDayGap(8); // equal: nothing
    EXPECT_EQ(cal.size(), before);
    cal.setHorzDayGap(12);
    // Each of the 4 months has 7 columns that grow by 4 pixels, 112 in all. The half gap trimmed
    // at the right edge, (HorzMonthGap + HorzDayGap) / 2, grows from 18 / 2 = 9 to 22 / 2 = 11, so
    // the calendar becomes 110 pixels wider. The height has no horizontal gap in it and stays.
    EXPECT_EQ(cal.width(), before.width() + 4 * 7 * 4 - (22 / 2 - 18 / 2));
    EXPECT_EQ(cal.height(), before.height());
}

// ---- leap years ----------------------------------------------------------

TEST(YearCalendar, DaysPerMonth)
{
    // The array counts from 0 and months from 1, hence normal[m - 1]. The two-argument DaysInMonth
    // is static and takes its year from the caller, while the one-argument form uses the year the
    // calendar shows.
    const int normal[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(TDRYearCal::DaysInMonth(2025, m), normal[m - 1]) << m;

    // The century years decide this rule: 1900 and 2100 divide by 100 but not by 400 and have 28
    // days, while 1600 and 2000 divide by 400 and have 29.
    const struct { int year; int february; } cases[] = {
        {2000, 29}, {1900, 28}, {2100, 28}, {2024, 29}, {2025, 28}, {1600, 29}, {1996, 29}, {2023, 28},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TDRYearCal::DaysInMonth(c.year, 2), c.february) << c.year;
        EXPECT_EQ(TDRYearCal::IsLeapYear(c.year), c.february == 29) << c.year;
    }
}

TEST(YearCalendar, TwentyNinthOfFebruaryIsDrawnOnlyInLeapYears)
{
    const struct { int year; bool drawn; } cases[] = {
        {2000, true}, {1900, false}, {2100, false}, {2024, true},
    };
    for (const auto& c : cases) {
        TDRYearCal cal;
        plain(cal);
        cal.setYear(c.year);
        const QImage img = draw(cal);
        // The 28th is always there; the 29th only in a leap year.
        EXPECT_GT(countInk(img, dayBox(cal, 2, 28), Qt::white), 0) << c.year;
        // DayPosition answers for day 29 even when the month has only 28 days, so the box marks
        // where the 29th would stand and must hold nothing but ground colour in a common year.
        EXPECT_EQ(countInk(img, dayBox(cal, 2, 29), Qt::white) > 0, c.drawn) << c.year;
        // Pointing at where the 29th stands gives the month's last day.
        const QPoint p = cal.DayPosition(2, 29);
        // The empty place is not an invalid date: DateAt falls back to the last day of the month,
        // the 28th in 1900 and 2100.
        EXPECT_EQ(str(cal.DateAt(p.x(), p.y())),
                  str(QDate(c.year, 2, c.drawn ? 29 : 28))) << c.year;
    }
}

// ---- geometry ------------------------------------------------------------

TEST(YearCalendar, SizeFollowsFontGapsAndColumns)
{
    TDRYearCal cal;
    plain(cal);
    const int dw = cal.DigitWidth();
    const int ch = cal.CellHeight();
    // The digit width and cell height come from the font actually loaded, so every expected size
    // is computed from them instead of being written as a number. Zero in either would make the
    // sums below meaningless, which is why these two stop the test.
    ASSERT_GT(dw, 0);
    ASSERT_GT(ch, 0);
    EXPECT_EQ(dw, cal.fontMetrics().horizontalAdvance(QLatin1Char('0')));

    const struct { int cols; int vdg; int hdg; int vmg; int hmg; } cases[] = {
        {4, 0, 8, 8, 10}, {1, 0, 8, 8, 10}, {2, 5, 3, 9, 7}, {3, 50, 1, 2, 2}, {6, 1, 20, 15, 31},
    };
    // All five properties are set for every case, since one calendar is used throughout and
    // anything left out would carry over from the case before.
    for (const auto& c : cases) {
        cal.setNumColumns(c.cols);
        cal.setVertDayGap(c.vdg);
        cal.setHorzDayGap(c.hdg);
        cal.setVertMonthGap(c.vmg);
        cal.setHorzMonthGap(c.hmg);
        // A month is seven columns of two digits and a day gap, plus the gap between months.
        const int mw = 14 * dw + 7 * c.hdg + c.hmg;
        // The eight lines are the month name, the weekday letters and six week lines. Six are
        // needed when a long month starts late in the week, as March 2025 does: its 1st is a
        // Saturday and its 31st stands on the sixth line.
        const int mh = 8 * (c.vdg + ch) + c.vmg;
        EXPECT_EQ(cal.MonthWidth(), mw);
        EXPECT_EQ(cal.MonthHeight(), mh);
        EXPECT_EQ(cal.Rows(), 12 / c.cols);
        // The gaps behind the last column are trimmed, and each half is rounded down separately.
        // With a month gap of 31 and a day gap of 20 this adds 15 and takes off 51 / 2 = 25;
        // merging the terms into one division could be a pixel out.
        const int w = c.cols * mw + c.hmg / 2 - (c.hmg + c.hdg) / 2;
        // 2 * (vmg / 2) - vmg is 0 for an even gap and -1 for an odd one. A vertical month gap of
        // 9 gives 8 - 9, so the calendar is one pixel lower than with exact halves; the day gap
        // under the last line is taken off too.
        const int h = (12 / c.cols) * mh + 2 * (c.vmg / 2) - c.vmg - c.vdg;
        EXPECT_EQ(cal.size(), QSize(w, h)) << c.cols << " columns";
        EXPECT_EQ(cal.minimumSize(), cal.maximumSize()) << "the user cannot size it";
        // With equal minimum and maximum sizes Qt bounds the request, so a layout or a caller
        // cannot stretch the calendar either.
        cal.resize(w + 50, h + 50);
        EXPECT_EQ(cal.size(), QSize(w, h));
    }
}

TEST(YearCalendar, MonthsRunLeftToRightThenTopToBottom)
{
    TDRYearCal cal;
    for (int cols : {1, 2, 3, 4, 6}) {
        cal.setNumColumns(cols);
        for (int m = 1; m <= 12; ++m) {
            // The offsets 5 and 4 are half the start gaps of 10 and 8. In four columns June has (6
            // - 1) % 4 = 1 and (6 - 1) / 4 = 1, the second column of the second row.
            EXPECT_EQ(cal.MonthOrigin(m), QPoint(5 + ((m - 1) % cols) * cal.MonthWidth(),
                                                 4 + ((m - 1) / cols) * cal.MonthHeight()))
                << cols << " columns, month " << m;
        }
    }
}

TEST(YearCalendar, DayOneStandsInTheColumnOfItsWeekday)
{
    TDRYearCal cal;
    plain(cal);
    cal.setYear(2025);
    const int dw = cal.DigitWidth();
    const int ch = cal.CellHeight();
    // The distance from one weekday column to the next: two digits and the start value of
    // HorzDayGap, 8.
    const int step = 2 * dw + 8;
    // 2025: January starts on a Wednesday, March on a Saturday, June on a Sunday.
    const struct { int month; int weekday; } cases[] = {{1, 4}, {3, 7}, {6, 1}, {9, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(cal.FirstWeekday(c.month), c.weekday);
        const QPoint o = cal.MonthOrigin(c.month);
        // Weekday 4, a Wednesday, is three steps from the first column. The extra digit width puts
        // the single digit in the units place, and two lines are left above for the month name and
        // weekday letters.
        EXPECT_EQ(cal.DayPosition(c.month, 1), QPoint(o.x() + dw + (c.weekday - 1) * step, o.y() + 2 * ch));
    }
    // March 2025: the 1st closes the first line; the 2nd opens the next one
    // a digit in, the 9th and 10th share their units column with the grid.
    const QPoint o = cal.MonthOrigin(3);
    EXPECT_EQ(cal.DayPosition(3, 2), QPoint(o.x() + dw, o.y() + 3 * ch));
    EXPECT_EQ(cal.DayPosition(3, 8), QPoint(o.x() + dw + 6 * step, o.y() + 3 * ch));
    EXPECT_EQ(cal.DayPosition(3, 9), QPoint(o.x() + dw, o.y() + 4 * ch));
    // The 9th is a Sunday drawn at o.x + dw. The 10th is in the next column but starts with its
    // tens digit, at o.x + 2 * dw + 8, so only a digit and the gap lie between them.
    EXPECT_EQ(cal.DayPosition(3, 10).x() - cal.DayPosition(3, 9).x(), 8 + dw);
    EXPECT_EQ(cal.DayPosition(3, 16), QPoint(o.x(), o.y() + 5 * ch));
    EXPECT_EQ(cal.DayPosition(3, 31), QPoint(o.x() + step, o.y() + 7 * ch));
    // Weekday letters are counted from 0 for Sunday to 6 for Saturday, one less than the numbers
    // FirstWeekday gives. A letter starts a digit in, so it stands above the units of the days.
    EXPECT_EQ(cal.WeekLetterPosition(3, 0), QPoint(o.x() + dw, o.y() + ch));
    EXPECT_EQ(cal.WeekLetterPosition(3, 6), QPoint(o.x() + dw + 6 * step, o.y() + ch));
}

// ---- the date under the mouse -------------------------------------------

TEST(YearCalendar, DateUnderTheMouseIsTheDayDrawnThere)
{
    const struct { int year; int cols; int vdg; int hdg; int vmg; int hmg; } layouts[] = {
        {2025, 4, 0, 8, 8, 10}, {2000, 3, 3, 5, 6, 12}, {1900, 6, 1, 1, 2, 2},
        {2024, 2, 10, 14, 20, 9}, {1924, 1, 0, 3, 3, 3},
    };
    // A round trip over every day of the year: DayPosition says where the day is drawn and DateAt
    // must give the same day back. The layouts mix odd and even gaps, the smallest month gaps,
    // leap and common years, and several column counts.
    for (const auto& l : layouts) {
        TDRYearCal cal;
        plain(cal);
        cal.setYear(l.year);
        cal.setNumColumns(l.cols);
        cal.setVertDayGap(l.vdg);
        cal.setHorzDayGap(l.hdg);
        cal.setVertMonthGap(l.vmg);
        cal.setHorzMonthGap(l.hmg);
        const int dw = cal.DigitWidth();
        const int ch = cal.CellHeight();
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= cal.DaysInMonth(m); ++d) {
                const QPoint p = cal.DayPosition(m, d);
                const int textW = d < 10 ? dw : 2 * dw;
                const QPoint points[] = {
                    p,                                   // top-left of the digits
                    p + QPoint(textW / 2, ch / 2),       // their middle
                    p + QPoint(textW - 1, ch - 1),       // bottom-right
                    cal.MarkerRect(m, d).center(),       // the marker's middle (no day gap: its rows)
                };
                // The fourth point, the middle of the marker, is tried only in the two layouts
                // whose vertical day gap is 0.
                for (int i = 0; i < (l.vdg == 0 ? 4 : 3); ++i) {
                    ASSERT_EQ(str(cal.DateAt(points[i].x(), points[i].y())), str(QDate(l.year, m, d)))
                        << l.year << "/" << l.cols << " cols, point " << i << " at " << points[i].x() << ","
                        << points[i].y();
                }
            }
        }
    }
}

TEST(YearCalendar, DateUnderTheMouseAtFixedPixels)
{
    // Start values: HorzDayGap 8, HorzMonthGap 10, VertDayGap 0,
    // VertMonthGap 8, four columns; the months start at (5, 4).
    TDRYearCal cal;
    plain(cal);
    cal.setYear(2025);
    const int dw = cal.DigitWidth();
    const int ch = cal.CellHeight();
    const int mw = 14 * dw + 7 * 8 + 10;
    const int mh = 8 * ch + 8;
    const int W = 4 * mw + 5 - 9;
    const int H = 3 * mh + 8 - 8 - 0;
    // The pixels below are counted from this size, so a mismatch stops the test here instead of
    // failing every case.
    ASSERT_EQ(cal.size(), QSize(W, H));
    // A cell without a day gives the nearer end of its month. (5, 4 + 3 * ch - 1) is the Sunday
    // cell before Wednesday 1 January and gives the 1st. At y = mh - 1 the Sunday cell of
    // January's sixth line would be day 33 and gives the 31st. In December, which starts on a
    // Monday, the last cell of the fifth line would be day 34 and also gives the 31st.
    const struct { int x; int y; QDate date; } cases[] = {
        {0, 0, QDate(2025, 1, 1)},              // above the first line: first day
        {W - 1, H - 1, QDate(2025, 12, 31)},    // past the last line: last day
        // 1 January 2025, a Wednesday: column 3, first day line.
        {5 + dw + 3 * (2 * dw + 8), 4 + 2 * ch, QDate(2025, 1, 1)},
        // The column boundary lies half a day gap before the column start.
        {5 + 4 * (2 * dw + 8) - 4, 4 + 2 * ch, QDate(2025, 1, 2)},
        {5 + 4 * (2 * dw + 8) - 5, 4 + 2 * ch, QDate(2025, 1, 1)},
        // Months change at x = k × monthW − HorzDayGap div 2.
        {mw - 5, 4 + 2 * ch, QDate(2025, 1, 4)},
        {mw - 4, 4 + 2 * ch, QDate(2025, 2, 1)},
        // Rows change at y = k × monthH; week lines at y0 + (week + 2) × cellH.
        {5, mh - 1, QDate(2025, 1, 31)},
        {5, mh, QDate(2025, 5, 1)},
        {5, 4 + 3 * ch, QDate(2025, 1, 5)},
        {5, 4 + 3 * ch - 1, QDate(2025, 1, 1)},
        // 1 March 2025 (Saturday) and 2 March (Sunday, next line).
        {2 * mw + 5 + 6 * (2 * dw + 8) + dw, 4 + 2 * ch, QDate(2025, 3, 1)},
        {2 * mw + 5 + dw, 4 + 3 * ch, QDate(2025, 3, 2)},
        // Far right of a day line in December (a Monday start) stays in the month.
        {W - 1, 2 * mh + 4 + 6 * ch, QDate(2025, 12, 31)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(str(cal.DateAt(c.x, c.y)), str(c.date)) << c.x << "," << c.y;
}

TEST(YearCalendar, DateUnderTheMouseWithADayGap)
{
    TDRYearCal cal;
    cal.setYear(2025);
    cal.setVertDayGap(6);
    const int ch = cal.CellHeight();
    // The day gap belongs to every line, headings included, so all vertical distances count in
    // units of cell height plus gap.
    const int line = ch + 6;
    // Lines start at y0 + (week + 2) × (cellH + gap); a point belongs to a
    // line from half a gap above it.
    const int y1 = 4 + 2 * line; // first day line of January
    // Half of the gap of 6 is 3, so the second line begins 3 pixels above its digits. At x = 5 the
    // column is Sunday: the second line gives the 5th, and one pixel higher the first line has no
    // Sunday and gives the 1st.
    EXPECT_EQ(str(cal.DateAt(5, y1 + line - 3)), str(QDate(2025, 1, 5)));
    EXPECT_EQ(str(cal.DateAt(5, y1 + line - 4)), str(QDate(2025, 1, 1)));
    EXPECT_EQ(cal.MonthHeight(), 8 * line + 8);
    // The border between two rows of months moves up by the same half gap: from MonthHeight - 3
    // the point belongs to May, while with no gap it changes exactly at MonthHeight.
    EXPECT_EQ(str(cal.DateAt(5, cal.MonthHeight() - 3)), str(QDate(2025, 5, 1)));
    EXPECT_EQ(str(cal.DateAt(5, cal.MonthHeight() - 4)), str(QDate(2025, 1, 31)));
}

// ---- colours -------------------------------------------------------------

TEST(YearCalendar, MonthStartingOnSaturday)
{
    TDRYearCal cal;
    plain(cal);
    cal.setYear(2025); // 1 March 2025 is a Saturday
    const QColor saturday(0, 160, 0);
    const QColor sunday(255, 0, 0);
    const QColor plainDay(0, 0, 0);
    // Saturdays start out black like ordinary days, so they need a colour of their own here or the
    // two could not be told apart. The month and weekday colours are set to values no day uses.
    cal.setSaturdayColor(saturday);
    cal.setSundayColor(sunday);
    cal.setMonthColor(QColor(1, 2, 3));
    cal.setWeekColor(QColor(4, 5, 6));
    const QImage img = draw(cal);

    const QPoint o = cal.MonthOrigin(3);
    const int step = 2 * cal.DigitWidth() + 8;
    EXPECT_EQ(dayBox(cal, 3, 1).left(), o.x() + 6 * step); // last column
    EXPECT_EQ(dayBox(cal, 3, 2).left(), o.x());            // first column, next line
    EXPECT_EQ(dayBox(cal, 3, 2).top(), dayBox(cal, 3, 1).top() + cal.CellHeight());

    // The list takes the days on both sides of a line change (1 and 2, 8 and 9, 15 and 16), where
    // a column counted one off would swap the Saturday and Sunday colours, and ordinary days as a
    // control.
    const struct { int day; QColor colour; } cases[] = {
        {1, saturday}, {2, sunday}, {3, plainDay}, {8, saturday}, {9, sunday}, {15, saturday}, {16, sunday}, {31, plainDay},
    };
    for (const auto& c : cases) {
        const QRect box = dayBox(cal, 3, c.day);
        EXPECT_GT(countColour(img, box, c.colour), 0) << "day " << c.day;
        for (const QColor& other : {saturday, sunday, plainDay}) {
            // Finding none of the other two colours shows that the whole number is in one colour
            // and that no neighbouring day reaches into its box.
            if (other != c.colour) {
                EXPECT_EQ(countColour(img, box, other), 0) << "day " << c.day;
            }
        }
    }
    // Month name and weekday letters in their own colours.
    EXPECT_GT(countColour(img, QRect(o, QSize(14 * cal.DigitWidth() + 48, cal.CellHeight())), QColor(1, 2, 3)), 0);
    EXPECT_GT(countColour(img, QRect(cal.WeekLetterPosition(3, 0), QSize(cal.DigitWidth() * 2, cal.CellHeight())),
                          QColor(4, 5, 6)), 0);
}

TEST(YearCalendar, TodayIsDrawnInItsColourOnlyInItsYear)
{
    const QDate today = QDate::currentDate();
    const QColor mark(255, 0, 255);
    // The same day and month is drawn in this year and the next, so matching the day and month
    // without the year would be caught.
    for (int year : {today.year(), today.year() + 1}) {
        TDRYearCal cal;
        plain(cal);
        cal.setCurDayColor(mark);
        cal.setYear(year);
        const QImage img = draw(cal);
        EXPECT_EQ(cal.Today(), QDate::currentDate());
        // On 29 February the following year has no such day, so the box falls back to the 28th.
        const QRect box = dayBox(cal, today.month(), std::min(today.day(), cal.DaysInMonth(today.month())));
        EXPECT_EQ(countColour(img, box, mark) > 0, year == today.year()) << year;
        // Counting over the whole calendar also rules out the colour turning up on some other day
        // in the wrong year.
        EXPECT_EQ(countColour(img, cal.rect(), mark) > 0, year == today.year()) << year;
    }
}

TEST(YearCalendar, BackgroundBorderAndLines)
{
    TDRYearCal cal;
    plain(cal);
    cal.setYear(2025);
    const QColor ground(255, 255, 255);
    const QColor lines(0, 128, 128);
    cal.setLineColor(lines);
    cal.setCtl3D(false);
    cal.setBorder(boNone);
    QImage img = draw(cal);
    // With the start gaps a vertical line stands at k * mw + 5 - 9, that is k * mw - 4, the pixel
    // where DateAt changes from one month to the next. A horizontal line stands at k * mh - 1, the
    // last pixel row above the next row of months.
    const int mw = cal.MonthWidth();
    const int mh = cal.MonthHeight();
    // Plain lines between the columns and between the rows.
    for (int k = 1; k < 4; ++k)
        EXPECT_EQ(colourAt(img, k * mw + 5 - 9, cal.height() / 2 + 1), str(lines.name())) << k;
    for (int k = 1; k < 3; ++k)
        EXPECT_EQ(colourAt(img, cal.width() / 2 + 3, k * mh + 4 - 4 - 1), str(lines.name())) << k;
    EXPECT_EQ(colourAt(img, 0, 0), str(ground.name()));
    // Lines run only between months: without a border the top pixel row holds none of the line
    // colour.
    EXPECT_EQ(countColour(img, QRect(0, 0, cal.width(), 1), lines), 0);

    cal.setBorder(boSingle);
    img = draw(cal);
    // The single border is black and does not follow LineColor, and it covers the outermost pixels
    // at both opposite corners.
    EXPECT_EQ(colourAt(img, 0, 0), str(QColor(0, 0, 0).name()));
    EXPECT_EQ(colourAt(img, cal.width() - 1, cal.height() - 1), str(QColor(0, 0, 0).name()));

    cal.setLines(false);
    cal.setBorder(boNone);
    img = draw(cal);
    EXPECT_EQ(countColour(img, cal.rect(), lines), 0);
    EXPECT_EQ(colourAt(img, 0, 0), str(ground.name()));

    // 3-D cells: every month gets a lowered frame; with no border the outer
    // edge is painted over in the ground colour again.
    cal.setLines(true);
    cal.setCtl3D(true);
    img = draw(cal);
    // The shadow is read from the calendar's own palette, since its value depends on the style in
    // use.
    const QColor shadow = cal.palette().color(QPalette::Dark);
    EXPECT_EQ(colourAt(img, mw - 4, cal.height() / 2), str(shadow.name())) << "left edge of the second column";
    EXPECT_EQ(colourAt(img, cal.width() / 2, 0), str(ground.name()));
    EXPECT_EQ(colourAt(img, 0, cal.height() / 2), str(ground.name()));
}

// ---- mouse ---------------------------------------------------------------

TEST(YearCalendar, PressWithoutHandlersSelectsNothing)
{
    TDRYearCal cal;
    plain(cal);
    cal.setYear(2025);
    const QImage before = draw(cal);
    const QPoint p = cal.DayPosition(6, 15);
    sendMouse(cal, QEvent::MouseButtonPress, p, Qt::LeftButton);
    // Selecting hangs on someone listening: with no handler set the press leaves SelectedDate
    // invalid and the picture unchanged.
    EXPECT_FALSE(cal.SelectedDate().isValid());
    EXPECT_EQ(draw(cal), before);
    sendMouse(cal, QEvent::MouseButtonRelease, p, Qt::LeftButton);
}

TEST(YearCalendar, LeftPressMarksTheDayAndReleaseRestoresIt)
{
    TDRYearCal cal;
    plain(cal);
    cal.setYear(2025);
    // All handlers write to one log, so the final comparison checks their order and number as well
    // as their arguments.
    std::vector<std::string> log;
    cal.OnMouseDown = [&](QObject* s, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y, const QDate& d) {
        // Buttons are logged by their Qt value, 1 for left and 2 for right, which is what the
        // expected lines below contain.
        EXPECT_EQ(s, &cal);
        log.push_back("down " + std::to_string(int(b)) + " " + std::to_string(x) + "," + std::to_string(y) + " " + str(d));
    };
    cal.OnMouseUp = [&](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int, int, const QDate& d) {
        log.push_back("up " + std::to_string(int(b)) + " " + str(d));
    };
    cal.OnClick = [&](QObject*, const QDate& d) { log.push_back("click " + str(d)); };

    const QImage before = draw(cal);
    const QPoint p = cal.DayPosition(6, 15);
    sendMouse(cal, QEvent::MouseButtonPress, p, Qt::LeftButton);
    EXPECT_EQ(str(cal.SelectedDate()), "2025-06-15");
    const QImage marked = draw(cal);
    const QRect box = cal.MarkerRect(6, 15);
    const int dw = cal.DigitWidth();
    const int ch = cal.CellHeight();
    // The marker's corners as the day's column start and text height give them.
    const QPoint dayStart = cal.DayPosition(6, 15);
    // A QRect built from two points includes both, so the marker is 2 * dw + 3 pixels wide and ch
    // + 1 high, one pixel beyond the digits on the left.
    EXPECT_EQ(box, QRect(QPoint(dayStart.x() - 1, dayStart.y()), QPoint(dayStart.x() + 2 * dw + 1, dayStart.y() + ch)));
    for (int y = 0; y < cal.height(); ++y)
        for (int x = 0; x < cal.width(); ++x) {
            // The top byte is masked off so that only red, green and blue are compared.
            const QRgb a = before.pixel(x, y) & 0xFFFFFF;
            const QRgb b = marked.pixel(x, y) & 0xFFFFFF;
            if (box.contains(x, y))
                ASSERT_EQ(b, a ^ 0xFFFFFFu) << x << "," << y;
            else
                ASSERT_EQ(b, a) << x << "," << y;
        }
    sendMouse(cal, QEvent::MouseButtonRelease, p, Qt::LeftButton);
    EXPECT_EQ(draw(cal), before);

    // A right press selects without a marker.
    sendMouse(cal, QEvent::MouseButtonPress, cal.DayPosition(12, 25), Qt::RightButton);
    EXPECT_EQ(str(cal.SelectedDate()), "2025-12-25");
    EXPECT_EQ(draw(cal), before);
    sendMouse(cal, QEvent::MouseButtonRelease, cal.DayPosition(12, 25), Qt::RightButton);

    // For the left button the click comes between down and up. The right button reports down and
    // up with the date but no click.
    const std::vector<std::string> expected = {
        "down 1 " + std::to_string(p.x()) + "," + std::to_string(p.y()) + " 2025-06-15",
        "click 2025-06-15",
        "up 1 2025-06-15",
        "down 2 " + std::to_string(cal.DayPosition(12, 25).x()) + "," + std::to_string(cal.DayPosition(12, 25).y())
            + " 2025-12-25",
        "up 2 2025-12-25",
    };
    EXPECT_EQ(log, expected);
}

TEST(YearCalendar, DoubleClickReportsTheDate)
{
    TDRYearCal cal;
    cal.setYear(2000);
    std::vector<std::string> log;
    cal.OnDblClick = [&](QObject*, const QDate& d) { log.push_back("dbl " + str(d)); };
    cal.OnClick = [&](QObject*, const QDate& d) { log.push_back("click " + str(d)); };
    const QPoint p = cal.DayPosition(2, 29);
    // Qt sends the second press of a double click as a MouseButtonDblClick event, so the sequence
    // is press, release, double click, release. The expected log has a single click: neither the
    // second press nor the last release adds another.
    sendMouse(cal, QEvent::MouseButtonPress, p, Qt::LeftButton);
    sendMouse(cal, QEvent::MouseButtonRelease, p, Qt::LeftButton);
    sendMouse(cal, QEvent::MouseButtonDblClick, p, Qt::LeftButton);
    sendMouse(cal, QEvent::MouseButtonRelease, p, Qt::LeftButton);
    const std::vector<std::string> expected = {"click 2000-02-29", "dbl 2000-02-29"};
    EXPECT_EQ(log, expected);
}

// ---- the dialog ----------------------------------------------------------

class CalendarDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a fresh fixture and with it its own session. The login date is text in
        // day/month/year order, and tests that need another one overwrite it before building the
        // dialog.
        ts.loginStores();
        ts.session().constantes().EDataServ = QStringLiteral("15/03/2025");
    }
    TestSession ts;
};

TEST_F(CalendarDialog, OpensOnTheLoginYear)
{
    // The checks run inside the screen script, so without this flag a script that was never called
    // would let the test pass unseen.
    bool ran = false;
    ts.screens().add<TF_Calendario>([&](TF_Calendario& f) {
        ran = true;
        EXPECT_EQ(str(f.windowTitle()), "Calendário");
        EXPECT_EQ(f.size(), QSize(599, 372));
        EXPECT_EQ(f.minimumSize(), f.maximumSize());
        EXPECT_EQ(f.DRYearCal2->Year(), 2025);
        EXPECT_EQ(str(f.SB_Atual->text()), "2025");
        // The label is compared to the letter, with its leading space and the double spaces around
        // the month name.
        EXPECT_EQ(str(f.Label1->text()), " sábado, 15  março  2025");
        EXPECT_EQ(f.focusWidget(), f.BB_Fechar);
        EXPECT_EQ(str(f.BB_Fechar->toolTip()), "Fechar");
        // The calendar as the dialog sets it up.
        EXPECT_TRUE(f.DRYearCal2->DisplayYear());
        EXPECT_EQ(f.DRYearCal2->CurDayColor(), QColor(255, 0, 255));
        EXPECT_EQ(f.DRYearCal2->Color(), f.palette().color(QPalette::HighlightedText));
        EXPECT_TRUE(f.DRYearCal2->Lines());
        EXPECT_EQ(f.DRYearCal2->Border(), boLowered);
        EXPECT_EQ(f.DRYearCal2->MonthColor(), QColor(0, 0, 128));
        EXPECT_EQ(f.DRYearCal2->NumColumns(), 4);
        EXPECT_EQ(f.DRYearCal2->HorzDayGap(), 8);
        // Both scroll bars are off, so a month that did not fit could not be reached; that is why
        // the calendar's size is held against the viewport below.
        EXPECT_EQ(f.ScrollBox1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(f.ScrollBox1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // All twelve months fit the box.
        EXPECT_LE(f.DRYearCal2->width(), f.ScrollBox1->viewport()->width());
        EXPECT_LE(f.DRYearCal2->height(), f.ScrollBox1->viewport()->height());
        return 0;
    });
    TF_Calendario f;
    ui::showModal(f);
    EXPECT_TRUE(ran);
    EXPECT_EQ(ts.messages().count(), 0);
}

TEST_F(CalendarDialog, YearButtonsStepAndReturn)
{
    ts.screens().add<TF_Calendario>([&](TF_Calendario& f) {
        // The steps build on one another: two back from 2025 reach 2023, the middle button returns
        // to 2025, and two forward reach 2027. Its caption stays 2025 throughout, since it names
        // the year to return to and not the one shown.
        const struct { QToolButton* button; int year; } steps[] = {
            {f.SB_Anterior, 2024}, {f.SB_Anterior, 2023}, {f.SB_Atual, 2025},
            {f.SB_Proximo, 2026}, {f.SB_Proximo, 2027}, {f.SB_Atual, 2025},
        };
        for (const auto& s : steps) {
            s.button->click();
            EXPECT_EQ(f.DRYearCal2->Year(), s.year) << str(s.button->objectName());
            EXPECT_EQ(str(f.SB_Atual->text()), "2025");
        }
        EXPECT_TRUE(f.isVisible());
        f.BB_Fechar->click();
        // The dialog is already hidden when click() returns, while the script is still running.
        EXPECT_FALSE(f.isVisible());
        return 0;
    });
    TF_Calendario f;
    ui::showModal(f);
}

TEST_F(CalendarDialog, TheLoginDateNotTheWorkstationDate)
{
    // The label's weekday is worked out from the login date, and the dates include a leap day and
    // both ends of a year.
    const struct { const char* login; int year; const char* label; } cases[] = {
        {"01/01/1999", 1999, " sexta-feira, 1  janeiro  1999"},
        {"29/02/2000", 2000, " terça-feira, 29  fevereiro  2000"},
        {"31/12/2030", 2030, " terça-feira, 31  dezembro  2030"},
    };
    for (const auto& c : cases) {
        ts.session().constantes().EDataServ = QString::fromUtf8(c.login);
        // The lambda holds c by reference, which is good for the length of this pass: the dialog
        // is built and shown before the loop moves on.
        ts.screens().add<TF_Calendario>([&](TF_Calendario& f) {
            EXPECT_EQ(f.DRYearCal2->Year(), c.year);
            EXPECT_EQ(str(f.Label1->text()), c.label);
            // Going forward and then back must land on the login year again, so the return button
            // cannot be reading the workstation's clock.
            f.SB_Proximo->click();
            f.SB_Atual->click();
            EXPECT_EQ(f.DRYearCal2->Year(), c.year);
            return 0;
        });
        TF_Calendario f;
        ui::showModal(f);
    }
}

TEST_F(CalendarDialog, HintsFollowTheSessionLanguage)
{
    // The hints exist for languages 1 to 3, and any other value leaves all three empty. The
    // trailing space in the Spanish "Año anterior. " is part of the expected text.
    const struct { const char* language; const char* previous; const char* current; const char* next; } cases[] = {
        {"1", "Ano Anterior.", "Ano Atual.", "Próximo Ano."},
        {"2", "Previous Year.", "Current Year.", "Next Year."},
        {"3", "Año anterior. ", "Año actual.", "El próximo Año."},
        {"4", "", "", ""},
        {"0", "", "", ""},
    };
    for (const auto& c : cases) {
        // The language is set before the dialog is constructed, and a new dialog is built for each
        // case.
        ts.session().constantes().EdTraducao = QString::fromUtf8(c.language);
        ts.screens().add<TF_Calendario>([&](TF_Calendario& f) {
            EXPECT_EQ(str(f.SB_Anterior->toolTip()), c.previous) << c.language;
            EXPECT_EQ(str(f.SB_Atual->toolTip()), c.current) << c.language;
            EXPECT_EQ(str(f.SB_Proximo->toolTip()), c.next) << c.language;
            return 0;
        });
        TF_Calendario f;
        ui::showModal(f);
    }
}

TEST_F(CalendarDialog, CaptionFollowsTheDictionary)
{
    // Two settings are in play: the translator counts 0 for Portuguese, 1 for English and 2 for
    // Spanish, while in EdTraducao "2" means English.
    ts.session().translator().setLanguage(1);
    ts.session().constantes().EdTraducao = QStringLiteral("2");
    TF_Calendario f;
    EXPECT_EQ(str(f.windowTitle()), "Calendar");
    EXPECT_EQ(str(f.BB_Fechar->toolTip()), "Close");
    // The dialog already exists when the language changes, so the title is translated again on the
    // spot. EdTraducao stays "2" meanwhile, which shows that the title follows the translator
    // alone.
    ts.session().translator().setLanguage(2);
    EXPECT_EQ(str(f.windowTitle()), "Calendario");
    ts.session().translator().setLanguage(0);
    EXPECT_EQ(str(f.windowTitle()), "Calendário");
}

TEST_F(CalendarDialog, UnreadableLoginDateShowsTheConversionError)
{
    ts.session().constantes().EDataServ = QStringLiteral("EDataServ");
    TF_Calendario f;
    ui::showModal(f);
    // The failed conversion reaches the user as one message and does not escape as an exception
    // from the constructor or showModal. The count is asserted first because the lines after it
    // read that message.
    ASSERT_EQ(ts.messages().count(), 1);
    EXPECT_EQ(str(ts.messages().lastText()), "'EDataServ' is not a valid date");
    EXPECT_EQ(ts.messages().shown()[0].kind, 1);
}

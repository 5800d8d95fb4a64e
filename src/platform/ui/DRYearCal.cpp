/*
 * Draws the twelve months of a year and translates mouse points back into dates. Every position
 * comes from the font's digit width and text height, the four gaps and the column count, and
 * DateAt undoes the arithmetic that paintMonth and DayPosition apply, so these must change
 * together. Setters go through assign to changed, which refits the widget and repaints it. A press
 * stores its date in selected_, which the handlers and the marker then use until another press
 * replaces it.
 */
#include "platform/ui/DRYearCal.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// One-pixel lines, both ends included (exactly the pixels the frames own).
void hLine(QPainter& p, int x1, int x2, int y, const QColor& c)
{
    // Both ends are painted, hence the + 1: from 3 to 5 is three pixels. A reversed range draws
    // nothing.
    if (x2 >= x1)
        p.fillRect(QRect(x1, y, x2 - x1 + 1, 1), c);
}

void vLine(QPainter& p, int x, int y1, int y2, const QColor& c)
{
    if (y2 >= y1)
        p.fillRect(QRect(x, y1, 1, y2 - y1 + 1), c);
}

// A one-pixel 3-D frame just inside the rectangle from (l, t) to (r, b),
// right and bottom excluded: `top` on the top and left edges, `bottom` on the
// bottom and right edges.
void frame3D(QPainter& p, int l, int t, int r, int b, const QColor& top, const QColor& bottom)
{
    hLine(p, l, r - 1, t, top);
    vLine(p, l, t, b - 1, top);
    // Drawn after the top and left edges, so the top right and bottom left corners take the
    // `bottom` colour.
    vLine(p, r - 1, t, b - 1, bottom);
    hLine(p, l, r - 1, b - 1, bottom);
}

void drawTextAt(QPainter& p, const QFontMetrics& fm, int x, int y, const QString& s)
{
    // (x, y) is the top-left corner of the text cell, where text is placed.
    p.drawText(QPoint(x, y + fm.ascent()), s);
}

} // namespace

TDRYearCal::TDRYearCal(QWidget* parent) : QWidget(parent)
{
    // Taken from the palette once; afterwards only setColor changes the background.
    color_ = palette().color(QPalette::Window);
    // Qt no longer clears the background before a paint, so paintCalendar has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    fixSize();
}

// ---- properties ----------------------------------------------------------

template <class T>
void TDRYearCal::assign(T& field, const T& value)
{
    // An unchanged value costs neither a resize nor a repaint.
    if (field == value)
        return;
    field = value;
    changed();
}

void TDRYearCal::changed()
{
    // The size comes first, as the new value may alter it; update is still needed for changes such
    // as a colour, which leave the size as it was.
    fixSize();
    update();
}

void TDRYearCal::setYear(int value)
{
    // The century is added before assign compares, so setting 97 while 1997 is shown changes
    // nothing.
    if (value < 100)
        value += 1900;
    assign(year_, value);
}

void TDRYearCal::setNumColumns(int value)
{
    // Rows() divides 12 by this number without remainder. Five columns, for example, would give
    // two rows and room for only ten months.
    if (value == 1 || value == 2 || value == 3 || value == 4 || value == 6)
        assign(numColumns_, value);
}

void TDRYearCal::setVertDayGap(int value)
{
    if (value >= 0 && value <= 50)
        assign(vertDayGap_, value);
}

void TDRYearCal::setHorzDayGap(int value)
{
    if (value >= 1 && value <= 255)
        assign(horzDayGap_, value);
}

void TDRYearCal::setVertMonthGap(int value)
{
    if (value >= 2 && value <= 255)
        assign(vertMonthGap_, value);
}

void TDRYearCal::setHorzMonthGap(int value)
{
    if (value >= 2 && value <= 255)
        assign(horzMonthGap_, value);
}

void TDRYearCal::setDisplayYear(bool value) { assign(displayYear_, value); }
void TDRYearCal::setLines(bool value) { assign(lines_, value); }
void TDRYearCal::setCtl3D(bool value) { assign(ctl3D_, value); }
void TDRYearCal::setBorder(TDRBorder value) { assign(border_, value); }
void TDRYearCal::setColor(const QColor& value) { assign(color_, value); }
void TDRYearCal::setFontColor(const QColor& value) { assign(fontColor_, value); }
void TDRYearCal::setMonthColor(const QColor& value) { assign(monthColor_, value); }
void TDRYearCal::setWeekColor(const QColor& value) { assign(weekColor_, value); }
void TDRYearCal::setSundayColor(const QColor& value) { assign(sundayColor_, value); }
void TDRYearCal::setSaturdayColor(const QColor& value) { assign(saturdayColor_, value); }
void TDRYearCal::setCurDayColor(const QColor& value) { assign(curDayColor_, value); }
void TDRYearCal::setLineColor(const QColor& value) { assign(lineColor_, value); }

void TDRYearCal::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // Digit width and text height come from the font, so a new font moves every position and
    // changes the control's size.
    if (e->type() == QEvent::FontChange)
        changed();
}

// ---- calendar arithmetic -------------------------------------------------

bool TDRYearCal::IsLeapYear(int year)
{
    // 1996 and 2000 are leap years, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int TDRYearCal::DaysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && IsLeapYear(year))
        return 29;
    return days[month - 1];
}

// The remainder turns Qt's Sunday 7 into 0, and adding 1 gives Sunday 1 to Saturday 7. January
// 1997 began on a Wednesday, which is 3 in Qt and 4 here.
int TDRYearCal::FirstWeekday(int month) const
{
    // Qt counts Monday 1 .. Sunday 7; the calendar's weeks start on Sunday.
    return QDate(year_, month, 1).dayOfWeek() % 7 + 1;
}

// ---- geometry ------------------------------------------------------------

int TDRYearCal::DigitWidth() const
{
    return fontMetrics().horizontalAdvance(QLatin1Char('0'));
}

int TDRYearCal::CellHeight() const
{
    return fontMetrics().height();
}

int TDRYearCal::MonthWidth() const
{
    // Seven columns of two digits, each followed by a day gap, then the month gap. With a digit
    // width of 7 and the default gaps this is 98 + 56 + 10 = 164.
    return 14 * DigitWidth() + 7 * horzDayGap_ + horzMonthGap_;
}

int TDRYearCal::MonthHeight() const
{
    // Eight lines: the month name, the weekday letters and up to six weeks. A 31-day month that
    // starts on a Saturday needs all six.
    return 8 * (vertDayGap_ + CellHeight()) + vertMonthGap_;
}

int TDRYearCal::CalcWidth() const
{
    // Ends where a further separator would stand, at numColumns_ * MonthWidth() plus the offX of
    // paintCalendar. With a month width of 164 and the defaults this is 656 + 5 - 9 = 652.
    return numColumns_ * MonthWidth() + horzMonthGap_ / 2 - (horzMonthGap_ + horzDayGap_) / 2;
}

int TDRYearCal::CalcHeight() const
{
    // Leaves vertMonthGap_ / 2 below the last text line, the same as above the first. With a text
    // height of 15 and the defaults, three rows of 128 give 384.
    return Rows() * MonthHeight() + 2 * (vertMonthGap_ / 2) - vertMonthGap_ - vertDayGap_;
}

QSize TDRYearCal::sizeHint() const
{
    return QSize(CalcWidth(), CalcHeight());
}

void TDRYearCal::fixSize()
{
    const QSize s = sizeHint();
    // paintEvent calls this on every paint, so the size is set only when it really differs.
    if (minimumSize() != s || maximumSize() != s || size() != s)
        setFixedSize(s);
}

QPoint TDRYearCal::MonthOrigin(int month) const
{
    // Months fill the grid row by row: with four columns, month 6 has column 5 % 4 = 1 and row 5 /
    // 4 = 1, the second of each.
    return QPoint(horzMonthGap_ / 2 + ((month - 1) % numColumns_) * MonthWidth(),
                  vertMonthGap_ / 2 + ((month - 1) / numColumns_) * MonthHeight());
}

QPoint TDRYearCal::WeekLetterPosition(int month, int column) const
{
    const QPoint o = MonthOrigin(month);
    const int dw = DigitWidth();
    // One digit width to the right puts the letter above the units of the two-digit days.
    return QPoint(o.x() + dw + column * (2 * dw + horzDayGap_), o.y() + CellHeight() + vertDayGap_);
}

QPoint TDRYearCal::DayPosition(int month, int day) const
{
    const QPoint o = MonthOrigin(month);
    const int dw = DigitWidth();
    // Counts cells from the Sunday of the first week, starting at 0. In January 1997 (first
    // weekday 4) day 1 has index 3, a Wednesday in week 0, and day 31 has index 33, column 5 of
    // week 4.
    const int index = day + FirstWeekday(month) - 2;
    const int column = index % 7;
    const int week = index / 7;
    return QPoint(o.x() + column * (2 * dw + horzDayGap_) + (day < 10 ? dw : 0),
                  o.y() + (week + 2) * (CellHeight() + vertDayGap_));
}

// With digit width 7, text height 15 and the defaults, the point (300, 100) gives xx 304, column 1
// and weekday 135 / 22 = 6, then row 0 and week 96 / 15 - 2 = 4. That is February, which in 1997
// began on a Saturday, so the day is 6 + 28 - 7 + 2 = 29, clamped to 28.
QDate TDRYearCal::DateAt(int x, int y) const
{
    const int mw = MonthWidth();
    const int mh = MonthHeight();
    const int dw = DigitWidth();
    // Adding half a day gap shares the space between two days equally between them.
    const int xx = x + horzDayGap_ / 2;
    const int column = xx / mw;
    const int weekday = std::clamp(((xx % mw) - horzMonthGap_ / 2) / (2 * dw + horzDayGap_), 0, 6);
    const int yy = y + vertDayGap_ / 2;
    const int row = yy / mh;
    // Two lines are taken off for the month name and the weekday letters; the clamp sends points
    // on those lines to the first week.
    const int week = std::clamp(((yy % mh) - vertMonthGap_ / 2) / (vertDayGap_ + CellHeight()) - 2, 0, 5);
    const int month = std::clamp(column + row * numColumns_ + 1, 1, 12);
    int day = weekday + 7 * week - FirstWeekday(month) + 2;
    // Empty cells before the first day or after the last one fall on that day.
    day = std::clamp(day, 1, DaysInMonth(month));
    return QDate(year_, month, day);
}

QRect TDRYearCal::MarkerRect(int month, int day) const
{
    const int dw = DigitWidth();
    const int index = day + FirstWeekday(month) - 2;
    // The marker rows step by the text height alone, without the day gap.
    const int left = horzMonthGap_ / 2 + (index % 7) * (2 * dw + horzDayGap_)
                     + ((month - 1) % numColumns_) * MonthWidth();
    const int top = vertMonthGap_ / 2 + (index / 7 + 2) * CellHeight()
                    + ((month - 1) / numColumns_) * MonthHeight();
    // Both corners belong to the rectangle, so the box is 2 * dw + 3 wide: 17 pixels for a digit
    // width of 7.
    return QRect(QPoint(left - 1, top), QPoint(left + 2 * dw + 1, top + CellHeight()));
}

// ---- drawing -------------------------------------------------------------

void TDRYearCal::paintEvent(QPaintEvent*)
{
    fixSize();
    QPainter p(this);
    paintCalendar(p);
    try {
        // XOR with white inverts the pixels already there, which is why the markers come after the
        // calendar.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        for (const QRect& r : inverted_)
            p.fillRect(r, QColor(0xFF, 0xFF, 0xFF));
    } catch (...) {
        // The marker is a courtesy; the calendar itself is already drawn.
    }
}

void TDRYearCal::paintCalendar(QPainter& p)
{
    p.setFont(font());
    // Read anew at each drawing, so the highlight moves to a new day with the first repaint after
    // midnight.
    today_ = QDate::currentDate();
    const int w = width();
    const int h = height();
    const int mw = MonthWidth();
    const int mh = MonthHeight();
    const QColor light = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);

    p.fillRect(rect(), color_);
    switch (border_) {
    case boSingle:
        frame3D(p, 0, 0, w, h, QColor(0, 0, 0), QColor(0, 0, 0));
        break;
    case boRaised:
        frame3D(p, 0, 0, w, h, light, shadow);
        break;
    case boLowered:
        frame3D(p, 0, 0, w, h, shadow, light);
        break;
    case boNone:
        break;
    }

    const int x0 = horzMonthGap_ / 2;
    const int y0 = vertMonthGap_ / 2;
    // Puts separators midway between the texts of neighbouring months. With digit width 7 and the
    // defaults, the first month's text ends at 151 and the second starts at 169; offX is 5 - 9 =
    // -4, so the line falls on 164 - 4 = 160.
    const int offX = x0 - (horzMonthGap_ + horzDayGap_) / 2;
    const int offY = y0 - (vertMonthGap_ + vertDayGap_) / 2;
    if (lines_) {
        // Framed cells follow the border: raised in a raised control, lowered otherwise. A single
        // border or a control without Ctl3D gets plain lines instead.
        if (ctl3D_ && border_ != boSingle) {
            const bool raised = border_ == boRaised;
            for (int row = 1; row <= Rows(); ++row)
                for (int col = 1; col <= numColumns_; ++col)
                    frame3D(p, (col - 1) * mw + offX, (row - 1) * mh + offY, col * mw + offX, row * mh + offY,
                            raised ? light : shadow, raised ? shadow : light);
            // The outer cells have just drawn on the control's edge; without a border that edge is
            // painted back to the background colour.
            if (border_ == boNone)
                frame3D(p, 0, 0, w, h, color_, color_);
        } else {
            // Only the boundaries between months are drawn, and each line stops one pixel short of
            // the edge to spare the border.
            for (int k = 1; k < numColumns_; ++k)
                vLine(p, k * mw + offX, 1, h - 2, lineColor_);
            for (int k = 1; k < Rows(); ++k)
                hLine(p, 1, w - 2, k * mh + offY - 1, lineColor_);
        }
    }

    int x = x0;
    int y = y0;
    for (int month = 1; month <= 12; ++month) {
        paintMonth(p, month, x, y);
        if (month % numColumns_ == 0) {
            x = x0;
            y += mh;
        } else {
            x += mw;
        }
    }
}

void TDRYearCal::paintMonth(QPainter& p, int month, int x, int y)
{
    const QFontMetrics fm = fontMetrics();
    const int dw = DigitWidth();
    const int ch = CellHeight();
    const int step = 2 * dw + horzDayGap_;
    // Width of the seven columns without the gap after the last, so the year ends flush with
    // Saturday's digits: 98 + 48 = 146 for a digit width of 7.
    const int titleWidth = 14 * dw + 6 * horzDayGap_;
    const QLocale loc = locale();

    p.setPen(monthColor_);
    const QString name = loc.monthName(month, QLocale::LongFormat);
    if (displayYear_) {
        drawTextAt(p, fm, x, y, name);
        const QString year = QString::number(year_);
        drawTextAt(p, fm, x + titleWidth - fm.horizontalAdvance(year), y, year);
    } else {
        drawTextAt(p, fm, x + (titleWidth - fm.horizontalAdvance(name)) / 2, y, name);
    }

    p.setPen(weekColor_);
    for (int i = 0; i < 7; ++i) {
        // Sunday first: Qt numbers it 7.
        const QString letter = loc.dayName(i == 0 ? 7 : i, QLocale::ShortFormat).left(1);
        drawTextAt(p, fm, x + dw + i * step, y + ch + vertDayGap_, letter);
    }

    const int first = FirstWeekday(month);
    const int days = DaysInMonth(month);
    for (int day = 1; day <= days; ++day) {
        const int index = day + first - 2;
        const int column = index % 7;
        const int week = index / 7;
        QColor c = fontColor_;
        if (column == 0)
            c = sundayColor_;
        else if (column == 6)
            c = saturdayColor_;
        // Tested last, so today's colour wins over those of Sunday and Saturday.
        if (today_.year() == year_ && today_.month() == month && today_.day() == day)
            c = curDayColor_;
        p.setPen(c);
        // The same arithmetic as in DayPosition; single digits move one digit width right to line
        // up with the units.
        drawTextAt(p, fm, x + column * step + (day < 10 ? dw : 0), y + (week + 2) * (ch + vertDayGap_),
                   QString::number(day));
    }
}

// ---- mouse ---------------------------------------------------------------

void TDRYearCal::toggleMarker(const QDate& date)
{
    if (!date.isValid())
        return;
    try {
        const QRect r = MarkerRect(date.month(), date.day());
        // A box is recognised by its exact rectangle: a second call for the same day finds it and
        // removes it, which restores the day's look.
        const int i = inverted_.indexOf(r);
        if (i >= 0)
            inverted_.remove(i);
        else
            inverted_.append(r);
        update(r);
    } catch (...) {
        // A marker that cannot be drawn is simply not shown.
    }
}

void TDRYearCal::buttonDown(QMouseEvent* e, bool doubleClick)
{
    const QPoint pt = e->position().toPoint();
    // Without a handler for press, click or double click no date is computed, no marker appears
    // and selected_ keeps its value.
    const bool want = wantsDate();
    // Stored before any handler runs, since each of them is given selected_.
    if (want)
        selected_ = DateAt(pt.x(), pt.y());
    if (doubleClick && OnDblClick)
        OnDblClick(this, selected_);
    if (want && e->button() == Qt::LeftButton)
        toggleMarker(selected_);
    if (OnMouseDown)
        OnMouseDown(this, e->button(), e->modifiers(), pt.x(), pt.y(), selected_);
}

void TDRYearCal::mousePressEvent(QMouseEvent* e)
{
    // A press of any other button also cancels a click that is still pending.
    clickPending_ = e->button() == Qt::LeftButton;
    buttonDown(e, false);
}

void TDRYearCal::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second press of a double click is not a click of its own.
    clickPending_ = false;
    // Just the left button counts as a double click; another button goes through the ordinary
    // press handling.
    buttonDown(e, e->button() == Qt::LeftButton);
}

void TDRYearCal::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint pt = e->position().toPoint();
    if (e->button() == Qt::LeftButton) {
        // Letting go outside the control gives up the click, though the marker is still taken back
        // below.
        const bool click = clickPending_ && rect().contains(pt);
        clickPending_ = false;
        if (click && OnClick)
            OnClick(this, selected_);
        // Takes back the marker set by the press. It uses selected_ and not the release point, so
        // the same box is restored even if the mouse has moved to another day.
        if (wantsDate())
            toggleMarker(selected_);
    }
    if (OnMouseUp)
        OnMouseUp(this, e->button(), e->modifiers(), pt.x(), pt.y(), selected_);
}

#pragma once
// The year calendar control: the twelve months of one year in a grid, Sundays,
// Saturdays and today in their own colours, and the date under the mouse for
// the program's mouse handlers. It paints itself and fixes its own size from
// its font, gaps and column count; the user cannot size it.
#include <QColor>
#include <QDate>
#include <QPoint>
#include <QRect>
#include <QVector>
#include <QWidget>

#include <functional>

class QPainter;

enum TDRBorder { boNone, boSingle, boRaised, boLowered };

// Mouse handler: sender, button, modifier keys, position, date under the mouse.
using TMyMouseEvent = std::function<void(QObject* Sender, Qt::MouseButton Button,
                                         Qt::KeyboardModifiers Shift, int X, int Y,
                                         const QDate& SelectedDate)>;
// Click handler: sender and the date under the mouse.
using TMyNotifyEvent = std::function<void(QObject* Sender, const QDate& SelectedDate)>;

class TDRYearCal : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Year READ Year WRITE setYear)
    Q_PROPERTY(int NumColumns READ NumColumns WRITE setNumColumns)
    Q_PROPERTY(int VertDayGap READ VertDayGap WRITE setVertDayGap)
    Q_PROPERTY(int HorzDayGap READ HorzDayGap WRITE setHorzDayGap)
    Q_PROPERTY(int VertMonthGap READ VertMonthGap WRITE setVertMonthGap)
    Q_PROPERTY(int HorzMonthGap READ HorzMonthGap WRITE setHorzMonthGap)
    Q_PROPERTY(bool DisplayYear READ DisplayYear WRITE setDisplayYear)
    Q_PROPERTY(bool Lines READ Lines WRITE setLines)
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE setCtl3D)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE setFontColor)
    Q_PROPERTY(QColor MonthColor READ MonthColor WRITE setMonthColor)
    Q_PROPERTY(QColor WeekColor READ WeekColor WRITE setWeekColor)
    Q_PROPERTY(QColor SundayColor READ SundayColor WRITE setSundayColor)
    Q_PROPERTY(QColor SaturdayColor READ SaturdayColor WRITE setSaturdayColor)
    Q_PROPERTY(QColor CurDayColor READ CurDayColor WRITE setCurDayColor)
    Q_PROPERTY(QColor LineColor READ LineColor WRITE setLineColor)

public:
    explicit TDRYearCal(QWidget* parent = nullptr);

    // A value below 100 means a year of the 1900s (24 is 1924).
    int Year() const { return year_; }
    void setYear(int value);
    // 1, 2, 3, 4 or 6 (the ones that divide the twelve months evenly); any
    // other value is refused and the control keeps its columns.
    int NumColumns() const { return numColumns_; }
    void setNumColumns(int value);
    // The gaps are bytes; a value outside its range is refused.
    int VertDayGap() const { return vertDayGap_; }   // 0 to 50
    void setVertDayGap(int value);
    int HorzDayGap() const { return horzDayGap_; }   // 1 or more
    void setHorzDayGap(int value);
    int VertMonthGap() const { return vertMonthGap_; } // 2 or more
    void setVertMonthGap(int value);
    int HorzMonthGap() const { return horzMonthGap_; } // 2 or more
    void setHorzMonthGap(int value);

    bool DisplayYear() const { return displayYear_; }
    void setDisplayYear(bool value);
    bool Lines() const { return lines_; }
    void setLines(bool value);
    bool Ctl3D() const { return ctl3D_; }
    void setCtl3D(bool value);
    TDRBorder Border() const { return border_; }
    void setBorder(TDRBorder value);

    // Background of the whole control.
    QColor Color() const { return color_; }
    void setColor(const QColor& value);
    // Colour of the ordinary days (the font's colour).
    QColor FontColor() const { return fontColor_; }
    void setFontColor(const QColor& value);
    QColor MonthColor() const { return monthColor_; }
    void setMonthColor(const QColor& value);
    QColor WeekColor() const { return weekColor_; }
    void setWeekColor(const QColor& value);
    QColor SundayColor() const { return sundayColor_; }
    void setSundayColor(const QColor& value);
    QColor SaturdayColor() const { return saturdayColor_; }
    void setSaturdayColor(const QColor& value);
    QColor CurDayColor() const { return curDayColor_; }
    void setCurDayColor(const QColor& value);
    QColor LineColor() const { return lineColor_; }
    void setLineColor(const QColor& value);

    // Raised only when assigned.
    TMyMouseEvent OnMouseDown;
    TMyMouseEvent OnMouseUp;
    TMyNotifyEvent OnClick;
    TMyNotifyEvent OnDblClick;

    // The date of the last button press that computed one (null before).
    QDate SelectedDate() const { return selected_; }
    // The workstation's date at the last drawing (null before the first).
    QDate Today() const { return today_; }

    // Geometry, from the font and the gaps, as the drawing uses it.
    int DigitWidth() const;  // width of "0"
    int CellHeight() const;  // height of "0"
    int MonthWidth() const;  // one month cell, gaps included
    int MonthHeight() const;
    int Rows() const { return 12 / numColumns_; }
    int CalcWidth() const;   // the width the control gives itself
    int CalcHeight() const;  // the height the control gives itself
    // Top-left corner where a month starts (month name line).
    QPoint MonthOrigin(int month) const;
    // Top-left corner of a day's text in the shown year; a single-digit day
    // stands one digit to the right so that it lines up with the units of
    // the two-digit days.
    QPoint DayPosition(int month, int day) const;
    // Top-left corner of the weekday letter of a column (0 Sunday .. 6 Saturday).
    QPoint WeekLetterPosition(int month, int column) const;
    // The date under a point of the control, always a valid day of the shown
    // year (points between days fall on the nearest day of their month).
    QDate DateAt(int x, int y) const;
    // The box the selection marker inverts over a day of the shown year.
    QRect MarkerRect(int month, int day) const;

    // Weekday of the first day of a month of the shown year, Sunday = 1.
    int FirstWeekday(int month) const;
    int DaysInMonth(int month) const { return DaysInMonth(year_, month); }
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void changed();
    void fixSize();
    bool wantsDate() const { return OnMouseDown || OnClick || OnDblClick; }
    void toggleMarker(const QDate& date);
    void buttonDown(QMouseEvent* e, bool doubleClick);
    void paintCalendar(QPainter& p);
    void paintMonth(QPainter& p, int month, int x, int y);
    template <class T>
    void assign(T& field, const T& value);

    int year_ = 1997;
    int numColumns_ = 4;
    int vertDayGap_ = 0;
    int horzDayGap_ = 8;
    int vertMonthGap_ = 8;
    int horzMonthGap_ = 10;
    bool displayYear_ = false;
    bool lines_ = true;
    bool ctl3D_ = true;
    TDRBorder border_ = boLowered;
    QColor color_;
    QColor fontColor_ = QColor(0, 0, 0);
    QColor monthColor_ = QColor(0, 0, 0x80);    // navy
    QColor weekColor_ = QColor(0x80, 0, 0);     // maroon
    QColor sundayColor_ = QColor(0xFF, 0, 0);   // red
    QColor saturdayColor_ = QColor(0, 0, 0);    // black
    QColor curDayColor_ = QColor(0, 0, 0xFF);   // blue
    QColor lineColor_ = QColor(0, 0, 0);        // black

    QDate today_;
    QDate selected_;
    bool clickPending_ = false;
    // Day boxes currently inverted; inverting one twice restores it.
    QVector<QRect> inverted_;
};

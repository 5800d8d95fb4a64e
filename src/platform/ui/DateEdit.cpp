#include "platform/ui/DateEdit.h"

#include "platform/text/Format.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace ui {

DateEdit::DateEdit(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    setMinimumDate(emptyDate());
    // A special value text only shows when it is not empty.
    setSpecialValueText(QStringLiteral(" "));
    setDate(emptyDate());
}

bool DateEdit::isEmpty() const
{
    return date() <= emptyDate();
}

QDate DateEdit::value() const
{
    return isEmpty() ? QDate() : date();
}

void DateEdit::setValue(const QDate& d)
{
    setDate(d.isValid() ? d : emptyDate());
}

QString DateEdit::dateText() const
{
    return text::formatDate(value());
}

void DateEdit::setDateText(const QString& t)
{
    setValue(text::parseDate(t));
}

void DateEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const bool digit = plain && typed.size() == 1 && typed.at(0).isDigit();
    // The empty date shows as a blank that takes no keys. A digit typed into
    // it starts a date on 1st January of this year, with the day selected, so
    // the digits fill day, month and year as in a filled edit (January has
    // every day a typed day can be).
    if (digit && isEmpty() && !isReadOnly()) {
        setDate(QDate(QDate::currentDate().year(), 1, 1));
        setCurrentSection(QDateTimeEdit::DaySection);
        lineEdit()->setSelection(0, 2);
    }
    // A section whose digits are all typed moves on to the next by itself;
    // the "/" the user types after it is that same move, not one more (else
    // "30/11/2026" would put the month into the year).
    if (plain && typed == QLatin1String("/") && movedOn_) {
        movedOn_ = false;
        event->accept();
        return;
    }
    const Section before = currentSection();
    QDateEdit::keyPressEvent(event);
    movedOn_ = digit && currentSection() != before;
}

void DateEdit::mousePressEvent(QMouseEvent* event)
{
    movedOn_ = false;
    QDateEdit::mousePressEvent(event);
    calendarAtTodayWhenEmpty();
}

void DateEdit::calendarAtTodayWhenEmpty()
{
    if (!isEmpty() || !calendarPopup())
        return;
    QCalendarWidget* calendar = calendarWidget();
    // Only the page turns: selecting today would pick it as the edit's date.
    if (calendar && calendar->isVisible()) {
        const QDate today = QDate::currentDate();
        calendar->setCurrentPage(today.year(), today.month());
    }
}

void DateEdit::clear()
{
    setDate(emptyDate());
}

} // namespace ui

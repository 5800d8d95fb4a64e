#include "platform/ui/DateEdit.h"

#include "platform/text/Format.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>

#include <utility>

namespace ui {

DateEdit::DateEdit(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    setMinimumDate(emptyDate());
    // A special value text only shows when it is not empty.
    setSpecialValueText(QStringLiteral(" "));
    setDate(emptyDate());
    // The spin box's own check would put the held date back over a date
    // being typed ("15/__/____"); DateTyping decides what the text may be.
    lineEdit()->setValidator(nullptr);
    typeMenuPaste(
        *lineEdit(), [this] { return !isReadOnly(); },
        [this] { typing_.paste(*lineEdit(), [this](const QString& text, int cursor) { showTyped(text, cursor); }); });
}

QString DateEdit::heldText() const
{
    return date() <= emptyDate() ? specialValueText() : date().toString(displayFormat());
}

bool DateEdit::typing() const
{
    return lineEdit()->text() != heldText();
}

bool DateEdit::isEmpty() const
{
    return date() <= emptyDate() || typing();
}

QDate DateEdit::value() const
{
    return isEmpty() ? QDate() : date();
}

void DateEdit::setValue(const QDate& d)
{
    typing_.reset();
    typed_ = false;
    setDate(d.isValid() ? d : emptyDate());
    // Setting the date it already holds leaves a typed text in place.
    if (typing())
        lineEdit()->setText(heldText());
}

QString DateEdit::dateText() const
{
    return typing() ? lineEdit()->text().trimmed() : text::formatDate(value());
}

void DateEdit::setDateText(const QString& t)
{
    setValue(text::parseDate(t));
}

void DateEdit::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly()) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    if (typing_.keyEvent(*event, *lineEdit(), [this](const QString& text, int cursor) { showTyped(text, cursor); }))
        return;
    const bool moves = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right || event->key() == Qt::Key_Home
        || event->key() == Qt::Key_End;
    if (typing() && moves && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        // Within a date being typed the cursor moves as in any line edit; the
        // spin box would first put the date held back.
        const QSignalBlocker quiet(lineEdit());
        QApplication::sendEvent(lineEdit(), event);
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void DateEdit::showTyped(const QString& text, int cursor)
{
    QLineEdit* line = lineEdit();
    if (!typed_) {
        typed_ = true;
        before_ = this->date();
    }
    const QDate date = text::parseDate(text);
    if (text.isEmpty() || (date.isValid() && date > emptyDate())) {
        setDate(text.isEmpty() ? emptyDate() : date);
        if (typing())
            line->setText(heldText());
    } else {
        // Not a date (yet): it stays shown, past the spin box, which would
        // put the date held back over it.
        const QSignalBlocker quiet(line);
        line->setText(text);
    }
    const QSignalBlocker quiet(line);
    line->setCursorPosition(text.isEmpty() ? 0 : cursor);
}

void DateEdit::mousePressEvent(QMouseEvent* event)
{
    typing_.reset();
    QDateEdit::mousePressEvent(event);
    calendarAtTodayWhenEmpty();
}

void DateEdit::focusInEvent(QFocusEvent* event)
{
    // Entered backwards the spin box would select the year alone, and a
    // whole date typed on entering would go into the year: it is entered as
    // forwards, with the day selected.
    if (event->reason() == Qt::BacktabFocusReason) {
        QFocusEvent forwards(event->type(), Qt::TabFocusReason);
        QDateEdit::focusInEvent(&forwards);
        return;
    }
    QDateEdit::focusInEvent(event);
}

void DateEdit::focusOutEvent(QFocusEvent* event)
{
    typing_.reset();
    const bool typed = typing() && !isReadOnly();
    const QString shown = lineEdit()->text();
    const int cursor = lineEdit()->cursorPosition();
    QDateEdit::focusOutEvent(event); // shows the date held
    if (focusStaysAround(event->reason())) {
        // Another window (a message of the screen, another program) or the
        // calendar took the keys: the text waits for the user to come back.
        if (typed)
            showTyped(shown, cursor);
        return;
    }
    const bool wasTyped = std::exchange(typed_, false);
    if (!typed)
        return;
    text::DateRefusal why = text::DateRefusal::None;
    const QDate left = DateTyping::leftDate(shown, &why);
    if (left.isValid() && left > emptyDate()) {
        setDate(left); // a two-digit year completed
        return;
    }
    // No date: the one held before the typing began, not one the keys
    // passed through on the way ("01/11/2026" on the way to "01/13/2026").
    if (wasTyped)
        setDate(before_);
    tellNotADate(this, why == text::DateRefusal::YearDigits ? why : text::DateRefusal::NotADate);
}

bool DateEdit::focusNextPrevChild(bool next)
{
    // The spin box would move between the day, the month and the year.
    return QWidget::focusNextPrevChild(next);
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
    setValue(QDate());
}

} // namespace ui

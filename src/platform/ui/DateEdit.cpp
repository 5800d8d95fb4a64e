#include "platform/ui/DateEdit.h"

#include "platform/text/Format.h"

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

void DateEdit::clear()
{
    setDate(emptyDate());
}

} // namespace ui

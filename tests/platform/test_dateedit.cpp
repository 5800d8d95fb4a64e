// The date edit: "dd/MM/yyyy" and the empty date.
#include "platform/ui/DateEdit.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(DateEdit, EmptyDateAndDateTexts)
{
    ui::DateEdit e;
    EXPECT_TRUE(e.isEmpty()) << "a new edit holds no date";
    EXPECT_EQ(e.dateText(), QString());
    EXPECT_TRUE(e.value().isNull());
    EXPECT_EQ(e.displayFormat(), QStringLiteral("dd/MM/yyyy"));

    const struct { const char* set; const char* text; } cases[] = {
        {"15/03/2025", "15/03/2025"},
        {"1/2/2024", "01/02/2024"},
        {"29/02/2024", "29/02/2024"},
        {"", ""},
        {"31/02/2025", ""},
        {"2025-03-15", ""},
        {"01/01/1900", ""}, // the program's "no date"
        {"02/01/1900", "02/01/1900"},
    };
    for (const auto& c : cases) {
        e.setDateText(QStringLiteral("10/10/2010"));
        e.setDateText(QString::fromLatin1(c.set));
        EXPECT_EQ(e.dateText(), QString::fromLatin1(c.text)) << c.set;
        EXPECT_EQ(e.isEmpty(), *c.text == '\0') << c.set;
    }

    e.setValue(QDate(2025, 3, 15));
    EXPECT_EQ(e.value(), QDate(2025, 3, 15));
    EXPECT_EQ(e.text(), QStringLiteral("15/03/2025"));
    e.clear();
    EXPECT_TRUE(e.isEmpty());
    EXPECT_EQ(e.text().trimmed(), QString());
    e.setValue(QDate());
    EXPECT_TRUE(e.isEmpty());
}

namespace {

// A click on the edit's drop-down arrow, as the user opens its calendar.
void abreCalendario(ui::DateEdit& e)
{
    QStyleOptionComboBox opt;
    opt.initFrom(&e);
    opt.editable = true;
    opt.subControls = QStyle::SC_All;
    const QRect seta = e.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, &e);
    QTest::mouseClick(&e, Qt::LeftButton, {}, seta.center());
}

void fechaCalendario()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

} // namespace

// An empty edit takes a date typed from its first key, as a filled one does,
// a "/" after a section its digits filled moving on only once; and its
// calendar opens on this month rather than on the "no date".
TEST(DateEdit, EmptyEditTakesATypedDateAndItsCalendarOpensAtToday)
{
    const struct { const char* before; const char* typed; const char* after; } cases[] = {
        {"", "30/11/2026", "30/11/2026"},
        {"", "05/02/2025", "05/02/2025"},
        {"", "5/2/2025", "05/02/2025"},
        {"", "1/12/2027", "01/12/2027"},
        {"15/03/2025", "31/12/2027", "31/12/2027"}, // emptied below, then typed into
    };
    for (const auto& c : cases) {
        ui::DateEdit e;
        e.show();
        QApplication::setActiveWindow(&e);
        e.setFocus();
        e.setDateText(QString::fromLatin1(c.before));
        e.clear();
        ASSERT_TRUE(e.isEmpty());
        QTest::keyClicks(&e, QString::fromLatin1(c.typed));
        EXPECT_EQ(e.dateText(), QString::fromLatin1(c.after)) << c.before << " + " << c.typed;
        EXPECT_EQ(e.value(), QDate::fromString(QString::fromLatin1(c.after), u"dd/MM/yyyy"_s));
    }

    ui::DateEdit e;
    e.show();
    QApplication::setActiveWindow(&e);
    e.setFocus();
    abreCalendario(e);
    QCalendarWidget* cal = e.calendarWidget();
    ASSERT_NE(cal, nullptr);
    ASSERT_TRUE(cal->isVisible()) << "the click opened the calendar";
    const QDate today = QDate::currentDate();
    EXPECT_EQ(cal->yearShown(), today.year());
    EXPECT_EQ(cal->monthShown(), today.month());
    EXPECT_TRUE(e.isEmpty()) << "opening the calendar picks no date";
    fechaCalendario();
    EXPECT_TRUE(e.isEmpty());

    // The calendar of a filled edit opens at its date.
    e.setValue(QDate(2024, 7, 9));
    abreCalendario(e);
    ASSERT_TRUE(e.calendarWidget()->isVisible());
    EXPECT_EQ(e.calendarWidget()->yearShown(), 2024);
    EXPECT_EQ(e.calendarWidget()->monthShown(), 7);
    fechaCalendario();
    EXPECT_EQ(e.value(), QDate(2024, 7, 9));
}

// The date edit: "dd/MM/yyyy" and the empty date.
#include "DateKeys.h"

#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageDlg.h"
#include "support/AnoFixo.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>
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

// A date already there is typed over as in any desktop date field: over a
// selection, over the whole text, after Home, or after Backspace or Delete,
// entered by Tab or Shift+Tab, the digits give the date typed, and Tab
// leaves the box (a two-digit year is then read in the hundred years around
// this one); a whole date pasted replaces the date wherever the cursor
// stands. A text that is no date holds no date while it is typed, and
// leaving it tells the user and shows the date held before the typing began
// again.
TEST(DateEdit, TypingOverADateGivesTheDateTyped)
{
    const testsupport::AnoFixo ano(2026);
    ui::MessageRecorder messages;
    for (const datekeys::Case& c : datekeys::cases()) {
        SCOPED_TRACE(testing::Message() << c.how << " + " << c.typed);
        QWidget window;
        auto* e = new ui::DateEdit(&window);
        auto* other = new QLineEdit(&window);
        auto* box = new QVBoxLayout(&window);
        box->addWidget(e);
        box->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
        e->setFocus();
        e->setDateText(u"30/11/2026"_s);
        messages.clear();

        c.before(*e, *e->findChild<QLineEdit*>());
        QTest::keyClicks(e, QString::fromLatin1(c.typed));
        if (c.want) {
            EXPECT_EQ(e->dateText(), QString::fromLatin1(c.want));
            EXPECT_EQ(e->value(), QDate::fromString(QString::fromLatin1(c.want), u"dd/MM/yyyy"_s));
        } else {
            EXPECT_TRUE(e->isEmpty()) << "holds no date: " << e->findChild<QLineEdit*>()->text().toStdString();
            EXPECT_FALSE(e->value().isValid());
            EXPECT_NE(e->dateText(), u"30/11/2026"_s) << "the screen reads what is shown, not the old date";
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(other->hasFocus()) << "Tab leaves the box";
        QCoreApplication::processEvents();
        if (const char* left = c.leftDate()) {
            EXPECT_EQ(e->dateText(), QString::fromLatin1(left)) << "after leaving";
            EXPECT_EQ(e->value(), QDate::fromString(QString::fromLatin1(left), u"dd/MM/yyyy"_s));
            EXPECT_EQ(messages.count(), 0);
        } else {
            EXPECT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.lastText(), QString::fromUtf8(c.told()));
            EXPECT_EQ(e->dateText(), u"30/11/2026"_s) << "the date held before the typing comes back";
            EXPECT_EQ(e->value(), QDate(2026, 11, 30));
        }
    }
}

// Shift+Tab leaves a date box backwards as well, after a typed date; and the
// right-click menu's Paste types the clipboard as Ctrl+V does, with nothing
// selected too.
TEST(DateEdit, ShiftTabLeavesAndTheMenuPasteTypes)
{
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* e = new ui::DateEdit(&window);
    auto* box = new QVBoxLayout(&window);
    box->addWidget(before);
    box->addWidget(e);
    window.show();
    QApplication::setActiveWindow(&window);
    e->setFocus();
    e->setDateText(u"30/11/2026"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    QTest::keyClicks(QApplication::focusWidget(), u"15/11/2027"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(before->hasFocus());
    EXPECT_EQ(e->value(), QDate(2027, 11, 15));

    e->setFocus();
    QLineEdit* line = e->findChild<QLineEdit*>();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    ASSERT_FALSE(line->hasSelectedText());
    QApplication::clipboard()->setText(u"07/08/2025"_s);
    datekeys::pasteFromMenu(*line);
    EXPECT_EQ(e->value(), QDate(2025, 8, 7));
}

// A text that is no date, still in the box when a message of the screen takes
// the focus, stays there for the user to mend; a paste is typed as keys.
TEST(DateEdit, ANonDateWaitsForTheUserAndAPasteIsTyped)
{
    ui::MessageRecorder messages;
    QWidget window;
    auto* e = new ui::DateEdit(&window);
    auto* box = new QVBoxLayout(&window);
    box->addWidget(e);
    window.show();
    QApplication::setActiveWindow(&window);
    e->setFocus();
    e->setDateText(u"30/11/2026"_s);
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(e, u"15"_s);
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(e, &away);
    QCoreApplication::processEvents();
    EXPECT_EQ(e->findChild<QLineEdit*>()->text(), u"15/__/____"_s);
    EXPECT_EQ(messages.count(), 0);
    QTest::keyClicks(e, u"/12/2026"_s);
    EXPECT_EQ(e->value(), QDate(2026, 12, 15));

    QApplication::clipboard()->setText(u" 07/08/2025 "_s);
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e->value(), QDate(2025, 8, 7));
    // Letters are refused, the date stays.
    QTest::keyClick(e, Qt::Key_Home);
    QTest::keyClicks(e, u"ab"_s);
    EXPECT_EQ(e->value(), QDate(2025, 8, 7));
    e->setReadOnly(true);
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(e, u"01012020"_s);
    EXPECT_EQ(e->value(), QDate(2025, 8, 7)) << "read-only";
}

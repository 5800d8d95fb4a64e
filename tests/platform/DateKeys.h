// Key sequences a user types into a date box that shows 30/11/2026, and the
// date each must give: shared by the plain date edit and the edit bound to a
// date field, which must type alike. The box stands before another box, and
// two-digit years are read as in 2026 (testsupport::AnoFixo).
#pragma once

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace datekeys {

// Drags the mouse over the characters from..to of the line edit, as a user
// selects part of its text.
inline void dragSelect(QLineEdit& line, int from, int to)
{
    QStyleOptionFrame opt;
    opt.initFrom(&line);
    const QRect r = line.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &line);
    const auto at = [&](int i) {
        return QPoint(r.left() + 2 + line.fontMetrics().horizontalAdvance(line.text().left(i)), r.center().y());
    };
    QTest::mousePress(&line, Qt::LeftButton, {}, at(from));
    QTest::mouseMove(&line, at(to));
    QTest::mouseRelease(&line, Qt::LeftButton, {}, at(to));
}

// A right-click on the line edit, then "Paste" in the menu it opens.
inline void pasteFromMenu(QLineEdit& line)
{
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (a->text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste"))
                a->trigger();
        menu->close();
    });
    const QPoint at = line.rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, line.mapToGlobal(at));
    QApplication::sendEvent(&line, &click);
    QCoreApplication::processEvents(); // a line edit's menu pops up without waiting
}

inline void keys(QWidget& box, Qt::Key key, int times = 1, Qt::KeyboardModifiers mods = {})
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(&box, key, mods);
}

// The messages of a date left refused (two-digit years read in 2026).
inline const char* const kNotADate = "Data inválida.";
inline const char* const kYearDigits = "Data inválida: o ano tem quatro dígitos, ou dois para 1946 a 2045.";

// Pastes `text` as the user does: Ctrl+V, or "Paste" in the right-click menu.
inline void ctrlV(QWidget& box, const char* text)
{
    QApplication::clipboard()->setText(QString::fromUtf8(text));
    keys(box, Qt::Key_V, 1, Qt::ControlModifier);
}
inline void menuPaste(QLineEdit& line, const char* text)
{
    QWidget* box = QApplication::focusWidget();
    QApplication::clipboard()->setText(QString::fromUtf8(text));
    pasteFromMenu(line);
    // The menu gone, the keys go to the box again (the test platform does
    // not give the focus back by itself).
    if (!QApplication::focusWidget() && box) {
        QApplication::setActiveWindow(box->window());
        box->setFocus(Qt::PopupFocusReason);
    }
}

// Leaves the box (the focus in it) for the other box and comes back into it
// with Shift+Tab, or, leaving it backwards, with Tab.
inline void tabIn(bool backwards)
{
    const Qt::KeyboardModifiers out = backwards ? Qt::KeyboardModifiers() : Qt::ShiftModifier;
    keys(*QApplication::focusWidget(), Qt::Key_Tab, 1, out);
    keys(*QApplication::focusWidget(), Qt::Key_Tab, 1, backwards ? Qt::ShiftModifier : Qt::KeyboardModifiers());
}

struct Case {
    const char* how;
    std::function<void(QWidget& box, QLineEdit& line)> before; // keys or mouse before the digits
    const char* typed;
    const char* want; // the date while the box is typed into; "" an empty box; nullptr not a date
    // The date once Tab leaves the box, when it is not `want` (a two-digit
    // year); with neither, the box is refused and the date before comes back.
    const char* left = nullptr;
    bool year = false; // refused for its year's digits
    const char* leftDate() const { return left ? left : want; }
    const char* told() const { return leftDate() ? nullptr : year ? kYearDigits : kNotADate; }
};

inline std::vector<Case> cases()
{
    const auto ctrlA = [](QWidget& b, QLineEdit&) { keys(b, Qt::Key_A, 1, Qt::ControlModifier); };
    const auto home = [](QWidget& b, QLineEdit&) { keys(b, Qt::Key_Home); };
    return {
        {"Home", [](QWidget& b, QLineEdit&) { keys(b, Qt::Key_Home); }, "15/11/2026", "15/11/2026"},
        {"Home, short date", [](QWidget& b, QLineEdit&) { keys(b, Qt::Key_Home); }, "5/2/2025", "05/02/2025"},
        {"Ctrl+A", ctrlA, "15/11/2026", "15/11/2026"},
        {"Ctrl+A, short date", ctrlA, "1/12/2027", "01/12/2027"},
        {"Ctrl+A, Backspace", [](QWidget& b, QLineEdit&) { keys(b, Qt::Key_A, 1, Qt::ControlModifier); keys(b, Qt::Key_Backspace); },
         "29/11/2026", "29/11/2026"},
        {"Ctrl+A, Delete", [](QWidget& b, QLineEdit&) { keys(b, Qt::Key_A, 1, Qt::ControlModifier); keys(b, Qt::Key_Delete); },
         "01/12/2026", "01/12/2026"},
        {"mouse over all", [](QWidget&, QLineEdit& l) { dragSelect(l, 0, 10); }, "15/11/2026", "15/11/2026"},
        {"mouse over the day", [](QWidget&, QLineEdit& l) { dragSelect(l, 0, 2); }, "15", "15/11/2026"},
        {"mouse over the month", [](QWidget&, QLineEdit& l) { dragSelect(l, 3, 5); }, "10", "30/10/2026"},
        {"mouse over the year", [](QWidget&, QLineEdit& l) { dragSelect(l, 6, 10); }, "2025", "30/11/2025"},
        {"End, Backspace x4", [](QWidget& b, QLineEdit&) { keys(b, Qt::Key_End); keys(b, Qt::Key_Backspace, 4); },
         "2022", "30/11/2022"},
        {"End, Backspace x10", [](QWidget& b, QLineEdit&) { keys(b, Qt::Key_End); keys(b, Qt::Key_Backspace, 10); },
         "31/03/2022", "31/03/2022"},
        {"End, Backspace held", [](QWidget& b, QLineEdit&) { keys(b, Qt::Key_End); keys(b, Qt::Key_Backspace, 14); },
         "", ""},
        {"Home, Delete x2", [](QWidget& b, QLineEdit&) { keys(b, Qt::Key_Home); keys(b, Qt::Key_Delete, 2); },
         "28", "28/11/2026"},
        {"Home, Delete x10", [](QWidget& b, QLineEdit&) { keys(b, Qt::Key_Home); keys(b, Qt::Key_Delete, 10); },
         "02/01/2026", "02/01/2026"},
        // Texts that are no date.
        {"mouse over the month, February", [](QWidget&, QLineEdit& l) { dragSelect(l, 3, 5); }, "02", nullptr},
        {"Ctrl+A, a day alone", ctrlA, "15", nullptr},
        {"Home, day 35", [](QWidget& b, QLineEdit&) { keys(b, Qt::Key_Home); }, "35", nullptr},
        // A month that is none after a day that makes a date on the way: the
        // date before the typing comes back, not the one passed through.
        {"Home, month 13", home, "01/13/2026", nullptr},
        // Entered backwards, the box takes a whole date as entered forwards.
        {"entered by Shift+Tab", [](QWidget&, QLineEdit&) { tabIn(true); }, "15/11/2027", "15/11/2027"},
        {"entered by Shift+Tab, short date", [](QWidget&, QLineEdit&) { tabIn(true); }, "1/12/2025", "01/12/2025"},
        {"entered by Tab", [](QWidget&, QLineEdit&) { tabIn(false); }, "15/11/2027", "15/11/2027"},
        // A whole date pasted replaces the date wherever the cursor stands;
        // a part pasted is typed from the cursor as keys are.
        {"End, Ctrl+V", [](QWidget& b, QLineEdit&) { keys(b, Qt::Key_End); ctrlV(b, "07/08/2025"); }, "", "07/08/2025"},
        {"a click in the middle, Ctrl+V", [](QWidget& b, QLineEdit& l) { dragSelect(l, 4, 4); ctrlV(b, "18/12/2025"); }, "",
         "18/12/2025"},
        {"Home, Ctrl+V, short date", [](QWidget& b, QLineEdit&) { keys(b, Qt::Key_Home); ctrlV(b, " 5/3/2025\n"); }, "",
         "05/03/2025"},
        {"End, menu Paste", [](QWidget& b, QLineEdit& l) { keys(b, Qt::Key_End); menuPaste(l, "07/08/2025"); }, "",
         "07/08/2025"},
        {"a click in the middle, menu Paste, two-digit year",
         [](QWidget&, QLineEdit& l) { dragSelect(l, 4, 4); menuPaste(l, "15/03/72"); }, "", nullptr, "15/03/1972"},
        {"End, Ctrl+V, no date", [](QWidget& b, QLineEdit&) { keys(b, Qt::Key_End); ctrlV(b, "31/02/2026"); }, "", nullptr},
        {"mouse over the year, Ctrl+V, a year", [](QWidget& b, QLineEdit& l) { dragSelect(l, 6, 10); ctrlV(b, "2025"); },
         "", "30/11/2025"},
        // Two-digit years: from 80 years before this one to 19 after (1946
        // to 2045 in 2026) once the box is left, however it was entered; the
        // part typed into is typed whole.
        {"Ctrl+A, birth date", ctrlA, "15/03/72", nullptr, "15/03/1972"},
        {"entered by Shift+Tab, birth date", [](QWidget&, QLineEdit&) { tabIn(true); }, "15/03/72", nullptr,
         "15/03/1972"},
        {"mouse over the year, the last year", [](QWidget&, QLineEdit& l) { dragSelect(l, 6, 10); }, "45", nullptr,
         "30/11/2045"},
        {"mouse over the year, the first year", [](QWidget&, QLineEdit& l) { dragSelect(l, 6, 10); }, "46", nullptr,
         "30/11/1946"},
        {"Ctrl+A, two-digit year", ctrlA, "15/02/27", nullptr, "15/02/2027"},
        {"Home, two-digit year", home, "20/12/26", nullptr, "20/12/2026"},
        {"emptied, two-digit year",
         [](QWidget& b, QLineEdit&) { keys(b, Qt::Key_A, 1, Qt::ControlModifier); keys(b, Qt::Key_Backspace); },
         "15/11/26", nullptr, "15/11/2026"},
        {"End, Backspace x4, two digits", [](QWidget& b, QLineEdit&) { keys(b, Qt::Key_End); keys(b, Qt::Key_Backspace, 4); },
         "27", nullptr, "30/11/2027"},
        {"End, Backspace x2", [](QWidget& b, QLineEdit&) { keys(b, Qt::Key_End); keys(b, Qt::Key_Backspace, 2); },
         "27", "30/11/2027"},
        {"mouse over the year, two digits", [](QWidget&, QLineEdit& l) { dragSelect(l, 6, 10); }, "26", nullptr,
         "30/11/2026"},
        // Years of one or three digits are refused for their year.
        {"Ctrl+A, one-digit year", ctrlA, "15/02/2", nullptr, nullptr, true},
        {"Ctrl+A, three-digit year", ctrlA, "15/02/202", nullptr, nullptr, true},
        {"a click inside the year", [](QWidget&, QLineEdit& l) { dragSelect(l, 8, 8); }, "3", nullptr, nullptr, true},
    };
}

} // namespace datekeys

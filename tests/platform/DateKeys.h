// Key sequences a user types into a date box that shows 30/11/2026, and the
// date each must give: shared by the plain date edit and the edit bound to a
// date field, which must type alike.
#pragma once

#include <QApplication>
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

// The messages of a date left refused.
inline const char* const kNotADate = "Data inválida.";
inline const char* const kYearDigits = "Data inválida: o ano tem quatro dígitos, ou dois para 2000 a 2099.";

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
        // Two-digit years: 2000 to 2099 once the box is left, however it
        // was entered; the part typed into is typed whole.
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

// Key sequences a user types into a date box that shows 30/11/2026, and the
// date each must give: shared by the plain date edit and the edit bound to a
// date field, which must type alike.
#pragma once

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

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

inline void keys(QWidget& box, Qt::Key key, int times = 1, Qt::KeyboardModifiers mods = {})
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(&box, key, mods);
}

struct Case {
    const char* how;
    std::function<void(QWidget& box, QLineEdit& line)> before; // keys or mouse before the digits
    const char* typed;
    const char* want; // the date; "" an empty box; nullptr not a date
};

inline std::vector<Case> cases()
{
    const auto ctrlA = [](QWidget& b, QLineEdit&) { keys(b, Qt::Key_A, 1, Qt::ControlModifier); };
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
    };
}

} // namespace datekeys

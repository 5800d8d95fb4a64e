#pragma once
// Keys typed into a box as a clerk types them: one key press per character,
// 'k' standing for the numeric keypad's decimal key (it sends "." on many
// keyboards). A message stops the typing: on the screen it is modal and the
// keys that follow go to it, not to the box.
#include "platform/ui/MessageDlg.h"

#include <QString>
#include <QTest>

namespace testsupport {

inline void typeAsClerk(QWidget* box, const char* keys, const ui::MessageRecorder& messages)
{
    const int before = messages.count();
    for (const char* k = keys; *k; ++k) {
        if (messages.count() > before)
            return;
        if (*k == 'k')
            QTest::keyClick(box, Qt::Key_Period, Qt::KeypadModifier);
        else
            QTest::keyClicks(box, QString(QLatin1Char(*k)));
    }
}

} // namespace testsupport

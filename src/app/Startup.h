#pragma once
// The program's start: one copy per desktop session waiting at its login
// window, the work folder, the splash, the login window and the message loop.
#include <QString>

class QApplication;

// The refusal shown when a copy already waits at its login window.
QString copiaAbertaText();
// True (after the refusal box) when another copy waits at its login window.
bool refuseSecondCopy();
// The second test, run by the login button: a window captioned with the
// installation's instance tag ends the program after an error box.
bool refuseCopyInUse();
int runProgram(QApplication& app);

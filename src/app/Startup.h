#pragma once
// The program's start: one copy per desktop session waiting at its login
// window, the work folder, the splash, the login window and the message loop.
#include <QString>

class QApplication;

// The refusal shown when a copy already waits at its login window.
QString copiaAbertaText();
// True (after the refusal box) when another copy waits at its login window.
bool refuseSecondCopy();
int runProgram(QApplication& app);

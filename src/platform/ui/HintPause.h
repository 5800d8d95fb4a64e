#pragma once
// Hints stay up for the program's fixed hint pause, not Qt's
// length-dependent few seconds.
class QApplication;

namespace ui {

// Every widget's tool tip stays visible `msecs` (the program uses 15000)
// unless the mouse leaves the widget. Calling it again changes the time.
// A widget with its own toolTipDuration keeps it.
void installHintPause(QApplication& app, int msecs);

} // namespace ui

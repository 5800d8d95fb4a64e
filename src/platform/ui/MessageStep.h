#pragma once
// For tests that play two workstations: a step run when the coming message
// is recorded, while its question waits for the answer, so another
// workstation can act between what a screen read and what it writes.
#include <functional>

namespace ui {

// `step` runs once, at the next message a MessageRecorder records, before
// that message takes its queued answer.
void runAtNextMessage(std::function<void()> step);

} // namespace ui

#pragma once
// The harness's check that tests do not leak into each other: the program's
// own screen registrations are made before the first test, and after every
// test the process-wide state a test may change (screen registrations,
// installed services, the message recorder and scripted screens, the
// current session, settings of the process) is compared with the state at
// the start. A test that left it changed fails, and the state is put back.
#include <QStringList>

#include <memory>

namespace testsupport {

struct ProcessState;

// The process-wide state as it was when the snapshot was taken.
class ProcessSnapshot {
public:
    ProcessSnapshot();
    ~ProcessSnapshot();
    ProcessSnapshot(const ProcessSnapshot&) = delete;
    ProcessSnapshot& operator=(const ProcessSnapshot&) = delete;

    // What differs now, one entry each ("screen registration TF_X", "mail
    // service", "message recorder", ...); empty when nothing does.
    QStringList changes() const;
    // Puts the state of the snapshot back.
    void restore() const;
    // Puts back only the default locale, which the program itself sets at
    // login and on a change of language (not counted as a change).
    void restoreLocale() const;

private:
    std::unique_ptr<ProcessState> state_;
};

// Registers the program's screens and adds the listener that checks every
// test against the state at that point.
void installIsolationCheck();

} // namespace testsupport

#pragma once
// Every screen is opened through showModal(). In the program a dialog runs its
// own exec() loop; tests install a ModalScript, which lets a step act on the
// shown screen and return its result, so a chain of screens runs in a test
// without nested event loops or timers.
#include <QStringList>

#include <deque>
#include <functional>
#include <stdexcept>

class QWidget;

namespace ui {

// Shows `screen` modally and returns its result: a QDialog's exec() result;
// for any other top-level widget (the main window) the int stored in its
// "modalResult" property when it was closed, or 0.
int showModal(QWidget& screen);

class ModalScript {
public:
    using Step = std::function<int(QWidget&)>;

    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // Queues the step that handles the next screen opened. The step runs after
    // the screen's show handler; its return value is the screen's result.
    void add(Step step);

    // The same, for a step that expects a given screen class; another screen
    // in its place throws std::logic_error naming it.
    template <class Screen, class F>
    void add(F f)
    {
        add(Step([f = std::move(f)](QWidget& w) mutable -> int {
            auto* screen = dynamic_cast<Screen*>(&w);
            if (!screen)
                throw std::logic_error("scripted step got another screen: "
                                       + nameOf(w).toStdString());
            return f(*screen);
        }));
    }

    int pending() const { return int(steps_.size()); }

    // Makes `s` the script that answers (tests that play two workstations
    // switch between theirs); returns the one that answered before.
    static ModalScript* swapActive(ModalScript* s);

    // The objectName of every screen opened while installed, in order (its
    // class name when it has none).
    const QStringList& opened() const { return opened_; }
    void clear() { opened_.clear(); }

    static QString nameOf(const QWidget& screen);

private:
    friend int showModal(QWidget& screen);
    int run(QWidget& screen);

    std::deque<Step> steps_;
    QStringList opened_;
    ModalScript* previous_ = nullptr;
};

} // namespace ui

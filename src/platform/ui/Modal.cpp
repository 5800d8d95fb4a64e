#include "platform/ui/Modal.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace ui {

namespace {

ModalScript* activeScript = nullptr;

// Ends the local loop of a non-dialog screen once it is hidden (closing hides
// it) or destroyed.
class HideWatcher : public QObject {
public:
    HideWatcher(QWidget& screen, QEventLoop& loop) : loop_(loop) { screen.installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            loop_.quit();
        return false;
    }

private:
    QEventLoop& loop_;
};

int runWindowModal(QWidget& screen)
{
    QPointer<QWidget> guard(&screen);
    const Qt::WindowModality oldModality = screen.windowModality();
    screen.setWindowModality(Qt::ApplicationModal);

    QEventLoop loop;
    HideWatcher watcher(screen, loop);
    QObject::connect(&screen, &QObject::destroyed, &loop, &QEventLoop::quit);
    screen.show();
    if (screen.isVisible())
        loop.exec(QEventLoop::DialogExec);

    if (!guard)
        return 0;
    screen.removeEventFilter(&watcher);
    screen.setWindowModality(oldModality);
    const QVariant result = screen.property("modalResult");
    return result.isValid() ? result.toInt() : 0;
}

// Hides the screen when a step ends, even by an exception, as the user
// closing it would.
struct HideOnExit {
    QPointer<QWidget> screen;
    ~HideOnExit()
    {
        if (screen && screen->isVisible())
            screen->hide();
    }
};

} // namespace

int showModal(QWidget& screen)
{
    if (activeScript)
        return activeScript->run(screen);
    if (auto* dialog = qobject_cast<QDialog*>(&screen))
        return dialog->exec();
    return runWindowModal(screen);
}

ModalScript::ModalScript() : previous_(activeScript)
{
    activeScript = this;
}

ModalScript* ModalScript::swapActive(ModalScript* s)
{
    ModalScript* before = activeScript;
    activeScript = s;
    return before;
}

ModalScript::~ModalScript()
{
    if (activeScript == this)
        activeScript = previous_;
}

void ModalScript::add(Step step)
{
    steps_.push_back(std::move(step));
}

QString ModalScript::nameOf(const QWidget& screen)
{
    const QString name = screen.objectName();
    return name.isEmpty() ? QString::fromLatin1(screen.metaObject()->className()) : name;
}

int ModalScript::run(QWidget& screen)
{
    opened_.append(nameOf(screen));
    Step step;
    if (!steps_.empty()) {
        step = std::move(steps_.front());
        steps_.pop_front();
    }

    // An unscripted screen still opens (its show handler runs) and is then
    // closed as by Escape.
    HideOnExit hideOnExit{&screen};
    screen.show();
    // Work the show handler queued for "right after showing" runs now too.
    QCoreApplication::sendPostedEvents();

    const int result = step ? step(screen) : 0;
    if (hideOnExit.screen) {
        if (auto* dialog = qobject_cast<QDialog*>(&screen))
            dialog->setResult(result);
    }
    return result;
}

} // namespace ui

#include "platform/ui/HintPause.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPointer>
#include <QToolTip>
#include <QWidget>

namespace ui {

namespace {

class HintPauseFilter : public QObject {
public:
    HintPauseFilter(QObject* parent, int msecs) : QObject(parent), msecs_(msecs)
    {
        setObjectName(QStringLiteral("ui_hintPause"));
    }
    void setMsecs(int msecs) { msecs_ = msecs; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        // Widgets without a tip of their own (item views, tab bars, headers)
        // work out their tips themselves; the event then goes on to them or
        // up to a parent that has one.
        if (widget->toolTip().isEmpty())
            return false;
        const int duration = widget->toolTipDuration() > 0 ? widget->toolTipDuration() : msecs_;
        auto* help = static_cast<QHelpEvent*>(event);
        // Giving the widget makes the tip go when the mouse leaves it.
        QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(), duration);
        return true;
    }

private:
    int msecs_;
};

} // namespace

void installHintPause(QApplication& app, int msecs)
{
    // One filter per application; it dies with the application.
    static QPointer<HintPauseFilter> installed;
    if (installed && installed->parent() == &app) {
        installed->setMsecs(msecs);
        return;
    }
    installed = new HintPauseFilter(&app, msecs);
    app.installEventFilter(installed);
}

} // namespace ui

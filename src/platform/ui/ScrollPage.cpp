/*
 * Reports the content's own size as the scroll area's size hint and refreshes it whenever the
 * content asks for a new layout.
 */
#include "platform/ui/ScrollPage.h"

#include <QEvent>
#include <QScrollBar>

namespace ui {

ScrollPage::ScrollPage(QWidget* parent, QWidget* content) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    if (content)
        setWidget(content);
}

QSize ScrollPage::sizeHint() const
{
    const QWidget* content = widget();
    if (!content)
        return QScrollArea::sizeHint();
    const int frame = 2 * frameWidth();
    return content->sizeHint().expandedTo(content->minimumSizeHint()) + QSize(frame, frame);
}

bool ScrollPage::eventFilter(QObject* watched, QEvent* event)
{
    // QScrollArea::setWidget puts this filter on the content, so no install is needed here.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

} // namespace ui

#pragma once
// A page of fields that scrolls only when the window is smaller than the page.
// A plain QScrollArea asks for a few dozen lines of room whatever it holds, so
// a window built around one opens far smaller than its fields need; this one
// asks for the room its content wants and still lets the window shrink to a
// scroll bar's worth on a small screen.
#include <QScrollArea>

namespace ui {

class ScrollPage : public QScrollArea {
    Q_OBJECT
public:
    // `content` (may be given later with setWidget) resized with the page.
    explicit ScrollPage(QWidget* parent = nullptr, QWidget* content = nullptr);

    QSize sizeHint() const override;

protected:
    // The page's layout changed (a text set, a language applied): the window
    // around it learns what the page now asks for.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace ui

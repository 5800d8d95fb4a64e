/*
 * Describes the two offscreen monitors as the platform plugin's JSON and finds a running one by
 * its size.
 */
#include "support/Screens.h"

#include <QGuiApplication>
#include <QScreen>

namespace testsupport {

QByteArray offscreenScreens()
{
    // The sizes must equal kLaptop and kFullHd, as screenOfSize() compares them exactly. The
    // second screen starts at x 1366, where the first ends, so they do not overlap.
    return QByteArrayLiteral(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true, "screens": [
  {"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 720, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
  {"name": "fullhd", "x": 1366, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
]})");
}

QScreen* screenOfSize(QSize size)
{
    for (QScreen* s : QGuiApplication::screens())
        if (s->geometry().size() == size)
            return s;
    return nullptr;
}

} // namespace testsupport

#pragma once
// The screens of the test processes (offscreen): the laptop's available area
// and a full-HD monitor, so a test can open a window on either.
#include <QByteArray>
#include <QSize>

class QScreen;

namespace testsupport {

// The laptop: 1366x768 less about 48 px of desktop panels.
constexpr QSize kLaptop(1366, 720);
constexpr QSize kFullHd(1920, 1080);

// The offscreen platform's configuration with both screens.
QByteArray offscreenScreens();
// The screen of that size (null when the platform has no such screen).
QScreen* screenOfSize(QSize size);

} // namespace testsupport

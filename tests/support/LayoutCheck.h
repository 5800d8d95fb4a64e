#pragma once
// How a shown window sits on its screen, as a user would judge it, and every
// screen of the registry opened in turn for such a look.
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/ui/Screens.h"

#include <functional>
#include <memory>
#include <vector>

class QScreen;
class QWidget;

namespace testsupport {

class TestSession;

// The faults of `window`, shown on `screen`: a window outside the screen's
// available area; a visible button, edit, combo or check box covering
// another; a button not wholly inside its window (or the content of the
// scroll area it lies in); a bound edit narrower than its data.
QStringList layoutFaults(QWidget& window, QScreen& screen);

// The session's stores filled as a login fills them (the user, his company
// and branch "DIRETO", the login date today), so that the screens open as a
// user sees them rather than with the stores' design names.
void usuarioLogado(TestSession& ts);

// The faults of a report filter (a screen with "Iniciar Pesquisa") shown on
// `screen`: its window smaller than its contents ask for, a scroll bar shown,
// or a page whose fields were cut to fit.
QStringList filterFaults(QWidget& window);

// The screens the editors and lists open directly (not by name), registered
// under their class names while the guards live, so the registry reaches
// every screen.
std::vector<std::unique_ptr<ScopedScreen>> registerDirectScreens();

// Opens every registered screen, in Portuguese and in English, on each of
// `screens`, and hands each one that stays open to `visit` (language 0
// Portuguese, 1 English) before it closes.
using ScreenVisit = std::function<void(const QString& name, int language, QScreen& screen, QWidget& window)>;
void forEachScreen(TestSession& ts, const QList<QScreen*>& screens, const ScreenVisit& visit);

} // namespace testsupport

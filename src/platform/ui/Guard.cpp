/*
 * Runs a handler and turns what it throws into an error box, except a silent abort, which ends it
 * without one.
 */
#include "platform/ui/Guard.h"

#include "platform/db/Connection.h"
#include "platform/db/Errors.h"
#include "platform/ui/MessageDlg.h"

#include <QApplication>
#include <QString>
#include <QWidget>

#include <exception>

namespace ui {

std::function<int()> currentLanguageIndex = [] { return 1; };

namespace {

void showError(const QString& text)
{
    // Showing the box must not throw either: this is the last stop before
    // the event loop.
    try {
        int language = 1;
        // Calling an empty std::function throws, and the catch below would swallow that along with
        // the box; the check keeps language 1 instead.
        if (currentLanguageIndex)
            language = currentLanguageIndex();
        MessageDlg().execute(text, mkError, language, Buttons::Ok, QApplication::activeWindow());
    } catch (...) {
    }
}

} // namespace

void runGuarded(const std::function<void()>& f)
{
    db::Connection::actionStarts();
    try {
        // Catch clauses are tried in order, so the specific types stand before std::exception and
        // the catch-all.
        f();
    } catch (const db::SilentAbort&) {
    } catch (const db::DbError& e) {
        showError(e.message());
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    } catch (...) {
        showError(QStringLiteral("Unknown error"));
    }
}

} // namespace ui

#pragma once
// The base of every screen. A screen is a Form: named and titled as designed,
// without title-bar buttons (it closes only through its own), its show handler
// run under guard when it is first shown, its close question asked before
// Escape or close() lets it go, and its design texts handed to the translator
// once its constructor has built them (registerTexts()). Escape and the
// window's own close then ask about any change begun on the screen and still
// unsaved (PendingEdit.h): No keeps the change and the screen.
//
// The translator and the language of the message boxes belong to the
// session; the session points formTranslator and formLanguage at its own, so
// the platform needs no session of its own.
#include <QDialog>
#include <QList>
#include <QMargins>
#include <QRect>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

namespace db { class Query; }
namespace i18n { class Translator; }

namespace ui {

// The translator the forms register with (null: none, the texts stay as designed).
extern std::function<i18n::Translator*()> formTranslator;
// The language index of the logged-in user's message boxes (1 until then).
extern std::function<int()> formLanguage;

// A text built in code, through the forms' translator (as it is without one).
QString translate(const QString& portuguese);
int language();

// The room a window's frame takes around its client area (title bar above,
// borders elsewhere), used where the window system cannot tell it before the
// window is shown.
constexpr QMargins kWindowFrame(4, 30, 4, 4);
// The client area a window may take on a screen whose available area (the
// screen less the desktop's panels) is `available`.
QRect clientRoom(const QRect& available);

class Form : public QDialog {
    Q_OBJECT
public:
    // The show handler. Runs after the program first shows the form (after
    // every such show for a form made with ShowHandler::EveryShow); an
    // exception shows its box.
    virtual void FormShow() {}
    // Asked before the form closes through Escape or close(): false keeps it
    // open. An exception keeps it open too.
    virtual bool FormCloseQuery() { return true; }
    void reject() override;

protected:
    // Kept: the window keeps the title-bar buttons of a plain dialog.
    enum class TitleButtons { None, Kept };
    enum class ShowHandler { Once, EveryShow };

    explicit Form(QWidget* owner, TitleButtons buttons = TitleButtons::None, ShowHandler show = ShowHandler::Once);
    // Named `name` and titled `title` as designed.
    Form(QWidget* owner, const char* name, const QString& title, TitleButtons buttons = TitleButtons::None,
         ShowHandler show = ShowHandler::Once);

    // The first time the program shows the form (its show handler has run,
    // so its data is in the fields): at least the size its layout asks for and
    // any size the screen set for itself, never more than the available area
    // of its screen, placed over its owner (or the middle of the screen) with
    // its frame and title bar inside that area.
    void showEvent(QShowEvent* event) override;
    // Escape, and a close the window system asks for, also ask about the
    // changes the screen's controls hold unsaved.
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Ends the derived constructor: the translator records the design texts
    // and shows them in the active language.
    void registerTexts();
    // A screen that closes only through its own buttons: Escape does nothing.
    void closeOnlyThroughButtons() { escapeCloses_ = false; }

    // The keys of a list: Ctrl+Delete is swallowed in each of `widgets`, so
    // neither a row of a grid nor a word of an edit can be deleted with it;
    // Enter or Return there runs `enter` (when given) under guard. A form
    // with a filter of its own passes the other events on to this one.
    void listKeys(const QList<QWidget*>& widgets, std::function<void()> enter = nullptr);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitToScreen();
    // The user's own close (Escape, the window's close): true when nothing
    // changed here is left unsaved or the user lets it go.
    bool leavesPending();

    ShowHandler show_;
    // Escape or the window's close is closing the form.
    bool userClose_ = false;
    bool escapeCloses_ = true;
    // The queries already being changed when the form first showed: the
    // opener's change, not this screen's.
    QList<QPointer<db::Query>> changedBefore_;
    bool shown_ = false;
    bool fitted_ = false;
    QSet<QObject*> listWidgets_;
    std::function<void()> listEnter_;
};

} // namespace ui

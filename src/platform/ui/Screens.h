#pragma once
// The screen registry: opening a screen by its class name. The main menu's
// dispatcher reaches the screens of every area through this one door. Each
// area registers its screens once, in one function of its own, with
// registerScreen<TF_Name>("TF_Name"); openScreen() creates the screen, fills
// its hidden parameter fields, shows it modally and frees it. A class name
// nobody has registered yet opens the placeholder (by default
// TF_Indisponivel, which says, in the user's language, which function is not
// in this version and keeps a record of the call: class name and parameters).
//
// Parameters are (key, value) pairs applied in order:
//   "Caption"             the screen's window title;
//   "Name"                the text of the child named Name (line edit, label,
//                         memo, button, group title); a screen without such a
//                         child gets the dynamic property "Name" instead;
//   "Name.enabled"        "True"/"False": enables or disables the child Name;
//   "Name.visible"        "True"/"False": shows or hides the child Name;
//   "Name.<n>.enabled"    enables or disables button n (counted from 0, in
//                         creation order) of the radio group Name.
// A dotted key whose child is missing also lands as a dynamic property.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;

using ScreenParams = QList<QPair<QString, QString>>;
// Creates the screen with `owner` as its owner (may be null).
using ScreenFactory = std::function<std::unique_ptr<QWidget>(QWidget* owner)>;

// Registers (or replaces) the factory of a class name.
void registerScreen(const QString& className, ScreenFactory factory);
// Registers the screen class T under `className`.
template <class T>
void registerScreen(const char* className)
{
    registerScreen(QString::fromLatin1(className),
                   [](QWidget* owner) -> std::unique_ptr<QWidget> { return std::make_unique<T>(owner); });
}
// Forgets a class name: it opens the placeholder again.
void unregisterScreen(const QString& className);
bool isScreenRegistered(const QString& className);
// Every registered class name, sorted.
QStringList registeredScreens();
// The registered factory, or an empty one.
ScreenFactory screenFactory(const QString& className);

// What opens for a class name nobody registered: creates the placeholder of
// the call. An empty hook brings the default placeholder back.
using PlaceholderFactory =
    std::function<std::unique_ptr<QWidget>(const QString& className, const ScreenParams& params, QWidget* owner)>;
void setPlaceholder(PlaceholderFactory factory);

// The caption of the menu item or button that opens a screen, as designed in
// Portuguese (the placeholder shows it translated), for the placeholder to
// name what the user asked for; empty when the caller is not known. The
// program sets it once from its table of screens; an empty hook knows none.
using ScreenCaption = std::function<QString(const QString& className, const ScreenParams& params)>;
void setScreenCaption(ScreenCaption caption);

// The value of the first parameter named `key`, or "" when there is none.
QString screenParam(const ScreenParams& params, const QString& key);

// Applies the parameters to a screen as described above.
void applyScreenParams(QWidget& screen, const ScreenParams& params);

// Creates the screen of `className` (or the placeholder), applies `params`,
// shows it with ui::showModal and frees it; returns the modal result. An
// exception of the screen propagates to the caller.
int openScreen(const QString& className, const ScreenParams& params = {}, QWidget* owner = nullptr);
// As openScreen, and reads the screen's answer before it is freed: the text
// of its line edit `answer`, or else its dynamic property of that name
// (empty when it has neither).
QString openScreenReading(const QString& className, const ScreenParams& params, QWidget* owner,
                          const QString& answer);
// As openScreen, and hands the screen to `afterwards` before it is freed, so
// the caller reads back as many of its controls as it needs.
int openScreenThen(const QString& className, const ScreenParams& params, QWidget* owner,
                   const std::function<void(QWidget&)>& afterwards);

// While alive, `className` opens the screens of `factory`; the previous
// registration (or its absence) comes back afterwards. For tests.
class ScopedScreen {
public:
    ScopedScreen(const QString& className, ScreenFactory factory);
    ~ScopedScreen();
    ScopedScreen(const ScopedScreen&) = delete;
    ScopedScreen& operator=(const ScopedScreen&) = delete;

private:
    QString className_;
    ScreenFactory previous_;
};

// One call of a screen that is not available yet.
struct UnavailableScreen {
    QString className;
    ScreenParams params;
};

// The placeholder of a screen that a later version brings. It is never the
// screen itself: it only tells the user which function that is (the caption
// of its menu item or button, else the title the caller asked for, else a
// general sentence) and records what was asked of it. The class name and the
// parameters are kept for the record and never shown.
class TF_Indisponivel : public ui::Form {
    Q_OBJECT
public:
    TF_Indisponivel(const QString& className, const ScreenParams& params, QWidget* owner = nullptr);

    QLabel* L_Mensagem;
    QLabel* L_Tela; // the function's name
    QPushButton* BB_Fechar;
    ui::MessageDlg MD;

    const QString className;
    const ScreenParams params;

    // Every placeholder opened since the last clearRecords(), oldest first.
    static const QList<UnavailableScreen>& records();
    static void clearRecords();
};


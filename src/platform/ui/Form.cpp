#include "platform/ui/Form.h"

#include "platform/i18n/Translator.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/PendingEdit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>

namespace ui {

std::function<i18n::Translator*()> formTranslator;
std::function<int()> formLanguage;

QString translate(const QString& portuguese)
{
    i18n::Translator* t = formTranslator ? formTranslator() : nullptr;
    return t ? t->tr(portuguese) : portuguese;
}

int language()
{
    return formLanguage ? formLanguage() : 1;
}

namespace {

constexpr Qt::WindowFlags kWithoutTitleButtons = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

} // namespace

QRect clientRoom(const QRect& available)
{
    return available.marginsRemoved(kWindowFrame);
}

Form::Form(QWidget* owner, TitleButtons buttons, ShowHandler show) : QDialog(owner), show_(show)
{
    if (buttons == TitleButtons::None)
        setWindowFlags(kWithoutTitleButtons);
}

Form::Form(QWidget* owner, const char* name, const QString& title, TitleButtons buttons, ShowHandler show)
    : Form(owner, buttons, show)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(title);
}

void Form::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window the system shows again (restored, uncovered) is not the
    // program showing its form.
    if (event->spontaneous() || (shown_ && show_ == ShowHandler::Once))
        return;
    if (!shown_)
        for (db::Query* q : pendingEdits(boundQueries(this)))
            changedBefore_ << q;
    shown_ = true;
    runGuarded([this] { FormShow(); });
    if (!fitted_) {
        fitted_ = true;
        fitToScreen();
    }
}

void Form::fitToScreen()
{
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen* where = owner && owner->isVisible() ? owner->screen() : screen();
    if (!where)
        where = QGuiApplication::primaryScreen();
    if (!where)
        return;
    const QRect room = clientRoom(where->availableGeometry());
    // The texts the language and the show handler set resize their boxes
    // through posted layout requests; a scrolling page learns what its fields
    // want only once those have run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (QLayout* l = layout())
        l->activate();
    // What the layout asks for, or more where the screen chose a size of its
    // own; less only where the screen has no room for it.
    const QSize chosen = testAttribute(Qt::WA_Resized) ? size() : QSize();
    QSize want = chosen.expandedTo(sizeHint()).expandedTo(minimumSizeHint());
    want = want.boundedTo(room.size()).expandedTo(minimumSize());
    resize(want);
    // Centred over the owner (or the screen), then pushed inside the room so
    // the title bar can always be reached.
    const QRect around = owner && owner->isVisible() ? owner->geometry() : room;
    QRect r(QPoint(0, 0), want);
    r.moveCenter(around.center());
    r.moveLeft(std::max(room.left(), std::min(r.left(), room.right() + 1 - r.width())));
    r.moveTop(std::max(room.top(), std::min(r.top(), room.bottom() + 1 - r.height())));
    // move() places the frame; the client area lies inside it.
    move(r.topLeft() - QPoint(kWindowFrame.left(), kWindowFrame.top()));
}

void Form::reject()
{
    const bool asks = userClose_;
    userClose_ = false;
    bool closes = false;
    // The screen's own question first, in its own words; it cancels what it
    // asked about, so the general question sees only what it left.
    runGuarded([&] { closes = FormCloseQuery() && (!asks || leavesPending()); });
    if (closes)
        QDialog::reject();
}

bool Form::leavesPending()
{
    QList<db::Query*> pending = pendingEdits(boundQueries(this));
    pending.removeIf([this](db::Query* q) { return changedBefore_.contains(q); });
    MessageDlg md;
    return confirmLeave(pending, true, md);
}

void Form::keyPressEvent(QKeyEvent* event)
{
    const bool escape = event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
    if (escape && !escapeCloses_) {
        event->accept();
        return;
    }
    userClose_ = escape;
    QDialog::keyPressEvent(event);
    userClose_ = false;
}

void Form::closeEvent(QCloseEvent* event)
{
    userClose_ = event->spontaneous();
    QDialog::closeEvent(event);
    userClose_ = false;
}

void Form::registerTexts()
{
    if (i18n::Translator* t = formTranslator ? formTranslator() : nullptr)
        t->registerForm(this);
}

void Form::listKeys(const QList<QWidget*>& widgets, std::function<void()> enter)
{
    listEnter_ = std::move(enter);
    for (QWidget* w : widgets) {
        listWidgets_.insert(w);
        w->installEventFilter(this);
    }
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && listWidgets_.contains(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers().testFlag(Qt::ControlModifier))
            return true;
        if (listEnter_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            runGuarded(listEnter_);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ui

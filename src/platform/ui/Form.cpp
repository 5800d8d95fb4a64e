#include "platform/ui/Form.h"

#include "platform/i18n/Translator.h"
#include "platform/ui/Guard.h"

#include <QKeyEvent>
#include <QShowEvent>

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
    shown_ = true;
    runGuarded([this] { FormShow(); });
}

void Form::reject()
{
    bool closes = false;
    runGuarded([&] { closes = FormCloseQuery(); });
    if (closes)
        QDialog::reject();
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

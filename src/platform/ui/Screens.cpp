/*
 * Opens screens by class name, so a caller needs no access to the screen's own class. Factories
 * are kept in a process-wide table; showScreen looks the name up, builds the screen, applies the
 * parameters, runs it through ui::showModal and lets a callback read it before it is freed. The
 * public open functions differ in that callback and in what they return. A name without a factory
 * gets the placeholder hook's screen or a TF_Indisponivel, which also records the request. Table,
 * hooks and records are unlocked statics, so they belong to one thread.
 */
#include "platform/ui/Screens.h"
#include "platform/ui/ScreenRegistry.h"

#include "platform/ui/Modal.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

using Registry = QHash<QString, ScreenFactory>;

// A function-local static is built on first use, so registrations made by static initialisers work
// in whatever order those run.
Registry& registry()
{
    static Registry r;
    return r;
}

PlaceholderFactory& placeholder()
{
    static PlaceholderFactory factory;
    return factory;
}

ScreenCaption& screenCaption()
{
    static ScreenCaption caption;
    return caption;
}

QList<UnavailableScreen>& unavailableRecords()
{
    static QList<UnavailableScreen> records;
    return records;
}

// Text other than "True" in some mix of letter case, such as "1", counts as false.
bool isTrue(const QString& value)
{
    return value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// Sets the text of whatever kind of control carries the name; false when the
// control has no text of its own.
bool setControlText(QObject* target, const QString& value)
{
    // The button branch covers push buttons, check boxes and radio buttons through their common
    // base. On false, applyScreenParams keeps the value as a property instead.
    if (auto* e = qobject_cast<QLineEdit*>(target))
        e->setText(value);
    else if (auto* l = qobject_cast<QLabel*>(target))
        l->setText(value);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(target))
        p->setPlainText(value);
    else if (auto* t = qobject_cast<QTextEdit*>(target))
        t->setPlainText(value);
    else if (auto* b = qobject_cast<QAbstractButton*>(target))
        b->setText(value);
    else if (auto* g = qobject_cast<QGroupBox*>(target))
        g->setTitle(value);
    else
        return false;
    return true;
}

QList<QAbstractButton*> groupButtons(QWidget* group)
{
    // Direct children are preferred so that buttons nested deeper don't shift the index; only a
    // group with none of its own, such as one holding them in an inner panel, is searched all the
    // way down.
    QList<QAbstractButton*> buttons = group->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (buttons.isEmpty())
        buttons = group->findChildren<QAbstractButton*>();
    return buttons;
}

// "Name.enabled", "Name.visible" or "Name.<n>.enabled"; false when the key
// names no such child.
bool applyDotted(QWidget& screen, const QString& key, const QString& value)
{
    const QStringList parts = key.split(QLatin1Char('.'));
    if (parts.size() < 2)
        return false;
    auto* target = screen.findChild<QWidget*>(parts.first());
    if (!target)
        return false;
    const bool on = isTrue(value);
    if (parts.size() == 2) {
        if (parts[1] == QLatin1String("enabled"))
            target->setEnabled(on);
        else if (parts[1] == QLatin1String("visible"))
            target->setVisible(on);
        else
            return false;
        return true;
    }
    bool isIndex = false;
    // Counts from 0: "Group.2.enabled" with "True" enables the third button of the widget named
    // Group. Another last part or an index past the end gives false.
    const int index = parts[1].toInt(&isIndex);
    if (parts.size() != 3 || !isIndex || parts[2] != QLatin1String("enabled"))
        return false;
    const QList<QAbstractButton*> buttons = groupButtons(target);
    if (index < 0 || index >= buttons.size())
        return false;
    buttons[index]->setEnabled(on);
    return true;
}

} // namespace

void registerScreen(const QString& className, ScreenFactory factory)
{
    // An empty factory removes the entry, so the table gets no empty ones; ScopedScreen and
    // screenRegistryChanges rely on that.
    if (factory)
        registry().insert(className, std::move(factory));
    else
        registry().remove(className);
}

void setPlaceholder(PlaceholderFactory factory)
{
    placeholder() = std::move(factory);
}

void unregisterScreen(const QString& className)
{
    registry().remove(className);
}

bool isScreenRegistered(const QString& className)
{
    return registry().contains(className);
}

QStringList registeredScreens()
{
    QStringList names = registry().keys();
    names.sort();
    return names;
}

ScreenFactory screenFactory(const QString& className)
{
    return registry().value(className);
}

QString screenParam(const ScreenParams& params, const QString& key)
{
    // The first match wins when a key is repeated; a missing key gives an empty string, just like
    // a key stored with empty text.
    for (const auto& [k, v] : params) {
        if (k == key)
            return v;
    }
    return {};
}

void setScreenCaption(ScreenCaption caption)
{
    screenCaption() = std::move(caption);
}

void applyScreenParams(QWidget& screen, const ScreenParams& params)
{
    // Entries are applied in order, so a later one for the same target wins. "Caption" means the
    // window title even if a child has that name. A key that no control accepts is set as a
    // property of the screen under its full name, dots included.
    for (const auto& [key, value] : params) {
        if (key == QLatin1String("Caption")) {
            screen.setWindowTitle(value);
            continue;
        }
        bool done = false;
        if (key.contains(QLatin1Char('.')))
            done = applyDotted(screen, key, value);
        else if (QObject* target = screen.findChild<QObject*>(key))
            done = setControlText(target, value);
        if (!done)
            screen.setProperty(key.toUtf8().constData(), value);
    }
}

namespace {

// Shows the screen of `className` (or its placeholder) and hands it to
// `afterwards` before freeing it.
int showScreen(const QString& className, const ScreenParams& params, QWidget* owner,
               const std::function<void(QWidget&)>& afterwards)
{
    // Taken as a copy, so the registration may change while the screen is open.
    const ScreenFactory factory = screenFactory(className);
    std::unique_ptr<QWidget> screen;
    if (!factory) {
        screen = placeholder() ? placeholder()(className, params, owner)
                               : std::make_unique<TF_Indisponivel>(className, params, owner);
    } else {
        screen = factory(owner);
        if (!screen)
            throw std::logic_error("no screen made for " + className.toStdString());
        applyScreenParams(*screen, params);
    }
    // The screen is still used after this call and then freed by the unique_ptr, so it must not
    // delete itself on closing.
    const int result = ui::showModal(*screen);
    if (afterwards)
        afterwards(*screen);
    return result;
}

} // namespace

int openScreen(const QString& className, const ScreenParams& params, QWidget* owner)
{
    return showScreen(className, params, owner, {});
}

QString openScreenReading(const QString& className, const ScreenParams& params, QWidget* owner,
                          const QString& answer)
{
    QString value;
    showScreen(className, params, owner, [&](QWidget& screen) {
        // A line edit named `answer` goes before a property of that name; with neither, the result
        // is empty. The modal result is dropped, so the text is read even after a cancel.
        if (auto* edit = screen.findChild<QLineEdit*>(answer))
            value = edit->text();
        else if (screen.property(answer.toUtf8().constData()).isValid())
            value = screen.property(answer.toUtf8().constData()).toString();
    });
    return value;
}

int openScreenThen(const QString& className, const ScreenParams& params, QWidget* owner,
                   const std::function<void(QWidget&)>& afterwards)
{
    return showScreen(className, params, owner, afterwards);
}

ScreenRegistryState screenRegistryState()
{
    return {registry(), placeholder()};
}

void restoreScreenRegistry(const ScreenRegistryState& state)
{
    registry() = state.screens;
    placeholder() = state.placeholder;
}

QStringList screenRegistryChanges(const ScreenRegistryState& before, const ScreenRegistryState& now)
{
    // A factory is told apart by the kind of callable it holds: each screen
    // class registered has one of its own, and so has each stand-in.
    auto kind = [](const auto& f) { return f ? &f.target_type() : nullptr; };
    QStringList changes;
    // This pass finds forgotten and replaced names, the next one new names. kind() can be
    // dereferenced because registerScreen stores no empty factory. Two factories of the same
    // callable type, such as function pointers with one signature, count as unchanged.
    for (auto i = before.screens.cbegin(); i != before.screens.cend(); ++i)
        if (!now.screens.contains(i.key()) || *kind(now.screens.value(i.key())) != *kind(i.value()))
            changes << i.key();
    for (auto i = now.screens.cbegin(); i != now.screens.cend(); ++i)
        if (!before.screens.contains(i.key()))
            changes << i.key();
    const auto* a = kind(before.placeholder);
    const auto* b = kind(now.placeholder);
    // The first test reports a hook set on one side only; the second compares types, and is
    // reached with a non-null `a` only when both are set.
    if ((a == nullptr) != (b == nullptr) || (a && *a != *b))
        changes << QStringLiteral("placeholder");
    changes.sort();
    return changes;
}

// previous_ is read before the new factory goes in. If the name was free it is empty, and the
// destructor's registerScreen then removes the name. Two objects for the same name must end in
// reverse order.
ScopedScreen::ScopedScreen(const QString& className, ScreenFactory factory)
    : className_(className), previous_(screenFactory(className))
{
    registerScreen(className, std::move(factory));
}

ScopedScreen::~ScopedScreen()
{
    registerScreen(className_, previous_);
}

namespace {

// The name the user knows the function by, in Portuguese: its menu item or
// button, else the title its caller gave it; empty when neither is known.
QString functionName(const QString& className, const ScreenParams& params)
{
    if (screenCaption()) {
        const QString caption = screenCaption()(className, params);
        if (!caption.isEmpty())
            return caption;
    }
    return screenParam(params, QStringLiteral("Caption"));
}

} // namespace

TF_Indisponivel::TF_Indisponivel(const QString& name, const ScreenParams& values, QWidget* owner)
    : ui::Form(owner, "F_Indisponivel", QString()), className(name), params(values)
{
    const QString funcao = functionName(name, values);
    L_Mensagem = new QLabel(QStringLiteral("Tela não disponível nesta versão."), this);
    L_Mensagem->setObjectName(QStringLiteral("L_Mensagem"));
    L_Mensagem->setStyleSheet(QStringLiteral("font-weight: bold;"));
    setWindowTitle(funcao.isEmpty() ? L_Mensagem->text() : funcao);
    L_Tela = new QLabel(funcao.isEmpty() ? QStringLiteral("Esta função não está disponível nesta versão.") : funcao,
                        this);
    L_Tela->setObjectName(QStringLiteral("L_Tela"));
    BB_Fechar = new QPushButton(QStringLiteral("Fechar"), this);
    BB_Fechar->setObjectName(QStringLiteral("BB_Fechar"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addWidget(L_Mensagem);
    box->addWidget(L_Tela);
    box->addLayout(buttons);

    connect(BB_Fechar, &QPushButton::clicked, this, &QDialog::reject);
    // Recorded on construction, before the screen is shown. With a placeholder hook set,
    // showScreen doesn't build this class, so such requests are listed only if the hook makes a
    // TF_Indisponivel itself.
    unavailableRecords().append(UnavailableScreen{name, values});
    registerTexts();
}

const QList<UnavailableScreen>& TF_Indisponivel::records()
{
    return unavailableRecords();
}

void TF_Indisponivel::clearRecords()
{
    unavailableRecords().clear();
}

/*
 * Keeps the texts of registered widget trees in the chosen language by storing, for each text
 * found, the Portuguese original and the string last put on screen. Registering or refreshing a
 * form first collects its texts, then rewrites them; a change of language or dictionary only
 * rewrites what was collected before. Rewriting starts from the stored original, so going from
 * English to Spanish never translates a translation. A text that no longer matches the last
 * applied string counts as the program's own and stays until the next collection adopts it as a
 * new original. Qt's own texts follow through a separate QTranslator.
 */
#include "platform/i18n/Translator.h"

#include "platform/i18n/Dictionary.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QCoreApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBox>
#include <QToolButton>
#include <QTranslator>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <deque>

namespace i18n {

namespace {

// Every translatable property the translator knows, one kind per getter/setter pair.
enum class Kind : quint8 {
    // A new kind needs a case in both read() and write(), and a note() call in collect() that
    // pairs it with an object of the matching class.
    WindowTitle,
    ToolTip,
    StatusTip,
    LabelText,
    ButtonText,
    GroupTitle,
    LineEditPlaceholder,
    TextEditPlaceholder,
    PlainTextEditPlaceholder,
    ComboPlaceholder,
    ComboItem,
    TabText,
    TabToolTip,
    ToolBoxText,
    ToolBoxToolTip,
    HorizontalHeader,
    VerticalHeader,
    ActionText,
    ActionToolTip,
    ActionStatusTip,
};

// Identifies a property for lookup in Form::byKey. The pointer is only compared and hashed, never
// followed, so a key may outlive its object; whether the object still exists is decided by the
// QPointer in Entry.
struct Key
{
    const QObject* object;
    Kind kind;
    int index;

    bool operator==(const Key& other) const
    {
        return object == other.object && kind == other.kind && index == other.index;
    }
};

// Covers the same three fields as operator==, which QHash relies on: equal keys must hash alike.
size_t qHash(const Key& key, size_t seed = 0)
{
    return qHashMulti(seed, key.object, int(key.kind), key.index);
}

// One translatable property of one object.
struct Entry
{
    // Becomes null by itself when the object is destroyed, which is how read(), write() and
    // collect() notice dead entries.
    QPointer<QObject> target;
    Kind kind;
    int index; // item, tab or header section; 0 for plain properties
    QString pt; // the Portuguese design text
    // Compared with the live text to tell the translator's own output from a later change by the
    // program.
    QString applied; // what the translator last put there
};

// The cast is unchecked, so a kind recorded for an object of another class would be undefined
// behaviour in read() and write().
template <typename T>
T* as(QObject* object)
{
    // The kind was chosen from the object's class when it was recorded.
    return static_cast<T*>(object);
}

// Fetches the live text of an entry. False means there is nothing to read, because the object is
// gone or the index is past the end, and then `out` is left untouched.
bool read(const Entry& e, QString& out)
{
    QObject* o = e.target.data();
    if (!o)
        return false;
    switch (e.kind) {
    case Kind::WindowTitle: out = as<QWidget>(o)->windowTitle(); return true;
    case Kind::ToolTip: out = as<QWidget>(o)->toolTip(); return true;
    case Kind::StatusTip: out = as<QWidget>(o)->statusTip(); return true;
    case Kind::LabelText: out = as<QLabel>(o)->text(); return true;
    case Kind::ButtonText: out = as<QAbstractButton>(o)->text(); return true;
    case Kind::GroupTitle: out = as<QGroupBox>(o)->title(); return true;
    case Kind::LineEditPlaceholder: out = as<QLineEdit>(o)->placeholderText(); return true;
    case Kind::TextEditPlaceholder: out = as<QTextEdit>(o)->placeholderText(); return true;
    case Kind::PlainTextEditPlaceholder:
        out = as<QPlainTextEdit>(o)->placeholderText();
        return true;
    case Kind::ComboPlaceholder: out = as<QComboBox>(o)->placeholderText(); return true;
    case Kind::ComboItem: {
        auto* combo = as<QComboBox>(o);
        // Items may have been removed since the entry was recorded: an entry for item 4 of a combo
        // that now holds 3 items is skipped.
        if (e.index >= combo->count())
            return false;
        out = combo->itemText(e.index);
        return true;
    }
    case Kind::TabText:
    case Kind::TabToolTip: {
        auto* bar = as<QTabBar>(o);
        if (e.index >= bar->count())
            return false;
        out = e.kind == Kind::TabText ? bar->tabText(e.index) : bar->tabToolTip(e.index);
        return true;
    }
    case Kind::ToolBoxText:
    case Kind::ToolBoxToolTip: {
        auto* box = as<QToolBox>(o);
        if (e.index >= box->count())
            return false;
        out = e.kind == Kind::ToolBoxText ? box->itemText(e.index) : box->itemToolTip(e.index);
        return true;
    }
    case Kind::HorizontalHeader:
    case Kind::VerticalHeader: {
        auto* model = as<QAbstractItemModel>(o);
        const bool horizontal = e.kind == Kind::HorizontalHeader;
        // Columns count for a horizontal header and rows for a vertical one; the model is the
        // target here, not the header view.
        if (e.index >= (horizontal ? model->columnCount() : model->rowCount()))
            return false;
        out = model->headerData(e.index, horizontal ? Qt::Horizontal : Qt::Vertical).toString();
        return true;
    }
    case Kind::ActionText: out = as<QAction>(o)->text(); return true;
    case Kind::ActionToolTip: out = as<QAction>(o)->toolTip(); return true;
    case Kind::ActionStatusTip: out = as<QAction>(o)->statusTip(); return true;
    }
    return false;
}

// Puts a text into the property without checking the index; retranslate() calls it only after
// read() has succeeded for the same entry. The result of setHeaderData() is ignored here because
// the caller reads the text back.
void write(const Entry& e, const QString& text)
{
    QObject* o = e.target.data();
    if (!o)
        return;
    switch (e.kind) {
    case Kind::WindowTitle: as<QWidget>(o)->setWindowTitle(text); break;
    case Kind::ToolTip: as<QWidget>(o)->setToolTip(text); break;
    case Kind::StatusTip: as<QWidget>(o)->setStatusTip(text); break;
    case Kind::LabelText: as<QLabel>(o)->setText(text); break;
    case Kind::ButtonText: as<QAbstractButton>(o)->setText(text); break;
    case Kind::GroupTitle: as<QGroupBox>(o)->setTitle(text); break;
    case Kind::LineEditPlaceholder: as<QLineEdit>(o)->setPlaceholderText(text); break;
    case Kind::TextEditPlaceholder: as<QTextEdit>(o)->setPlaceholderText(text); break;
    case Kind::PlainTextEditPlaceholder: as<QPlainTextEdit>(o)->setPlaceholderText(text); break;
    case Kind::ComboPlaceholder: as<QComboBox>(o)->setPlaceholderText(text); break;
    case Kind::ComboItem: as<QComboBox>(o)->setItemText(e.index, text); break;
    case Kind::TabText: as<QTabBar>(o)->setTabText(e.index, text); break;
    case Kind::TabToolTip: as<QTabBar>(o)->setTabToolTip(e.index, text); break;
    case Kind::ToolBoxText: as<QToolBox>(o)->setItemText(e.index, text); break;
    case Kind::ToolBoxToolTip: as<QToolBox>(o)->setItemToolTip(e.index, text); break;
    case Kind::HorizontalHeader:
        as<QAbstractItemModel>(o)->setHeaderData(e.index, Qt::Horizontal, text);
        break;
    case Kind::VerticalHeader:
        as<QAbstractItemModel>(o)->setHeaderData(e.index, Qt::Vertical, text);
        break;
    case Kind::ActionText: as<QAction>(o)->setText(text); break;
    case Kind::ActionToolTip: as<QAction>(o)->setToolTip(text); break;
    case Kind::ActionStatusTip: as<QAction>(o)->setStatusTip(text); break;
    }
}

// The tool tip QAction reports when none was set: its text without accelerator
// marks and ellipsis. Such a tip follows the text by itself.
QString derivedActionToolTip(const QAction* action)
{
    QString s = action->text().isEmpty() ? action->iconText() : action->text();
    s.remove(QStringLiteral("..."));
    // Stepping on after a removal keeps the second of two marks: "&Save..." gives "Save", while "A
    // && B" gives "A & B".
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) == u'&')
            s.remove(i, 1);
    }
    return s.trimmed();
}

// A button that shows an action's text and tips; the action is translated instead.
bool followsAction(const QWidget* w)
{
    // A tool button without a default action has texts of its own and is handled like other
    // buttons.
    const auto* tool = qobject_cast<const QToolButton*>(w);
    return tool && tool->defaultAction();
}

// The page buttons of a QToolBox mirror its item texts, which are translated instead.
bool isToolBoxButton(const QWidget* w)
{
    // The class is private to Qt, so qobject_cast cannot name it and the class name is compared
    // instead.
    return std::strcmp(w->metaObject()->className(), "QToolBoxButton") == 0;
}

// Qt's own label for a header section without a title: its number.
bool isDefaultSectionLabel(const QString& text, int section)
{
    // Sections count from 0 and labels from 1: "3" on section 2 is a default label, "3" on section
    // 0 is a real title.
    return text == QString::number(section + 1);
}

// One folder for the whole process, shared by the static setter and getter and created on first
// use.
QString& qtFolderSetting()
{
    static QString folder;
    return folder;
}

// The file name of Qt's own translation of a dictionary language; none for
// English, which Qt's texts are written in.
QString qtTranslationName(int language)
{
    switch (language) {
    case Dictionary::Portuguese: return QStringLiteral("qtbase_pt_BR");
    case Dictionary::Spanish: return QStringLiteral("qtbase_es");
    default: return {};
    }
}

} // namespace

// What is known about one registered form. Users hold it through a shared_ptr, so the record
// survives if a handler destroys the form in the middle of a retranslation.
struct Translator::Form
{
    QPointer<QWidget> widget;
    // A deque so that entries stay where they are while a retranslation runs,
    // even if a handler it triggers refreshes the form.
    std::deque<Entry> entries;
    // Maps a property to its position in `entries`. Appending keeps positions valid; removing
    // entries shifts them, so the map must then be rebuilt.
    QHash<Key, size_t> byKey;
};

Translator::Translator(QObject* parent)
    : TranslatorSignals(parent)
{
    // Needed at construction because setLanguage() ignores the index already in force, so the
    // starting language would otherwise never load Qt's texts.
    followWithQt();
}

Translator::~Translator() = default;

// Keeps only the pointer, so the dictionary must stay alive while it is set. Null is allowed and
// brings the Portuguese originals back on the forms.
void Translator::setDictionary(const Dictionary* dictionary)
{
    m_dictionary = dictionary;
    retranslateAll();
}

// Out-of-range indexes and the current language are ignored without any notification. Otherwise
// Qt's translator and the forms are switched before the callback and then the signal, so both find
// the registered texts already rewritten.
void Translator::setLanguage(int index)
{
    if (index < Dictionary::Portuguese || index > Dictionary::Spanish || index == m_language)
        return;
    m_language = index;
    followWithQt();
    retranslateAll();
    if (afterLanguageChange)
        afterLanguageChange();
    emit languageChanged(index);
}

// Accepts exactly "1", "2" or "3", one above the dictionary's indexes: "3" selects index 2,
// Spanish. Any other string returns false and changes nothing; a valid code returns true even when
// that language is already active.
bool Translator::applyLanguageCode(const QString& code)
{
    int index = -1;
    if (code == QLatin1String("1"))
        index = Dictionary::Portuguese;
    else if (code == QLatin1String("2"))
        index = Dictionary::English;
    else if (code == QLatin1String("3"))
        index = Dictionary::Spanish;
    else
        return false;
    setLanguage(index);
    return true;
}

// Uses the separate text language when one is set, otherwise the interface language. Forms ignore
// that override, since retranslate() passes m_language itself.
QString Translator::tr(const QString& pt) const
{
    return translated(pt, m_textLanguage >= 0 ? m_textLanguage : m_language);
}

// Without a dictionary the Portuguese text comes back unchanged, so callers need no check of their
// own.
QString Translator::translated(const QString& pt, int language) const
{
    return m_dictionary ? m_dictionary->translate(pt, language) : pt;
}

// Affects later tr() calls only; nothing on screen is rewritten. An index outside 0 to 2, such as
// -1, removes the override.
void Translator::setTextLanguage(int index)
{
    m_textLanguage = index >= Dictionary::Portuguese && index <= Dictionary::Spanish ? index : -1;
}

// Starts tracking a form and translates it at once. Null is ignored, and a form already known is
// refreshed instead of being recorded twice.
void Translator::registerForm(QWidget* form)
{
    if (!form)
        return;
    if (m_forms.contains(form)) {
        refresh(form);
        return;
    }
    auto record = std::make_shared<Form>();
    record->widget = form;
    // Stored before the texts are rewritten, so a handler that registers the same form again ends
    // up in refresh() with this record.
    m_forms.insert(form, record);
    // By the time this signal arrives the widget part is already destroyed, so the pointer serves
    // only as a key. Removing it also keeps a new form at the same address from inheriting old
    // entries.
    connect(form, &QObject::destroyed, this, [this](QObject* gone) { m_forms.remove(gone); });
    collect(form, *record);
    retranslate(*record);
}

// Call this after widgets or texts were added or changed: it records them and then translates. An
// unknown form is registered first.
void Translator::refresh(QWidget* form)
{
    const auto it = m_forms.constFind(form);
    if (it == m_forms.constEnd()) {
        registerForm(form);
        return;
    }
    // This copy keeps the record alive even if a handler removes the form from m_forms during the
    // calls below.
    const std::shared_ptr<Form> record = *it;
    collect(form, *record);
    retranslate(*record);
}

bool Translator::isRegistered(const QWidget* form) const
{
    return m_forms.contains(form);
}

// Walks the form and brings its entries up to date without changing any text on screen;
// retranslate() must follow for new texts to be translated.
void Translator::collect(QWidget* form, Form& record)
{
    // Drop what belonged to widgets destroyed since the last look, unless a
    // retranslation is walking the entries right now.
    const bool anyDead = std::any_of(record.entries.cbegin(), record.entries.cend(),
                                     [](const Entry& e) { return e.target.isNull(); });
    if (anyDead && m_busy == 0) {
        std::deque<Entry> alive;
        for (Entry& e : record.entries) {
            if (!e.target.isNull())
                alive.push_back(std::move(e));
        }
        record.entries = std::move(alive);
        // Positions have shifted: with entries A, dead, B, the last moves from 2 to 1. Clearing
        // also drops keys of dead objects, whose addresses may be used again.
        record.byKey.clear();
        for (size_t i = 0; i < record.entries.size(); ++i) {
            const Entry& e = record.entries[i];
            record.byKey.insert(Key{e.target.data(), e.kind, e.index}, i);
        }
    }

    // Records one text: an unknown property is added, one still showing the applied text keeps its
    // original, and a changed one gets a new original. For example, with original "Salvar" and
    // "Save" applied, finding "Save" changes nothing, while finding "Abrir" makes that the
    // original.
    auto note = [&record](QObject* object, Kind kind, int index, const QString& current) {
        if (current.isEmpty())
            return;
        const Key key{object, kind, index};
        const auto found = record.byKey.constFind(key);
        if (found == record.byKey.constEnd()) {
            record.byKey.insert(key, record.entries.size());
            // A text seen for the first time is taken as the Portuguese original and also as what
            // is on screen, so the first retranslation recognises it as unchanged.
            record.entries.push_back(Entry{object, kind, index, current, current});
            return;
        }
        Entry& e = record.entries[*found];
        if (e.target == object && e.applied == current)
            return; // still showing the translator's text: keep its design text
        // Changed by the program since, or a new object where a dead one lived.
        e.target = object;
        e.pt = current;
        e.applied = current;
    };

    QList<QWidget*> widgets = form->findChildren<QWidget*>();
    // findChildren() does not return the form itself, whose window title and tips also count.
    widgets.prepend(form);

    QList<QAction*> actions = form->findChildren<QAction*>();
    QSet<const QAbstractItemModel*> models;

    for (QWidget* w : widgets) {
        note(w, Kind::WindowTitle, 0, w->windowTitle());
        // Done before the skip below, so that the action behind a tool button is still collected.
        // This also reaches actions owned outside the form.
        actions += w->actions();

        if (followsAction(w))
            continue;
        note(w, Kind::ToolTip, 0, w->toolTip());
        note(w, Kind::StatusTip, 0, w->statusTip());

        if (auto* label = qobject_cast<QLabel*>(w)) {
            note(w, Kind::LabelText, 0, label->text());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (!isToolBoxButton(w))
                note(w, Kind::ButtonText, 0, button->text());
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            note(w, Kind::GroupTitle, 0, group->title());
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            note(w, Kind::LineEditPlaceholder, 0, edit->placeholderText());
        } else if (auto* text = qobject_cast<QTextEdit*>(w)) {
            note(w, Kind::TextEditPlaceholder, 0, text->placeholderText());
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            note(w, Kind::PlainTextEditPlaceholder, 0, plain->placeholderText());
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            note(w, Kind::ComboPlaceholder, 0, combo->placeholderText());
            for (int i = 0; i < combo->count(); ++i)
                note(w, Kind::ComboItem, i, combo->itemText(i));
        } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < bar->count(); ++i) {
                note(w, Kind::TabText, i, bar->tabText(i));
                note(w, Kind::TabToolTip, i, bar->tabToolTip(i));
            }
        } else if (auto* box = qobject_cast<QToolBox*>(w)) {
            for (int i = 0; i < box->count(); ++i) {
                note(w, Kind::ToolBoxText, i, box->itemText(i));
                note(w, Kind::ToolBoxToolTip, i, box->itemToolTip(i));
            }
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            QAbstractItemModel* model = header->model();
            if (!model)
                continue;
            if (header->orientation() == Qt::Horizontal) {
                // Several views can show one model, and its column titles need walking only once.
                if (models.contains(model))
                    continue;
                models.insert(model);
                for (int c = 0; c < model->columnCount(); ++c) {
                    const QString title = model->headerData(c, Qt::Horizontal).toString();
                    if (!isDefaultSectionLabel(title, c))
                        note(model, Kind::HorizontalHeader, c, title);
                }
            } else {
                // Row titles only where the screen set them: walking the rows
                // of a long result for numbers would be wasted work.
                const auto* table = qobject_cast<const QTableWidget*>(header->parentWidget());
                const auto* standard = qobject_cast<const QStandardItemModel*>(model);
                if (!table && !standard)
                    continue;
                const int rows = model->rowCount();
                for (int r = 0; r < rows; ++r) {
                    // A null item means the row shows its default number, so no entry is made for
                    // it.
                    const bool set = table ? table->verticalHeaderItem(r) != nullptr
                                           : standard->verticalHeaderItem(r) != nullptr;
                    if (set)
                        note(model, Kind::VerticalHeader, r, model->headerData(r, Qt::Vertical).toString());
                }
            }
        }

        // A menu's title is the text of its menu action, so it is translated as an action.
        if (auto* menu = qobject_cast<QMenu*>(w))
            actions.append(menu->menuAction());
    }

    // The same action can turn up as a child, in a widget's action list and as a menu action; it
    // is handled once.
    QSet<const QAction*> seen;
    for (QAction* action : std::as_const(actions)) {
        if (!action || seen.contains(action))
            continue;
        seen.insert(action);
        note(action, Kind::ActionText, 0, action->text());
        // Recording a derived tip would later set it explicitly, and it would then stop following
        // the action's text.
        const QString tip = action->toolTip();
        if (tip != derivedActionToolTip(action))
            note(action, Kind::ActionToolTip, 0, tip);
        note(action, Kind::ActionStatusTip, 0, action->statusTip());
    }
}

// Rewrites the entries of one form in the interface language, touching only those that still show
// what was last applied.
void Translator::retranslate(Form& record)
{
    // A counter and not a flag, because a handler may start a nested retranslation: when the inner
    // one ends, the count is still above zero and collect() still must not compact the entries.
    ++m_busy;
    // Walk by index: a handler run by a change may append entries.
    for (size_t i = 0; i < record.entries.size(); ++i) {
        Entry& e = record.entries[i];
        QString current;
        if (!read(e, current) || current != e.applied)
            continue; // gone, or set by the program: not ours to change
        const QString text = translated(e.pt, m_language);
        // Skipping equal texts avoids needless setter calls and the change handlers they could
        // run.
        if (text == current)
            continue;
        write(e, text);
        // Store what the widget really holds (a model may refuse a header
        // title), so that the next comparison is against the truth.
        if (!read(e, e.applied))
            e.applied = text;
    }
    --m_busy;
}

// Loads nothing by itself: the folder is read the next time Qt's translation is loaded, so set it
// before creating the translator or before a change of language.
void Translator::setQtTranslationsFolder(const QString& folder)
{
    qtFolderSetting() = folder;
}

// An empty setting falls back to the folder of the Qt installation.
QString Translator::qtTranslationsFolder()
{
    const QString& folder = qtFolderSetting();
    return folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
}

// Replaces Qt's own translation with the one for m_language. The old one goes first, so in
// English, or when loading fails, no earlier language stays installed.
void Translator::followWithQt()
{
    // Deleting a translator takes it off the application.
    m_qt.reset();
    const QString name = qtTranslationName(m_language);
    // Translators are installed on the application object, so without one nothing is loaded until
    // a later change of language.
    if (name.isEmpty() || !QCoreApplication::instance())
        return;
    auto qt = std::make_unique<QTranslator>();
    if (!qt->load(name, qtTranslationsFolder()))
        return; // not installed: Qt's dialogs stay in English
    QCoreApplication::installTranslator(qt.get());
    // installTranslator() does not take ownership, so the object has to be kept here for as long
    // as it is in use.
    m_qt = std::move(qt);
}

void Translator::retranslateAll()
{
    // A copy: a handler run by a change may register or destroy forms.
    const QList<std::shared_ptr<Form>> forms = m_forms.values();
    for (const std::shared_ptr<Form>& record : forms) {
        // An earlier form's handler may have destroyed this one; the copied list still holds its
        // record, but its widget is null.
        if (!record->widget.isNull())
            retranslate(*record);
    }
}

} // namespace i18n

/*
 * Keeps a drop-down list and a text field in step. Data flows in through refresh, which rebuilds
 * the whole list and selects the entry matching the field, and out through onActivated for a
 * choice and onEdited for typed text. Both write only while the row is being edited; otherwise
 * they call refresh to bring the field's text back. The updating_ flag separates the two
 * directions, so that filling the list is not taken for typing.
 */
#include "platform/ui/DBComboBox.h"

#include "platform/db/Query.h"
#include "platform/i18n/Dictionary.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/Form.h"

namespace ui {

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent), link_(this, [this] { refresh(); })
{
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, qOverload<int>(&QComboBox::activated), this, &DBComboBox::onActivated);
    connect(this, &QComboBox::editTextChanged, this, &DBComboBox::onEdited);
}

void DBComboBox::setDataSource(db::DataSource* source)
{
    link_.setDataSource(source);
    refresh();
}

void DBComboBox::setDataField(const QString& name)
{
    link_.setField(name);
    refresh();
}

void DBComboBox::setEntries(const QStringList& entries)
{
    entries_ = entries;
    translated_ = false;
    refresh();
}

namespace {

i18n::Translator* translator()
{
    return formTranslator ? formTranslator() : nullptr;
}

} // namespace

void DBComboBox::setTranslatedEntries(const QStringList& portuguese)
{
    entries_ = portuguese;
    translated_ = true;
    // The unique connection keeps a second call from refreshing twice for each language change.
    if (i18n::Translator* t = translator())
        connect(t, &i18n::TranslatorSignals::languageChanged, this, &DBComboBox::refresh, Qt::UniqueConnection);
    refresh();
}

// Looks for the stored word itself first, then for an entry whose English or Spanish translation
// equals it; the first such entry wins.
int DBComboBox::entryOf(const QString& text) const
{
    const int i = entries_.indexOf(text);
    if (i >= 0 || !translated_)
        return i;
    // A word stored while another language was in use.
    const i18n::Translator* t = translator();
    const i18n::Dictionary* d = t ? t->dictionary() : nullptr;
    if (!d)
        return -1;
    for (int e = 0; e < entries_.size(); ++e) {
        for (int language : {i18n::Dictionary::English, i18n::Dictionary::Spanish}) {
            if (!entries_[e].isEmpty() && d->translate(entries_[e], language) == text)
                return e;
        }
    }
    return -1;
}

void DBComboBox::setShowsOnlyEntries(bool only)
{
    onlyEntries_ = only;
    refresh();
}

void DBComboBox::refresh()
{
    if (updating_)
        return;
    // Set before clear(), since clearing and refilling an editable box changes its text and would
    // otherwise reach onEdited and write to the field.
    updating_ = true;
    const QString text = link_.hasRow() ? link_.query()->field(link_.fieldIndex()).asString() : QString();
    clear();
    for (const QString& entry : std::as_const(entries_))
        addItem(translated_ ? translate(entry) : entry);
    // A stored text that is not offered is still shown as it is.
    int i = entryOf(text);
    if (i < 0 && !text.isEmpty() && !onlyEntries_) {
        addItem(text);
        i = count() - 1;
    }
    setCurrentIndex(i);
    if (isEditable())
        setEditText(text);
    updating_ = false;
}

void DBComboBox::onActivated(int index)
{
    const int fi = link_.fieldIndex();
    if (updating_ || fi < 0)
        return;
    // A stored text that is not offered sits after the entries: with three entries it has index 3,
    // past the end of entries_, so its own text is stored.
    if (link_.editing())
        link_.query()->field(fi).setAsString(translated_ && index < entries_.size() ? entries_[index] : itemText(index));
    else
        refresh();
}

void DBComboBox::onEdited(const QString& text)
{
    const int fi = link_.fieldIndex();
    if (updating_ || !isEditable() || fi < 0)
        return;
    if (!link_.editing()) {
        refresh();
        return;
    }
    db::Field f = link_.query()->field(fi);
    if (f.asString() == text)
        return;
    updating_ = true;
    try {
        f.setAsString(text);
    } catch (...) {
        updating_ = false;
        throw;
    }
    updating_ = false;
}

} // namespace ui

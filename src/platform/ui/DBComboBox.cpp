#include "platform/ui/DBComboBox.h"

#include "platform/db/Query.h"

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
    refresh();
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
    updating_ = true;
    const QString text = link_.hasRow() ? link_.query()->field(link_.fieldIndex()).asString() : QString();
    clear();
    addItems(entries_);
    // A stored text that is not offered is still shown as it is.
    int i = entries_.indexOf(text);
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
    if (link_.editing())
        link_.query()->field(fi).setAsString(itemText(index));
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

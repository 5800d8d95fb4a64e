/*
 * Builds groups of radio buttons numbered from 0 and, in DBRadioGroup, keeps such a group in step
 * with a database field. A button's id in the QButtonGroup is its item index, which ties clicks,
 * itemIndex and values_ together. The field decides what is shown: refresh reads it and checks the
 * matching item, while a click goes to onClicked, which writes the field if editing allows it and
 * then refreshes.
 */
#include "platform/ui/RadioGroup.h"

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace ui {

// ---------------------------------------------------------------- RadioGroup

RadioGroup::RadioGroup(const QString& name, const QString& title, const QStringList& items, int columns,
                       QWidget* parent)
    : QGroupBox(title, parent), buttons_(new QButtonGroup(this))
{
    setObjectName(name);
    auto* grid = new QGridLayout(this);
    // Rounds up, so items fill column by column: 5 items in 2 columns give (5 + 1) / 2 = 3 per
    // column, items 0 to 2 in the first, 3 and 4 in the second.
    const int perColumn = columns > 1 ? (int(items.size()) + columns - 1) / columns : int(items.size());
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        b->setObjectName(name + QLatin1Char('_') + QString::number(i));
        buttons_->addButton(b, i);
        grid->addWidget(b, perColumn > 0 ? i % perColumn : i, perColumn > 0 ? i / perColumn : 0);
    }
    connect(buttons_, &QButtonGroup::idClicked, this, &RadioGroup::itemClicked);
}

int RadioGroup::itemIndex() const
{
    // Gives -1 when no item is checked.
    return buttons_->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (QAbstractButton* b = buttons_->button(index))
        b->setChecked(true);
}

int RadioGroup::count() const
{
    return int(buttons_->buttons().size());
}

QRadioButton* RadioGroup::item(int index) const
{
    return qobject_cast<QRadioButton*>(buttons_->button(index));
}

QString RadioGroup::itemText(int index) const
{
    const QRadioButton* b = item(index);
    return b ? b->text() : QString();
}

void RadioGroup::clearSelection()
{
    // An exclusive QButtonGroup does not let its checked button be unchecked, so exclusivity is
    // lifted for the loop.
    buttons_->setExclusive(false);
    for (QAbstractButton* b : buttons_->buttons())
        b->setChecked(false);
    buttons_->setExclusive(true);
}

// ---------------------------------------------------------------- DBRadioGroup

DBRadioGroup::DBRadioGroup(const QString& name, const QString& title, const QStringList& items,
                           QList<QVariant> values, int columns, QWidget* parent)
    : RadioGroup(name, title, items, columns, parent), values_(std::move(values))
{
    connect(this, &RadioGroup::itemClicked, this, [this](int i) { runGuarded([&] { onClicked(i); }); });
}

void DBRadioGroup::setDataSource(db::DataSource* source)
{
    link_.setDataSource(source);
    refresh();
}

void DBRadioGroup::setDataField(const QString& name)
{
    link_.setField(name);
    refresh();
}

void DBRadioGroup::refresh()
{
    if (updating_)
        return;
    int escolhido = -1;
    if (link_.hasRow()) {
        const db::Field f = link_.query()->field(link_.fieldIndex());
        // A null field keeps -1 and so clears the group. Values are compared as text in the
        // field's type; if two are equal, the last one wins.
        if (!f.isNull())
            for (int i = 0; i < values_.size(); ++i)
                if (db::Field::toText(values_[i], f.type()) == f.asString())
                    escolhido = i;
    }
    if (escolhido < 0)
        clearSelection();
    else
        setItemIndex(escolhido);
}

void DBRadioGroup::onClicked(int index)
{
    const int fi = link_.fieldIndex();
    if (fi >= 0 && link_.editing() && index >= 0 && index < values_.size()) {
        // Writing the field may call refresh back through link_; updating_ holds that off until
        // the write is over. It is cleared on an exception too, or refresh would stay switched
        // off.
        updating_ = true;
        try {
            link_.query()->field(fi).setValue(values_[index]);
        } catch (...) {
            updating_ = false;
            throw;
        }
        updating_ = false;
    }
    refresh(); // browsing: the stored value stays shown
}

} // namespace ui

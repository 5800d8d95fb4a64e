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
    disconnect(onState_);
    disconnect(onData_);
    disconnect(onDataSet_);
    source_ = source;
    if (source_) {
        onState_ = connect(source_, &db::DataSource::stateChanged, this, &DBRadioGroup::refresh);
        onData_ = connect(source_, &db::DataSource::dataChanged, this, &DBRadioGroup::refresh);
        onDataSet_ = connect(source_, &db::DataSource::dataSetChanged, this, &DBRadioGroup::refresh);
    }
    refresh();
}

void DBRadioGroup::setDataField(const QString& name)
{
    field_ = name;
    refresh();
}

db::Query* DBRadioGroup::query() const
{
    return source_ ? source_->dataSet() : nullptr;
}

int DBRadioGroup::fieldIndex() const
{
    const db::Query* q = query();
    return q && q->active() && !field_.isEmpty() ? q->fieldIndex(field_) : -1;
}

bool DBRadioGroup::editing() const
{
    const db::Query* q = query();
    return q && (q->state() == db::DsState::Edit || q->state() == db::DsState::Insert);
}

void DBRadioGroup::refresh()
{
    if (updating_)
        return;
    const int fi = fieldIndex();
    int escolhido = -1;
    if (fi >= 0 && (editing() || query()->recNo() >= 0)) {
        const db::Field f = query()->field(fi);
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
    const int fi = fieldIndex();
    if (fi >= 0 && editing() && index >= 0 && index < values_.size()) {
        updating_ = true;
        try {
            query()->field(fi).setValue(values_[index]);
        } catch (...) {
            updating_ = false;
            throw;
        }
        updating_ = false;
    }
    refresh(); // browsing: the stored value stays shown
}

} // namespace ui

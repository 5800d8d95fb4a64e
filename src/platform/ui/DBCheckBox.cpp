#include "platform/ui/DBCheckBox.h"

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

namespace ui {

DBCheckBox::DBCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

void DBCheckBox::setDataSource(db::DataSource* source)
{
    disconnect(onState_);
    disconnect(onData_);
    disconnect(onDataSet_);
    source_ = source;
    if (source_) {
        onState_ = connect(source_, &db::DataSource::stateChanged, this, &DBCheckBox::refresh);
        onData_ = connect(source_, &db::DataSource::dataChanged, this, &DBCheckBox::refresh);
        onDataSet_ = connect(source_, &db::DataSource::dataSetChanged, this, &DBCheckBox::refresh);
    }
    refresh();
}

void DBCheckBox::setDataField(const QString& name)
{
    field_ = name;
    refresh();
}

db::Query* DBCheckBox::query() const
{
    return source_ ? source_->dataSet() : nullptr;
}

int DBCheckBox::fieldIndex() const
{
    const db::Query* q = query();
    return q && q->active() && !field_.isEmpty() ? q->fieldIndex(field_) : -1;
}

bool DBCheckBox::editing() const
{
    const db::Query* q = query();
    return q && (q->state() == db::DsState::Edit || q->state() == db::DsState::Insert);
}

void DBCheckBox::refresh()
{
    if (updating_)
        return;
    const int fi = fieldIndex();
    const bool on = fi >= 0 && (editing() || query()->recNo() >= 0) && query()->field(fi).asBoolean();
    updating_ = true;
    setChecked(on);
    updating_ = false;
}

void DBCheckBox::nextCheckState()
{
    const int fi = fieldIndex();
    if (fi < 0 || !editing())
        return; // browsing: the box keeps the stored value
    QCheckBox::nextCheckState();
    updating_ = true;
    try {
        query()->field(fi).setAsBoolean(isChecked());
    } catch (...) {
        updating_ = false;
        throw;
    }
    updating_ = false;
}

} // namespace ui

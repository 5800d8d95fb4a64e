#include "platform/ui/DBLookupCombo.h"

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

namespace ui {

DBLookupCombo::DBLookupCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, qOverload<int>(&QComboBox::activated), this, &DBLookupCombo::chosen);
}

void DBLookupCombo::setDataSource(db::DataSource* source)
{
    disconnect(onState_);
    disconnect(onData_);
    disconnect(onDataSet_);
    source_ = source;
    if (source_) {
        onState_ = connect(source_, &db::DataSource::stateChanged, this, &DBLookupCombo::refresh);
        onData_ = connect(source_, &db::DataSource::dataChanged, this, &DBLookupCombo::refresh);
        onDataSet_ = connect(source_, &db::DataSource::dataSetChanged, this, &DBLookupCombo::refresh);
    }
    refresh();
}

void DBLookupCombo::setDataField(const QString& name)
{
    field_ = name;
    refresh();
}

void DBLookupCombo::setListSource(db::DataSource* list, const QString& keyField, const QString& listField)
{
    disconnect(onList1_);
    disconnect(onList2_);
    list_ = list;
    keyField_ = keyField;
    listField_ = listField;
    if (list_) {
        onList1_ = connect(list_, &db::DataSource::stateChanged, this, &DBLookupCombo::reloadList);
        onList2_ = connect(list_, &db::DataSource::dataSetChanged, this, &DBLookupCombo::reloadList);
    }
    reloadList();
}

void DBLookupCombo::reloadList()
{
    updating_ = true;
    clear();
    keys_.clear();
    db::Query* l = list_ ? list_->dataSet() : nullptr;
    if (l && l->active()) {
        const int key = l->fieldIndex(keyField_);
        const int text = l->fieldIndex(listField_);
        if (key >= 0 && text >= 0) {
            l->fetchAll();
            for (int r = 0; r < l->fetchedCount(); ++r) {
                keys_.push_back(l->valueAt(r, key));
                addItem(l->valueAt(r, text).toString());
            }
        }
    }
    updating_ = false;
    refresh();
}

QVariant DBLookupCombo::keyAt(int index) const
{
    return index >= 0 && index < int(keys_.size()) ? keys_[size_t(index)] : QVariant();
}

db::Query* DBLookupCombo::query() const
{
    return source_ ? source_->dataSet() : nullptr;
}

bool DBLookupCombo::editing() const
{
    const db::Query* q = query();
    return q && (q->state() == db::DsState::Edit || q->state() == db::DsState::Insert);
}

void DBLookupCombo::refresh()
{
    if (updating_)
        return;
    int index = -1;
    db::Query* q = query();
    if (q && q->active() && !field_.isEmpty() && q->fieldIndex(field_) >= 0 && (editing() || q->recNo() >= 0)) {
        const QVariant v = q->fieldByName(field_).value();
        if (!v.isNull())
            for (int i = 0; i < int(keys_.size()); ++i)
                if (keys_[size_t(i)] == v || keys_[size_t(i)].toString() == v.toString()) {
                    index = i;
                    break;
                }
    }
    updating_ = true;
    setCurrentIndex(index);
    updating_ = false;
}

void DBLookupCombo::chosen(int index)
{
    if (updating_)
        return;
    if (!editing()) {
        refresh();
        return;
    }
    updating_ = true;
    try {
        query()->fieldByName(field_).setValue(keyAt(index));
    } catch (...) {
        updating_ = false;
        throw;
    }
    updating_ = false;
}

} // namespace ui

/*
 * Ties a combo box to two data sources: link_ supplies the current row's field, list_ the rows on
 * offer. reloadList fills the items and keys_ in step, so an item's index is also the index of its
 * key. refresh turns the stored value into an index, chosen turns an index back into a stored
 * value, and updating_ stops either from running inside the other's change.
 */
#include "platform/ui/DBLookupCombo.h"

#include "platform/db/Query.h"

namespace ui {

DBLookupCombo::DBLookupCombo(QWidget* parent)
    : QComboBox(parent), link_(this, [this] { refresh(); }), list_(this, [this] { reloadList(); })
{
    setEditable(false);
    connect(this, qOverload<int>(&QComboBox::activated), this, &DBLookupCombo::chosen);
}

void DBLookupCombo::setDataSource(db::DataSource* source)
{
    link_.setDataSource(source);
    refresh();
}

void DBLookupCombo::setDataField(const QString& name)
{
    link_.setField(name);
    refresh();
}

void DBLookupCombo::setListSource(db::DataSource* list, const QString& keyField, const QString& listField)
{
    list_.setDataSource(list);
    list_.setField(keyField);
    listField_ = listField;
    reloadList();
}

void DBLookupCombo::reloadList()
{
    updating_ = true;
    clear();
    keys_.clear();
    db::Query* l = list_.query();
    const int key = list_.fieldIndex();
    // The text column is looked up only once the key column is known; if either is missing the box
    // stays empty.
    const int text = key >= 0 ? l->fieldIndex(listField_) : -1;
    if (text >= 0) {
        l->fetchAll();
        for (int r = 0; r < l->fetchedCount(); ++r) {
            keys_.push_back(l->valueAt(r, key));
            addItem(l->valueAt(r, text).toString());
        }
    }
    updating_ = false;
    refresh();
}

QVariant DBLookupCombo::keyAt(int index) const
{
    return index >= 0 && index < int(keys_.size()) ? keys_[size_t(index)] : QVariant();
}

void DBLookupCombo::refresh()
{
    if (updating_)
        return;
    int index = -1;
    if (link_.hasRow()) {
        const QVariant v = link_.query()->field(link_.fieldIndex()).value();
        // Keys are compared as text, so an integer 5 matches a stored "5". The first of equal keys
        // wins, and a null or unknown value selects nothing.
        if (!v.isNull())
            for (int i = 0; i < int(keys_.size()); ++i)
                if (keys_[size_t(i)].toString() == v.toString()) {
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
    const int fi = link_.fieldIndex();
    if (fi < 0 || !link_.editing()) {
        refresh();
        return;
    }
    updating_ = true;
    try {
        link_.query()->field(fi).setValue(keyAt(index));
    } catch (...) {
        // Without this reset a failed write would leave refresh and chosen returning at once from
        // then on.
        updating_ = false;
        throw;
    }
    updating_ = false;
}

} // namespace ui

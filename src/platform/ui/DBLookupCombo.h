#pragma once
// A drop-down bound to one key field of a data source's current row, offering
// the rows of a second data source (the list) by one of their columns: the
// field stores the chosen row's key, the box shows that row's text.
#include "platform/ui/FieldLink.h"

#include <QComboBox>
#include <QVariant>

#include <vector>

namespace ui {

// Shows the list row whose key equals the field (nothing when none does). A
// choice writes the key into the field only while the dataset is being edited
// or inserted; browsing, the box goes back to the stored value.
class DBLookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit DBLookupCombo(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source);

    db::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataField(const QString& name);
    // The list: its rows are offered in their order, showing `listField`; it
    // is read again whenever the list's dataset opens, closes or changes.
    void setListSource(db::DataSource* list, const QString& keyField, const QString& listField);

    void reloadList();
    // The key of the row offered at `index`.
    QVariant keyAt(int index) const;

private:
    void refresh();
    void chosen(int index);

    FieldLink link_;
    FieldLink list_;
    QString listField_;
    std::vector<QVariant> keys_;
    bool updating_ = false;
};

} // namespace ui

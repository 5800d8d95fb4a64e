#pragma once
// Radio groups read by index (0 the first item): a plain one for the
// choices of a screen and one bound to a field of a data source.
#include "platform/ui/FieldLink.h"

#include <QGroupBox>
#include <QList>
#include <QStringList>
#include <QVariant>

class QButtonGroup;
class QRadioButton;

namespace db {
class DataSource;
class Query;
} // namespace db

namespace ui {

// A titled group of radio items, read by index.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    // `name` is the group's objectName; its items are named name_0, name_1, ...
    RadioGroup(const QString& name, const QString& title, const QStringList& items, int columns,
               QWidget* parent = nullptr);

    int itemIndex() const;
    // Checks item `index` without running the click handler.
    void setItemIndex(int index);
    int count() const;
    QRadioButton* item(int index) const;
    QString itemText(int index) const;
    // Leaves no item checked.
    void clearSelection();

signals:
    // A click of the user (or a click made by code) on item `index`.
    void itemClicked(int index);

private:
    QButtonGroup* buttons_;
};

// A radio group bound to one field of a data source's current row: item i
// stands for values[i]. A row whose field holds none of the values (an empty
// field) shows no item checked. A click changes the field only while the
// dataset is being edited or inserted; otherwise the group shows the stored
// value again.
class DBRadioGroup : public RadioGroup {
    Q_OBJECT
public:
    DBRadioGroup(const QString& name, const QString& title, const QStringList& items, QList<QVariant> values,
                 int columns, QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source);

    db::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataField(const QString& name);

private:
    void refresh();
    void onClicked(int index);

    FieldLink link_{this, [this] { refresh(); }};
    QList<QVariant> values_;
    bool updating_ = false;
};

} // namespace ui

#pragma once
// The link of a data-aware control to one field of a data source: the field's
// index in the current dataset, whether the dataset is being changed, and the
// three data-source signals that make the control show the row again.
#include "platform/db/DataSource.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace ui {

class FieldLink {
public:
    // `refresh` runs (in `owner`'s context) on every state, data or dataset change.
    FieldLink(QObject* owner, std::function<void()> refresh);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return source_; }
    void setField(const QString& name) { field_ = name; }
    const QString& field() const { return field_; }

    db::Query* query() const;
    // The field's index, or -1 without an open dataset or field.
    int fieldIndex() const;
    // The dataset is being edited or inserted.
    bool editing() const;
    // There is a row to show (a current row, or one being changed).
    bool hasRow() const;

private:
    QObject* owner_;
    std::function<void()> refresh_;
    QPointer<db::DataSource> source_;
    QMetaObject::Connection onState_, onData_, onDataSet_;
    QString field_;
};

} // namespace ui

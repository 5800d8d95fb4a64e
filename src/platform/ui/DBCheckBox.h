#pragma once
// A check box bound to one boolean field of a data source's current row.
#include <QCheckBox>
#include <QPointer>
#include <QString>

namespace db {
class DataSource;
class Query;
} // namespace db

namespace ui {

// Shows the field of the current row ("True" ticked) and follows the data
// source. A click changes the field only while the dataset is being edited or
// inserted; otherwise the box keeps its state (the click is still reported
// through clicked(), as the old control reported it).
class DBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DBCheckBox(const QString& text, QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return source_; }
    void setDataField(const QString& name);
    const QString& dataField() const { return field_; }

protected:
    void nextCheckState() override;

private:
    db::Query* query() const;
    int fieldIndex() const;
    bool editing() const;
    void refresh();

    QPointer<db::DataSource> source_;
    QMetaObject::Connection onState_, onData_, onDataSet_;
    QString field_;
    bool updating_ = false;
};

} // namespace ui

#pragma once
// A multi-line text edit bound to one text or memo field of a data source's
// current row.
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>

namespace db {
class DataSource;
class Query;
} // namespace db

namespace ui {

// Shows the field of the current row and follows the data source. It is
// read-only unless the dataset is being edited or inserted (typing changes
// nothing until the screen calls edit or insert); then every change of its
// text goes into the field at once, so a post that follows carries it.
class DBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return source_; }
    void setDataField(const QString& name);
    const QString& dataField() const { return field_; }

    // Keeps the memo read-only even while the dataset is edited.
    void setReadOnly(bool on);

private:
    db::Query* query() const;
    int fieldIndex() const;
    bool editing() const;
    void refresh();
    void onTextChanged();

    QPointer<db::DataSource> source_;
    QMetaObject::Connection onState_, onData_, onDataSet_;
    QString field_;
    bool userReadOnly_ = false;
    bool updating_ = false;
};

} // namespace ui

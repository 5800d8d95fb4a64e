#pragma once
// A rich-text box bound to one memo field that holds RTF (the notes the
// sibling programs share): the field's RTF is shown formatted, and while the
// dataset is edited every change of the text or of its formats goes back into
// the field as RTF, so a post that follows carries it.
#include "platform/ui/FieldLink.h"

#include <QString>
#include <QTextEdit>

namespace ui {

class DBRichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit DBRichEdit(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataField(const QString& name);
    const QString& dataField() const { return link_.field(); }

    // Keeps the box read-only even while the dataset is edited (the client
    // record shows the notes it does not edit).
    void setReadOnly(bool on);

private:
    void refresh();
    void onChanged();

    FieldLink link_{this, [this] { refresh(); }};
    bool userReadOnly_ = false;
    bool updating_ = false;
    QString shown_; // the stored text the box shows, to tell a new value from its own write
    bool hasShown_ = false;
};

} // namespace ui

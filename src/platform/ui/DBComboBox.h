#pragma once
// A drop-down list bound to one text field of a data source's current row.
#include "platform/ui/FieldLink.h"

#include <QComboBox>
#include <QStringList>

namespace ui {

// Shows the field's text whether or not it is one of the entries offered; a
// choice from the list changes the field only while the dataset is being
// edited or inserted (otherwise the shown text comes back). Made editable
// (QComboBox::setEditable), it also takes any text typed, on the same terms:
// the entries are then only suggestions.
class DBComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source);

    db::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataField(const QString& name);
    // The entries offered for choice.
    void setEntries(const QStringList& entries);
    // The entries offered for choice as designed in Portuguese, for a field
    // that keeps a word rather than a code: the list shows them in the user's
    // language and follows a language change. A stored word in any language
    // of an entry shows as that entry, and is kept as it is until the user
    // chooses one; a choice stores the entry's Portuguese word.
    void setTranslatedEntries(const QStringList& portuguese);
    // A stored text that is not one of the entries shows as empty instead,
    // so a value outside the list has to be chosen again.
    void setShowsOnlyEntries(bool only);

private:
    void refresh();
    void onActivated(int index);
    void onEdited(const QString& text);

    FieldLink link_;
    // The index of the entry that shows `text`, or -1.
    int entryOf(const QString& text) const;

    QStringList entries_; // what a choice stores
    bool translated_ = false;
    bool updating_ = false;
    bool onlyEntries_ = false;
};

} // namespace ui

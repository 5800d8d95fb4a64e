#pragma once
// The controls every registration screen shares: the radio groups of the
// filter screens, the five-button navigator of the edit forms and the
// upper-case search edits.
#include <QGroupBox>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include <functional>

class QButtonGroup;
class QRadioButton;
class QToolButton;

namespace db {
class DataSource;
class Query;
} // namespace db

namespace cadastro {

// A titled group of radio items, read by index as the old radio group was.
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
    void setDataField(const QString& name);

private:
    db::Query* query() const;
    int fieldIndex() const;
    bool editing() const;
    void refresh();
    void onClicked(int index);

    QList<QVariant> values_;
    db::DataSource* source_ = nullptr;
    QMetaObject::Connection onState_, onData_, onDataSet_;
    QString field_;
    bool updating_ = false;
};

// Upper case for every text typed or pasted into a search edit.
void forcaMaiusculas(QLineEdit* edit);

// The navigator of the edit forms, in place of the old data navigator: only
// the buttons Insert, Delete, Edit, Post and Cancel. A click runs
// BeforeAction (which stops the action by throwing db::SilentAbort), then the
// action on the data source's query, then OnClick.
class DBNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button { nbInsert, nbDelete, nbEdit, nbPost, nbCancel };
    static constexpr int buttonCount = 5;

    explicit DBNavigator(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return source_; }

    // Shows only the listed buttons.
    void setVisibleButtons(const QList<Button>& visible);
    QToolButton* button(Button b) const { return buttons_[b]; }

    // The navigator's own question before a delete ("Excluir registro?",
    // OK/Cancel in the old component, here Yes/No); off unless a form asks.
    bool ConfirmDelete = false;

    std::function<void(Button)> BeforeAction;
    std::function<void(Button)> OnClick;

    // Runs the button's action as a click of the user does, whether or not
    // the button is enabled at the moment.
    void BtnClick(Button b);

    // The name of a button as the hints and tests read it.
    static QString buttonName(Button b);

signals:
    void resized();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    db::Query* query() const;
    void updateButtons();

    db::DataSource* source_ = nullptr;
    QToolButton* buttons_[buttonCount];
    QMetaObject::Connection onState_, onData_, onDataSet_;
};

} // namespace cadastro

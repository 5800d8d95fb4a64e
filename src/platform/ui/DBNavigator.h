#pragma once
// The navigator of the edit forms with the movement buttons and hints that
// stand beside it on the one-row screens.
#include "platform/ui/FieldLink.h"

#include <QList>
#include <QWidget>

#include <functional>

class QToolButton;

namespace db {
class DataSource;
class Query;
} // namespace db

namespace ui {

// The navigator of the edit forms: only the buttons Insert, Delete, Edit, Post and Cancel. A click runs
// BeforeAction (which stops the action by throwing db::SilentAbort), then the
// action on the data source's query, then OnClick.
class DBNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button { nbInsert, nbDelete, nbEdit, nbPost, nbCancel };
    static constexpr int buttonCount = 5;

    explicit DBNavigator(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return link_.dataSource(); }

    // Shows only the listed buttons.
    void setVisibleButtons(const QList<Button>& visible);
    QToolButton* button(Button b) const { return buttons_[b]; }

    // The navigator's own question before a delete ("Excluir registro?",
    // Yes/No); off unless a form asks.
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

    FieldLink link_{this, [this] { updateButtons(); }};
    QToolButton* buttons_[buttonCount];
};

// The four movement buttons of a top panel, with their hints: first, previous,
// next and last row (SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo).
void movementButtons(QWidget* panel, QToolButton*& first, QToolButton*& prior, QToolButton*& next,
                     QToolButton*& last);
// The hints of the navigator's five buttons.
void navigatorHints(DBNavigator* navigator);

} // namespace ui

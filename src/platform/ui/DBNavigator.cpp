/*
 * Turns five tool buttons into actions on the query behind link_. A click passes through BtnClick,
 * which runs the form's hooks around the action and, for a post or a delete, holds a transaction
 * over the whole sequence. Changes reported by link_ come back through updateButtons, which only
 * sets what is enabled; which buttons are visible is decided separately by setVisibleButtons.
 */
#include "platform/ui/DBNavigator.h"

#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/Widgets.h"

#include <QHBoxLayout>
#include <QToolButton>

#include <optional>

namespace ui {

// ---------------------------------------------------------------- DBNavigator

DBNavigator::DBNavigator(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Each button shows a mark for its action.
    static const char* const marks[buttonCount] = {"+", "-", "\xE2\x96\xB2", "\xE2\x9C\x93", "\xE2\x9C\x97"};
    // The index i is at once the Button value, the place in marks and buttons_, and the place of
    // the name in buttonName, so the enum and these tables must keep the same order.
    for (int i = 0; i < buttonCount; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(buttonName(Button(i)));
        b->setText(QString::fromUtf8(marks[i]));
        b->setMinimumWidth(28);
        row->addWidget(b);
        buttons_[i] = b;
        connect(b, &QToolButton::clicked, this, guard([this, i] { BtnClick(Button(i)); }));
    }
    // Runs after the loop because updateButtons uses all five pointers, and buttons_ has no
    // initial values.
    updateButtons();
}

QString DBNavigator::buttonName(Button b)
{
    static const char* const names[buttonCount] = {"nbInsert", "nbDelete", "nbEdit", "nbPost", "nbCancel"};
    return QString::fromLatin1(names[b]);
}

void DBNavigator::setDataSource(db::DataSource* source)
{
    link_.setDataSource(source);
    updateButtons();
}

void DBNavigator::setVisibleButtons(const QList<Button>& visible)
{
    // A button missing from the list is hidden, so an empty list hides all five.
    for (int i = 0; i < buttonCount; ++i)
        buttons_[i]->setVisible(visible.contains(Button(i)));
}

db::Query* DBNavigator::query() const
{
    return link_.query();
}

// The buttons enabled: Insert while the query is open (the form decides
// whether an insert may start during an edit), Delete on a row, Edit while
// not editing, Post and Cancel while editing.
void DBNavigator::updateButtons()
{
    db::Query* q = query();
    // Without a query, or with a closed one, this is false and so are the other two flags, which
    // disables every button. An open query with recNo -1 that is not being edited offers just
    // Insert and Edit.
    const bool active = q && q->active();
    const bool editing = active && (q->state() == db::DsState::Edit || q->state() == db::DsState::Insert);
    const bool hasRow = active && q->recNo() >= 0;
    buttons_[nbInsert]->setEnabled(active);
    buttons_[nbDelete]->setEnabled(hasRow);
    buttons_[nbEdit]->setEnabled(active && !editing);
    buttons_[nbPost]->setEnabled(editing);
    buttons_[nbCancel]->setEnabled(editing);
}

void DBNavigator::BtnClick(Button b)
{
    // The enabled state is not looked at here, so a call from code needs this check for itself.
    db::Query* q = query();
    if (!q || !q->active())
        return;
    // A save or a delete is one unit with everything its handlers write
    // before and after it (rights, ports, contacts, history rows): a failure
    // anywhere leaves none of it, and the queries show what the database holds.
    std::optional<db::Transaction> unit;
    // The transaction starts before BeforeAction so that the hook's own writes belong to it.
    // Insert, Edit and Cancel run without one, as does a query that has no connection.
    if ((b == nbPost || b == nbDelete) && q->connection())
        unit.emplace(*q->connection());
    if (BeforeAction)
        BeforeAction(b);
    switch (b) {
    case nbInsert:
        q->insert();
        break;
    case nbDelete:
        if (ConfirmDelete) {
            MessageDlg md;
            // Any answer but Yes leaves here, so neither remove nor OnClick runs and the commit is
            // not reached.
            if (md.execute(translate(QStringLiteral("Excluir registro?")), mkConfirmation, language(),
                           Buttons::YesNo, this)
                != mrYes)
                return;
        }
        q->remove();
        break;
    case nbEdit:
        q->edit();
        break;
    case nbPost:
        q->post();
        break;
    case nbCancel:
        q->cancel();
        break;
    }
    // OnClick runs before the commit: what it writes is stored together with the row, and an
    // exception from it skips the commit.
    if (OnClick)
        OnClick(b);
    if (unit)
        unit->commit();
}

void DBNavigator::resizeEvent(QResizeEvent* event)
{
    // The base class handles the event first, so listeners to resized find that work done.
    QWidget::resizeEvent(event);
    emit resized();
}

// The four pointers are output parameters: whatever they held before is overwritten.
void movementButtons(QWidget* panel, QToolButton*& first, QToolButton*& prior, QToolButton*& next,
                     QToolButton*& last)
{
    first = textButton(panel, "SB_Primeiro", QStringLiteral("|<"), QStringLiteral("Primeiro"));
    prior = textButton(panel, "SB_Anterior", QStringLiteral("<"), QStringLiteral("Anterior"));
    next = textButton(panel, "SB_Proximo", QStringLiteral(">"), QStringLiteral("Próximo"));
    last = textButton(panel, "SB_Ultimo", QStringLiteral(">|"), QStringLiteral("Último"));
}

// The constructor sets no tool tips, so a navigator has these hints only after this call.
void navigatorHints(DBNavigator* navigator)
{
    navigator->button(DBNavigator::nbInsert)->setToolTip(QStringLiteral("Incluir Novo Registro"));
    navigator->button(DBNavigator::nbDelete)->setToolTip(QStringLiteral("Excluir Registro Atual"));
    navigator->button(DBNavigator::nbEdit)->setToolTip(QStringLiteral("Editar Registro Atual"));
    navigator->button(DBNavigator::nbPost)->setToolTip(QStringLiteral("Confirmar Inclusão/Edição"));
    navigator->button(DBNavigator::nbCancel)->setToolTip(QStringLiteral("Cancelar Inclusão/Edição"));
}

} // namespace ui

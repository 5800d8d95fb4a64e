/*
 * Shared widgets for data entry screens: indexed radio groups, one kind bound to a database field,
 * an upper-case filter for line edits and a five-button navigator. The data-bound widgets follow a
 * db::DataSource through its three change signals and work out their display again from the
 * query's present state. Clicks go the other way, through ui::runGuarded or ui::guard, into the
 * field or the query. The data source is held by plain pointer, so it has to outlive its use here.
 */
#include "registrations/CadastroControles.h"

#include "core/Session.h"
#include "core/U_Funcao.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageDlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QToolButton>
#include <QValidator>
#include <optional>

namespace cadastro {

// ---------------------------------------------------------------- RadioGroup

RadioGroup::RadioGroup(const QString& name, const QString& title, const QStringList& items, int columns,
                       QWidget* parent)
    : QGroupBox(title, parent), buttons_(new QButtonGroup(this))
{
    setObjectName(name);
    auto* grid = new QGridLayout(this);
    // Items run down the columns, and the division rounds up. Five items in two columns give (5 +
    // 2 - 1) / 2 = 3 rows, so item 3 lands in row 0 of column 1.
    const int perColumn = columns > 1 ? (int(items.size()) + columns - 1) / columns : int(items.size());
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        b->setObjectName(name + QLatin1Char('_') + QString::number(i));
        // The button id is the item's index, which lets checkedId() serve as itemIndex(), with -1
        // when nothing is checked.
        buttons_->addButton(b, i);
        grid->addWidget(b, perColumn > 0 ? i % perColumn : i, perColumn > 0 ? i / perColumn : 0);
    }
    connect(buttons_, &QButtonGroup::idClicked, this, &RadioGroup::itemClicked);
}

int RadioGroup::itemIndex() const
{
    return buttons_->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    // An index with no button, -1 included, leaves the current choice as it is; unchecking takes
    // clearSelection(). setChecked() emits no click, so itemClicked stays silent.
    if (QAbstractButton* b = buttons_->button(index))
        b->setChecked(true);
}

int RadioGroup::count() const
{
    return int(buttons_->buttons().size());
}

QRadioButton* RadioGroup::item(int index) const
{
    return qobject_cast<QRadioButton*>(buttons_->button(index));
}

QString RadioGroup::itemText(int index) const
{
    const QRadioButton* b = item(index);
    return b ? b->text() : QString();
}

void RadioGroup::clearSelection()
{
    // An exclusive QButtonGroup does not let its checked button be unchecked, so exclusivity is
    // lifted for the loop.
    buttons_->setExclusive(false);
    for (QAbstractButton* b : buttons_->buttons())
        b->setChecked(false);
    buttons_->setExclusive(true);
}

// ---------------------------------------------------------------- DBRadioGroup

DBRadioGroup::DBRadioGroup(const QString& name, const QString& title, const QStringList& items,
                           QList<QVariant> values, int columns, QWidget* parent)
    : RadioGroup(name, title, items, columns, parent), values_(std::move(values))
{
    // onClicked passes on what setValue throws, and an exception must not travel through Qt's
    // signal delivery.
    connect(this, &RadioGroup::itemClicked, this, [this](int i) { ui::runGuarded([&] { onClicked(i); }); });
}

void DBRadioGroup::setDataSource(db::DataSource* source)
{
    // Without this the previous source would go on triggering refreshes. A null source is allowed
    // and leaves no item checked.
    disconnect(onState_);
    disconnect(onData_);
    disconnect(onDataSet_);
    source_ = source;
    if (source_) {
        onState_ = connect(source_, &db::DataSource::stateChanged, this, &DBRadioGroup::refresh);
        onData_ = connect(source_, &db::DataSource::dataChanged, this, &DBRadioGroup::refresh);
        onDataSet_ = connect(source_, &db::DataSource::dataSetChanged, this, &DBRadioGroup::refresh);
    }
    refresh();
}

void DBRadioGroup::setDataField(const QString& name)
{
    field_ = name;
    refresh();
}

db::Query* DBRadioGroup::query() const
{
    return source_ ? source_->dataSet() : nullptr;
}

int DBRadioGroup::fieldIndex() const
{
    const db::Query* q = query();
    // -1 covers no source, no dataset, a closed query and an unset field name; callers test for it
    // before they touch the query.
    return q && q->active() && !field_.isEmpty() ? q->fieldIndex(field_) : -1;
}

bool DBRadioGroup::editing() const
{
    const db::Query* q = query();
    return q && (q->state() == db::DsState::Edit || q->state() == db::DsState::Insert);
}

void DBRadioGroup::refresh()
{
    // The write in onClicked can make the source signal back here; that refresh is skipped, and
    // onClicked does its own afterwards.
    if (updating_)
        return;
    const int fi = fieldIndex();
    int escolhido = -1;
    if (fi >= 0 && (editing() || query()->recNo() >= 0)) {
        const db::Field f = query()->field(fi);
        // Both sides are compared as text under the field's type, so a value's own variant type
        // need not match the column. If two values give the same text, the later one wins.
        if (!f.isNull())
            for (int i = 0; i < values_.size(); ++i)
                if (db::Field::toText(values_[i], f.type()) == f.asString())
                    escolhido = i;
    }
    if (escolhido < 0)
        clearSelection();
    else
        setItemIndex(escolhido);
}

void DBRadioGroup::onClicked(int index)
{
    const int fi = fieldIndex();
    if (fi >= 0 && editing() && index >= 0 && index < values_.size()) {
        updating_ = true;
        try {
            query()->field(fi).setValue(values_[index]);
        } catch (...) {
            // The flag must be cleared on failure too, or the group would ignore every later
            // refresh.
            updating_ = false;
            throw;
        }
        updating_ = false;
    }
    refresh(); // browsing: the stored value stays shown
}

// ---------------------------------------------------------------- upper case

namespace {

// Turns whatever enters the edit into upper case before the edit reports a
// change, so a typed lower-case letter gives one change, not two.
class Maiusculas : public QValidator {
public:
    using QValidator::QValidator;
    // QLineEdit takes back the text changed through the reference, so "abc" becomes "ABC". Nothing
    // is ever rejected.
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

void forcaMaiusculas(QLineEdit* edit)
{
    // setValidator() takes no ownership, so the edit is made the parent and deletes the validator
    // with itself. A validator set earlier is replaced.
    edit->setValidator(new Maiusculas(edit));
}

// ---------------------------------------------------------------- DBNavigator

DBNavigator::DBNavigator(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The old navigator drew glyphs; these are the marks closest to them.
    static const char* const marks[buttonCount] = {"+", "-", "\xE2\x96\xB2", "\xE2\x9C\x93", "\xE2\x9C\x97"};
    // One index serves the Button enum, the marks, the names and buttons_, so their order must
    // stay the same.
    for (int i = 0; i < buttonCount; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(buttonName(Button(i)));
        b->setText(QString::fromUtf8(marks[i]));
        b->setMinimumWidth(28);
        row->addWidget(b);
        buttons_[i] = b;
        connect(b, &QToolButton::clicked, this, ui::guard([this, i] { BtnClick(Button(i)); }));
    }
    // Needs buttons_ completely filled, hence after the loop. With no source yet, every button
    // starts disabled.
    updateButtons();
}

QString DBNavigator::buttonName(Button b)
{
    static const char* const names[buttonCount] = {"nbInsert", "nbDelete", "nbEdit", "nbPost", "nbCancel"};
    return QString::fromLatin1(names[b]);
}

void DBNavigator::setDataSource(db::DataSource* source)
{
    disconnect(onState_);
    disconnect(onData_);
    disconnect(onDataSet_);
    source_ = source;
    if (source_) {
        onState_ = connect(source_, &db::DataSource::stateChanged, this, &DBNavigator::updateButtons);
        onData_ = connect(source_, &db::DataSource::dataChanged, this, &DBNavigator::updateButtons);
        onDataSet_ = connect(source_, &db::DataSource::dataSetChanged, this, &DBNavigator::updateButtons);
    }
    updateButtons();
}

void DBNavigator::setVisibleButtons(const QList<Button>& visible)
{
    for (int i = 0; i < buttonCount; ++i)
        buttons_[i]->setVisible(visible.contains(Button(i)));
}

db::Query* DBNavigator::query() const
{
    return source_ ? source_->dataSet() : nullptr;
}

// As the old navigator: Insert while the query is open (the form decides
// whether an insert may start during an edit), Delete on a row, Edit while
// not editing, Post and Cancel while editing.
void DBNavigator::updateButtons()
{
    db::Query* q = query();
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
    db::Query* q = query();
    if (!q || !q->active())
        return;
    // A save or a delete is one unit with everything its handlers write
    // before and after it (rights, ports, contacts, history rows): a failure
    // anywhere leaves none of it, and the queries show what the database holds.
    std::optional<db::Transaction> unit;
    // Opened before BeforeAction so that the handler's writes belong to it. Insert, Edit and
    // Cancel run without a unit, as does a query with no connection.
    if ((b == nbPost || b == nbDelete) && q->connection())
        unit.emplace(*q->connection());
    if (BeforeAction)
        BeforeAction(b);
    switch (b) {
    case nbInsert:
        q->insert();
        break;
    case nbDelete:
        // Any answer but Yes leaves early: the row stays, OnClick is not called and the unit is
        // not committed.
        if (ConfirmDelete) {
            ui::MessageDlg md;
            if (md.execute(Tr(QStringLiteral("Excluir registro?")), ui::mkConfirmation, PegaIdioma(),
                           ui::Buttons::YesNo, this)
                != ui::mrYes)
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
    if (OnClick)
        OnClick(b);
    // Commit comes last, so an exception from OnClick still prevents it.
    if (unit)
        unit->commit();
}

void DBNavigator::resizeEvent(QResizeEvent* event)
{
    // The widget already has its new size when this event arrives, so a receiver of resized() can
    // read it.
    QWidget::resizeEvent(event);
    emit resized();
}

} // namespace cadastro

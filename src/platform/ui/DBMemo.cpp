/*
 * Copies one field into a plain text box and the user's typing back into the field. The data
 * source's three signals all lead to refresh, which loads the text and settles whether typing is
 * allowed; onTextChanged carries the other direction. Both hold updating_ while they write, so
 * that neither answers a change made by the other.
 */
#include "platform/ui/DBMemo.h"

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

namespace ui {

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    QPlainTextEdit::setReadOnly(true);
    connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::onTextChanged);
}

void DBMemo::setDataSource(db::DataSource* source)
{
    // The old source's connections go first, or its signals would still refresh the memo after the
    // switch.
    disconnect(onState_);
    disconnect(onData_);
    disconnect(onDataSet_);
    source_ = source;
    if (source_) {
        onState_ = connect(source_, &db::DataSource::stateChanged, this, &DBMemo::refresh);
        onData_ = connect(source_, &db::DataSource::dataChanged, this, &DBMemo::refresh);
        onDataSet_ = connect(source_, &db::DataSource::dataSetChanged, this, &DBMemo::refresh);
    }
    refresh();
}

void DBMemo::setDataField(const QString& name)
{
    field_ = name;
    refresh();
}

void DBMemo::setReadOnly(bool on)
{
    userReadOnly_ = on;
    refresh();
}

db::Query* DBMemo::query() const
{
    return source_ ? source_->dataSet() : nullptr;
}

int DBMemo::fieldIndex() const
{
    const db::Query* q = query();
    return q && q->active() && !field_.isEmpty() ? q->fieldIndex(field_) : -1;
}

bool DBMemo::editing() const
{
    const db::Query* q = query();
    return q && (q->state() == db::DsState::Edit || q->state() == db::DsState::Insert);
}

void DBMemo::refresh()
{
    if (updating_)
        return;
    const int fi = fieldIndex();
    // A row being edited or inserted counts even when recNo is negative. The test of fi comes
    // first because it also proves that query() is not null.
    const bool temLinha = fi >= 0 && (editing() || query()->recNo() >= 0);
    const QString texto = temLinha ? query()->field(fi).asString() : QString();
    QPlainTextEdit::setReadOnly(userReadOnly_ || !editing() || fi < 0);
    // Setting equal text again would throw away the cursor position and the undo history.
    if (texto == toPlainText())
        return;
    updating_ = true;
    setPlainText(texto);
    updating_ = false;
}

void DBMemo::onTextChanged()
{
    if (updating_)
        return;
    const int fi = fieldIndex();
    if (fi < 0 || !editing() || userReadOnly_)
        return;
    updating_ = true;
    try {
        query()->field(fi).setAsString(toPlainText());
    } catch (...) {
        updating_ = false;
        throw;
    }
    updating_ = false;
}

} // namespace ui

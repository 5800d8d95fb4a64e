/*
 * Binds a control to one field of a data source by passing three source signals to a single
 * refresh callback, and looks up the dataset and field index afresh on every call.
 */
#include "platform/ui/FieldLink.h"

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

namespace ui {

FieldLink::FieldLink(QObject* owner, std::function<void()> refresh) : owner_(owner), refresh_(std::move(refresh)) {}

// Old connections go first, so a replaced source no longer triggers refresh_. Nothing is refreshed
// here; the control waits for the next signal.
void FieldLink::setDataSource(db::DataSource* source)
{
    QObject::disconnect(onState_);
    QObject::disconnect(onData_);
    QObject::disconnect(onDataSet_);
    source_ = source;
    if (source_) {
        onState_ = QObject::connect(source_, &db::DataSource::stateChanged, owner_, [this] { refresh_(); });
        onData_ = QObject::connect(source_, &db::DataSource::dataChanged, owner_, [this] { refresh_(); });
        onDataSet_ = QObject::connect(source_, &db::DataSource::dataSetChanged, owner_, [this] { refresh_(); });
    }
}

db::Query* FieldLink::query() const
{
    return source_ ? source_->dataSet() : nullptr;
}

int FieldLink::fieldIndex() const
{
    const db::Query* q = query();
    return q && q->active() && !field_.isEmpty() ? q->fieldIndex(field_) : -1;
}

bool FieldLink::editing() const
{
    const db::Query* q = query();
    return q && (q->state() == db::DsState::Edit || q->state() == db::DsState::Insert);
}

bool FieldLink::hasRow() const
{
    // A field index of 0 or more implies that query() is not null.
    return fieldIndex() >= 0 && (editing() || query()->recNo() >= 0);
}

} // namespace ui

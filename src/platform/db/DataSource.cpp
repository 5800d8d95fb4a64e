/*
 * Forwards one query's signals to its listeners and keeps the word for its state, swapping four
 * stored connections when the query changes.
 */
#include "DataSource.h"

#include "Query.h"

namespace db {

DsState DataSource::state() const
{
    return q_ ? q_->state() : DsState::Inactive;
}

DataSource::DataSource(Query* dataset, QObject* parent) : QObject(parent)
{
    setDataSet(dataset);
}

void DataSource::setDataSet(Query* q)
{
    // Only the links held in these handles go, so other listeners of the former query stay
    // connected.
    disconnect(c1_);
    disconnect(c2_);
    disconnect(c3_);
    disconnect(c4_);
    q_ = q;
    if (!q_)
        return;
    c1_ = connect(q_, &Query::stateChanged, this, [this] {
        // The word is refreshed before the signal, so slots read the new one.
        updateMode();
        emit stateChanged();
    });
    c2_ = connect(q_, &Query::recordChanged, this, &DataSource::dataChanged);
    c3_ = connect(q_, &Query::dataSetChanged, this, &DataSource::dataSetChanged);
    c4_ = connect(q_, &Query::aboutToPost, this, &DataSource::aboutToPost);
}

void DataSource::updateMode()
{
    const DsState s = state();
    if (s != DsState::Inactive && stateWord)
        mode_ = stateWord(s).left(modeLength);
    if (onStateChange)
        onStateChange(*this);
}

} // namespace db

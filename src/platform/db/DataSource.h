#pragma once
// Links a query to data-aware controls and reports its state word.
#include <QObject>
#include <QString>
#include <functional>

namespace db {

class Query;
enum class DsState; // Query.h

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(Query* dataset = nullptr, QObject* parent = nullptr);
    void setDataSet(Query* q);
    Query* dataSet() const { return q_; }
    DsState state() const;

    // The words for browse, edit and insert (the program gives them in the
    // session language); each is cut to `modeLength` characters.
    std::function<QString(DsState)> stateWord;
    static constexpr int modeLength = 10;
    // The state word as last set; a closed query leaves it as it was.
    const QString& modeText() const { return mode_; }
    // Called after each state change, as the state-change handler of a data module.
    std::function<void(DataSource&)> onStateChange;

signals:
    void stateChanged();
    void dataChanged();
    void dataSetChanged();
    void aboutToPost(); // the query's

private:
    void updateMode();
    Query* q_ = nullptr;
    QString mode_;
    QMetaObject::Connection c1_, c2_, c3_, c4_;
};

} // namespace db

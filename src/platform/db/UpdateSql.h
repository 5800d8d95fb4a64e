#pragma once
// The update object of a query: modify, insert and delete statements with
// ":col" and ":OLD_col" parameters, generated from the table layout.
#include "Layout.h"
#include "Query.h"
#include "Sql.h"

#include <QStringList>
#include <map>

namespace db {

struct UpdateOptions {
    QStringList only;          // columns of the statements (default: the whole layout)
    QStringList modifyExclude; // columns another query owns: left out of modify only
    // Further columns modify and delete match with their old value, so that a
    // narrowed post of columns another workstation may have changed meanwhile
    // fails instead of overwriting them.
    QStringList compare;
    bool deleteWithoutWhere = false; // "delete from <T>" alone
    bool noDelete = false;
};

class UpdateSql {
public:
    using Options = UpdateOptions;

    UpdateSql() = default;
    explicit UpdateSql(const TableLayout& layout) { setLayout(layout, Options{}); }
    UpdateSql(const TableLayout& layout, const Options& options) { setLayout(layout, options); }
    void setLayout(const TableLayout& layout, const Options& options = Options{});
    const TableLayout* layout() const { return layout_.get(); }

    QStringList ModifySQL;
    QStringList InsertSQL;
    QStringList DeleteSQL;

    // Runs the statement of `kind` for one cached row of `q`. A statement that
    // changes a number of rows other than one fails with "Update failed".
    // After an insert or modify the row's `stored` values are the row as the
    // table now holds it.
    void apply(Query& q, UpdateKind kind, RowBuf& row);

private:
    // Where each parameter's value comes from in the query's row.
    struct Binding {
        int field = -1; // -1: a column the query does not return (NULL)
        bool old = false;
        FieldType type = FieldType::Unknown;
        int size = 0;
    };
    struct Compiled {
        QStringList lines; // a shared copy: unchanged while still shared
        QString source;
        CompiledSql sql;
        const Query* forQuery = nullptr;
        quint64 forFields = 0;
        std::vector<Binding> bindings;
        bool writesEveryField = false; // every field of the query has a new value bound
    };
    const CompiledSql& compiled(Compiled& slot, const QStringList& lines, Connection& c);
    static QStringList modifyLines(const QString& table, const QStringList& setCols, const QStringList& where);
    // The modify for a row that left some of the layout's write-when-changed
    // columns as read: bit i set leaves out guarded_[i].
    quint32 unchangedGuarded(const Query& q, const RowBuf& row) const;

    std::shared_ptr<TableLayout> layout_;
    Compiled modify_, insert_, delete_;
    QString table_;
    QStringList setCols_, where_, guarded_;
    std::map<quint32, std::pair<QStringList, Compiled>> modifyVariants_;
};

} // namespace db

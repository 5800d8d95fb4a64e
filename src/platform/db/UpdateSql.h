#pragma once
// The update object of a query: modify, insert and delete statements with
// ":col" and ":OLD_col" parameters, generated from the table layout.
#include "Layout.h"
#include "Query.h"
#include "Sql.h"

#include <QStringList>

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
    // A modify writes only the columns the row changed (while ModifySQL is
    // the generated one): a column left as read, whose value the table
    // would store as it is, is left out, so an indexed column nobody changed
    // does not move its index entries. A column the query does not return is
    // written (as NULL) as ever; a row that changed nothing is written whole,
    // as before; the where clause is the same whatever is written. On a
    // table without the stamp of the last change it compares every set
    // column the query returns with its old value (see setLayout), so a row
    // another workstation saved since it was read fails as a stale stamp does.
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
    // A column of the modify's set list as one query holds it.
    struct SetColumn {
        int field = -1;
        FieldType type = FieldType::Unknown;
        int size = 0;
        bool guarded = false; // written only when changed, even by a row that changed nothing
    };
    // A modify of some of the set columns (byte i: setCols_[i] written).
    struct Variant {
        QByteArray written;
        QStringList lines;
        Compiled compiled;
    };
    const CompiledSql& compiled(Compiled& slot, const QStringList& lines, Connection& c);
    static QStringList whereLines(const QString& key, const QStringList& compared);
    static QStringList modifyLines(const QString& table, const QStringList& setCols, const QStringList& where);
    // The field, type and size a column of the statement takes its value by.
    Binding columnBinding(const Query& q, const Catalog* cat, const QString& col) const;
    void bindColumns(const Query& q, Connection& c);
    // The set columns this row's modify writes; empty when it writes the
    // whole generated statement.
    QByteArray writtenColumns(const RowBuf& row) const;
    Variant& variant(const QByteArray& written, Connection& c);
    // After a modify or delete that found no row: the row read back by its
    // key in the columns whose old values `stmt` compares. When each reads
    // as this copy read it, their old values in `values` become the ones
    // the table holds, in the engine's own form, and it returns true.
    bool oldValuesAsStored(const Query& q, Connection& c, const CompiledSql& stmt,
                           const std::vector<Binding>& bindings, const RowBuf& row,
                           std::vector<QVariant>& values) const;

    std::shared_ptr<TableLayout> layout_;
    Compiled modify_, insert_, delete_;
    QString table_;
    QString key_;
    QStringList setCols_, whereCols_, where_;
    // Per set column: compared with its old value by a modify whenever the
    // query returns it (a table without the stamp of the last change).
    std::vector<bool> comparedAsRead_;
    QStringList modifyWhere_; // where_ plus the compared columns the bound query returns
    QStringList generatedModify_; // shared with ModifySQL while no one edited it
    std::vector<SetColumn> setColumns_;
    const Query* setColumnsFor_ = nullptr;
    quint64 setColumnsFields_ = 0;
    bool setColumnsCoverEveryField_ = false;
    std::vector<Variant> variants_; // most recently used first
};

} // namespace db

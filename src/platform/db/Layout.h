#pragma once
// Table layouts declared once in C++: they drive the DDL on both engines and the
// statements of the update objects.
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace db {

enum class FieldType { Unknown, Integer, Float, Text, Memo, Date, Time, DateTime, Bool, Blob };

struct ColumnDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; // text columns: maximum length; 0 = unbounded
};

struct IndexDef {
    QStringList columns;
    bool unique = false;
};

class TableLayout {
public:
    TableLayout() = default;
    // `keyCounter` names the counter the key generator draws from when it is not
    // the table itself (for example "LogSenha" for S_LogSenha).
    TableLayout(QString table, QString prefix, QString key, QString keyCounter = {});

    QString table;
    QString prefix;
    QString key;
    QString keyCounter;
    bool temporary = false; // a session temporary table (tmp_<name>)
    // The key is numbered by the database at each INSERT (rows only ever
    // inserted by one statement, never through the key generator).
    bool keyFromServer = false;
    std::vector<ColumnDef> columns;
    QStringList extraWhere; // columns that modify and delete also compare with their old value
    // Columns one screen owns on a row that other screens save too (a user's
    // password, its date, the inactive flag): a modify writes them only when
    // the saving row changed them, so another workstation's change survives.
    QStringList writtenWhenChanged;
    std::vector<IndexDef> indexes;
    // Text columns the filters search by the start of the value, ignoring
    // case: each gets an index on its upper-cased value in byte order.
    QStringList prefixSearch;

    TableLayout& col(const QString& name, FieldType type, int size = 0);
    TableLayout& integer(const QString& name) { return col(name, FieldType::Integer); }
    TableLayout& real(const QString& name) { return col(name, FieldType::Float); }
    TableLayout& text(const QString& name, int size = 0) { return col(name, FieldType::Text, size); }
    TableLayout& memo(const QString& name) { return col(name, FieldType::Memo); }
    TableLayout& date(const QString& name) { return col(name, FieldType::Date); }
    TableLayout& time(const QString& name) { return col(name, FieldType::Time); }
    TableLayout& dateTime(const QString& name) { return col(name, FieldType::DateTime); }
    TableLayout& boolean(const QString& name) { return col(name, FieldType::Bool); }
    TableLayout& blob(const QString& name) { return col(name, FieldType::Blob); }
    TableLayout& where(const QString& column);
    TableLayout& serverKey()
    {
        keyFromServer = true;
        return *this;
    }
    TableLayout& whenChanged(const QString& column);
    // The stamp of the last change when the layout has all of it:
    // <prefix>_Usuario, <prefix>_UsuData, <prefix>_UsuHora; empty otherwise.
    QStringList stampColumns() const;
    TableLayout& index(const QStringList& columns, bool unique = false);
    TableLayout& searchedByPrefix(const QStringList& columns);

    const ColumnDef* column(const QString& name) const;
    int columnIndex(const QString& name) const;
    QStringList columnNames() const;
    // The name the key generator normalises: counter name, else the table.
    QString counterName() const;
    // The name of the table on the engine (temporary tables get "tmp_").
    QString engineName() const;

private:
    QHash<QString, int> byName_; // lower-case name -> index
};

// Every layout the program knows. Immutable once the session starts; queries use
// it to read each column with its declared type whatever the engine returns.
class Catalog {
public:
    void add(const TableLayout& layout);
    const TableLayout* table(const QString& name) const;
    // The declared type of a column name across all tables; Unknown when the name
    // is not declared or declared with different types.
    FieldType columnType(const QString& column) const;
    int columnSize(const QString& column) const;
    // True when a layout declares `column` searched by prefix (an index on
    // its upper-cased value that prefixRange() conditions use).
    bool prefixSearched(const QString& column) const;
    // The table whose key `column` is, when every layout that declares the
    // name declares it as its key (a column that holds no NULL in its own
    // table); empty otherwise.
    QString keyTable(const QString& column) const;
    // The layout whose counter (or table) the key generator is asked for.
    const TableLayout* byCounter(const QString& normalisedCounter) const;
    const std::vector<std::shared_ptr<TableLayout>>& tables() const { return tables_; }
    // The layouts' version number, raised by hand when they change (see
    // Migrator::state()); 0 for the catalogs tests make.
    void setVersion(int version) { version_ = version; }
    int version() const { return version_; }
    // Different for every catalog and after every change of one, so that
    // what was worked out from a catalog is never taken for another's.
    quint64 generation() const { return generation_; }

private:
    static quint64 nextGeneration();
    int version_ = 0;
    quint64 generation_ = nextGeneration();
    std::vector<std::shared_ptr<TableLayout>> tables_;
    QHash<QString, std::shared_ptr<TableLayout>> byTable_;
    QHash<QString, std::shared_ptr<TableLayout>> byCounter_;
    QHash<QString, ColumnDef> columns_; // lower-case name -> type (Unknown when ambiguous)
    QHash<QString, QString> keyOf_;     // lower-case name -> its table while only ever a key, else empty
};

// The condition that lets a case-insensitive prefix search on `column` use
// its prefix index: " and UPPER(col) COLLATE "C" >= :lo and ... < :hi".
QString prefixRange(const QString& column, const QString& loParam, const QString& hiParam);
// The bounds of that range for a LIKE pattern: its text up to the first
// wildcard, upper-cased, and that text followed by the highest character.
// False when the pattern starts with a wildcard (no range then).
bool prefixBounds(const QString& pattern, QString* lo, QString* hi);

// "dbo.S_Servico" -> "s_servico".
QString normaliseTableName(const QString& name);

} // namespace db

#pragma once
// A grid over a query's rows: columns of fields with titles, widths, display
// formats and colour rules; rows fetched as the grid scrolls; the selected row
// and the query's current row follow each other. A date that is not set
// (db::dateSet) shows an empty cell.
#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QPointer>
#include <QTableView>

#include <functional>
#include <vector>

class QFontMetrics;

namespace db {
class DataSource;
class Query;
} // namespace db

namespace ui {

struct GridColumn {
    QString field;
    QString title;      // Portuguese design text; the translator changes it through the model
    int width = 0;      // pixels; 0 leaves the grid's default
    QString format;     // as DBEdit::setDisplayFormat
    // Text colour of the column's cell in `row` (read the row with
    // Query::valueAt, not fieldByName, which reads the current row); an invalid
    // colour keeps the default.
    std::function<QColor(db::Query&, int row)> colour;
    // Fill of the cell, on the same terms.
    std::function<QColor(db::Query&, int row)> background;
    bool bold = false; // the column's cells in bold
};

// A column of a field, a title, a width and a display format.
GridColumn gridColumn(const QString& field, const QString& title, int width, const QString& format = {});

// The rows the query has fetched, as a table. Header titles are model data
// (headerData / setHeaderData), which is where the translator reads and writes
// column titles.
class DBGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DBGridModel(QObject* parent = nullptr);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return source_; }
    db::Query* query() const;

    // Without columns the grid shows every field of the query, titled by its name.
    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return cols_; }
    bool hasOwnColumns() const { return own_; }
    // The query's field shown in `column`; -1 when the query has no such field.
    int fieldOf(int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    // The fill of a column's title (the screens mark the ordering column);
    // an invalid colour keeps the default.
    void setTitleBackground(int section, const QColor& colour);
    // The text colour of every title; an invalid colour keeps the default.
    void setTitleColour(const QColor& colour);
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Rows each fetchMore asks the query for.
    static constexpr int fetchChunk = 200;

    // While held (a list export under way) the model lets the query move and
    // fetch unseen: the views keep the rows they show and follow no row, and
    // no row already shown is read again. Let go, it shows the rows fetched
    // meanwhile and follows the current row. A query opened or closed
    // meanwhile is taken at once.
    void hold(bool held);

signals:
    // The query's current row after it moved or changed (-1 when none).
    void queryRowChanged(int row);

private:
    void reload();
    void rebuild();
    void mapFields();
    void announceFetchedRows();
    void onRecordChanged();
    void emitRowChanged(int row);

    QPointer<db::DataSource> source_;
    QMetaObject::Connection onData_, onDataSet_;
    bool own_ = false;
    QHash<int, QColor> titleFill_;
    QColor titleColour_;
    std::vector<GridColumn> cols_;
    std::vector<int> fieldIdx_;
    QHash<QString, QString> autoTitles_; // lower-case field -> title given through setHeaderData
    int rows_ = 0;     // rows announced to the views
    int lastRow_ = -1; // current row at the last change
    bool held_ = false;
};

// Whole-row single selection unless the screen asks for more, read-only
// cells: values are edited in the screen's edits, not in the grid.
class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return model_->dataSource(); }
    // See DBGridModel::hold.
    void hold(bool held) { model_->hold(held); }
    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return model_->columns(); }
    DBGridModel* gridModel() const { return model_; }

    // Every title in `colour`, bold or not (a screen's titles in bold navy).
    void setTitleStyle(const QColor& colour, bool bold);
    // The width a column needs to show `text` whole in its cells (the cell's
    // margins and the grid line included).
    int cellWidth(const QString& text) const;

private:
    void followQuery(int row);
    void onCurrentRowChanged(const QModelIndex& current);
    // Widths as designed, never narrower than the heading where none is
    // designed, nor than the data a date or time column shows, nor than the
    // longest text of a text column's rows shown so far (up to
    // kWidestText characters), so a short code or status is never cut.
    void applyWidths();
    // The rows `first` to `last` came or changed: a text column they no
    // longer fit widens.
    void widenForTexts(int first, int last);
    void measureTexts(int first, int last);
    int dataWidth(int column) const;
    int textWidth(int text) const;
    int cellWidth(const QFontMetrics& fm, const QString& text) const;

    static constexpr int kWidestText = 40;

    DBGridModel* model_;
    std::vector<int> texts_; // per column, the width its widest text shown needs
    bool following_ = false;
    int movedByView_ = -1; // the row the view itself is moving the query to
};

} // namespace ui

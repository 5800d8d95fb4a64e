#include "platform/ui/DBGrid.h"

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/ui/FieldText.h"
#include "platform/ui/Guard.h"

#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QItemSelectionModel>
#include <QTimer>

#include <algorithm>

namespace ui {

namespace {

// A list shows a stored date only when it is set: NULL, the empty date and
// the old zero date leave the cell empty, whatever the column's format. A
// time keeps its text (its date part means nothing).
QString cellText(const QVariant& value, db::FieldType type, const QString& format)
{
    if (type != db::FieldType::Time) {
        const int id = value.metaType().id();
        if ((id == QMetaType::QDate && !db::dateSet(value.toDate()))
            || (id == QMetaType::QDateTime && !db::dateSet(value.toDateTime().date())))
            return QString();
    }
    return fieldText(value, type, format);
}

} // namespace

GridColumn gridColumn(const QString& field, const QString& title, int width, const QString& format)
{
    GridColumn c;
    c.field = field;
    c.title = title;
    c.width = width;
    c.format = format;
    return c;
}

// ---------------------------------------------------------------- DBGridModel

DBGridModel::DBGridModel(QObject* parent) : QAbstractTableModel(parent) {}

db::Query* DBGridModel::query() const
{
    return source_ ? source_->dataSet() : nullptr;
}

void DBGridModel::setDataSource(db::DataSource* source)
{
    disconnect(onData_);
    disconnect(onDataSet_);
    source_ = source;
    if (source_) {
        onData_ = connect(source_, &db::DataSource::dataChanged, this, &DBGridModel::onRecordChanged);
        onDataSet_ = connect(source_, &db::DataSource::dataSetChanged, this, &DBGridModel::reload);
    }
    reload();
}

void DBGridModel::setColumns(std::vector<GridColumn> columns)
{
    beginResetModel();
    own_ = !columns.empty();
    cols_ = std::move(columns);
    rebuild();
    endResetModel();
    emitRowChanged(lastRow_);
}

int DBGridModel::fieldOf(int column) const
{
    return column >= 0 && column < int(fieldIdx_.size()) ? fieldIdx_[size_t(column)] : -1;
}

void DBGridModel::mapFields()
{
    db::Query* q = query();
    const bool active = q && q->active();
    if (!own_) {
        cols_.clear();
        if (active) {
            for (const db::FieldDef& f : q->fieldDefs()) {
                GridColumn c;
                c.field = f.name;
                c.title = autoTitles_.value(f.name.toLower(), f.name);
                cols_.push_back(std::move(c));
            }
        }
    }
    fieldIdx_.clear();
    for (const GridColumn& c : cols_)
        fieldIdx_.push_back(active ? q->fieldIndex(c.field) : -1);
}

void DBGridModel::rebuild()
{
    mapFields();
    const db::Query* q = query();
    rows_ = q && q->active() ? q->fetchedCount() : 0;
    lastRow_ = q && q->active() ? q->recNo() : -1;
}

void DBGridModel::reload()
{
    beginResetModel();
    rebuild();
    endResetModel();
    emitRowChanged(lastRow_);
}

void DBGridModel::announceFetchedRows()
{
    const db::Query* q = query();
    const int have = q && q->active() ? q->fetchedCount() : 0;
    if (have > rows_) {
        beginInsertRows(QModelIndex(), rows_, have - 1);
        rows_ = have;
        endInsertRows();
    } else if (have < rows_) {
        // Rows only go away with dataSetChanged; should one be missed, start over.
        reload();
    }
}

void DBGridModel::hold(bool held)
{
    if (held_ == held)
        return;
    held_ = held;
    if (!held && source_)
        onRecordChanged();
}

void DBGridModel::onRecordChanged()
{
    if (held_)
        return;
    // Navigation fetches rows on its own (next, locate, last): show them first.
    announceFetchedRows();
    const db::Query* q = query();
    const int row = q && q->active() ? q->recNo() : -1;
    const int lastColumn = columnCount() - 1;
    if (lastColumn >= 0) {
        for (int r : {lastRow_, row}) {
            if (r >= 0 && r < rows_)
                emit dataChanged(index(r, 0), index(r, lastColumn));
        }
    }
    lastRow_ = row;
    emitRowChanged(row);
}

void DBGridModel::emitRowChanged(int row)
{
    emit queryRowChanged(row);
}

int DBGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int DBGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(cols_.size());
}

QVariant DBGridModel::data(const QModelIndex& index, int role) const
{
    db::Query* q = query();
    if (!index.isValid() || !q || !q->active() || index.row() >= q->fetchedCount())
        return QVariant();
    const int fi = fieldOf(index.column());
    if (fi < 0)
        return QVariant();
    const GridColumn& col = cols_[size_t(index.column())];
    const db::FieldType type = q->fieldDefs()[size_t(fi)].type;
    switch (role) {
    case Qt::DisplayRole:
        return cellText(q->valueAt(index.row(), fi), type, col.format);
    case Qt::UserRole:
        return q->valueAt(index.row(), fi);
    case Qt::TextAlignmentRole:
        // An int: what the item delegates read back.
        if (type == db::FieldType::Integer || type == db::FieldType::Float)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::FontRole: {
        if (!col.bold)
            return QVariant();
        QFont f;
        f.setBold(true);
        return f;
    }
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        const auto& rule = role == Qt::ForegroundRole ? col.colour : col.background;
        if (!rule)
            return QVariant();
        // A rule runs while the grid paints: a failure there must not end the
        // program, the cell just keeps its default colour.
        QColor c;
        try {
            c = rule(*q, index.row());
        } catch (...) {
            return QVariant();
        }
        return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    }
    default:
        return QVariant();
    }
}

QVariant DBGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < int(cols_.size())
        && (role == Qt::DisplayRole || role == Qt::EditRole))
        return cols_[size_t(section)].title;
    if (orientation == Qt::Horizontal && role == Qt::BackgroundRole && titleFill_.value(section).isValid())
        return titleFill_.value(section);
    if (orientation == Qt::Horizontal && role == Qt::ForegroundRole && titleColour_.isValid())
        return QBrush(titleColour_);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool DBGridModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(cols_.size())
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    GridColumn& c = cols_[size_t(section)];
    c.title = value.toString();
    // Automatic columns are rebuilt when the query reopens; the title stays.
    if (!own_)
        autoTitles_.insert(c.field.toLower(), c.title);
    emit headerDataChanged(orientation, section, section);
    return true;
}

void DBGridModel::setTitleBackground(int section, const QColor& colour)
{
    if (colour.isValid())
        titleFill_.insert(section, colour);
    else
        titleFill_.remove(section);
    emit headerDataChanged(Qt::Horizontal, section, section);
}

void DBGridModel::setTitleColour(const QColor& colour)
{
    titleColour_ = colour;
    if (!cols_.empty())
        emit headerDataChanged(Qt::Horizontal, 0, int(cols_.size()) - 1);
}

Qt::ItemFlags DBGridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool DBGridModel::canFetchMore(const QModelIndex& parent) const
{
    const db::Query* q = query();
    if (parent.isValid() || !q || !q->active() || held_)
        return false;
    return rows_ < q->fetchedCount() || !q->fetchedAll();
}

void DBGridModel::fetchMore(const QModelIndex& parent)
{
    db::Query* q = query();
    if (parent.isValid() || !q || !q->active())
        return;
    if (rows_ >= q->fetchedCount())
        q->fetchMore(fetchChunk);
    announceFetchedRows();
}

// ---------------------------------------------------------------- DBGrid

DBGrid::DBGrid(QWidget* parent) : QTableView(parent), model_(new DBGridModel(this))
{
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);

    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { onCurrentRowChanged(current); });
    connect(model_, &DBGridModel::queryRowChanged, this, &DBGrid::followQuery);
    // The header forgets its section sizes when the model resets (a query reopened).
    connect(model_, &QAbstractItemModel::modelReset, this, &DBGrid::applyWidths);
    // A title in another language may be wider than the one it replaces.
    connect(model_, &QAbstractItemModel::headerDataChanged, this, &DBGrid::applyWidths);
    // Rows fetched or changed may hold a longer text.
    connect(model_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { widenForTexts(first, last); });
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) { widenForTexts(from.row(), to.row()); });
}

void DBGrid::setDataSource(db::DataSource* source)
{
    model_->setDataSource(source);
}

void DBGrid::setColumns(std::vector<GridColumn> columns)
{
    model_->setColumns(std::move(columns));
}

void DBGrid::setTitleStyle(const QColor& colour, bool bold)
{
    QFont f = horizontalHeader()->font();
    f.setBold(bold);
    horizontalHeader()->setFont(f);
    model_->setTitleColour(colour);
    applyWidths();
}

int DBGrid::cellWidth(const QString& text) const
{
    return cellWidth(fontMetrics(), text);
}

int DBGrid::cellWidth(const QFontMetrics& fm, const QString& text) const
{
    return textWidth(fm.horizontalAdvance(text));
}

int DBGrid::textWidth(int text) const
{
    // What the item delegate puts beside a text (the style's focus margin
    // and one pixel each side), the pixel its layout may round a text's
    // width up by, and the grid line after the cell.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return text + 2 * margin + 1 + (showGrid() ? 1 : 0);
}

int DBGrid::dataWidth(int column) const
{
    const db::Query* q = model_->query();
    const int fi = model_->fieldOf(column);
    if (!q || fi < 0)
        return 0;
    const db::FieldDef& d = q->fieldDefs()[size_t(fi)];
    // A date or a time has one width whatever its value; names and amounts
    // keep the width the screen designed for them.
    if (d.type != db::FieldType::Date && d.type != db::FieldType::DateTime && d.type != db::FieldType::Time)
        return 0;
    const GridColumn& c = model_->columns()[size_t(column)];
    QFont f = font();
    f.setBold(c.bold);
    return textWidth(ui::dataWidth(QFontMetrics(f), d.type, d.size, c.format));
}

void DBGrid::applyWidths()
{
    const auto& cols = model_->columns();
    texts_.assign(cols.size(), 0);
    measureTexts(0, model_->rowCount() - 1);
    for (int c = 0; c < int(cols.size()); ++c) {
        const int designed = cols[size_t(c)].width;
        // Never narrower than its heading: a width designed for one language
        // and font would cut another's (a bold title, an English word).
        const int heading = horizontalHeader()->sectionSizeHint(c);
        const int least = designed > 0 ? std::max(designed, heading) : std::max(columnWidth(c), heading);
        setColumnWidth(c, std::max({least, dataWidth(c), texts_[size_t(c)]}));
    }
}

void DBGrid::widenForTexts(int first, int last)
{
    if (texts_.size() != model_->columns().size())
        return applyWidths();
    measureTexts(first, last);
    for (int c = 0; c < int(texts_.size()); ++c)
        if (texts_[size_t(c)] > columnWidth(c))
            setColumnWidth(c, texts_[size_t(c)]);
}

void DBGrid::measureTexts(int first, int last)
{
    const db::Query* q = model_->query();
    if (!q || !q->active())
        return;
    const auto& cols = model_->columns();
    last = std::min(last, model_->rowCount() - 1);
    for (int c = 0; c < int(cols.size()); ++c) {
        const int fi = model_->fieldOf(c);
        if (fi < 0 || q->fieldDefs()[size_t(fi)].type != db::FieldType::Text)
            continue;
        QFont f = font();
        f.setBold(cols[size_t(c)].bold);
        const QFontMetrics fm(f);
        const int widest = textWidth(fm.averageCharWidth() * kWidestText);
        int& need = texts_[size_t(c)];
        for (int r = std::max(first, 0); r <= last && need < widest; ++r)
            need = std::max(need, std::min(widest, cellWidth(fm, model_->data(model_->index(r, c)).toString())));
    }
}

void DBGrid::followQuery(int row)
{
    following_ = true;
    QItemSelectionModel* sel = selectionModel();
    if (row < 0 || row >= model_->rowCount() || model_->columnCount() == 0) {
        sel->clear();
    } else {
        const int column = qMax(0, currentIndex().column());
        const QModelIndex at = model_->index(row, column);
        // A click or key in a multi-row grid sets its own selection once the
        // current row has moved (Ctrl toggles, Shift extends): selecting the
        // row alone here would undo the user's other rows.
        const bool viewSelects = row == movedByView_ && selectionMode() != QAbstractItemView::SingleSelection;
        if (!viewSelects && (sel->currentIndex() != at || !sel->isRowSelected(row, QModelIndex())))
            sel->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(at);
    }
    following_ = false;
}

void DBGrid::onCurrentRowChanged(const QModelIndex& current)
{
    if (following_ || !current.isValid())
        return;
    db::Query* q = model_->query();
    if (!q || !q->active() || q->recNo() == current.row())
        return;
    // Leaving a row being edited posts it, and a post can fail (the screen's
    // checks, the database): the error shows and the grid goes back to the
    // query's row once the click that moved it is over.
    movedByView_ = current.row();
    runGuarded([&] { q->moveTo(current.row()); });
    movedByView_ = -1;
    if (q->recNo() != current.row()) {
        QPointer<DBGrid> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self && self->model_->query())
                self->followQuery(self->model_->query()->recNo());
        });
    }
}

} // namespace ui

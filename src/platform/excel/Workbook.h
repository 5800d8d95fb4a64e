#pragma once
// The workbooks the exports write.
//
// The exports write values first and style ranges afterwards, read column
// widths back and widen the narrow ones, so the workbook is a model kept in
// memory until the end: sheets of sparse rows of cells, each cell with a value
// and an interned style. save() writes it as .xlsx through libxlsxwriter, rows
// in order; saveAndOpen() puts it into the user's export folder and opens it
// with the desktop, so the user sees the workbook at once.
//
// A long export streams instead: once the workbook is told where it goes
// (stream()), the rows a sheet releases (Sheet::release) are written to the
// file at once and leave the model, so the export holds only the rows it has
// not finished. What the model answers later about the sheet (its widths,
// autofit over the released rows, its last row) comes from what it kept of
// them; a change to a released row is refused.
//
// Colours come from the callers in Windows order (0x00BBGGRR: 255 is red) and
// number formats in the Portuguese spreadsheet form ("###.##0,00",
// "DD/MM/AAAA"); both are converted here, once (fromBgr, excelFormat).
// Rows and columns count from 1, as in the spreadsheet.
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

class QFileInfo;
class QSettings;
class QTemporaryFile;

namespace excel {

// Any refusal of the layer: a bad address, an invalid sheet name, a file that
// cannot be written. Screens let it reach ui::guard, which shows its text.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A workbook that could not be written into its folder: why, in the user's
// language (a file where the folder should be, a folder in the workbook's
// name, no free space on the disk, a folder that cannot be written to; else
// the writer's own words), and the folder.
class WriteError : public Error {
public:
    WriteError(const std::string& detail, QString reason, QString folder)
        : Error(detail), reason_(std::move(reason)), folder_(std::move(folder))
    {
    }
    const QString& reason() const { return reason_; }
    const QString& folder() const { return folder_; }

private:
    QString reason_;
    QString folder_;
};

// A list with more rows than a sheet holds, refused before anything is
// written: its text says the count (when known) and the limit in the user's
// language.
class ListTooLong : public Error {
public:
    ListTooLong(qint64 rows, int limit);
    qint64 rows() const { return rows_; }
    int limit() const { return limit_; }

private:
    qint64 rows_;
    int limit_;
};

constexpr int kMaxRow = 1048576;
// The rows a sheet holds, headings included: kMaxRow, or fewer where a test
// sets them (0 gives kMaxRow back).
int sheetRows();
void setSheetRows(int rows);
// Throws ListTooLong when `rows` list rows and `around` rows of headings and
// totals do not fit in one sheet.
void refuseLongList(qint64 rows, int around);
constexpr int kMaxColumn = 16384;
constexpr double kDefaultColumnWidth = 8.43; // characters of the default font
constexpr double kDefaultRowHeight = 15.0;   // points
constexpr double kDefaultFontSize = 11.0;
constexpr int kMaxTextLength = 32767; // the most a cell holds
QString defaultFontName();            // "Calibri"

// Windows colour value (red + 256 * green + 65536 * blue) to a colour and back.
QColor fromBgr(int bgr);
int toBgr(const QColor& color);

// A number format of the Portuguese spreadsheet form to the file's own form:
// "." and "," swap, the year letter A becomes y and the date and time letters
// go to lower case ("###.##0,00" -> "###,##0.00", "DD/MM/AAAA" ->
// "dd/mm/yyyy", "HH:MM:SS" -> "hh:mm:ss"); quoted text, escaped characters and
// "AM/PM" stay as they are; colour names in brackets become English ones;
// "Geral" is "General". "@" (text) is the same in both.
QString excelFormat(const QString& portuguese);

// Column letters: 1 -> "A", 27 -> "AA"; columnNumber("AA") -> 27, 0 when
// the text is not a column.
QString columnName(int column);
int columnNumber(const QString& letters);
QString cellAddress(int row, int column); // (3, 2) -> "B3"

// A rectangle of cells, 1-based and inclusive.
struct Area {
    int row1 = 1, col1 = 1, row2 = 1, col2 = 1;

    int rows() const { return row2 - row1 + 1; }
    int columns() const { return col2 - col1 + 1; }
    bool contains(int row, int col) const { return row >= row1 && row <= row2 && col >= col1 && col <= col2; }
    bool intersects(const Area& o) const
    {
        return row1 <= o.row2 && o.row1 <= row2 && col1 <= o.col2 && o.col1 <= col2;
    }
    bool wholeColumns() const { return row1 == 1 && row2 == kMaxRow; }
    bool wholeRows() const { return col1 == 1 && col2 == kMaxColumn; }
    QString address() const; // "A3:F3", or "B2" for one cell
    bool operator==(const Area& o) const
    {
        return row1 == o.row1 && col1 == o.col1 && row2 == o.row2 && col2 == o.col2;
    }
};

// Reads "B2", "A3:F3", "$A$3:$F$3", "A:C" (whole columns) or "2:4" (whole
// rows), in either case; the corners may come in any order. Throws Error.
Area parseArea(const QString& text);
// Checks the bounds (1 .. kMaxRow, 1 .. kMaxColumn) and orders the corners.
Area makeArea(int row1, int col1, int row2, int col2);

// Excel's own values for these settings.
enum HorizontalAlignment : int {
    AlignGeneral = 1,
    AlignLeft = 2,
    AlignCenter = 3,
    AlignRight = 4,
};
enum Edge : int {
    EdgeLeft = 7,
    EdgeTop = 8,
    EdgeBottom = 9,
    EdgeRight = 10,
    InsideVertical = 11,
    InsideHorizontal = 12,
};
enum LineStyle : int {
    LineNone = -4142,
    Continuous = 1,
    Dash = -4115,
    DashDot = 4,
    DashDotDot = 5,
    Dot = -4118,
    DoubleLine = -4119,
};
enum BorderWeight : int {
    Hairline = 1,
    Thin = 2,
    Medium = -4138,
    Thick = 4,
};

// How one side of one cell is drawn, in the file's terms.
enum class Line : std::uint8_t { None, Thin, Medium, Thick, Hair, Dashed, MediumDashed, Dotted, Double, DashDot, DashDotDot };

struct Side {
    Line line = Line::None;
    int rgb = -1; // 0xRRGGBB; -1 automatic
    bool operator==(const Side& o) const { return line == o.line && rgb == o.rgb; }
};

// Everything a cell shows besides its value. Shared by interning: cells hold
// an index into the workbook's table.
struct CellStyle {
    QString numberFormat; // the file's own form; empty is General
    QString fontName;     // empty: the default font
    double fontSize = 0;  // 0: the default size
    bool bold = false;
    bool italic = false;
    int fontRgb = -1; // 0xRRGGBB; -1 automatic
    int fillRgb = -1; // solid fill 0xRRGGBB; -1 none
    Side left, top, right, bottom;
    int hAlign = 0; // 0 general, else the automation value (2 left, 3 centred, 4 right, ...)

    QColor fontColor() const; // invalid when automatic
    QColor fillColor() const; // invalid when none
    QString effectiveFontName() const { return fontName.isEmpty() ? defaultFontName() : fontName; }
    double effectiveFontSize() const { return fontSize > 0 ? fontSize : kDefaultFontSize; }
    bool operator==(const CellStyle& o) const;
};

struct Picture {
    int row = 1, col = 1;   // top-left corner
    QPoint offset;          // pixels from the cell's corner
    double xScale = 1.0, yScale = 1.0;
    QSize size;             // pixels of the image
    QByteArray png;         // the image as PNG
};

class Sheet;
class Workbook;

// A block of cells of one sheet, like Excel's Range: the
// setters apply to every cell of it (blank cells become styled blank cells),
// the getters read its top-left cell. A whole-column or whole-row range styles
// only the cells in use, never a million blanks.
class Range {
public:
    Range(Sheet& sheet, const Area& area) : sheet_(&sheet), area_(area) {}

    Sheet& sheet() const { return *sheet_; }
    const Area& area() const { return area_; }
    int row() const { return area_.row1; }
    int column() const { return area_.col1; }
    QString address() const { return area_.address(); }

    Range& setValue(const QString& text);
    Range& setValue(const char* text) { return setValue(QString::fromUtf8(text)); }
    Range& setValue(double number);
    // Any integer type is a number (a bool stays a boolean, a char is refused).
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>, int> = 0>
    Range& setValue(T number)
    {
        return setValue(double(number));
    }
    Range& setValue(bool flag);
    Range& setValue(const QDate& date);
    Range& setValue(const QDateTime& when);
    // A string, number, date, date-time or boolean; null or invalid empties.
    Range& setVariant(const QVariant& value);
    Range& clearContents();
    QVariant value() const;

    // The Portuguese form, converted by excelFormat().
    Range& setNumberFormat(const QString& portuguese);
    // Already in the file's form ("#,##0.00", "dd/mm/yyyy", "@").
    Range& setExcelNumberFormat(const QString& format);
    QString numberFormat() const;

    Range& setFontName(const QString& name);
    Range& setFontSize(double points);
    Range& setBold(bool bold = true);
    Range& setItalic(bool italic = true);
    Range& setFontColor(const QColor& color); // invalid: automatic
    Range& setFontColorBgr(int bgr) { return setFontColor(fromBgr(bgr)); }
    Range& setFillColor(const QColor& color); // invalid: no fill
    Range& setFillColorBgr(int bgr) { return setFillColor(fromBgr(bgr)); }
    // One edge of the range (Borders(edge).LineStyle / .Weight); the inside
    // edges draw between the cells. LineNone removes the line.
    Range& setBorder(int edge, int lineStyle = Continuous, int weight = Thin, const QColor& color = QColor());
    // The four edges and both inside edges.
    Range& setAllBorders(int lineStyle = Continuous, int weight = Thin, const QColor& color = QColor());
    // Excel's values: 1 general, 2 left, 3 centred, 4 right (also -4131,
    // -4108, -4152, 5 fill, 7 centred across the selection, -4130 justify).
    Range& setHorizontalAlignment(int excelValue);
    const CellStyle& style() const;

    // Joins the range into one cell: the top-left value stays, the others go.
    Range& merge();

    // Columns of the range.
    Range& setColumnWidth(double characters);
    double columnWidth() const; // of the first column
    // Fits each column of the range to the widest content of the range's rows.
    Range& autoFitColumns();

    // Rows of the range.
    Range& setRowHeight(double points);
    double rowHeight() const; // of the first row

    // The cell to the right of the top-left cell (Range.Next).
    Range next() const;

private:
    Sheet* sheet_;
    Area area_;
};

class Sheet {
public:
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;
    ~Sheet();

    Workbook& workbook() const { return *book_; }
    QString name() const { return name_; }
    // 1 to 31 characters, none of []:*?/\ and unique in the workbook
    // (case-insensitively); throws Error otherwise.
    void setName(const QString& name);
    int index() const; // 1-based

    Range cell(int row, int col)
    {
        // A cell inside the sheet is its own area: a list asks for a score
        // of them a row.
        if (row >= 1 && row <= kMaxRow && col >= 1 && col <= kMaxColumn)
            return Range(*this, Area{row, col, row, col});
        return Range(*this, makeArea(row, col, row, col));
    }
    Range cell(const QString& address) { return range(address); }
    Range range(int row1, int col1, int row2, int col2) { return Range(*this, makeArea(row1, col1, row2, col2)); }
    Range range(const QString& area) { return Range(*this, parseArea(area)); }
    Range range(const QString& from, const QString& to);
    Range range(const Area& area) { return Range(*this, makeArea(area.row1, area.col1, area.row2, area.col2)); }

    // String, double, QDateTime or bool; invalid when the cell is empty.
    QVariant value(int row, int col) const;
    QVariant value(const QString& address) const;
    // The value as the spreadsheet would show it under the cell's format (an
    // estimate good enough to size columns).
    QString displayText(int row, int col) const;
    const CellStyle& style(int row, int col) const;
    const CellStyle& style(const QString& address) const;
    bool hasCell(int row, int col) const { return findCell(row, col) != nullptr; }

    double columnWidth(int col) const;
    void setColumnWidth(int col, double characters);
    // A width below which autoFit never narrows the column; a narrower
    // column is widened to it at once. 0 takes the floor away.
    void setMinimumColumnWidth(int col, double characters);
    double minimumColumnWidth(int col) const;
    // Fits columns col1..col2 to their contents in rows row1..row2 (merged
    // cells do not count, as in the spreadsheet), never below a column's
    // minimum width; a column with nothing in those rows keeps its width.
    void autoFit(int col1, int col2, int row1 = 1, int row2 = kMaxRow);
    double rowHeight(int row) const;
    void setRowHeight(int row, double points);

    const std::vector<Area>& merges() const { return merges_; }
    // The merged block holding the cell; nullptr when it is not merged.
    const Area* mergeAt(int row, int col) const;

    // Places an image with its top-left corner at the cell (the company
    // logo goes at the active cell).
    void insertPicture(int row, int col, const QImage& image, double xScale = 1.0, double yScale = 1.0,
                       QPoint offset = QPoint());
    const std::vector<Picture>& pictures() const { return pictures_; }

    void setShowGridlines(bool show) { gridlines_ = show; }
    bool showGridlines() const { return gridlines_; }

    // The printed page's orientation (Excel's PageSetup.Orientation: 1
    // portrait, the default, 2 landscape).
    void setLandscape(bool landscape) { landscape_ = landscape; }
    bool landscape() const { return landscape_; }

    // The active cell (A1 on a new sheet) and Select.
    Range activeCell() { return Range(*this, makeArea(active_.row1, active_.col1, active_.row1, active_.col1)); }
    void select(const Area& area) { active_ = area; }
    const Area& selection() const { return active_; }

    int lastRow() const;    // 0 when the sheet has no cell
    int lastColumn() const; // 0 when the sheet has no cell
    std::size_t cellCount() const;

    // Rows up to `row` are final. On a streaming workbook they go to the file
    // now and leave the model: reading them answers empty, and any change to
    // them (a value, a style, a merge, a height) throws Error. Elsewhere
    // nothing happens. Rows go in order: a sheet that releases must have its
    // head styled before.
    void release(int row);
    // An autoFit over released rows starts at row 1 or at this row (a
    // sheet's headings, below a title not fitted); name it before it is
    // released.
    void fitFrom(int row);
    int released() const { return released_; }

    // What a cell holds (a date is its serial number with this mark).
    enum Type : std::uint8_t { Empty, Text, Number, Date, Bool };

private:
    friend class Workbook;
    friend class Range;

    struct Cell {
        Type type = Empty;
        bool nullText = false;    // Text: the null string, not an empty one
        std::uint32_t style = 0;
        std::uint32_t length = 0; // Text: UTF-16 units in texts_
        double num = 0;           // number, date serial or 0/1
        std::size_t at = 0;       // Text: where it starts in texts_
    };
    struct Row {
        std::vector<Cell> cells; // index col - 1
        double height = -1;      // points; < 0 default
    };
    // One change a setter makes to the styles of its cells: what changes and
    // the new value packed in 64 bits (a number format or font name by its
    // index in the workbook's table of names), so that the workbook finds
    // the style it derives without building anything per cell.
    struct Change {
        enum What : std::uint8_t {
            NumberFormat,
            FontName,
            FontSize,
            Bold,
            Italic,
            FontColor,
            Fill,
            LeftSide,
            TopSide,
            RightSide,
            BottomSide,
            Align,
            AllSides, // the four sides at once
        };
        What what;
        std::uint64_t value;
        bool operator==(const Change& o) const { return what == o.what && value == o.value; }
    };

    Sheet(Workbook& book, const QString& name);

    // How wide cells show, for autoFit and the released rows (per style, its
    // format and font worked out on its first cell).
    struct Fitter;
    // Adds to `widest` (index col - col1) the pixels of the row's cells in
    // columns col1..col2, merged cells left out.
    void measureRow(int row, const Row& cells, int col1, int col2, std::vector<double>& widest, Fitter& fitter) const;
    // Throws when the rows from `row1` on reach a released row.
    void checkOpen(int row1) const;

    const Cell* findCell(int row, int col) const;
    Row& rowAt(int row);
    // rowAt() of a row other than the one at hand: found, or added.
    Row& newRow(int row);
    Cell& cellAt(int row, int col);
    // Calls f(cell) for every cell of the area, creating blank cells unless
    // the area is whole columns or rows (then only cells in use).
    template <class F>
    void forEachCell(const Area& area, F&& f);
    void restyle(const Area& area, const Change& change);
    // The number format (Portuguese, or the file's own form) of the area.
    void setFormat(const Area& area, const QString& format, bool portuguese);
    void writeValue(const Area& area, Type type, double num, const QString& text);
    void merge(const Area& area);
    QString displayText(const Cell& cell) const;
    QStringView textView(const Cell& cell) const
    {
        return cell.length ? QStringView(texts_.data() + cell.at, qsizetype(cell.length)) : QStringView();
    }
    QString textString(const Cell& cell) const;
    // Counts a cell's text as no longer used (lastDropped: the start of the
    // text counted just before); once most of texts_ is unused,
    // compactTexts() copies the texts still in use together.
    void dropText(const Cell& cell, std::size_t& lastDropped);
    void compactTexts();

    Workbook* book_;
    QString name_;
    std::map<int, Row> rows_;
    // The texts of the cells one after the other; a cell holds where its own
    // starts and how long it is, and the cells a range sets share one copy.
    // One growing block rather than a string per cell keeps a long list
    // compact: fitting and saving read it in order, and the library's own
    // cells, made while saving, are not scattered among the model's strings.
    std::vector<char16_t> texts_;
    std::size_t unusedText_ = 0; // units of texts_ no cell uses (at most)
    int lastRowKey_ = 0;
    Row* lastRowPtr_ = nullptr;
    // The cells of the row released last, emptied, for the next new row:
    // a streamed list's rows take turns in one block instead of each
    // growing its own cell by cell.
    std::vector<Cell> spareCells_;
    // The rows a release writes, in order (kept for its room).
    std::vector<int> releasing_;
    std::map<int, double> widths_;
    std::map<int, double> minWidths_;
    std::vector<Area> merges_;
    std::vector<Picture> pictures_;
    bool gridlines_ = true;
    bool landscape_ = false;
    Area active_;
    // Streaming: rows up to released_ are in the file; of them the widest
    // cell of each column (index col - 1; < 0 none) before fitFrom_ and from
    // it, the last row and column holding a cell and the cells written.
    int released_ = 0;
    int fitFrom_ = 1;
    std::vector<double> releasedWidest_[2];
    int releasedLastRow_ = 0;
    int releasedLastColumn_ = 0;
    std::size_t releasedCells_ = 0;
    std::unique_ptr<Fitter> releaseFitter_;
};

class Workbook {
public:
    // A new workbook holds one sheet, "Planilha1", which is active.
    Workbook();
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    int sheetCount() const { return int(sheets_.size()); }
    Sheet& sheet(int index); // 1-based; throws Error
    Sheet* findSheet(const QString& name);
    // Appends a sheet (an empty name gives "PlanilhaN") and makes it active.
    Sheet& addSheet(const QString& name = QString());
    Sheet& activeSheet() { return *sheets_[std::size_t(active_)]; }
    void setActiveSheet(int index);

    const CellStyle& styleAt(std::uint32_t id) const { return styles_[id]; }
    std::size_t styleCount() const { return styles_.size(); }

    // Writes the .xlsx at `path` (replacing a file there only once the new one
    // is complete). Throws Error.
    void save(const QString& path);

    // Saves into the export folder (setting "paths/export", default the
    // user's documents folder + "/truck-export") as the caption made safe for
    // a file name plus a time stamp, never over an existing file, and opens it
    // with the desktop unless the setting "excel/open" is false. Returns the
    // path saved. Throws Error.
    QString saveAndOpen(QSettings& settings, const QString& caption);
    static QString exportFolder(QSettings& settings);

    // From now on the rows the sheets release go to a temporary file in the
    // export folder; saveAndOpen() or save() completes it and puts it in
    // place, and a workbook dropped before leaves nothing behind. Sheets
    // present or added later stream alike; once a sheet has released rows,
    // it and the sheets before it keep their names. Throws Error.
    void stream(QSettings& settings);
    bool streaming() const { return output_ != nullptr; }

    // Pixels of a text in a style's font, and of the widest digit of the
    // default font: the column-width unit.
    double textPixels(const QString& text, const CellStyle& style) const;
    double digitPixels() const;

private:
    friend class Sheet;
    friend class Range;
    struct StyleHash {
        std::size_t operator()(const CellStyle& s) const;
    };
    struct ChangeHash {
        std::size_t operator()(const Sheet::Change& c) const;
    };
    struct KeyHash {
        std::size_t operator()(const QString& s) const;
    };
    class Metrics;

    // The library's workbook being written (stream(), or the whole save).
    struct Output;
    struct OutputEnd { // frees an Output where it is complete
        void operator()(Output* o) const;
    };
    using OutputPtr = std::unique_ptr<Output, OutputEnd>;
    // Opens the library's workbook on `file`; when streaming, in constant
    // memory (rows in order, each written once) with its own temporary files
    // in `folder`.
    OutputPtr openOutput(const QString& file, bool streaming, const QString& folder);
    // Writes what the sheets still hold and closes the file. Throws Error.
    void finishOutput(Output& out);
    // A released row of a streaming sheet (or a merged row without cells:
    // `row` null), in order.
    void streamRow(Sheet& sheet, int r, const Sheet::Row* row);
    // save() and saveAndOpen() but for what a failure says.
    void saveInto(const QFileInfo& target);
    QString saveIntoExportFolder(QSettings& settings, const QString& caption);
    // The sheet is in the streamed file already (its name is fixed).
    bool sheetInFile(const Sheet& sheet) const;
    // Writes the whole workbook (the streamed file, completed) into a
    // temporary file in `folder`, which removes it unless it is moved away.
    std::unique_ptr<QTemporaryFile> writePart(const QString& folder, const QString& base);
    std::uint32_t intern(const CellStyle& style);
    // The index of a number format or font name in names_, added when new.
    std::uint32_t nameId(const QString& name);
    // The index in names_ of a Portuguese number format's file form:
    // converted once per distinct format, not once per cell.
    std::uint32_t portugueseFormatId(const QString& portuguese);
    std::uint32_t derive(std::uint32_t from, const Sheet::Change& change);
    // The style a cell of style `from` takes with the number format
    // `format` (Portuguese, or already the file's own form): the format's
    // id and the derivation in one look-up, as a list sets the same few
    // formats on every row.
    std::uint32_t formatted(std::uint32_t from, const QString& format, bool portuguese);
    std::uint32_t deriveFromTables(std::uint32_t from, const Sheet::Change& change);
    void apply(CellStyle& style, const Sheet::Change& change) const;
    Metrics& metrics() const;

    std::vector<std::unique_ptr<Sheet>> sheets_;
    int active_ = 0;
    std::vector<CellStyle> styles_;
    std::unordered_map<CellStyle, std::uint32_t, StyleHash> styleIds_;
    std::vector<QString> names_; // number formats and font names of changes
    std::unordered_map<QString, std::uint32_t, KeyHash> nameIds_;
    std::unordered_map<QString, std::uint32_t, KeyHash> portugueseIds_;
    // (change, style) -> derived style: exports apply the same few changes
    // to every row, so this saves rebuilding and hashing a style per cell.
    // The last change's table is kept at hand, as runs of cells share it.
    Sheet::Change lastChange_{};
    std::unordered_map<std::uint32_t, std::uint32_t>* lastDerived_ = nullptr;
    std::unordered_map<Sheet::Change, std::unordered_map<std::uint32_t, std::uint32_t>, ChangeHash> derived_;
    // The latest derivations and format names, looked up before the tables:
    // a list's cells take turns among a few (a text cell's "@", a figure's
    // mask, a row's borders), each call a hash of its own otherwise. A
    // derivation never changes, so an entry stays right until it is
    // replaced.
    struct RecentDerived {
        std::uint32_t from = 0;
        Sheet::Change change{};
        std::uint32_t to = kNone;
    };
    struct RecentFormat {
        QString name; // as given: Portuguese, or Excel's own form
        std::uint32_t id = kNone;
    };
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    std::array<RecentDerived, 256> recentDerived_{};
    std::array<RecentFormat, 8> recentFormats_{};
    std::size_t nextFormat_ = 0;
    // The same for names already in Excel's form (a sheet's own masks).
    std::array<RecentFormat, 8> recentNames_{};
    std::size_t nextName_ = 0;
    // The latest (style, number format as given) -> style of formatted().
    struct RecentFormatted {
        std::uint32_t from = kNone;
        bool portuguese = false;
        QString format;
        std::uint32_t to = kNone;
    };
    std::array<RecentFormatted, 64> recentFormatted_{};
    mutable std::unique_ptr<Metrics> metrics_;
    OutputPtr output_;
    bool streamed_ = false; // stream() was called: the file is written once
};

} // namespace excel

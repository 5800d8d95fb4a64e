#pragma once
// Writing a list into a workbook. Every list export of the program goes
// through here: while the rows are written the button cannot start a second
// export and the grid does not follow the rows (it is held, keeping the rows
// it shows, so none of them is read or measured again); whatever way the export ends,
// a failure included, the button, the grid, the progress bar and the list's
// current row come back, so the list stays usable. The sheet has the look of
// every list of the program (the caption in red, the headings in blue, the
// columns fitted to what was written), and a failed export says so in one box.
#include <QString>

#include <functional>

class QAbstractButton;
class QProgressBar;

namespace db {
class Field;
class Query;
} // namespace db
namespace ui {
class DBGrid;
class MessageDlg;
} // namespace ui

namespace excel {

class Range;
class Sheet;

// The colours of the lists' sheets, in the Windows order (BGR) the sheet
// model takes.
constexpr int kRed = 255;
constexpr int kBlue = 0xff0000;

// Where the list's query stands after the export.
enum class RowAfter {
    Stays,   // wherever the writing left it
    First,   // on its first row
    Last,    // on its last row
    SameRow, // on the row that was current when the export started
};

// The pieces of a list screen an export takes away and gives back; a null
// piece is left alone.
struct ListScreen {
    QAbstractButton* button = nullptr;
    QProgressBar* progress = nullptr;
    ui::DBGrid* grid = nullptr;
    db::Query* rows = nullptr;
    RowAfter after = RowAfter::Stays;
};

// While alive, a list export is under way (see above).
class ListExport {
public:
    explicit ListExport(const ListScreen& screen);
    ~ListExport();
    ListExport(const ListExport&) = delete;
    ListExport& operator=(const ListExport&) = delete;

    // The progress bar runs over `rows` rows (a range of at least `least`),
    // from 0. A list of more rows than a sheet holds with its `around` rows
    // of headings and totals is refused here, before anything is written
    // (ListTooLong, which writeOrSay says in words).
    void countRows(int rows, int least = 1, int around = 1);

private:
    ListScreen screen_;
    int row_ = -1;
};

// A progress bar advanced a row at a time, shown in steps: a bar moved for
// each row of a long list would cost its writing more than its cells (the
// bar works out its text and whether to repaint at every value). It moves
// when a thousandth of its range has passed, and stands on the last row
// written when this ends.
class RowProgress {
public:
    explicit RowProgress(QProgressBar* bar);
    ~RowProgress();
    RowProgress(const RowProgress&) = delete;
    RowProgress& operator=(const RowProgress&) = delete;
    void next()
    {
        if (++pending_ >= step_)
            show();
    }

private:
    void show();
    QProgressBar* bar_;
    int step_ = 1;
    int pending_ = 0; // rows written since the bar last moved
};

// The look of a list sheet: `caption` red and bold, `headings` blue and
// bold, and the columns of the headings' last column and before fitted from
// the headings' row (the caption does not widen its column) to `lastRow`.
void styleList(Sheet& sheet, Range caption, Range headings, int lastRow);
// The same in two steps, for a sheet whose rows leave for the file as they
// are written (Sheet::release): the caption's and headings' look before the
// rows, the columns fitted after them.
void styleListHead(Range caption, Range headings);
void fitList(Sheet& sheet, Range headings, int lastRow);

// A row's stamp as the lists write it: in column `col` the date as text in
// the list's form ("dd/MM/yyyy", format "@"), so it stays as the list shows
// it; in the next column the time of day alone as a time value (format
// "HH:MM:SS"), left empty when the row has none.
void writeStamp(Sheet& sheet, int row, int col, const db::Field& date, const db::Field& when);

// Runs `write`, the whole export. A list longer than a sheet holds says so
// (the count and the limit). A failure of the workbook or of its file shows
// "Erro ao gerar EXCEL", with why and the folder where the file could not be
// written: with `folder`, in an error box that names the export folder for
// any other failure too (database errors go on to the screen's own box);
// without, in the list's information box, for every failure. A silent abort
// goes on.
void writeOrSay(ui::MessageDlg& md, const std::function<void()>& write,
                const std::function<QString()>& folder = nullptr);

} // namespace excel

/*
 * Keeps a list screen's button, grid and progress bar out of use while its rows are written to a
 * sheet, and gives them back in a destructor, so an exception restores them too. The destructor
 * also moves the query to the row the screen asked for, then lets the grid go. countRows has to
 * run before a RowProgress is built, because it sets the range from which the bar's step is worked
 * out. writeOrSay runs the whole export and turns what it throws into one message box or passes it
 * on.
 */
#include "platform/excel/ListExport.h"

#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/FieldText.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageDlg.h"

#include <QAbstractButton>
#include <QDir>
#include <QProgressBar>

namespace excel {

ListExport::ListExport(const ListScreen& screen) : screen_(screen)
{
    if (screen_.rows && screen_.rows->active())
        row_ = screen_.rows->recNo();
    if (screen_.grid)
        screen_.grid->hold(true);
    if (screen_.button)
        screen_.button->setEnabled(false);
}

ListExport::~ListExport()
{
    if (screen_.progress)
        screen_.progress->setValue(0);
    if (screen_.button)
        screen_.button->setEnabled(true);
    // The list's query is moved while the grid is still held: let go, the
    // grid follows it once.
    struct LetGo {
        ui::DBGrid* grid;
        ~LetGo()
        {
            if (grid)
                grid->hold(false);
        }
    } letGo{screen_.grid};
    db::Query* q = screen_.rows;
    if (!q || screen_.after == RowAfter::Stays)
        return;
    ui::runGuarded([&] {
        if (!q->active())
            return;
        switch (screen_.after) {
        case RowAfter::First:
            q->first();
            break;
        case RowAfter::Last:
            q->last();
            break;
        case RowAfter::SameRow:
            // row_ is still -1 when the query was not active at the start; there is then no row to
            // return to.
            if (row_ >= 0)
                q->moveTo(row_);
            break;
        case RowAfter::Stays:
            break;
        }
    });
}

void ListExport::countRows(int rows, int least, int around)
{
    // Comes first because it throws: the bar then keeps its old range.
    refuseLongList(rows, around);
    if (!screen_.progress)
        return;
    screen_.progress->setRange(0, qMax(rows, least));
    screen_.progress->setValue(0);
}

RowProgress::RowProgress(QProgressBar* bar) : bar_(bar)
{
    // Rounded up: a range of 2500 gives (2500 + 999) / 1000 = 3 rows a step, one of up to 1000
    // gives 1.
    if (bar_)
        step_ = qMax(1, (bar_->maximum() - bar_->minimum() + 999) / 1000);
}

RowProgress::~RowProgress()
{
    show();
}

void RowProgress::show()
{
    // The destructor brings in the rest: with a step of 3, ten rows move the bar at 3, 6 and 9,
    // and the last one here.
    if (bar_ && pending_ > 0)
        bar_->setValue(bar_->value() + pending_);
    pending_ = 0;
}

void styleList(Sheet& sheet, Range caption, Range headings, int lastRow)
{
    styleListHead(caption, headings);
    fitList(sheet, headings, lastRow);
}

void styleListHead(Range caption, Range headings)
{
    caption.setFontColorBgr(kRed).setBold(true);
    headings.setFontColorBgr(kBlue).setBold(true);
}

void fitList(Sheet& sheet, Range headings, int lastRow)
{
    sheet.range(headings.row(), 1, lastRow, headings.area().col2).autoFitColumns();
}

void writeOrSay(ui::MessageDlg& md, const std::function<void()>& write, const std::function<QString()>& folder)
{
    const QString text = QStringLiteral("Erro ao gerar EXCEL");
    const int kind = folder ? ui::mkError : ui::mkInformation;
    try {
        write();
    } catch (const db::SilentAbort&) {
        // The handlers for particular exceptions stand before the one for std::exception, which
        // would otherwise take those derived from it and lose their own text.
        throw;
    } catch (const ListTooLong& e) {
        md.execute(QString::fromUtf8(e.what()), ui::mkWarning, ui::language());
    } catch (const WriteError& e) {
        md.execute(ui::translate(text) + QStringLiteral("\r") + e.reason() + QStringLiteral("\r")
                       + QDir::toNativeSeparators(e.folder()),
                   kind, ui::language());
    } catch (const db::DbError&) {
        if (folder)
            throw;
        md.execute(ui::translate(text), ui::mkInformation, ui::language());
    } catch (const std::exception&) {
        if (folder)
            md.execute(ui::translate(text) + QStringLiteral("\r") + folder(), ui::mkError, ui::language());
        else
            md.execute(ui::translate(text), ui::mkInformation, ui::language());
    }
}

void writeStamp(Sheet& sheet, int row, int col, const db::Field& date, const db::Field& when)
{
    sheet.cell(row, col).setNumberFormat(QStringLiteral("@")).setValue(
        ui::fieldText(date.value(), date.type(), QStringLiteral("dd/MM/yyyy")));
    Range time = sheet.cell(row, col + 1).setNumberFormat(QStringLiteral("HH:MM:SS"));
    const QDateTime at = when.asDateTime();
    // A time of day is a fraction of a day: 06:00 is 21600000 / 86400000 = 0.25.
    if (at.isValid())
        time.setValue(at.time().msecsSinceStartOfDay() / 86400000.0);
}

} // namespace excel

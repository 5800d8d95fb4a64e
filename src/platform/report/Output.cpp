/*
 * Sends a laid-out report to a paint device, which is either a PDF file or a printer. The paths
 * all end in render, which draws the planned pages one after another; writePdf wraps it for files,
 * while print and printWithDialog set up a QPrinter first. When a test folder is set, both
 * printing functions turn to writePdf with a name from nextJob, which numbers the file by counting
 * what printedJobs finds.
 */
#include "platform/report/Output.h"

#include "platform/report/Report.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Modal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>

namespace report {

namespace {

const QPageLayout a4Page()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
}

bool writePdf(const Report& report, const QString& path, int copies, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The inner block destroys the writer before the file it writes to is closed.
    bool ok;
    {
        QPdfWriter writer(&file);
        writer.setCreator(report.creator);
        writer.setTitle(report.title);
        ok = render(report, writer, copies);
    }
    file.close();
    ok = ok && file.error() == QFileDevice::NoError;
    if (!ok) {
        // The reason is read before remove(), which can change the file's error state. If the file
        // reports no error, it was render that failed.
        if (error)
            *error = file.error() == QFileDevice::NoError ? QStringLiteral("the document could not be drawn")
                                                          : file.errorString();
        file.remove();
    }
    return ok;
}

// The next job file of the test printer.
QString nextJob(const QString& folder)
{
    QDir().mkpath(folder);
    // Three jobs in the folder give number 4, padded to job-0004.pdf.
    return QDir(folder).filePath(QStringLiteral("job-%1.pdf").arg(printedJobs(folder).size() + 1, 4, 10,
                                                                  QLatin1Char('0')));
}

void prepare(QPrinter& printer, const Report& report)
{
    // Puts the origin at the paper's corner instead of the printable area's, matching the zero
    // margins of a4Page.
    printer.setFullPage(true);
    printer.setDocName(report.title.isEmpty() ? report.creator : report.title);
    printer.setCreator(report.creator);
}

} // namespace

Printing Printing::fromSettings(const QSettings& settings)
{
    Printing p;
    p.printer = sys::defaultPrinterName(sys::printerOptionsFile(settings));
    p.testFolder = settings.value(QStringLiteral("printing/testFolder")).toString();
    return p;
}

bool render(const Report& report, QPagedPaintDevice& device, int copies)
{
    // The layout is set before painting begins, so that it already holds for the first page.
    device.setPageLayout(a4Page());
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const std::vector<PagePlan> pages = report.plan();
    bool first = true;
    for (int copy = 0; copy < std::max(1, copies); ++copy) {
        for (int i = 0; i < int(pages.size()); ++i) {
            // begin() has already opened the first page, so newPage() runs only between pages: 3
            // pages in 2 copies are 6 paintings and 5 page breaks, in the order 1 2 3 1 2 3. A
            // count below 1 still draws one copy.
            if (!first && !device.newPage())
                return false;
            first = false;
            report.paintPage(painter, pages, i);
        }
    }
    return painter.end();
}

bool savePdf(const Report& report, const QString& path, QString* error)
{
    return writePdf(report, path, 1, error);
}

bool print(const Report& report, const Printing& printing, QString* error)
{
    // Decided before a QPrinter is made, so the test folder works on a machine without a printer.
    if (!printing.testFolder.isEmpty())
        return writePdf(report, nextJob(printing.testFolder), 1, error);
    QPrinter printer(QPrinter::HighResolution);
    if (!printing.printer.isEmpty())
        printer.setPrinterName(printing.printer);
    prepare(printer, report);
    if (!printer.isValid()) {
        if (error)
            *error = QStringLiteral("no printer");
        return false;
    }
    return render(report, printer);
}

bool printWithDialog(const Report& report, const Printing& printing, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!printing.printer.isEmpty())
        printer.setPrinterName(printing.printer);
    prepare(printer, report);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    if (ui::showModal(dialog) != QDialog::Accepted)
        return false;
    // A PDF file has no copy setting, so the chosen count is drawn into it as repeated pages. For
    // the real printer render keeps its default of 1; passing 3 there as well would ask for 9
    // copies.
    if (!printing.testFolder.isEmpty())
        return writePdf(report, nextJob(printing.testFolder), printer.copyCount(), nullptr);
    // The printer makes the copies chosen in the dialog.
    return render(report, printer);
}

QStringList printedJobs(const QString& folder)
{
    // The zero padding makes name order equal number order up to job 9999. A missing folder gives
    // an empty list.
    QStringList jobs = QDir(folder).entryList({QStringLiteral("job-*.pdf")}, QDir::Files, QDir::Name);
    for (QString& job : jobs)
        job = QDir(folder).filePath(job);
    return jobs;
}

} // namespace report

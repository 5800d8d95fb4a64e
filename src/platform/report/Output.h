#pragma once
// Where a report goes: a PDF file, the printer the user chose (without a
// dialog), or a printer picked in the print dialog.
//
// A test printer stands in for the real one when the setting
// "printing/testFolder" names a folder: every print job becomes one PDF file
// there (job-0001.pdf, job-0002.pdf, ...), so a test counts the copies and
// reads what was printed. The program leaves the setting empty and prints.
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QSettings;
class QWidget;

namespace report {

class Report;

struct Printing {
    QString printer;    // device name; empty: the print system's default
    QString testFolder; // not empty: the test printer's folder

    // The user's default printer (chosen through the main menu) and the
    // test printer's folder, from the settings.
    static Printing fromSettings(const QSettings& settings);
};

// Draws every page onto `device` (A4 portrait, full page), `copies` times.
// False when the device cannot be painted on.
bool render(const Report& report, QPagedPaintDevice& device, int copies = 1);

// Writes the report as a PDF file (text stays text; the layout's creator and
// title in its properties). False, with the reason, when the file cannot be
// written; no file is left behind then.
bool savePdf(const Report& report, const QString& path, QString* error = nullptr);

// One print job on the printer of `printing`, without a dialog.
bool print(const Report& report, const Printing& printing, QString* error = nullptr);

// The print dialog (opened through ui::showModal), then one job on the
// printer and with the copies chosen there. False when cancelled or failed.
bool printWithDialog(const Report& report, const Printing& printing, QWidget* parent = nullptr);

// The test printer's jobs in `folder`, oldest first.
QStringList printedJobs(const QString& folder);

} // namespace report

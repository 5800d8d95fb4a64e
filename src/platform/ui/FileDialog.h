#pragma once
// The one door to the file dialogs: a save or open dialog built from its
// properties (title, filter, folder, name) and an open dialog of several files, opened through
// ui::showModal. A test answers it as any other screen, with
// answerFileDialog(dialog, path) in its step.
#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace ui {

struct FileDialogRequest {
    QString title;
    QString filter;           // the old form: "Description|*.ext" pairs, joined by "|"
    QString defaultExtension; // "pdf" or "*.pdf": added to a name typed without one
    QString fileName;         // proposed name
    QString folder;           // empty: where the system opens it
};

// Qt's name filters for the old form ("Arquivos PDF |*.PDF" gives
// "Arquivos PDF (*.PDF *.pdf)": the extension matches in either case).
QStringList nameFilters(const QString& oldFilter);

// The chosen path, or "" when the dialog was cancelled. A name typed with a
// wildcard ("*.pdf") filters the list, as desktop dialogs do, and is never
// the chosen path.
QString askSaveFile(const FileDialogRequest& request, QWidget* parent = nullptr);

// The one existing file chosen in an open dialog, or "" when it was
// cancelled (the request's extension is not used).
QString askOpenFile(const FileDialogRequest& request, QWidget* parent = nullptr);
// An open dialog titled `title`, several files at once, no filter: the
// chosen paths, or none when the dialog was cancelled.
QStringList askOpenFiles(const QString& title, QWidget* parent = nullptr);

// For tests: answers a shown file dialog with `path` (an empty path cancels);
// returns the dialog's result.
int answerFileDialog(QFileDialog& dialog, const QString& path);

} // namespace ui

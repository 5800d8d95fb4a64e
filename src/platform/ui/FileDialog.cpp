#include "platform/ui/FileDialog.h"

#include "platform/ui/Modal.h"

#include <QFileDialog>

#include <functional>

namespace ui {

QStringList nameFilters(const QString& oldFilter)
{
    QStringList filters;
    const QStringList parts = oldFilter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            patterns << pattern;
            if (pattern.toLower() != pattern)
                patterns << pattern.toLower();
        }
        filters << parts[i].trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

namespace {

// The dialog of a request, named `name` so a test can tell which it is:
// its title, folder and filters; `shape` sets what kind of dialog it is.
// The chosen path, or "" when it was cancelled.
QString ask(const FileDialogRequest& request, QWidget* parent, const char* name,
            const std::function<void(QFileDialog&)>& shape)
{
    QFileDialog dialog(parent, request.title, request.folder);
    dialog.setObjectName(QLatin1String(name));
    shape(dialog);
    const QStringList filters = nameFilters(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (showModal(dialog) != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace

QString askSaveFile(const FileDialogRequest& request, QWidget* parent)
{
    return ask(request, parent, "SaveDialog", [&](QFileDialog& dialog) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        QString extension = request.defaultExtension;
        if (extension.startsWith(QStringLiteral("*.")))
            extension = extension.mid(2);
        dialog.setDefaultSuffix(extension);
    });
}

QString askOpenFile(const FileDialogRequest& request, QWidget* parent)
{
    return ask(request, parent, "OpenDialog", [](QFileDialog& dialog) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    });
}

QStringList askOpenFiles(const QString& title, QWidget* parent)
{
    QFileDialog dialog(parent, title);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (showModal(dialog) != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

int answerFileDialog(QFileDialog& dialog, const QString& path)
{
    if (path.isEmpty())
        return QDialog::Rejected;
    dialog.selectFile(path);
    return QDialog::Accepted;
}

} // namespace ui

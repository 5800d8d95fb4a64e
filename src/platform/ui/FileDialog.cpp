#include "platform/ui/FileDialog.h"

#include "platform/ui/Modal.h"

#include <QFileDialog>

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

QString askSaveFile(const FileDialogRequest& request, QWidget* parent)
{
    QFileDialog dialog(parent, request.title, request.folder);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = nameFilters(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    QString extension = request.defaultExtension;
    if (extension.startsWith(QStringLiteral("*.")))
        extension = extension.mid(2);
    dialog.setDefaultSuffix(extension);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (showModal(dialog) != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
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

#include "platform/ui/FileDialog.h"

#include "platform/ui/Modal.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QMimeDatabase>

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

// Tells a listed file's icon and type by its name alone. Qt's own provider
// reads the first bytes of a file whose name does not settle its type, and
// opening and closing a file drops every POSIX record lock this process holds
// on it: a dialog listing the folder of the SQLite database would leave the
// database, its log and its shared memory unlocked to every other program
// (which would then checkpoint and remove a log still being written here).
class NameOnlyIcons : public QFileIconProvider {
public:
    NameOnlyIcons() { setOptions(DontUseCustomDirectoryIcons); }

    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }

    QIcon icon(const QFileInfo& info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::icon(info);
        const QMimeType mime = byName(info);
        return QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName(), icon(File)));
    }

    QString type(const QFileInfo& info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info);
        const QMimeType mime = byName(info);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    QMimeType byName(const QFileInfo& info) const { return mimes_.mimeTypeForFile(info, QMimeDatabase::MatchExtension); }

    QMimeDatabase mimes_;
};

// Every dialog lists its folders through the provider above. Where the
// system's dialog would run inside this process (a toolkit's dialog sniffs the
// files it lists the same way) Qt's own is used; on Windows the locks are the
// file handle's and another handle's close leaves them alone.
void listByName(QFileDialog& dialog, QFileIconProvider* icons)
{
#ifndef Q_OS_WIN
    dialog.setOption(QFileDialog::DontUseNativeDialog);
#endif
    dialog.setIconProvider(icons);
}

// The dialog of a request, named `name` so a test can tell which it is:
// its title, folder and filters; `shape` sets what kind of dialog it is.
// The chosen path, or "" when it was cancelled.
QString ask(const FileDialogRequest& request, QWidget* parent, const char* name,
            const std::function<void(QFileDialog&)>& shape)
{
    NameOnlyIcons icons;
    QFileDialog dialog(parent, request.title, request.folder);
    listByName(dialog, &icons);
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
    NameOnlyIcons icons;
    QFileDialog dialog(parent, title);
    listByName(dialog, &icons);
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

#include "platform/ui/FileDialog.h"

#include "platform/ui/Modal.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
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

// A name with a wildcard ("*", "*.pdf", "nota?.txt") names no file: desktop
// dialogs take it as a filter of the list, and so does this one.
bool isPattern(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// What the user typed in the name box (the chosen path's name where the
// dialog shows no box).
QString typedName(const QFileDialog& dialog)
{
    if (const auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        return box->text();
    return QFileInfo(dialog.selectedFiles().value(0)).fileName();
}

// The list shows the files the typed patterns match ("*.pdf;*.txt"), in the
// folder typed before them if any; the file type chosen comes back when the
// user picks it again.
void filterBy(QFileDialog& dialog, const QString& typed)
{
    const QFileInfo path(dialog.directory(), typed);
    if (path.dir().exists() && path.dir() != dialog.directory())
        dialog.setDirectory(path.dir());
    QStringList patterns;
    for (const QString& p : path.fileName().split(QLatin1Char(';'), Qt::SkipEmptyParts))
        patterns << p.trimmed();
    if (auto* model = dialog.findChild<QFileSystemModel*>(QStringLiteral("qt_filesystem_model")))
        model->setNameFilters(patterns);
    else
        dialog.setNameFilter(patterns.join(QLatin1Char(' ')));
}

// A file dialog whose Enter on a name with a wildcard filters the list and
// chooses nothing.
class PatternDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QString typed = typedName(*this);
        if (isPattern(typed)) {
            filterBy(*this, typed);
            return;
        }
        QFileDialog::accept();
    }
};

// The dialog of a request, named `name` so a test can tell which it is:
// its title, folder and filters; `shape` sets what kind of dialog it is.
// The chosen path, or "" when it was cancelled.
QString ask(const FileDialogRequest& request, QWidget* parent, const char* name,
            const std::function<void(QFileDialog&)>& shape)
{
    NameOnlyIcons icons;
    PatternDialog dialog(parent, request.title, request.folder);
    listByName(dialog, &icons);
    dialog.setObjectName(QLatin1String(name));
    shape(dialog);
    const QStringList filters = nameFilters(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    for (;;) {
        if (showModal(dialog) != QDialog::Accepted)
            return {};
        // A pattern that reached here another way than the dialog's own
        // Enter filters the list all the same, and the dialog stays.
        const QString typed = typedName(dialog);
        if (!isPattern(typed))
            return dialog.selectedFiles().value(0);
        filterBy(dialog, typed);
    }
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

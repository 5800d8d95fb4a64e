/*
 * Prepares the user's scratch folder below the session's work folder and clears numbered leftovers
 * from it. Both entry points derive the path through scratchFolder, so they work on the same
 * folder.
 */
#include "Temporarios.h"

#include "platform/sys/Sys.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString scratchFolder()
{
    Session& s = session();
    const QString work = QDir::cleanPath(s.workFolder());
    const QString folder = work + QLatin1Char('/') + sys::safeFileName(s.constantes().ENome);
    return folder;
}

} // namespace

QString PreparaDiretorioBDE()
{
    const QString work = QDir::cleanPath(session().workFolder());
    sys::makeFolder(work);
    const QString folder = scratchFolder();
    sys::makeFolder(folder);
    // An empty result tells the caller there is no usable folder; nothing has been deleted then.
    if (!sys::isInside(folder, work))
        return QString();
    ApagaTemporarios();
    return folder;
}

int ApagaTemporarios()
{
    const QString work = QDir::cleanPath(session().workFolder());
    const QString folder = scratchFolder();
    // Never delete anything outside the work folder, whatever the user is called.
    if (!QFileInfo(folder).isDir() || !sys::isInside(folder, work))
        return 0;
    // Case-sensitive, without leading zeros: Del1.DB and Del1500.MB go, Del0.DB and Del01.DB stay.
    // Del1501.DB matches here but is dropped by the number test below.
    static const QRegularExpression pattern(QStringLiteral("^Del([1-9][0-9]{0,3})\\.(DB|MB)$"));
    QDir dir(folder);
    int removed = 0;
    for (const QFileInfo& fi : dir.entryInfoList({QStringLiteral("Del*")}, QDir::Files | QDir::System | QDir::Hidden)) {
        const QRegularExpressionMatch m = pattern.match(fi.fileName());
        if (!m.hasMatch() || m.captured(1).toInt() > 1500)
            continue;
        // A link could point anywhere: only plain files of this folder go.
        if (!fi.isSymLink() && QFile::remove(fi.filePath()))
            ++removed;
    }
    // Files that could not be removed are skipped and not counted.
    return removed;
}

/*
 * Wraps the desktop and operating system for the rest of the program: where settings, state,
 * sockets and data live, private files and folders, disk space, printers, starting programs and
 * finding a running copy. Most functions are stateless and work out their answer anew on each
 * call. The exceptions are the two replaceable hooks, desktopOpener and diskSpaceReader, kept in
 * function-local statics, and WindowToken, which owns a listening socket. The path functions build
 * on each other: logProblem writes under stateFolder, and WindowToken puts its sockets in
 * runtimeFolder.
 */
#include "Sys.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMimeDatabase>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QStringDecoder>
#include <QTextStream>
#include <QUrl>
#include <QDateTime>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

QString configFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

} // namespace

QString settingsFile()
{
    const QString env = qEnvironmentVariable("TRUCK_SETTINGS");
    if (!env.isEmpty())
        return env;
    return configFolder() + QStringLiteral("/truck/truck.ini");
}

QString earlierSettingsFile()
{
    // With TRUCK_SETTINGS set, the file was chosen explicitly, so an older default location has no
    // bearing. Past this point settingsFile() is the default path.
    if (!qEnvironmentVariableIsEmpty("TRUCK_SETTINGS"))
        return {};
    const QString earlier = configFolder() + QStringLiteral("/truck/truck/truck.ini");
    return QFileInfo::exists(earlier) && !QFileInfo::exists(settingsFile()) ? earlier : QString();
}

// Reads the file twice: first line by line, to name the exact line at fault, then through
// QSettings as a final check of the format. The first problem found is returned and the rest of
// the file is not looked at.
QString settingsFileProblem(const QString& path)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        return {};
    if (fi.isDir())
        return QStringLiteral("é uma pasta, não um arquivo");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("não pode ser lido (%1)").arg(f.errorString());
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(f.readAll());
    if (utf8.hasError())
        return QStringLiteral("não é um texto UTF-8");
    bool inSection = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        // Trimming also removes the carriage return of a file with Windows line ends, which the
        // control character check below would otherwise report.
        const QString line = lines[i].trimmed();
        const int n = i + 1;
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        for (const QChar c : line)
            if (c.category() == QChar::Other_Control && c != QLatin1Char('\t'))
                return QStringLiteral("a linha %1 contém caracteres que não são texto").arg(n);
        if (line.startsWith(QLatin1Char('['))) {
            // The shortest name accepted is one character in brackets, "[a]"; "[]" has size 2 and
            // is refused.
            if (!line.endsWith(QLatin1Char(']')) || line.size() < 3)
                return QStringLiteral("a linha %1 não é um nome de seção válido: \"%2\"").arg(n).arg(line.left(60));
            inSection = true;
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // indexOf gives -1 when there is no "=" and 0 when the key before it is empty, as in "=5";
        // both are refused. An empty value, as in "key=", passes.
        if (eq <= 0)
            return QStringLiteral("a linha %1 não é uma seção [nome], um comentário nem chave=valor: \"%2\"")
                .arg(n).arg(line.left(60));
        // The program reads no key outside a section: one there was meant for
        // a section (often [database]) and would be ignored without a word.
        if (!inSection)
            return QStringLiteral("a chave \"%1\" da linha %2 está fora de uma seção").arg(line.left(eq).trimmed()).arg(n);
    }
    QSettings check(path, QSettings::IniFormat);
    if (check.status() != QSettings::NoError)
        return QStringLiteral("não é um arquivo de configuração válido");
    return {};
}

QString stateFolder()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored as if unset, so the folder never depends on the current
    // directory. Qt's test mode moves the fallback to a folder of its own, away from the user's
    // real log.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + (QStandardPaths::isTestModeEnabled() ? QStringLiteral("/.qttest/state")
                                                                         : QStringLiteral("/.local/state"));
    return base + QStringLiteral("/truck");
}

void logProblem(const QString& line)
{
    // Line breaks and runs of blanks become single blanks, so one problem stays one line in the
    // log.
    const QString one = line.simplified();
    // Standard error comes first, so the message gets out even when the state folder or the log
    // file cannot be made.
    std::fprintf(stderr, "truck: %s\n", one.toLocal8Bit().constData());
    std::fflush(stderr);
    const QString folder = stateFolder();
    const QString file = folder + QStringLiteral("/truck.log");
    // The file must be created here before QFile opens it: QFile would create a missing one with
    // the process's default permissions instead of 0600.
    if (!makePrivateFolder(folder) || !createPrivateFile(file, nullptr))
        return;
    QFile log(file);
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write((QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char(' ') + one + QLatin1Char('\n')).toUtf8());
}

// Makes the path one level at a time, because mkdir creates a single folder and lets the mode be
// given. For "/a/b/c" it tries "/a", "/a/b" and "/a/b/c"; levels that already exist answer EEXIST
// and keep their permissions.
bool makePrivateFolder(const QString& path)
{
    const QString abs = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(abs).isDir())
        return true;
    QString sofar;
    for (const QString& part : abs.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        sofar += QLatin1Char('/') + part;
        if (::mkdir(QFile::encodeName(sofar).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    // EEXIST is also the answer when a plain file has that name, so the result is checked once
    // more.
    return QFileInfo(abs).isDir();
}

bool createPrivateFile(const QString& path, QString* error)
{
    // O_EXCL makes the call create or fail, never open what is there, and the mode is given at
    // creation, so the file is at no moment open to others.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    if (errno == EEXIST)
        return true;
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

namespace {

// `path` as a folder of this user's that nobody else may enter: made so when
// missing; false when it is something else or somebody else's.
bool ownClosedFolder(const QString& path)
{
    const QByteArray p = QFile::encodeName(path);
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    // lstat does not follow a symbolic link, so a link planted under this name fails the folder
    // test instead of leading elsewhere. The owner is compared with the effective user.
    if (::lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    // 077 covers the bits of group and others: 0755 leaves 055, so the folder is closed with
    // chmod, while 0700 leaves 0 and needs nothing.
    return (st.st_mode & 077) == 0 || ::chmod(p.constData(), 0700) == 0;
}

} // namespace

QString runtimeFolder()
{
    // Qt checks that the session's runtime folder is the user's and closed to others.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty())
            return runtime;
    }
    // The user's number in the name gives each user a separate folder below the shared temporary
    // one.
    const QString temp = QDir::tempPath() + QStringLiteral("/truck-%1").arg(::geteuid());
    if (ownClosedFolder(temp))
        return temp;
    // Somebody else took that name: the user's own cache folder.
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/truck/run");
    makePrivateFolder(own);
    return own;
}

QString defaultDatabaseFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/truck.db");
}

QString osUserName()
{
    // Goes by the effective user id rather than the environment; USER counts only when the user
    // database has no entry.
    if (const passwd* pw = getpwuid(geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString hostName()
{
    return QHostInfo::localHostName();
}

void makeFolder(const QString& path)
{
    QDir().mkpath(path);
}

namespace {

// Returns the stored hook by reference, so the setter can assign through it. It is empty until
// set, and an empty one means the real desktop is used.
std::function<bool(const QString&)>& desktopOpener()
{
    static std::function<bool(const QString&)> opener;
    return opener;
}

} // namespace

bool openWithDesktop(const QString& path)
{
    if (desktopOpener())
        return desktopOpener()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void setDesktopOpener(std::function<bool(const QString&)> opener)
{
    desktopOpener() = std::move(opener);
}

QString fileTypeName(const QString& path)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    // The default type is what Qt reports when it recognises nothing, so it counts as unknown
    // here.
    if (!type.isValid() || type.isDefault())
        return {};
    return type.comment();
}

bool moveReplacing(const QString& from, const QString& to)
{
    // rename() replaces the target atomically, so a file of that name is
    // never lost half-way; it does not cross disks, which the folders of one
    // month never do.
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

namespace {

std::function<DiskSpace(const QString&)>& diskSpaceReader()
{
    static std::function<DiskSpace(const QString&)> reader;
    return reader;
}

} // namespace

DiskSpace diskSpace(const QString& path)
{
    if (diskSpaceReader())
        return diskSpaceReader()(path);
    // One reading of the volume: the three figures come from the same moment.
    QStorageInfo info(path);
    if (!info.isValid() || !info.isReady())
        return {};
    // The order follows the fields of DiskSpace: total, free, available.
    return {info.bytesTotal(), info.bytesFree(), info.bytesAvailable()};
}

void setDiskSpaceReader(std::function<DiskSpace(const QString&)> reader)
{
    diskSpaceReader() = std::move(reader);
}

// Replaces each character outside letters, digits, "_", "-", blank and "." by "_", so "a/b"
// becomes "a_b" and "../x" becomes ".._x". Different texts can therefore give the same name.
QString safeFileName(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char(' ')
            || c == QLatin1Char('.'))
            out += c;
        else
            out += QLatin1Char('_');
    }
    out = out.trimmed();
    // A name made only of dots would point at the folder itself or its parent.
    bool onlyDots = true;
    for (const QChar c : out)
        if (c != QLatin1Char('.')) { onlyDots = false; break; }
    // Text that was empty or all blanks still needs a usable name.
    if (out.isEmpty() || onlyDots)
        out = QStringLiteral("_");
    return out;
}

bool isInside(const QString& path, const QString& folder)
{
    const QString base = QFileInfo(folder).canonicalFilePath();
    QFileInfo fi(path);
    // canonicalFilePath is empty for something that does not exist, so a path not yet created is
    // compared by its absolute form with "." and ".." folded away. A missing folder contains
    // nothing.
    QString target = fi.exists() ? fi.canonicalFilePath() : QDir::cleanPath(fi.absoluteFilePath());
    if (base.isEmpty() || target.isEmpty())
        return false;
    // The added slash keeps "/data/ab/x" from counting as inside "/data/a"; the folder itself does
    // not count either.
    return target.startsWith(base + QLatin1Char('/'));
}

QString userPrinterOptionsFile()
{
    return QDir::homePath() + QStringLiteral("/.cups/lpoptions");
}

namespace {

// One line of an lpoptions file: "Default|Dest name[/instance] [options]".
struct LpLine {
    QString kind; // "Default", "Dest" or "" (kept as it was)
    QString name;
    QString rest; // the options, with their leading blank
    // The line as it will be written back; lines of no known kind go through unchanged.
    QString raw;
};

// Splits a line at its first two blanks. "Dest lj/draft sides=2" gives kind "Dest", name
// "lj/draft" and rest " sides=2". Other lines, and those without a name, keep an empty kind.
LpLine parseLpLine(const QString& raw)
{
    LpLine l;
    l.raw = raw;
    const QString t = raw.trimmed();
    const int sp = t.indexOf(QLatin1Char(' '));
    const QString word = sp < 0 ? t : t.left(sp);
    if (word.compare(QLatin1String("Default"), Qt::CaseInsensitive) != 0
        && word.compare(QLatin1String("Dest"), Qt::CaseInsensitive) != 0)
        return l;
    const QString after = sp < 0 ? QString() : t.mid(sp + 1).trimmed();
    const int sp2 = after.indexOf(QLatin1Char(' '));
    l.name = sp2 < 0 ? after : after.left(sp2);
    l.rest = sp2 < 0 ? QString() : after.mid(sp2);
    if (!l.name.isEmpty())
        l.kind = word.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Default")
                                                                                  : QStringLiteral("Dest");
    return l;
}

// A file that cannot be opened gives an empty list, the same as an empty file.
std::vector<LpLine> readLpOptions(const QString& file)
{
    std::vector<LpLine> lines;
    QFile f(file);
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&f);
        while (!in.atEnd())
            lines.push_back(parseLpLine(in.readLine()));
    }
    return lines;
}

} // namespace

QString defaultPrinterIn(const QString& lpoptionsFile)
{
    // The first "Default" line wins.
    for (const LpLine& l : readLpOptions(lpoptionsFile))
        if (l.kind == QLatin1String("Default"))
            return l.name;
    return {};
}

QString printerOptionsFile(const QSettings& settings)
{
    return settings.value(QStringLiteral("printing/lpoptions"), userPrinterOptionsFile()).toString();
}

QString defaultPrinterName(const QString& lpoptionsFile)
{
    const QString own = defaultPrinterIn(lpoptionsFile);
    return own.isEmpty() ? QPrinterInfo::defaultPrinterName() : own;
}

// Rewrites the whole file from its parsed lines, switching kinds but not options. With "Default a
// x=1" and "Dest b y=2", choosing "b" gives "Dest a x=1" and "Default b y=2".
bool setDefaultPrinter(const QString& lpoptionsFile, const QString& printer)
{
    // A printer name never holds a blank, a slash or a "#" (CUPS refuses them);
    // one that does would write a line CUPS reads as something else.
    if (printer.isEmpty() || printer.contains(QRegularExpression(QStringLiteral("[\\s/#]"))))
        return false;
    std::vector<LpLine> lines = readLpOptions(lpoptionsFile);
    bool found = false;
    for (LpLine& l : lines) {
        if (l.kind.isEmpty())
            continue;
        // The printer itself (without an instance) becomes the default; every
        // other line, the old default among them, is a plain destination.
        const bool chosen = !found && l.name.compare(printer, Qt::CaseInsensitive) == 0;
        found = found || chosen;
        l.kind = chosen ? QStringLiteral("Default") : QStringLiteral("Dest");
        l.raw = l.kind + QLatin1Char(' ') + l.name + l.rest;
    }
    // A printer without a line yet gets one with no options.
    if (!found)
        lines.push_back(parseLpLine(QStringLiteral("Default ") + printer));
    makeFolder(QFileInfo(lpoptionsFile).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target in commit, so a failed write
    // leaves the old options in place.
    QSaveFile out(lpoptionsFile);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream ts(&out);
    for (const LpLine& l : lines)
        ts << l.raw << '\n';
    // The stream has its own buffer, which must reach the file before commit.
    ts.flush();
    return out.commit();
}

bool startDetached(const QString& commandLine)
{
    // Splits at blanks and honours double quotes, but no shell is involved, so variables and pipes
    // are not interpreted.
    QStringList parts = QProcess::splitCommand(commandLine);
    if (parts.isEmpty())
        return false;
    const QString program = parts.takeFirst();
    return QProcess::startDetached(program, parts);
}

// Defined here rather than in the header, where QLocalServer is only declared and unique_ptr could
// not destroy it.
WindowToken::WindowToken() = default;
WindowToken::~WindowToken() { withdraw(); }

// announce and exists both take the name from here, so two copies meet only if they compute it
// alike; a change to the hashed text hides copies still running with the old one. Sixteen hex
// digits keep the path short, as Unix socket paths have a small length limit.
QString WindowToken::socketName(const QString& windowClass, const QString& caption)
{
    // TRUCK_INSTANCE_SCOPE keeps parallel test runs from seeing each other's windows.
    const QString scope = qEnvironmentVariable("TRUCK_INSTANCE_SCOPE");
    const QByteArray h = QCryptographicHash::hash((scope + QLatin1Char('|') + osUserName() + QLatin1Char('|') + windowClass + QLatin1Char('|') + caption).toUtf8(),
                                                  QCryptographicHash::Sha1).toHex().left(16);
    return runtimeFolder() + QStringLiteral("/truck-win-") + QString::fromLatin1(h);
}

bool WindowToken::exists(const QString& windowClass, const QString& caption)
{
    QLocalSocket s;
    s.connectToServer(socketName(windowClass, caption));
    // A successful connection is the whole answer and no data is exchanged. The wait is at most
    // half a second.
    const bool ok = s.waitForConnected(500);
    s.abort();
    return ok;
}

void WindowToken::announce(const QString& windowClass, const QString& caption)
{
    // An earlier announcement goes first, or its own socket could stand in the way of the new one.
    withdraw();
    const QString name = socketName(windowClass, caption);
    server_ = std::make_unique<QLocalServer>();
    // The access option takes effect in listen, so it has to be set before.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A failed listen may mean that another copy is alive. Its socket is removed only after exists
    // finds nobody answering; otherwise the running copy keeps the name and this one does not
    // listen.
    if (!server_->listen(name)) {
        // A socket left behind by a copy that died: nobody answers on it.
        if (!exists(windowClass, caption)) {
            QLocalServer::removeServer(name);
            server_->listen(name);
        }
    }
}

void WindowToken::withdraw()
{
    // Does nothing when no window is announced, so announce and the destructor can call it at any
    // time.
    if (server_) {
        server_->close();
        server_.reset();
    }
}

} // namespace sys

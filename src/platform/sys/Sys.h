#pragma once
// Desktop and operating-system services.
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QSettings;

namespace sys {

// The settings file: $TRUCK_SETTINGS, else ~/.config/truck/truck.ini (the
// user's config folder, $XDG_CONFIG_HOME when set).
QString settingsFile();
// Where versions before this one looked for the settings file
// (~/.config/truck/truck/truck.ini), when a file is there and none at
// settingsFile(); "" otherwise. Such a file is no longer read.
QString earlierSettingsFile();
// Why the settings file at `path` cannot be used ("" when it can, or when there
// is no file: the defaults apply): it cannot be read, it is not text, or a line
// is neither a section, a comment nor a key=value pair. Only the file's form is
// checked here; its values are checked by those who read them.
QString settingsFileProblem(const QString& path);

// The program's state folder: $XDG_STATE_HOME/truck, else ~/.local/state/truck.
QString stateFolder();
// A problem the user or an administrator must see even when no window shows
// it: written to standard error and appended, with the time, to truck.log in
// the state folder. Never give it a password.
void logProblem(const QString& line);

// Creates `path` with every missing parent; the folders made here are open to
// their owner only. False when the folder is not there afterwards.
bool makePrivateFolder(const QString& path);
// Creates `path` as an empty file readable and writable by its owner only
// (0600), so that what is written into it later is never readable by others.
// An existing file is left as it is. False, with the reason, when the file
// could not be made.
bool createPrivateFile(const QString& path, QString* error);
// The default embedded database file, in the user's data folder.
QString defaultDatabaseFile();

QString osUserName();
QString hostName();

// Creates a folder with any missing parent; failures are not reported.
void makeFolder(const QString& path);

// Opens a file with the program the desktop associates with its type; false
// when none could be started. Tests put an opener of their own in its place
// (null gives the desktop back), so no program starts during a run.
bool openWithDesktop(const QString& path);
void setDesktopOpener(std::function<bool(const QString&)> opener);
// The desktop's name for the type of a file ("PDF document"); "" when the
// desktop knows no type for it.
QString fileTypeName(const QString& path);
// Moves `from` to `to` in one step, replacing a file of that name there;
// false, with nothing changed, when it cannot.
bool moveReplacing(const QString& from, const QString& to);

// The disk a path lies on, in bytes: its size, what is free on it, and what
// of that the user may write. All zero when the path cannot be read.
struct DiskSpace {
    qint64 total = 0;
    qint64 free = 0;
    qint64 available = 0;
};
DiskSpace diskSpace(const QString& path);
// Tests give the disk they need (null gives the system's reading back).
void setDiskSpaceReader(std::function<DiskSpace(const QString&)> reader);

// Keeps only characters that are safe in a file name, so a typed text can never
// leave its folder ("../x" or "a/b" become harmless names).
QString safeFileName(const QString& text);
// True when `path` resolves to a location inside `folder` (symbolic links followed).
bool isInside(const QString& path, const QString& folder);

// The print system's per-user default printer. CUPS keeps it as the "Default"
// line of the user's lpoptions file, which every CUPS program (and Qt) reads.
QString userPrinterOptionsFile(); // ~/.cups/lpoptions
// The lpoptions file the program writes: the setting "printing/lpoptions", else
// the user's own.
QString printerOptionsFile(const QSettings& settings);
// Makes `printer` the default in `lpoptionsFile`, keeping every printer's saved
// options; false when the file could not be written.
bool setDefaultPrinter(const QString& lpoptionsFile, const QString& printer);
// The printer named default in `lpoptionsFile` ("" when none).
QString defaultPrinterIn(const QString& lpoptionsFile);
// The default printer the print system uses for this user: the lpoptions
// default, else the system's.
QString defaultPrinterName(const QString& lpoptionsFile);

// Starts the calculator command of the settings, detached.
bool startDetached(const QString& commandLine);

// The folder of the program's sockets: the user's runtime folder
// ($XDG_RUNTIME_DIR), else /tmp/truck-<uid> made and checked as the user's own
// and closed to everybody else (or, when somebody else holds that name, a
// folder in the user's cache).
QString runtimeFolder();

// One running copy per desktop session: a top-level window of a given class and
// caption is announced through a local socket named from both, so another copy
// can find the running one by class and caption.
// The socket lives in runtimeFolder(), where no other user can place or reach one.
class WindowToken {
public:
    WindowToken();
    ~WindowToken();
    // Announces (windowClass, caption); replaces the previous announcement.
    void announce(const QString& windowClass, const QString& caption);
    void withdraw();
    // Whether some process (this one included) announces that window now.
    static bool exists(const QString& windowClass, const QString& caption);
    static QString socketName(const QString& windowClass, const QString& caption);

private:
    std::unique_ptr<QLocalServer> server_;
};

} // namespace sys

#pragma once
// Desktop and operating-system services.
#include <QString>
#include <memory>

class QLocalServer;
class QSettings;

namespace sys {

// The settings file: $TRUCK_SETTINGS, else truck.ini in the user's config folder.
QString settingsFile();
// The default embedded database file, in the user's data folder.
QString defaultDatabaseFile();

QString osUserName();
QString hostName();

// Creates a folder with any missing parent; failures are not reported.
void makeFolder(const QString& path);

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

// One running copy per desktop session: a top-level window of a given class and
// caption is announced through a local socket named from both, so another copy
// can find it the way the old program looked a window up by class and caption.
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

#include "Sys.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHostInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

namespace sys {

QString settingsFile()
{
    const QString env = qEnvironmentVariable("TRUCK_SETTINGS");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/truck.ini");
}

QString defaultDatabaseFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/truck.db");
}

QString osUserName()
{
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
    if (out.isEmpty() || onlyDots)
        out = QStringLiteral("_");
    return out;
}

bool isInside(const QString& path, const QString& folder)
{
    const QString base = QFileInfo(folder).canonicalFilePath();
    QFileInfo fi(path);
    QString target = fi.exists() ? fi.canonicalFilePath() : QDir::cleanPath(fi.absoluteFilePath());
    if (base.isEmpty() || target.isEmpty())
        return false;
    return target.startsWith(base + QLatin1Char('/'));
}

bool startDetached(const QString& commandLine)
{
    QStringList parts = QProcess::splitCommand(commandLine);
    if (parts.isEmpty())
        return false;
    const QString program = parts.takeFirst();
    return QProcess::startDetached(program, parts);
}

WindowToken::WindowToken() = default;
WindowToken::~WindowToken() { withdraw(); }

QString WindowToken::socketName(const QString& windowClass, const QString& caption)
{
    // TRUCK_INSTANCE_SCOPE keeps parallel test runs from seeing each other's windows.
    const QString scope = qEnvironmentVariable("TRUCK_INSTANCE_SCOPE");
    const QByteArray h = QCryptographicHash::hash((scope + QLatin1Char('|') + osUserName() + QLatin1Char('|') + windowClass + QLatin1Char('|') + caption).toUtf8(),
                                                  QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("truck-win-") + QString::fromLatin1(h);
}

bool WindowToken::exists(const QString& windowClass, const QString& caption)
{
    QLocalSocket s;
    s.connectToServer(socketName(windowClass, caption));
    const bool ok = s.waitForConnected(500);
    s.abort();
    return ok;
}

void WindowToken::announce(const QString& windowClass, const QString& caption)
{
    withdraw();
    const QString name = socketName(windowClass, caption);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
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
    if (server_) {
        server_->close();
        server_.reset();
    }
}

} // namespace sys

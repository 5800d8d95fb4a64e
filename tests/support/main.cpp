// Test entry: a Qt application on the offscreen platform, with Qt's test paths so
// that no test touches the user's own files or settings.
#include "platform/db/LayoutCheck.h"
#include "support/CallRecorders.h"
#include "support/Isolation.h"

#include <gtest/gtest.h>

#include "support/Screens.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Two screens: a laptop's available area (1366x768 less the desktop's
    // panels) first, a full-HD monitor to its right; windows open on the
    // first unless a test puts them on the other.
    QTemporaryDir screens;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        const QString config = screens.filePath(QStringLiteral("screens.json"));
        QFile f(config);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(testsupport::offscreenScreens());
            f.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
        }
    }
    QStandardPaths::setTestModeEnabled(true);
    // Each test process announces its windows in a scope of its own.
    qputenv("TRUCK_INSTANCE_SCOPE", QUuid::createUuid().toByteArray());
    // The single-copy sockets go to the user's runtime folder; a session
    // without one gets a private folder for the run.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("truck-tests"));
    Q_INIT_RESOURCE(resources);
    // A query the screens write at run time is checked against its update
    // object when it opens, as the start-up check does for the others.
    db::setCheckUpdateColumnsAtOpen(true);
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::instalaGravadores();
    testsupport::installIsolationCheck();
    return RUN_ALL_TESTS();
}

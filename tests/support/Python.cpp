#include "Python.h"

#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

namespace testsupport {

QJsonObject pythonJson(const char* script, const QString& argument)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), argument});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "python failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

} // namespace testsupport

#pragma once
// Runs a Python script (Debian's python3, with openpyxl for reading workbooks
// back) on one argument and gives the JSON object it prints.
#include <QJsonObject>
#include <QString>

namespace testsupport {

QJsonObject pythonJson(const char* script, const QString& argument);

} // namespace testsupport

#pragma once
// Runs a Python script (Debian's python3, with openpyxl for reading workbooks
// back) on one argument and gives the JSON object it prints.
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace testsupport {

QJsonObject pythonJson(const char* script, const QString& argument);

// The first sheet of a saved workbook: {"cells": {"A1": {value, type, format,
// bold, align, colour (RRGGBB or null)} (dates and times as ISO text), ...}, "widths": {"A": w, ...} (the
// custom column widths), "maxrow": n}, every cell with a value or a style.
QJsonObject workbookDump(const QString& file);

// The merged ranges of a saved workbook's first sheet, sorted ("A1:D1").
QJsonArray mergedRanges(const QString& file);

} // namespace testsupport

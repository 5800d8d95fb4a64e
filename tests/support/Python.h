#pragma once
// Runs a Python script (Debian's python3, with openpyxl for reading workbooks
// back) on one argument and gives the JSON object it prints.
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QString>

namespace testsupport {

QJsonObject pythonJson(const char* script, const QString& argument);

// The first sheet of a saved workbook: {"cells": {"A1": {value, type, format,
// bold, align, colour (RRGGBB or null)} (dates and times as ISO text), ...}, "widths": {"A": w, ...} (the
// custom column widths), "maxrow": n}, every cell with a value or a style.
QJsonObject workbookDump(const QString& file);

// The merged ranges of a saved workbook's first sheet, sorted ("A1:D1").
QJsonArray mergedRanges(const QString& file);

// The first sheet with its look: {"cells": {"A1": {value, format, bold, size,
// colour, fill (RRGGBB or null), align, borders (the letters l, t, r, b of the
// drawn sides)}, ...}, "heights": {"2": points}, "widths", "merged", "anchor"
// ([column, row] from 0 of the first picture, or null), "grid" (gridlines
// shown), "landscape" (the page's orientation), "maxrow"}.
QJsonObject workbookLook(const QString& file);

// The first sheet as lines to compare whole: a line a cell, row by row,
// "B6|value|format" then what it has of "bold", "colour=", "fill=",
// "align=" and "borders=", separated by "|" (empty cells alike side by side
// as one line, "C6:F6||..."); then a line "widths" with the
// custom column widths ("A=8.5 B=12") and a line "maxrow=n". With
// WORKBOOK_LINES set it also prints them.
QStringList workbookLines(const QString& file);

} // namespace testsupport

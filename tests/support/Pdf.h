#pragma once
// Reads a PDF back with poppler's tools: its text (pdftotext), its properties
// (pdfinfo) and its images (pdfimages -list).
#include <QMap>
#include <QString>
#include <QStringList>

namespace testsupport {

// The text of every page, in reading order; `layout` keeps the columns
// side by side as printed.
QStringList pdfPages(const QString& file, bool layout = false);
// pdfinfo's "Key: value" lines ("Pages", "Page size", "Creator", ...).
QMap<QString, QString> pdfInfo(const QString& file);
// The rows of pdfimages -list below its heading: one per image object.
QStringList pdfImages(const QString& file);

} // namespace testsupport

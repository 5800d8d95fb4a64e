/*
 * Runs one of the poppler command-line tools on a PDF and cuts its standard output into pages, key
 * and value pairs or table rows; a tool that prints nothing gives an empty result.
 */
#include "support/Pdf.h"

#include <QProcess>

namespace testsupport {

namespace {

QString run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

QStringList pdfPages(const QString& file, bool layout)
{
    QStringList args;
    if (layout)
        args << QStringLiteral("-layout");
    args << file << QStringLiteral("-");
    QStringList pages = run(QStringLiteral("pdftotext"), args).split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so "A\fB\f" splits into "A", "B" and an empty
    // piece that is no page. Only that one piece goes: a blank last page stays.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QMap<QString, QString> pdfInfo(const QString& file)
{
    QMap<QString, QString> info;
    for (const QString& line : run(QStringLiteral("pdfinfo"), {file}).split(QLatin1Char('\n'))) {
        // The first colon splits the line, so a value may hold others, as a time of day does.
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            info.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    return info;
}

QStringList pdfImages(const QString& file)
{
    QStringList rows = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file})
                           .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return rows.mid(2); // heading and rule
}

} // namespace testsupport

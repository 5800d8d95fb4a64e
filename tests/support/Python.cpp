/*
 * Reads saved workbooks back through short Python scripts, each of which loads the file with
 * openpyxl and prints one JSON object. pythonJson() runs them all and turns a failed run into a
 * test failure and an empty object, so the functions above it return empty results instead of
 * throwing. The scripts look at the sheet the workbook marks active, and load it without asking
 * for computed values: a formula comes back as its text.
 */
#include "Python.h"

#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdio>

namespace testsupport {

QJsonObject pythonJson(const char* script, const QString& argument)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), argument});
    // The wait also fails when Python cannot be started or takes over a minute. Only standard
    // output is parsed, so a script must print its JSON object and nothing else there; output that
    // is no JSON object gives an empty one without a test failure.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "python failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

namespace {

// Dates and times become ISO text because json.dumps cannot write them; 'type' keeps the Python
// type's name, which still tells them from plain text. A colour is stored with its alpha in front,
// so the last six digits are the RRGGBB part: "FF00B050" gives "00B050". Theme and indexed colours
// have no such value and give null.
const char* kDump = R"PY(
import sys, json, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
cells = {}
for row in ws.iter_rows():
    for c in row:
        if c.value is None and not c.has_style: continue
        col = c.font.color
        v = c.value.isoformat() if hasattr(c.value, 'isoformat') else c.value
        cells[c.coordinate] = {'value': v, 'type': type(c.value).__name__, 'format': c.number_format,
            'bold': bool(c.font.b), 'align': c.alignment.horizontal,
            'colour': str(col.rgb)[-6:].upper() if col is not None and col.type == 'rgb' else None}
widths = {k: v.width for k, v in ws.column_dimensions.items() if v.customWidth}
print(json.dumps({'cells': cells, 'widths': widths, 'maxrow': ws.max_row}))
)PY";

} // namespace

QJsonObject workbookDump(const QString& file)
{
    return pythonJson(kDump, file);
}

QJsonArray mergedRanges(const QString& file)
{
    // The list is wrapped in an object because pythonJson() returns nothing else. The ranges sort
    // as text, so "A10:B10" comes before "A2:B2".
    static const char* script = R"PY(
import sys, json, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps({'merged': sorted(str(r) for r in ws.merged_cells.ranges)}))
)PY";
    return pythonJson(script, file).value(QStringLiteral("merged")).toArray();
}

QStringList workbookLines(const QString& file)
{
    // `run` holds the first cell, last cell, look and last column of a stretch of empty cells.
    // With C6 to F6 empty and filled alike, C6 opens it, D6 to F6 each extend it, and it is
    // written as one line "C6:F6||General|fill=...". A cell with a value, another look or a column
    // gap writes it out before going on, which keeps the lines in column order, and the end of the
    // row closes it. Values go through repr(), so text shows in quotes and the text '5' differs
    // from the number 5.
    static const char* script = R"PY(
import sys, json, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
def rgb(c):
    return str(c.rgb)[-6:].upper() if c is not None and c.type == 'rgb' else None
lines = []
for row in ws.iter_rows():
    run = None  # [first, last, rest] of the empty cells alike next to each other
    for c in row:
        if c.value is None and not c.has_style: continue
        v = c.value.isoformat() if hasattr(c.value, 'isoformat') else c.value
        parts = ['' if v is None else repr(v), c.number_format]
        if c.font.b: parts.append('bold')
        b = c.border
        look = (('colour', rgb(c.font.color)), ('fill', rgb(c.fill.fgColor) if c.fill.fill_type == 'solid' else None),
                ('align', c.alignment.horizontal),
                ('borders', ''.join(k for k, s in (('l', b.left), ('t', b.top), ('r', b.right), ('b', b.bottom))
                                    if s is not None and s.style)))
        rest = '|'.join(parts + [k + '=' + str(x) for k, x in look if x])
        if v is None and run and run[2] == rest and run[3] == c.column - 1:
            run[1], run[3] = c.coordinate, c.column
            continue
        if run: lines.append(run[0] + (':' + run[1] if run[1] != run[0] else '') + '|' + run[2])
        run = [c.coordinate, c.coordinate, rest, c.column] if v is None else None
        if v is not None: lines.append(c.coordinate + '|' + rest)
    if run: lines.append(run[0] + (':' + run[1] if run[1] != run[0] else '') + '|' + run[2])
lines.append('widths ' + ' '.join('%s=%g' % (k, d.width) for k, d in sorted(ws.column_dimensions.items())
                                  if d.customWidth))
lines.append('maxrow=%d' % ws.max_row)
print(json.dumps({'lines': lines}))
)PY";
    QStringList r;
    // After a failed script this loop finds nothing and the list stays empty; the failure is
    // already recorded.
    for (const QJsonValue& v : pythonJson(script, file).value(QStringLiteral("lines")).toArray())
        r << v.toString();
    // WORKBOOK_LINES=1 prints them, to write down a sheet that is right.
    if (qEnvironmentVariableIsSet("WORKBOOK_LINES"))
        std::printf("%s\n", qPrintable(r.join(QLatin1Char('\n'))));
    return r;
}

// Fills count only when solid, and borders join the letters of the drawn sides in the order l, t,
// r, b, so a full box reads "ltrb". Row numbers become text because they are JSON keys. The
// anchor's indexes count from 0: a picture whose corner is in C2 gives [2, 1]. The pattern expects
// the xdr prefix and the column before the row.
QJsonObject workbookLook(const QString& file)
{
    // The anchor comes from the drawing part, which needs no imaging library.
    static const char* script = R"PY(
import sys, json, re, zipfile, openpyxl
path = sys.argv[1]
ws = openpyxl.load_workbook(path).active
def rgb(c):
    return str(c.rgb)[-6:].upper() if c is not None and c.type == 'rgb' else None
cells = {}
for row in ws.iter_rows():
    for c in row:
        if c.value is None and not c.has_style: continue
        b = c.border
        v = c.value.isoformat() if hasattr(c.value, 'isoformat') else c.value
        cells[c.coordinate] = {'value': v, 'format': c.number_format, 'bold': bool(c.font.b),
            'size': c.font.sz, 'colour': rgb(c.font.color),
            'fill': rgb(c.fill.fgColor) if c.fill.fill_type == 'solid' else None,
            'align': c.alignment.horizontal,
            'borders': ''.join(k for k, s in (('l', b.left), ('t', b.top), ('r', b.right), ('b', b.bottom))
                               if s is not None and s.style)}
heights = {str(r): d.height for r, d in ws.row_dimensions.items() if d.height is not None}
widths = {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth}
anchor = None
with zipfile.ZipFile(path) as z:
    for n in z.namelist():
        if n.startswith('xl/drawings/drawing'):
            m = re.search(r'<xdr:from><xdr:col>(\d+)</xdr:col><xdr:colOff>\d+</xdr:colOff><xdr:row>(\d+)</xdr:row>',
                          z.read(n).decode())
            if m: anchor = [int(m.group(1)), int(m.group(2))]
print(json.dumps({'cells': cells, 'heights': heights, 'widths': widths,
                  'merged': sorted(str(r) for r in ws.merged_cells.ranges), 'anchor': anchor,
                  'grid': ws.sheet_view.showGridLines, 'landscape': ws.page_setup.orientation == 'landscape',
                  'maxrow': ws.max_row}))
)PY";
    return pythonJson(script, file);
}

} // namespace testsupport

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

namespace {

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
    static const char* script = R"PY(
import sys, json, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps({'merged': sorted(str(r) for r in ws.merged_cells.ranges)}))
)PY";
    return pythonJson(script, file).value(QStringLiteral("merged")).toArray();
}

} // namespace testsupport

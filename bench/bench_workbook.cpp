// Benchmark (not a test): a list export of N rows x 10 columns through the
// workbook layer, next to libxlsxwriter writing the same cells directly.
//
//   bench_workbook [--rows N] [--runs R]
//
// The layer's export follows the exports' pattern: caption in A1 (red, bold),
// headings in row 3 (blue, bold), from row 4 every cell formatted first (text
// "@" for five columns, "###.##0,00" for four, "DD/MM/AAAA" for one) and then
// written; the columns fitted to their contents; saved as .xlsx. The bare
// variant writes the same values with the same three formats and the
// finished widths, straight through libxlsxwriter.
// Each variant runs R times (alternating); the medians are reported.
#include "Bench.h"
#include "platform/excel/Workbook.h"

#include <QDate>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kColumns = 10;

QString textOf(int row, int col)
{
    return QStringLiteral("Cliente %1 / ref %2").arg(row).arg(col * 7919 % 1000);
}

double amountOf(int row, int col)
{
    return (row * 37 + col * 101) % 100000 / 100.0;
}

struct Timing {
    double build = 0, fit = 0, save = 0;
    double total() const { return build + fit + save; }
};

Timing runLayer(int rows, const QString& path)
{
    Timing t;
    QElapsedTimer clock;
    clock.start();
    excel::Workbook book;
    excel::Sheet& s = book.activeSheet();
    s.cell(1, 1).setValue(QStringLiteral("Lista de Clientes"));
    for (int c = 1; c <= kColumns; ++c)
        s.cell(3, c).setValue(QStringLiteral("Coluna %1").arg(c));
    const QDate base(2024, 1, 1);
    for (int r = 0; r < rows; ++r) {
        const int row = r + 4;
        for (int c = 1; c <= 5; ++c)
            s.cell(row, c).setNumberFormat(QStringLiteral("@")).setValue(textOf(r, c));
        for (int c = 6; c <= 9; ++c)
            s.cell(row, c).setNumberFormat(QStringLiteral("###.##0,00")).setValue(amountOf(r, c));
        s.cell(row, 10).setNumberFormat(QStringLiteral("DD/MM/AAAA")).setValue(base.addDays(r % 3650));
    }
    s.cell(1, 1).setFontColorBgr(255).setBold();
    s.range(3, 1, 3, 24).setFontColorBgr(16711680).setBold();
    t.build = clock.nsecsElapsed() / 1e6;
    clock.restart();
    s.range(3, 1, rows + 5, 24).autoFitColumns();
    t.fit = clock.nsecsElapsed() / 1e6;
    clock.restart();
    book.save(path);
    t.save = clock.nsecsElapsed() / 1e6;
    return t;
}

double runBare(int rows, const QString& path)
{
    QElapsedTimer clock;
    clock.start();
    const QByteArray name = path.toUtf8();
    lxw_workbook* wb = workbook_new(name.constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* text = workbook_add_format(wb);
    format_set_num_format(text, "@");
    lxw_format* amount = workbook_add_format(wb);
    format_set_num_format(amount, "###,##0.00");
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "dd/mm/yyyy");
    lxw_format* red = workbook_add_format(wb);
    format_set_font_color(red, 0xFF0000);
    format_set_bold(red);
    lxw_format* blue = workbook_add_format(wb);
    format_set_font_color(blue, 0x0000FF);
    format_set_bold(blue);
    worksheet_write_string(ws, 0, 0, "Lista de Clientes", red);
    for (int c = 0; c < kColumns; ++c)
        worksheet_write_string(ws, 2, lxw_col_t(c), QStringLiteral("Coluna %1").arg(c + 1).toUtf8().constData(), blue);
    const QDate epoch(1899, 12, 30);
    const QDate base(2024, 1, 1);
    for (int r = 0; r < rows; ++r) {
        const auto row = lxw_row_t(r + 3);
        for (int c = 1; c <= 5; ++c)
            worksheet_write_string(ws, row, lxw_col_t(c - 1), textOf(r, c).toUtf8().constData(), text);
        for (int c = 6; c <= 9; ++c)
            worksheet_write_number(ws, row, lxw_col_t(c - 1), amountOf(r, c), amount);
        worksheet_write_number(ws, row, 9, double(epoch.daysTo(base.addDays(r % 3650))), date);
    }
    worksheet_set_column(ws, 0, 4, 22, nullptr);
    worksheet_set_column(ws, 5, 9, 10, nullptr);
    workbook_close(wb);
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // the autofit measures with the fonts
    int rows = 100000;
    int runs = 3;
    bench::rowsAndRuns(argc, argv, rows, runs);
    QTemporaryDir dir;
    std::vector<double> build, fit, save, total, bare;
    for (int k = 0; k < runs; ++k) {
        const Timing t = runLayer(rows, dir.filePath(QStringLiteral("layer%1.xlsx").arg(k)));
        build.push_back(t.build);
        fit.push_back(t.fit);
        save.push_back(t.save);
        total.push_back(t.total());
        bare.push_back(runBare(rows, dir.filePath(QStringLiteral("bare%1.xlsx").arg(k))));
    }
    std::printf("rows %d x %d columns, %d runs (medians, ms)\n", rows, kColumns, runs);
    std::printf("  layer: build %.0f  autofit %.0f  save %.0f  total %.0f\n", bench::median(build), bench::median(fit),
                bench::median(save), bench::median(total));
    std::printf("  bare libxlsxwriter: %.0f\n", bench::median(bare));
    std::printf("  ratio layer/bare: %.2f\n", bench::median(total) / std::max(1.0, bench::median(bare)));
    return 0;
}

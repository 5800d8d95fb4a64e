// Benchmark (not a test): a report of N detail rows saved as PDF through the
// report layer, next to bare QPainter drawing the same text on a QPdfWriter.
//
//   bench_report [--rows N] [--runs R] [--keep DIR]
//
// The layout: a page header (company name, a rule, an address line), a
// column header of five captions, N detail bands of 16 px with five labels
// each (code, name, date, an amount aligned right, a status) and a page footer
// with "Page: # / #". The bare variant draws the same texts at the same places
// with drawText, in the same fonts and pens, setting each only where the layer
// does; it breaks pages where the layer does (as many rows as fit above the
// footer, so both write the same rows on the same pages) and measures the
// amounts and page numbers to align them right as the layer does. Each
// variant runs R times (alternating); the medians are reported. With --keep
// the layer's last PDF is left in DIR as layer.pdf and the bare's as bare.pdf
// (to compare the layer's output before and after a change).
#include "Bench.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using report::Align;

struct Row {
    QString code, name, date, amount, status;
};

std::vector<Row> rowsOf(int n)
{
    std::vector<Row> rows;
    rows.reserve(size_t(n));
    const QDate base(2025, 1, 1);
    for (int r = 0; r < n; ++r)
        rows.push_back({QString::number(100000 + r), QStringLiteral("Cliente %1 Transportes Ltda").arg(r * 7919 % 5000),
                        base.addDays(r % 365).toString(QStringLiteral("dd/MM/yyyy")),
                        QStringLiteral("%L1").arg((r * 37 % 100000) / 100.0, 0, 'f', 2),
                        r % 3 ? QStringLiteral("APROVADO") : QStringLiteral("SOLICITAR")});
    return rows;
}

const double kColumnX[] = {0, 70, 330, 420, 560};
constexpr double kAmountRight = 540;
constexpr double kHeaderHeight = 60, kColumnsHeight = 20, kRowHeight = 16, kFooterHeight = 20;

double runLayer(const std::vector<Row>& rows, const QString& path, int* pages)
{
    QElapsedTimer clock;
    clock.start();
    report::Report r;
    r.creator = QStringLiteral("Truck");
    report::Band& header = r.pageHeader(kHeaderHeight);
    header.label(0, 4, QStringLiteral("GRUPO TAVRO")).font(16, true);
    header.rule(0, 32, r.bandWidth());
    header.label(0, 38, QStringLiteral("AV. PAULISTA, 1000 - SÃO PAULO - SP - BRASIL")).font(8);
    report::Band& columns = r.columnHeader(kColumnsHeight);
    const char* titles[] = {"Código", "Nome", "Data", "Valor", "Status"};
    for (int c = 0; c < 5; ++c)
        columns.label(kColumnX[c], 2, QString::fromUtf8(titles[c])).font(10, true);
    for (const Row& row : rows) {
        report::Band& d = r.detail(kRowHeight);
        d.label(kColumnX[0], 0, row.code);
        d.label(kColumnX[1], 0, row.name);
        d.label(kColumnX[2], 0, row.date);
        d.label(kColumnX[3], 0, row.amount, Align::Right, kAmountRight - kColumnX[3]);
        d.label(kColumnX[4], 0, row.status);
    }
    r.pageFooter(kFooterHeight).field(report::SystemField::Kind::PageNumber, 0, 2, r.bandWidth(), Align::Right);
    if (!report::savePdf(r, path))
        std::fprintf(stderr, "layer: the PDF was not written\n");
    const double ms = clock.nsecsElapsed() / 1e6;
    *pages = r.pageCount();
    return ms;
}

// The rows on a page: as many as fit between the column header and the page
// footer, as the layer places them.
int rowsPerPage()
{
    const double margin = report::Report::fromMillimetres(10);
    const double room = report::Report::kPageHeight - margin - kFooterHeight - (margin + kHeaderHeight + kColumnsHeight);
    return std::max(1, int(std::floor((room + 1e-6) / kRowHeight)));
}

int pagesOf(const std::vector<Row>& rows)
{
    return std::max(1, int((rows.size() + size_t(rowsPerPage()) - 1) / size_t(rowsPerPage())));
}

double runBare(const std::vector<Row>& rows, const QString& path)
{
    QElapsedTimer clock;
    clock.start();
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("Truck"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter p(&writer);
    const double k = writer.resolution() / 96.0;
    const double margin = report::Report::fromMillimetres(10);
    const double width = report::Report::kPageWidth - 2 * margin;
    const double footerTop = report::Report::kPageHeight - margin - kFooterHeight;
    QFont normal(QStringLiteral("Arial"));
    normal.setPointSizeF(10);
    QFont bold = normal;
    bold.setBold(true);
    QFont big = bold;
    big.setPointSizeF(16);
    QFont small = normal;
    small.setPointSizeF(8);
    // Each font's metrics once, as the layer keeps them.
    const QFontMetricsF fm(normal, &writer);
    const double ascentNormal = fm.ascent();
    const double ascentBold = QFontMetricsF(bold, &writer).ascent();
    const double ascentBig = QFontMetricsF(big, &writer).ascent();
    const double ascentSmall = QFontMetricsF(small, &writer).ascent();
    const QPen rulePen(Qt::black, k);
    const QPen textPen(Qt::black);
    const int pages = pagesOf(rows);
    const int perPage = rowsPerPage();
    auto text = [&](double ascent, double x, double y, const QString& s) {
        p.drawText(QPointF((margin + x) * k, y * k + ascent), s);
    };
    size_t next = 0;
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            writer.newPage();
        p.setFont(big);
        p.setPen(textPen);
        text(ascentBig, 0, margin + 4, QStringLiteral("GRUPO TAVRO"));
        p.setPen(rulePen);
        p.drawLine(QPointF(margin * k, (margin + 32.5) * k), QPointF((margin + width) * k, (margin + 32.5) * k));
        p.setFont(small);
        p.setPen(textPen);
        text(ascentSmall, 0, margin + 38, QStringLiteral("AV. PAULISTA, 1000 - SÃO PAULO - SP - BRASIL"));
        const char* titles[] = {"Código", "Nome", "Data", "Valor", "Status"};
        p.setFont(bold);
        for (int c = 0; c < 5; ++c)
            text(ascentBold, kColumnX[c], margin + kHeaderHeight + 2, QString::fromUtf8(titles[c]));
        p.setFont(normal);
        double y = margin + kHeaderHeight + kColumnsHeight;
        for (int i = 0; i < perPage && next < rows.size(); ++i, ++next, y += kRowHeight) {
            const Row& row = rows[next];
            const double base = y * k + ascentNormal;
            p.drawText(QPointF((margin + kColumnX[0]) * k, base), row.code);
            p.drawText(QPointF((margin + kColumnX[1]) * k, base), row.name);
            p.drawText(QPointF((margin + kColumnX[2]) * k, base), row.date);
            p.drawText(QPointF((margin + kAmountRight) * k - fm.horizontalAdvance(row.amount), base), row.amount);
            p.drawText(QPointF((margin + kColumnX[4]) * k, base), row.status);
        }
        const QString number = QStringLiteral("Page: %1 / %2").arg(page).arg(pages);
        p.drawText(QPointF((margin + width) * k - fm.horizontalAdvance(number), (footerTop + 2) * k + ascentNormal),
                   number);
    }
    p.end();
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int rows = 2000;
    int runs = 5;
    bench::rowsAndRuns(argc, argv, rows, runs);
    const std::vector<Row> data = rowsOf(rows);
    QTemporaryDir dir;
    std::vector<double> layer, bare;
    int pages = 0;
    // The font database is read on the first text a process measures: read
    // it before either variant, so neither warm-up carries it.
    QFontDatabase::families();
    // One warm-up of each, so the fonts are loaded before the clock runs.
    runLayer(data, dir.filePath(QStringLiteral("warm-layer.pdf")), &pages);
    runBare(data, dir.filePath(QStringLiteral("warm-bare.pdf")));
    if (pages != pagesOf(data))
        std::printf("  the layer wrote %d pages and the bare %d: not the same work\n", pages, pagesOf(data));
    for (int k = 0; k < runs; ++k) {
        layer.push_back(runLayer(data, dir.filePath(QStringLiteral("layer%1.pdf").arg(k)), &pages));
        bare.push_back(runBare(data, dir.filePath(QStringLiteral("bare%1.pdf").arg(k))));
    }
    const int keep = app.arguments().indexOf(QStringLiteral("--keep"));
    if (keep > 0 && keep + 1 < app.arguments().size() && runs > 0) {
        const QDir to(app.arguments()[keep + 1]);
        for (const char* side : {"layer", "bare"}) {
            const QString name = QString::fromLatin1(side);
            QFile::remove(to.filePath(name + QStringLiteral(".pdf")));
            QFile::copy(dir.filePath(name + QString::number(runs - 1) + QStringLiteral(".pdf")),
                        to.filePath(name + QStringLiteral(".pdf")));
        }
    }
    std::printf("%d detail rows, %d pages, %d runs (medians, ms)\n", rows, pages, runs);
    std::printf("  report layer to PDF: %.0f\n", bench::median(layer));
    std::printf("  bare QPainter on QPdfWriter: %.0f\n", bench::median(bare));
    std::printf("  ratio layer/bare: %.2f\n", bench::median(layer) / std::max(1.0, bench::median(bare)));
    return 0;
}

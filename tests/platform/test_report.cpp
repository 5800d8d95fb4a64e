// The report layer: pages planned from the bands, the PDF read back with
// poppler's tools, the test printer, the print dialog, the preview and the
// file dialog.
#include "support/Pdf.h"
#include "support/TestSession.h" // PrintTo for Qt strings

#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Modal.h"

#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace report;
using testsupport::pdfImages;
using testsupport::pdfInfo;
using testsupport::pdfPages;

namespace {

// Padding to three digits turns 7 into "Linha 007 do memo". For numbers 1 to 999 the texts all
// have the same length and none contains another, so the tests can find and count a line by a
// plain substring search.
QString lineText(int n)
{
    return QStringLiteral("Linha %1 do memo").arg(n, 3, 10, QLatin1Char('0'));
}

// A page header, a title, a memo of `lines` lines and a footer with the page
// number.
void buildMemoReport(Report& r, int lines)
{
    r.creator = QStringLiteral("Truck Relatorios");
    r.title = QStringLiteral("Teste");
    Band& header = r.pageHeader(40);
    header.label(0, 8, QStringLiteral("CABECALHO DA EMPRESA")).font(14, true);
    header.rule(0, 32, r.bandWidth());
    r.titleBand(30).label(0, 5, QStringLiteral("TITULO DO DOCUMENTO"), Align::Center, r.bandWidth());
    Memo& memo = r.summary(20).memo(10, 0, 600, 20);
    for (int i = 1; i <= lines; ++i)
        memo.add(lineText(i));
    Band& footer = r.pageFooter(20);
    footer.field(SystemField::Kind::PageNumber, 0, 2, r.bandWidth(), Align::Right);
    footer.field(SystemField::Kind::PrintDateTime, 0, 2, 200);
    // A fixed moment makes the footer predictable: the PDF is searched for "07/03/2025 09:05",
    // which the current clock would not give.
    r.printedAt = QDateTime(QDate(2025, 3, 7), QTime(9, 5, 30));
}

// Encodes a one-colour picture in memory. The pixel size is what matters, since pdfImages reads it
// back together with the resolution that follows from the box it was placed in.
QByteArray jpegBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(20, 90, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// gtest builds a new fixture object for each test, so every test has its own temporary folder, and
// QTemporaryDir deletes it with its contents at the end. Files and numbered print jobs of one test
// can't be seen by another.
class ReportTest : public ::testing::Test {
protected:
    // Only joins the path; nothing is created. Tests use this for files that must be absent and
    // for the print folder before its first job.
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(ReportTest, GrowingMemoGoesOnOverTwoA4PagesWithHeaderAndPageNumbers)
{
    Report r;
    buildMemoReport(r, 120);
    // 210 mm at 96 px per inch is about 793.7 px, and two margins of 10 mm take off about 75.6,
    // which leaves 718.1.
    EXPECT_NEAR(r.bandWidth(), 718, 0.5) << "A4 less 10 mm margins";
    // The count has to hold before going on, because the footers are checked against a total of 2.
    ASSERT_EQ(r.pageCount(), 2);

    const QString pdf = file("memo.pdf");
    QString error;
    ASSERT_TRUE(savePdf(r, pdf, &error)) << error.toStdString();
    const auto info = pdfInfo(pdf);
    EXPECT_EQ(info.value("Pages"), "2");
    EXPECT_TRUE(info.value("Page size").contains("(A4)")) << info.value("Page size").toStdString();
    EXPECT_EQ(info.value("Creator"), "Truck Relatorios");

    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 2);
    for (int p = 0; p < 2; ++p) {
        EXPECT_TRUE(pages[p].contains("CABECALHO DA EMPRESA")) << "page " << p + 1;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Page: %1 / 2").arg(p + 1))) << "page " << p + 1;
        EXPECT_TRUE(pages[p].contains("07/03/2025 09:05")) << "page " << p + 1;
    }
    EXPECT_TRUE(pages[0].contains("TITULO DO DOCUMENTO"));
    EXPECT_FALSE(pages[1].contains("TITULO DO DOCUMENTO")) << "the title prints once";
    // Every line once, in order, none cut in two across the pages.
    const QString all = pages.join(QLatin1Char('\n'));
    // Starting at -1 lets a first match at position 0 pass. A missing line also gives -1 from
    // indexOf, which is never greater than `at`, so one assertion catches both lost and misplaced
    // lines.
    int at = -1;
    for (int i = 1; i <= 120; ++i) {
        const int next = all.indexOf(lineText(i));
        ASSERT_GT(next, at) << "line " << i;
        EXPECT_EQ(all.count(lineText(i)), 1) << "line " << i;
        at = next;
    }
    EXPECT_TRUE(pages[1].contains(lineText(120)));
}

TEST_F(ReportTest, BandsFitOrMoveToTheNextPage)
{
    // Detail bands of 100 px: as many as fit under the header, the next on a
    // new page, never one across two pages.
    Report r;
    r.pageHeader(50).label(0, 0, QStringLiteral("H"));
    for (int i = 0; i < 20; ++i)
        r.detail(100).label(0, 0, QStringLiteral("D%1").arg(i));
    const auto pages = r.plan();
    // Lower edge of the printable area: about 1122.5 px of page less 37.8 px of margin, so 1084.7.
    const double bottom = Report::kPageHeight - Report::fromMillimetres(10);
    int details = 0;
    for (const PagePlan& page : pages) {
        ASSERT_EQ(page.placements.front().band->kind, BandKind::PageHeader);
        for (const Placement& p : page.placements) {
            // `from` and `to` mark the slice of the band that is printed here. A slice starting at
            // 0 is no continuation from an earlier page, and `y` plus the slice height must stay
            // above the bottom margin; the small allowance absorbs floating-point rounding.
            EXPECT_EQ(p.from, 0);
            EXPECT_LE(p.y + (p.to - p.from), bottom + 1e-6);
            details += p.band->kind == BandKind::Detail;
        }
    }
    EXPECT_EQ(details, 20);
    // About 1084.7 - 37.8 - 50 = 996.9 px remain under the header. That holds floor(9.97) = 9
    // details of 100 px, so 20 details need ceil(20 / 9) = 3 pages. The header counts on every
    // page because it is repeated.
    const double usable = bottom - Report::fromMillimetres(10) - 50;
    EXPECT_EQ(int(pages.size()), int(std::ceil(20 / std::floor(usable / 100))));
}

TEST_F(ReportTest, HiddenBandsDoNotPrintAndFixedOnesKeepTheirHeight)
{
    Report r;
    Band& hidden = r.detail(30);
    hidden.label(0, 0, QStringLiteral("OCULTA"));
    hidden.visible = false;
    Band& fixed = r.detail(30);
    // Both memos receive the same ten lines in boxes of 30 px. With autoExpand off the band stays
    // at 30 and the surplus lines are dropped; the growing band beside it shows what the same text
    // needs.
    fixed.autoExpand = false;
    Memo& cut = fixed.memo(0, 0, 200, 30);
    Band& growing = r.detail(30);
    Memo& grown = growing.memo(0, 0, 200, 30);
    for (int i = 1; i <= 10; ++i) {
        cut.add(lineText(i));
        grown.add(lineText(i));
    }
    // Here the label is hidden, not its band. The band still takes its place on the page, which is
    // why three placements are expected, while the band hidden as a whole gets none.
    Label& absent = r.detail(20).label(0, 0, QStringLiteral("INVISIVEL"));
    absent.visible = false;
    const auto placed = r.plan().at(0).placements;
    ASSERT_EQ(placed.size(), 3u);
    // Compared by address: a placement points at the report's own band, and the reference returned
    // by detail() has to stay valid while more bands are added.
    EXPECT_EQ(placed[0].band, &fixed);
    EXPECT_EQ(placed[0].to, 30);
    EXPECT_GT(placed[1].to, 100) << "ten lines";

    const QString pdf = file("hidden.pdf");
    ASSERT_TRUE(savePdf(r, pdf));
    const QString text = pdfPages(pdf).value(0);
    EXPECT_FALSE(text.contains("OCULTA"));
    EXPECT_FALSE(text.contains("INVISIVEL"));
    EXPECT_EQ(text.count(lineText(10)), 1) << "the fixed memo shows only the lines that fit";
    EXPECT_EQ(text.count(lineText(1)), 2);
}

TEST_F(ReportTest, MemoWrapsAtBlanksAndBreaksAWordWiderThanItsBox)
{
    Report r;
    Memo& memo = r.summary(10).memo(0, 0, 120, 10);
    memo.add(QStringLiteral("alfa beta gama delta epsilon zeta eta teta"));
    memo.add(QString());
    memo.add(QStringLiteral("PALAVRAMUITOLONGAQUENAOCABENACAIXA"));
    // A second report with a single short line serves as the ruler. Its band and memo are only 1
    // px high, so the planned height comes from the text and not from the declared box, and the
    // test depends on no particular font height.
    Report one;
    one.summary(1).memo(0, 0, 120, 1).add(QStringLiteral("alfa"));
    const double lineHeight = one.plan()[0].placements[0].to;
    const double height = r.plan()[0].placements[0].to;
    EXPECT_GE(height, 6 * lineHeight - 1e-6) << "at least two lines each, and the empty one";

    const QString pdf = file("wrap.pdf");
    ASSERT_TRUE(savePdf(r, pdf));
    // Skipping empty parts drops the row of the empty paragraph, so the rows that remain are those
    // with text.
    const QStringList rows = pdfPages(pdf).value(0).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(rows.size(), 4);
    EXPECT_TRUE(rows[0].startsWith("alfa beta"));
    EXPECT_FALSE(rows[0].contains("teta")) << "wrapped";
    EXPECT_EQ(rows.filter("teta").size(), 1);
    // The long word comes back whole when its pieces are joined.
    int first = -1;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].startsWith("PALAVRA")) {
            first = i;
            break;
        }
    ASSERT_GE(first, 0);
    // Everything from the first piece to the end of the page is joined, which works because the
    // long word is the last thing in the memo. Blanks are removed so that only the letters, and
    // their order, are compared.
    EXPECT_EQ(rows.mid(first).join(QString()).remove(' '), "PALAVRAMUITOLONGAQUENAOCABENACAIXA");
    EXPECT_GT(rows.size() - first, 1) << "broken over lines";
}

TEST_F(ReportTest, SideBySideMemosMakeTheirBandAsTallAsTheLongest)
{
    Report r;
    // Seven columns of uneven length, including one with no lines at all, which must neither fail
    // nor affect the height. The third, with 25 lines, is the one that has to decide it.
    const int counts[] = {3, 10, 25, 1, 7, 0, 12};
    Band& band = r.summary(20);
    for (int m = 0; m < 7; ++m) {
        // Columns start every 100 px and are 96 wide, leaving 4 px between neighbours. Texts carry
        // column and line, so the fifth line of the third memo is "M3L05" and can be looked up on
        // its own.
        Memo& memo = band.memo(m * 100 + 2, 0, 96, 20);
        for (int i = 1; i <= counts[m]; ++i)
            memo.add(QStringLiteral("M%1L%2").arg(m + 1).arg(i, 2, 10, QLatin1Char('0')));
    }
    r.summary(20).label(0, 2, QStringLiteral("DEPOIS DAS COLUNAS"));
    const auto pages = r.plan();
    ASSERT_EQ(pages.size(), 1u);
    const auto& placed = pages[0].placements;
    ASSERT_EQ(placed.size(), 2u);
    // Height of the printed slice, which is the full band here because everything fits on one
    // page.
    const double memoHeight = placed[0].to - placed[0].from;
    // The longest memo sets the height: 25 lines, as tall as 25 times one line
    // of the shortest memo that has a line.
    Report one;
    one.summary(1).memo(0, 0, 96, 1).add(QStringLiteral("M4L01"));
    const double lineHeight = one.plan()[0].placements[0].to;
    EXPECT_NEAR(memoHeight, 25 * lineHeight, 1e-6);
    EXPECT_NEAR(placed[1].y, placed[0].y + memoHeight, 1e-6) << "the next band starts below it";

    const QString pdf = file("memos.pdf");
    ASSERT_TRUE(savePdf(r, pdf));
    const QString text = pdfPages(pdf, true).value(0);
    const QStringList rows = text.split(QLatin1Char('\n'));
    // Gives the first row holding the word, or -1. With `previous` starting at -1 too, a text
    // missing from the PDF fails the ASSERT_GT below instead of passing unnoticed.
    auto rowOf = [&](const QString& word) {
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].contains(word))
                return i;
        return -1;
    };
    for (int m = 0; m < 7; ++m) {
        int previous = -1;
        for (int i = 1; i <= counts[m]; ++i) {
            const int row = rowOf(QStringLiteral("M%1L%2").arg(m + 1).arg(i, 2, 10, QLatin1Char('0')));
            ASSERT_GT(row, previous) << "memo " << m + 1 << " line " << i;
            previous = row;
        }
    }
    // Equal rows prove something only because the loop above has already shown that both texts
    // exist; two missing ones would both give -1.
    EXPECT_EQ(rowOf("M2L01"), rowOf("M3L01")) << "side by side";
    EXPECT_GT(rowOf("DEPOIS DAS COLUNAS"), rowOf("M3L25"));
}

TEST_F(ReportTest, LabelsAlignInTheirBoxAndAFixedBoxWidensForItsText)
{
    Report r;
    Band& band = r.titleBand(80);
    Label& left = band.label(100, 0, QStringLiteral("ESQUERDA"), Align::Left, 300);
    Label& centre = band.label(100, 20, QStringLiteral("CENTRO"), Align::Center, 300);
    Label& right = band.label(100, 40, QStringLiteral("DIREITA"), Align::Right, 300);
    // Giving a label a width for its alignment does not switch autoSize off.
    EXPECT_TRUE(left.autoSize);
    centre.font(12, true).color(Qt::red);
    right.style.family = QStringLiteral("Arial");
    band.label(0, 60, QStringLiteral("MUITO LONGO PARA A CAIXA")).fixedBox(30);
    // Drawn on a 96 dpi page: the ink of each text sits where its alignment puts it.
    QImage page(int(Report::kPageWidth), int(Report::kPageHeight), QImage::Format_RGB32);
    // 3780 dots per metre times 0.0254 is 96 dots per inch, so one image pixel is one layout pixel
    // and the ink can be compared with label coordinates directly.
    page.setDotsPerMeterX(3780);
    page.setDotsPerMeterY(3780);
    page.fill(Qt::white);
    {
        // The inner scope ends the painter, and with it the painting, before the pixels are read.
        QPainter painter(&page);
        r.paintPage(painter, r.plan(), 0);
    }
    const int x0 = int(Report::fromMillimetres(10));
    const int y0 = int(Report::fromMillimetres(10));
    // Scans columns from left to right and notes the first and last with a pixel that isn't white,
    // so coloured text counts as well. One such pixel settles a column. Labels are 20 px apart and
    // only 18 rows of each are scanned, which keeps neighbours out. Results are relative to the
    // left margin; a strip without ink gives two negative numbers.
    auto inkColumns = [&](int top, int bottom) {
        int first = -1, last = -1;
        for (int x = 0; x < page.width(); ++x)
            for (int y = y0 + top; y < y0 + bottom; ++y)
                if (page.pixelColor(x, y) != Qt::white) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        return std::make_pair(first - x0, last - x0);
    };
    const auto l = inkColumns(0, 18);
    const auto c = inkColumns(20, 38);
    const auto rr = inkColumns(40, 58);
    const auto longo = inkColumns(60, 78);
    EXPECT_NEAR(l.first, 100, 3);
    EXPECT_LE(l.second, 100 + 80);
    EXPECT_LE(longo.first, 2);
    EXPECT_GT(longo.second, 150) << "the text wider than its 30 px box shows whole";
    // The middle of the ink is compared, not its edges, so the check doesn't depend on how wide
    // the font draws the word. The box runs from 100 to 400, hence 250.
    EXPECT_NEAR((c.first + c.second) / 2.0, 250, 4) << "centred in 100..400";
    EXPECT_NEAR(rr.second, 400, 3) << "right edge at 400";
    EXPECT_GT(rr.first, 250);
}

TEST_F(ReportTest, AValueMovesPastALongerCaptionAndItsColumnMovesWithIt)
{
    Report r;
    Band& band = r.titleBand(60);
    // "Nr:" leaves ample room before 90, but the bold "Customer Reference:" on the next line
    // reaches past it. The second value has to move, and the first must follow although its own
    // caption doesn't require it.
    band.label(8, 0, QStringLiteral("Nr:")).style.bold = true;
    Label& primeiro = band.label(90, 0, QStringLiteral("123")).fixedBox(200);
    band.label(8, 18, QStringLiteral("Customer Reference:")).style.bold = true;
    Label& segundo = band.label(90, 18, QStringLiteral("PO-123")).fixedBox(200);
    Label& outro = band.label(360, 18, QStringLiteral("Destination:"));
    Label& sozinho = band.label(360, 36, QStringLiteral("SAO PAULO"));
    const auto textos = r.laidTexts(band);
    // Looks a label up by address in the laid texts. The result is dereferenced directly, so the
    // label must belong to `band` and have been laid out.
    auto de = [&](const Label& l) {
        return std::find_if(textos.begin(), textos.end(), [&](const auto& t) { return t.element == &l; })->ink;
    };
    // laidTexts gives the texts in the order they were added, so index 2 is the long caption.
    const QRectF legenda = textos[2].ink;
    EXPECT_GT(de(segundo).left(), legenda.right()) << "the value starts after its caption";
    // Exact equality is intended: both values must get the very same left edge, not merely a
    // similar one.
    EXPECT_EQ(de(primeiro).left(), de(segundo).left()) << "the values stay one under the other";
    EXPECT_EQ(de(outro).left(), 360) << "what had room stays";
    EXPECT_EQ(de(sozinho).left(), 360);
    // Compares each pair once. An intersection with no width or height counts as empty, so texts
    // that just touch are accepted.
    for (size_t i = 0; i < textos.size(); ++i)
        for (size_t j = i + 1; j < textos.size(); ++j)
            EXPECT_TRUE((textos[i].ink & textos[j].ink).isEmpty()) << textos[i].text.toStdString();
}

namespace {

// A 96 dpi page that keeps where each text is drawn instead of drawing it.
class TextRecorder : public QPaintDevice {
public:
    struct Drawn {
        QString text;
        QPointF at;
    };
    // Kept in painting order, which the test relies on when it takes the first and last entries as
    // the first text and its neighbour.
    std::vector<Drawn> drawn;

    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    // The reported size and resolution must agree with the layout's 96 px per inch. Fonts are
    // given in points, so another resolution would change the text widths and the positions
    // derived from them.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return int(Report::kPageWidth);
        case PdmHeight:
            return int(Report::kPageHeight);
        case PdmWidthMM:
            return 210;
        case PdmHeightMM:
            return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt expects this metric as the ratio multiplied by a fixed scale; for a ratio of 1
            // that is the scale itself.
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(m);
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextRecorder& page) : page_(page) {}
        // QPainter becomes active only if the engine accepts the device, so this has to return
        // true although there is nothing to prepare.
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        // Called once for each text item, which may be only part of a string. The point is kept as
        // received, on the page, so the test takes off the left margin before comparing.
        void drawTextItem(const QPointF& p, const QTextItem& item) override { page_.drawn.push_back({item.text(), p}); }
        Type type() const override { return User; }

    private:
        TextRecorder& page_;
    };
    // Mutable because paintEngine() is const but must hand out a non-const pointer. The engine
    // just stores the reference while the recorder is being built and uses it later, when
    // something is painted.
    mutable Engine engine_{*this};
};

} // namespace

TEST_F(ReportTest, PaintedTextsStartWhereTheArrangementPutsThem)
{
    // Painting measures a text drawn from the left of its box only when it
    // may reach the next text on its line; wherever the next one starts, with
    // room to spare, just enough room or a little too little, both texts are
    // painted where the fully measured arrangement puts them.
    const QString texts[] = {QStringLiteral("AVATAR WAVE To"), QStringLiteral("Tô Yé Çà ÿ"), QStringLiteral("100000"),
                             QStringLiteral("fi fl ffi"), QStringLiteral("Ωmega Ψ"), QStringLiteral("W")};
    // The samples vary what affects a text's width: pairs that kern, accents, digits, possible
    // ligatures, two scripts in one string and a single letter. Each runs in normal and bold
    // weight with six distances to its neighbour.
    for (const QString& text : texts) {
        for (const bool bold : {false, true}) {
            Report alone;
            Band& a = alone.titleBand(20);
            a.label(10, 0, text).font(10, bold);
            // Measured without a neighbour, so this is the natural width from which the position
            // of the next label is worked out.
            const double width = alone.laidTexts(a).front().ink.width();
            for (const double room : {-0.5, -0.1, 0.0, 0.1, 0.5, 20.0}) {
                SCOPED_TRACE(text.toStdString() + (bold ? " bold" : "") + " room " + std::to_string(room));
                Report r;
                Band& band = r.titleBand(20);
                band.label(10, 0, text).font(10, bold);
                // Four pixels are the least gap the arrangement keeps between the texts. For a
                // width of 100, a room of -0.5 puts the label at 113.5 and it must be moved to
                // 114; a room of 20 puts it at 134, where it stays.
                band.label(10 + width + 4 + room, 0, QStringLiteral("NEXT"));
                const auto laid = r.laidTexts(band);
                ASSERT_EQ(laid.size(), 2U);
                TextRecorder page;
                {
                    QPainter painter(&page);
                    r.paintPage(painter, r.plan(), 0);
                }
                // A text of two scripts is drawn in two items.
                ASSERT_GE(page.drawn.size(), 2U);
                ASSERT_EQ(page.drawn.back().text, QStringLiteral("NEXT"));
                // A text is placed in 64ths of a pixel.
                const double x0 = Report::fromMillimetres(r.marginLeft), step = 1.0 / 64;
                // The first item is enough for the left edge, even when the string was drawn in
                // several.
                EXPECT_NEAR(page.drawn.front().at.x() - x0, laid[0].ink.left(), step);
                EXPECT_NEAR(page.drawn.back().at.x() - x0, laid[1].ink.left(), step);
                EXPECT_NEAR(laid[1].ink.left(), std::max(10 + width + 4 + room, 10 + width + 4), 1e-6);
            }
        }
    }
}

TEST_F(ReportTest, PictureIsPlacedOnceAndADamagedOneLeavesItsBoxEmpty)
{
    Report r;
    Band& header = r.pageHeader(90);
    Picture& logo = header.picture(8, 8, 135, 75);
    ASSERT_TRUE(logo.load(jpegBytes(270, 150)));
    Picture& damaged = header.picture(300, 8, 135, 75);
    EXPECT_FALSE(damaged.load(QByteArray("\xff\xd8\xff\xe0 not really a picture", 30)));
    EXPECT_TRUE(damaged.image.isNull());
    header.label(160, 40, QStringLiteral("EMPRESA"));
    Memo& memo = r.summary(20).memo(0, 0, 400, 20);
    memo.add(lineText(1));

    // pdfimages -list: page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
    const QString onePage = file("logo.pdf");
    ASSERT_TRUE(savePdf(r, onePage));
    QStringList images = pdfImages(onePage);
    // The damaged picture contributes no image and doesn't stop the page from being written, so
    // only the logo is listed.
    ASSERT_EQ(images.size(), 1) << images.join('\n').toStdString();
    // pdfimages pads its columns with runs of blanks; simplified() reduces each run to one, so
    // that an index after the split is a column number.
    const QStringList cols = images[0].simplified().split(' ');
    EXPECT_EQ(cols.value(3), "270");
    EXPECT_EQ(cols.value(4), "150");
    EXPECT_EQ(cols.value(12), "192") << "270 pixels across 135 px of 96 per inch";
    EXPECT_TRUE(pdfPages(onePage).value(0).contains("EMPRESA"));
    // A picture of other proportions keeps them unless stretched.
    Report shapes;
    Band& b = shapes.titleBand(100);
    // A square picture in a box of 135 by 75 is limited by the height and prints 75 px square: 100
    // pixels over 75/96 inch is 128 per inch. Stretched over the full 135 px it drops to 71 across
    // and stays at 128 down.
    b.picture(0, 0, 135, 75).load(jpegBytes(100, 100));
    Picture& stretched = b.picture(200, 0, 135, 75);
    stretched.load(jpegBytes(100, 100));
    stretched.stretch = true;
    const QString shapesPdf = file("shapes.pdf");
    ASSERT_TRUE(savePdf(shapes, shapesPdf));
    const QStringList placed = pdfImages(shapesPdf);
    ASSERT_EQ(placed.size(), 2);
    EXPECT_EQ(placed[0].simplified().split(' ').value(12), "128") << "100 pixels across 75 px";
    EXPECT_EQ(placed[1].simplified().split(' ').value(12), "71") << "100 pixels across 135 px";
    EXPECT_EQ(placed[1].simplified().split(' ').value(13), "128");

    // On two pages the header's logo is the same picture object on both.
    for (int i = 2; i <= 120; ++i)
        memo.add(lineText(i));
    // The report was already saved once with a single line. Two pages now show that each save
    // plans from the current contents and doesn't reuse an earlier plan.
    const QString twoPages = file("logo2.pdf");
    ASSERT_TRUE(savePdf(r, twoPages));
    EXPECT_EQ(pdfInfo(twoPages).value("Pages"), "2");
    images = pdfImages(twoPages);
    ASSERT_EQ(images.size(), 2) << images.join('\n').toStdString();
    // Column 10 is the PDF object number. The list has one row per use, so equal numbers on two
    // rows mean the picture data is stored once and shared.
    EXPECT_EQ(images[0].simplified().split(' ').value(10), images[1].simplified().split(' ').value(10));

    const QString bmp = file("logo.bmp");
    QImage(40, 20, QImage::Format_RGB32).save(bmp, "BMP");
    EXPECT_TRUE(logo.loadFile(bmp));
    EXPECT_FALSE(logo.loadFile(file("missing.jpg")));
}

TEST_F(ReportTest, UnwritableFileIsRefusedWithoutLeavingOne)
{
    Report r;
    buildMemoReport(r, 3);
    QString error;
    // The parent folders don't exist, and savePdf must report this through its result and the
    // error text instead of creating them.
    const QString path = file("no/such/folder/x.pdf");
    EXPECT_FALSE(savePdf(r, path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(ReportTest, TestPrinterWritesOneFilePerJob)
{
    Report r;
    buildMemoReport(r, 5);
    Printing printing;
    // With a test folder set, jobs become numbered PDF files there and no real printer is
    // involved.
    printing.testFolder = file("printed");
    for (int job = 1; job <= 3; ++job)
        ASSERT_TRUE(print(r, printing));
    // The list has to come back in job order, since index 2 is expected to be the third file.
    const QStringList jobs = printedJobs(printing.testFolder);
    ASSERT_EQ(jobs.size(), 3);
    EXPECT_TRUE(jobs[2].endsWith("job-0003.pdf"));
    EXPECT_TRUE(pdfPages(jobs[0]).value(0).contains(lineText(5)));
}

TEST_F(ReportTest, PrintDialogChoosesOrCancelsTheJob)
{
    Report r;
    buildMemoReport(r, 5);
    Printing printing;
    printing.testFolder = file("printed");
    ui::ModalScript screens;
    // Answers are queued before the call that opens the dialog, because printWithDialog only
    // returns once the dialog has been closed. This first one declines, so no job may be written.
    screens.add<QPrintDialog>([](QPrintDialog&) { return int(QDialog::Rejected); });
    EXPECT_FALSE(printWithDialog(r, printing));
    EXPECT_TRUE(printedJobs(printing.testFolder).isEmpty());
    screens.add<QPrintDialog>([](QPrintDialog& d) {
        // The copies go into the same job: one page times two gives one file of two pages, not two
        // files.
        d.printer()->setCopyCount(2);
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(printWithDialog(r, printing));
    const QStringList jobs = printedJobs(printing.testFolder);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(pdfInfo(jobs[0]).value("Pages"), "2") << "two copies of one page in the job";
}

TEST_F(ReportTest, PreviewShowsThePagesPrintsAndSaves)
{
    Report r;
    buildMemoReport(r, 120);
    Printing printing;
    printing.testFolder = file("printed");
    ui::ModalScript screens;
    int saves = 0;
    // This runs while the preview is open, inside the preview() call further down. Pages are
    // numbered from 0 in the code and from 1 in the label, so currentPage() is 1 when the label
    // says "2 / 2".
    screens.add<Preview>([&](Preview& p) {
        EXPECT_EQ(p.pageCount(), 2);
        EXPECT_EQ(p.L_Pagina->text(), "1 / 2");
        EXPECT_FALSE(p.SB_Anterior->isEnabled());
        p.SB_Proxima->click();
        EXPECT_EQ(p.currentPage(), 1);
        EXPECT_EQ(p.L_Pagina->text(), "2 / 2");
        EXPECT_FALSE(p.SB_Proxima->isEnabled());
        EXPECT_FALSE(p.SB_SalvaPDF->isHidden());
        p.SB_SalvaPDF->click();
        p.SB_Imprime->click(); // the print dialog, answered below
        // The page image carries the layout's ink.
        const QImage page = p.pageImage(0);
        EXPECT_EQ(page.width(), int(std::ceil(Report::kPageWidth)));
        int ink = 0;
        // Every second pixel in both directions is sampled, a quarter of the page, which is plenty
        // to tell a drawn page from a blank one.
        for (int y = 0; y < page.height(); y += 2)
            for (int x = 0; x < page.width(); x += 2)
                ink += page.pixelColor(x, y) != QColor(Qt::white);
        EXPECT_GT(ink, 1000);
        return 0;
    });
    // Has to be queued before preview() starts: the click on the print button opens this dialog
    // while the preview's own answer is still running.
    screens.add<QPrintDialog>([](QPrintDialog&) { return int(QDialog::Accepted); });
    // The callback is what a click on the save button runs. Passing one is also what makes that
    // button visible, as the second preview, opened without it, shows.
    preview(r, printing, nullptr, [&] { ++saves; });
    EXPECT_EQ(screens.opened(), QStringList({"F_Preview", "PrintDialog"}));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(printedJobs(printing.testFolder).size(), 1);

    screens.add<Preview>([](Preview& p) {
        EXPECT_TRUE(p.SB_SalvaPDF->isHidden()) << "no save button unless the layout asks";
        return 0;
    });
    preview(r, printing);
}

TEST_F(ReportTest, FileDialogIsAnsweredWithAPath)
{
    ui::ModalScript screens;
    ui::FileDialogRequest request;
    request.title = QStringLiteral("Salvar como");
    // The request uses "description|pattern". The dialog must receive Qt's form instead, with the
    // blank before the bar trimmed and the pattern in both cases, so that "x.PDF" and "x.pdf" both
    // match where names are case sensitive.
    request.filter = QStringLiteral("Arquivos PDF |*.PDF");
    request.defaultExtension = QStringLiteral("*.pdf");
    request.fileName = QStringLiteral("TR_2500123.pdf");
    const QString chosen = file("escolhido");
    screens.add<QFileDialog>([&](QFileDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Salvar como");
        EXPECT_EQ(d.nameFilters(), QStringList({"Arquivos PDF (*.PDF *.pdf)"}));
        EXPECT_EQ(d.defaultSuffix(), "pdf");
        EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
        // Only the file name is compared, as the folder depends on where the dialog opens.
        EXPECT_EQ(QFileInfo(d.selectedFiles().value(0)).fileName(), "TR_2500123.pdf");
        return ui::answerFileDialog(d, chosen);
    });
    EXPECT_EQ(ui::askSaveFile(request), chosen + ".pdf") << "the default extension is added";
    // Answering without a path must give an empty result, with no default extension added to it;
    // otherwise the caller would get ".pdf" as a file name.
    screens.add<QFileDialog>([](QFileDialog& d) { return ui::answerFileDialog(d, QString()); });
    EXPECT_EQ(ui::askSaveFile(request), QString());
}

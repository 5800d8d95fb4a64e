#pragma once
// Banded report layouts, filled in code: an A4 portrait page, bands of
// elements, and the page plan that both the PDF, the printer and the preview
// draw from.
//
// Coordinates and sizes are pixels of 96 per inch, as the layouts are drawn;
// fonts are given in points. A layout builds its bands once (fixed captions
// through caption(), which translates them when the layout is built), the
// calling screen fills the value labels and memos, and an output renders it
// (Output.h, Preview.h).
//
// Bands print in this order: the page header at the top of every page, the
// title once on the first page, the column header on every page, the detail
// bands in the order added, the summaries in the order added, and the page
// footer at the bottom of every page. A band that does not fit on what is left
// of a page goes to the next one; a band taller than a whole page is cut
// between the lines of its memos and goes on over the next pages. The page
// count comes from a first layout pass, so "Page: # / #" knows the last page.
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QByteArray;
class QPainter;

namespace report {

enum class Align { Left, Center, Right };

class RenderContext;
struct MeasuredFont;
class Label;

// The look of a text: family, size in points, bold, colour.
struct TextStyle {
    QString family;   // empty: the report's default font
    double points = 0; // 0: the report's default size
    bool bold = false;
    QColor color = Qt::black;
};

class Element {
public:
    Element(double left, double top, double width, double height);
    virtual ~Element() = default;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    double left, top, width, height;
    bool visible = true;

    // The height the element needs in its band (its design height unless it
    // grows).
    virtual double neededHeight(RenderContext& ctx) const;
    // Whether the element makes its band taller when it needs more room.
    virtual bool grows() const { return false; }
    // Where the band may be cut at or before band offset `limit` without
    // cutting one of this element's lines in two (limit when anything goes).
    virtual double cutBefore(RenderContext& ctx, double limit) const;
    // Draws the part of the element that belongs to band offsets [from, to):
    // a text where its line starts, a frame or rule where it crosses.
    virtual void paint(RenderContext& ctx, double from, double to) const = 0;
    // The element as a label (null for the others): a band arranges its
    // labels before each drawing.
    virtual const Label* asLabel() const { return nullptr; }
};

// One line of text. Auto-sized (the default) it is as wide as its text and
// keeps the side of its alignment in place; in a fixed box the text is
// aligned inside the box. A line of text is always shown whole: a box too
// narrow for its text widens from the side of its alignment, and the labels
// after it on its line move right (see Band::arrange).
class Label : public Element {
public:
    Label(double left, double top, double width, const QString& text, Align align = Align::Left);
    QString text;
    TextStyle style;
    Align align;
    bool autoSize = true;

    Label& setText(const QString& t) { text = t; return *this; }
    Label& font(double points, bool bold = false);
    Label& fixedBox(double boxWidth, double boxHeight = 0);
    Label& color(const QColor& c) { style.color = c; return *this; }

    // A line of text is never cut in two between pages.
    double cutBefore(RenderContext& ctx, double limit) const override;
    void paint(RenderContext& ctx, double from, double to) const override;
    const Label* asLabel() const override { return this; }

    // The text as it prints (the system fields': on page `page` of `pages`).
    virtual QString shownText(const RenderContext& ctx) const;

    // Where the band's arrangement put the box (its design box until then).
    mutable double laidLeft = 0, laidWidth = 0;

    // A shown text as measured in its resolved font, in layout pixels.
    struct Measure {
        const MeasuredFont* font = nullptr; // the report's, shared by every text of the font
        double width = 0, height = 0, ascent = 0;
    };
    // The measure of `shown`, kept while the text, the style and the
    // report's default font stay: the band is arranged and then drawn, and
    // the bands of every page show the same labels.
    const Measure& measure(RenderContext& ctx, const QString& shown) const;
    // The measure of the label's font alone (its width not of any text yet):
    // a text drawn from the left of its box needs no more.
    const Measure& fontMeasure(RenderContext& ctx) const;

protected:
    void paintText(RenderContext& ctx, double from, double to, const QString& shown) const;

private:
    mutable Measure measure_;
    mutable bool widthMeasured_ = false; // measure_.width is of measuredText_
    mutable QString measuredText_;
    mutable TextStyle measuredStyle_;
    // The report's fonts as they were when measured (0: not measured yet).
    mutable unsigned measuredFonts_ = 0;
};

// Lines of text in a box, wrapped at word boundaries to its width. A growing
// memo (the default) is as tall as its lines and makes its band so; a fixed
// one shows the lines that fit.
class Memo : public Element {
public:
    Memo(double left, double top, double width, double height, Align align = Align::Left);
    QStringList lines;
    TextStyle style;
    Align align;
    bool autoStretch = true;

    Memo& font(double points, bool bold = false);
    Memo& add(const QString& line) { lines.append(line); return *this; }
    void clear() { lines.clear(); }

    bool grows() const override { return autoStretch; }
    double neededHeight(RenderContext& ctx) const override;
    double cutBefore(RenderContext& ctx, double limit) const override;
    void paint(RenderContext& ctx, double from, double to) const override;

private:
    struct Laid {
        QStringList lines;
        double lineHeight = 0;
    };
    const Laid& laid(RenderContext& ctx) const;
    mutable Laid laid_;
    // The wrapped lines, kept while the lines, the font and the width stay.
    mutable QStringList laidFrom_;
    mutable const MeasuredFont* laidFont_ = nullptr;
    mutable double laidWidth_ = -1;
};

// A JPEG or BMP picture scaled into its box, keeping its proportions and
// centred (or stretched over the whole box). A picture that cannot be read
// leaves the box empty.
class Picture : public Element {
public:
    Picture(double left, double top, double width, double height);
    QImage image;
    bool stretch = false;

    // False (and an empty box) when the data or file is not a picture.
    bool load(const QByteArray& data);
    bool loadFile(const QString& path);
    void setImage(const QImage& picture);

    void paint(RenderContext& ctx, double from, double to) const override;
};

// A horizontal rule along the top of its box.
class Rule : public Element {
public:
    Rule(double left, double top, double width, double penWidth = 1);
    double penWidth;
    QColor color = Qt::black;
    void paint(RenderContext& ctx, double from, double to) const override;
};

// A rectangle.
class Frame : public Element {
public:
    Frame(double left, double top, double width, double height, double penWidth = 1);
    double penWidth;
    QColor color = Qt::black;
    void paint(RenderContext& ctx, double from, double to) const override;
};

// The report's own fields: the page number "Page: # / #" and the print date
// and time ("dd/MM/yyyy HH:mm").
class SystemField : public Label {
public:
    enum class Kind { PageNumber, PrintDateTime };
    SystemField(Kind kind, double left, double top, double width, Align align = Align::Left);
    Kind kind;
    QString shownText(const RenderContext& ctx) const override;
};

enum class BandKind { PageHeader, Title, ColumnHeader, Detail, Summary, PageFooter };

class Band {
public:
    Band(BandKind kind, double height);
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    const BandKind kind;
    double height;       // design height
    bool visible = true;
    bool autoExpand = true; // grows with its growing elements

    Label& label(double left, double top, const QString& text = {}, Align align = Align::Left,
                 double width = 0);
    // A fixed caption of the layout: translated now, as the layout is built.
    Label& caption(double left, double top, const QString& portuguese, Align align = Align::Left,
                   double width = 0);
    Memo& memo(double left, double top, double width, double height, Align align = Align::Left);
    Picture& picture(double left, double top, double width, double height);
    Rule& rule(double left, double top, double width, double penWidth = 1);
    Frame& frame(double left, double top, double width, double height, double penWidth = 1);
    SystemField& field(SystemField::Kind kind, double left, double top, double width,
                       Align align = Align::Left);

    const std::vector<std::unique_ptr<Element>>& elements() const { return elements_; }

    // The band's height on the page: its design height, or taller when a
    // growing element needs more (keeping the room the design left under it).
    double laidHeight(RenderContext& ctx) const;
    // The last offset at or before `limit` where the band may be cut.
    double cutBefore(RenderContext& ctx, double limit) const;

    // Places the band's labels so each shows its whole text and none runs
    // into the next one on its line: a box narrower than its text widens
    // (to the right, to the left or both ways, as its text is aligned), and
    // where a text would reach the one after it on its line (a caption and its
    // value, say, in a language whose caption is longer) the later one moves
    // right, together with every label of the band that starts where it was
    // designed to start, so the values under one another stay a column.
    void arrange(RenderContext& ctx) const;

private:
    template <class T>
    T& adopt(std::unique_ptr<T> element);
    std::vector<std::unique_ptr<Element>> elements_;
};

// Where one band (or the part of it between two offsets) lands on a page.
struct Placement {
    const Band* band = nullptr;
    double y = 0;    // page offset of the band's `from`, in pixels from the paper's top
    double from = 0; // band offsets shown here
    double to = 0;
};

struct PagePlan {
    std::vector<Placement> placements;
};

class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // A4 portrait, in pixels of 96 per inch.
    static constexpr double kPageWidth = 210.0 / 25.4 * 96.0;
    static constexpr double kPageHeight = 297.0 / 25.4 * 96.0;
    static double fromMillimetres(double mm) { return mm / 25.4 * 96.0; }

    // Margins in millimetres (10 on each side unless the layout says otherwise).
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    QFont defaultFont;          // Arial 10 pt
    QString creator;            // the PDF document's creator
    QString title;              // the PDF document's title and the print job's name
    QDateTime printedAt;        // the print date of the date field (now, unless set)

    // The width of a band, between the side margins.
    double bandWidth() const;

    Band& addBand(BandKind kind, double height);
    Band& pageHeader(double height) { return addBand(BandKind::PageHeader, height); }
    Band& titleBand(double height) { return addBand(BandKind::Title, height); }
    Band& columnHeader(double height) { return addBand(BandKind::ColumnHeader, height); }
    Band& detail(double height) { return addBand(BandKind::Detail, height); }
    Band& summary(double height) { return addBand(BandKind::Summary, height); }
    Band& pageFooter(double height) { return addBand(BandKind::PageFooter, height); }
    const std::vector<std::unique_ptr<Band>>& bands() const { return bands_; }

    // The layout pass: the bands' places on the pages. Every output draws
    // from it, so they all break lines and pages alike.
    std::vector<PagePlan> plan() const;
    int pageCount() const { return int(plan().size()); }

    // Draws page `index` of `pages` with `painter`, whose device is one
    // A4 page (from its top-left corner, at the device's resolution).
    void paintPage(QPainter& painter, const std::vector<PagePlan>& pages, int index) const;

    // The resolved font of a style.
    QFont fontOf(const TextStyle& style) const;

    // Where each visible text of a band lands once the band is arranged, in
    // band pixels: a label's box and the rect its text covers (a memo's box
    // as tall as its lines, and the rect its widest line covers).
    struct LaidText {
        const Element* element = nullptr;
        QString text;
        QRectF box;
        QRectF ink;
    };
    std::vector<LaidText> laidTexts(const Band& band) const;

private:
    friend class RenderContext;
    std::vector<std::unique_ptr<Band>> bands_;
    // What the report's texts measured, kept while the report lives: the
    // metrics of each font and, by font and text, the widths, which the bands
    // of a long report repeat (dates, statuses, the same names); and the font
    // each text style resolves to while the default font stays.
    struct Measures;
    mutable std::unique_ptr<Measures> measures_;
    // The measures, made to follow the default font as it is now.
    Measures& measures() const;
};

} // namespace report

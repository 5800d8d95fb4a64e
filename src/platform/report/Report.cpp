#include "platform/report/Report.h"

#include "platform/ui/Form.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QHash>
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

namespace report {

namespace {
constexpr double kEpsilon = 1e-6;
} // namespace

// One font as the report measures it, with the widths of the texts measured
// in it so far (in measuring units).
struct MeasuredFont {
    MeasuredFont(const QFont& font, const QPaintDevice* device)
        : font(font), metrics(font, device), height(metrics.height()), ascent(metrics.ascent()),
          plainSpacing(font.letterSpacing() == 0 && font.wordSpacing() == 0
                       && font.capitalization() == QFont::MixedCase)
    {
        advances.fill(-1);
    }
    QFont font;
    QFontMetricsF metrics;
    double height, ascent;
    bool plainSpacing; // no letter or word spacing, no capitals made
    mutable QHash<QString, double> widths;
    mutable std::array<double, 256> advances; // of the Latin-1 characters met, -1 until then

    double width(const QString& text) const
    {
        auto i = widths.constFind(text);
        if (i == widths.constEnd())
            i = widths.insert(text, metrics.horizontalAdvance(text));
        return *i;
    }

    // A width the text's never exceeds: its characters' own advances, with a
    // tenth of the line height a character for what shaping may add (kerning
    // moves a pair by far less), at a fraction of the cost of shaping it.
    // Negative when a character is outside printable Latin-1 or the font
    // spaces its letters: only shaping measures those.
    double widthAtMost(const QString& text) const
    {
        if (!plainSpacing)
            return -1;
        double w = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u > 0xFF)
                return -1;
            double& advance = advances[u];
            if (advance < 0)
                advance = metrics.horizontalAdvance(c);
            w += advance;
        }
        return w + double(text.size()) * height / 10;
    }
};

namespace {

// Whether two styles resolve to the same font (the colour is the pen's).
bool sameFont(const TextStyle& a, const TextStyle& b)
{
    return a.points == b.points && a.bold == b.bold && a.family == b.family;
}

} // namespace

struct Report::Measures {
    std::deque<MeasuredFont> fonts; // a deque: what was handed out stays put
    // The font each style met resolves to, while the default font is
    // `defaultFont`; `generation` counts the default fonts seen (from 1), so
    // a label knows its measure is of an earlier one.
    struct Resolved {
        TextStyle style;
        MeasuredFont* font;
    };
    std::vector<Resolved> styles;
    QFont defaultFont;
    unsigned generation = 0;
};

Report::Measures& Report::measures() const
{
    if (!measures_)
        measures_ = std::make_unique<Measures>();
    Measures& m = *measures_;
    if (m.generation == 0 || !(m.defaultFont == defaultFont)) {
        m.defaultFont = defaultFont;
        m.styles.clear();
        ++m.generation;
    }
    return m;
}

// What a layout pass measures with and a paint pass draws on: the fonts'
// metrics at one fixed resolution (the report's own, kept across passes),
// the painter and its device's scale, the page and the band being drawn.
class RenderContext {
public:
    RenderContext(const Report& report, QPainter* painter = nullptr)
        : report(report), painter(painter), measures_(report.measures())
    {
        if (painter)
            scale = painter->device()->logicalDpiY() / 96.0;
    }

    const Report& report;
    QPainter* painter;
    double scale = 1; // device pixels per layout pixel while painting
    int page = 0, pages = 0;
    double originX = 0; // page offset of the band's left edge
    double offsetY = 0; // page offset of the band's offset 0
    bool partial = false; // only a slice of the band is on this page
    double bandHeight = 0; // the band's laid height

    // Text is measured at one fine resolution whatever the output, so the
    // PDF, the printer and the preview break lines and pages alike.
    static constexpr double kMeasureDpi = 1200;
    // The resolved font of a style, as measured: one for all the texts of
    // the style, and one for the styles that resolve alike.
    MeasuredFont& font(const TextStyle& style)
    {
        for (const Report::Measures::Resolved& r : measures_.styles)
            if (sameFont(r.style, style))
                return *r.font;
        MeasuredFont& f = measuredFont(report.fontOf(style));
        measures_.styles.push_back({style, &f});
        return f;
    }
    // Which default font the measures are of.
    unsigned fontsGeneration() const { return measures_.generation; }
    // Measured lengths in layout pixels.
    static double px(double measured) { return measured * 96.0 / kMeasureDpi; }
    static double measured(double pixels) { return pixels * kMeasureDpi / 96.0; }
    double dev(double pixels) const { return pixels * scale; }
    QPointF at(double x, double y) const { return {dev(originX + x), dev(offsetY + y)}; }

    // Sets the painter's font when it is not that one already (each font is
    // measured once, so the same font is the same MeasuredFont).
    void useFont(const MeasuredFont& font)
    {
        if (painterFont_ != &font) {
            painter->setFont(font.font);
            painterFont_ = &font;
        }
    }
    void usePen(const QPen& pen)
    {
        painter->setPen(pen);
        textPenSet_ = false;
    }
    // A text's pen: set only when its colour differs from the last text's.
    void usePen(const QColor& color)
    {
        if (!textPenSet_ || color != textPen_) {
            painter->setPen(QPen(color));
            textPen_ = color;
            textPenSet_ = true;
        }
    }

    // Clips to the part of the band on this page (only when it is a part).
    void clipToSlice(double from, double to)
    {
        painter->setClipRect(QRectF(at(0, from), QSizeF(dev(report.bandWidth()), dev(to - from))));
    }

private:
    MeasuredFont& measuredFont(const QFont& font)
    {
        for (auto& m : measures_.fonts)
            if (m.font == font)
                return m;
        return measures_.fonts.emplace_back(font, measuringDevice());
    }

    static const QPaintDevice* measuringDevice()
    {
        static QImage image = [] {
            QImage i(1, 1, QImage::Format_RGB32);
            const int dotsPerMetre = int(std::lround(kMeasureDpi / 0.0254));
            i.setDotsPerMeterX(dotsPerMetre);
            i.setDotsPerMeterY(dotsPerMetre);
            return i;
        }();
        return &image;
    }

    Report::Measures& measures_;
    const MeasuredFont* painterFont_ = nullptr;
    QColor textPen_;
    bool textPenSet_ = false;
};

namespace {

bool startsIn(double y, double from, double to)
{
    return y >= from - kEpsilon && y < to - kEpsilon;
}

double textWidth(RenderContext& ctx, const MeasuredFont& font, const QString& text)
{
    return ctx.px(font.width(text));
}

// The x of a text of `width` aligned in the box [left, left + boxWidth).
double alignedX(Align align, double left, double boxWidth, double width)
{
    switch (align) {
    case Align::Center:
        return left + (boxWidth - width) / 2;
    case Align::Right:
        return left + boxWidth - width;
    case Align::Left:
        break;
    }
    return left;
}

// Breaks one line of text into the lines that fit `width`: at blanks, and a
// word wider than the box at the last character that fits.
void wrapLine(const QString& line, double width, const QFontMetricsF& fm, QStringList& out)
{
    const double limit = RenderContext::measured(width) + 0.01;
    if (line.isEmpty() || fm.horizontalAdvance(line) <= limit) {
        out.append(line);
        return;
    }
    QString current;
    const QStringList words = line.split(QLatin1Char(' '));
    for (int w = 0; w < words.size(); ++w) {
        QString word = words[w];
        const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        if (fm.horizontalAdvance(candidate) <= limit) {
            current = candidate;
            continue;
        }
        if (!current.isEmpty()) {
            out.append(current);
            current.clear();
        }
        while (fm.horizontalAdvance(word) > limit && word.size() > 1) {
            int n = word.size() - 1;
            while (n > 1 && fm.horizontalAdvance(word.left(n)) > limit)
                --n;
            out.append(word.left(n));
            word = word.mid(n);
        }
        current = word;
    }
    out.append(current);
}

} // namespace

// ------------------------------------------------------------------ elements

Element::Element(double left, double top, double width, double height)
    : left(left), top(top), width(width), height(height)
{
}

double Element::neededHeight(RenderContext&) const
{
    return height;
}

double Element::cutBefore(RenderContext&, double limit) const
{
    return limit;
}

Label::Label(double left, double top, double width, const QString& text, Align align)
    : Element(left, top, width, 0), text(text), align(align)
{
}

Label& Label::font(double points, bool bold)
{
    style.points = points;
    style.bold = bold;
    return *this;
}

Label& Label::fixedBox(double boxWidth, double boxHeight)
{
    autoSize = false;
    width = boxWidth;
    height = boxHeight;
    return *this;
}

double Label::cutBefore(RenderContext& ctx, double limit) const
{
    const double lineHeight = ctx.px(ctx.font(style).height);
    return top < limit && top + lineHeight > limit ? top : limit;
}

void Label::paint(RenderContext& ctx, double from, double to) const
{
    paintText(ctx, from, to, shownText(ctx));
}

QString Label::shownText(const RenderContext&) const
{
    return text;
}

const Label::Measure& Label::fontMeasure(RenderContext& ctx) const
{
    if (measuredFonts_ == ctx.fontsGeneration() && sameFont(measuredStyle_, style))
        return measure_;
    const MeasuredFont& measured = ctx.font(style);
    measure_.font = &measured;
    measure_.height = ctx.px(measured.height);
    measure_.ascent = ctx.px(measured.ascent);
    widthMeasured_ = false;
    measuredStyle_ = style;
    measuredFonts_ = ctx.fontsGeneration();
    return measure_;
}

const Label::Measure& Label::measure(RenderContext& ctx, const QString& shown) const
{
    fontMeasure(ctx);
    if (!widthMeasured_ || measuredText_ != shown) {
        measure_.width = textWidth(ctx, *measure_.font, shown);
        measuredText_ = shown;
        widthMeasured_ = true;
    }
    return measure_;
}

void Label::paintText(RenderContext& ctx, double from, double to, const QString& text) const
{
    if (text.isEmpty() || !startsIn(top, from, to))
        return;
    // A text drawn from the left of its box starts there whatever its width.
    const Measure& m = align == Align::Left ? fontMeasure(ctx) : measure(ctx, text);
    ctx.useFont(*m.font);
    ctx.usePen(style.color);
    const double x = align == Align::Left ? laidLeft : alignedX(align, laidLeft, laidWidth, m.width);
    ctx.painter->drawText(ctx.at(x, top + m.ascent), text);
}

Memo::Memo(double left, double top, double width, double height, Align align)
    : Element(left, top, width, height), align(align)
{
}

Memo& Memo::font(double points, bool bold)
{
    style.points = points;
    style.bold = bold;
    return *this;
}

const Memo::Laid& Memo::laid(RenderContext& ctx) const
{
    const MeasuredFont& f = ctx.font(style);
    if (laidWidth_ == width && laidFont_ == &f && laidFrom_ == lines)
        return laid_;
    laid_.lines.clear();
    for (const QString& line : lines)
        wrapLine(line, width, f.metrics, laid_.lines);
    laid_.lineHeight = ctx.px(f.height);
    laidFrom_ = lines;
    laidFont_ = &f;
    laidWidth_ = width;
    return laid_;
}

double Memo::neededHeight(RenderContext& ctx) const
{
    if (!autoStretch)
        return height;
    const Laid& l = laid(ctx);
    return std::max(height, l.lines.size() * l.lineHeight);
}

double Memo::cutBefore(RenderContext& ctx, double limit) const
{
    const Laid& l = laid(ctx);
    if (limit <= top || l.lineHeight <= 0)
        return limit;
    const int i = int(std::floor((limit - top) / l.lineHeight + kEpsilon));
    if (i >= l.lines.size())
        return limit;
    return std::min(limit, top + i * l.lineHeight);
}

void Memo::paint(RenderContext& ctx, double from, double to) const
{
    const Laid& l = laid(ctx);
    if (l.lines.isEmpty())
        return;
    MeasuredFont& f = ctx.font(style);
    ctx.useFont(f);
    ctx.usePen(style.color);
    const double ascent = ctx.px(f.ascent);
    // A fixed memo, or any memo of a band that does not grow, shows the lines
    // that fit.
    const double bottom = std::min(autoStretch ? ctx.bandHeight : top + height, ctx.bandHeight);
    for (int i = 0; i < l.lines.size(); ++i) {
        const double y = top + i * l.lineHeight;
        if (y + l.lineHeight > bottom + kEpsilon)
            break;
        if (!startsIn(y, from, to) || l.lines[i].isEmpty())
            continue;
        const double w = align == Align::Left ? 0 : textWidth(ctx, f, l.lines[i]);
        ctx.painter->drawText(ctx.at(alignedX(align, left, width, w), y + ascent), l.lines[i]);
    }
}

Picture::Picture(double left, double top, double width, double height) : Element(left, top, width, height) {}

bool Picture::load(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    setImage(reader.read());
    return !image.isNull();
}

bool Picture::loadFile(const QString& path)
{
    QImageReader reader(path);
    setImage(reader.read());
    return !image.isNull();
}

void Picture::setImage(const QImage& picture)
{
    // Pictures without transparency go into the document as one image (no
    // mask beside it).
    image = picture.hasAlphaChannel() || picture.isNull() ? picture : picture.convertToFormat(QImage::Format_RGB32);
}

void Picture::paint(RenderContext& ctx, double from, double to) const
{
    if (image.isNull() || !startsIn(top, from, to) || width <= 0 || height <= 0)
        return;
    const QSizeF size = QSizeF(image.size()).scaled(QSizeF(width, height),
                                                    stretch ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatio);
    const double x = left + (width - size.width()) / 2;
    const double y = top + (height - size.height()) / 2;
    ctx.painter->drawImage(QRectF(ctx.at(x, y), QSizeF(ctx.dev(size.width()), ctx.dev(size.height()))), image);
}

Rule::Rule(double left, double top, double width, double penWidth)
    : Element(left, top, width, penWidth), penWidth(penWidth)
{
}

void Rule::paint(RenderContext& ctx, double from, double to) const
{
    if (!startsIn(top, from, to))
        return;
    ctx.usePen(QPen(color, ctx.dev(penWidth)));
    const double y = top + penWidth / 2;
    ctx.painter->drawLine(ctx.at(left, y), ctx.at(left + width, y));
}

Frame::Frame(double left, double top, double width, double height, double penWidth)
    : Element(left, top, width, height), penWidth(penWidth)
{
}

void Frame::paint(RenderContext& ctx, double from, double to) const
{
    if (top + height < from - kEpsilon || top >= to - kEpsilon)
        return;
    const bool cut = ctx.partial && (top < from - kEpsilon || top + height > to + kEpsilon);
    if (cut) {
        ctx.painter->save();
        ctx.clipToSlice(from, to);
    }
    ctx.usePen(QPen(color, ctx.dev(penWidth)));
    ctx.painter->setBrush(Qt::NoBrush);
    const double half = penWidth / 2;
    ctx.painter->drawRect(QRectF(ctx.at(left + half, top + half),
                                 QSizeF(ctx.dev(width - penWidth), ctx.dev(height - penWidth))));
    if (cut)
        ctx.painter->restore();
}

SystemField::SystemField(Kind kind, double left, double top, double width, Align align)
    : Label(left, top, width, QString(), align), kind(kind)
{
}

QString SystemField::shownText(const RenderContext& ctx) const
{
    return kind == Kind::PageNumber ? QStringLiteral("Page: %1 / %2").arg(ctx.page).arg(ctx.pages)
                                    : ctx.report.printedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

// ---------------------------------------------------------------------- bands

Band::Band(BandKind kind, double height) : kind(kind), height(height) {}

template <class T>
T& Band::adopt(std::unique_ptr<T> element)
{
    T& e = *element;
    elements_.push_back(std::move(element));
    return e;
}

Label& Band::label(double left, double top, const QString& text, Align align, double width)
{
    return adopt(std::make_unique<Label>(left, top, width, text, align));
}

Label& Band::caption(double left, double top, const QString& portuguese, Align align, double width)
{
    return label(left, top, ui::translate(portuguese), align, width);
}

Memo& Band::memo(double left, double top, double width, double height, Align align)
{
    return adopt(std::make_unique<Memo>(left, top, width, height, align));
}

Picture& Band::picture(double left, double top, double width, double height)
{
    return adopt(std::make_unique<Picture>(left, top, width, height));
}

Rule& Band::rule(double left, double top, double width, double penWidth)
{
    return adopt(std::make_unique<Rule>(left, top, width, penWidth));
}

Frame& Band::frame(double left, double top, double width, double height, double penWidth)
{
    return adopt(std::make_unique<Frame>(left, top, width, height, penWidth));
}

SystemField& Band::field(SystemField::Kind kind, double left, double top, double width, Align align)
{
    return adopt(std::make_unique<SystemField>(kind, left, top, width, align));
}

double Band::laidHeight(RenderContext& ctx) const
{
    double h = height;
    if (!autoExpand)
        return h;
    for (const auto& e : elements_) {
        if (!e->visible || !e->grows())
            continue;
        const double roomUnder = std::max(0.0, height - (e->top + e->height));
        h = std::max(h, e->top + e->neededHeight(ctx) + roomUnder);
    }
    return h;
}

double Band::cutBefore(RenderContext& ctx, double limit) const
{
    double cut = limit;
    for (const auto& e : elements_)
        if (e->visible)
            cut = std::min(cut, e->cutBefore(ctx, limit));
    return cut;
}

namespace {

// Sets a label's laid box for a text of width `w` from its design box: an
// auto-sized box as wide as the text, a fixed one widened from the side of
// its alignment when the text is wider.
void fitBox(const Label& l, double w)
{
    l.laidWidth = l.width;
    if (l.laidWidth <= 0) {
        l.laidWidth = w;
    } else if (w > l.laidWidth + kEpsilon) {
        const double more = w - l.laidWidth;
        l.laidLeft -= l.align == Align::Right ? more : l.align == Align::Center ? more / 2 : 0;
        l.laidWidth = w;
    }
}

// A label's text as the arrangement sees it. Its width may be a bound
// (`exact` false) until the text could reach the next one on its line.
struct Placed {
    Placed(const Label* label, const QString& shown, double bottom, double textWidth, bool exact)
        : label(label), shown(shown), designLeft(label->left), top(label->top), bottom(bottom),
          textWidth(textWidth), exact(exact)
    {
        follow();
    }
    const Label* label;
    QString shown;
    double designLeft;
    double top, bottom;
    double textWidth;
    bool exact;
    double inkLeft = 0, inkRight = 0; // where the text is, as the label's box is now
    void follow()
    {
        inkLeft = alignedX(label->align, label->laidLeft, label->laidWidth, textWidth);
        inkRight = inkLeft + textWidth;
    }
    // Only a text drawn from the left of its box has a bound: where it
    // starts does not depend on its width.
    void measureExactly(RenderContext& ctx)
    {
        textWidth = label->measure(ctx, shown).width;
        exact = true;
        fitBox(*label, textWidth);
        follow();
    }
    bool sharesLineWith(const Placed& o) const { return top < o.bottom - kEpsilon && o.top < bottom - kEpsilon; }
};

// The room kept between a text and the next one on its line.
constexpr double kTextGap = 4;

} // namespace

void Band::arrange(RenderContext& ctx) const
{
    // Painting needs only where each text starts: a text drawn from the left
    // of its box is measured (shaped) only once its bound could reach the
    // next text on its line, so a long report's plain columns cost no
    // measuring. Without a painter the boxes are wanted, all measured.
    const bool bounds = ctx.painter != nullptr;
    std::vector<Placed> placed;
    for (const auto& e : elements_) {
        const Label* l = e->asLabel();
        if (!l)
            continue;
        l->laidLeft = l->left;
        l->laidWidth = l->width;
        const QString shown = l->shownText(ctx);
        if (!l->visible || shown.isEmpty())
            continue;
        if (bounds && l->align == Align::Left) {
            const Label::Measure& f = l->fontMeasure(ctx);
            const double most = f.font->widthAtMost(shown);
            if (most >= 0) {
                const double w = RenderContext::px(most);
                fitBox(*l, w);
                placed.emplace_back(l, shown, l->top + f.height, w, false);
                continue;
            }
        }
        const Label::Measure& m = l->measure(ctx, shown);
        fitBox(*l, m.width);
        placed.emplace_back(l, shown, l->top + m.height, m.width, true);
    }
    std::vector<double> columns;
    for (const Placed& p : placed)
        columns.push_back(p.designLeft);
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    // Moving a column right may bring it up to one further right, and a label
    // that grew to the left may reach one before it: go over the columns
    // until nothing moves.
    for (int pass = 0; pass < 8; ++pass) {
        bool moved = false;
        for (double column : columns) {
            double shift = 0;
            for (const Placed& m : placed) {
                if (m.designLeft != column)
                    continue;
                for (Placed& o : placed) {
                    if (&o == &m || !o.sharesLineWith(m) || o.inkLeft >= m.inkLeft - kEpsilon)
                        continue;
                    if (!o.exact && o.inkRight + kTextGap - m.inkLeft > kEpsilon)
                        o.measureExactly(ctx); // its bound reaches m: the text itself decides
                    shift = std::max(shift, o.inkRight + kTextGap - m.inkLeft);
                }
            }
            if (shift <= kEpsilon)
                continue;
            for (Placed& m : placed)
                if (m.designLeft == column) {
                    m.label->laidLeft += shift;
                    m.follow();
                }
            moved = true;
        }
        if (!moved)
            break;
    }
}

// --------------------------------------------------------------------- report

Report::Report() : defaultFont(QStringLiteral("Arial")), printedAt(QDateTime::currentDateTime())
{
    defaultFont.setPointSizeF(10);
}

Report::~Report() = default;

double Report::bandWidth() const
{
    return kPageWidth - fromMillimetres(marginLeft) - fromMillimetres(marginRight);
}

Band& Report::addBand(BandKind kind, double height)
{
    bands_.push_back(std::make_unique<Band>(kind, height));
    return *bands_.back();
}

QFont Report::fontOf(const TextStyle& style) const
{
    QFont f = defaultFont;
    if (!style.family.isEmpty())
        f.setFamily(style.family);
    if (style.points > 0)
        f.setPointSizeF(style.points);
    if (style.bold)
        f.setBold(true);
    return f;
}

std::vector<PagePlan> Report::plan() const
{
    RenderContext ctx(*this);
    auto visible = [&](BandKind kind) {
        std::vector<const Band*> out;
        for (const auto& b : bands_)
            if (b->kind == kind && b->visible)
                out.push_back(b.get());
        return out;
    };
    const auto headers = visible(BandKind::PageHeader);
    const auto titles = visible(BandKind::Title);
    const auto columnHeaders = visible(BandKind::ColumnHeader);
    const auto footers = visible(BandKind::PageFooter);
    std::vector<const Band*> body = visible(BandKind::Detail);
    for (const Band* b : visible(BandKind::Summary))
        body.push_back(b);

    const double top = fromMillimetres(marginTop);
    double footerHeight = 0;
    for (const Band* b : footers)
        footerHeight += b->laidHeight(ctx);
    const double limit = kPageHeight - fromMillimetres(marginBottom) - footerHeight;

    std::vector<PagePlan> pages;
    double y = top;
    double bodyStart = top;
    auto place = [&](const Band* b, double from, double to) {
        pages.back().placements.push_back({b, y, from, to});
        y += to - from;
    };
    auto startPage = [&](bool first) {
        pages.emplace_back();
        y = top;
        for (const Band* b : headers)
            place(b, 0, b->laidHeight(ctx));
        if (first)
            for (const Band* b : titles)
                place(b, 0, b->laidHeight(ctx));
        for (const Band* b : columnHeaders)
            place(b, 0, b->laidHeight(ctx));
        bodyStart = y;
    };
    double freshStart = top;
    for (const Band* b : headers)
        freshStart += b->laidHeight(ctx);
    for (const Band* b : columnHeaders)
        freshStart += b->laidHeight(ctx);

    startPage(true);
    for (const Band* b : body) {
        const double h = b->laidHeight(ctx);
        double from = 0;
        while (from < h - kEpsilon) {
            if (h - from <= limit - y + kEpsilon) {
                place(b, from, h);
                break;
            }
            const bool pageHasBody = y > bodyStart + kEpsilon;
            if (from == 0 && pageHasBody && h <= limit - freshStart + kEpsilon) {
                startPage(false);
                continue;
            }
            double cut = b->cutBefore(ctx, from + (limit - y));
            if (cut <= from + kEpsilon) {
                if (pageHasBody) {
                    startPage(false);
                    continue;
                }
                // Not even one line fits on an empty page: cut where it ends.
                cut = from + (limit - y);
                if (cut <= from + kEpsilon)
                    break;
            }
            place(b, from, cut);
            from = cut;
            startPage(false);
        }
    }

    for (PagePlan& page : pages) {
        double fy = limit;
        for (const Band* b : footers) {
            const double h = b->laidHeight(ctx);
            page.placements.push_back({b, fy, 0, h});
            fy += h;
        }
    }
    return pages;
}

void Report::paintPage(QPainter& painter, const std::vector<PagePlan>& pages, int index) const
{
    RenderContext ctx(*this, &painter);
    ctx.page = index + 1;
    ctx.pages = int(pages.size());
    ctx.originX = fromMillimetres(marginLeft);
    for (const Placement& p : pages[size_t(index)].placements) {
        ctx.offsetY = p.y - p.from;
        ctx.bandHeight = p.band->laidHeight(ctx);
        ctx.partial = p.from > kEpsilon || p.to < ctx.bandHeight - kEpsilon;
        p.band->arrange(ctx);
        for (const auto& e : p.band->elements())
            if (e->visible)
                e->paint(ctx, p.from, p.to);
    }
}

std::vector<Report::LaidText> Report::laidTexts(const Band& band) const
{
    RenderContext ctx(*this);
    ctx.page = ctx.pages = 1;
    band.arrange(ctx);
    std::vector<LaidText> out;
    for (const auto& e : band.elements()) {
        if (!e->visible)
            continue;
        if (const Label* l = e->asLabel()) {
            const QString shown = l->shownText(ctx);
            if (shown.isEmpty())
                continue;
            const Label::Measure& m = l->measure(ctx, shown);
            out.push_back({l, shown, QRectF(l->laidLeft, l->top, l->laidWidth, m.height),
                           QRectF(alignedX(l->align, l->laidLeft, l->laidWidth, m.width), l->top, m.width, m.height)});
        } else if (auto* m = dynamic_cast<const Memo*>(e.get())) {
            if (m->lines.join(QString()).isEmpty())
                continue;
            MeasuredFont& f = ctx.font(m->style);
            QStringList lines;
            for (const QString& line : m->lines)
                wrapLine(line, m->width, f.metrics, lines);
            const double h = ctx.px(f.height);
            QRectF ink;
            for (int i = 0; i < lines.size(); ++i) {
                const double w = textWidth(ctx, f, lines[i]);
                if (lines[i].isEmpty())
                    continue;
                ink |= QRectF(alignedX(m->align, m->left, m->width, w), m->top + i * h, w, h);
            }
            out.push_back({m, lines.join(QLatin1Char('\n')), QRectF(m->left, m->top, m->width, m->neededHeight(ctx)),
                           ink});
        }
    }
    return out;
}

} // namespace report

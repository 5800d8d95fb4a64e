// Writing the workbook model as .xlsx through libxlsxwriter, and handing the
// file to the desktop.
#include "platform/excel/Workbook.h"

#include "platform/sys/Sys.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cmath>
#include <vector>

namespace excel {

namespace {

lxw_color_t lxwColor(int rgb)
{
    // The library reads 0 as "no colour"; black has its own value.
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(rgb);
}

std::uint8_t lxwLine(Line line)
{
    switch (line) {
    case Line::None: return LXW_BORDER_NONE;
    case Line::Thin: return LXW_BORDER_THIN;
    case Line::Medium: return LXW_BORDER_MEDIUM;
    case Line::Thick: return LXW_BORDER_THICK;
    case Line::Hair: return LXW_BORDER_HAIR;
    case Line::Dashed: return LXW_BORDER_DASHED;
    case Line::MediumDashed: return LXW_BORDER_MEDIUM_DASHED;
    case Line::Dotted: return LXW_BORDER_DOTTED;
    case Line::Double: return LXW_BORDER_DOUBLE;
    case Line::DashDot: return LXW_BORDER_DASH_DOT;
    case Line::DashDotDot: return LXW_BORDER_DASH_DOT_DOT;
    }
    return LXW_BORDER_NONE;
}

std::uint8_t lxwAlign(int hAlign)
{
    switch (hAlign) {
    case AlignLeft: return LXW_ALIGN_LEFT;
    case AlignCenter: return LXW_ALIGN_CENTER;
    case AlignRight: return LXW_ALIGN_RIGHT;
    case 5: return LXW_ALIGN_FILL;
    case 7: return LXW_ALIGN_CENTER_ACROSS;
    case -4130: return LXW_ALIGN_JUSTIFY;
    default: return LXW_ALIGN_NONE;
    }
}

// The library's formats, made once per style of the model that a cell uses.
// A date written under the general format gets the date format the
// spreadsheet would have given it.
class Formats {
public:
    Formats(lxw_workbook* wb, const Workbook& book) : wb_(wb), book_(book) {}

    lxw_format* plain(std::uint32_t style)
    {
        if (style == 0)
            return nullptr;
        return get(style, 0);
    }

    lxw_format* date(std::uint32_t style, double serial)
    {
        const QString& nf = book_.styleAt(style).numberFormat;
        if (!nf.isEmpty() && nf != QLatin1String("@"))
            return get(style, 0);
        return get(style, serial == std::floor(serial) ? 1 : 2);
    }

private:
    lxw_format* get(std::uint32_t style, int dateKind)
    {
        const std::size_t key = std::size_t(style) * 3 + std::size_t(dateKind);
        if (cache_.size() <= key)
            cache_.resize(book_.styleCount() * 3, nullptr);
        if (cache_[key])
            return cache_[key];
        const CellStyle& s = book_.styleAt(style);
        lxw_format* f = workbook_add_format(wb_);
        const QString nf = dateKind == 1 ? QStringLiteral("dd/mm/yyyy")
            : dateKind == 2              ? QStringLiteral("dd/mm/yyyy hh:mm:ss")
                                         : s.numberFormat;
        if (!nf.isEmpty())
            format_set_num_format(f, nf.toUtf8().constData());
        if (!s.fontName.isEmpty())
            format_set_font_name(f, s.fontName.toUtf8().constData());
        if (s.fontSize > 0)
            format_set_font_size(f, s.fontSize);
        if (s.bold)
            format_set_bold(f);
        if (s.italic)
            format_set_italic(f);
        if (s.fontRgb >= 0)
            format_set_font_color(f, lxwColor(s.fontRgb));
        if (s.fillRgb >= 0) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_fg_color(f, lxwColor(s.fillRgb));
        }
        if (s.left.line != Line::None) {
            format_set_left(f, lxwLine(s.left.line));
            if (s.left.rgb >= 0)
                format_set_left_color(f, lxwColor(s.left.rgb));
        }
        if (s.top.line != Line::None) {
            format_set_top(f, lxwLine(s.top.line));
            if (s.top.rgb >= 0)
                format_set_top_color(f, lxwColor(s.top.rgb));
        }
        if (s.right.line != Line::None) {
            format_set_right(f, lxwLine(s.right.line));
            if (s.right.rgb >= 0)
                format_set_right_color(f, lxwColor(s.right.rgb));
        }
        if (s.bottom.line != Line::None) {
            format_set_bottom(f, lxwLine(s.bottom.line));
            if (s.bottom.rgb >= 0)
                format_set_bottom_color(f, lxwColor(s.bottom.rgb));
        }
        if (s.hAlign != 0)
            format_set_align(f, lxwAlign(s.hAlign));
        cache_[key] = f;
        return f;
    }

    lxw_workbook* wb_;
    const Workbook& book_;
    std::vector<lxw_format*> cache_; // per style and date kind
};

// Cell texts as the library takes them: UTF-8 ending in a zero byte. Most
// are ASCII and are copied into one buffer kept for the whole save instead
// of a new array per cell; the others go through Qt's converter.
class Utf8 {
public:
    const char* operator()(QStringView text)
    {
        const auto n = std::size_t(text.size());
        if (ascii_.size() < n + 1)
            ascii_.resize(n + 1);
        const QChar* p = text.constData();
        for (std::size_t i = 0; i < n; ++i) {
            if (p[i].unicode() >= 0x80) {
                other_ = text.toUtf8();
                return other_.constData();
            }
            ascii_[i] = char(p[i].unicode());
        }
        ascii_[n] = '\0';
        return ascii_.data();
    }

private:
    std::vector<char> ascii_;
    QByteArray other_;
};

// Keeps the first failure of the library's calls.
struct Outcome {
    lxw_error first = LXW_NO_ERROR;
    std::string where;
    void check(lxw_error e, const char* what)
    {
        if (e != LXW_NO_ERROR && first == LXW_NO_ERROR) {
            first = e;
            where = what;
        }
    }
};

} // namespace

void Workbook::writeFile(const QString& file) const
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE; // rows may come in any order
    options.tmpdir = nullptr;
    options.use_zip64 = LXW_FALSE;
    const QByteArray name = QFile::encodeName(file);
    lxw_workbook* wb = workbook_new_opt(name.constData(), &options);
    if (!wb)
        throw Error("The workbook could not be created: " + file.toStdString());

    Formats formats(wb, *this);
    Utf8 utf8;
    Outcome out;
    for (std::size_t si = 0; si < sheets_.size(); ++si) {
        const Sheet& sh = *sheets_[si];
        lxw_worksheet* ws = workbook_add_worksheet(wb, sh.name_.toUtf8().constData());
        if (!ws) {
            lxw_workbook_free(wb);
            throw Error("The sheet could not be added: " + sh.name_.toStdString());
        }
        for (const auto& [col, width] : sh.widths_)
            out.check(worksheet_set_column(ws, lxw_col_t(col - 1), lxw_col_t(col - 1), width, nullptr), "column width");
        for (const auto& [r, row] : sh.rows_)
            if (row.height >= 0)
                out.check(worksheet_set_row(ws, lxw_row_t(r - 1), row.height, nullptr), "row height");
        if (!sh.gridlines_)
            worksheet_gridlines(ws, LXW_HIDE_ALL_GRIDLINES);
        if (sh.landscape_)
            worksheet_set_landscape(ws);
        // Merges first: the library fills the block with the top-left
        // format; the cells written next keep their own (the edges' borders).
        for (const Area& m : sh.merges_) {
            const Sheet::Cell* c = sh.findCell(m.row1, m.col1);
            out.check(worksheet_merge_range(ws, lxw_row_t(m.row1 - 1), lxw_col_t(m.col1 - 1), lxw_row_t(m.row2 - 1),
                                            lxw_col_t(m.col2 - 1), "", formats.plain(c ? c->style : 0)),
                      "merge");
        }
        for (const auto& [r, row] : sh.rows_) {
            const auto rr = lxw_row_t(r - 1);
            for (std::size_t ci = 0; ci < row.cells.size(); ++ci) {
                const Sheet::Cell& c = row.cells[ci];
                const auto cc = lxw_col_t(ci);
                switch (c.type) {
                case Sheet::Empty:
                    if (c.style != 0)
                        out.check(worksheet_write_blank(ws, rr, cc, formats.plain(c.style)), "blank");
                    break;
                case Sheet::Text:
                    if (c.length == 0) {
                        if (c.style != 0)
                            out.check(worksheet_write_blank(ws, rr, cc, formats.plain(c.style)), "blank");
                    } else {
                        out.check(worksheet_write_string(ws, rr, cc, utf8(sh.textView(c)), formats.plain(c.style)),
                                  "text");
                    }
                    break;
                case Sheet::Number:
                    out.check(worksheet_write_number(ws, rr, cc, c.num, formats.plain(c.style)), "number");
                    break;
                case Sheet::Date:
                    out.check(worksheet_write_number(ws, rr, cc, c.num, formats.date(c.style, c.num)), "date");
                    break;
                case Sheet::Bool:
                    out.check(worksheet_write_boolean(ws, rr, cc, c.num != 0 ? 1 : 0, formats.plain(c.style)), "boolean");
                    break;
                }
            }
        }
        for (const Picture& p : sh.pictures_) {
            lxw_image_options io{};
            io.x_offset = p.offset.x();
            io.y_offset = p.offset.y();
            io.x_scale = p.xScale;
            io.y_scale = p.yScale;
            out.check(worksheet_insert_image_buffer_opt(ws, lxw_row_t(p.row - 1), lxw_col_t(p.col - 1),
                                                        reinterpret_cast<const unsigned char*>(p.png.constData()),
                                                        std::size_t(p.png.size()), &io),
                      "picture");
        }
        const Area& sel = sh.active_;
        worksheet_set_selection(ws, lxw_row_t(sel.row1 - 1), lxw_col_t(sel.col1 - 1), lxw_row_t(sel.row2 - 1),
                                lxw_col_t(sel.col2 - 1));
        if (int(si) == active_)
            worksheet_activate(ws);
    }
    const lxw_error closed = workbook_close(wb); // frees the workbook
    if (out.first != LXW_NO_ERROR)
        throw Error("The workbook could not be written (" + out.where + "): " + lxw_strerror(out.first));
    if (closed != LXW_NO_ERROR)
        throw Error("The workbook could not be written: " + std::string(lxw_strerror(closed)) + ": "
                    + file.toStdString());
}

void Workbook::save(const QString& path) const
{
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    if (!QDir().mkpath(folder))
        throw Error("The folder could not be created: " + folder.toStdString());
    // Written beside the target first, so a failure never leaves half a file
    // where a good one was.
    QTemporaryFile part(folder + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!part.open())
        throw Error("The file could not be created in " + folder.toStdString());
    const QString partName = part.fileName();
    part.close();
    writeFile(partName);
    if (QFile::exists(path) && !QFile::remove(path))
        throw Error("The file could not be replaced: " + path.toStdString());
    if (!QFile::rename(partName, path))
        throw Error("The file could not be written: " + path.toStdString());
}

QString Workbook::saveAndOpen(QSettings& settings, const QString& caption) const
{
    const QString folder = QDir::cleanPath(exportFolder(settings));
    if (!QDir().mkpath(folder))
        throw Error("The export folder could not be created: " + folder.toStdString());
    QString base = sys::safeFileName(caption).left(100).trimmed();
    if (base.isEmpty() || base == QLatin1String("_"))
        base = QStringLiteral("Planilha");
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));

    QTemporaryFile part(folder + QStringLiteral("/.") + base + QStringLiteral(".XXXXXX"));
    if (!part.open())
        throw Error("The file could not be created in " + folder.toStdString());
    const QString partName = part.fileName();
    part.close();
    writeFile(partName);
    // QFile::rename never replaces an existing file: a name taken meanwhile
    // (another export in the same second) moves on to the next suffix.
    QString saved;
    for (int k = 1; k <= 1000 && saved.isEmpty(); ++k) {
        const QString name = base + QLatin1Char('_') + stamp + (k > 1 ? QStringLiteral("_%1").arg(k) : QString())
            + QStringLiteral(".xlsx");
        const QString path = folder + QLatin1Char('/') + name;
        if (!QFile::exists(path) && QFile::rename(partName, path))
            saved = path;
    }
    if (saved.isEmpty())
        throw Error("No free file name for the export in " + folder.toStdString());

    if (settings.value(QStringLiteral("excel/open"), true).toBool()
        && qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        && !sys::openWithDesktop(saved)) {
        // No program took the workbook: the user is told where to find it.
        ui::MessageDlg().execute(ui::translate(QStringLiteral("Não foi possível abrir a planilha. Ela foi salva em:"))
                                     + QStringLiteral("\r") + QDir::toNativeSeparators(saved),
                                 ui::mkInformation, ui::language());
    }
    return saved;
}

} // namespace excel

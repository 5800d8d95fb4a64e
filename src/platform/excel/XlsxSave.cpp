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
#include <filesystem>
#include <map>
#include <tuple>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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
        // Whether the style shows dates its own way, told once per style.
        if (ownDate_.size() <= style)
            ownDate_.resize(book_.styleCount(), Unknown);
        if (ownDate_[style] == Unknown) {
            const QString& nf = book_.styleAt(style).numberFormat;
            ownDate_[style] = !nf.isEmpty() && nf != QLatin1String("@") ? Own : General;
        }
        if (ownDate_[style] == Own)
            return get(style, 0);
        return get(style, serial == std::floor(serial) ? 1 : 2);
    }

private:
    lxw_format* get(std::uint32_t style, int dateKind)
    {
        const std::size_t key = std::size_t(style) * 3 + std::size_t(dateKind);
        if (key < cache_.size() && cache_[key])
            return cache_[key];
        return add(style, dateKind, key);
    }

    // The library's format of a style the first time a cell uses it.
    lxw_format* add(std::uint32_t style, int dateKind, std::size_t key)
    {
        if (cache_.size() <= key)
            cache_.resize(book_.styleCount() * 3, nullptr);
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

    enum DateFormat : std::uint8_t { Unknown, Own, General };

    lxw_workbook* wb_;
    const Workbook& book_;
    std::vector<lxw_format*> cache_; // per style and date kind
    std::vector<DateFormat> ownDate_; // per style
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
        const char16_t* p = text.utf16();
        char* out = ascii_.data();
        std::size_t i = 0;
#ifdef __SSE2__
        // Eight units at a time: none beyond ASCII, then packed to bytes.
        const __m128i beyond = _mm_set1_epi16(short(0xFF80));
        for (; i + 8 <= n; i += 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(units, beyond), _mm_setzero_si128())) != 0xFFFF)
                return converted(text);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(units, units));
        }
#endif
        for (; i < n; ++i) {
            if (p[i] >= 0x80)
                return converted(text);
            out[i] = char(p[i]);
        }
        out[n] = '\0';
        return out;
    }

private:
    const char* converted(QStringView text)
    {
        other_ = text.toUtf8();
        return other_.constData();
    }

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

struct Workbook::Output {
    lxw_workbook* wb = nullptr;
    bool streaming = false;
    QByteArray tmpdir; // the library keeps the pointer
    std::unique_ptr<Formats> formats;
    Utf8 utf8;
    Outcome out;
    std::vector<lxw_worksheet*> sheets; // by sheet, added in order as needed
    // Streaming: the top-left style of a merged block (sheet, row, column)
    // whose first row has gone, for its rows still to come.
    std::map<std::tuple<int, int, int>, std::uint32_t> mergeStyles;
    std::unique_ptr<QTemporaryFile> part; // streaming: the file being written

    ~Output()
    {
        if (wb)
            lxw_workbook_free(wb);
    }

    lxw_worksheet* sheet(Workbook& book, int index)
    {
        while (int(sheets.size()) < index) {
            const QByteArray name = book.sheet(int(sheets.size()) + 1).name().toUtf8();
            lxw_worksheet* ws = workbook_add_worksheet(wb, name.constData());
            if (!ws)
                throw Error("The sheet could not be added: " + name.toStdString());
            sheets.push_back(ws);
        }
        return sheets[std::size_t(index - 1)];
    }

    void writeCells(lxw_worksheet* ws, const Sheet& sh, int r, const std::vector<Sheet::Cell>& cells)
    {
        const auto rr = lxw_row_t(r - 1);
        Formats& f = *formats;
        for (std::size_t ci = 0; ci < cells.size(); ++ci) {
            const Sheet::Cell& c = cells[ci];
            const auto cc = lxw_col_t(ci);
            switch (c.type) {
            case Sheet::Empty:
                if (c.style != 0)
                    out.check(worksheet_write_blank(ws, rr, cc, f.plain(c.style)), "blank");
                break;
            case Sheet::Text:
                if (c.length == 0) {
                    if (c.style != 0)
                        out.check(worksheet_write_blank(ws, rr, cc, f.plain(c.style)), "blank");
                } else {
                    out.check(worksheet_write_string(ws, rr, cc, utf8(sh.textView(c)), f.plain(c.style)), "text");
                }
                break;
            case Sheet::Number:
                out.check(worksheet_write_number(ws, rr, cc, c.num, f.plain(c.style)), "number");
                break;
            case Sheet::Date:
                out.check(worksheet_write_number(ws, rr, cc, c.num, f.date(c.style, c.num)), "date");
                break;
            case Sheet::Bool:
                out.check(worksheet_write_boolean(ws, rr, cc, c.num != 0 ? 1 : 0, f.plain(c.style)), "boolean");
                break;
            }
        }
    }

    void mergeRange(lxw_worksheet* ws, const Area& m, std::uint32_t style)
    {
        out.check(worksheet_merge_range(ws, lxw_row_t(m.row1 - 1), lxw_col_t(m.col1 - 1), lxw_row_t(m.row2 - 1),
                                        lxw_col_t(m.col2 - 1), "", formats->plain(style)),
                  "merge");
    }
};

void Workbook::OutputEnd::operator()(Output* o) const
{
    delete o;
}

Workbook::OutputPtr Workbook::openOutput(const QString& file, bool streaming, const QString& folder)
{
    OutputPtr o(new Output);
    o->streaming = streaming;
    o->tmpdir = QFile::encodeName(folder);
    lxw_workbook_options options{};
    // Whole, rows may come in any order; streaming, in order, each written
    // once, and the library keeps none of them.
    options.constant_memory = streaming ? LXW_TRUE : LXW_FALSE;
    options.tmpdir = streaming ? o->tmpdir.data() : nullptr;
    options.use_zip64 = LXW_FALSE;
    const QByteArray name = QFile::encodeName(file);
    o->wb = workbook_new_opt(name.constData(), &options);
    if (!o->wb)
        throw Error("The workbook could not be created: " + file.toStdString());
    o->formats = std::make_unique<Formats>(o->wb, *this);
    return o;
}

void Workbook::streamRow(Sheet& sh, int r, const Sheet::Row* row)
{
    Output& o = *output_;
    lxw_worksheet* ws = o.sheet(*this, sh.index());
    const auto rr = lxw_row_t(r - 1);
    if (row && row->height >= 0)
        o.out.check(worksheet_set_row(ws, rr, row->height, nullptr), "row height");
    // A merged block is filled with its top-left format, its cells written
    // next keeping their own, as in a whole save; the library takes the block
    // at its last row, when the rows before it have gone (what it would write
    // there again is refused).
    for (const Area& m : sh.merges_) {
        if (r < m.row1 || r > m.row2)
            continue;
        const auto key = std::make_tuple(sh.index(), m.row1, m.col1);
        if (r == m.row1) {
            const Sheet::Cell* c = sh.findCell(m.row1, m.col1);
            o.mergeStyles[key] = c ? c->style : 0;
        }
        const std::uint32_t style = o.mergeStyles[key];
        for (int c = m.col1; c <= m.col2; ++c)
            o.out.check(worksheet_write_blank(ws, rr, lxw_col_t(c - 1), o.formats->plain(style)), "merge");
        if (r == m.row2) {
            // This row is the library's current one now: what the block
            // writes into the rows before it is refused, not written over them.
            o.mergeRange(ws, m, style);
            o.mergeStyles.erase(key);
        }
    }
    if (row)
        o.writeCells(ws, sh, r, row->cells);
}

bool Workbook::sheetInFile(const Sheet& sheet) const
{
    return output_ && sheet.index() <= int(output_->sheets.size());
}

void Workbook::finishOutput(Output& o)
{
    for (int si = 1; si <= sheetCount(); ++si) {
        Sheet& sh = sheet(si);
        lxw_worksheet* ws = o.sheet(*this, si);
        if (o.streaming) {
            sh.release(kMaxRow);
        } else {
            for (const auto& [r, row] : sh.rows_)
                if (row.height >= 0)
                    o.out.check(worksheet_set_row(ws, lxw_row_t(r - 1), row.height, nullptr), "row height");
            // Merges first: the library fills the block with the top-left
            // format; the cells written next keep their own (the edges' borders).
            for (const Area& m : sh.merges_) {
                const Sheet::Cell* c = sh.findCell(m.row1, m.col1);
                o.mergeRange(ws, m, c ? c->style : 0);
            }
            for (const auto& [r, row] : sh.rows_)
                o.writeCells(ws, sh, r, row.cells);
        }
        for (const auto& [col, width] : sh.widths_)
            o.out.check(worksheet_set_column(ws, lxw_col_t(col - 1), lxw_col_t(col - 1), width, nullptr),
                        "column width");
        if (!sh.gridlines_)
            worksheet_gridlines(ws, LXW_HIDE_ALL_GRIDLINES);
        if (sh.landscape_)
            worksheet_set_landscape(ws);
        for (const Picture& p : sh.pictures_) {
            lxw_image_options io{};
            io.x_offset = p.offset.x();
            io.y_offset = p.offset.y();
            io.x_scale = p.xScale;
            io.y_scale = p.yScale;
            o.out.check(worksheet_insert_image_buffer_opt(ws, lxw_row_t(p.row - 1), lxw_col_t(p.col - 1),
                                                          reinterpret_cast<const unsigned char*>(p.png.constData()),
                                                          std::size_t(p.png.size()), &io),
                        "picture");
        }
        const Area& sel = sh.active_;
        worksheet_set_selection(ws, lxw_row_t(sel.row1 - 1), lxw_col_t(sel.col1 - 1), lxw_row_t(sel.row2 - 1),
                                lxw_col_t(sel.col2 - 1));
        if (si - 1 == active_)
            worksheet_activate(ws);
    }
    lxw_workbook* wb = o.wb;
    o.wb = nullptr;
    const lxw_error closed = workbook_close(wb); // frees the workbook
    if (o.out.first != LXW_NO_ERROR)
        throw Error("The workbook could not be written (" + o.out.where + "): " + lxw_strerror(o.out.first));
    if (closed != LXW_NO_ERROR)
        throw Error("The workbook could not be written: " + std::string(lxw_strerror(closed)));
}

namespace {

std::unique_ptr<QTemporaryFile> newPart(const QString& folder, const QString& base)
{
    auto part = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/.") + base + QStringLiteral(".XXXXXX"));
    if (!part->open())
        throw Error("The file could not be created in " + folder.toStdString());
    part->close();
    return part;
}

QString exportBase(const QString& caption)
{
    QString base = sys::safeFileName(caption).left(100).trimmed();
    if (base.isEmpty() || base == QLatin1String("_"))
        base = QStringLiteral("Planilha");
    return base;
}

QString cleanExportFolder(QSettings& settings)
{
    const QString folder = QDir::cleanPath(Workbook::exportFolder(settings));
    if (!QDir().mkpath(folder))
        throw Error("The export folder could not be created: " + folder.toStdString());
    return folder;
}

// Free space below this is a full disk: a workbook needs more to be written.
constexpr qint64 kRoomForWorkbook = 1024 * 1024;

// Why a workbook could not be written into `folder` (as `file`, where one is
// named), in the user's language, told by what the disk holds once the
// writing failed; the writer's own words `detail` where nothing there says.
QString writeReason(const QString& folder, const QString& file, const char* detail)
{
    // The part of the folder's path that exists.
    QFileInfo at(QDir::cleanPath(folder));
    while (!at.exists() && !at.isRoot() && at.absolutePath() != at.absoluteFilePath())
        at = QFileInfo(at.absolutePath());
    if (at.exists() && !at.isDir())
        return ui::translate(QStringLiteral("Um arquivo ocupa o nome da pasta."));
    if (!file.isEmpty() && QFileInfo(file).isDir())
        return ui::translate(QStringLiteral("Uma pasta ocupa o nome da planilha."));
    const sys::DiskSpace disk = sys::diskSpace(at.absoluteFilePath());
    if (disk.total > 0 && disk.available < kRoomForWorkbook)
        return ui::translate(QStringLiteral("Não há espaço livre no disco."));
    // Tried, not asked: permission bits do not tell what the user may write.
    QTemporaryFile probe(at.absoluteFilePath() + QStringLiteral("/.gravavel.XXXXXX"));
    if (!probe.open())
        return ui::translate(QStringLiteral("A pasta não permite gravar."));
    return QString::fromUtf8(detail);
}

// Runs `write`, which writes the workbook into `folder`: a failure of the
// file says why (WriteError).
template <class Write>
auto writingInto(const QString& folder, const QString& file, Write&& write) -> decltype(write())
{
    try {
        return write();
    } catch (const WriteError&) {
        throw;
    } catch (const ListTooLong&) {
        throw;
    } catch (const Error& e) {
        throw WriteError(e.what(), writeReason(folder, file, e.what()), folder);
    }
}

} // namespace

void Workbook::stream(QSettings& settings)
{
    if (streamed_)
        return;
    writingInto(QDir::cleanPath(exportFolder(settings)), QString(), [&] {
        const QString folder = cleanExportFolder(settings);
        std::unique_ptr<QTemporaryFile> part = newPart(folder, QStringLiteral("Planilha"));
        OutputPtr o = openOutput(part->fileName(), true, folder);
        o->part = std::move(part);
        output_ = std::move(o);
    });
    streamed_ = true;
}

std::unique_ptr<QTemporaryFile> Workbook::writePart(const QString& folder, const QString& base)
{
    if (streamed_ && !output_)
        throw Error("The workbook went to its file already");
    if (output_) {
        // The streamed file, completed; the output is spent whatever happens.
        try {
            finishOutput(*output_);
        } catch (...) {
            output_.reset();
            throw;
        }
        std::unique_ptr<QTemporaryFile> part = std::move(output_->part);
        output_.reset();
        return part;
    }
    std::unique_ptr<QTemporaryFile> part = newPart(folder, base);
    OutputPtr o = openOutput(part->fileName(), false, folder);
    finishOutput(*o);
    return part;
}

void Workbook::save(const QString& path)
{
    const QFileInfo target(path);
    writingInto(target.absolutePath(), path, [&] { saveInto(target); });
}

void Workbook::saveInto(const QFileInfo& target)
{
    const QString path = target.filePath();
    const QString folder = target.absolutePath();
    if (!QDir().mkpath(folder))
        throw Error("The folder could not be created: " + folder.toStdString());
    // Written beside the target first (or where it streamed), so a failure
    // never leaves half a file where a good one was.
    const std::unique_ptr<QTemporaryFile> part = writePart(folder, target.fileName());
    if (QFile::exists(path) && !QFile::remove(path))
        throw Error("The file could not be replaced: " + path.toStdString());
    if (!QFile::rename(part->fileName(), path))
        throw Error("The file could not be written: " + path.toStdString());
}

QString Workbook::saveAndOpen(QSettings& settings, const QString& caption)
{
    const QString saved = writingInto(QDir::cleanPath(exportFolder(settings)), QString(),
                                      [&] { return saveIntoExportFolder(settings, caption); });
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

QString Workbook::saveIntoExportFolder(QSettings& settings, const QString& caption)
{
    const QString folder = cleanExportFolder(settings);
    const QString base = exportBase(caption);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const std::unique_ptr<QTemporaryFile> part = writePart(folder, base);
    // A name is claimed by creating it exclusively, and only then is the
    // workbook moved over the claim: another export in the same second
    // (another window or copy of the program) moves on to the next suffix
    // and neither ever writes over the other's file. QFile::rename alone
    // does not do: when its rename fails because the name was taken in
    // between, it falls back to copying over that file.
    QString saved;
    for (int k = 1; k <= 1000 && saved.isEmpty(); ++k) {
        const QString name = base + QLatin1Char('_') + stamp + (k > 1 ? QStringLiteral("_%1").arg(k) : QString())
            + QStringLiteral(".xlsx");
        const QString path = folder + QLatin1Char('/') + name;
        QFile claim(path);
        if (!claim.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        claim.close();
        std::error_code failed;
        std::filesystem::rename(std::filesystem::path(part->fileName().toStdU16String()),
                                std::filesystem::path(path.toStdU16String()), failed);
        if (failed) {
            QFile::remove(path);
            throw Error("The file could not be written: " + path.toStdString());
        }
        part->setAutoRemove(false);
        saved = path;
    }
    if (saved.isEmpty())
        throw Error("No free file name for the export in " + folder.toStdString());
    return saved;
}

} // namespace excel

#pragma once
// What the data-layer benchmarks share: the bare engine next to which they
// time the layer (plain Qt SQL on a connection of its own to the same
// database, opened by the layer only so that SQLite knows the program's
// collation and functions), the program's order of a bare statement, the
// layer's reading of a list's first rows, the bare writing of an export's
// cells (libxlsxwriter), and the timing of one step.
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/excel/Workbook.h"

#include <QElapsedTimer>
#include <QFile>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

#include <malloc.h>
#include <sys/resource.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace bench {

[[noreturn]] inline void fail(const QSqlQuery& q, const char* what)
{
    throw std::runtime_error(std::string(what) + ": " + q.lastError().text().toStdString());
}

// PostgreSQL plans a freshly seeded table from its statistics: gather them
// before timing (SQLite plans without).
inline void analyze(const QSqlDatabase& db, const QStringList& tables)
{
    QSqlQuery q(db);
    for (const QString& t : tables)
        if (!q.exec(QStringLiteral("ANALYZE ") + t))
            fail(q, "analyze");
}

// Up to `n` rows of an executed statement, every column read; the rows read.
inline int readColumns(QSqlQuery& q, int n)
{
    int read = 0;
    // Read once: on PostgreSQL the record asks the server for its tables.
    const int columns = q.record().count();
    while (read < n && q.next()) {
        for (int c = 0; c < columns; ++c)
            (void)q.value(c);
        ++read;
    }
    return read;
}

// Runs `sql` bound with `binds` in order (without values, as written: FETCH
// cannot be prepared) and reads up to `n` rows, every column; the rows read.
inline int readStatement(QSqlDatabase db, const QString& sql, const QVariantList& binds, int n)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (binds.isEmpty()) {
        if (!q.exec(sql))
            fail(q, "exec");
    } else {
        if (!q.prepare(sql))
            fail(q, "prepare");
        for (int i = 0; i < binds.size(); ++i)
            q.bindValue(i, binds[i]);
        if (!q.exec())
            fail(q, "exec");
    }
    return readColumns(q, n);
}

// `sql` ordered as the program orders it on `engine`: on PostgreSQL an
// ORDER BY term without a placement of its own gets NULLS FIRST (ascending)
// or NULLS LAST (descending) unless it orders by a key, so that NULLs sort
// where SQLite puts them (db::compileSql, which writes the program's
// statements). A bare statement ordered otherwise cannot walk the program's
// indexes, which are built in that order, and sorts the whole table.
inline QString programOrder(const QString& sql, db::Engine engine, const db::Catalog* catalog)
{
    return db::compileSql(sql, engine, catalog).text;
}

class Bare {
public:
    explicit Bare(const db::ConnectionSettings& cs) { conn_.open(cs); }
    QSqlDatabase db() const { return conn_.database(); }

    // The statement's first `n` rows, every column read. On PostgreSQL
    // through a server-side cursor, as the layer reads lists there (a
    // streamed statement is planned for all its rows, so an ordered list is
    // sorted whole before the first row comes); the bench's own values are
    // written into its text.
    int firstRows(const QString& sql, const QVariantList& binds, int n)
    {
        if (conn_.engine() == db::Engine::PostgreSQL && n > 1) {
            QString text = sql;
            for (const QVariant& b : binds)
                text.replace(text.indexOf(QLatin1Char('?')), 1,
                             QLatin1Char('\'') + b.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''));
            QSqlQuery c(db());
            db().transaction();
            if (!c.exec(QStringLiteral("DECLARE bare_list NO SCROLL CURSOR FOR ") + text))
                fail(c, "declare");
            const int read = readRows(QStringLiteral("FETCH FORWARD %1 FROM bare_list").arg(n), {}, n);
            db().rollback();
            return read;
        }
        return readRows(sql, binds, n);
    }

private:
    int readRows(const QString& sql, const QVariantList& binds, int n)
    {
        return readStatement(db(), sql, binds, n);
    }

    db::Connection conn_;
};

// The rows of one statement read forward beside another's on the same bare
// connection, as the layer walks a list beside a second read: on PostgreSQL
// through a server-side cursor fetched in batches inside the caller's
// transaction (a streamed statement ends when its connection runs the next
// one), on SQLite through a forward-only statement.
class BareRows {
public:
    BareRows(QSqlDatabase db, const QString& sql, bool pg) : q_(db), fetch_(db), pg_(pg)
    {
        if (!pg_) {
            q_.setForwardOnly(true);
            if (!q_.exec(sql))
                fail(q_, "rows");
            return;
        }
        static int cursors = 0;
        name_ = QStringLiteral("bare_rows%1").arg(++cursors);
        if (!q_.exec(QStringLiteral("DECLARE ") + name_ + QStringLiteral(" NO SCROLL CURSOR FOR ") + sql))
            fail(q_, "declare");
    }
    bool next()
    {
        if (!pg_)
            return q_.next();
        if (fetch_.next())
            return true;
        if (done_)
            return false;
        // A batch is read whole, so the other cursor's next batch may run.
        if (!fetch_.exec(QStringLiteral("FETCH FORWARD 2000 FROM ") + name_))
            fail(fetch_, "fetch");
        done_ = fetch_.size() < 2000;
        return fetch_.next();
    }
    QVariant value(int column) const { return pg_ ? fetch_.value(column) : q_.value(column); }
    // The columns of the rows, once a row is read.
    int columns() const { return pg_ ? fetch_.record().count() : q_.record().count(); }

private:
    QSqlQuery q_, fetch_;
    bool pg_;
    bool done_ = false;
    QString name_;
};

// The bare side of an export's writing: libxlsxwriter writing cells straight
// to a file, as plain as the library allows (one format per look, made when
// first used; rows and columns from 1, as the program counts them). An export
// bench may write its own cells through it, or a sheet's cells through
// writeCells below. Streamed, the library holds one row at a time (its
// constant-memory mode): rows go in order, each written once.
class BareXlsx {
public:
    // `streamed`: libxlsxwriter's constant memory, each row going to the
    // file once the next one begins (rows, heights and merged blocks written
    // in row order).
    explicit BareXlsx(const QString& path, const QString& sheet = QString(), bool streamed = false)
        : wb_(open(path, streamed))
    {
        if (!wb_)
            throw std::runtime_error("bare xlsx: the workbook could not be created");
        ws_ = workbook_add_worksheet(wb_, sheet.isEmpty() ? nullptr : sheet.toUtf8().constData());
    }
    ~BareXlsx()
    {
        if (wb_)
            workbook_close(wb_);
    }
    BareXlsx(const BareXlsx&) = delete;
    BareXlsx& operator=(const BareXlsx&) = delete;

    lxw_worksheet* sheet() const { return ws_; }

    // The format of a look (nullptr for the default one), made once.
    lxw_format* format(const excel::CellStyle& look)
    {
        if (look == excel::CellStyle())
            return nullptr;
        for (const auto& [known, f] : formats_)
            if (known == look)
                return f;
        lxw_format* f = workbook_add_format(wb_);
        if (!look.numberFormat.isEmpty())
            format_set_num_format(f, look.numberFormat.toUtf8().constData());
        if (!look.fontName.isEmpty())
            format_set_font_name(f, look.fontName.toUtf8().constData());
        if (look.fontSize > 0)
            format_set_font_size(f, look.fontSize);
        if (look.bold)
            format_set_bold(f);
        if (look.italic)
            format_set_italic(f);
        if (look.fontRgb >= 0)
            format_set_font_color(f, lxw_color_t(look.fontRgb));
        if (look.fillRgb >= 0) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_fg_color(f, lxw_color_t(look.fillRgb));
        }
        const auto side = [](excel::Line l) -> uint8_t {
            switch (l) {
            case excel::Line::None: return LXW_BORDER_NONE;
            case excel::Line::Thin: return LXW_BORDER_THIN;
            case excel::Line::Medium: return LXW_BORDER_MEDIUM;
            case excel::Line::Thick: return LXW_BORDER_THICK;
            case excel::Line::Hair: return LXW_BORDER_HAIR;
            case excel::Line::Dashed: return LXW_BORDER_DASHED;
            case excel::Line::MediumDashed: return LXW_BORDER_MEDIUM_DASHED;
            case excel::Line::Dotted: return LXW_BORDER_DOTTED;
            case excel::Line::Double: return LXW_BORDER_DOUBLE;
            case excel::Line::DashDot: return LXW_BORDER_DASH_DOT;
            case excel::Line::DashDotDot: return LXW_BORDER_DASH_DOT_DOT;
            }
            return LXW_BORDER_NONE;
        };
        const auto border = [&](const excel::Side& s, void (*line)(lxw_format*, uint8_t),
                                 void (*color)(lxw_format*, lxw_color_t)) {
            if (s.line == excel::Line::None)
                return;
            line(f, side(s.line));
            if (s.rgb >= 0)
                color(f, lxw_color_t(s.rgb));
        };
        border(look.left, format_set_left, format_set_left_color);
        border(look.top, format_set_top, format_set_top_color);
        border(look.right, format_set_right, format_set_right_color);
        border(look.bottom, format_set_bottom, format_set_bottom_color);
        if (look.hAlign > 0) // Excel's values: 2 left, 3 centred, 4 right, ...
            format_set_align(f, look.hAlign == 2 ? LXW_ALIGN_LEFT : look.hAlign == 3 ? LXW_ALIGN_CENTER
                                     : look.hAlign == 4                   ? LXW_ALIGN_RIGHT
                                                                          : LXW_ALIGN_NONE);
        formats_.emplace_back(look, f);
        return f;
    }

    void text(int row, int col, const char* utf8, lxw_format* f = nullptr)
    {
        check(worksheet_write_string(ws_, lxw_row_t(row - 1), lxw_col_t(col - 1), utf8, f));
    }
    void number(int row, int col, double v, lxw_format* f = nullptr)
    {
        check(worksheet_write_number(ws_, lxw_row_t(row - 1), lxw_col_t(col - 1), v, f));
    }
    void blank(int row, int col, lxw_format* f)
    {
        check(worksheet_write_blank(ws_, lxw_row_t(row - 1), lxw_col_t(col - 1), f));
    }
    void boolean(int row, int col, bool v, lxw_format* f = nullptr)
    {
        check(worksheet_write_boolean(ws_, lxw_row_t(row - 1), lxw_col_t(col - 1), v ? 1 : 0, f));
    }
    void width(int col, double characters)
    {
        check(worksheet_set_column(ws_, lxw_col_t(col - 1), lxw_col_t(col - 1), characters, nullptr));
    }
    void height(int row, double points) { check(worksheet_set_row(ws_, lxw_row_t(row - 1), points, nullptr)); }
    void merge(const excel::Area& a, lxw_format* f)
    {
        check(worksheet_merge_range(ws_, lxw_row_t(a.row1 - 1), lxw_col_t(a.col1 - 1), lxw_row_t(a.row2 - 1),
                                    lxw_col_t(a.col2 - 1), "", f));
    }
    // Writes the file; throws when the library refused anything.
    void close()
    {
        const lxw_error e = workbook_close(wb_);
        wb_ = nullptr;
        if (e != LXW_NO_ERROR || failed_ != LXW_NO_ERROR)
            throw std::runtime_error(std::string("bare xlsx: ") + lxw_strerror(e != LXW_NO_ERROR ? e : failed_));
    }

private:
    static lxw_workbook* open(const QString& path, bool streamed)
    {
        lxw_workbook_options options{};
        options.constant_memory = streamed ? LXW_TRUE : LXW_FALSE;
        return workbook_new_opt(QFile::encodeName(path).constData(), &options);
    }
    void check(lxw_error e)
    {
        if (e != LXW_NO_ERROR && failed_ == LXW_NO_ERROR)
            failed_ = e;
    }
    lxw_workbook* wb_;
    lxw_worksheet* ws_ = nullptr;
    lxw_error failed_ = LXW_NO_ERROR;
    std::vector<std::pair<excel::CellStyle, lxw_format*>> formats_;
};

// The cells of a sheet the program wrote, as plain values (texts already
// UTF-8, dates as serial numbers) with their looks, its column widths, row
// heights and merged blocks: taken before the clock, so that the bare side
// writes exactly the program's cells and pays only their writing.
struct SheetCells {
    struct Cell {
        int row = 0, col = 0;
        excel::Sheet::Type type = excel::Sheet::Empty;
        QByteArray text;
        double number = 0;
        int look = -1; // index in looks; -1 the default look
    };
    QString name;
    std::vector<Cell> cells; // row by row
    std::vector<excel::CellStyle> looks;
    std::vector<std::pair<int, double>> widths, heights;
    std::vector<excel::Area> merges;
    int lastRow = 0;
};

inline SheetCells cellsOf(const excel::Sheet& s)
{
    SheetCells out;
    out.name = s.name();
    out.lastRow = s.lastRow();
    // By the program's style (its table's entry) and the date kind (0 none,
    // 1 a day, 2 a day and time: a date under no number format of its own
    // shows as the program shows it).
    std::map<std::pair<const excel::CellStyle*, int>, int> looks;
    const auto lookOf = [&](const excel::CellStyle& st, int dateKind) {
        if (dateKind == 0 && st == excel::CellStyle())
            return -1;
        const auto [at, added] = looks.emplace(std::make_pair(&st, dateKind), int(out.looks.size()));
        if (added) {
            out.looks.push_back(st);
            if (dateKind > 0)
                out.looks.back().numberFormat = dateKind == 1 ? QStringLiteral("dd/mm/yyyy")
                                                              : QStringLiteral("dd/mm/yyyy hh:mm:ss");
        }
        return at->second;
    };
    const QDate epoch(1899, 12, 30);
    const int columns = s.lastColumn();
    for (int r = 1; r <= out.lastRow; ++r) {
        if (s.rowHeight(r) != excel::kDefaultRowHeight)
            out.heights.emplace_back(r, s.rowHeight(r));
        for (int c = 1; c <= columns; ++c) {
            if (!s.hasCell(r, c))
                continue;
            SheetCells::Cell cell;
            cell.row = r;
            cell.col = c;
            const excel::CellStyle& st = s.style(r, c);
            cell.look = lookOf(st, 0);
            const QVariant v = s.value(r, c);
            switch (v.userType()) {
            case QMetaType::QString:
                cell.type = excel::Sheet::Text;
                cell.text = v.toString().toUtf8();
                break;
            case QMetaType::Double:
                cell.type = excel::Sheet::Number;
                cell.number = v.toDouble();
                break;
            case QMetaType::Bool:
                cell.type = excel::Sheet::Bool;
                cell.number = v.toBool();
                break;
            case QMetaType::QDateTime: {
                const QDateTime d = v.toDateTime();
                cell.type = excel::Sheet::Date;
                cell.number = double(epoch.daysTo(d.date())) + d.time().msecsSinceStartOfDay() / 86400000.0;
                if (st.numberFormat.isEmpty() || st.numberFormat == QLatin1String("@"))
                    cell.look = lookOf(st, d.time() == QTime(0, 0) ? 1 : 2);
                break;
            }
            default:
                break; // a styled blank
            }
            out.cells.push_back(std::move(cell));
        }
    }
    for (int c = 1; c <= columns; ++c)
        if (s.columnWidth(c) != excel::kDefaultColumnWidth)
            out.widths.emplace_back(c, s.columnWidth(c));
    out.merges = s.merges();
    return out;
}

// Writes `cells` to `path` through libxlsxwriter; the last row written.
// `streamed` (the default): in constant memory, as the program's exports
// stream their rows.
inline int writeCells(const QString& path, const SheetCells& cells, bool streamed = true)
{
    BareXlsx x(path, cells.name, streamed);
    std::vector<lxw_format*> formats;
    for (const excel::CellStyle& look : cells.looks)
        formats.push_back(x.format(look));
    const auto format = [&](int look) { return look < 0 ? nullptr : formats[size_t(look)]; };
    for (const auto& [c, w] : cells.widths)
        x.width(c, w);
    // Streamed, a row's height and the merged blocks it begins go with it.
    std::vector<std::pair<int, double>> heights = cells.heights;
    std::vector<excel::Area> merges = cells.merges;
    std::sort(merges.begin(), merges.end(), [](const excel::Area& a, const excel::Area& b) { return a.row1 < b.row1; });
    size_t nextHeight = 0, nextMerge = 0;
    const auto upTo = [&](int row) {
        for (; nextHeight < heights.size() && heights[nextHeight].first <= row; ++nextHeight)
            x.height(heights[nextHeight].first, heights[nextHeight].second);
        for (; nextMerge < merges.size() && merges[nextMerge].row1 <= row; ++nextMerge)
            x.merge(merges[nextMerge], nullptr);
    };
    if (!streamed)
        upTo(std::numeric_limits<int>::max());
    int last = 0;
    for (const SheetCells::Cell& c : cells.cells) {
        if (streamed)
            upTo(c.row);
        switch (c.type) {
        case excel::Sheet::Text:
            x.text(c.row, c.col, c.text.constData(), format(c.look));
            break;
        case excel::Sheet::Number:
        case excel::Sheet::Date:
            x.number(c.row, c.col, c.number, format(c.look));
            break;
        case excel::Sheet::Bool:
            x.boolean(c.row, c.col, c.number != 0, format(c.look));
            break;
        case excel::Sheet::Empty:
            x.blank(c.row, c.col, format(c.look));
            break;
        }
        last = c.row;
    }
    upTo(std::numeric_limits<int>::max());
    x.close();
    return last;
}

// The resident memory now, in MB (Linux's VmRSS).
inline double residentMb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0; // in kB
    return 0;
}

// The peak of the process's resident memory since it started, in MB.
inline double processPeakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0; // in kB on Linux
}

// The peak of the resident memory while one side runs: sampled every
// millisecond from its start to stop().
class PeakSampler {
public:
    PeakSampler()
        : thread_([this] {
              while (!stop_) {
                  peak_ = std::max(peak_.load(), residentMb());
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          })
    {
    }
    ~PeakSampler()
    {
        if (thread_.joinable())
            stop();
    }
    double stop()
    {
        stop_ = true;
        thread_.join();
        return std::max(peak_.load(), residentMb());
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<double> peak_{0};
    std::thread thread_;
};

// The growth of the process's resident memory over one step, measured
// inside the process: the heap freed before it is given back (malloc_trim),
// Linux's peak (VmHWM) is reset to the resident size through
// /proc/self/clear_refs, and stop() answers the peak since less the
// resident size it started from, in MB. Every allocation of the step
// counts, however briefly it was held; no sampling misses a spike.
class ResidentGrowth {
public:
    ResidentGrowth()
    {
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        start_ = statusMb("VmRSS:");
    }
    double stop() const { return statusMb("VmHWM:") - start_; }

    static double statusMb(const char* key)
    {
        std::ifstream status("/proc/self/status");
        const std::string k(key);
        for (std::string line; std::getline(status, line);)
            if (line.rfind(k, 0) == 0)
                return std::atof(line.c_str() + k.size()) / 1024.0; // in kB
        return 0;
    }

private:
    double start_ = 0;
};

// Every row of `sql` (the values written in: withValues), every column read
// (its first `columns` where given), as the layer walks a list to its end
// (BareRows); the rows read.
inline int readWhole(QSqlDatabase db, const QString& sql, bool pg, int columns = -1)
{
    if (pg)
        db.transaction();
    int rows = 0;
    {
        BareRows b(db, sql, pg);
        while (b.next()) {
            if (columns < 0)
                columns = b.columns();
            for (int c = 0; c < columns; ++c)
                (void)b.value(c);
            ++rows;
        }
    }
    if (pg)
        db.rollback();
    return rows;
}

// The last row each side wrote (1-based), so a side that stops short shows.
inline void reportRows(int layer, int bare)
{
    std::printf("  %-28s %12d %12d%s\n", "last row written", layer, bare, layer == bare ? "" : "  DIFFERENT");
    std::fflush(stdout);
}

// The peak resident memory of one side and the other, in MB.
inline void reportPeak(const char* what, double layer, double bare)
{
    std::printf("  %-28s %9.0f MB %9.0f MB %7.2fx\n", what, layer, bare, layer / std::max(bare, 1e-6));
    std::fflush(stdout);
}

// The statement of `q` with its values written in, for the engine's plan.
// `sql` (the text of `q` unless given) with the values of `q` written in.
inline QString withValues(db::Query& q, db::Engine engine, const QString& sql = QString())
{
    const db::CompiledSql c = db::compileSql(sql.isEmpty() ? q.sqlText() : sql, engine);
    QString text = c.text;
    for (const QString& p : c.params) {
        const QVariant v = q.paramByName(p).value;
        const QString literal = v.userType() == QMetaType::QDate ? QStringLiteral("'") + db::isoDate(v.toDate()) + QStringLiteral("'")
            : v.userType() == QMetaType::Int                     ? v.toString()
                                                                 : QStringLiteral("'") + v.toString() + QStringLiteral("'");
        text.replace(text.indexOf(u'?'), 1, literal);
    }
    return text;
}

// The engine's plan of `sql` (its values written in), one line a step.
inline void printPlan(const QSqlDatabase& db, bool pg, const QString& sql)
{
    QSqlQuery e(db);
    if (!e.exec((pg ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + sql))
        fail(e, "explain");
    std::printf("  plan:\n");
    while (e.next())
        std::printf("    %s\n", qPrintable(e.value(pg ? 0 : 3).toString()));
}

// Milliseconds that `work` took.
inline double timed(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

// The CPU time this process has used, in ms: on a busy machine the wall
// time of either side also holds what other processes took (the server's
// work is in neither).
inline double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Times `work`, keeping in `growth` the largest growth of the process's
// resident memory a run of it made (ResidentGrowth): a later run may reuse
// what an earlier one left resident.
inline double timedGrowth(double& growth, const std::function<void()>& work)
{
    const ResidentGrowth g;
    const double t = timed(work);
    growth = std::max(growth, g.stop());
    return t;
}

// The layer's side: a list opened and its first `n` rows read, every column.
inline void readFirst(db::Query& q, int n)
{
    for (int i = 0; i < n && !q.eof(); ++i) {
        q.moveTo(i);
        for (int c = 0; c < q.fieldCount(); ++c)
            (void)q.field(c).value();
    }
}

// One timed line beside the bare engine: the medians and their ratio.
inline void reportRatio(const char* what, const std::vector<double>& layer, const std::vector<double>& bare)
{
    std::vector<double> l = layer, b = bare;
    std::sort(l.begin(), l.end());
    std::sort(b.begin(), b.end());
    const double ml = l.empty() ? 0 : l[l.size() / 2], mb = b.empty() ? 0 : b[b.size() / 2];
    std::printf("  %-28s %9.2f ms %9.2f ms %7.2fx\n", what, ml, mb, ml / std::max(mb, 1e-6));
    std::fflush(stdout);
}

// An export timed beside its bare side: `program` runs what the screen's
// button runs (streamed where the button streams) and `bare` reads the same
// rows and writes the same cells streamed (writeCells with `streamed`); each
// answers the last row it wrote. Each side's time and the growth of the
// process's resident memory (ResidentGrowth), a warm-up first when more
// than one run is asked for.
struct ExportFigures {
    std::vector<double> program, bare, programGrowth, bareGrowth, programCpu, bareCpu;
    int programRows = 0, bareRows = 0;

    // The lines of the figures, and a closing "RESULT" line naming `what`.
    void report(const char* engine, const char* what) const
    {
        reportRows(programRows, bareRows);
        reportRatio("workbook written and saved", program, bare);
        reportRatio("CPU time of this process", programCpu, bareCpu);
        // The largest growth of the runs: a later run may reuse what an
        // earlier one left resident.
        const double gp = *std::max_element(programGrowth.begin(), programGrowth.end());
        const double gb = *std::max_element(bareGrowth.begin(), bareGrowth.end());
        reportPeak("process growth (VmHWM)", gp, gb);
        std::vector<double> p = program, b = bare;
        std::sort(p.begin(), p.end());
        std::sort(b.begin(), b.end());
        const double mp = p[p.size() / 2], mb = b[b.size() / 2];
        std::vector<double> pc = programCpu, bc = bareCpu;
        std::sort(pc.begin(), pc.end());
        std::sort(bc.begin(), bc.end());
        const double cp = pc[pc.size() / 2], cb = bc[bc.size() / 2];
        std::printf("RESULT %s %s: growth %.0f MB (bare %.0f MB), program %.0f ms, bare %.0f ms, ratio %.2fx "
                    "(CPU %.2fx)\n",
                    engine, what, gp, gb, mp, mb, mp / std::max(mb, 1e-6), cp / std::max(cb, 1e-6));
        std::fflush(stdout);
    }
};

// The program's side of an export as its screen's button writes it: a
// screen made ready by `prepare`, its Excel button pressed, the workbook it
// saved dropped; answers `lastRow`, the last row of the cells it writes.
template <class Screen>
int exportByButton(const std::function<void(Screen&)>& prepare, int lastRow)
{
    Screen x;
    prepare(x);
    x.SB_ExcelClick();
    if (x.ArquivoExcel.isEmpty())
        throw std::runtime_error("export: no workbook saved");
    QFile::remove(x.ArquivoExcel);
    return lastRow;
}

// The cells a screen's export writes, its sheet built whole by `write`
// (before the clock, for the bare side).
template <class Screen>
SheetCells cellsWritten(const std::function<void(Screen&)>& prepare,
                        const std::function<void(Screen&, excel::Sheet&)>& write)
{
    Screen x;
    prepare(x);
    excel::Workbook book;
    write(x, book.activeSheet());
    return cellsOf(book.activeSheet());
}

inline ExportFigures timeExport(int runs, const std::function<int()>& program, const std::function<int()>& bare)
{
    ExportFigures f;
    const int rounds = runs > 1 ? runs + 1 : 1;
    for (int run = 0; run < rounds; ++run) {
        {
            const ResidentGrowth growth;
            const double cpu = cpuMs();
            f.program.push_back(timed([&] { f.programRows = program(); }));
            f.programCpu.push_back(cpuMs() - cpu);
            f.programGrowth.push_back(growth.stop());
        }
        {
            const ResidentGrowth growth;
            const double cpu = cpuMs();
            f.bare.push_back(timed([&] { f.bareRows = bare(); }));
            f.bareCpu.push_back(cpuMs() - cpu);
            f.bareGrowth.push_back(growth.stop());
        }
    }
    if (rounds > 1)
        for (auto* v : {&f.program, &f.bare, &f.programGrowth, &f.bareGrowth, &f.programCpu, &f.bareCpu})
            v->erase(v->begin());
    return f;
}

// Every row of `sql` read, every column (the bare side of an export's reads).
inline void readAll(QSqlQuery& q, const char* what)
{
    if (!q.exec())
        throw std::runtime_error(std::string(what) + ": " + q.lastError().text().toStdString());
    const int columns = q.record().count();
    while (q.next())
        for (int k = 0; k < columns; ++k)
            (void)q.value(k);
}

// The statement `text` as the engine runs it (compiled as the program
// compiles it for `q`'s connection, its order the program's), bound with the
// values of `q`'s parameters in order.
inline QSqlQuery prepared(QSqlDatabase db, db::Query& q, const QString& text, db::Engine engine)
{
    const db::CompiledSql c = db::compileSql(text, engine, q.connection() ? q.connection()->catalog() : nullptr);
    QSqlQuery b(db);
    b.setForwardOnly(true);
    if (!b.prepare(c.text))
        fail(b, "prepare");
    for (int k = 0; k < c.params.size(); ++k)
        b.bindValue(k, q.paramByName(c.params[k]).value);
    return b;
}

// The bare side of an export whose cells are known: the statement `text`
// with the values of `q` read through plain Qt SQL, every column of every
// row, then `cells` streamed through libxlsxwriter (writeCells); the last
// row written.
inline int readThenWrite(QSqlDatabase db, db::Query& q, const QString& text, db::Engine engine, const QString& path,
                         const SheetCells& cells)
{
    QSqlQuery b = prepared(db, q, text, engine);
    readAll(b, "export");
    return writeCells(path, cells);
}

// Every row and column of the statement `sql` bound with `binds` in order,
// on the bare engine; the rows read.
inline int allRows(QSqlDatabase db, const QString& sql, const QVariantList& binds)
{
    return readStatement(db, sql, binds, std::numeric_limits<int>::max());
}

// A period search through the layer (written by `build`, opened, its first
// 200 rows read, then counted by db::countRows) beside the same statement
// with LIMIT 200 and its COUNT(*) on the bare engine: medians of `runs` runs
// after a warm-up. The query stays open after the last run.
struct SearchFigures {
    std::vector<double> first, count, bareFirst, bareCount;
    int read = 0, counted = 0, bareRead = 0, bareCounted = 0;

    // The rows and counts on both sides, then the two timed lines.
    void report(const char* title) const
    {
        std::printf("%s: rows read %d / %d, counted %d / %d\n", title, read, bareRead, counted, bareCounted);
        reportRatio("first 200 rows", first, bareFirst);
        reportRatio("count", count, bareCount);
    }
};

inline SearchFigures timeSearch(db::Query& q, Bare& bare, db::Engine engine, int runs,
                                const std::function<void()>& build)
{
    SearchFigures f;
    for (int run = 0; run <= runs; ++run) {
        const double p = timed([&] {
            build();
            q.open();
            readFirst(q, 200);
        });
        f.read = q.fetchedCount();
        const double n = timed([&] { f.counted = db::countRows(q); });
        db::ParamList values;
        const QString sub = db::statementOf(q, values);
        const QString text = q.sqlText();
        const double bp = timed([&] {
            QSqlQuery b = prepared(bare.db(), q, text + QStringLiteral(" LIMIT 200"), engine);
            if (!b.exec())
                fail(b, "first rows");
            const int columns = b.record().count();
            f.bareRead = 0;
            while (b.next()) {
                for (int k = 0; k < columns; ++k)
                    (void)b.value(k);
                ++f.bareRead;
            }
        });
        const double bn = timed([&] {
            QSqlQuery b = prepared(bare.db(), q, QStringLiteral("SELECT COUNT(*) FROM (\n") + sub
                                                        + QStringLiteral("\n) counted"), engine);
            if (!b.exec() || !b.next())
                fail(b, "count");
            f.bareCounted = b.value(0).toInt();
        });
        if (run > 0) {
            f.first.push_back(p);
            f.count.push_back(n);
            f.bareFirst.push_back(bp);
            f.bareCount.push_back(bn);
        }
        if (run < runs)
            q.close();
    }
    return f;
}

// The bare reads of an export over the list `q`: its own statement, then
// each of `over` with ":keys" standing for its `key` column (a sub-select of
// its statement), every row and column read.
inline void readOverList(QSqlDatabase db, db::Query& q, const QString& key, const QStringList& over)
{
    db::ParamList values;
    const QString keys = QStringLiteral("SELECT ") + key + QStringLiteral(" FROM (") + db::statementOf(q, values)
        + QStringLiteral(") lst");
    QStringList all{q.sqlText()};
    for (QString sql : over)
        all << sql.replace(QStringLiteral(":keys"), keys);
    for (const QString& sql : all) {
        QSqlQuery b = prepared(db, q, sql, q.connection()->engine());
        readAll(b, "export");
    }
}

// The periods an export bench writes: a year (2021), and with --ten-years
// also the ten years 2016 to 2025.
struct ExportPeriod {
    const char* name;
    QDate from, to;
};
inline std::vector<ExportPeriod> exportPeriods(const QStringList& arguments)
{
    std::vector<ExportPeriod> p{{"a year (2021)", QDate(2021, 1, 1), QDate(2021, 12, 31)}};
    if (arguments.contains(QStringLiteral("--ten-years")))
        p.push_back({"ten years (2016-2025)", QDate(2016, 1, 1), QDate(2025, 12, 31)});
    return p;
}

} // namespace bench

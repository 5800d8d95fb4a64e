#pragma once
// The bare side of the P/L batches (masters and processes) as a hand-written
// program would take it: the list read once, then one plain statement per
// kind of row over the list's keys written into its text, every column of
// every row read, and the money added up per key by its currency and
// whether it is settled. No data layer, no batches: what the program's side
// reads, with nothing of its own machinery.
#include "BareSql.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <functional>

namespace bench::pl {

// The keys as the text of an IN list ("NULL" for none, which picks no row).
inline QString keyList(const QList<qint64>& keys)
{
    if (keys.isEmpty())
        return QStringLiteral("NULL");
    QStringList t;
    t.reserve(keys.size());
    for (qint64 k : keys)
        t << QString::number(k);
    return t.join(u',');
}

// Runs `sql` with ":keys" standing for `keys`, every column of every row
// read before `row` sees it.
inline void eachRow(QSqlDatabase db, const QString& sql, const QList<qint64>& keys,
                    const std::function<void(const QSqlQuery&)>& row)
{
    QSqlQuery b(db);
    b.setForwardOnly(true);
    if (!b.exec(QString(sql).replace(QStringLiteral(":keys"), keyList(keys))))
        fail(b, "read");
    const int columns = b.record().count();
    while (b.next()) {
        for (int k = 0; k < columns; ++k)
            (void)b.value(k);
        row(b);
    }
}

// The sums of one group of money lines: the original and the open amount by
// currency (local, dollar, other) and what was settled.
struct Sums {
    double original[3] = {0, 0, 0};
    double open[3] = {0, 0, 0};
    double settled = 0;

    // One line: its value in `currency`, the local value settled (0 while
    // open).
    void add(double value, double paid, int currency, int local, int dollar)
    {
        if (value == 0)
            return;
        const int i = currency == local ? 0 : currency == dollar ? 1 : 2;
        original[i] += value;
        if (paid != 0)
            settled += paid;
        else
            open[i] += value;
    }
};

// The 14 slots of `prefix` as columns: value, paid local value, currency,
// side, in that order.
inline QString slotColumns(const QString& prefix)
{
    QStringList c;
    for (int n = 1; n <= 14; ++n)
        for (const char* field : {"VlrOri", "Reais", "Md", "Pgto"})
            c << prefix + QStringLiteral("_Tx") + QString::number(n) + QLatin1String(field);
    return c.join(QStringLiteral(", "));
}

// The slots of a row read by `eachRow` from column `first` on, each handed
// to `line` as value, paid, currency, side.
inline void eachSlot(const QSqlQuery& q, int first,
                     const std::function<void(double, double, int, const QString&)>& line)
{
    for (int n = 0, i = first; n < 14; ++n, i += 4)
        line(q.value(i).toDouble(), q.value(i + 1).toDouble(), q.value(i + 2).toInt(), q.value(i + 3).toString());
}

// The list's statement as the program runs it, every column of every row
// read; the values of its column `key` in order.
inline QList<qint64> listKeys(QSqlDatabase db, db::Query& q, const QString& key)
{
    QSqlQuery b = prepared(db, q, q.sqlText(), q.connection()->engine());
    if (!b.exec())
        fail(b, "list");
    const int columns = b.record().count(), k = b.record().indexOf(key);
    QList<qint64> keys;
    while (b.next()) {
        for (int c = 0; c < columns; ++c)
            (void)b.value(c);
        keys << b.value(k).toLongLong();
    }
    return keys;
}

// The invoices whose `column` is among `keys`, joined with their settlement,
// each handed to `invoice` as its key, its total and the local value it was
// settled at (0 while unsettled).
inline void eachInvoice(QSqlDatabase db, const QString& column, const QList<qint64>& keys,
                        const std::function<void(qint64, double, double)>& invoice)
{
    eachRow(db,
            QStringLiteral("SELECT %1, Inv_InvoiceTot, Inv_Moeda, Inv_NumeroInvoice, Ipg_DtPagamento, Ipg_TaxaMoeda "
                           "FROM S_Invoice LEFT OUTER JOIN S_InvoicePgto ON Inv_CodPgto = Ipg_Codigo "
                           "WHERE %1 IN (:keys) ORDER BY %1, Inv_Codigo")
                .arg(column),
            keys, [&](const QSqlQuery& q) {
                const double total = q.value(1).toDouble(), rate = q.value(5).toDouble();
                invoice(q.value(0).toLongLong(), total, rate > 0 && !q.value(4).isNull() ? rate * total : 0);
            });
}

// The program's side: a screen made ready by `prepare`, its Excel button
// pressed, the workbook it saved kept at `saved` (the one kept before
// removed) to be read back once the clock stops.
template <class Screen>
int pressKeeping(QString& saved, const std::function<void(Screen&)>& prepare)
{
    QFile::remove(saved);
    Screen x;
    prepare(x);
    x.SB_ExcelClick();
    saved = x.ArquivoExcel;
    return 0;
}

// The last row of the first sheet of the workbook saved at `path` (0 when it
// cannot be read): what the program's side wrote, read after the clock.
inline int savedLastRow(const QString& path)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
    if (!unzip.waitForFinished(60000))
        return 0;
    const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
    static const QRegularExpression row(QStringLiteral("<row r=\"(\\d+)\""));
    int last = 0;
    for (auto m = row.globalMatch(xml); m.hasNext();)
        last = std::max(last, m.next().captured(1).toInt());
    return last;
}

// The batch timed beside its bare side (bench::timeExport): `press` presses
// the button keeping its workbook at the path it is given (pressKeeping);
// the bare side adds up the list's rows by `addUp` (answering how many it
// added up, one sheet row each from `firstRow`) and streams `cells` to
// `path`. The rows the program wrote are read back from its file once the
// clock stops.
inline ExportFigures timeBatch(int runs, const std::function<int(QString&)>& press,
                               const std::function<int()>& addUp, const QString& path, const SheetCells& cells,
                               int firstRow)
{
    QString saved;
    ExportFigures f = timeExport(
        runs, [&] { return press(saved); },
        [&] {
            const int added = addUp();
            // The rows added up fill, unless the cells written stopped short.
            return std::min(writeCells(path, cells, true), firstRow - 1 + added);
        });
    f.programRows = savedLastRow(saved);
    QFile::remove(saved);
    return f;
}

} // namespace bench::pl

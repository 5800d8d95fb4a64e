// Benchmark (not a test): the country list over a large table, through the
// real screens (filter "Todos" ordered by name, the list, locate as you type),
// next to the bare engine doing the nearest same work.
//
//   bench_pais_list [--rows N] [--runs R] [--excel] [--pg "host=... port=... dbname=... user=..."]
//
// The PostgreSQL server may also be named by TRUCK_BENCH_PG; without one the
// run is on SQLite (a file in a temporary folder).
//
// First rows: from the click on "OK" to the list shown with its grid holding
// rows and its visible part painted. The bare reference runs the same
// statement with QSqlQuery and reads the first 200 rows.
// Locate: a name typed one character at a time into the list's edit; each
// keystroke moves the list to the first row that begins with the text. The
// first keystroke of a list also fetches the rows up to the match; the
// figures separate it. A text that matches nothing scans every row.
// Excel (with --excel): the whole list written and saved as a workbook by
// the list's button (its rows streamed to the file, as it writes them), with its growth of the
// process's resident memory (bench::ResidentGrowth); beside it the bare
// engine reading the list's statement and libxlsxwriter streaming its cells.
#include "BareSql.h"
#include "BenchSession.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/Modal.h"
#include "data/U_DM_Cad1.h"
#include "registrations/U_PaisPre.h"
#include "registrations/U_PaisProcura.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {


// Country-like names, deterministic, unique by their suffix.
QString nome(int i)
{
    static const char* const silabas[] = {"BA", "RE", "MI", "SO", "LA", "TU", "NE", "GO", "PA", "RI",
                                          "CO", "DA", "VE", "LU", "MO", "ZA", "QUI", "TRE", "SAN", "POR"};
    unsigned x = unsigned(i) * 2654435761u;
    QString n;
    for (int k = 0; k < 3; ++k) {
        n += QString::fromLatin1(silabas[x % 20]);
        x /= 20;
    }
    return n + QStringLiteral(" %1").arg(i, 6, 10, QLatin1Char('0'));
}

void seed(db::Connection& c, int rows)
{
    QSqlQuery q(c.database());
    c.begin();
    q.prepare(u"INSERT INTO Bandeira (Codigo, Pais, Capital, Pa_Sigla) VALUES (?, ?, ?, ?)"_s);
    for (int i = 1; i <= rows; ++i) {
        q.bindValue(0, i);
        q.bindValue(1, nome(i));
        q.bindValue(2, u"CAPITAL "_s + QString::number(i % 997));
        q.bindValue(3, QString(QChar('A' + i % 26)) + QChar('A' + (i / 26) % 26));
        q.exec();
    }
    c.commit();
}

struct Figures {
    std::vector<double> firstRows, bareFirstRows, firstKey, otherKeys, noMatch, excel, bareExcel;
    double excelGrowth = 0, bareExcelGrowth = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Options o(app.arguments());
    const int rows = o.rows;
    const int runs = o.runs;
    const QString& pg = o.pg;
    const bool withExcel = o.excel;

    Figures f;
    {
        bench::ScreenSession bs(pg, {21, 22, 23, 24});
        Session& session = bs.session();

        QElapsedTimer t;
        t.start();
        seed(session.connection(), rows);
        std::printf("engine %s, %d countries seeded in %.0f ms\n", bs.engine(), rows,
                    bench::ms(t.nsecsElapsed()));

        // The name typed: a row in the last tenth of the order, so that the
        // locate walks most of the list.
        QStringList nomes;
        {
            QSqlQuery q(session.connection().database());
            q.exec(u"SELECT Pais FROM Bandeira ORDER BY Pais"_s);
            while (q.next())
                nomes << q.value(0).toString();
        }
        const QString alvo = nomes.at(int(nomes.size() * 0.93));

        bench::Bare bare(session.connection().settings());
        QTemporaryDir pasta;
        ui::MessageRecorder messages;
        for (int run = 0; run < runs; ++run) {
            // Bare engine: the same statement, the first 200 rows read.
            {
                QElapsedTimer b;
                b.start();
                QSqlQuery q(session.connection().database());
                q.setForwardOnly(true);
                q.prepare(u"SELECT * from Bandeira where Codigo > 0 Order by Pais"_s);
                q.exec();
                int n = 0;
                while (n < 200 && q.next()) {
                    for (int c = 0; c < q.record().count(); ++c)
                        (void)q.value(c);
                    ++n;
                }
                f.bareFirstRows.push_back(bench::ms(b.nsecsElapsed()));
            }

            ui::ModalScript script;
            QElapsedTimer clock;
            script.add<TF_PaisProcura>([&](TF_PaisProcura& l) {
                // Shown: the grid holds rows and its visible part is painted.
                const int shown = l.DBGrid1->model()->rowCount();
                l.DBGrid1->resize(600, 400);
                (void)l.DBGrid1->viewport()->grab();
                f.firstRows.push_back(bench::ms(clock.nsecsElapsed()));
                if (shown == 0)
                    std::printf("the list showed no rows\n");

                for (int k = 1; k <= alvo.size(); ++k) {
                    QElapsedTimer key;
                    key.start();
                    l.Edit1->setText(alvo.left(k));
                    (k == 1 ? f.firstKey : f.otherKeys).push_back(bench::ms(key.nsecsElapsed()));
                }
                if (session.cad1().qyBandeira.fieldByName(u"Pais"_s).asString() != alvo)
                    std::printf("locate missed %s\n", qPrintable(alvo));
                QElapsedTimer miss;
                miss.start();
                l.Edit1->setText(u"ZZZZZ"_s);
                f.noMatch.push_back(bench::ms(miss.nsecsElapsed()));

                if (withExcel) {
                    f.excel.push_back(bench::timedGrowth(f.excelGrowth, [&] { l.SB_ExcelClick(); }));
                    // The bare side: the list's statement read whole and its
                    // cells (the title, the headings, three texts a row)
                    // streamed through libxlsxwriter.
                    f.bareExcel.push_back(bench::timedGrowth(f.bareExcelGrowth, [&] {
                        QSqlQuery q(bare.db());
                        q.setForwardOnly(true);
                        if (!q.exec(u"SELECT Pais, Pa_Sigla, Capital from Bandeira where Codigo > 0 Order by Pais"_s))
                            bench::fail(q, "excel");
                        bench::BareXlsx x(pasta.filePath(u"nua.xlsx"_s), QString(), true);
                        x.text(1, 1, l.windowTitle().toUtf8().constData());
                        int c = 0;
                        for (const char* t : {"País", "Sigla", "Capital"})
                            x.text(3, ++c, t);
                        int r = 3;
                        while (q.next()) {
                            ++r;
                            for (int k = 0; k < 3; ++k)
                                x.text(r, k + 1, q.value(k).toString().toUtf8().constData());
                        }
                        x.close();
                    }));
                }
                l.SB_CancelClick();
                return 0;
            });
            TF_PaisPre pre;
            pre.RG_Pesquisar->setItemIndex(2);
            pre.RG_PesquisarClick();
            pre.RG_Ordenar->setItemIndex(0);
            clock.start();
            pre.SB_OKClick();
        }
        if (messages.count() > 0)
            std::printf("messages shown: %d (last: %s)\n", messages.count(), qPrintable(messages.lastText()));
    }

    std::printf("runs: %d (medians)\n", runs);
    std::printf("first rows shown, list screens   %8.1f ms\n", bench::median(f.firstRows));
    std::printf("first 200 rows, bare engine      %8.1f ms   (ratio %.2f)\n", bench::median(f.bareFirstRows),
                bench::median(f.firstRows) / std::max(bench::median(f.bareFirstRows), 1e-9));
    std::printf("locate, first keystroke          %8.2f ms\n", bench::median(f.firstKey));
    std::printf("locate, further keystrokes       %8.2f ms   (max %.2f ms)\n", bench::median(f.otherKeys),
                f.otherKeys.empty() ? 0.0 : *std::max_element(f.otherKeys.begin(), f.otherKeys.end()));
    std::printf("locate, no match (all rows)      %8.2f ms\n", bench::median(f.noMatch));
    if (withExcel) {
        std::printf("Excel export of the whole list   %8.0f ms  +%.0f MB\n", bench::median(f.excel), f.excelGrowth);
        std::printf("the same cells streamed, bare    %8.0f ms  +%.0f MB   (ratio %.2f)\n",
                    bench::median(f.bareExcel), f.bareExcelGrowth,
                    bench::median(f.excel) / std::max(bench::median(f.bareExcel), 1e-9));
    }
    return 0;
}

// Benchmark (not a test): the service and dispatch cost lines per period on
// a seeded database of processes with their cost rows and open-ended costs.
//
//   bench_serv_custo_relat [--rows PROCESSES] [--runs R] [--year] [--pg "host=... port=... dbname=... user=..."]
//
// The PostgreSQL server may also be named by TRUCK_BENCH_PG; without one the
// run is on SQLite. PROCESSES (500,000 unless given), half services and half
// dispatches, are spread over eight years of entry dates; each has one cost
// row with one slot paid (the slot turns with the process) about a month
// after entry, and every fourth process one open-ended cost row.
//
// search     the filter's statement for one month of payment dates of the
//            services: its first 200 rows through the layer and its count
//            (db::countRows), beside the same statement and count run on
//            the bare engine
// plan       the engine's plan of that statement
// export     the Excel screen's button writing every listed process of the
//            month (with --year, a year) by line, every box ticked, streamed,
//            the open-ended rows read for each batch of the rows; beside the
//            bare engine reading the list and the open-ended rows whole and
//            libxlsxwriter writing the same cells streamed
//            (bench::timeExport)
#include "BareSql.h"
#include "BenchSession.h"
#include "TruckSeed.h"

#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/ui/RadioGroup.h"
#include "results/ResultPeriodoPL.h"
#include "results/U_ServCusto_RelatExcel.h"
#include "results/U_ServCusto_RelatPre.h"
#include "session/Session.h"
#include "data/U_DM_Truck.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QLabel>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using bench::timed;

namespace {

const QDate kInicioCustos(2018, 1, 1);

void semeiaCustos(db::Connection& c, int processos)
{
    QSqlDatabase db = c.database();
    const bool pg = c.engine() == db::Engine::PostgreSQL;
    const auto data = [pg](const QDate& d) { return pg ? QVariant(d) : QVariant(db::isoDate(d)); };
    const int dias = int(kInicioCustos.daysTo(QDate(2025, 12, 31)));
    const auto entrada = [&](int i) { return kInicioCustos.addDays(qint64(i) * 7919 % dias); };
    if (!db.transaction())
        throw std::runtime_error("seed: no transaction");
    QSqlQuery m(db);
    if (!m.exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Dolar, Mo_Local, Mo_Inativo) VALUES "
                u"(1, 'US$', 1, 0, 0), (2, 'EUR', 0, 0, 0), (3, 'R$', 0, 1, 0)"_s))
        bench::fail(m, "currencies");
    bench::insertBatched(db, u"S_Servico"_s,
                         {u"Sv_Codigo"_s, u"Sv_TipoParam"_s, u"Sv_Referencia"_s, u"Sv_Data"_s, u"Sv_Finaliza"_s,
                          u"Sv_OrigemCod"_s, u"Sv_OrigemNome"_s, u"Sv_ClienteCod"_s, u"Sv_ClienteFanta"_s,
                          u"Sv_FornCod"_s},
                         processos, [&](int i, QVariantList& v) {
                             const QDate d = entrada(i);
                             v << i << (i % 2 ? u"serv"_s : u"desp"_s)
                               << u"%1/%2"_s.arg(d.year() % 100).arg(i, 6, 10, QLatin1Char('0')) << data(d)
                               << (i % 3 ? data(d.addDays(20)) : QVariant()) << (i % 40 + 1)
                               << u"PORTO %1"_s.arg(i % 40 + 1) << (i % 1000 + 1) << u"CLIENTE %1"_s.arg(i % 1000 + 1)
                               << (i % 300 + 1);
                         });
    // One cost row a process; its paid slot turns with the process.
    QStringList colunas{u"Cus_Codigo"_s, u"Cus_CodServ"_s};
    for (int n = 1; n <= 14; ++n)
        colunas << u"Cus_Tx%1Nome"_s.arg(n) << u"Cus_Tx%1VlrOri"_s.arg(n) << u"Cus_Tx%1Md"_s.arg(n)
                << u"Cus_Tx%1PgtoDt"_s.arg(n);
    bench::insertBatched(db, u"S_Custo"_s, colunas, processos, [&](int i, QVariantList& v) {
        v << i << i;
        const int pago = i % 14 + 1;
        for (int n = 1; n <= 14; ++n) {
            const bool usado = n <= 3 || n == pago;
            v << (usado ? QVariant(u"CUSTO %1"_s.arg(n)) : QVariant()) << (usado ? 40.0 + n : 0.0)
              << (usado ? n % 3 + 1 : 0) << (n == pago ? data(entrada(i).addDays(30)) : QVariant());
        }
    });
    bench::insertBatched(db, u"S_CustoNew"_s,
                         {u"Csn_Codigo"_s, u"Csn_CodServ"_s, u"Csn_Nome"_s, u"Csn_Valor"_s, u"Csn_Moeda"_s,
                          u"Csn_PgtoValor"_s, u"Csn_PgtoMoeda"_s, u"Csn_PgtoData"_s},
                         processos / 4, [&](int j, QVariantList& v) {
                             const int i = j * 4;
                             v << j << i << u"EXTRA"_s << 75.0 << 1 << 75.0 << 1 << data(entrada(i).addDays(35));
                         });
    if (!db.commit())
        throw std::runtime_error("seed: commit failed");
    bench::analyze(db, {u"A_Moeda"_s, u"S_Servico"_s, u"S_Custo"_s, u"S_CustoNew"_s});
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreen();
    QApplication app(argc, argv);
    const bench::Options o(app.arguments(), 500000);
    bench::ScreenSession bs(o.pg, {21});
    Session& session = bs.session();
    db::Connection& conn = session.connection();
    const double seeded = timed([&] { semeiaCustos(conn, o.rows); });
    std::printf("engine %s: %d processes with cost rows and open-ended costs, seeded in %.0f ms\n", bs.engine(),
                o.rows, seeded);
    bench::Bare bare(conn.settings());
    const bool pg = conn.engine() == db::Engine::PostgreSQL;

    std::printf("runs: %d after a warm-up (medians)\n", o.runs);
    std::printf("  %-28s %12s %12s %8s\n", "", "layer", "bare", "ratio");
    db::Query& q = session.truck().qyPesq;
    FiltroServCusto f;
    f.tipo = u"serv"_s;
    f.data = FiltroServCusto::Pagamento;
    f.de = QDate(2022, 3, 1);
    f.ate = QDate(2022, 3, 31);
    const bench::SearchFigures figuras =
        bench::timeSearch(q, bare, conn.engine(), o.runs, [&] { MontaPesquisaServCusto(f, q); });
    figuras.report("Pagamento, services, March 2022");
    {
        QString texto = q.sqlText();
        texto.replace(u":DataI"_s, u"'2022-03-01'"_s).replace(u":DataF"_s, u"'2022-03-31'"_s)
            .replace(u":ppTp"_s, u"'serv'"_s);
        QSqlQuery e(bare.db());
        if (!e.exec((pg ? u"EXPLAIN "_s : u"EXPLAIN QUERY PLAN "_s) + texto))
            bench::fail(e, "explain");
        std::printf("  plan:\n");
        while (e.next())
            std::printf("    %s\n", qPrintable(e.value(pg ? 0 : 3).toString()));
    }

    // The export of every process the month (with --year, a year of
    // payments) lists, by line, every box ticked, by the options' Excel
    // button: streamed, the open-ended rows read for each batch of the rows.
    q.close();
    if (app.arguments().contains(u"--year"_s))
        f.ate = QDate(2023, 2, 28);
    MontaPesquisaServCusto(f, q);
    q.open();
    const int total = db::countRows(q);
    QTemporaryDir pasta;
    session.settings().setValue(u"excel/open"_s, false);
    session.settings().setValue(u"paths/export"_s, pasta.path());
    const std::function<void(TF_ServCusto_RelatExcel&)> opcoes = [&](TF_ServCusto_RelatExcel& e) {
        e.setWindowTitle(u"Custos"_s);
        e.L_De->setText(f.de.toString(u"dd/MM/yyyy"_s));
        e.L_Ate->setText(f.ate.toString(u"dd/MM/yyyy"_s));
        e.L_Qte->setText(QString::number(total));
        e.FormShow();
        e.CB_Todos->setChecked(true);
        e.CB_TodosClick();
    };
    const bench::SheetCells celulas = bench::cellsWritten<TF_ServCusto_RelatExcel>(
        opcoes, [](TF_ServCusto_RelatExcel& e, excel::Sheet& s) { e.MontaPlanilha(s); });
    const bench::ExportFigures exporta = bench::timeExport(
        std::min(o.runs, 2),
        [&] { return bench::exportByButton(opcoes, celulas.lastRow); },
        [&] {
            bench::readOverList(
                bare.db(), q, u"Sv_Codigo"_s,
                {u"SELECT Csn_CodServ, Csn_Codigo, Csn_Nome, Csn_Valor, Csn_PpCc, Csn_ForneNome, Csn_PgtoValor, "
                 u"Csn_PgtoData, MdOri.Mo_Sigla as SiglaOri, MdPgt.Mo_Sigla as SiglaPgt from S_CustoNew "
                 u"LEFT OUTER JOIN A_Moeda MdOri ON Csn_Moeda = MdOri.Mo_Codigo "
                 u"LEFT OUTER JOIN A_Moeda MdPgt ON Csn_PgtoMoeda = MdPgt.Mo_Codigo "
                 u"where Csn_CodServ IN (:keys) Order by Csn_CodServ, Csn_Codigo"_s});
            return bench::writeCells(pasta.filePath(u"nua.xlsx"_s), celulas, true);
        });
    std::printf("export of %d processes by line, every box, streamed:\n", total);
    exporta.report(bs.engine(), qPrintable(u"cost lines, "_s + QString::number(total) + u" processes"_s));
    q.close();
    return 0;
}

// Benchmark (not a test): the trucking master results per period on a seeded
// database of masters with houses, charges, costs, invoices and commissions.
//
//   bench_result_periodo [--rows MASTERS] [--runs R] [--year] [--pg "host=... port=... dbname=... user=..."]
//
// The PostgreSQL server may also be named by TRUCK_BENCH_PG; without one the
// run is on SQLite. MASTERS (100,000 unless given) are spread over eight
// years of entry and departure dates, so a month holds about a thousand.
//
// search     the filter's statement for one month of each date kind: its first
//            200 rows through the layer and its count (db::countRows),
//            beside the same statement and count run on the bare engine
// plan       the engine's plan of each date kind's statement
// batch      the P/L batch of a month of entries (with --year, a year) by
//            the list's Excel button in P/L mode: streamed, the close dates
//            and houses read for each batch of the masters, one P/L
//            calculation a master; beside the bare engine reading the list,
//            the close dates and the houses whole and libxlsxwriter writing
//            the same cells streamed (bench::timeExport; the bare side works
//            out no P/L)
#include "BareSql.h"
#include "BenchSession.h"
#include "TruckSeed.h"

#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/excel/Workbook.h"
#include "results/ResultPeriodoPL.h"
#include "results/U_CostSheetDetalhe.h"
#include "results/U_ResultPeriodo.h"
#include "results/U_ResultPeriodoPre.h"
#include "session/Session.h"
#include "data/U_DM_Truck.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using bench::timed;

namespace {

constexpr int kHousesPorMaster = 3;
const QDate kInicio(2018, 1, 1);

void semeia(db::Connection& c, int masters)
{
    QSqlDatabase db = c.database();
    const bool pg = c.engine() == db::Engine::PostgreSQL;
    const auto data = [pg](const QDate& d) { return pg ? QVariant(d) : QVariant(db::isoDate(d)); };
    const int dias = int(kInicio.daysTo(QDate(2025, 12, 31)));
    const int houses = masters * kHousesPorMaster;
    static const char* const tipos[] = {"imp", "exp", "nac"};
    if (!db.transaction())
        throw std::runtime_error("seed: no transaction");
    QSqlQuery m(db);
    if (!m.exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Dolar, Mo_Local) VALUES "
                u"(1, 'US$', 1, 0), (2, 'EUR', 0, 0), (3, 'R$', 0, 1)"_s))
        bench::fail(m, "currencies");
    bench::insertBatched(db, u"Cliente"_s, {u"Cl_Codigo"_s, u"Cl_Fanta"_s, u"Cl_CGC"_s}, 1000,
                         [](int i, QVariantList& v) { v << i << u"CLIENTE %1"_s.arg(i) << u"%1.111"_s.arg(i); });
    bench::insertBatched(db, u"Vendedor"_s, {u"Ve_Codigo"_s, u"Ve_Fantasia"_s}, 50,
                         [](int i, QVariantList& v) { v << i << u"VENDEDOR %1"_s.arg(i); });
    bench::insertBatched(db, u"S_TruckMaster"_s,
                         {u"Mat_Codigo"_s, u"Mat_TipoParam"_s, u"Mat_TipoExpImp"_s, u"Mat_RefMaster"_s,
                          u"Mat_InclusaoDt"_s, u"Mat_SaidaRealDt"_s, u"Mat_OriPortoCod"_s, u"Mat_OriPortoNome"_s},
                         masters, [&](int i, QVariantList& v) {
                             const QDate d = kInicio.addDays(qint64(i) * 7919 % dias);
                             v << i << u"truck"_s << QString::fromLatin1(tipos[i % 3]) << bench::truckMasterRef(i)
                               << data(d) << data(d.addDays(i % 5)) << (i % 50 + 1) << u"PORTO %1"_s.arg(i % 50 + 1);
                         });
    bench::insertBatched(db, u"S_CostSheet"_s, {u"Cs_Codigo"_s, u"Cs_CodMaster"_s, u"Cs_Finaliza"_s}, masters,
                         [&](int i, QVariantList& v) {
                             v << i << i << (i % 2 ? data(QDate(2026, 1, 5)) : QVariant());
                         });
    bench::insertBatched(db, u"S_Servico"_s,
                         {u"Sv_Codigo"_s, u"Sv_CodMaster"_s, u"Sv_TipoParam"_s, u"Sv_ClienteCod"_s, u"Sv_VendCod"_s},
                         houses, [&](int j, QVariantList& v) {
                             v << j << (j - 1) / kHousesPorMaster + 1 << u"truck"_s << (j % 1000 + 1) << (j % 50 + 1);
                         });
    bench::insertBatched(db, u"S_Adicional"_s,
                         {u"Adc_Codigo"_s, u"Adc_CodServ"_s, u"Adc_Tx1VlrOri"_s, u"Adc_Tx1Md"_s, u"Adc_Tx1Pgto"_s,
                          u"Adc_Tx1Reais"_s},
                         houses, [](int j, QVariantList& v) {
                             v << j << j << 100.0 + j % 97 << (j % 3 + 1) << (j % 2 ? u"COLLECT"_s : u"PREPAID"_s)
                               << (j % 4 ? 500.0 : 0.0);
                         });
    bench::insertBatched(db, u"S_Custo"_s,
                         {u"Cus_Codigo"_s, u"Cus_CodServ"_s, u"Cus_Tx1VlrOri"_s, u"Cus_Tx1Md"_s, u"Cus_Tx1Pgto"_s,
                          u"Cus_Tx1Reais"_s},
                         houses, [](int j, QVariantList& v) {
                             v << j << j << 40.0 + j % 13 << 3 << (j % 2 ? u"COLLECT"_s : u"PREPAID"_s)
                               << (j % 3 ? 40.0 : 0.0);
                         });
    bench::insertBatched(db, u"S_CustoMaster"_s,
                         {u"Cum_Codigo"_s, u"Cum_CodMaster"_s, u"Cum_Tx1VlrOri"_s, u"Cum_Tx1Md"_s, u"Cum_Tx1Pgto"_s},
                         masters, [](int i, QVariantList& v) {
                             v << i << i << 300.0 + i % 71 << 1 << (i % 2 ? u"COLLECT"_s : u"PREPAID"_s);
                         });
    bench::insertBatched(db, u"S_Invoice"_s,
                         {u"Inv_Codigo"_s, u"Inv_CodMaster"_s, u"Inv_NumeroInvoice"_s, u"Inv_InvoiceTot"_s,
                          u"Inv_Moeda"_s, u"Inv_Codpgto"_s},
                         masters, [](int i, QVariantList& v) {
                             v << i << i << u"INV%1"_s.arg(i) << 250.0 << 1 << 0;
                         });
    bench::insertBatched(db, u"S_ServComissao"_s,
                         {u"Sc_Codigo"_s, u"Sc_CodServico"_s, u"Sc_ValorOri1"_s, u"Sc_MdOri1"_s}, houses,
                         [](int j, QVariantList& v) { v << j << j << 10.0 << 3; });
    if (!db.commit())
        throw std::runtime_error("seed: commit failed");
    if (pg)
        bench::analyze(db, {u"A_Moeda"_s, u"Cliente"_s, u"Vendedor"_s, u"S_TruckMaster"_s, u"S_CostSheet"_s,
                            u"S_Servico"_s, u"S_Adicional"_s, u"S_Custo"_s, u"S_CustoMaster"_s, u"S_Invoice"_s,
                            u"S_ServComissao"_s});
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreen();
    QApplication app(argc, argv);
    const bench::Options o(app.arguments(), 100000);
    bench::ScreenSession bs(o.pg, {21});
    Session& session = bs.session();
    db::Connection& conn = session.connection();
    const double seeded = timed([&] { semeia(conn, o.rows); });
    std::printf("engine %s: %d masters, %d houses with charges, costs and commissions, invoices, seeded in %.0f ms\n",
                bs.engine(), o.rows, o.rows * kHousesPorMaster, seeded);
    bench::Bare bare(conn.settings());
    const bool pg = conn.engine() == db::Engine::PostgreSQL;

    std::printf("runs: %d after a warm-up (medians)\n", o.runs);
    std::printf("  %-28s %12s %12s %8s\n", "", "layer", "bare", "ratio");
    db::Query& q = session.truck().qyPesq;
    for (const auto data : {FiltroResultado::Inclusao, FiltroResultado::SaidaEfetiva}) {
        FiltroResultado f;
        f.data = data;
        f.de = QDate(2022, 3, 1);
        f.ate = QDate(2022, 3, 31);
        bench::timeSearch(q, bare, conn.engine(), o.runs, [&] { MontaPesquisaResultado(f, q); })
            .report(data == FiltroResultado::Inclusao ? "Inclusão, March 2022" : "Saída Efetiva, March 2022");
        // The plan, with the month written in.
        QString texto = q.sqlText();
        texto.replace(u":DataI"_s, u"'2022-03-01'"_s).replace(u":DataF"_s, u"'2022-03-31'"_s)
            .replace(u":ppTp"_s, u"'truck'"_s);
        bench::printPlan(bare.db(), pg, texto);
        q.close();
    }

    // The P/L batch of a month of entries (with --year, of a year) as the
    // list's Excel button runs it in P/L mode: streamed, the close dates and
    // houses read for each batch of the masters.
    QTemporaryDir pasta;
    session.settings().setValue(u"excel/open"_s, false);
    session.settings().setValue(u"paths/export"_s, pasta.path());
    {
        FiltroResultado f;
        f.de = QDate(2022, 3, 1);
        f.ate = app.arguments().contains(u"--year"_s) ? QDate(2023, 2, 28) : QDate(2022, 3, 31);
        MontaPesquisaResultado(f, q);
        q.open();
        const int total = db::countRows(q);
        const std::function<void(TF_ResultPeriodo&)> lista = [&](TF_ResultPeriodo& l) {
            l.EdPar->setText(u"PL"_s);
            l.EdQte->setText(QString::number(total));
            l.L_De->setText(f.de.toString(u"dd/MM/yyyy"_s));
            l.L_Ate->setText(f.ate.toString(u"dd/MM/yyyy"_s));
        };
        // The cells the program writes, taken before the clock from the
        // same rows written whole.
        bench::SheetCells celulas;
        {
            // The sheet's cells: the batch's rows through a whole workbook.
            excel::Workbook book;
            excel::Sheet& s = book.activeSheet();
            plperiodo::EscreveCabecalho(s, {u"EMPRESA"_s, QString(), QString(), u"CC"_s});
            plperiodo::FechaCabecalho(s);
            db::ListPass passagem(q);
            plperiodo::Finalizacoes finalizacoes = plperiodo::LeFinalizacoes();
            plperiodo::Casas casas = plperiodo::LeCasas();
            pl::LotePLMaster lote;
            const MoedasPL moedas = PegaMoedasPL(conn);
            int linha = plperiodo::kPrimeiraLinha;
            for (passagem.first(); !passagem.eof(); passagem.next(), ++linha)
                plperiodo::EscreveLinha(s, linha, LinhaDoMaster(passagem, finalizacoes, casas, lote, moedas));
            plperiodo::AjustaColunas(s, linha - 1);
            celulas = bench::cellsOf(s);
        }
        const bench::ExportFigures figuras = bench::timeExport(
            std::min(o.runs, 2),
            [&] { return bench::exportByButton(lista, celulas.lastRow); },
            [&] {
                // The list and its masters' close dates and houses, each
                // read whole; no P/L is worked out.
                bench::readOverList(bare.db(), q, u"Mat_Codigo"_s,
                                    {u"SELECT Cs_CodMaster, Cs_Finaliza from S_CostSheet where Cs_CodMaster IN (:keys)"_s,
                                     u"SELECT Sv_CodMaster, Sv_ClienteCod, Sv_VendCod, Cl_CGC, Cl_Fanta, Ve_Fantasia "
                                     u"from S_Servico LEFT OUTER JOIN Cliente ON Sv_ClienteCod = Cl_Codigo "
                                     u"LEFT OUTER JOIN Vendedor ON Sv_VendCod = Ve_Codigo "
                                     u"where Sv_CodMaster IN (:keys) Order by Sv_CodMaster, Sv_Codigo"_s});
                return bench::writeCells(pasta.filePath(u"nua.xlsx"_s), celulas, true);
            });
        std::printf("P/L batch of %d masters (%s), streamed (the bare side works out no P/L):\n", total,
                    f.ate.month() == 3 ? "a month" : "a year");
        figuras.report(bs.engine(), qPrintable(u"P/L batch, "_s + QString::number(total) + u" masters"_s));
        q.close();
    }
    return 0;
}

// Benchmark (not a test): the service and dispatch results per period on a
// seeded database of processes with charges, costs, receipts, invoices and
// result sheets.
//
//   bench_cost_serv_relat [--rows PROCESSES] [--runs R] [--year] [--pg "host=... port=... dbname=... user=..."]
//
// The PostgreSQL server may also be named by TRUCK_BENCH_PG; without one the
// run is on SQLite. PROCESSES (500,000 unless given), half services and half
// dispatches, are spread over eight years of entry dates.
//
// search     the filter's statement for one month of "Inclusão" of the
//            services: its first 200 rows through the layer and its count
//            (db::countRows), beside the same statement and count run on
//            the bare engine
// plan       the engine's plan of that statement
// batch      the P/L batch of a month of entries (with --year, a year) by
//            the list's Excel button in P/L mode: streamed, the close dates
//            and the P/L rows read for each batch of the processes, one P/L
//            calculation a process; beside it the bare side as a
//            hand-written program would do it (plPorProcesso): the list,
//            then one plain statement per kind of row over the list's keys
//            (close dates, cost and charge slots, open-ended costs and
//            charges, invoices with their settlement, receipts, advances),
//            every row added up per process, and libxlsxwriter streaming
//            the program's cells (bench::timeExport); the rows each side
//            wrote (the program's read back from its file after the clock)
#include "BarePL.h"
#include "BareSql.h"
#include "BenchSession.h"
#include "TruckSeed.h"

#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/excel/Workbook.h"
#include "results/ResultPeriodoPL.h"
#include "results/U_Cost_ServRelat.h"
#include "results/TelaPL.h"
#include "results/U_Cost_ServRelatPre.h"
#include "session/Session.h"
#include "data/U_DM_Truck.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using bench::timed;

namespace {

const QDate kInicio(2018, 1, 1);

void semeia(db::Connection& c, int processos)
{
    QSqlDatabase db = c.database();
    const bool pg = c.engine() == db::Engine::PostgreSQL;
    const auto data = [pg](const QDate& d) { return pg ? QVariant(d) : QVariant(db::isoDate(d)); };
    const int dias = int(kInicio.daysTo(QDate(2025, 12, 31)));
    if (!db.transaction())
        throw std::runtime_error("seed: no transaction");
    QSqlQuery m(db);
    if (!m.exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Dolar, Mo_Local) VALUES "
                u"(1, 'US$', 1, 0), (2, 'EUR', 0, 0), (3, 'R$', 0, 1)"_s))
        bench::fail(m, "currencies");
    bench::insertBatched(db, u"S_Servico"_s,
                         {u"Sv_Codigo"_s, u"Sv_TipoParam"_s, u"Sv_Status"_s, u"Sv_Referencia"_s, u"Sv_Data"_s,
                          u"Sv_Finaliza"_s, u"Sv_ClienteCod"_s, u"Sv_ClienteFanta"_s, u"Sv_VendNome"_s},
                         processos, [&](int i, QVariantList& v) {
                             const QDate d = kInicio.addDays(qint64(i) * 7919 % dias);
                             v << i << (i % 2 ? u"serv"_s : u"desp"_s) << (i % 10 == 0 ? QVariant(u"Canc"_s) : QVariant())
                               << u"%1/%2"_s.arg(d.year() % 100).arg(i, 6, 10, QLatin1Char('0')) << data(d)
                               << (i % 3 ? data(d.addDays(20)) : QVariant()) << (i % 1000 + 1)
                               << u"CLIENTE %1"_s.arg(i % 1000 + 1) << u"VENDEDOR %1"_s.arg(i % 50);
                         });
    bench::insertBatched(db, u"S_Cost_Serv"_s, {u"Cs_Codigo"_s, u"Cs_CodReser"_s, u"Cs_Finaliza"_s}, processos,
                         [&](int i, QVariantList& v) {
                             const QDate d = kInicio.addDays(qint64(i) * 7919 % dias + 40);
                             v << i << i << (i % 2 ? data(d) : QVariant());
                         });
    bench::insertBatched(db, u"S_Adicional"_s,
                         {u"Adc_Codigo"_s, u"Adc_CodServ"_s, u"Adc_Tx1VlrOri"_s, u"Adc_Tx1Md"_s, u"Adc_Tx1Reais"_s},
                         processos, [](int j, QVariantList& v) {
                             v << j << j << 100.0 + j % 97 << (j % 3 + 1) << (j % 4 ? 500.0 : 0.0);
                         });
    bench::insertBatched(db, u"S_Custo"_s,
                         {u"Cus_Codigo"_s, u"Cus_CodServ"_s, u"Cus_Tx1VlrOri"_s, u"Cus_Tx1Md"_s, u"Cus_Tx1Reais"_s},
                         processos, [](int j, QVariantList& v) {
                             v << j << j << 40.0 + j % 13 << 3 << (j % 3 ? 40.0 : 0.0);
                         });
    bench::insertBatched(db, u"S_Recibo"_s,
                         {u"Rc_Codigo"_s, u"Rc_CodServico"_s, u"Rc_Retencao"_s, u"Rc_Adianta"_s, u"Rc_VlTotal"_s},
                         processos, [](int j, QVariantList& v) {
                             v << j << j << (j % 5 ? 0.0 : 25.0) << 0.0 << 500.0;
                         });
    bench::insertBatched(db, u"S_Invoice"_s,
                         {u"Inv_Codigo"_s, u"Inv_CodHouse"_s, u"Inv_NumeroInvoice"_s, u"Inv_InvoiceTot"_s,
                          u"Inv_Moeda"_s, u"Inv_Codpgto"_s},
                         processos, [](int i, QVariantList& v) { v << i << i << u"INV%1"_s.arg(i) << 250.0 << 1 << 0; });
    if (!db.commit())
        throw std::runtime_error("seed: commit failed");
    // Both engines plan on their statistics, as an installation's database
    // keeps them.
    bench::analyze(db, {u"A_Moeda"_s, u"S_Servico"_s, u"S_Cost_Serv"_s, u"S_Adicional"_s, u"S_Custo"_s,
                            u"S_Recibo"_s, u"S_Invoice"_s});
}

// The bare side's figures of one process.
struct SomaProcesso {
    QVariant financeira;
    bench::pl::Sums custos, adicionais;
    bool custoFixo = false, adicionalFixo = false; // the first slot row taken
    double invoices = 0, liquidadas = 0, retido = 0, consumido = 0, adiantamentos = 0;
};

// What the P/L batch reads, as a hand-written program reads it: the list,
// then each kind of row in one statement over the list's keys, added up per
// process (the first slot row of each process only, every open-ended row,
// the invoices settled or not, what the receipts kept back, the advances);
// the processes added up.
int plPorProcesso(QSqlDatabase db, db::Query& lista, const MoedasPL& moedas)
{
    using bench::pl::eachRow;
    using bench::pl::eachSlot;
    const QList<qint64> chaves = bench::pl::listKeys(db, lista, u"Sv_Codigo"_s);
    QHash<qint64, SomaProcesso> somas;
    somas.reserve(chaves.size());
    for (qint64 k : chaves)
        somas[k];
    const int local = moedas.local, dolar = moedas.dolar;
    eachRow(db, u"SELECT Cs_CodReser, Cs_Finaliza FROM S_Cost_Serv WHERE Cs_CodReser IN (:keys)"_s, chaves,
            [&](const QSqlQuery& q) { somas[q.value(0).toLongLong()].financeira = q.value(1); });
    const auto fixas = [&](const QString& tabela, const QString& p, const QString& chave, bool SomaProcesso::*tomada,
                           bench::pl::Sums SomaProcesso::*soma) {
        eachRow(db, u"SELECT %1, %2 FROM %3 WHERE %1 IN (:keys) ORDER BY %1, %4_Codigo"_s.arg(
                        chave, bench::pl::slotColumns(p), tabela, p),
                chaves, [&](const QSqlQuery& q) {
                    SomaProcesso& s = somas[q.value(0).toLongLong()];
                    if (s.*tomada)
                        return;
                    s.*tomada = true;
                    eachSlot(q, 1, [&](double v, double pago, int moeda, const QString&) {
                        (s.*soma).add(v, pago, moeda, local, dolar);
                    });
                });
    };
    const auto novas = [&](const QString& tabela, const QString& p, const QString& pago, const QString& chave,
                           bench::pl::Sums SomaProcesso::*soma) {
        eachRow(db, u"SELECT %1, %2_Valor, %3, %2_Moeda, %2_PpCc FROM %4 WHERE %1 IN (:keys) ORDER BY %1, %2_Codigo"_s
                        .arg(chave, p, pago, tabela),
                chaves, [&](const QSqlQuery& q) {
                    (somas[q.value(0).toLongLong()].*soma)
                        .add(q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toInt(), local, dolar);
                });
    };
    fixas(u"S_Custo"_s, u"Cus"_s, u"Cus_CodServ"_s, &SomaProcesso::custoFixo, &SomaProcesso::custos);
    novas(u"S_CustoNew"_s, u"Csn"_s, u"Csn_PgtoValor"_s, u"Csn_CodServ"_s, &SomaProcesso::custos);
    fixas(u"S_Adicional"_s, u"Adc"_s, u"Adc_CodServ"_s, &SomaProcesso::adicionalFixo, &SomaProcesso::adicionais);
    novas(u"S_AdicionalNew"_s, u"Adn"_s, u"Adn_PgReal"_s, u"Adn_CodServ"_s, &SomaProcesso::adicionais);
    bench::pl::eachInvoice(db, u"Inv_CodHouse"_s, chaves, [&](qint64 k, double total, double liquidado) {
        somas[k].invoices += total;
        somas[k].liquidadas += liquidado;
    });
    eachRow(db, u"SELECT Rc_CodServico, Rc_Retencao, Rc_Adianta, Rc_VlTotal FROM S_Recibo "
                u"WHERE Rc_CodServico IN (:keys) ORDER BY Rc_CodServico, Rc_Codigo"_s,
            chaves, [&](const QSqlQuery& q) {
                if (q.value(3).toDouble() == 0)
                    return;
                SomaProcesso& s = somas[q.value(0).toLongLong()];
                s.retido += q.value(1).toDouble();
                s.consumido += std::fabs(q.value(2).toDouble());
            });
    eachRow(db, u"SELECT Adt_CodServico, SUM(Adt_ValorReais) FROM S_Adianta WHERE Adt_CodServico IN (:keys) "
                u"GROUP BY Adt_CodServico"_s,
            chaves, [&](const QSqlQuery& q) { somas[q.value(0).toLongLong()].adiantamentos = q.value(1).toDouble(); });
    return int(somas.size());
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
    const double seeded = timed([&] { semeia(conn, o.rows); });
    std::printf("engine %s: %d processes with charges, costs, receipts, invoices and sheets, seeded in %.0f ms\n",
                bs.engine(), o.rows, seeded);
    bench::Bare bare(conn.settings());
    const bool pg = conn.engine() == db::Engine::PostgreSQL;

    std::printf("runs: %d after a warm-up (medians)\n", o.runs);
    std::printf("  %-28s %12s %12s %8s\n", "", "layer", "bare", "ratio");
    db::Query& q = session.truck().qyPesq;
    FiltroResultadoServ f;
    f.tipo = FiltroResultadoServ::Servico;
    f.de = QDate(2022, 3, 1);
    f.ate = QDate(2022, 3, 31);
    {
        bench::timeSearch(q, bare, conn.engine(), o.runs, [&] { MontaPesquisaResultadoServ(f, q); })
            .report("Inclusão, services, March 2022");
        // The plan, with the month written in.
        QString texto = q.sqlText();
        texto.replace(u":DataI"_s, u"'2022-03-01'"_s)
            .replace(u":DataF"_s, u"'2022-03-31'"_s)
            .replace(u":ppTp"_s, u"'serv'"_s)
            .replace(u":ppSt"_s, u"'Canc'"_s);
        bench::printPlan(bare.db(), pg, texto);
        q.close();
    }

    // The P/L batch of a month of entries of both kinds (with --year, of a
    // year) as the list's Excel button runs it in P/L mode: streamed, the
    // close dates read for each batch of the processes.
    QTemporaryDir pasta;
    session.settings().setValue(u"excel/open"_s, false);
    session.settings().setValue(u"paths/export"_s, pasta.path());
    {
        f.tipo = FiltroResultadoServ::Ambos;
        if (app.arguments().contains(u"--year"_s))
            f.ate = QDate(2023, 2, 28);
        MontaPesquisaResultadoServ(f, q);
        q.open();
        const int total = db::countRows(q);
        // The cells: the same rows written whole, before the clock.
        bench::SheetCells celulas;
        {
            excel::Workbook book;
            excel::Sheet& s = book.activeSheet();
            plserv::EscreveCabecalho(s, u"EMPRESA"_s, u"De: 01/03/2022"_s, u"Data: Inclusão"_s, u"PP"_s);
            plperiodo::FechaCabecalho(s);
            db::ListPass passagem(q);
            plperiodo::AjustaColunas(s, plserv::EscreveProcessos(s, passagem, [] {}));
            celulas = bench::cellsOf(s);
        }
        const MoedasPL moedas = PegaMoedasPL(conn);
        const bench::ExportFigures figuras = bench::pl::timeBatch(
            o.runs,
            [&](QString& salvo) {
                return bench::pl::pressKeeping<TF_Cost_ServRelat>(salvo, [&](TF_Cost_ServRelat& l) {
                    l.EdPar->setText(u"pl"_s);
                    l.EdQte->setText(QString::number(total));
                });
            },
            [&] { return plPorProcesso(bare.db(), q, moedas); }, pasta.filePath(u"nua.xlsx"_s), celulas,
            plperiodo::kPrimeiraLinha);
        std::printf("P/L batch of %d processes, streamed; the bare side reads the same rows, adds them up per "
                    "process:\n",
                    total);
        figuras.report(bs.engine(), qPrintable(u"process P/L batch, "_s + QString::number(total) + u" processes"_s));
        q.close();
    }
    return 0;
}

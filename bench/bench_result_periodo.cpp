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
//            the list's Excel button in P/L mode: streamed, the close dates,
//            houses and P/L rows read for each batch of the masters, one P/L
//            calculation a master; beside it the bare side as a hand-written
//            program would do it (plPorMaster): the list, then one plain
//            statement per kind of row over the list's keys (close dates,
//            houses with client and seller, the master's slots and
//            open-ended costs, the houses' charge and cost slots and rows,
//            invoices with their settlement, commissions, the daily rates,
//            the Nota Fiscal figures where the installation takes them),
//            every row added up per master on its side, and libxlsxwriter
//            streaming the program's cells (bench::timeExport); the rows
//            each side wrote (the program's read back from its file after
//            the clock)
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
#include "results/LeituraPLMaster.h"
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

// The bare side's figures of one master.
struct SomaMaster {
    QString tipo;
    QVariant finaliza;
    int casas = 0, cliente = 0, vendedor = 0;
    bool outroCliente = false, outroVendedor = false, proprias = false;
    bench::pl::Sums master, houses, comissoes;
    double invoices = 0, liquidadas = 0, recebidoNF = 0, saldoNF = 0;
};

// What the master P/L batch reads, as a hand-written program reads it: the
// list, then each kind of row in one statement over the list's keys (the
// houses' rows over the houses' keys), added up per master on the side its
// direction settles (the first slot row of the master and of each house
// only); the masters added up.
int plPorMaster(QSqlDatabase db, db::Query& lista, const MoedasPL& moedas, bool notaFiscal)
{
    using bench::pl::eachRow;
    using bench::pl::eachSlot;
    const int local = moedas.local, dolar = moedas.dolar;
    QList<qint64> masters, casas;
    QHash<qint64, SomaMaster> somas;
    QHash<qint64, qint64> masterDa; // a house's master
    {
        QSqlQuery b = bench::prepared(db, lista, lista.sqlText(), lista.connection()->engine());
        if (!b.exec())
            bench::fail(b, "list");
        const int colunas = b.record().count(), chave = b.record().indexOf(u"Mat_Codigo"_s),
                  tipo = b.record().indexOf(u"Mat_TipoExpImp"_s);
        while (b.next()) {
            for (int c = 0; c < colunas; ++c)
                (void)b.value(c);
            masters << b.value(chave).toLongLong();
            somas[masters.back()].tipo = b.value(tipo).toString();
        }
    }
    // Only the side the master settles counts.
    const auto conta = [](const SomaMaster& m, const QString& lado) {
        return (lado == u"COLLECT"_s && m.tipo == u"imp"_s)
               || (lado == u"PREPAID"_s && (m.tipo == u"exp"_s || m.tipo == u"nac"_s));
    };
    eachRow(db, u"SELECT Cs_CodMaster, Cs_Finaliza FROM S_CostSheet WHERE Cs_CodMaster IN (:keys)"_s, masters,
            [&](const QSqlQuery& q) { somas[q.value(0).toLongLong()].finaliza = q.value(1); });
    eachRow(db, u"SELECT Sv_CodMaster, Sv_Codigo, Sv_ClienteCod, Sv_VendCod, Cl_CGC, Cl_Fanta, Ve_Fantasia "
                u"FROM S_Servico LEFT OUTER JOIN Cliente ON Sv_ClienteCod = Cl_Codigo "
                u"LEFT OUTER JOIN Vendedor ON Sv_VendCod = Ve_Codigo "
                u"WHERE Sv_CodMaster IN (:keys) ORDER BY Sv_CodMaster, Sv_Codigo"_s,
            masters, [&](const QSqlQuery& q) {
                const qint64 m = q.value(0).toLongLong(), casa = q.value(1).toLongLong();
                SomaMaster& s = somas[m];
                const int cliente = q.value(2).toInt(), vendedor = q.value(3).toInt();
                if (s.casas++ == 0) {
                    s.cliente = cliente;
                    s.vendedor = vendedor;
                }
                s.outroCliente = s.outroCliente || cliente != s.cliente;
                s.outroVendedor = s.outroVendedor || vendedor != s.vendedor;
                casas << casa;
                masterDa.insert(casa, m);
            });
    const auto linha = [&](SomaMaster& m, bench::pl::Sums SomaMaster::*soma, double v, double pago, int moeda,
                           const QString& lado) {
        if (conta(m, lado))
            (m.*soma).add(v, pago, moeda, local, dolar);
    };
    eachRow(db, u"SELECT Cum_CodMaster, %1 FROM S_CustoMaster WHERE Cum_CodMaster IN (:keys) "
                u"ORDER BY Cum_CodMaster, Cum_Codigo"_s.arg(bench::pl::slotColumns(u"Cum"_s)),
            masters, [&](const QSqlQuery& q) {
                SomaMaster& m = somas[q.value(0).toLongLong()];
                if (m.proprias)
                    return;
                m.proprias = true;
                eachSlot(q, 1, [&](double v, double pago, int moeda, const QString& lado) {
                    linha(m, &SomaMaster::master, v, pago, moeda, lado);
                });
            });
    // The open-ended rows of `tabela` whose `chave` is in `chaves`, each to
    // its master's `soma`.
    const auto novas = [&](const QString& tabela, const QString& p, const QString& pago, const QString& chave,
                           const QList<qint64>& chaves, bool daCasa, bench::pl::Sums SomaMaster::*soma) {
        eachRow(db, u"SELECT %1, %2_Valor, %3, %2_Moeda, %2_PpCc FROM %4 WHERE %1 IN (:keys) ORDER BY %1, %2_Codigo"_s
                        .arg(chave, p, pago, tabela),
                chaves, [&](const QSqlQuery& q) {
                    const qint64 k = q.value(0).toLongLong();
                    linha(somas[daCasa ? masterDa.value(k) : k], soma, q.value(1).toDouble(), q.value(2).toDouble(),
                          q.value(3).toInt(), q.value(4).toString());
                });
    };
    novas(u"S_CustoMasterNew"_s, u"Cmn"_s, u"Cmn_PgtoValor"_s, u"Cmn_CodMaster"_s, masters, false, &SomaMaster::master);
    // The first slot row of each house.
    const auto fixas = [&](const QString& tabela, const QString& p, const QString& chave,
                           bench::pl::Sums SomaMaster::*soma) {
        qint64 ultima = -1;
        eachRow(db, u"SELECT %1, %2 FROM %3 WHERE %1 IN (:keys) ORDER BY %1, %4_Codigo"_s.arg(
                        chave, bench::pl::slotColumns(p), tabela, p),
                casas, [&](const QSqlQuery& q) {
                    const qint64 casa = q.value(0).toLongLong();
                    if (casa == ultima)
                        return;
                    ultima = casa;
                    SomaMaster& m = somas[masterDa.value(casa)];
                    eachSlot(q, 1, [&](double v, double pago, int moeda, const QString& lado) {
                        linha(m, soma, v, pago, moeda, lado);
                    });
                });
    };
    fixas(u"S_Custo"_s, u"Cus"_s, u"Cus_CodServ"_s, &SomaMaster::master);
    novas(u"S_CustoNew"_s, u"Csn"_s, u"Csn_PgtoValor"_s, u"Csn_CodServ"_s, casas, true, &SomaMaster::master);
    fixas(u"S_Adicional"_s, u"Adc"_s, u"Adc_CodServ"_s, &SomaMaster::houses);
    novas(u"S_AdicionalNew"_s, u"Adn"_s, u"Adn_PgReal"_s, u"Adn_CodServ"_s, casas, true, &SomaMaster::houses);
    bench::pl::eachInvoice(db, u"Inv_CodMaster"_s, masters, [&](qint64 k, double total, double liquidado) {
        somas[k].invoices += total;
        somas[k].liquidadas += liquidado;
    });
    QStringList comissao;
    for (int n = 1; n <= 4; ++n)
        comissao << u"Sc_ValorOri%1, Sc_MdOri%1, Sc_VlrPgto%1, Sc_DtPgto%1"_s.arg(n);
    eachRow(db, u"SELECT Sc_CodServico, %1 FROM S_ServComissao WHERE Sc_CodServico IN (:keys) "
                u"ORDER BY Sc_CodServico, Sc_Codigo"_s.arg(comissao.join(u", "_s)),
            casas, [&](const QSqlQuery& q) {
                SomaMaster& m = somas[masterDa.value(q.value(0).toLongLong())];
                for (int n = 0; n < 4; ++n)
                    m.comissoes.add(q.value(1 + 4 * n).toDouble(),
                                    q.value(4 + 4 * n).isNull() ? 0 : q.value(3 + 4 * n).toDouble(),
                                    q.value(2 + 4 * n).toInt(), local, dolar);
            });
    QHash<int, double> taxaDia;
    eachRow(db, u"SELECT TxDt_Moeda, TxDt_Taxa FROM A_TaxasDet WHERE TxDt_CodTaxa = (SELECT MAX(x.TxDt_CodTaxa) "
                u"FROM A_TaxasDet x WHERE x.TxDt_Moeda = A_TaxasDet.TxDt_Moeda) ORDER BY TxDt_Codigo"_s,
            {}, [&](const QSqlQuery& q) {
                if (!taxaDia.contains(q.value(0).toInt()))
                    taxaDia.insert(q.value(0).toInt(), q.value(1).toDouble());
            });
    if (notaFiscal) {
        const QString nf = u"FROM S_Cobranca LEFT OUTER JOIN NFGeral ON Cob_Codigo = NF_CodServico %1"
                           u"LEFT OUTER JOIN S_Servico ON Cob_CodServico = Sv_Codigo "
                           u"WHERE Sv_CodMaster IN (:keys) GROUP BY Sv_CodMaster"_s;
        eachRow(db, u"SELECT Sv_CodMaster, SUM(NFPg_ValorPg_NF), MAX(NF_Emissao) "_s
                        + nf.arg(u"LEFT OUTER JOIN NFGeralPgto ON NF_Codigo = NFPg_CodNF "_s),
                masters, [&](const QSqlQuery& q) { somas[q.value(0).toLongLong()].recebidoNF = q.value(1).toDouble(); });
        eachRow(db, u"SELECT Sv_CodMaster, SUM(NF_SaldoPgto) "_s + nf.arg(QString()), masters,
                [&](const QSqlQuery& q) { somas[q.value(0).toLongLong()].saldoNF = q.value(1).toDouble(); });
    }
    return int(somas.size());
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
        const MoedasPL moedas = PegaMoedasPL(conn);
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
            int linha = plperiodo::kPrimeiraLinha;
            for (passagem.first(); !passagem.eof(); passagem.next(), ++linha)
                plperiodo::EscreveLinha(s, linha, LinhaDoMaster(passagem, finalizacoes, casas, lote, moedas));
            plperiodo::AjustaColunas(s, linha - 1);
            celulas = bench::cellsOf(s);
        }
        const bool notaFiscal = pl::NotaFiscalNoPL();
        const bench::ExportFigures figuras = bench::pl::timeBatch(
            o.runs, [&](QString& salvo) { return bench::pl::pressKeeping(salvo, lista); },
            [&] { return plPorMaster(bare.db(), q, moedas, notaFiscal); }, pasta.filePath(u"nua.xlsx"_s), celulas,
            plperiodo::kPrimeiraLinha);
        std::printf("P/L batch of %d masters (%s), streamed; the bare side reads the same rows, adds them up per "
                    "master:\n",
                    total, f.ate.month() == 3 ? "a month" : "a year");
        figuras.report(bs.engine(), qPrintable(u"P/L batch, "_s + QString::number(total) + u" masters"_s));
        q.close();
    }
    return 0;
}

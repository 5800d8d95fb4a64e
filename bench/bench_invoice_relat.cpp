// Benchmark (not a test): the agent invoice report over 300,000 invoices,
// half of them settled, through the filter's own statement code, next to the
// bare engine running the same statements with the same values.
//
//   bench_invoice_relat [--rows N] [--runs R] [--pg "host=... port=... dbname=... user=..."]
//
// The PostgreSQL server may also be named by TRUCK_BENCH_PG; without one the
// run is on SQLite (a file in a temporary folder).
//
// emission year     the invoices issued in 2025, by date: the list opened,
//                   its first 200 rows read, then its count (db::countRows);
//                   bare: the same statement with LIMIT 200, and COUNT(*)
// settlement year   the same over the settlement date of 2025
// export            the workbook of the 10,000 invoices whose number starts
//                   with "25/1" by the list's Excel button (streamed); bare:
//                   the list's statement (ordered as the program orders
//                   it), every row and column read, and libxlsxwriter
//                   writing the cells the program wrote, streamed (taken
//                   from its sheet before the clock: bench::writeCells);
//                   each side's time and the process's growth
//                   (bench::timeExport)
// The plans of both searches are printed. Each figure is the median of the
// runs after one warm-up run.
#include "BareSql.h"
#include "BenchSession.h"
#include "TruckSeed.h"

#include "data/U_DM_Inv.h"
#include "invoices/U_InvoiceRelatPre.h"
#include "invoices/U_InvoiceRelatProcura.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/excel/Workbook.h"
#include "session/Session.h"

#include <QApplication>
#include <QLabel>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using bench::timed;
constexpr int kPorAnoInvRelat = 50000;

// Invoice i: "YY/NNNNN", 50,000 a year from "21/00001" on, issued through
// that year; every other one settled 15 days later.
QString numeroInvRelat(int i)
{
    const int n = i - 1;
    return u"%1/%2"_s.arg(21 + n / kPorAnoInvRelat).arg(n % kPorAnoInvRelat + 1, 5, 10, QLatin1Char('0'));
}
QDate dataInvRelat(int i)
{
    const int n = i - 1;
    return QDate(2021 + n / kPorAnoInvRelat, 1, 1).addDays((n % kPorAnoInvRelat) * 365 / kPorAnoInvRelat);
}

void semeiaInvRelat(db::Connection& c, int linhas)
{
    QSqlDatabase db = c.database();
    const bool pg = c.engine() == db::Engine::PostgreSQL;
    const auto dia = [pg](const QDate& d) { return pg ? QVariant(d) : QVariant(d.toString(Qt::ISODate)); };
    static const char* const status[] = {"APROVADO", "STANDY BY", "STAND BY", "REPROVADO", "PROFIT", nullptr};
    if (!db.transaction())
        throw std::runtime_error("seed: no transaction");
    bench::insertBatched(db, u"Agente"_s, {u"Ag_Codigo"_s, u"Ag_AgMasterCod"_s, u"Ag_Fanta"_s, u"Ag_Sigla"_s}, 500,
                         [](int i, QVariantList& v) {
                             v << i << ((i - 1) / 5 * 5 + 1) << u"AGENTE %1"_s.arg(i)
                               << u"%1"_s.arg(i, 3, 10, QLatin1Char('0'));
                         });
    QSqlQuery m(db);
    if (!m.exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Dolar, Mo_Euro) VALUES (1, 'USD', 1, 0), "
                u"(2, 'EUR', 0, 1)"_s))
        bench::fail(m, "currencies");
    bench::insertBatched(db, u"S_Invoice"_s,
                         {u"Inv_Codigo"_s, u"Inv_NumeroInvoice"_s, u"Inv_DataInvoice"_s, u"Inv_InvoiceTot"_s,
                          u"Inv_DebCre"_s, u"Inv_AgenteCod"_s, u"Inv_AgenteNome"_s, u"Inv_TipoImExAg"_s,
                          u"Inv_TipoMasHou"_s, u"Inv_TipoRecEmi"_s, u"Inv_TipoEsp"_s, u"Inv_Moeda"_s,
                          u"Inv_StatusTipo"_s, u"Inv_CodPgto"_s, u"Inv_PgtoNome"_s, u"Inv_CodMaster"_s},
                         linhas, [&](int i, QVariantList& v) {
                             const bool emitida = i % 3 != 0;
                             const char* s = status[i % 6];
                             v << i << numeroInvRelat(i) << dia(dataInvRelat(i)) << (100.0 + i % 900)
                               << (i % 4 == 0 ? u"CREDIT"_s : u"DEBIT"_s) << (i % 500 + 1)
                               << u"AGENTE %1"_s.arg(i % 500 + 1) << QString() << u"truck"_s
                               << (emitida ? u"Emitida"_s : u"Recebida"_s) << (emitida ? u"T"_s : u"R"_s)
                               << (i % 5 == 0 ? 2 : 1) << (s ? QVariant(QString::fromUtf8(s)) : QVariant())
                               << (i % 2 == 0 ? QVariant(i / 2) : QVariant())
                               << (i % 2 == 0 ? QVariant(u"Liquidada Total"_s) : QVariant()) << 0;
                         });
    bench::insertBatched(db, u"S_InvoicePgto"_s,
                         {u"Ipg_Codigo"_s, u"Ipg_DtPagamento"_s, u"Ipg_ValorPgto"_s, u"Ipg_MoedaPgto"_s,
                          u"Ipg_TaxaMoeda"_s, u"Ipg_Usuario"_s},
                         linhas / 2, [&](int j, QVariantList& v) {
                             v << j << dia(dataInvRelat(2 * j).addDays(15)) << (100.0 + (2 * j) % 900) << 1
                               << 5.25 << u"ANA"_s;
                         });
    if (!db.commit())
        throw std::runtime_error("seed: commit failed");
    if (pg)
        bench::analyze(db, {u"S_Invoice"_s, u"S_InvoicePgto"_s, u"Agente"_s, u"A_Moeda"_s, u"S_TruckMaster"_s});
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreen();
    QApplication app(argc, argv);
    const bench::Options o(app.arguments(), 300000);

    bench::ScreenSession bs(o.pg, {7, 21});
    Session& session = bs.session();
    db::Connection& conn = session.connection();
    const bool pg = conn.engine() == db::Engine::PostgreSQL;
    const double seeded = timed([&] { semeiaInvRelat(conn, o.rows); });
    std::printf("engine %s: %d invoices, %d settlements seeded in %.0f ms\n", bs.engine(), o.rows, o.rows / 2, seeded);
    bench::Bare bare(conn.settings());
    db::Query& q = session.inv().qyInvRelat;

    std::printf("runs: %d after a warm-up (medians)\n", o.runs);
    std::printf("  %-28s %12s %12s %8s\n", "", "layer", "bare", "ratio");
    for (const int data : {int(FiltroInvoiceRelat::Emissao), int(FiltroInvoiceRelat::Liquidacao)}) {
        FiltroInvoiceRelat f;
        f.de = QDate(2025, 1, 1);
        f.ate = QDate(2025, 12, 31);
        f.data = data;
        f.ordem = data == FiltroInvoiceRelat::Emissao ? 1 : 3;
        const bench::SearchFigures s = bench::timeSearch(q, bare, conn.engine(), o.runs,
                                                         [&] { MontaPesquisaInvoiceRelat(f, q); });
        s.report(data == FiltroInvoiceRelat::Emissao ? "emission year 2025" : "settlement year 2025");
        bench::printPlan(bare.db(), pg, bench::withValues(q, conn.engine()));
        // The list reads through a server-side cursor there, planned for its
        // first rows.
        if (pg) {
            std::printf("  as the list's cursor:\n");
            bench::printPlan(bare.db(), pg,
                             u"DECLARE bench_lista NO SCROLL CURSOR FOR "_s + bench::withValues(q, conn.engine()));
        }
        q.close();
    }
    {
        FiltroInvoiceRelat f;
        f.filtro = FiltroInvoiceRelat::Numero;
        f.texto = u"25/1"_s;
        f.ordem = 0;
        QTemporaryDir pasta;
        session.settings().setValue(u"excel/open"_s, false);
        session.settings().setValue(u"paths/export"_s, pasta.path());
        MontaPesquisaInvoiceRelat(f, q);
        q.open();
        // The cells the program writes, taken whole before the clock.
        int linhas = 0, bareLinhas = 0;
        const std::function<void(TF_InvoiceRelatProcura&)> lista = [&](TF_InvoiceRelatProcura& x) {
            x.FormShow();
            x.Label9->setText(QString::number(linhas));
        };
        const bench::SheetCells celulas = bench::cellsWritten<TF_InvoiceRelatProcura>(
            lista, [&](TF_InvoiceRelatProcura& x, excel::Sheet& s) { linhas = x.MontaPlanilha(s) - 6; });
        bench::printPlan(bare.db(), pg, bench::withValues(q, conn.engine()));
        const bench::ExportFigures figuras = bench::timeExport(
            o.runs,
            [&] { return bench::exportByButton(lista, celulas.lastRow); },
            [&] {
                const db::CompiledSql c = conn.compile(q.sqlText());
                QVariantList valores;
                for (const QString& nome : c.params)
                    valores << q.paramByName(nome).value;
                bareLinhas = bench::allRows(bare.db(), c.text, valores);
                return bench::writeCells(pasta.filePath(u"nua.xlsx"_s), celulas, true);
            });
        q.close();
        std::printf("export of \"25/1\": %d rows written, %d rows read bare, streamed:\n", linhas, bareLinhas);
        figuras.report(bs.engine(), qPrintable(u"agent invoices, "_s + QString::number(linhas) + u" rows"_s));
    }
    return 0;
}

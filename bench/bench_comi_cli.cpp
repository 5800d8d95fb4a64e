// Benchmark (not a test): the client commissions report on a seeded database
// of trucking houses, each with its commission row (slot 1 always, slot 3 on
// every other house, half of them paid).
//
//   bench_comi_cli [--rows HOUSES] [--runs R] [--ten-years] [--pg "host=... port=... dbname=... user=..."]
//
// The PostgreSQL server may also be named by TRUCK_BENCH_PG; without one the
// run is on SQLite. HOUSES (500,000 unless given) are spread over ten years,
// so a year holds about 50,000 houses and 75,000 commissions.
//
// search   a year by process date and by payment date: the selection into
//          tmp_Temp, the flattening into tmp_ComiCli, the list's first 200
//          rows, then its count, beside the bare engine running the same
//          statements with the same values on temporary tables of its own
//          (on SQLite both sides then index tmp_ComiCli in the list's order)
// plan     the engine's plan of the selection for both period kinds
// export   the commissions of a year (with --ten-years also of ten years)
//          written by the options' Excel button with every box ticked (the
//          beneficiaries read for each batch of the rows, streamed to the
//          file), beside plain Qt SQL reading the same columns (the
//          beneficiaries joined) and libxlsxwriter writing the cells the
//          program wrote, streamed (bench::timeExport)
#include "BareSql.h"
#include "BenchSession.h"
#include "TruckSeed.h"

#include "data/U_DM_Relat.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Migrator.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/excel/Workbook.h"
#include "reports/U_ComiCliRel.h"
#include "session/Session.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using bench::timed;

namespace {

const QDate kInicioComissoes(2016, 1, 1);

void semeiaComissoes(db::Connection& c, int houses)
{
    QSqlDatabase db = c.database();
    const bool pg = c.engine() == db::Engine::PostgreSQL;
    const auto data = [pg](const QDate& d) { return pg ? QVariant(d) : QVariant(db::isoDate(d)); };
    const int dias = int(kInicioComissoes.daysTo(QDate(2025, 12, 31)));
    const auto dia = [&](int j) { return kInicioComissoes.addDays(qint64(j) * 7919 % dias); };
    if (!db.transaction())
        throw std::runtime_error("seed: no transaction");
    bench::insertBatched(db, u"A_Moeda"_s, {u"Mo_Codigo"_s, u"Mo_Sigla"_s}, 3,
                         [](int i, QVariantList& v) { v << i << (i == 1 ? u"USD"_s : i == 2 ? u"EUR"_s : u"BRL"_s); });
    bench::insertBatched(db, u"CliFinanceiro"_s,
                         {u"ClFi_Codigo"_s, u"ClFi_CodCli"_s, u"ClFi_Bene1"_s, u"ClFi_Bene2"_s}, 500,
                         [](int i, QVariantList& v) { v << i << i << u"BENEF %1"_s.arg(i) << u"SEGUNDO %1"_s.arg(i); });
    bench::insertBatched(db, u"S_Servico"_s,
                         {u"Sv_Codigo"_s, u"Sv_Referencia"_s, u"Sv_TipoParam"_s, u"Sv_CodMaster"_s, u"Sv_Data"_s,
                          u"Sv_ClienteCod"_s, u"Sv_NrConhecimento"_s, u"Sv_ClienteRef"_s},
                         houses, [&](int j, QVariantList& v) {
                             v << j << bench::truckHouseRef(j) << u"truck"_s << (j + 3) / 4 << data(dia(j))
                               << (j % 1000 + 1) << u"CN%1"_s.arg(j) << u"REF%1"_s.arg(j);
                         });
    bench::insertBatched(db, u"S_ServComissao"_s,
                         {u"Sc_Codigo"_s, u"Sc_CodServico"_s, u"Sc_CliCod1"_s, u"Sc_CliNome1"_s, u"Sc_ValorOri1"_s,
                          u"Sc_MdOri1"_s, u"Sc_Status1"_s, u"Sc_DtPgto1"_s, u"Sc_CliCod3"_s, u"Sc_CliNome3"_s,
                          u"Sc_ValorOri3"_s, u"Sc_MdOri3"_s, u"Sc_Status3"_s, u"Sc_DtPgto3"_s},
                         houses, [&](int j, QVariantList& v) {
                             const bool tres = j % 2 == 0;
                             const QVariant nada;
                             v << j << j << (j % 1000 + 1) << u"CLIENTE %1"_s.arg(j % 1000 + 1) << 10.0 + j % 90
                               << (j % 3 + 1) << (j % 4 ? u"APROVADO"_s : u"STAND BY"_s)
                               << (j % 2 ? data(dia(j).addDays(20)) : nada);
                             if (tres)
                                 v << (j % 700 + 1) << u"CLIENTE %1"_s.arg(j % 700 + 1) << 5.0 + j % 40 << 1
                                   << u"APROVADO"_s << (j % 4 == 0 ? data(dia(j).addDays(35)) : nada);
                             else
                                 v << nada << nada << nada << nada << nada << nada;
                         });
    if (!db.commit())
        throw std::runtime_error("seed: commit failed");
    if (pg)
        bench::analyze(db, {u"S_Servico"_s, u"S_ServComissao"_s, u"A_Moeda"_s, u"CliFinanceiro"_s});
}

// The bare side: its own temporary tables, the same two statements with the
// same values, the list's first 200 rows and its count.
struct BareComissoes {
    bench::Bare& bare;
    db::Engine engine;
    int lidos = 0, contados = 0;

    void exec(const QString& sql)
    {
        QSqlQuery x(bare.db());
        if (!x.exec(sql))
            bench::fail(x, "bare ddl");
    }
    void monta(const comicli::Escolha& e)
    {
        for (const db::TableLayout* t : {&comicli::LayoutComiCli(), &comicli::LayoutTemp()})
            exec(u"DROP TABLE IF EXISTS "_s + t->engineName());
        for (const db::TableLayout* t : {&comicli::LayoutComiCli(), &comicli::LayoutTemp()})
            exec(db::createTableDdl(*t, engine));
        db::Query q;
        for (const auto& escreve : {comicli::EscreveSelecao, comicli::EscreveAchatamento}) {
            escreve(e, q);
            QSqlQuery b = bench::prepared(bare.db(), q, q.sqlText(), engine);
            if (!b.exec())
                bench::fail(b, "bare statement");
        }
        const QString ordem = comicli::SqlOrdemLista(engine);
        if (!ordem.isEmpty())
            exec(ordem);
    }
    void primeiras()
    {
        QSqlQuery b(bare.db());
        b.setForwardOnly(true);
        if (!b.exec(comicli::SqlLista().join(u"\n"_s) + u" LIMIT 200"_s))
            bench::fail(b, "bare list");
        const int colunas = b.record().count();
        lidos = 0;
        while (b.next()) {
            for (int k = 0; k < colunas; ++k)
                (void)b.value(k);
            ++lidos;
        }
    }
    void conta()
    {
        QSqlQuery b(bare.db());
        if (!b.exec(u"SELECT COUNT(*) FROM "_s + comicli::LayoutComiCli().engineName()) || !b.next())
            bench::fail(b, "bare count");
        contados = b.value(0).toInt();
    }
};

} // namespace

int main(int argc, char** argv)
{
    bench::offscreen();
    QApplication app(argc, argv);
    const bench::Options o(app.arguments(), 500000, 3);
    bench::ScreenSession bs(o.pg, {21});
    Session& session = bs.session();
    session.settings().setValue(u"excel/open"_s, false);
    QTemporaryDir pasta;
    db::Connection& conn = session.connection();
    const double seeded = timed([&] { semeiaComissoes(conn, o.rows); });
    std::printf("engine %s: %d houses with commission rows (slot 1, slot 3 on every other), seeded in %.0f ms\n",
                bs.engine(), o.rows, seeded);
    bench::Bare bare(conn.settings());
    const db::Engine engine = conn.engine();
    const bool pg = engine == db::Engine::PostgreSQL;
    db::Query& lista = session.relat().qyComiCli;
    BareComissoes nua{bare, engine};

    std::printf("runs: %d after a warm-up (medians)\n", o.runs);
    std::printf("  %-30s %12s %12s %8s\n", "", "layer", "bare", "ratio");
    for (const int periodo : {int(comicli::DataProcesso), int(comicli::DataPagamento)}) {
        comicli::Escolha e;
        e.periodo = periodo;
        e.de = QDate(2021, 1, 1);
        e.ate = QDate(2021, 12, 31);
        std::vector<double> monta, primeiras, conta, bareMonta, barePrimeiras, bareConta;
        int lidos = 0, contados = 0;
        for (int run = 0; run <= o.runs; ++run) {
            const double t1 = timed([&] { comicli::Monta(e); });
            const double t2 = timed([&] {
                lista.close();
                lista.SQL = comicli::SqlLista();
                lista.open();
                bench::readFirst(lista, 200);
            });
            lidos = lista.fetchedCount();
            const double t3 = timed([&] { contados = db::countRows(lista); });
            lista.close();
            const double b1 = timed([&] { nua.monta(e); });
            const double b2 = timed([&] { nua.primeiras(); });
            const double b3 = timed([&] { nua.conta(); });
            if (run > 0) {
                monta.push_back(t1);
                primeiras.push_back(t2);
                conta.push_back(t3);
                bareMonta.push_back(b1);
                barePrimeiras.push_back(b2);
                bareConta.push_back(b3);
            }
        }
        std::printf("year 2021 by %s: rows read %d / %d, counted %d / %d\n",
                    periodo == comicli::DataProcesso ? "process date" : "payment date", lidos, nua.lidos, contados,
                    nua.contados);
        bench::reportRatio("two statements", monta, bareMonta);
        bench::reportRatio("first 200 rows", primeiras, barePrimeiras);
        bench::reportRatio("count", conta, bareConta);
    }

    std::printf("plans of the selection (a year):\n");
    for (const int periodo : {int(comicli::DataProcesso), int(comicli::DataPagamento)}) {
        comicli::Escolha e;
        e.periodo = periodo;
        e.de = QDate(2021, 1, 1);
        e.ate = QDate(2021, 12, 31);
        db::Query q;
        q.setConnection(&conn);
        comicli::EscreveSelecao(e, q);
        QSqlQuery x(bare.db());
        if (!x.exec((pg ? u"EXPLAIN "_s : u"EXPLAIN QUERY PLAN "_s) + bench::withValues(q, engine)))
            bench::fail(x, "explain");
        std::printf("  %s:\n", periodo == comicli::DataProcesso ? "process date" : "payment date");
        while (x.next())
            std::printf("    %s\n", qPrintable(x.value(pg ? 0 : 3).toString()));
    }

    // The exports: a year (2021), then, with --ten-years, the ten years.
    session.settings().setValue(u"paths/export"_s, pasta.path());
    for (const bench::ExportPeriod& ex : bench::exportPeriods(app.arguments())) {
        comicli::Escolha e;
        e.de = ex.from;
        e.ate = ex.to;
        comicli::Monta(e);
        // The bare side's own tables hold the same period's rows (the
        // searches above left it the last search's).
        nua.monta(e);
        lista.close();
        lista.SQL = comicli::SqlLista();
        lista.open();
        const int total = db::countRows(lista);
        const std::function<void(TF_ComiCliRelExcel&)> opcoes = [&](TF_ComiCliRelExcel& x) {
            x.L_Qt->setText(QString::number(total));
            for (QCheckBox* c : {x.CB_House, x.CB_Status, x.CB_Valor, x.CB_Paga, x.CB_Comi, x.CB_Conhe, x.CB_Benef})
                c->setChecked(true);
        };
        // The cells the program writes, taken whole before the clock.
        const bench::SheetCells celulas = bench::cellsWritten<TF_ComiCliRelExcel>(
            opcoes, [](TF_ComiCliRelExcel& x, excel::Sheet& s) { x.MontaPlanilha(s); });
        const bench::ExportFigures f = bench::timeExport(
            o.runs,
            [&] { return bench::exportByButton(opcoes, celulas.lastRow); },
            [&] {
                // The list's rows with their beneficiaries joined.
                QSqlQuery b(bare.db());
                b.setForwardOnly(true);
                b.prepare(u"SELECT Tp_Refer, Tp_Valor, Tp_Moeda, Tp_Status, Tp_Pgto, Tp_CC_Nome, Tp_NrConhe, "
                          u"ClFi_Bene1, ClFi_Bene2, ClFi_Bene3, ClFi_Bene4 from "_s
                          + comicli::LayoutComiCli().engineName()
                          + u" LEFT OUTER JOIN CliFinanceiro ON ClFi_CodCli = Tp_CC_Codi ORDER BY Tp_CodServ, Tp_Slot"_s);
                if (!b.exec())
                    bench::fail(b, "bare export");
                const int colunas = b.record().count();
                int lidas = 0;
                for (; b.next(); ++lidas)
                    for (int k = 0; k < colunas; ++k)
                        (void)b.value(k);
                if (lidas != total)
                    throw std::runtime_error("bare export: not the program's rows");
                return bench::writeCells(pasta.filePath(u"nua.xlsx"_s), celulas, true);
            });
        std::printf("export of %s: %d commissions, every box (13 columns), streamed:\n", ex.name, total);
        f.report(bs.engine(), qPrintable(u"client commissions, "_s + QLatin1String(ex.name) + u", "_s
                                         + QString::number(total) + u" commissions"_s));
        lista.close();
    }
    return 0;
}

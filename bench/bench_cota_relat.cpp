// Benchmark (not a test): the quotations per period over 200,000 quotations
// with their charge and cost rows, through the filter's own statement code,
// next to the bare engine running the same statements with the same values.
//
//   bench_cota_relat [--rows N] [--runs R] [--pg "host=... port=... dbname=... user=..."]
//
// The PostgreSQL server may also be named by TRUCK_BENCH_PG; without one the
// run is on SQLite (a file in a temporary folder).
//
// follow-up   follow-up "Todos" (either date set; two in three quotations
//             have one), by number: the list opened, its first 200 rows
//             read, then its count (db::countRows); bare: the same
//             statement's first 200 rows and COUNT(*) of its conditions
// export      the workbook of the 10,000 quotations whose number starts
//             with "25/1", every data and slot box ticked, by the options'
//             Excel button (streamed); bare: the export's one joined
//             statement with the list's columns the cells write, every row
//             and column read, and libxlsxwriter writing the cells the
//             program wrote, streamed (taken from its sheet before the
//             clock: bench::writeCells); each side's time
//             and the process's growth (bench::timeExport)
// Each figure is the median of the runs after one warm-up run.
#include "BareSql.h"
#include "BenchSession.h"
#include "TruckSeed.h"

#include "data/U_DM_Relat.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/excel/Workbook.h"
#include "quotations/U_CotaTruck_RelatExcel.h"
#include "quotations/U_CotaTruck_RelatPre.h"
#include "results/ResultPeriodoPL.h"
#include "session/Session.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using bench::timed;

// Quotation i: "YY/NNNNN", 20,000 a year from "21/00001" on (so "25/1"
// begins 10,000 of them).
QString numeroRelat(int i)
{
    const int n = i - 1;
    return u"%1/%2"_s.arg(21 + n / 20000).arg(n % 20000 + 1, 5, 10, QLatin1Char('0'));
}

void semeiaRelat(db::Connection& c, int linhas)
{
    QSqlDatabase db = c.database();
    const bool pg = c.engine() == db::Engine::PostgreSQL;
    static const char* const status[] = {"Cota", "Book", "Canc"};
    static const char* const tipos[] = {"imp", "exp", "nac"};
    const auto dia = [pg](const QDate& d) { return pg ? QVariant(d) : QVariant(d.toString(Qt::ISODate)); };
    if (!db.transaction())
        throw std::runtime_error("seed: no transaction");
    bench::insertBatched(db, u"S_CotaTruck"_s,
                         {u"Cot_Codigo"_s, u"Cot_Numero"_s, u"Cot_IncluData"_s, u"Cot_Status"_s, u"Cot_TipoExpImp"_s,
                          u"Cot_ClienteCod"_s, u"Cot_ClienteNome"_s, u"Cot_VendCod"_s, u"Cot_VendNome"_s,
                          u"Cot_OriNome"_s, u"Cot_DesNome"_s, u"Cot_Carga"_s, u"Cot_FUPData1"_s, u"Cot_FUPData2"_s},
                         linhas, [&](int i, QVariantList& v) {
                             const QDate d = QDate(2021, 1, 1).addDays(i / 55);
                             v << i << numeroRelat(i) << dia(d) << QLatin1String(status[i % 3])
                               << QLatin1String(tipos[i % 3]) << (i % 900 + 1) << u"CLIENTE %1"_s.arg(i % 900)
                               << (i % 20 + 1) << u"VENDEDOR %1"_s.arg(i % 20) << u"SANTOS"_s << u"CAMPINAS"_s
                               << u"FCL"_s << (i % 3 == 0 ? QVariant() : dia(d.addDays(10)))
                               << (i % 3 == 1 ? dia(d.addDays(20)) : QVariant());
                         });
    for (const char* tabela : {"S_CotaTruckTaxa", "S_CotaTruckCusto"}) {
        const QString p = QLatin1String(tabela) == u"S_CotaTruckTaxa"_s ? u"Ctt"_s : u"Ctc"_s;
        bench::insertBatched(db, QLatin1String(tabela),
                             {p + u"_Codigo"_s, p + u"_CodCotacao"_s, p + u"_Tx1Valor"_s, p + u"_Tx1Moeda"_s,
                              p + u"_Tx1Pgto"_s, p + u"_Tx2Valor"_s, p + u"_Tx2Moeda"_s, p + u"_Tx2Pgto"_s},
                             linhas, [&](int i, QVariantList& v) {
                                 v << i << i << (100.0 + i % 50) << 1 << u"PREPAID"_s << (20.5 + i % 7) << 2
                                   << u"COLLECT"_s;
                             });
    }
    if (!db.commit())
        throw std::runtime_error("seed: commit failed");
    if (pg)
        bench::analyze(db, {u"S_CotaTruck"_s, u"S_CotaTruckTaxa"_s, u"S_CotaTruckCusto"_s});
}

void reportRelat(const char* what, const std::vector<double>& layer, const std::vector<double>& bare)
{
    const double l = bench::median(layer), b = bench::median(bare);
    std::printf("  %-28s %9.2f ms %9.2f ms %7.2fx\n", what, l, b, l / std::max(b, 1e-6));
    std::fflush(stdout);
}

// The statement `sql` of `q` as the layer compiles it for `conn` (its order
// as the program's), with its values in order.
std::pair<QString, QVariantList> compilado(db::Query& q, const QString& sql, const db::Connection& conn)
{
    const db::CompiledSql c = conn.compile(sql);
    QVariantList valores;
    for (const QString& nome : c.params)
        valores << q.paramByName(nome).value;
    return {c.text, valores};
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreen();
    QApplication app(argc, argv);
    const bench::Options o(app.arguments(), 200000);

    bench::ScreenSession bs(o.pg, {21});
    Session& session = bs.session();
    db::Connection& conn = session.connection();
    const double seeded = timed([&] { semeiaRelat(conn, o.rows); });
    std::printf("engine %s: %d quotations with their slot rows seeded in %.0f ms\n", bs.engine(), o.rows, seeded);
    bench::Bare bare(conn.settings());
    db::Query& q = session.relat().qyCota;

    std::printf("runs: %d after a warm-up (medians)\n", o.runs);
    std::printf("  %-28s %12s %12s %8s\n", "", "layer", "bare", "ratio");
    {
        FiltroCotaRelat f;
        f.follow = u"Todos"_s;
        std::vector<double> first, bareFirst, count, bareCount;
        int contados = 0, bareContados = 0, lidos = 0;
        for (int run = 0; run <= o.runs; ++run) {
            const double t = timed([&] {
                MontaPesquisaCotaRelat(f, q);
                db::openHits(q);
                bench::readFirst(q, 200);
            });
            lidos = q.fetchedCount();
            const double n = timed([&] { contados = db::countRows(q); });
            q.close();
            MontaPesquisaCotaRelat(f, q);
            const auto [texto, valores] = compilado(q, q.sqlText(), conn);
            const double bf = timed([&] { bare.firstRows(texto, valores, 200); });
            QStringList linhas = q.SQL;
            linhas.removeLast();
            linhas = linhas.mid(6);
            linhas.prepend(u"SELECT COUNT(*) from S_CotaTruck"_s);
            const auto [textoN, valoresN] = compilado(q, linhas.join(u'\n'), conn);
            const double bn = timed([&] {
                QSqlQuery cq(bare.db());
                cq.prepare(textoN);
                for (int k = 0; k < valoresN.size(); ++k)
                    cq.bindValue(k, valoresN[k]);
                if (!cq.exec() || !cq.next())
                    bench::fail(cq, "count");
                bareContados = cq.value(0).toInt();
            });
            if (run == 0)
                continue; // warm-up
            first.push_back(t);
            bareFirst.push_back(bf);
            count.push_back(n);
            bareCount.push_back(bn);
        }
        std::printf("follow-up \"Todos\": %d rows fetched first, counted %d / %d\n", lidos, contados, bareContados);
        reportRelat("follow-up: first rows", first, bareFirst);
        reportRelat("follow-up: count", count, bareCount);
    }
    {
        FiltroCotaRelat f;
        f.chave = FiltroCotaRelat::Cotacao;
        f.numero = u"25/1"_s;
        QTemporaryDir pasta;
        session.settings().setValue(u"excel/open"_s, false);
        session.settings().setValue(u"paths/export"_s, pasta.path());
        MontaPesquisaCotaRelat(f, q);
        q.open();
        const std::function<void(TF_CotaTruck_RelatExcel&)> opcoes = [&](TF_CotaTruck_RelatExcel& x) {
            x.FormShow();
            for (QCheckBox* c : x.Colunas())
                c->setChecked(true);
            for (int n = 1; n <= TF_CotaTruck_RelatExcel::kSlotsCota; ++n) {
                x.CB_TxVe[n]->setChecked(true);
                x.CB_TxCo[n]->setChecked(true);
            }
            x.EdQte->setText(u"10000"_s);
        };
        // The cells the program writes, taken whole before the clock.
        int linhas = 0;
        const bench::SheetCells celulas = bench::cellsWritten<TF_CotaTruck_RelatExcel>(
            opcoes, [&](TF_CotaTruck_RelatExcel& x, excel::Sheet& s) { linhas = x.MontaPlanilha(s) - 5; });
        // The export's joined statement, as it runs over the whole list,
        // reading also the list's columns the description's cells write (the
        // program reads them from its pass over the list).
        db::Query busca(&conn);
        busca.cachedUpdates = false;
        QStringList juntada = SqlPlanilhaCotas();
        juntada[0].replace(QRegularExpression(u"^SELECT "_s),
                           u"SELECT Cot_Numero, Cot_IncluData, Cot_Status, Cot_TipoExpImp, Cot_ClienteNome, "
                           "Cot_OriNome, Cot_TermOriNome, Cot_DesNome, Cot_TermDesNome, "_s);
        plperiodo::AbreSobreLista(q, busca, juntada, u"Cot_Codigo"_s);
        const auto [texto, valores] = compilado(busca, busca.sqlText(), conn);
        busca.close();
        int bareLinhas = 0;
        const bench::ExportFigures figuras = bench::timeExport(
            o.runs,
            [&] { return bench::exportByButton(opcoes, celulas.lastRow); },
            [&] {
                bareLinhas = bench::allRows(bare.db(), texto, valores);
                return bench::writeCells(pasta.filePath(u"nua.xlsx"_s), celulas, true);
            });
        q.close();
        std::printf("export of \"25/1\": %d rows written, %d rows read bare, streamed:\n", linhas, bareLinhas);
        figuras.report(bs.engine(), qPrintable(u"quotations, "_s + QString::number(linhas) + u" rows"_s));
    }
    return 0;
}

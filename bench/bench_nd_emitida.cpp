// Benchmark (not a test): the billing notices without receipt, on a seeded
// database of service processes with their charge rows, masters and notices.
//
//   bench_nd_emitida [--rows PROCESSES] [--runs R] [--pg "host=... port=... dbname=... user=..."]
//
// The PostgreSQL server may also be named by TRUCK_BENCH_PG; without one the
// run is on SQLite. PROCESSES (1,000,000 unless given) are spread over ten
// years, one charge row each, four to a master; every other process has a
// notice (500,000), a tenth of them cancelled, a third with its slots
// received, and one notice in twenty billed through an open-ended line.
//
// search   a month and a year by emission date: the build of tmp_NDEmi, the list's
//          first 200 rows and its count, beside the bare engine running the
//          same statements with the same values
// kinds    March by each date kind (trucking houses for "Saída", whose
//          master leaves): the build of tmp_NDEmi beside the bare engine,
//          and the building select's plan (PostgreSQL's after VACUUM
//          ANALYZE, as autovacuum leaves the tables)
// export   the notices of a year (2021, settled ones included; with
//          --export-ten also of the ten years) written by the Excel options'
//          button (client, dates, notice, Nota Fiscal, two slots, open-ended
//          lines; streamed) and saved, beside the bare side: the engine
//          reading the same rows (the Nota Fiscal lists, the open-ended lines,
//          the list) and libxlsxwriter streaming the same cells (taken from
//          the sheet built whole, apart from the clock: bench::writeCells).
//          Each side's time and its growth of the process's resident memory
//          (bench::ResidentGrowth); with --export only this part runs.
#include "BareSql.h"
#include "BenchSession.h"
#include "TruckSeed.h"

#include "data/U_DM_Relat.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/excel/Workbook.h"
#include "reports/U_NDEmitida.h"
#include "session/Session.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>

#include <xlsxwriter.h>

#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using bench::timed;

namespace {

const QDate kInicioND(2016, 1, 1);

// PostgreSQL plans a settled table, as autovacuum leaves it: with its
// statistics and its pages marked all-visible, which is what lets the
// planner read a master's houses from the index alone. A page is marked only
// once no older transaction may still miss its rows, so while another
// session's transaction from before the seed is open, VACUUM is repeated.
void AssentaND(const QSqlDatabase& db, const QStringList& tabelas)
{
    QSqlQuery q(db);
    for (int tentativa = 0;; ++tentativa) {
        for (const QString& t : tabelas)
            if (!q.exec(u"VACUUM ANALYZE "_s + t))
                bench::fail(q, "vacuum");
        if (!q.exec(u"SELECT MIN(relallvisible::float / GREATEST(relpages, 1)) from pg_class "
                    u"where oid IN ('S_Servico'::regclass, 'S_Cobranca'::regclass, 'S_Adicional'::regclass)"_s)
            || !q.next())
            bench::fail(q, "visibility");
        const double visivel = q.value(0).toDouble();
        if (visivel >= 0.95 || tentativa == 24) {
            std::printf("tables vacuumed: %.0f%% of their pages all-visible\n", 100 * visivel);
            return;
        }
        QThread::sleep(5);
    }
}

void semeiaND(db::Connection& c, int processos)
{
    QSqlDatabase db = c.database();
    const bool pg = c.engine() == db::Engine::PostgreSQL;
    const auto data = [pg](const QDate& d) { return pg ? QVariant(d) : QVariant(db::isoDate(d)); };
    const int dias = int(kInicioND.daysTo(QDate(2025, 12, 31)));
    const auto dia = [&](int i) { return kInicioND.addDays(qint64(i) * 7919 % dias); };
    const int masters = processos / 4 + 1;
    if (!db.transaction())
        throw std::runtime_error("seed: no transaction");
    bench::insertBatched(db, u"A_Moeda"_s, {u"Mo_Codigo"_s, u"Mo_Sigla"_s}, 2,
                         [](int i, QVariantList& v) { v << i << (i == 1 ? u"R$"_s : u"USD"_s); });
    bench::insertBatched(db, u"S_TruckMaster"_s, {u"Mat_Codigo"_s, u"Mat_TipoParam"_s, u"Mat_RefMaster"_s, u"Mat_SaidaRealDt"_s},
                         masters, [&](int i, QVariantList& v) {
                             v << i << u"truck"_s << u"M%1"_s.arg(i) << data(dia(i * 4).addDays(3));
                         });
    static const char* const tipos[] = {"serv", "desp", "truck"};
    bench::insertBatched(db, u"S_Servico"_s,
                         {u"Sv_Codigo"_s, u"Sv_Referencia"_s, u"Sv_TipoParam"_s, u"Sv_CodMaster"_s, u"Sv_Data"_s,
                          u"Sv_Finaliza"_s, u"Sv_ClienteCod"_s, u"Sv_ClienteFanta"_s},
                         processos, [&](int j, QVariantList& v) {
                             const QDate d = dia(j);
                             v << j << u"P%1"_s.arg(j, 7, 10, QLatin1Char('0')) << QString::fromLatin1(tipos[j % 3])
                               << (j % 3 == 2 ? j / 4 + 1 : 0) << data(d) << data(d.addDays(30)) << (j % 1000)
                               << u"CLIENTE %1"_s.arg(j % 1000);
                         });
    bench::insertBatched(db, u"S_Adicional"_s,
                         {u"Adc_Codigo"_s, u"Adc_CodServ"_s, u"Adc_Tx1Nome"_s, u"Adc_Tx1VlrOri"_s, u"Adc_Tx1RecDt"_s,
                          u"Adc_Tx2Nome"_s, u"Adc_Tx2VlrOri"_s},
                         processos, [&](int j, QVariantList& v) {
                             v << j << j << u"FRETE"_s << 100.0 << (j % 3 == 0 ? data(dia(j).addDays(20)) : QVariant())
                               << u"TAXA"_s << 20.0;
                         });
    const int avisos = processos / 2;
    bench::insertBatched(db, u"S_Cobranca"_s,
                         {u"Cob_Codigo"_s, u"Cob_CodServico"_s, u"Cob_Numero"_s, u"Cob_DataEmissao"_s,
                          u"Cob_Vencimento"_s, u"Cob_Status"_s, u"Cob_ValorTotal"_s, u"Cob_TotalMD"_s, u"Cob_Tx1Orig"_s,
                          u"Cob_Tx1Md"_s, u"Cob_Tx1Taxa"_s, u"Cob_Tx2Orig"_s},
                         avisos, [&](int k, QVariantList& v) {
                             const int j = 2 * k;
                             const QDate d = dia(j).addDays(2);
                             v << k << j << u"ND%1"_s.arg(k, 7, 10, QLatin1Char('0')) << data(d) << data(d.addDays(30))
                               << (k % 10 == 0 ? QVariant(u"CANCELADO"_s) : QVariant()) << 120.0 << 1
                               << (k % 20 == 5 ? 0.0 : 100.0) << 2 << 5.25 << 0.0;
                         });
    bench::insertBatched(db, u"NFGeral"_s, {u"NF_Codigo"_s, u"NF_CodServico"_s, u"NF_Numero"_s, u"NF_Total"_s},
                         avisos / 2, [&](int k, QVariantList& v) { v << k << 2 * k << QString::number(k) << 120.0; });
    bench::insertBatched(db, u"S_AdicionalNew"_s,
                         {u"Adn_Codigo"_s, u"Adn_CodServ"_s, u"Adn_Nome"_s, u"Adn_Valor"_s, u"Adn_Moeda"_s,
                          u"Adn_CodCobra"_s},
                         avisos / 20, [&](int i, QVariantList& v) {
                             const int k = 20 * (i - 1) + 5;
                             v << i << 2 * k << u"NOVA"_s << 50.0 << 2 << k;
                         });
    if (!db.commit())
        throw std::runtime_error("seed: commit failed");
    if (pg)
        AssentaND(db, {u"S_TruckMaster"_s, u"S_Servico"_s, u"S_Adicional"_s, u"S_Cobranca"_s, u"NFGeral"_s,
                       u"S_AdicionalNew"_s, u"A_Moeda"_s});
}

ndemitida::Pesquisa PeriodoND(int data, const QDate& de, const QDate& ate)
{
    ndemitida::Pesquisa p;
    p.tipo = u"serv"_s;
    p.data = data;
    p.de = de;
    p.ate = ate;
    return p;
}

// The bare engine's build of the same table: one CREATE TEMP TABLE ... AS on
// SQLite; on PostgreSQL, which prepares no such statement, the empty table
// and one INSERT ... SELECT, as the layer does.
void MontaNua(bench::Bare& bare, db::Query& sel, db::Engine engine)
{
    QSqlQuery x(bare.db());
    if (!x.exec(u"DROP TABLE IF EXISTS tmp_NDEmi"_s))
        bench::fail(x, "drop");
    if (engine == db::Engine::SQLite) {
        QSqlQuery b = bench::prepared(bare.db(), sel, u"CREATE TEMP TABLE tmp_NDEmi AS\n"_s + sel.sqlText(), engine);
        if (!b.exec())
            bench::fail(b, "build");
        return;
    }
    QStringList vazia = sel.SQL;
    vazia = vazia.mid(0, vazia.indexOf(u"where UPPER(Sv_TipoParam) = UPPER(:ppTipo)"_s));
    if (!x.exec(u"CREATE TEMP TABLE tmp_NDEmi AS "_s + vazia.join(u"\n"_s) + u"\nwhere 1 = 0"_s))
        bench::fail(x, "create");
    QSqlQuery b = bench::prepared(bare.db(), sel, u"INSERT INTO tmp_NDEmi\n"_s + sel.sqlText(), engine);
    if (!b.exec())
        bench::fail(b, "insert");
}

// The build of tmp_NDEmi through the layer and on the bare engine, `runs`
// times each after a warm-up; `sel` is left holding the building select.
struct MontagensND {
    std::vector<double> camada, nua;
};

MontagensND MedeMontagemND(db::Connection& conn, bench::Bare& bare, db::Query& sel, const ndemitida::Pesquisa& p,
                           int runs)
{
    ndemitida::EscreveSelecao(sel, p);
    MontagensND m;
    for (int run = 0; run <= runs; ++run) {
        const double t = timed([&] { ndemitida::MontaNDEmi(conn, p); });
        const double b = timed([&] { MontaNua(bare, sel, conn.engine()); });
        if (run > 0) {
            m.camada.push_back(t);
            m.nua.push_back(b);
        }
    }
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreen();
    QApplication app(argc, argv);
    const bench::Options o(app.arguments(), 1000000, 3);
    bench::ScreenSession bs(o.pg, {21});
    Session& session = bs.session();
    session.settings().setValue(u"excel/open"_s, false);
    QTemporaryDir pasta;
    db::Connection& conn = session.connection();
    const double seeded = timed([&] { semeiaND(conn, o.rows); });
    std::printf("engine %s: %d processes with charge rows, %d notices, seeded in %.0f ms\n", bs.engine(), o.rows,
                o.rows / 2, seeded);
    bench::Bare bare(conn.settings());
    const db::Engine engine = conn.engine();
    const bool pg = engine == db::Engine::PostgreSQL;
    db::Query& q = session.relat().qyNDEmitida;
    db::Query sel(&conn);

    std::printf("runs: %d after a warm-up (medians)\n", o.runs);
    const bool soExporta = app.arguments().contains(u"--export"_s);
    const struct {
        const char* nome;
        QDate de, ate;
    } periodos[] = {{"March 2021", QDate(2021, 3, 1), QDate(2021, 3, 31)},
                    {"year 2021", QDate(2021, 1, 1), QDate(2021, 12, 31)}};
    for (const auto& per : periodos) {
        if (soExporta)
            break;
        const ndemitida::Pesquisa p = PeriodoND(ndemitida::DataCobranca, per.de, per.ate);
        const MontagensND m = MedeMontagemND(conn, bare, sel, p, o.runs);
        std::printf("%s, by emission date:\n", per.nome);
        bench::reportRatio("build of tmp_NDEmi", m.camada, m.nua);
        const bench::SearchFigures f = bench::timeSearch(q, bare, engine, o.runs, [&] {
            q.close();
            q.SQL = QStringList{u"SELECT * from tmp_NDEmi Order by Cob_Numero, Cob_Codigo"_s};
        });
        f.report("  list");
        q.close();
    }

    if (!soExporta)
        std::printf("each date kind, March 2021 (and the departure date over 2021): the build and the "
                    "building select's plan\n");
    static const char* const kTiposND[] = {"Processo", "Saída", "Finalização", "Cobrança", "Vencimento"};
    auto medeTipo = [&](int k, const QDate& de, const QDate& ate) {
        // Only trucking houses have a master to leave.
        ndemitida::Pesquisa pk = PeriodoND(k, de, ate);
        if (k == ndemitida::DataSaida)
            pk.tipo = u"truck"_s;
        const MontagensND m = MedeMontagemND(conn, bare, sel, pk, o.runs);
        std::printf("  %s (%s), %s to %s, %d notices:\n", kTiposND[k], qPrintable(pk.tipo),
                    qPrintable(de.toString(Qt::ISODate)), qPrintable(ate.toString(Qt::ISODate)),
                    conn.scalar(u"SELECT COUNT(*) from tmp_NDEmi"_s).toInt());
        bench::reportRatio("  build of tmp_NDEmi", m.camada, m.nua);
        QSqlQuery x(bare.db());
        if (!x.exec((pg ? u"EXPLAIN "_s : u"EXPLAIN QUERY PLAN "_s) + bench::withValues(sel, engine)))
            bench::fail(x, "explain");
        while (x.next())
            std::printf("    %s\n", qPrintable(x.value(pg ? 0 : 3).toString()));
    };
    if (!soExporta) {
        for (int k = 0; k < 5; ++k)
            medeTipo(k, QDate(2021, 3, 1), QDate(2021, 3, 31));
        medeTipo(ndemitida::DataSaida, QDate(2021, 1, 1), QDate(2021, 12, 31));
    }

    // The exports of a year and, with --export-ten, of the ten years:
    // settled notices included, so the period alone sets the size.
    const struct {
        const char* nome;
        QDate de, ate;
        int runs;
    } exportados[] = {{"year 2021", QDate(2021, 1, 1), QDate(2021, 12, 31), o.runs},
                      {"ten years 2016-2025", QDate(2016, 1, 1), QDate(2025, 12, 31), o.runs}};
    std::vector<QString> resultados;
    for (const auto& ex : exportados) {
        if (ex.de.year() != ex.ate.year() && !app.arguments().contains(u"--export-ten"_s))
            continue;
        ndemitida::Pesquisa p = PeriodoND(ndemitida::DataCobranca, ex.de, ex.ate);
        p.comRecibo = true;
        ndemitida::MontaNDEmi(conn, p);
        // The bare side's own copy of the table, on its connection.
        ndemitida::EscreveSelecao(sel, p);
        MontaNua(bare, sel, engine);
        q.close();
        q.SQL = QStringList{u"SELECT * from tmp_NDEmi Order by Cob_Numero, Cob_Codigo"_s};
        q.open();
        const int total = db::countRows(q);
        TF_NDEmitidaExcel x;
        x.EdQte->setText(QString::number(total));
        for (QCheckBox* c : {x.CBN_Cliente, x.CBN_Data, x.CBN_Vencto, x.CBN_Cobranca, x.CBN_NotaFiscal, x.CB_New})
            c->setChecked(true);
        x.CB_HouTx[0]->setChecked(true);
        x.CB_HouTx[1]->setChecked(true);
        // The cells the button writes, built whole apart from the clock.
        bench::SheetCells celulas;
        {
            excel::Workbook book;
            x.MontaPlanilha(book.activeSheet());
            celulas = bench::cellsOf(book.activeSheet());
        }
        std::vector<double> camada, nua;
        double cresceCamada = 0, cresceNua = 0;
        int ultimaNua = 0;
        for (int run = 0; run <= ex.runs; ++run) {
            const double c = bench::timedGrowth(cresceCamada, [&] { x.SB_ExcelClick(); });
            if (x.ArquivoExcel.isEmpty())
                throw std::runtime_error("export: no workbook saved");
            QFile::remove(x.ArquivoExcel);
            const double b = bench::timedGrowth(cresceNua, [&] {
                // The same three reads on the bare engine, and the same cells through libxlsxwriter.
                bench::readWhole(bare.db(),
                                 u"SELECT Cob_CodServico, NF_Numero, NF_Total, NF_SaldoPgto from S_Cobranca "
                                 u"LEFT OUTER JOIN NFGeral ON Cob_Codigo = NF_CodServico "
                                 u"where Cob_CodServico IN (SELECT Sv_Codigo from tmp_NDEmi) and Cob_ValorTotal > 0 "
                                 u"and (Cob_Status IS NULL OR Cob_Status <> 'CANCELADO') "
                                 u"order by Cob_CodServico, Cob_Codigo, NF_Codigo"_s,
                                 pg, 4);
                bench::readWhole(bare.db(),
                                 u"SELECT Adn_CodCobra, Adn_Nome, Adn_Valor, Adn_Moeda, Adn_PgTaxa from S_AdicionalNew "
                                 u"where Adn_CodCobra IN (SELECT Cob_Codigo from tmp_NDEmi) "
                                 u"order by Adn_CodCobra, Adn_Codigo"_s,
                                 pg, 5);
                bench::readWhole(bare.db(),
                                 u"SELECT Sv_ClienteFanta, Sv_ClienteRef, Sv_Data, Cob_Vencimento, Cob_DataEmissao, "
                                 u"Cob_Numero, Cob_ValorTotal, Mo_Sigla, Sv_Codigo, Cob_Codigo, Adc_Tx1Nome, "
                                 u"Cob_Tx1Orig, Cob_Tx1Md, Cob_Tx1Taxa, Adc_Tx2Nome, Cob_Tx2Orig, Cob_Tx2Md, "
                                 u"Cob_Tx2Taxa from tmp_NDEmi Order by Cob_Numero, Cob_Codigo"_s,
                                 pg, 18);
                ultimaNua = bench::writeCells(pasta.filePath(u"nua.xlsx"_s), celulas);
            });
            if (run > 0 || ex.runs == 0) {
                camada.push_back(c);
                nua.push_back(b);
            }
        }
        std::printf("export of %s: %d notices\n", ex.nome, total);
        bench::reportRatio("workbook written and saved", camada, nua);
        bench::reportRows(celulas.lastRow, ultimaNua);
        bench::reportPeak("process growth (VmHWM)", cresceCamada, cresceNua);
        const double mc = bench::median(camada), mn = bench::median(nua);
        resultados.push_back(QString::asprintf(
            "RESULT %s issued notices %s: %d notices, program %.0f ms +%.0f MB, bare %.0f ms +%.0f MB, ratio %.2fx",
            bs.engine(), ex.nome, total, mc, cresceCamada, mn, cresceNua, mc / std::max(mn, 1e-6)));
        // The list lets go of the table the next period builds anew.
        q.close();
    }
    for (const QString& r : resultados)
        std::printf("%s\n", qPrintable(r));
    q.close();
    return 0;
}

// Benchmark (not a test): the ranking of 24 months by client, on a seeded
// database of processes with their masters, destinations and clients.
//
//   bench_ranking [--rows PROCESSES] [--runs R] [--pg "host=... port=... dbname=... user=..."]
//
// The PostgreSQL server may also be named by TRUCK_BENCH_PG; without one the
// run is on SQLite. PROCESSES (1,000,000 unless given; eight in ten trucking
// houses, four to a master, the rest service and dispatch processes) are
// spread over ten years among 5,000 clients, one in fifty without a client.
//
// build    drop and build of tmp_Ranking for January 2024 to December 2025
// listing  the listing by count opened and read whole
// export   the month-by-month sheet by the grid's Excel button, streamed:
//          the month values and the first and last dates of each batch of
//          groups read as the rows reach it; with the number of statements
//          it ran, its time and the process's growth (bench::timeExport)
// each beside the bare engine (plain Qt SQL on a connection of its own)
// running the same statements with the same values, compiled as the program
// compiles them (its order); for the export also libxlsxwriter writing the
// cells the program wrote, streamed (taken from its sheet before the clock:
// bench::writeCells); then the plan of the build's select.
#include "BareSql.h"
#include "BenchSession.h"
#include "TruckSeed.h"

#include "data/U_DM_Relat.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/excel/Workbook.h"
#include "reports/U_Ranking.h"
#include "session/Session.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using bench::timed;

namespace {

constexpr int kHousesPorMasterRank = 4;
constexpr int kClientesRank = 5000;
const QDate kInicioRank(2016, 1, 1);

void semeiaRank(db::Connection& c, int processos)
{
    QSqlDatabase db = c.database();
    const bool pg = c.engine() == db::Engine::PostgreSQL;
    const auto data = [pg](const QDate& d) { return pg ? QVariant(d) : QVariant(db::isoDate(d)); };
    const int dias = int(kInicioRank.daysTo(QDate(2025, 12, 31)));
    const auto dia = [&](int i) { return kInicioRank.addDays(qint64(i) * 7919 % dias); };
    const int masters = processos / kHousesPorMasterRank + 1;
    if (!db.transaction())
        throw std::runtime_error("seed: no transaction");
    bench::insertBatched(db, u"Cliente"_s,
                         {u"Cl_Codigo"_s, u"Cl_Fanta"_s, u"Cl_Nome"_s, u"Cl_VendExpoNome"_s, u"Cl_CustExpNome"_s,
                          u"Cl_VendImpoNome"_s, u"Cl_CustImpNome"_s},
                         kClientesRank, [](int i, QVariantList& v) {
                             v << i << u"CLIENTE %1"_s.arg(i) << u"CLIENTE %1 SA"_s.arg(i) << u"VE%1"_s.arg(i % 40)
                               << u"CE%1"_s.arg(i % 30) << u"VI%1"_s.arg(i % 40) << u"CI%1"_s.arg(i % 30);
                         });
    bench::insertBatched(db, u"S_TruckMaster"_s, {u"Mat_Codigo"_s, u"Mat_TipoParam"_s, u"Mat_OriPortoCod"_s,
                                                  u"Mat_AgenteCod"_s},
                         masters, [&](int i, QVariantList& v) { v << i << u"truck"_s << (i % 50 + 1) << (i % 200 + 1); });
    bench::insertBatched(db, u"S_TruckDestino"_s,
                         {u"Det_Codigo"_s, u"Det_CodMaster"_s, u"Det_PortoDesCod"_s, u"Det_PortoDesNome"_s}, masters,
                         [&](int i, QVariantList& v) { v << i << i << (i % 60 + 1) << u"PORTO %1"_s.arg(i % 60 + 1); });
    // Of every ten processes, eight trucking houses, one service, one dispatch.
    const auto tipo = [](int j) { return j % 10 == 8 ? u"serv"_s : j % 10 == 9 ? u"desp"_s : u"truck"_s; };
    bench::insertBatched(db, u"S_Servico"_s,
                         {u"Sv_Codigo"_s, u"Sv_Referencia"_s, u"Sv_TipoParam"_s, u"Sv_CodMaster"_s,
                          u"Sv_CodDestino"_s, u"Sv_Data"_s, u"Sv_ClienteCod"_s, u"Sv_VendCod"_s, u"Sv_Peso"_s,
                          u"Sv_Cubagem"_s},
                         processos, [&](int j, QVariantList& v) {
                             const int m = (j - 1) / kHousesPorMasterRank + 1;
                             const bool truck = tipo(j) == u"truck"_s;
                             v << j << bench::truckHouseRef(j) << tipo(j) << (truck ? QVariant(m) : QVariant())
                               << (truck ? QVariant(m) : QVariant()) << data(dia(j))
                               << (j % 50 ? QVariant(j * 37 % kClientesRank + 1) : QVariant()) << (j % 25 + 1)
                               << 10.0 + j % 900 * 0.125 << 0.5 + j % 40 * 0.25;
                         });
    if (!db.commit())
        throw std::runtime_error("seed: commit failed");
    if (pg)
        bench::analyze(db, {u"Cliente"_s, u"S_TruckMaster"_s, u"S_TruckDestino"_s, u"S_Servico"_s});
}

// `sql` with the values `p`, held by name as the layer binds them.
void ValoresRank(db::Query& q, const QString& sql, const db::ParamList& p)
{
    q.close();
    q.SQL = QStringList{sql};
    for (const auto& [nome, v] : p)
        q.paramByName(nome).value = v;
}

// The bare engine runs `sql` with the values `p` and reads every row.
int rodaNuRank(QSqlDatabase db, const QString& sql, const db::ParamList& p, db::Connection& conn)
{
    db::Query valores(&conn);
    ValoresRank(valores, sql, p);
    QSqlQuery q(db);
    if (p.empty()) {
        // PostgreSQL prepares no DDL: a statement without values runs as the
        // program compiles it (its order the program's).
        q.setForwardOnly(true);
        if (!q.exec(conn.compile(sql).text))
            bench::fail(q, "exec");
    } else {
        q = bench::prepared(db, valores, sql, conn.engine());
        if (!q.exec())
            bench::fail(q, "exec");
    }
    int linhas = 0;
    if (q.isSelect()) {
        const int colunas = q.record().count();
        while (q.next()) {
            for (int k = 0; k < colunas; ++k)
                (void)q.value(k);
            ++linhas;
        }
    }
    return linhas;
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
    session.settings().setValue(u"paths/export"_s, pasta.path());
    db::Connection& conn = session.connection();
    const double seeded = timed([&] { semeiaRank(conn, o.rows); });
    std::printf("engine %s: %d processes, %d clients, seeded in %.0f ms\n", bs.engine(), o.rows, kClientesRank, seeded);
    bench::Bare bare(conn.settings());
    const db::Engine engine = conn.engine();
    const bool pg = engine == db::Engine::PostgreSQL;
    const QString tipo = u"truck"_s;
    const QDate de(2024, 1, 1), ate(2025, 12, 31);
    const int meses = 24;
    const int agrupa = ranking::Cliente;
    db::Query& q = session.relat().qyRank;
    QSqlDatabase b = bare.db();

    const auto constroiNu = [&] {
        rodaNuRank(b, u"DROP TABLE IF EXISTS tmp_Ranking"_s, {}, conn);
        for (const QString& sql : ranking::ComandosRanking(agrupa, tipo, engine))
            rodaNuRank(b, sql, sql.contains(u":DataI"_s) ? ranking::ValoresRanking(tipo, de, ate) : db::ParamList(),
                       conn);
    };
    std::vector<double> build, buildNu, lista, listaNu;
    int grupos = 0, gruposNu = 0;
    std::printf("runs: %d after a warm-up (medians)\n", o.runs);
    std::printf("  %-28s %12s %12s %8s\n", "", "layer", "bare", "ratio");
    QString listagem;
    for (int run = 0; run <= o.runs; ++run) {
        const double tb = timed([&] { ranking::MontaRanking(agrupa, tipo, de, ate); });
        const double tl = timed([&] {
            ranking::EscreveListagem(q, agrupa, tipo, 0);
            q.open();
            grupos = 0;
            for (q.first(); !q.eof(); q.next()) {
                for (int c = 0; c < q.fieldCount(); ++c)
                    (void)q.field(c).value();
                ++grupos;
            }
        });
        listagem = q.SQL.join(u"\n"_s);
        q.close();
        // The bare side: the same statements, the same values.
        const double nb = timed(constroiNu);
        const double nl = timed([&] { gruposNu = rodaNuRank(b, listagem, {}, conn); });
        if (run > 0) {
            build.push_back(tb);
            buildNu.push_back(nb);
            lista.push_back(tl);
            listaNu.push_back(nl);
        }
    }
    std::printf("24 months by client: %d groups (bare %d)\n", grupos, gruposNu);
    bench::reportRatio("build of tmp_Ranking", build, buildNu);
    bench::reportRatio("listing read whole", lista, listaNu);

    // The export: what the grid's Excel button runs (streamed, the month
    // values and dates read for each batch of the groups), beside the bare
    // engine reading the listing and the month values and dates of every
    // group in one statement each, and libxlsxwriter writing the cells the
    // program wrote, streamed.
    ranking::MontaRanking(agrupa, tipo, de, ate);
    ranking::EscreveListagem(q, agrupa, tipo, 0);
    q.open();
    const std::function<void(TF_Ranking&)> grade = [&](TF_Ranking& r) {
        r.L_De->setText(u"JANEIRO/2024"_s);
        r.L_Ate->setText(u"DEZEMBRO/2025"_s);
        r.L_Meses->setText(QString::number(meses));
        r.EdMesIni->setText(u"1"_s);
        r.EdAnoIni->setText(u"2024"_s);
        r.EdIntRank->setText(QString::number(agrupa));
        r.EdIntTipo->setText(u"0"_s);
        r.Ed_Pai->setText(tipo);
        r.L_Rank->setText(u"Quantidade"_s);
    };
    bench::SheetCells celulas;
    quint64 comandos = 0;
    {
        TF_Ranking r;
        grade(r);
        const quint64 antes = conn.statementCount();
        excel::Workbook book;
        r.GeraPlanilhaMensal(book.activeSheet());
        comandos = conn.statementCount() - antes;
        celulas = bench::cellsOf(book.activeSheet());
    }
    const QString todos = ranking::GruposDoRanking(agrupa, tipo);
    const bench::ExportFigures f = bench::timeExport(
        o.runs,
        [&] { return bench::exportByButton(grade, celulas.lastRow); },
        [&] {
            rodaNuRank(b, listagem, {}, conn);
            rodaNuRank(b, ranking::SqlValoresMes(agrupa, tipo, meses, todos), ranking::ValoresMes(tipo, de, meses), conn);
            rodaNuRank(b, ranking::SqlDatasGrupo(agrupa, tipo, todos), {}, conn);
            return bench::writeCells(pasta.filePath(u"nua.xlsx"_s), celulas, true);
        });
    std::printf("export of 24 months by client, %d groups, streamed:\n", grupos);
    f.report(bs.engine(), qPrintable(u"ranking, 24 months, "_s + QString::number(grupos) + u" groups"_s));
    std::printf("  the sheet ran %llu statements for %d groups (bare: the listing and 2 reads)\n",
                static_cast<unsigned long long>(comandos), grupos);
    q.close();

    // The plan of the build's select, its values written in.
    const QStringList cmds = ranking::ComandosRanking(agrupa, tipo, engine);
    QString select = cmds.last();
    select = select.mid(select.indexOf(u"SELECT"_s));
    db::Query plano;
    ValoresRank(plano, select, ranking::ValoresRanking(tipo, de, ate));
    const QString texto = bench::withValues(plano, engine);
    std::printf("plan of the build:\n");
    bench::printPlan(b, pg, texto);
    ranking::ApagaRanking();
    return 0;
}

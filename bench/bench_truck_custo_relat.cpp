// Benchmark (not a test): master costs per period on the period report
// frame, on a seeded database of trucking masters with their cost rows,
// result sheets and open-ended costs.
//
//   bench_truck_custo_relat [--rows MASTERS] [--runs R] [--ten-years] [--pg "host=... port=... dbname=... user=..."]
//
// The PostgreSQL server may also be named by TRUCK_BENCH_PG; without one the
// run is on SQLite. MASTERS (300,000 unless given) are spread over ten years;
// every master has a cost row with slots 1 to 3 filled (slot 1 paid a week
// after inclusion, slot 2 on every other master, slot 14 on every tenth) and
// every other master one open-ended cost.
//
// search   a month of each date kind (inclusion, departure, payment): the
//          frame's statement to its first 200 rows through the layer, then its
//          count, beside the bare engine running the same statement with the
//          same values (bench::timeSearch)
// plan     the engine's plan of each date kind's statement for the month
// export   the masters of a year (with --ten-years also of ten years) written
//          by line by the Excel options' button (every master box, the
//          open-ended rows read for each batch of the rows, streamed to the
//          file), beside the bare engine running the list's statement and the
//          open-ended rows' statement (ordered as the program orders them)
//          and reading every column, and libxlsxwriter writing the cells the
//          program wrote, streamed (taken from its sheet before the clock:
//          bench::writeCells); each side's time and the process's growth
//          (bench::timeExport)
#include "BareSql.h"
#include "BenchSession.h"
#include "TruckSeed.h"

#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/excel/Workbook.h"
#include "reports/U_TruckCustoRelat.h"
#include "session/Session.h"
#include "data/U_DM_Truck.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;
using bench::timed;

namespace {

const QDate kInicioCusto(2016, 1, 1);

void semeiaCustos(db::Connection& c, int masters)
{
    QSqlDatabase db = c.database();
    const bool pg = c.engine() == db::Engine::PostgreSQL;
    const auto data = [pg](const QDate& d) { return pg ? QVariant(d) : QVariant(db::isoDate(d)); };
    const int dias = int(kInicioCusto.daysTo(QDate(2025, 12, 31)));
    static const char* const tipos[] = {"imp", "exp", "nac"};
    const auto dia = [&](int i) { return kInicioCusto.addDays(qint64(i) * 7919 % dias); };
    if (!db.transaction())
        throw std::runtime_error("seed: no transaction");
    bench::insertBatched(db, u"S_TruckMaster"_s,
                         {u"Mat_Codigo"_s, u"Mat_TipoParam"_s, u"Mat_TipoExpImp"_s, u"Mat_RefMaster"_s,
                          u"Mat_NrMaster"_s, u"Mat_InclusaoDt"_s, u"Mat_SaidaRealDt"_s, u"Mat_FinalOperDt"_s,
                          u"Mat_OriPortoCod"_s, u"Mat_OriPortoNome"_s, u"Mat_AgenteNome"_s},
                         masters, [&](int i, QVariantList& v) {
                             const QDate d = dia(i);
                             v << i << u"truck"_s << QString::fromLatin1(tipos[i % 3]) << bench::truckMasterRef(i)
                               << u"NR%1"_s.arg(i) << data(d) << data(d.addDays(3))
                               << (i % 2 ? data(d.addDays(20)) : QVariant()) << (i % 50 + 1)
                               << u"PORTO %1"_s.arg(i % 50 + 1) << u"AGENTE %1"_s.arg(i % 20);
                         });
    QStringList colunas{u"Cum_Codigo"_s, u"Cum_CodMaster"_s};
    for (int n : {1, 2, 3, 14})
        for (const char* campo : {"Nome", "VlrOri", "Md", "Pgto", "FoNom", "Reais", "PgtoDt"})
            colunas << u"Cum_Tx%1%2"_s.arg(n).arg(QLatin1String(campo));
    bench::insertBatched(db, u"S_CustoMaster"_s, colunas, masters, [&](int i, QVariantList& v) {
        const QDate d = dia(i);
        v << i << i;
        for (int n : {1, 2, 3, 14}) {
            const bool usado = n <= 3 || i % 10 == 0;
            const bool pago = n == 1 || (n == 2 && i % 2 == 0) || (n == 14 && i % 10 == 0);
            v << (usado ? u"TAXA %1"_s.arg(n) : QVariant()) << (usado ? 100.0 + n : 0.0) << (usado ? 1 : 0)
              << (usado ? u"PREPAID"_s : QVariant()) << (usado ? u"FORN %1"_s.arg(i % 100) : QVariant())
              << (pago ? 500.0 + n : 0.0) << (pago ? data(d.addDays(7 * n)) : QVariant());
        }
    });
    bench::insertBatched(db, u"S_CostSheet"_s, {u"Cs_Codigo"_s, u"Cs_CodMaster"_s, u"Cs_Finaliza"_s}, masters / 2,
                         [&](int k, QVariantList& v) { v << k << 2 * k << data(dia(2 * k).addDays(40)); });
    bench::insertBatched(db, u"S_CustoMasterNew"_s,
                         {u"Cmn_Codigo"_s, u"Cmn_CodMaster"_s, u"Cmn_Nome"_s, u"Cmn_Valor"_s, u"Cmn_Moeda"_s,
                          u"Cmn_PpCc"_s, u"Cmn_ForneNome"_s, u"Cmn_PgtoValor"_s, u"Cmn_PgtoData"_s},
                         masters / 2, [&](int k, QVariantList& v) {
                             const int i = 2 * k;
                             v << k << i << u"AVULSO"_s << 30.0 << 2 << u"COLLECT"_s << u"FX"_s << 40.0
                               << data(dia(i).addDays(10));
                         });
    bench::insertBatched(db, u"A_Moeda"_s, {u"Mo_Codigo"_s, u"Mo_Sigla"_s, u"Mo_Inativo"_s}, 2,
                         [](int k, QVariantList& v) { v << k << (k == 1 ? u"USD"_s : u"BRL"_s) << 0; });
    if (!db.commit())
        throw std::runtime_error("seed: commit failed");
    if (pg)
        bench::analyze(db, {u"S_TruckMaster"_s, u"S_CustoMaster"_s, u"S_CostSheet"_s, u"S_CustoMasterNew"_s,
                            u"A_Moeda"_s});
}

// The statement with its values written in, for the plan.
QString comValoresCusto(db::Query& q, db::Engine engine)
{
    const db::CompiledSql c = db::compileSql(q.sqlText(), engine);
    QString texto = c.text;
    for (const QString& p : c.params) {
        const QVariant v = q.paramByName(p).value;
        const QString literal = v.userType() == QMetaType::QDate ? u"'"_s + db::isoDate(v.toDate()) + u"'"_s
            : v.userType() == QMetaType::Int                     ? v.toString()
                                                                 : u"'"_s + v.toString() + u"'"_s;
        texto.replace(texto.indexOf(u'?'), 1, literal);
    }
    return texto;
}

relatorio::Escolha periodoCusto(int data, const QDate& de, const QDate& ate)
{
    relatorio::Escolha e;
    e.data = data;
    e.de = de;
    e.ate = ate;
    e.grupos = {3};
    return e;
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreen();
    QApplication app(argc, argv);
    const bench::Options o(app.arguments(), 300000, 3);
    bench::ScreenSession bs(o.pg, {21});
    Session& session = bs.session();
    session.settings().setValue(u"excel/open"_s, false);
    QTemporaryDir pasta;
    db::Connection& conn = session.connection();
    const double seeded = timed([&] { semeiaCustos(conn, o.rows); });
    std::printf("engine %s: %d masters with cost rows, %d open-ended costs, seeded in %.0f ms\n", bs.engine(),
                o.rows, o.rows / 2, seeded);
    bench::Bare bare(conn.settings());
    const bool pg = conn.engine() == db::Engine::PostgreSQL;
    const relatorio::Descricao& d = relatorio::DescricaoCustoMaster();
    db::Query& q = session.truck().qyPesq;

    std::printf("runs: %d after a warm-up (medians)\n", o.runs);
    for (size_t k = 0; k < d.datas.size(); ++k) {
        const relatorio::Escolha e = periodoCusto(int(k), QDate(2021, 3, 1), QDate(2021, 3, 31));
        const bench::SearchFigures f = bench::timeSearch(q, bare, conn.engine(), o.runs,
                                                         [&] { relatorio::MontaPesquisa(d, e, q); });
        f.report(qPrintable(d.datas[k].texto + u", March 2021"_s));
        bench::printPlan(bare.db(), pg, comValoresCusto(q, conn.engine()));
        q.close();
    }

    // The exports: a year (2021), then, with --ten-years, the ten years.
    session.settings().setValue(u"paths/export"_s, pasta.path());
    for (const bench::ExportPeriod& ex : bench::exportPeriods(app.arguments())) {
        const relatorio::Escolha e = periodoCusto(0, ex.from, ex.to);
        relatorio::MontaPesquisa(d, e, q);
        q.open();
        const int total = db::countRows(q);
        const std::function<void(TF_TruckCusto_RelatExcel&)> opcoes = [&](TF_TruckCusto_RelatExcel& x) {
            x.L_De->setText(ex.from.toString(u"dd/MM/yyyy"_s));
            x.L_Ate->setText(ex.to.toString(u"dd/MM/yyyy"_s));
            x.L_Qte->setText(QString::number(total));
            for (QCheckBox* c : x.CaixasMaster())
                c->setChecked(true);
        };
        // The cells the program writes, taken whole before the clock.
        const bench::SheetCells celulas = bench::cellsWritten<TF_TruckCusto_RelatExcel>(
            opcoes, [](TF_TruckCusto_RelatExcel& x, excel::Sheet& s) { x.MontaPlanilha(s); });
        const bench::ExportFigures f = bench::timeExport(
            ex.from.year() == ex.to.year() ? std::min(o.runs, 2) : 1,
            [&] { return bench::exportByButton(opcoes, celulas.lastRow); },
            [&] {
                bench::readOverList(
                    bare.db(), q, u"Mat_Codigo"_s,
                    {u"SELECT Cmn_CodMaster, Cmn_Codigo, Cmn_Nome, Cmn_Valor, Cmn_PpCc, Cmn_ForneNome, Cmn_PgtoValor, "
                     u"Cmn_PgtoData, MdOri.Mo_Sigla as SiglaOri, MdPgt.Mo_Sigla as SiglaPgt from S_CustoMasterNew "
                     u"LEFT OUTER JOIN A_Moeda MdOri ON Cmn_Moeda = MdOri.Mo_Codigo "
                     u"LEFT OUTER JOIN A_Moeda MdPgt ON Cmn_PgtoMoeda = MdPgt.Mo_Codigo "
                     u"where Cmn_CodMaster IN (:keys) order by Cmn_CodMaster, Cmn_Codigo"_s});
                return bench::writeCells(pasta.filePath(u"nua.xlsx"_s), celulas, true);
            });
        std::printf("export of %s: %d masters by line, every master box, streamed:\n", ex.name, total);
        f.report(bs.engine(), qPrintable(u"master costs, "_s + QLatin1String(ex.name) + u", "_s
                                         + QString::number(total) + u" masters"_s));
        q.close();
    }
    return 0;
}

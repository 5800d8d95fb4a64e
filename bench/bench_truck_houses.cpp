// Benchmark (not a test): the trucking editor's house page on a master of 500
// houses with 5 goods lines each, among other masters of the same size.
//
//   bench_truck_houses [--rows MASTERS] [--runs R] [--pg "host=... port=... dbname=... user=..."]
//
// The PostgreSQL server may also be named by TRUCK_BENCH_PG; without one the
// run is on SQLite (a file in a temporary folder). MASTERS (100 unless given)
// masters of 500 houses each are seeded; the editor opens on the one in the
// middle.
//
// next house     "Próximo" on the house page: the move and what follows the
//                house (its destination, notices, agenda and CIF total), the
//                house count, the status bar and the trip type
// master totals  volumes, weight and cubage, the CIF total over the goods
//                lines of every house, and the house count
// next master    "Próximo" on the master page: destinations and vehicles,
//                the 500 houses reopened and everything above
// Each figure is the median of the runs after one warm-up run.
#include "BenchSession.h"
#include "TruckSeed.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "data/U_DM_Serv.h"
#include "session/Session.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_Truck.h"

#include <QApplication>
#include <QLabel>
#include <QSqlQuery>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kHousesPorMaster = 500;
constexpr int kLinhasPorHouse = 5;

// Houses of `masters` masters, 500 each, in order; each with a destination
// of its master and a cargo; and 5 goods lines a house, all in one currency
// but for every tenth house, whose last line is in another.
void semeiaHouses(db::Connection& c, int masters)
{
    QSqlDatabase db = c.database();
    const bool pg = c.engine() == db::Engine::PostgreSQL;
    const int houses = masters * kHousesPorMaster;
    if (!db.transaction())
        throw std::runtime_error("seed: no transaction");
    bench::seedCurrencies(db);
    bench::insertBatched(db, u"S_TruckDestino"_s,
                         {u"Det_Codigo"_s, u"Det_CodMaster"_s, u"Det_PortoDesNome"_s, u"Det_TermDesNome"_s}, masters,
                         [](int i, QVariantList& v) { v << i << i << u"CURITIBA"_s << u"TCP"_s; });
    bench::insertBatched(db, u"S_Servico"_s,
                         {u"Sv_Codigo"_s, u"Sv_CodMaster"_s, u"Sv_Referencia"_s, u"Sv_TipoParam"_s,
                          u"Sv_CodDestino"_s, u"Sv_NrVol"_s, u"Sv_Peso"_s, u"Sv_Cubagem"_s},
                         houses, [](int j, QVariantList& v) {
                             const int m = (j - 1) / kHousesPorMaster + 1;
                             v << j << m << bench::truckHouseRef(j) << u"truck"_s << m << double(j % 7 + 1)
                               << j * 1.5 << 0.25;
                         });
    bench::insertBatched(db, u"S_TruckItens"_s,
                         {u"Itt_Codigo"_s, u"Itt_CodHouse"_s, u"Itt_Item"_s, u"Itt_ValorCIF"_s, u"Itt_MoedaCIF"_s},
                         houses * kLinhasPorHouse, [](int k, QVariantList& v) {
                             const int house = (k - 1) / kLinhasPorHouse + 1;
                             const bool outra = house % 10 == 0 && k % kLinhasPorHouse == 0;
                             v << k << house << QString::number(k % kLinhasPorHouse + 1) << 100.0 + k % 13 << (outra ? 2 : 1);
                         });
    if (!db.commit())
        throw std::runtime_error("seed: commit failed");
    if (pg)
        bench::analyze(db, {u"S_TruckDestino"_s, u"S_Servico"_s, u"S_TruckItens"_s, u"A_Moeda"_s});
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreen();
    QApplication app(argc, argv);
    const bench::Options o(app.arguments(), 100, 20);
    const int masters = qMax(3, o.rows);

    bench::ScreenSession bs(o.pg, {});
    Session& session = bs.session();
    db::Connection& conn = session.connection();
    const double seeded = bench::timed([&] {
        bench::seedTruck(conn, masters, 0);
        semeiaHouses(conn, masters);
    });
    std::printf("engine %s: %d masters of %d houses, %d goods lines each, seeded in %.0f ms\n", bs.engine(), masters,
                kHousesPorMaster, kLinhasPorHouse, seeded);

    // As the search filter leaves it: every master, the middle one current.
    const int meio = masters / 2;
    db::Query& q = session.truck().qyMaster;
    q.close();
    q.SQL = QStringList{u"SELECT * from S_TruckMaster"_s, u"where Mat_Codigo > 0"_s, u"Order by Mat_Codigo"_s};
    q.open();
    for (int i = 1; i < meio; ++i)
        q.next();

    TF_Truck f;
    f.show();
    f.PageControl1->setCurrentWidget(f.TabHouse);
    if (f.PageControl1->currentWidget() != f.TabHouse)
        throw std::runtime_error("the house page did not open");

    std::vector<double> proxima, totais, master;
    for (int run = 0; run <= o.runs; ++run) {
        const double p = bench::timed([&] { f.SB_ProximoClick(); });
        const double t = bench::timed([&] {
            f.SomaTotaisMaster();
            f.SomaCIFMaster();
            f.ContaHouses();
        });
        if (run == 0)
            continue; // warm-up
        proxima.push_back(p);
        totais.push_back(t);
    }
    std::printf("master %d, house %s: %s houses, CIF %s %s, weight%s; house CIF %s %s\n", meio,
                qPrintable(session.serv().qyServ.fieldByName(u"Sv_Referencia"_s).asString()),
                qPrintable(f.L_HBLH->text()), qPrintable(f.L_CIF->text()), qPrintable(f.L_MD->text()),
                qPrintable(f.L_Peso->text()), qPrintable(f.L_CIFHou->text()), qPrintable(f.L_MDH->text()));

    f.PageControl1->setCurrentWidget(f.TabMaster);
    const int passos = qMin(o.runs, masters - meio - 1);
    for (int run = 0; run <= passos; ++run) {
        const double m = bench::timed([&] { f.SB_ProximoClick(); });
        if (run > 0)
            master.push_back(m);
    }

    std::printf("runs: %d after a warm-up (medians)\n", o.runs);
    bench::reportRuns("next house", proxima);
    bench::reportRuns("master totals", totais);
    bench::reportRuns("next master", master);
    return 0;
}

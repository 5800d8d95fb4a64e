// Benchmark (not a test): the sea-import picker over seeded sibling houses,
// through the picker's own search code.
//
//   bench_sibling_pickers [--rows HOUSES] [--runs R] [--pg "host=... port=... dbname=... user=..."]
//
// The PostgreSQL server may also be named by TRUCK_BENCH_PG; without one the
// run is on SQLite. House i has the number "H" + i in seven digits, one of
// 1,000 consolidations (an operation date a day apart from 01/01/2024 on),
// an origin port out of 50, a destination port out of 40, and a final
// destination on two houses of three.
//
// first rows  the search written (irma::MontaPesquisa), opened, and its
//             first 200 rows read: what the list shows first
// count       the list's count of the same search (db::countRows)
// Each figure is the median of the runs after one warm-up run.
#include "BareSql.h"
#include "BenchSession.h"
#include "TruckSeed.h"

#include "data/U_DM_Geral.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "processes/RefIrma.h"
#include "session/Session.h"

#include <QApplication>
#include <QSqlQuery>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

const QDate kInicio(2024, 1, 1);

void semeia(db::Connection& c, int linhas)
{
    QSqlDatabase db = c.database();
    const bool pg = c.engine() == db::Engine::PostgreSQL;
    const auto data = [pg](const QDate& d) { return pg ? QVariant(d) : QVariant(d.toString(Qt::ISODate)); };
    if (!db.transaction())
        throw std::runtime_error("seed: no transaction");
    bench::insertBatched(db, u"ConsoImp"_s, {u"Ci_Codigo"_s, u"Ci_Num"_s, u"Ci_Operacao"_s, u"Ci_Terminal"_s}, 1000,
                         [&](int i, QVariantList& v) {
                             v << i << u"MBL-%1"_s.arg(i, 5, 10, QLatin1Char('0')) << data(kInicio.addDays(i))
                               << i % 7;
                         });
    bench::insertBatched(db, u"Chegada"_s,
                         {u"Ch_Codigo"_s, u"Ch_HBL"_s, u"Ch_Conso"_s, u"Ch_Origem"_s, u"Ch_Destino"_s,
                          u"Ch_CodFinalDes"_s, u"Ch_NomeAgen"_s, u"Ch_NomeOrig"_s, u"Ch_NomeDestino"_s,
                          u"Ch_NomeShip"_s, u"Ch_NomeCnee"_s},
                         linhas, [&](int i, QVariantList& v) {
                             v << i << u"H%1"_s.arg(i, 7, 10, QLatin1Char('0')) << i % 1000 + 1 << i / 7 % 50 + 1
                               << i / 11 % 40 + 1 << (i % 3 ? i % 30 + 1 : 0) << u"AGENTE %1"_s.arg(i % 90)
                               << u"PORTO %1"_s.arg(i / 7 % 50 + 1) << u"PORTO %1"_s.arg(i / 11 % 40 + 1)
                               << u"SHIPPER %1"_s.arg(i % 700) << u"CNEE %1"_s.arg(i % 800);
                         });
    if (!db.commit())
        throw std::runtime_error("seed: commit failed");
    if (pg)
        bench::analyze(db, {u"ConsoImp"_s, u"Chegada"_s});
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreen();
    QApplication app(argc, argv);
    const bench::Options o(app.arguments(), 100000);
    bench::ScreenSession bs(o.pg, {});
    Session& session = bs.session();
    db::Connection& conn = session.connection();
    const double semeado = bench::timed([&] { semeia(conn, o.rows); });
    std::printf("engine %s: %d sea-import houses seeded in %.0f ms\n", bs.engine(), o.rows, semeado);

    const auto caso = [](const char* pai, int filtro, const QString& valor, int porto, int origem) {
        irma::Pesquisa p;
        p.programa = irma::Programa::Importacao;
        p.pai = QLatin1String(pai);
        p.filtro = filtro;
        p.valor = valor;
        p.portoMaster = porto;
        p.origemProcesso = origem;
        // A month: about 3,000 houses of 100,000.
        p.de = QDate(2025, 3, 1);
        p.ate = QDate(2025, 3, 31);
        return p;
    };
    const struct {
        const char* nome;
        irma::Pesquisa p;
    } casos[] = {
        {"period of a month, service owner", caso("serv", 0, {}, 0, 0)},
        {"period of a month, trucking owner (destination 20)", caso("truck", 0, {}, 20, 0)},
        {"period of a month, service owner from origin 7", caso("serv", 0, {}, 0, 7)},
        {"Nr. House \"H00123\"", caso("serv", 10, u"H00123"_s, 0, 0)},
        {"Nr. House empty (every house)", caso("serv", 10, {}, 0, 0)},
    };
    std::printf("runs: %d after a warm-up (medians)\n", o.runs);
    db::Query& q = session.geral().qyMostra;
    for (const auto& c : casos) {
        std::vector<double> primeiras, contagem;
        int contados = 0;
        for (int run = 0; run <= o.runs; ++run) {
            const double f = bench::timed([&] {
                irma::MontaPesquisa(q, c.p);
                q.open();
                bench::readFirst(q, 200);
            });
            const double n = bench::timed([&] { contados = db::countRows(q); });
            q.close();
            if (run == 0)
                continue;
            primeiras.push_back(f);
            contagem.push_back(n);
        }
        std::printf("%s: %d houses\n", c.nome, contados);
        std::printf("    first 200 rows        %8.2f ms\n", bench::median(primeiras));
        std::printf("    count                 %8.2f ms\n", bench::median(contagem));
        std::fflush(stdout);
    }
    return 0;
}

// Benchmark (not a test): the master search over 200,000 masters and
// 1,000,000 houses, through the filter's own query code, next to the bare
// engine's indexed query for the same prefix.
//
//   bench_truck_search [--rows MASTERS] [--runs R] [--pg "host=... port=... dbname=... user=..."]
//
// The PostgreSQL server may also be named by TRUCK_BENCH_PG; without one the
// run is on SQLite (a file in a temporary folder). Houses are five per master.
//
// first rows  the search written (MontaPesquisaMaster), opened and decided
//             from its first two rows (AbrePesquisaMaster), then its first
//             200 rows read, every column; the bare figure is the engine's
//             indexed range query for the same prefix, ordered as the
//             search is (on PostgreSQL "Mat_RefMaster NULLS FIRST", the
//             order of the column's index), with LIMIT 200, every column of
//             its rows read
//             and, apart, the filter's own statement (LIKE and range, as the
//             layer compiles it for the session's connection) run bare with
//             LIMIT 200
// count       the list's count of the same search (db::countRows), next to
//             the bare COUNT(*) of the range query
// type-ahead  the list's locate of a reference near the end of a search that
//             every master matches
// Each figure is the median of the runs after one warm-up run.
#include "BenchSession.h"
#include "TruckSeed.h"

#include "platform/db/Connection.h"
#include "platform/db/Layout.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "session/Session.h"
#include "data/U_DM_Truck.h"
#include "platform/ui/MessageDlg.h"
#include "trucking/U_Truck.h"
#include "trucking/U_TruckPre.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using bench::readFirst;
using bench::timed;

struct Caso {
    const char* nome;
    int opcao;
    QString valor;
    QString bareWhere; // the bare statement's condition, "?" for the bounds
};

void report(const char* what, const std::vector<double>& layer, const std::vector<double>& bare)
{
    const double l = bench::median(layer), b = bench::median(bare);
    std::printf("  %-30s %9.2f ms %9.2f ms %7.2fx\n", what, l, b, l / std::max(b, 1e-6));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreen();
    QApplication app(argc, argv);
    const bench::Options o(app.arguments(), 200000);
    const int masters = o.rows;
    const int houses = masters * 5;

    bench::ScreenSession bs(o.pg, {});
    Session& session = bs.session();
    db::Connection& conn = session.connection();
    const double seeded = timed([&] { bench::seedTruck(conn, masters, houses); });
    std::printf("engine %s: %d masters and %d houses seeded in %.0f ms\n", bs.engine(), masters, houses, seeded);

    db::ConnectionSettings cs = conn.settings();
    bench::Bare bare(cs);

    const QString range = u"UPPER(%1) COLLATE \"C\" >= ? AND UPPER(%1) COLLATE \"C\" < ?"_s;
    const Caso casos[] = {
        {"option 0, Ref Master \"23/012\"", 0, u"23/012"_s,
         u"WHERE "_s + range.arg(u"Mat_RefMaster"_s) + u" AND Mat_TipoParam = 'truck'"_s},
        {"option 4, Ref House \"HS0001\"", 4, u"HS0001"_s,
         u"WHERE Mat_Codigo IN (SELECT Sv_CodMaster FROM S_Servico WHERE "_s + range.arg(u"Sv_Referencia"_s)
             + u") AND Mat_TipoParam = 'truck'"_s},
        {"option 0, Ref Master \"2\" (all)", 0, u"2"_s,
         u"WHERE "_s + range.arg(u"Mat_RefMaster"_s) + u" AND Mat_TipoParam = 'truck'"_s},
    };

    std::printf("runs: %d after a warm-up (medians)\n", o.runs);
    std::printf("  %-30s %12s %12s %8s\n", "", "filter", "bare", "ratio");
    db::Query& q = session.truck().qyMaster;
    for (const Caso& c : casos) {
        PesquisaMaster p;
        p.opcao = c.opcao;
        p.valor = c.valor;
        QString lo, hi;
        db::prefixBounds(c.valor + u"%"_s, &lo, &hi);
        // Ordered as the program orders the search.
        const QString bareRows = bench::programOrder(
            u"SELECT * FROM S_TruckMaster "_s + c.bareWhere + u" ORDER BY Mat_RefMaster"_s, conn.engine(), conn.catalog());
        const QString bareCount = u"SELECT COUNT(*) FROM S_TruckMaster "_s + c.bareWhere;
        std::vector<double> first, bareFirst, bareSame, count, bareCounted;
        int achados = 0, lidos = 0, bareLidos = 0, contados = 0, bareContados = 0;
        for (int run = 0; run <= o.runs; ++run) {
            const double f = timed([&] {
                MontaPesquisaMaster(q, p);
                achados = AbrePesquisaMaster(q);
                readFirst(q, 200);
            });
            lidos = q.fetchedCount();
            const double n = timed([&] { contados = db::countRows(q); });
            q.close();
            // The bare statement asks for its first 200 rows itself, so the
            // engine plans for them on both engines.
            const double bf = timed([&] {
                QSqlQuery bq(bare.db());
                bq.setForwardOnly(true);
                bq.prepare(bareRows + u" LIMIT 200"_s);
                bq.bindValue(0, lo);
                bq.bindValue(1, hi);
                if (!bq.exec())
                    bench::fail(bq, "first rows");
                bareLidos = 0;
                const int colunas = bq.record().count(); // once: on PostgreSQL it asks the server
                while (bq.next()) {
                    for (int k = 0; k < colunas; ++k)
                        (void)bq.value(k);
                    ++bareLidos;
                }
            });
            const double bn = timed([&] {
                QSqlQuery cq(bare.db());
                cq.prepare(bareCount);
                cq.bindValue(0, lo);
                cq.bindValue(1, hi);
                if (!cq.exec() || !cq.next())
                    bench::fail(cq, "count");
                bareContados = cq.value(0).toInt();
            });
            // The filter's own statement, as the layer compiles it, run bare.
            MontaPesquisaMaster(q, p);
            const db::CompiledSql proprio = conn.compile(q.sqlText() + u" LIMIT 200"_s);
            QVariantList valores;
            for (const QString& nome : proprio.params)
                valores << q.paramByName(nome).value;
            const double bs = timed([&] {
                QSqlQuery bq(bare.db());
                bq.setForwardOnly(true);
                bq.prepare(proprio.text);
                for (int k = 0; k < valores.size(); ++k)
                    bq.bindValue(k, valores[k]);
                if (!bq.exec())
                    bench::fail(bq, "same statement");
                const int colunas = bq.record().count();
                while (bq.next())
                    for (int k = 0; k < colunas; ++k)
                        (void)bq.value(k);
            });
            if (run == 0)
                continue; // warm-up
            bareSame.push_back(bs);
            first.push_back(f);
            count.push_back(n);
            bareFirst.push_back(bf);
            bareCounted.push_back(bn);
        }
        if (app.arguments().contains(u"--explain"_s)) {
            QString text = bareRows;
            for (const QString& b : {lo, hi})
                text.replace(text.indexOf(QLatin1Char('?')), 1, u"'"_s + b + u"'"_s);
            QSqlQuery e(bare.db());
            if (!e.exec(u"EXPLAIN ANALYZE "_s + text))
                bench::fail(e, "explain");
            while (e.next())
                std::printf("    %s\n", qPrintable(e.value(0).toString()));
        }
        std::printf("%s: decision %d, rows read %d / %d, counted %d / %d\n", c.nome, achados, lidos, bareLidos,
                    contados, bareContados);
        report("  first rows", first, bareFirst);
        report("  first rows, same statement", first, bareSame);
        report("  count", count, bareCounted);
    }

    // The list's type-ahead over the whole result: a reference near its end.
    {
        PesquisaMaster p;
        p.valor = u"2"_s;
        const QString alvo = bench::truckMasterRef(masters - 5);
        std::vector<double> tecla;
        bool achou = false;
        for (int run = 0; run <= o.runs; ++run) {
            MontaPesquisaMaster(q, p);
            AbrePesquisaMaster(q);
            const double t = timed([&] { achou = q.locate(u"Mat_RefMaster"_s, {alvo}); });
            q.close();
            if (run > 0)
                tecla.push_back(t);
        }
        std::printf("type-ahead to \"%s\" over every master: %s, %.2f ms\n", qPrintable(alvo),
                    achou ? "found" : "NOT FOUND", bench::median(tecla));
    }

    // The editor over a search result: one step to the next master, with all
    // it reloads (destinations, vehicles, houses, status and trip type).
    {
        ui::MessageRecorder avisos; // the notice at the last master answers itself
        PesquisaMaster p;
        p.valor = u"23/012"_s;
        MontaPesquisaMaster(q, p);
        AbrePesquisaMaster(q);
        TF_Truck editor;
        editor.show();
        std::vector<double> passo;
        for (int run = 0; run <= o.runs * 5; ++run) {
            const double t = timed([&] { editor.SB_ProximoClick(); });
            if (run > 0)
                passo.push_back(t);
        }
        std::printf("editor, step to the next master (%d steps): %.2f ms\n", int(passo.size()), bench::median(passo));
        editor.close();
    }
    return 0;
}

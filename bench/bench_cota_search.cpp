// Benchmark (not a test): the quotation search over 100,000 quotations,
// through the filter's own statement code, next to the bare engine running
// the same statement with the same values.
//
//   bench_cota_search [--rows N] [--runs R] [--pg "host=... port=... dbname=... user=..."]
//
// The PostgreSQL server may also be named by TRUCK_BENCH_PG; without one the
// run is on SQLite (a file in a temporary folder).
//
// first rows   a number search every quotation matches ("2", every status,
//              by number) written (MontaPesquisaCotacao), opened and decided
//              from its first two rows, then its first 200 rows read, every
//              column; bare: the same statement as the layer compiles it,
//              its first 200 rows read (on PostgreSQL through a cursor, as
//              the layer reads lists)
// narrow       the same for "25/01" (1,000 quotations)
// count        the list's count of the broad search (db::countRows), next to
//              the bare COUNT(*) of the same conditions
// type-ahead   the list's locate of a number near the end of the broad
//              search, next to the bare statement that finds the first
//              quotation of the search starting with those characters
// Each figure is the median of the runs after one warm-up run.
#include "BenchSession.h"
#include "TruckSeed.h"

#include "platform/db/Connection.h"
#include "platform/db/Layout.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "quotations/U_CotaTruckPre.h"
#include "session/Session.h"
#include "data/U_DM_Truck.h"

#include <QApplication>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using bench::readFirst;
using bench::timed;

// Quotation i: "YY/NNNNN", 20,000 a year from "21/00001" on (so "25/01"
// begins 1,000 of them and "2" every one).
QString numero(int i)
{
    const int n = i - 1;
    return u"%1/%2"_s.arg(21 + n / 20000).arg(n % 20000 + 1, 5, 10, QLatin1Char('0'));
}

void semeia(db::Connection& c, int linhas)
{
    QSqlDatabase db = c.database();
    const bool pg = c.engine() == db::Engine::PostgreSQL;
    static const char* const status[] = {"Cota", "Book", "Canc"};
    static const char* const nomes[] = {"SILVA", "SOUZA", "PEREIRA", "OLIVEIRA", "COSTA", "MARTINS"};
    if (!db.transaction())
        throw std::runtime_error("seed: no transaction");
    bench::insertBatched(db, u"S_CotaTruck"_s,
                         {u"Cot_Codigo"_s, u"Cot_Numero"_s, u"Cot_IncluData"_s, u"Cot_PedidoNome"_s, u"Cot_Status"_s,
                          u"Cot_ClienteCod"_s, u"Cot_ClienteNome"_s, u"Cot_OriNome"_s, u"Cot_DesNome"_s},
                         linhas, [&](int i, QVariantList& v) {
                             const QDate dia = QDate(2021, 1, 1).addDays(i / 55);
                             v << i << numero(i) << (pg ? QVariant(dia) : QVariant(dia.toString(Qt::ISODate)))
                               << u"%1 %2"_s.arg(QLatin1String(nomes[i % 6])).arg(i % 997)
                               << QLatin1String(status[i % 3]) << (i % 900 + 1) << u"CLIENTE %1"_s.arg(i % 900)
                               << u"SANTOS"_s << u"CAMPINAS"_s;
                         });
    if (!db.commit())
        throw std::runtime_error("seed: commit failed");
    if (pg)
        bench::analyze(db, {u"S_CotaTruck"_s});
}

void report(const char* what, const std::vector<double>& layer, const std::vector<double>& bare)
{
    const double l = bench::median(layer), b = bench::median(bare);
    std::printf("  %-28s %9.2f ms %9.2f ms %7.2fx\n", what, l, b, l / std::max(b, 1e-6));
    std::fflush(stdout);
}

// The statement the layer runs for `q`, with its values in order.
std::pair<QString, QVariantList> proprio(db::Query& q, db::Engine engine, const QString& fim = {})
{
    const db::CompiledSql c = db::compileSql(q.sqlText() + fim, engine);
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
    const bench::Options o(app.arguments(), 100000);

    bench::ScreenSession bs(o.pg, {});
    Session& session = bs.session();
    db::Connection& conn = session.connection();
    const double seeded = timed([&] { semeia(conn, o.rows); });
    std::printf("engine %s: %d quotations seeded in %.0f ms\n", bs.engine(), o.rows, seeded);
    bench::Bare bare(conn.settings());
    db::Query& q = session.truck().qyCTRel;

    std::printf("runs: %d after a warm-up (medians)\n", o.runs);
    std::printf("  %-28s %12s %12s %8s\n", "", "layer", "bare", "ratio");
    for (const char* valor : {"2", "25/01"}) {
        PesquisaCotacao p;
        p.valor = QLatin1String(valor);
        std::vector<double> first, bareFirst, count, bareCount;
        int decisao = 0, lidos = 0, bareLidos = 0, contados = 0, bareContados = 0;
        for (int run = 0; run <= o.runs; ++run) {
            const double f = timed([&] {
                MontaPesquisaCotacao(q, p);
                decisao = db::openHits(q);
                readFirst(q, 200);
            });
            lidos = q.fetchedCount();
            const double n = timed([&] { contados = db::countRows(q); });
            q.close();
            MontaPesquisaCotacao(q, p);
            const auto [texto, valores] = proprio(q, conn.engine());
            const double bf = timed([&] { bareLidos = bare.firstRows(texto, valores, 200); });
            // The count's conditions: the statement without its order line.
            QStringList linhas = q.SQL;
            linhas.removeLast();
            linhas[0] = u"SELECT COUNT(*) from S_CotaTruck"_s;
            const db::CompiledSql cc = db::compileSql(linhas.join(u'\n'), conn.engine());
            QVariantList vc;
            for (const QString& nome : cc.params)
                vc << q.paramByName(nome).value;
            const double bn = timed([&] {
                QSqlQuery cq(bare.db());
                cq.prepare(cc.text);
                for (int k = 0; k < vc.size(); ++k)
                    cq.bindValue(k, vc[k]);
                if (!cq.exec() || !cq.next())
                    bench::fail(cq, "count");
                bareContados = cq.value(0).toInt();
            });
            if (run == 0)
                continue; // warm-up
            first.push_back(f);
            bareFirst.push_back(bf);
            count.push_back(n);
            bareCount.push_back(bn);
        }
        std::printf("number \"%s\": decision %d, rows read %d / %d, counted %d / %d\n", valor, decisao, lidos,
                    bareLidos, contados, bareContados);
        report("  first rows", first, bareFirst);
        report("  count", count, bareCount);
    }

    // The list's type-ahead over the broad search: a number near its end.
    {
        PesquisaCotacao p;
        p.valor = u"2"_s;
        const QString alvo = numero(o.rows - 5).left(7);
        // The bare statement: the search's first quotation whose number
        // starts with the text, read through the same prefix index.
        MontaPesquisaCotacao(q, p);
        QStringList linhas = q.SQL;
        const QString ordem = linhas.takeLast();
        linhas << db::prefixRange(u"Cot_Numero"_s, u"ppAlvoIni"_s, u"ppAlvoFim"_s) << ordem;
        const db::CompiledSql cb = db::compileSql(linhas.join(u'\n') + u" LIMIT 1"_s, conn.engine());
        QString lo, hi;
        db::prefixBounds(alvo + u"%"_s, &lo, &hi);
        QVariantList vb;
        for (const QString& nome : cb.params)
            vb << (nome == u"ppalvoini"_s ? QVariant(lo)
                   : nome == u"ppalvofim"_s ? QVariant(hi)
                                            : q.paramByName(nome).value);
        std::vector<double> tecla, bareTecla;
        bool achou = false;
        QString achado;
        int bareAchou = 0;
        for (int run = 0; run <= o.runs; ++run) {
            MontaPesquisaCotacao(q, p);
            db::openHits(q);
            const double t = timed([&] { achou = q.locate(u"Cot_Numero"_s, {alvo}); });
            achado = q.fieldByName(u"Cot_Numero"_s).asString();
            q.close();
            const double b = timed([&] { bareAchou = bare.firstRows(cb.text, vb, 1); });
            if (run > 0) {
                tecla.push_back(t);
                bareTecla.push_back(b);
            }
        }
        std::printf("type-ahead to \"%s\" over every quotation: %s (%s), bare %d row\n", qPrintable(alvo),
                    achou ? "found" : "NOT FOUND", qPrintable(achado), bareAchou);
        report("  type-ahead", tecla, bareTecla);
    }
    return 0;
}

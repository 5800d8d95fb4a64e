// Benchmark (not a test): the process search over seeded service and
// dispatch processes, through the filter's own query code.
//
//   bench_process_search [--rows PROCESSES] [--runs R] [--pg "host=... port=... dbname=... user=..."]
//
// The PostgreSQL server may also be named by TRUCK_BENCH_PG; without one the
// run is on SQLite. Process i has the reference "YY/NNNNN-S" (25,000 a year
// from "23/" on), the kind "serv" or "desp" by turn, a supplier name out of
// 500, a status by turn of pairs (none, "Cota", "Book", "Canc") and, every
// other pair, a finalisation date.
//
// first rows  the search written (MontaPesquisaServico), opened and decided
//             from its first two rows (db::openHits), then its first 200 rows
// count       the list's count of the same search (db::countRows)
// type-ahead  the list's locate of a text near the end of the result
// Each figure is the median of the runs after one warm-up run, next to the
// bare engine running the statement as the layer compiles it ("bare"): its
// first 200 rows, its COUNT(*), and for the type-ahead the keyed statement
// that finds the first row at or after the typed text in the list's order.
#include "BenchSession.h"
#include "TruckSeed.h"

#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "processes/U_ReservaPre.h"
#include "session/Session.h"

#include "BareSql.h"

#include <QApplication>
#include <QSqlQuery>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QString referencia(int i)
{
    const int n = i - 1;
    return u"%1/%2-S"_s.arg(23 + n / 25000).arg(n % 25000 + 1, 5, 10, QLatin1Char('0'));
}

void semeia(db::Connection& c, int linhas)
{
    QSqlDatabase db = c.database();
    const bool pg = c.engine() == db::Engine::PostgreSQL;
    const QVariant fim = pg ? QVariant(QDate(2025, 3, 2)) : QVariant(u"2025-03-02"_s);
    static const char* const status[] = {nullptr, "Cota", "Book", "Canc"};
    if (!db.transaction())
        throw std::runtime_error("seed: no transaction");
    bench::insertBatched(db, u"S_Servico"_s,
                         {u"Sv_Codigo"_s, u"Sv_Referencia"_s, u"Sv_TipoParam"_s, u"Sv_FornFanta"_s, u"Sv_Status"_s,
                          u"Sv_Finaliza"_s, u"Sv_ClienteFanta"_s, u"Sv_Descricao"_s},
                         linhas, [&](int i, QVariantList& v) {
                             v << i << referencia(i) << (i % 2 ? u"serv"_s : u"desp"_s)
                               << u"FORN %1"_s.arg(i % 500, 3, 10, QLatin1Char('0'))
                               << (status[i / 2 % 4] ? QVariant(QLatin1String(status[i / 2 % 4])) : QVariant())
                               << (i / 2 % 2 == 0 ? fim : QVariant()) << u"CLIENTE %1"_s.arg(i % 900)
                               << u"ARMAZENAGEM"_s;
                         });
    if (!db.commit())
        throw std::runtime_error("seed: commit failed");
    if (pg)
        bench::analyze(db, {u"S_Servico"_s});
}

// The statement as the layer compiles it, with its values, for the bare
// engine; `linhas` replaces the query's own lines when given.
std::pair<QString, QVariantList> proprio(db::Query& q, db::Engine engine, const QStringList& linhas = {},
                                         const QVariantList& extra = {})
{
    const db::CompiledSql c = db::compileSql((linhas.isEmpty() ? q.SQL : linhas).join(u'\n'), engine);
    QVariantList valores;
    int k = 0;
    for (const QString& nome : c.params)
        valores << (nome.startsWith(u"bench_"_s) ? extra.value(k++) : q.paramByName(nome).value);
    return {c.text, valores};
}

void report(const char* what, const std::vector<double>& layer, const std::vector<double>& bare)
{
    const double l = bench::median(layer), b = bench::median(bare);
    std::printf("    %-24s %8.2f ms %8.2f ms %6.2fx\n", what, l, b, b > 0 ? l / b : 0.0);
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
    std::printf("engine %s: %d processes seeded in %.0f ms\n", bs.engine(), o.rows, semeado);

    struct Caso {
        const char* nome;
        PesquisaServico p;
        QString alvo; // the text typed in the list
    };
    auto caso = [](int opcao, const QString& valor, int fim, int status, int ordem) {
        PesquisaServico p;
        p.opcao = opcao;
        p.valor = valor;
        p.tipo = u"serv"_s;
        p.finalizados = fim;
        p.status = status;
        p.ordem = ordem;
        return p;
    };
    const Caso casos[] = {
        {"Referência \"24/\", by reference", caso(0, u"24/"_s, 2, 3, 0), referencia(49991)},
        {"Referência \"2\" (all serv), by reference", caso(0, u"2"_s, 2, 3, 0), referencia(o.rows - 9)},
        {"Referência \"24/\", open, Cotação, by supplier", caso(0, u"24/"_s, 0, 0, 3), u"FORN 49"_s},
        {"Referência \"23/00011-\" (one hit)", caso(0, u"23/00011-"_s, 2, 3, 0), {}},
    };
    std::printf("runs: %d after a warm-up (medians)\n", o.runs);
    std::printf("    %-24s %11s %11s %7s\n", "", "layer", "bare", "ratio");
    bench::Bare bare(conn.settings());
    db::Query& q = session.serv().qyServ;
    for (const Caso& c : casos) {
        std::vector<double> primeiras, decide, contagem, tecla, barePrimeiras, bareContagem, bareTecla;
        int achados = 0, contados = 0, bareContados = 0;
        bool achou = false;
        for (int run = 0; run <= o.runs; ++run) {
            double d = 0;
            const double f = bench::timed([&] {
                const QString chave = MontaPesquisaServico(q, c.p);
                d = bench::timed([&] { achados = db::openHits(q); });
                bench::readFirst(q, 200);
                (void)chave;
            });
            const double n = bench::timed([&] { contados = db::countRows(q); });
            const QString coluna = ColunaOrdemServico(c.p.ordem == 3 ? u"forn"_s : u"refe"_s);
            double t = 0;
            if (!c.alvo.isEmpty())
                t = bench::timed([&] { achou = q.locate(coluna, {c.alvo}); });
            q.close();
            // The same statement, bare: its first rows, its count, and the
            // keyed statement of the type-ahead over it.
            MontaPesquisaServico(q, c.p);
            const auto [texto, valores] = proprio(q, conn.engine());
            const double bf = bench::timed([&] { bare.firstRows(texto, valores, 200); });
            QStringList semOrdem = q.SQL;
            while (!semOrdem.isEmpty() && !semOrdem.last().trimmed().startsWith(u"order by"_s, Qt::CaseInsensitive))
                semOrdem.removeLast();
            if (!semOrdem.isEmpty())
                semOrdem.removeLast();
            const auto [contagemTexto, contagemValores] =
                proprio(q, conn.engine(), QStringList{u"SELECT COUNT(*) FROM ("_s} + semOrdem + QStringList{u") c"_s});
            const double bn = bench::timed([&] {
                QSqlQuery cq(bare.db());
                cq.prepare(contagemTexto);
                for (int k = 0; k < contagemValores.size(); ++k)
                    cq.bindValue(k, contagemValores[k]);
                if (!cq.exec() || !cq.next())
                    bench::fail(cq, "count");
                bareContados = cq.value(0).toInt();
            });
            double bt = 0;
            if (!c.alvo.isEmpty()) {
                const auto [chave, chaveValores] = proprio(
                    q, conn.engine(),
                    QStringList{u"SELECT * FROM ("_s} + semOrdem
                        + QStringList{u") q WHERE q.%1 >= :bench_alvo ORDER BY q.%1"_s.arg(coluna)},
                    {c.alvo});
                bt = bench::timed([&] { bare.firstRows(chave, chaveValores, 40); });
            }
            if (run == 0)
                continue;
            primeiras.push_back(f);
            decide.push_back(d);
            contagem.push_back(n);
            tecla.push_back(t);
            barePrimeiras.push_back(bf);
            bareContagem.push_back(bn);
            bareTecla.push_back(bt);
        }
        std::printf("%s: decision %d, counted %d / %d\n", c.nome, achados, contados, bareContados);
        std::printf("    decided from two rows %8.2f ms\n", bench::median(decide));
        report("first 200 rows", primeiras, barePrimeiras);
        report("count", contagem, bareContagem);
        if (!c.alvo.isEmpty())
            report(qPrintable(u"locate \"%1\" (%2)"_s.arg(c.alvo, achou ? u"found"_s : u"NOT FOUND"_s)), tecla,
                   bareTecla);
        std::fflush(stdout);
    }
    return 0;
}

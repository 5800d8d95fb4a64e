// Benchmark (not a test): the search for the open agent invoices to settle
// and the writing of one settlement, on a seeded table of invoices.
//
//   bench_invoice_pgto [--rows INVOICES] [--runs R] [--pg "host=... port=... dbname=... user=..."]
//
// The PostgreSQL server may also be named by TRUCK_BENCH_PG; without one the
// run is on SQLite. INVOICES (500,000 unless given) are spread over ten
// years, three in four of them settled, in two currencies.
//
// search   the settlement filter's statement for a month and a year of
//          invoice dates, for a number prefix and for a financial agent's
//          month: its first 200 rows through the layer, then its count, each
//          beside the bare engine running the same statement
// plan     the engine's plan of the month's and the number's statements
// settle   one settlement of five open invoices (payment row, five guarded
//          marks) in one unit, rolled back after each run, beside the bare
//          engine running the same insert and updates
#include "BenchSession.h"
#include "TruckSeed.h"

#include "invoices/LiquidacaoInvoice.h"
#include "data/U_DM_Inv.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QApplication>
#include <QSqlQuery>

#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using bench::timed;

namespace {

// Day zero for the seeded invoice dates. diaInvoice adds an offset to it, so moving it also moves
// the year in the invoice numbers and the rows that the 2021 searches in main find.
const QDate kInicioInv(2016, 1, 1);
constexpr int kAgentesInv = 200;

// Scatters row numbers over the calendar without a random generator, so each run seeds the same
// dates. The span is 3652 days, which shares no factor with 7919, so any 3652 consecutive rows
// take each day once. Row 1 gives 7919 % 3652 = 615, which is 2017-09-07.
QDate diaInvoice(int i)
{
    const int dias = int(kInicioInv.daysTo(QDate(2025, 12, 31)));
    // The product is taken in 64 bits because i * 7919 passes the int range from row 271182 on,
    // well below the default row count.
    return kInicioInv.addDays(qint64(i) * 7919 % dias);
}

// Fills currencies, agents and invoices purely from the row number, inside one transaction, so a
// failed seed leaves nothing half committed. main relies on these rules when it picks invoices to
// search for and to settle.
void semeiaInvoices(db::Connection& c, int n)
{
    QSqlDatabase db = c.database();
    const bool pg = c.engine() == db::Engine::PostgreSQL;
    // Dates are bound as real dates on PostgreSQL and as ISO text on SQLite, which has no date
    // type.
    const auto data = [pg](const QDate& d) { return pg ? QVariant(d) : QVariant(db::isoDate(d)); };
    if (!db.transaction())
        throw std::runtime_error("seed: no transaction");
    bench::insertBatched(db, u"A_Moeda"_s, {u"Mo_Codigo"_s, u"Mo_Sigla"_s}, 2,
                         [](int i, QVariantList& v) { v << i << (i == 1 ? u"USD"_s : u"EUR"_s); });
    // The master code groups agents by ten: agents 11 to 20 all carry 11, the code main uses for
    // its financial agent search.
    bench::insertBatched(db, u"Agente"_s, {u"Ag_Codigo"_s, u"Ag_AgMasterCod"_s, u"Ag_Fanta"_s}, kAgentesInv,
                         [](int i, QVariantList& v) { v << i << ((i - 1) / 10 * 10 + 1) << u"AGENTE %1"_s.arg(i); });
    static const char* const status[] = {"APROVADO", "REPROVADO", "STAND BY", "PROFIT", "BACEN"};
    // The values streamed below must keep the order of this column list. Row 4, for example,
    // becomes number 22/000004, dated 2022-09-26, total -104, currency 1, CREDIT, agent 5, issued
    // and open.
    bench::insertBatched(db, u"S_Invoice"_s,
                         {u"Inv_Codigo"_s, u"Inv_NumeroInvoice"_s, u"Inv_DataInvoice"_s, u"Inv_InvoiceTot"_s,
                          u"Inv_Moeda"_s, u"Inv_DebCre"_s, u"Inv_Referencia"_s, u"Inv_StatusTipo"_s,
                          u"Inv_AgenteCod"_s, u"Inv_AgenteFanta"_s, u"Inv_TipoImExAg"_s, u"Inv_TipoMasHou"_s,
                          u"Inv_TipoRecEmi"_s, u"Inv_TipoEsp"_s, u"Inv_CodMaster"_s, u"Inv_PgtoNome"_s,
                          u"Inv_CodPgto"_s},
                         n, [&](int i, QVariantList& v) {
                             // Open rows hold null in both payment columns. Since their numbers
                             // are multiples of four, they are also all CREDIT with a negative
                             // total.
                             const bool aberta = i % 4 == 0;
                             // Independent of the open flag: of twelve consecutive rows three are
                             // open, and two of those are issued.
                             const bool emitida = i % 3 != 0;
                             const int agente = i % kAgentesInv + 1;
                             v << i << u"%1/%2"_s.arg(diaInvoice(i).year() % 100).arg(i, 6, 10, QLatin1Char('0'))
                               << data(diaInvoice(i)) << (i % 2 ? 1.0 : -1.0) * (100 + i % 997) << (i % 5 ? 1 : 2)
                               << (i % 2 ? u"DEBIT"_s : u"CREDIT"_s) << u"REF-%1"_s.arg(i / 4)
                               << QString::fromLatin1(status[i % 5]) << agente << u"AGENTE %1"_s.arg(agente)
                               << u"Expo"_s << (i % 2 ? u"truck"_s : u"serv"_s)
                               << (emitida ? u"Emitida"_s : u"Recebida"_s) << (emitida ? u"T"_s : u"R"_s) << i / 4
                               << (aberta ? QVariant() : QVariant(u"Liquidada Total"_s))
                               << (aberta ? QVariant() : QVariant(i / 4));
                         });
    if (!db.commit())
        throw std::runtime_error("seed: commit failed");
    // PostgreSQL's planner statistics do not cover freshly loaded rows until the tables are
    // analyzed, and both the timings and the printed plans depend on them.
    if (pg)
        bench::analyze(db, {u"S_Invoice"_s, u"Agente"_s, u"A_Moeda"_s});
}

liquidacao::PesquisaPgto periodoPgto(const QDate& de, const QDate& ate)
{
    liquidacao::PesquisaPgto p;
    p.inicio = de;
    p.fim = ate;
    return p;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the QApplication, which settles its platform plugin while it is
    // constructed.
    bench::offscreen();
    QApplication app(argc, argv);
    const bench::Options o(app.arguments(), 500000, 5);
    bench::ScreenSession bs(o.pg, {7});
    Session& session = bs.session();
    // The same user name is written by the bare insert further down, so both sides store a like
    // payment row.
    session.constantes().ENome = u"BENCH"_s;
    db::Connection& conn = session.connection();
    const double seeded = timed([&] { semeiaInvoices(conn, o.rows); });
    std::printf("engine %s: %d invoices, a quarter open, seeded in %.0f ms\n", bs.engine(), o.rows, seeded);
    // Built from the layer's own settings once the seed is committed, so both sides work on the
    // same rows.
    bench::Bare bare(conn.settings());
    const bool pg = conn.engine() == db::Engine::PostgreSQL;
    db::Query& q = session.inv().qyInvRelat;

    liquidacao::PesquisaPgto numero;
    numero.filtro = liquidacao::FiltroPgto::Numero;
    // Numbers are a two-digit year and a six-digit row number, so this prefix covers rows 1200 to
    // 1299 as far as they are dated 2021.
    numero.valor = u"21/0012"_s;
    numero.ordem = 0;
    liquidacao::PesquisaPgto agente = periodoPgto(QDate(2021, 3, 1), QDate(2021, 3, 31));
    agente.filtro = liquidacao::FiltroPgto::AgenteFinanceiro;
    agente.agente = 11;
    const struct {
        const char* nome;
        liquidacao::PesquisaPgto p;
    } buscas[] = {{"period March 2021", periodoPgto(QDate(2021, 3, 1), QDate(2021, 3, 31))},
                  {"period year 2021", periodoPgto(QDate(2021, 1, 1), QDate(2021, 12, 31))},
                  {"number 21/0012", numero},
                  {"financial agent, March 2021", agente}};
    std::printf("runs: %d after a warm-up (medians)\n", o.runs);
    for (const auto& b : buscas) {
        // The callback rebuilds the statement and its parameters in q, the query shared by all the
        // searches; it is closed before the next one.
        const bench::SearchFigures f = bench::timeSearch(q, bare, conn.engine(), o.runs,
                                                         [&] { liquidacao::MontaPesquisaPgto(q, b.p); });
        f.report(b.nome);
        q.close();
    }

    std::printf("plans:\n");
    // Picks by position: 0 is the month and 2 the number, so reordering buscas changes which plans
    // are printed.
    for (const auto& b : {buscas[0], buscas[2]}) {
        // q still holds the last search timed, so the statement is built again before its values
        // are taken for the plan.
        liquidacao::MontaPesquisaPgto(q, b.p);
        std::printf("  %s:\n", b.nome);
        bench::printPlan(bare.db(), pg, bench::withValues(q, conn.engine()));
    }

    // One settlement of five open issued invoices, as the choice lists them,
    // rolled back each run.
    std::vector<liquidacao::InvoiceListada> escolhidas;
    {
        db::Query l(&conn);
        l.cachedUpdates = false;
        // Steps through the open rows and skips the received ones, giving 4, 8, 16, 20 and 28. The
        // table therefore needs at least 28 invoices.
        for (int i = 4; escolhidas.size() < 5; i += 4) {
            if (i % 3 == 0)
                continue;
            l.close();
            l.SQL = QStringList{u"SELECT Inv_Codigo, Inv_InvoiceTot, Inv_Moeda, Inv_DebCre, Inv_TipoRecEmi"_s,
                                u"from S_Invoice where Inv_Codigo = :pp1"_s};
            l.paramByName(u"pp1"_s).setAsInteger(i);
            l.open();
            // The figures are read back from the table, not recomputed, because the guards of the
            // update compare them with what is stored.
            escolhidas.push_back({i, l.fieldByName(u"Inv_InvoiceTot"_s).asFloat(), l.fieldByName(u"Inv_Moeda"_s).asInteger(),
                                  l.fieldByName(u"Inv_DebCre"_s).asString(),
                                  l.fieldByName(u"Inv_TipoRecEmi"_s).asString()});
        }
        l.close();
    }
    std::vector<double> camada, nua;
    // Run 0 is the warm-up, so the loop makes one pass more than the runs asked for.
    for (int run = 0; run <= o.runs; ++run) {
        const double t = timed([&] {
            db::Transaction unidade(conn);
            liquidacao::LiquidacaoPgto l;
            l.data = QDate(2026, 5, 6);
            l.valor = 500;
            l.taxa = 5;
            l.moeda = 1;
            l.invoices = escolhidas;
            liquidacao::GravaLiquidacaoPgto(l);
            // Reopens the five invoices and releases their locks before the bare side updates the
            // same rows.
            unidade.rollback();
        });
        const double b = timed([&] {
            QSqlDatabase db = bare.db();
            db.transaction();
            QSqlQuery ins(db);
            ins.prepare(u"INSERT INTO S_InvoicePgto (Ipg_Codigo, Ipg_DtPagamento, Ipg_ValorPgto, Ipg_TaxaMoeda, "
                        u"Ipg_MoedaPgto, Ipg_Usuario) VALUES (?, ?, ?, ?, ?, ?)"_s);
            // Values follow the insert's column order. The fixed payment code can serve each run
            // because the row is rolled back.
            for (const QVariant& v : QVariantList{999999999, pg ? QVariant(QDate(2026, 5, 6)) : QVariant(u"2026-05-06"_s),
                                                  500.0, 5.0, 1, u"BENCH"_s})
                ins.addBindValue(v);
            if (!ins.exec())
                bench::fail(ins, "insert");
            QSqlQuery up(db);
            // The mark only lands on an invoice that is still unsettled and whose total, currency,
            // debit or credit side and issue type are as they were read. The total is compared
            // within half a cent because it is a floating-point value.
            up.prepare(u"UPDATE S_Invoice set Inv_CodPgto = ?, Inv_PgtoNome = ? where Inv_Codigo = ? and "
                       u"(Inv_PgtoNome = ? or Inv_PgtoNome = ? or Inv_PgtoNome = ? or Inv_PgtoNome is null) "
                       u"and ABS(COALESCE(Inv_InvoiceTot, 0) - ?) < 0.005 and COALESCE(Inv_Moeda, 0) = ? "
                       u"and COALESCE(Inv_DebCre, '') = ? and COALESCE(Inv_TipoRecEmi, '') = ?"_s);
            for (const liquidacao::InvoiceListada& e : escolhidas) {
                // Ten values in placeholder order. Qt restarts positional binding after each exec,
                // so one prepared statement serves all five invoices.
                for (const QVariant& v : QVariantList{999999999, u"Liquidada Total"_s, e.codigo, u"Aberta Total"_s,
                                                      u"Aberta Parcial"_s, u""_s, e.total, e.moeda, e.debCre,
                                                      e.tipoRecEmi})
                    up.addBindValue(v);
                // An update that matches no row still succeeds in SQL, so the row count is checked
                // too; otherwise the timing could be of marks never written.
                if (!up.exec() || up.numRowsAffected() != 1)
                    bench::fail(up, "update");
            }
            // Without this the invoices would stay settled and the guard would reject them on the
            // next run.
            db.rollback();
        });
        if (run > 0) {
            camada.push_back(t);
            nua.push_back(b);
        }
    }
    bench::reportRatio("settlement of 5", camada, nua);
    return 0;
}

// Benchmark (not a test): the consolidation of receipts against deposits on a
// seeded database of receipts.
//
//   bench_consolida [--rows RECEIPTS] [--runs R] [--pg "host=... port=... dbname=... user=..."]
//
// The PostgreSQL server may also be named by TRUCK_BENCH_PG; without one the
// run is on SQLite. RECEIPTS (1,000,000 unless given) are spread over eight
// years of payment dates, one in ten already consolidated.
//
// build        the filter's tmp_RecBco for one month of payments (dropped,
//              created, filled by one INSERT ... SELECT, counted and summed)
// consolidate  1,000 receipts of that month against one typed deposit: each
//              receipt taken, the number, the BancoRecibo rows, the movement
//              and the balance in one unit; the bare side takes each receipt
//              by the cheapest sound form of the same guard
// Each beside the same statements run on the bare engine; then the engine's
// plan of the build's selecting statement.
#include "BareSql.h"
#include "BenchSession.h"
#include "TruckSeed.h"

#include "invoices/ConsolidaRecibos.h"
#include "platform/db/Connection.h"
#include "platform/db/Layout.h"
#include "platform/db/Mark.h"
#include "platform/db/Migrator.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/text/Rounding.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using bench::timed;

namespace {

const QDate kPrimeiroPagamento(2018, 1, 1);
const QDate kMesI(2022, 3, 1);
const QDate kMesF(2022, 3, 31);
constexpr int kLote = 1000;

void semeiaRecibos(db::Connection& c, int recibos)
{
    QSqlDatabase db = c.database();
    const bool pg = c.engine() == db::Engine::PostgreSQL;
    const auto data = [pg](const QDate& d) { return pg ? QVariant(d) : QVariant(db::isoDate(d)); };
    const int dias = int(kPrimeiroPagamento.daysTo(QDate(2025, 12, 31)));
    const int processos = std::max(1, recibos / 10);
    if (!db.transaction())
        throw std::runtime_error("seed: no transaction");
    QSqlQuery b(db);
    if (!b.exec(u"INSERT INTO Banco (Bc_Codigo, Bc_Numero, Bc_Nome, Bc_Conta, Bc_Saldo, Bc_Porto) "
                u"VALUES (1, '001', 'BANCO UM', '1-1', 0, 0)"_s))
        bench::fail(b, "account");
    bench::insertBatched(db, u"S_Servico"_s, {u"Sv_Codigo"_s, u"Sv_Referencia"_s}, processos,
                         [](int i, QVariantList& v) { v << i << u"%1-S"_s.arg(i, 7, 10, QLatin1Char('0')); });
    bench::insertBatched(db, u"S_Recibo"_s,
                         {u"Rc_Codigo"_s, u"Rc_NrRecibo"_s, u"Rc_VlTotal"_s, u"Rc_Pagamento"_s, u"Rc_DepCC"_s,
                          u"Rc_CodServico"_s, u"Rc_Usuario"_s, u"Rc_UsuData"_s},
                         recibos, [&](int i, QVariantList& v) {
                             const QDate d = kPrimeiroPagamento.addDays(qint64(i) * 7919 % dias);
                             v << i + 1 << u"R%1"_s.arg(i + 1, 7, 10, QLatin1Char('0'))
                               << (i % 13 == 0 ? 0.0 : 100.0 + i % 500) << data(d) << (i % 2 == 0 ? 1 : 0)
                               << i % processos << u"USUARIO"_s << data(d);
                         });
    bench::insertBatched(db, u"BancoRecibo"_s, {u"BR_CodRecibo"_s, u"BR_TipoImpExp"_s, u"BR_NumeroTra"_s},
                         recibos / 10, [](int i, QVariantList& v) { v << i * 10 + 1 << u"S"_s << u"21/00001 Serv"_s; });
    if (!db.commit())
        throw std::runtime_error("seed: commit failed");
    bench::analyze(db, {u"Banco"_s, u"S_Servico"_s, u"S_Recibo"_s, u"BancoRecibo"_s});
}

void report(const char* what, const std::vector<double>& layer, const std::vector<double>& bare)
{
    const double l = bench::median(layer), b = bench::median(bare);
    std::printf("  %-28s %9.2f ms %9.2f ms %7.2fx\n", what, l, b, l / std::max(b, 1e-6));
    std::fflush(stdout);
}

void executa(QSqlDatabase db, const QString& texto, const db::ParamList& valores, db::Engine engine)
{
    const db::CompiledSql c = db::compileSql(texto, engine);
    QSqlQuery q(db);
    if (!q.prepare(c.text))
        bench::fail(q, "prepare");
    for (int k = 0; k < c.params.size(); ++k)
        for (const auto& [nome, valor] : valores)
            if (nome.compare(c.params[k], Qt::CaseInsensitive) == 0)
                q.bindValue(k, engine == db::Engine::SQLite && valor.typeId() == QMetaType::QDate
                                   ? QVariant(db::isoDate(valor.toDate()))
                                   : valor);
    if (!q.exec())
        bench::fail(q, "exec");
}

// The bare side of the build: the same temporary table, the same filling
// statement, the same count and sum.
int montaBare(QSqlDatabase db, db::Engine engine)
{
    const db::TableLayout& t = consolida::LayoutRecBco();
    QSqlQuery q(db);
    if (!q.exec(u"DROP TABLE IF EXISTS "_s + t.engineName()) || !q.exec(db::createTableDdl(t, engine)))
        bench::fail(q, "temp table");
    db::ParamList valores;
    executa(db, consolida::InsereRecBcoSql(kMesI, kMesF, consolida::Recebimento::Ambos, valores), valores, engine);
    if (!q.exec(u"SELECT Count(*) Qte, SUM(RB_Valor) Tot from "_s + t.engineName()) || !q.next())
        bench::fail(q, "count");
    return q.value(0).toInt();
}

// The bare side of one consolidation: each receipt taken by the cheapest
// sound form of the layer's guard (its condition, prepared once, one row
// each): on SQLite a read under the unit's writer lock, on PostgreSQL the
// row locked as an update that changes no key would; a consolidation that
// commits while this one waits is refused by BancoRecibo's key. Then the
// counter raised, one BancoRecibo row a receipt, the credit movement and the
// balance, committed together: the rows the layer writes.
void consolidaBare(QSqlDatabase db, db::Engine engine, const std::vector<consolida::Recibo>& recibos, int primeiroCc)
{
    // SQLite: the writer lock from the start, so the reads of the take are
    // the last word until the commit.
    QSqlQuery inicio(db);
    if (!inicio.exec(engine == db::Engine::SQLite ? u"BEGIN IMMEDIATE"_s : u"BEGIN"_s))
        bench::fail(inicio, "begin");
    if (!recibos.empty()) {
        const db::Mark modelo = consolida::MarcaTomaRecibo(recibos.front());
        const db::CompiledSql toma = db::compileSql(
            u"SELECT 1 FROM S_Recibo WHERE "_s + modelo.where
                + (engine == db::Engine::PostgreSQL ? u" FOR NO KEY UPDATE"_s : QString()),
            engine);
        QSqlQuery t(db);
        t.setForwardOnly(true);
        if (!t.prepare(toma.text))
            bench::fail(t, "prepare take");
        for (const consolida::Recibo& x : recibos) {
            const db::ParamList valores = consolida::ValoresTomaRecibo(x);
            for (int k = 0; k < toma.params.size(); ++k)
                for (const auto& [nome, valor] : valores)
                    if (nome.compare(toma.params[k], Qt::CaseInsensitive) == 0)
                        t.bindValue(k, valor);
            if (!t.exec())
                bench::fail(t, "take");
            if (!t.next())
                throw std::runtime_error("bare: a receipt was not taken");
            t.finish();
        }
    }
    QSqlQuery n(db);
    if (!n.exec(u"UPDATE Numeros SET RecBcoSeq = COALESCE(RecBcoSeq, 0) + 1 WHERE RecBcoAno = '26' RETURNING RecBcoSeq"_s)
        || !n.next())
        bench::fail(n, "number");
    const QString numero = consolida::NumeroConsolidacao(u"26"_s, n.value(0).toLongLong());
    n.finish(); // SQLite commits no unit with a statement still open
    QSqlQuery r(db);
    if (!r.prepare(u"INSERT INTO BancoRecibo (BR_CodRecibo, BR_TipoImpExp, BR_NumeroTra, BR_NumRec, BR_Valor, "
                   u"BR_House, BR_CodHouse) VALUES (?, ?, ?, ?, ?, ?, ?)"_s))
        bench::fail(r, "prepare receipt");
    double total = 0;
    for (const consolida::Recibo& x : recibos) {
        r.bindValue(0, x.codigo);
        r.bindValue(1, x.tipo);
        r.bindValue(2, numero);
        r.bindValue(3, x.numero);
        r.bindValue(4, x.valor);
        r.bindValue(5, x.house);
        r.bindValue(6, x.codHouse);
        if (!r.exec())
            bench::fail(r, "receipt");
        total += x.valor;
    }
    total = text::roundHalfEven(total, 2);
    QSqlQuery m(db);
    if (!m.prepare(u"INSERT INTO CtaCorBco (Cc_Codigo, Cc_CodBanco, Cc_Data, Cc_Historico, Cc_Ref1, Cc_Consolidar, "
                   u"Cc_DebCre, Cc_Valor, Cc_Usuario) VALUES (?, 1, ?, ?, 'ConRec', ?, 'C', ?, 'BENCH')"_s))
        bench::fail(m, "prepare movement");
    m.bindValue(0, primeiroCc);
    m.bindValue(1, engine == db::Engine::SQLite ? QVariant(db::isoDate(kMesF)) : QVariant(kMesF));
    m.bindValue(2, u"Consolidar: "_s + numero);
    m.bindValue(3, numero);
    m.bindValue(4, total);
    if (!m.exec())
        bench::fail(m, "movement");
    QSqlQuery s(db);
    if (!s.prepare(u"UPDATE Banco SET Bc_Saldo = COALESCE(Bc_Saldo, 0) + ? WHERE Bc_Codigo = 1"_s))
        bench::fail(s, "prepare balance");
    s.bindValue(0, total);
    if (!s.exec())
        bench::fail(s, "balance");
    r.finish();
    m.finish();
    s.finish();
    if (!inicio.exec(u"COMMIT"_s))
        bench::fail(inicio, "commit");
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreen();
    QApplication app(argc, argv);
    const bench::Options o(app.arguments(), 1000000);
    bench::ScreenSession bs(o.pg, {7, 21});
    Session& session = bs.session();
    db::Connection& conn = session.connection();
    session.constantes().ENome = u"BENCH"_s;
    const double seeded = timed([&] { semeiaRecibos(conn, o.rows); });
    std::printf("engine %s: %d receipts, one in ten consolidated, seeded in %.0f ms\n", bs.engine(), o.rows, seeded);
    bench::Bare bare(conn.settings());
    const db::Engine engine = conn.engine();
    const bool pg = engine == db::Engine::PostgreSQL;

    std::printf("runs: %d after a warm-up (medians)\n", o.runs);
    std::printf("  %-28s %12s %12s %8s\n", "", "layer", "bare", "ratio");
    std::vector<double> monta, montaB;
    int achados = 0, achadosB = 0;
    for (int run = 0; run <= o.runs; ++run) {
        const double l = timed([&] {
            achados = consolida::MontaRecBco(kMesI, kMesF, consolida::Recebimento::Ambos).qte;
        });
        const double b = timed([&] { achadosB = montaBare(bare.db(), engine); });
        if (run > 0) {
            monta.push_back(l);
            montaB.push_back(b);
        }
    }
    std::printf("March 2022, both kinds: %d / %d receipts gathered\n", achados, achadosB);
    report("build tmp_RecBco", monta, montaB);

    // The receipts of the month, 1,000 a consolidation, the layer's and the
    // bare engine's runs taking turns on receipts not yet consolidated.
    std::vector<consolida::Recibo> mes;
    {
        db::Query q(&conn);
        q.SQL = consolida::ListaRecBco(0);
        q.open();
        for (q.first(); !q.eof(); q.next())
            mes.push_back({q.fieldByName(u"RB_CodRec"_s).asInteger(), q.fieldByName(u"RB_NumRec"_s).asString(),
                           q.fieldByName(u"RB_Valor"_s).asFloat(), q.fieldByName(u"RB_Tipo"_s).asString(),
                           q.fieldByName(u"RB_House"_s).asString(), q.fieldByName(u"RB_CodHouse"_s).asInteger()});
        q.close();
    }
    session.constantes().HojeServidor = QDate(2026, 5, 6);
    std::vector<double> lotes, lotesB;
    const int runs = std::min<int>(o.runs, int(mes.size()) / (2 * kLote) - 1);
    for (int run = 0; run <= runs; ++run) {
        const auto lote = [&](int k) {
            return std::vector<consolida::Recibo>(mes.begin() + k * kLote, mes.begin() + (k + 1) * kLote);
        };
        const std::vector<consolida::Recibo> meus = lote(2 * run), deles = lote(2 * run + 1);
        const double total = text::roundHalfEven(consolida::SomaRecibos(meus), 2);
        const double l = timed([&] { consolida::Consolida(1, meus, {{1, 1, kMesF, total, 0}}); });
        const double b = timed([&] { consolidaBare(bare.db(), engine, deles, 900000000 + run); });
        if (run > 0) {
            lotes.push_back(l);
            lotesB.push_back(b);
        }
    }
    std::printf("consolidations of %d receipts: %d timed\n", kLote, int(lotes.size()));
    report("consolidate 1,000", lotes, lotesB);

    // The plan of the build's selecting statement, the month written in.
    db::ParamList valores;
    QString texto = consolida::InsereRecBcoSql(kMesI, kMesF, consolida::Recebimento::Ambos, valores);
    texto = texto.mid(texto.indexOf(u"SELECT"_s));
    texto.replace(u":ppTipo"_s, u"'S'"_s)
        .replace(u":ppI"_s, u"'2022-03-01'"_s)
        .replace(u":ppF"_s, u"'2022-03-31'"_s)
        .replace(u":ppBR1"_s, u"'S'"_s);
    bench::printPlan(bare.db(), pg, texto);
    return 0;
}

// Benchmark (not a test): the processes without billing notice, on a seeded
// database of processes with their charge rows, open-ended lines, masters
// and notices.
//
//   bench_nd_aberto [--rows PROCESSES] [--runs R] [--pg "host=... port=... dbname=... user=..."]
//
// The PostgreSQL server may also be named by TRUCK_BENCH_PG; without one the
// run is on SQLite. PROCESSES (1,000,000 unless given) are spread over ten
// years, a third of each kind, one charge row each with three slots (a third
// of the first received), four houses to a master, one in fifty cancelled;
// every other process has a notice (500,000), a tenth of them cancelled; one
// process in five has an open-ended line, every other one held by a notice.
//
// search   a month and a year of service processes by process date: the fill
//          of tmp_NDAberto, the list's first 200 rows and its count, beside
//          the bare engine running the same statements with the same values
// plan     the fill's plan for each date kind
// export   the year's list written with the rates of a day as the Excel
//          button writes it (streamed) and saved, beside the bare engine
//          reading the same rows and libxlsxwriter streaming the same cells
//          (taken from the sheet built whole apart from the clock:
//          bench::writeCells); each side's growth of the process's resident
//          memory (bench::ResidentGrowth)
#include "BareSql.h"
#include "BenchSession.h"
#include "TruckSeed.h"

#include "data/U_DM_Geral.h"
#include "data/U_DM_Relat.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Migrator.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/excel/Workbook.h"
#include "reports/U_NDAberto.h"
#include "session/Session.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cstdio>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using bench::timed;

namespace {

const QDate kInicioNDA(2016, 1, 1);
const QDate kDiaTaxasNDA(2025, 6, 10);

void semeiaNDA(db::Connection& c, int processos)
{
    QSqlDatabase db = c.database();
    const bool pg = c.engine() == db::Engine::PostgreSQL;
    const auto data = [pg](const QDate& d) { return pg ? QVariant(d) : QVariant(db::isoDate(d)); };
    const int dias = int(kInicioNDA.daysTo(QDate(2025, 12, 31)));
    const auto dia = [&](int i) { return kInicioNDA.addDays(qint64(i) * 7919 % dias); };
    const int masters = processos / 4 + 1;
    if (!db.transaction())
        throw std::runtime_error("seed: no transaction");
    bench::insertBatched(db, u"A_Moeda"_s, {u"Mo_Codigo"_s, u"Mo_Sigla"_s}, 3, [](int i, QVariantList& v) {
        v << i << (i == 1 ? u"R$"_s : i == 2 ? u"USD"_s : u"EUR"_s);
    });
    bench::insertBatched(db, u"A_Taxas"_s, {u"Tx_Codigo"_s, u"Tx_Data"_s}, 1,
                         [&](int i, QVariantList& v) { v << i << data(kDiaTaxasNDA); });
    bench::insertBatched(db, u"A_TaxasDet"_s, {u"TxDt_Codigo"_s, u"TxDt_CodTaxa"_s, u"TxDt_Moeda"_s, u"TxDt_Taxa"_s}, 2,
                         [](int i, QVariantList& v) { v << i << 1 << i + 1 << (i == 1 ? 5.4321 : 6.1234); });
    bench::insertBatched(db, u"S_TruckMaster"_s,
                         {u"Mat_Codigo"_s, u"Mat_TipoParam"_s, u"Mat_RefMaster"_s, u"Mat_SaidaRealDt"_s,
                          u"Mat_OriPortoNome"_s},
                         masters, [&](int i, QVariantList& v) {
                             v << i << u"truck"_s << u"M%1"_s.arg(i) << data(dia(i * 4).addDays(3)) << u"SANTOS"_s;
                         });
    static const char* const tipos[] = {"serv", "desp", "truck"};
    bench::insertBatched(db, u"S_Servico"_s,
                         {u"Sv_Codigo"_s, u"Sv_Referencia"_s, u"Sv_TipoParam"_s, u"Sv_CodMaster"_s, u"Sv_Data"_s,
                          u"Sv_Finaliza"_s, u"Sv_Operacao"_s, u"Sv_Status"_s, u"Sv_ClienteCod"_s,
                          u"Sv_ClienteFanta"_s, u"Sv_OrigemNome"_s},
                         processos, [&](int j, QVariantList& v) {
                             const QDate d = dia(j);
                             v << j << u"P%1"_s.arg(j, 7, 10, QLatin1Char('0')) << QString::fromLatin1(tipos[j % 3])
                               << (j % 3 == 2 ? j / 4 + 1 : 0) << data(d) << data(d.addDays(30))
                               << data(d.addDays(10)) << (j % 50 == 0 ? QVariant(u"Canc"_s) : QVariant(u"Book"_s))
                               << (j % 1000) << u"CLIENTE %1"_s.arg(j % 1000) << u"ORIGEM"_s;
                         });
    bench::insertBatched(db, u"S_Adicional"_s,
                         {u"Adc_Codigo"_s, u"Adc_CodServ"_s, u"Adc_Tx1Nome"_s, u"Adc_Tx1VlrOri"_s, u"Adc_Tx1Md"_s,
                          u"Adc_Tx1RecDt"_s, u"Adc_Tx2Nome"_s, u"Adc_Tx2VlrOri"_s, u"Adc_Tx2Md"_s, u"Adc_Tx3Nome"_s,
                          u"Adc_Tx3VlrOri"_s, u"Adc_Tx3Md"_s},
                         processos, [&](int j, QVariantList& v) {
                             v << j << j << u"FRETE"_s << 100.0 << 2
                               << (j % 3 == 0 ? data(dia(j).addDays(20)) : QVariant()) << u"TAXA"_s << 20.0 << 1
                               << u"SEGURO"_s << 5.0 << 3;
                         });
    const int avisos = processos / 2;
    bench::insertBatched(db, u"S_Cobranca"_s,
                         {u"Cob_Codigo"_s, u"Cob_CodServico"_s, u"Cob_Numero"_s, u"Cob_Status"_s, u"Cob_ValorTotal"_s,
                          u"Cob_Tx1Orig"_s, u"Cob_Tx1Reais"_s},
                         avisos, [&](int k, QVariantList& v) {
                             v << k << 2 * k << u"ND%1"_s.arg(k, 7, 10, QLatin1Char('0'))
                               << (k % 10 == 0 ? QVariant(u"CANCELADO"_s) : QVariant()) << 543.21 << 100.0
                               << (k % 20 == 5 ? 0.0 : 543.21);
                         });
    bench::insertBatched(db, u"S_AdicionalNew"_s,
                         {u"Adn_Codigo"_s, u"Adn_CodServ"_s, u"Adn_Nome"_s, u"Adn_Valor"_s, u"Adn_Moeda"_s,
                          u"Adn_CodCobra"_s},
                         processos / 5, [&](int i, QVariantList& v) {
                             const int j = 5 * i;
                             v << i << j << u"NOVA"_s << 50.0 << 2 << (i % 2 == 0 && j % 2 == 0 ? QVariant(j / 2) : QVariant());
                         });
    if (!db.commit())
        throw std::runtime_error("seed: commit failed");
    if (pg)
        bench::analyze(db, {u"S_TruckMaster"_s, u"S_Servico"_s, u"S_Adicional"_s, u"S_Cobranca"_s,
                            u"S_AdicionalNew"_s, u"A_Moeda"_s, u"A_Taxas"_s, u"A_TaxasDet"_s});
}

ndaberto::Pesquisa PeriodoNDA(const char* tipo, int data, const QDate& de, const QDate& ate)
{
    ndaberto::Pesquisa p;
    p.tipo = QString::fromLatin1(tipo);
    p.data = data;
    p.de = de;
    p.ate = ate;
    return p;
}

// The bare engine's build of the same table on its own connection: the
// layout's DDL and the same fill with the same values.
void MontaNuaNDA(bench::Bare& bare, db::Query& preenche, db::Engine engine)
{
    QSqlQuery x(bare.db());
    if (!x.exec(u"DROP TABLE IF EXISTS tmp_NDAberto"_s))
        bench::fail(x, "drop");
    if (!x.exec(db::createTableDdl(ndaberto::LayoutNDAberto(), engine)))
        bench::fail(x, "create");
    QSqlQuery b = bench::prepared(bare.db(), preenche, preenche.sqlText(), engine);
    if (!b.exec())
        bench::fail(b, "fill");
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
    session.constantes().EdLocSigla = u"R$"_s;
    QTemporaryDir pasta;
    db::Connection& conn = session.connection();
    const double seeded = timed([&] { semeiaNDA(conn, o.rows); });
    std::printf("engine %s: %d processes with charge rows, %d open-ended lines, %d notices, seeded in %.0f ms\n",
                bs.engine(), o.rows, o.rows / 5, o.rows / 2, seeded);
    bench::Bare bare(conn.settings());
    const db::Engine engine = conn.engine();
    const bool pg = engine == db::Engine::PostgreSQL;
    db::Query& q = session.relat().qyNDAbe;
    db::Query preenche(&conn);

    std::printf("runs: %d after a warm-up (medians)\n", o.runs);
    const struct {
        const char* nome;
        QDate de, ate;
    } periodos[] = {{"March 2021", QDate(2021, 3, 1), QDate(2021, 3, 31)},
                    {"year 2021", QDate(2021, 1, 1), QDate(2021, 12, 31)}};
    for (const auto& per : periodos) {
        const ndaberto::Pesquisa p = PeriodoNDA("serv", ndaberto::DataProcesso, per.de, per.ate);
        ndaberto::EscrevePreenchimento(preenche, p);
        std::vector<double> monta, nuaMonta;
        for (int run = 0; run <= o.runs; ++run) {
            const double t = timed([&] { ndaberto::MontaNDAberto(conn, p); });
            const double b = timed([&] { MontaNuaNDA(bare, preenche, engine); });
            if (run > 0) {
                monta.push_back(t);
                nuaMonta.push_back(b);
            }
        }
        std::printf("%s, service processes by process date (%d charges):\n", per.nome,
                    conn.scalar(u"SELECT COUNT(*) FROM tmp_NDAberto"_s).toInt());
        bench::reportRatio("fill of tmp_NDAberto", monta, nuaMonta);
        const bench::SearchFigures f = bench::timeSearch(q, bare, engine, o.runs, [&] {
            q.close();
            q.SQL = ndaberto::SqlListaNDAberto();
        });
        f.report("  list");
        q.close();
    }

    std::printf("plans of the fill (a month):\n");
    const struct {
        const char* nome;
        const char* tipo;
        int data;
    } tiposNDA[] = {{"Processo (Sv_Data)", "serv", ndaberto::DataProcesso},
                    {"Saída (Mat_SaidaRealDt)", "truck", ndaberto::DataSaida},
                    {"Operação (Sv_Operacao)", "serv", ndaberto::DataSaida},
                    {"Finalização (Sv_Finaliza)", "serv", ndaberto::DataFinalizacao}};
    for (const auto& t : tiposNDA) {
        ndaberto::EscrevePreenchimento(preenche, PeriodoNDA(t.tipo, t.data, QDate(2021, 3, 1), QDate(2021, 3, 31)));
        std::printf("  %s:\n", t.nome);
        bench::printPlan(bare.db(), pg, bench::withValues(preenche, engine));
    }

    // The year's list exported with the rates of a day.
    const ndaberto::Pesquisa ano = PeriodoNDA("serv", ndaberto::DataProcesso, QDate(2021, 1, 1), QDate(2021, 12, 31));
    ndaberto::MontaNDAberto(conn, ano);
    ndaberto::EscrevePreenchimento(preenche, ano);
    MontaNuaNDA(bare, preenche, engine);
    q.close();
    q.SQL = ndaberto::SqlListaNDAberto();
    q.open();
    const int total = db::countRows(q);
    db::Query& taxas = session.geral().qyTxDet;
    taxas.close();
    taxas.SQL = QStringList{u"SELECT * from A_TaxasDet LEFT OUTER JOIN A_Moeda ON TxDt_Moeda = Mo_Codigo"_s,
                            u"where TxDt_CodTaxa = (SELECT Tx_Codigo from A_Taxas where Tx_Data = :pp1)"_s};
    taxas.paramByName(u"pp1"_s).setAsDate(kDiaTaxasNDA);
    taxas.open();
    const QHash<QString, double> doDia = ndaberto::TaxasCarregadas();
    const auto prepara = [&](TF_NDAberto& l) {
        l.Ed_Tipo->setText(u"serv"_s);
        l.EdQte->setText(QString::number(total));
        l.Label5->setText(u"01/01/2021"_s);
        l.Label6->setText(u"31/12/2021"_s);
    };
    // The cells the button writes, built whole apart from the clock.
    bench::SheetCells celulas;
    {
        TF_NDAberto l;
        prepara(l);
        excel::Workbook book;
        l.MontaPlanilha(book.activeSheet(), true, doDia);
        celulas = bench::cellsOf(book.activeSheet());
    }
    std::vector<double> camada, nua;
    double cresceCamada = 0, cresceNua = 0;
    int linhasCamada = 0, linhasNua = 0;
    for (int run = 0; run <= o.runs; ++run) {
        camada.push_back(bench::timedGrowth(cresceCamada, [&] {
            // What the Excel button runs once the options are confirmed.
            TF_NDAberto l;
            prepara(l);
            excel::Workbook book;
            book.stream(session.settings());
            l.MontaPlanilha(book.activeSheet(), true, doDia);
            linhasCamada = book.activeSheet().lastRow() - 5;
            QFile::remove(book.saveAndOpen(session.settings(), u"NDAberto"_s));
        }));
        nua.push_back(bench::timedGrowth(cresceNua, [&] {
            // The same two reads on the bare engine, and the same cells
            // streamed through libxlsxwriter.
            bench::readWhole(bare.db(), ndaberto::SqlListaNDAberto().join(u"\n"_s), pg, 7);
            bench::readWhole(bare.db(),
                             u"SELECT T_CodHouse, T_Nome, T_Valor, T_Moeda from tmp_NDAberto ORDER BY T_CodHouse, T_Ordem"_s,
                             pg, 4);
            linhasNua = bench::writeCells(pasta.filePath(u"nua.xlsx"_s), celulas) - 5;
        }));
    }
    camada.erase(camada.begin());
    nua.erase(nua.begin());
    std::printf("export of %d processes (%d charges) with the rates of a day: rows written %d / %d\n", total,
                conn.scalar(u"SELECT COUNT(*) FROM tmp_NDAberto"_s).toInt(), linhasCamada, linhasNua);
    bench::reportRatio("workbook written and saved", camada, nua);
    bench::reportPeak("process growth (VmHWM)", cresceCamada, cresceNua);
    q.close();
    taxas.close();
    return 0;
}

// Benchmark (not a test): the air and sea import house lists of the sibling
// programs, on a seeded database of their houses and of the processes made
// from them.
//
//   bench_hou_irma_relat [--rows HOUSES] [--runs R] [--pg "host=... port=... dbname=... user=..."]
//
// The PostgreSQL server may also be named by TRUCK_BENCH_PG; without one the
// run is on SQLite. HOUSES (500,000 unless given) air houses and as many sea
// houses, two to a master, the masters spread over ten years (a month holds
// about 4,200 houses of each); three in four air masters are imports, nine
// in ten houses have a final destination. 200,000 processes are linked to
// houses (half air, half sea) and 1,000 carry no house code.
//
// search   a month of each list with "Em Aberto": the frame's statement to
//          its first 200 rows through the layer, then its count, each beside
//          the bare engine running the same statement with the same values
// plan     the engine's plan of each search
// export   with --export: each list of a year (2021; with --export-ten also
//          of the ten years), "Em Aberto", written by the list's Excel button
//          (streamed) and saved, beside the bare side: the list's statement
//          reading the eleven columns the sheet writes, and libxlsxwriter
//          streaming the same cells (taken from the sheet built whole, apart
//          from the clock: bench::writeCells). Each side's time and its growth
//          of the process's resident memory (bench::ResidentGrowth); closing
//          lines "RESULT ..." sum them up.
#include "BareSql.h"
#include "BenchSession.h"
#include "TruckSeed.h"

#include "data/U_DM_Relat.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/excel/Workbook.h"
#include "reports/U_Air_HouRelat.h"
#include "reports/U_Sea_HouRelat.h"
#include "session/Session.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;
using bench::timed;

namespace {

constexpr int kCasasPorMaster = 2;
constexpr int kProcessos = 200000;
constexpr int kSemCodigo = 1000;
const QDate kPrimeiro(2016, 1, 1);

void semeiaIrmas(db::Connection& c, int casas)
{
    QSqlDatabase db = c.database();
    const bool pg = c.engine() == db::Engine::PostgreSQL;
    const auto data = [pg](const QDate& d) { return pg ? QVariant(d) : QVariant(db::isoDate(d)); };
    const int dias = int(kPrimeiro.daysTo(QDate(2025, 12, 31)));
    const int masters = (casas + kCasasPorMaster - 1) / kCasasPorMaster;
    const auto dia = [&](int i) { return kPrimeiro.addDays(qint64(i) * 7919 % dias); };
    if (!db.transaction())
        throw std::runtime_error("seed: no transaction");
    bench::insertBatched(db, u"Cliente"_s, {u"Cl_Codigo"_s, u"Cl_Fanta"_s}, 1000,
                         [](int i, QVariantList& v) { v << i << u"CLIENTE %1"_s.arg(i); });
    bench::insertBatched(db, u"Cidade"_s, {u"Ci_Codigo"_s, u"Ci_Nome"_s}, 500,
                         [](int i, QVariantList& v) { v << i << u"CIDADE %1"_s.arg(i); });
    bench::insertBatched(db, u"Regiao"_s, {u"Re_Codigo"_s, u"Re_Nome"_s}, 10,
                         [](int i, QVariantList& v) { v << i << u"REGIAO %1"_s.arg(i); });
    bench::insertBatched(db, u"A_Aeroporto"_s, {u"Ae_Codigo"_s, u"Ae_Fanta"_s, u"Ae_Sigla"_s, u"Ae_RegiaoCod"_s}, 200,
                         [](int i, QVariantList& v) { v << i << u"AEROPORTO %1"_s.arg(i) << u"A%1"_s.arg(i) << i % 10 + 1; });
    bench::insertBatched(db, u"Agente"_s, {u"Ag_Codigo"_s, u"Ag_Fanta"_s}, 300,
                         [](int i, QVariantList& v) { v << i << u"AGENTE %1"_s.arg(i); });
    bench::insertBatched(db, u"A_CiaAerea"_s, {u"Ca_Codigo"_s, u"Ca_Fantasia"_s}, 50,
                         [](int i, QVariantList& v) { v << i << u"CIA %1"_s.arg(i); });
    bench::insertBatched(db, u"A_Master"_s,
                         {u"Ma_Codigo"_s, u"Ma_Mawb"_s, u"Ma_Referencia"_s, u"Ma_TipoExIm"_s, u"Ma_ChegDestDt"_s,
                          u"Ma_DtEmissaoAWB"_s, u"Ma_AeroOri"_s, u"Ma_AeroDes"_s, u"Ma_AgEmissor"_s,
                          u"Ma_AgExterior"_s, u"Ma_CiaAerea"_s},
                         masters, [&](int i, QVariantList& v) {
                             const QDate d = dia(i);
                             v << i << u"MAWB%1"_s.arg(i) << u"AM%1"_s.arg(i, 7, 10, QLatin1Char('0'))
                               << (i % 4 ? u"IMP"_s : u"EXP"_s) << data(d) << data(d.addDays(-3)) << i % 200 + 1
                               << (i + 7) % 200 + 1 << i % 300 + 1 << (i + 11) % 300 + 1 << i % 50 + 1;
                         });
    bench::insertBatched(db, u"A_House"_s,
                         {u"Ho_Codigo"_s, u"Ho_CodMaster"_s, u"Ho_Referencia"_s, u"Ho_Hawb"_s, u"Ho_FinalDest"_s,
                          u"Ho_Cliente"_s, u"Ho_Shipper"_s, u"Ho_Cnee"_s, u"Ho_Notify"_s, u"Ho_CidReceipt"_s,
                          u"Ho_DtInicial"_s},
                         casas, [&](int j, QVariantList& v) {
                             const int m = (j - 1) / kCasasPorMaster + 1;
                             v << j << m << u"AH%1"_s.arg(j, 7, 10, QLatin1Char('0')) << u"HAWB%1"_s.arg(j)
                               << (j % 10 ? j % 500 + 1 : 0) << j % 1000 + 1 << (j + 1) % 1000 + 1
                               << (j + 2) % 1000 + 1 << (j + 3) % 1000 + 1 << (j + 5) % 500 + 1 << data(dia(m).addDays(-10));
                         });
    bench::insertBatched(db, u"ConsoImp"_s, {u"Ci_Codigo"_s, u"Ci_Num"_s, u"Ci_Operacao"_s, u"Ci_Terminal"_s}, masters,
                         [&](int i, QVariantList& v) {
                             v << i << u"%1"_s.arg(i, 7, 10, QLatin1Char('0')) << (i % 50 ? data(dia(i)) : QVariant())
                               << i % 20 + 1;
                         });
    bench::insertBatched(db, u"Chegada"_s,
                         {u"Ch_Codigo"_s, u"Ch_Conso"_s, u"Ch_HBL"_s, u"Ch_CodFinalDes"_s, u"Ch_Agente"_s,
                          u"Ch_NomeAgen"_s, u"Ch_TipoCarga"_s, u"Ch_NomeOrig"_s, u"Ch_NomeDestino"_s,
                          u"Ch_NomeFinalDes"_s, u"Ch_NomeShip"_s, u"Ch_NomeCnee"_s, u"Ch_NomeNoti"_s},
                         casas, [&](int j, QVariantList& v) {
                             v << j << (j - 1) / kCasasPorMaster + 1 << u"SH%1"_s.arg(j, 7, 10, QLatin1Char('0'))
                               << (j % 10 ? j % 500 + 1 : 0) << j % 300 + 1 << u"AGENTE %1"_s.arg(j % 300 + 1)
                               << (j % 2 ? u"FCL"_s : u"LCL"_s) << u"ORIGEM %1"_s.arg(j % 80)
                               << u"DESTINO %1"_s.arg(j % 40) << u"FINAL %1"_s.arg(j % 500 + 1)
                               << u"SHIPPER %1"_s.arg(j % 1000) << u"CNEE %1"_s.arg(j % 1000)
                               << u"NOTIFY %1"_s.arg(j % 1000);
                         });
    // Every fifth house of each program was taken into a process.
    const int ligados = qMin(kProcessos / 2, casas / 5);
    bench::insertBatched(db, u"S_Servico"_s,
                         {u"Sv_Codigo"_s, u"Sv_TipoParam"_s, u"Sv_IntegraCod"_s, u"Sv_IntegraModal"_s,
                          u"Sv_Referencia"_s},
                         2 * ligados + kSemCodigo, [&](int k, QVariantList& v) {
                             const bool semCodigo = k > 2 * ligados;
                             const bool air = k % 2;
                             v << k << (air ? u"serv"_s : u"desp"_s)
                               << (semCodigo ? QVariant() : QVariant(((k + 1) / 2) * 5)) << (air ? u"AIR"_s : u"SEA"_s)
                               << u"P%1"_s.arg(k);
                         });
    if (!db.commit())
        throw std::runtime_error("seed: commit failed");
    if (pg)
        bench::analyze(db, {u"Cliente"_s, u"Cidade"_s, u"Regiao"_s, u"A_Aeroporto"_s, u"Agente"_s, u"A_CiaAerea"_s,
                            u"A_Master"_s, u"A_House"_s, u"ConsoImp"_s, u"Chegada"_s, u"S_Servico"_s});
}

// A list screen whose sheet titles the bench reads.
template <class Lista>
struct ListaAberta : Lista {
    using Lista::TitulosPlanilha;
};

// The list's statement reading only `colunas` (the select list up to the
// line starting with `de`), its values written in.
QString SelecaoNua(db::Query& q, const QString& de, const QString& colunas)
{
    QStringList sql = q.SQL;
    const qsizetype fim = sql.indexOf(de);
    if (fim < 0)
        throw std::runtime_error("export: the list's statement has no line " + de.toStdString());
    sql.remove(0, fim);
    sql.prepend(u"SELECT "_s + colunas);
    return bench::withValues(q, q.connection()->engine(), sql.join(u'\n'));
}

template <class Lista>
QString MedeExportacao(const char* nome, const char* periodo, bench::Bare& bare, db::Query& q, const QString& nua,
                       int runs, const QTemporaryDir& pasta)
{
    db::Connection& conn = *q.connection();
    const bool pg = conn.engine() == db::Engine::PostgreSQL;
    const int total = db::countRows(q);
    ListaAberta<Lista> lista;
    lista.FormShow();
    lista.EdQte->setText(QString::number(total));
    // The cells the button writes, built whole apart from the clock.
    bench::SheetCells celulas;
    {
        excel::Workbook book;
        relatorio::PlanilhaListaIrma(book.activeSheet(), q, lista.windowTitle(), lista.TitulosPlanilha(),
                                     lista.CamposPlanilha(), nullptr);
        celulas = bench::cellsOf(book.activeSheet());
    }
    std::vector<double> camada, crua;
    double cresceCamada = 0, cresceCrua = 0;
    int lidas = 0, ultimaCrua = 0;
    for (int run = 0; run <= runs; ++run) {
        const double c = bench::timedGrowth(cresceCamada, [&] { lista.SB_ExcelClick(); });
        if (lista.ArquivoExcel.isEmpty())
            throw std::runtime_error("export: the list saved no workbook");
        QFile::remove(lista.ArquivoExcel);
        const double b = bench::timedGrowth(cresceCrua, [&] {
            lidas = bench::readWhole(bare.db(), nua, pg, 11);
            ultimaCrua = bench::writeCells(pasta.filePath(u"nua.xlsx"_s), celulas);
        });
        if (run > 0 || runs == 0) {
            camada.push_back(c);
            crua.push_back(b);
        }
    }
    std::printf("export of %s, %s: %d houses, rows read bare %d\n", nome, periodo, total, lidas);
    bench::reportRatio("workbook written and saved", camada, crua);
    bench::reportRows(celulas.lastRow, ultimaCrua);
    bench::reportPeak("process growth (VmHWM)", cresceCamada, cresceCrua);
    const double mc = bench::median(camada), mb = bench::median(crua);
    return QString::asprintf("RESULT %s %s %s: %d houses, program %.0f ms +%.0f MB, bare %.0f ms +%.0f MB, ratio %.2fx",
                             pg ? "PostgreSQL" : "SQLite", nome, periodo, total, mc, cresceCamada, mb, cresceCrua,
                             mc / std::max(mb, 1e-6));
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreen();
    QApplication app(argc, argv);
    const bench::Options o(app.arguments(), 500000, 3);
    bench::ScreenSession bs(o.pg, {21});
    Session& session = bs.session();
    db::Connection& conn = session.connection();
    const double seeded = timed([&] { semeiaIrmas(conn, o.rows); });
    std::printf("engine %s: %d air houses and %d sea houses, %d masters of each, %d processes, seeded in %.0f ms\n",
                bs.engine(), o.rows, o.rows, o.rows / kCasasPorMaster,
                2 * qMin(kProcessos / 2, o.rows / 5) + kSemCodigo, seeded);
    bench::Bare bare(conn.settings());
    const bool pg = conn.engine() == db::Engine::PostgreSQL;

    relatorio::Escolha e;
    e.de = QDate(2021, 3, 1);
    e.ate = QDate(2021, 3, 31);
    e.grupos = {0}; // "Em Aberto"
    std::printf("runs: %d after a warm-up (medians), March 2021, \"Em Aberto\"\n", o.runs);
    std::printf("  %-28s %12s %12s %8s\n", "", "layer", "bare", "ratio");
    const struct {
        const char* nome;
        db::Query* q;
        void (*monta)(const relatorio::Escolha&, db::Query&);
    } listas[] = {{"air houses", &session.relat().qyAir, relatorio::MontaPesquisaAir},
                  {"sea houses", &session.relat().qySea, relatorio::MontaPesquisaSea}};
    for (const auto& l : listas) {
        const bench::SearchFigures f =
            bench::timeSearch(*l.q, bare, conn.engine(), o.runs, [&] { l.monta(e, *l.q); });
        f.report(l.nome);
        bench::printPlan(bare.db(), pg, bench::withValues(*l.q, conn.engine()));
        l.q->close();
    }
    if (!app.arguments().contains(u"--export"_s))
        return 0;

    // The exports: a year, and with --export-ten the ten years.
    QTemporaryDir pasta;
    std::vector<QString> resultados;
    const struct {
        const char* nome;
        QDate de, ate;
        int runs;
    } periodos[] = {{"a year (2021)", QDate(2021, 1, 1), QDate(2021, 12, 31), std::min(o.runs, 2)},
                    {"ten years (2016-2025)", QDate(2016, 1, 1), QDate(2025, 12, 31), 0}};
    for (const auto& p : periodos) {
        if (p.de.year() != p.ate.year() && !app.arguments().contains(u"--export-ten"_s))
            continue;
        relatorio::Escolha x = e;
        x.de = p.de;
        x.ate = p.ate;
        db::Query& air = session.relat().qyAir;
        relatorio::MontaPesquisaAir(x, air);
        air.open();
        resultados.push_back(MedeExportacao<TF_Air_HouRelat>(
            "air houses", p.nome, bare, air,
            SelecaoNua(air, u"from A_Master"_s,
                       u"Ho_Referencia, Ho_Hawb, Ma_Mawb, Ma_DtEmissaoAWB, Ma_ChegDestDt, Ori.Ae_Fanta as Ori, "
                       u"Des.Ae_Fanta as Des, Cli.Cl_Fanta as Cli, Shipper.Cl_Fanta as Shipper, "
                       u"Cnee.Cl_Fanta as Cnee, Notify.Cl_Fanta as Notify"_s),
            p.runs, pasta));
        air.close();
        db::Query& sea = session.relat().qySea;
        relatorio::MontaPesquisaSea(x, sea);
        sea.open();
        resultados.push_back(MedeExportacao<TF_Sea_HouRelat>(
            "sea houses", p.nome, bare, sea,
            SelecaoNua(sea, u"from Chegada"_s,
                       u"Ch_HBL, Ch_NomeAgen, Ch_NomeOrig, Ch_NomeDestino, Ch_NomeFinalDes, Ch_TipoCarga, "
                       u"Ci_Operacao, Ch_NomeShip, Ch_NomeCnee, Ch_NomeNoti, Ci_Num"_s),
            p.runs, pasta));
        sea.close();
    }
    for (const QString& r : resultados)
        std::printf("%s\n", qPrintable(r));
    return 0;
}

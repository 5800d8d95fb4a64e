// Benchmark (not a test): the goods per period and the deleted houses log on
// the period report frame, on a seeded database of trucking houses with their
// masters, destinations, charges, goods items and waybills, and of deleted
// house copies.
//
//   bench_mercadoria_deletados [--rows HOUSES] [--runs R] [--pg "host=... port=... dbname=... user=..."]
//
// The PostgreSQL server may also be named by TRUCK_BENCH_PG; without one the
// run is on SQLite. HOUSES (400,000 unless given) are spread over ten years,
// four to a master, with 0, 1 or 2 goods items each; as many deleted copies
// as half the houses, deleted over the same ten years.
//
// search   a year's goods on the inclusion date and a year's deleted houses on
//          the deletion date: the frame's statement to its first 200 rows
//          and its count, beside the bare engine running the same statement
//          with the same values (bench::timeSearch)
// plan     the engine's plan of each search
// export   10,000 goods rows written by the Excel options' button (streamed;
//          destination and waybill read batch by batch) beside plain Qt SQL
//          reading the same rows and libxlsxwriter streaming the same cells
//          (taken from the sheet built whole apart from the clock:
//          bench::writeCells); 10,000 deleted houses written by the list's
//          own export button (streamed, over the list's own statement)
//          beside plain Qt SQL reading the same rows and libxlsxwriter
//          streaming the same cells (bench::readThenWrite). Each side's
//          growth of the process's resident memory (bench::ResidentGrowth)
//
// TRUCK_BENCH_KEEP=<name> keeps the seeded PostgreSQL schema under that name.
#include "BareSql.h"
#include "BenchSession.h"
#include "TruckSeed.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/excel/Workbook.h"
#include "reports/U_Hou_DelPeriodo.h"
#include "reports/U_MercadoriaPeriodo.h"
#include "session/Session.h"
#include "data/U_DM_Truck.h"

#include <QApplication>
#include <QSettings>
#include <QSqlDatabase>
#include <QFile>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using bench::timed;

namespace {

constexpr int kHousesPorMasterMerc = 4;
const QDate kInicioMerc(2016, 1, 1);

void semeiaMercadorias(db::Connection& c, int houses)
{
    QSqlDatabase db = c.database();
    const bool pg = c.engine() == db::Engine::PostgreSQL;
    const auto data = [pg](const QDate& d) { return pg ? QVariant(d) : QVariant(db::isoDate(d)); };
    const int dias = int(kInicioMerc.daysTo(QDate(2025, 12, 31)));
    const int masters = (houses + kHousesPorMasterMerc - 1) / kHousesPorMasterMerc;
    const auto dia = [&](int i) { return kInicioMerc.addDays(qint64(i) * 7919 % dias); };
    if (!db.transaction())
        throw std::runtime_error("seed: no transaction");
    bench::insertBatched(db, u"S_TruckMaster"_s,
                         {u"Mat_Codigo"_s, u"Mat_TipoParam"_s, u"Mat_RefMaster"_s, u"Mat_CarregDt"_s,
                          u"Mat_OriPortoCod"_s, u"Mat_OriPortoNome"_s},
                         masters, [&](int i, QVariantList& v) {
                             v << i << u"truck"_s << bench::truckMasterRef(i) << data(dia(i).addDays(1))
                               << (i % 50 + 1) << u"PORTO %1"_s.arg(i % 50 + 1);
                         });
    // Two destinations a master; the smaller key is the one shown.
    bench::insertBatched(db, u"S_TruckDestino"_s,
                         {u"Det_Codigo"_s, u"Det_CodMaster"_s, u"Det_PortoDesCod"_s, u"Det_PortoDesNome"_s,
                          u"Det_TermDesNome"_s},
                         2 * masters, [](int k, QVariantList& v) {
                             v << k << (k + 1) / 2 << (k % 40 + 100) << u"DESTINO %1"_s.arg(k % 40 + 100)
                               << u"TERMINAL %1"_s.arg(k % 30 + 1);
                         });
    bench::insertBatched(db, u"S_Servico"_s,
                         {u"Sv_Codigo"_s, u"Sv_Referencia"_s, u"Sv_TipoParam"_s, u"Sv_CodMaster"_s,
                          u"Sv_CodDestino"_s, u"Sv_Data"_s, u"Sv_ClienteFanta"_s, u"Sv_ClienteRef"_s},
                         houses, [&](int j, QVariantList& v) {
                             const int m = (j - 1) / kHousesPorMasterMerc + 1;
                             v << j << bench::truckHouseRef(j) << u"truck"_s << m << 2 * m - 1 << data(dia(m))
                               << u"CLIENTE %1"_s.arg(j % 1000) << u"R%1"_s.arg(j);
                         });
    bench::insertBatched(db, u"S_Adicional"_s, {u"Adc_Codigo"_s, u"Adc_CodServ"_s}, houses,
                         [](int j, QVariantList& v) { v << j << j; });
    // House j has j % 3 items: 0, 1 or 2.
    std::vector<std::pair<int, int>> itens;
    for (int j = 1; j <= houses; ++j)
        for (int k = 0; k < j % 3; ++k)
            itens.emplace_back(j, k);
    bench::insertBatched(db, u"S_TruckItens"_s,
                         {u"Itt_Codigo"_s, u"Itt_CodHouse"_s, u"Itt_Item"_s, u"Itt_Volume"_s, u"Itt_PesoBruto"_s,
                          u"Itt_Fatura"_s, u"Itt_Especie"_s, u"Itt_MarcasNr"_s},
                         int(itens.size()), [&](int i, QVariantList& v) {
                             const auto& [h, k] = itens[size_t(i - 1)];
                             v << i << h << QString::number(k + 1) << (i % 5) << (i % 7 ? 1.25 * (i % 31) : 0.0)
                               << u"NF%1"_s.arg(i) << u"CX"_s << u"MN%1"_s.arg(i);
                         });
    bench::insertBatched(db, u"S_TruckConheHouNac"_s,
                         {u"Tchn_Codigo"_s, u"Tchn_CodHouse"_s, u"Tchn_C_Data"_s, u"Tchn_CTRC_Nr"_s}, houses / 2,
                         [&](int k, QVariantList& v) {
                             const int j = 2 * k;
                             v << k << j << data(dia((j - 1) / kHousesPorMasterMerc + 1).addDays(6)) << (100000 + k);
                         });
    // Deleted copies under codes above the houses'.
    bench::insertBatched(db, u"S_ServicoDel"_s,
                         {u"Sv_Codigo"_s, u"Sv_TipoParam"_s, u"Sv_Referencia"_s, u"Sv_Data"_s, u"Sv_Del_Data"_s,
                          u"Sv_Del_Hora"_s, u"Sv_Del_Usu"_s, u"Sv_Del_RefMaster"_s, u"Sv_ClienteFanta"_s,
                          u"Sv_ClienteRef"_s, u"Sv_CodDestino"_s, u"Sv_Peso"_s, u"Sv_Descricao"_s},
                         houses / 2, [&](int k, QVariantList& v) {
                             const QDate d = dia(k);
                             v << (houses + k) << u"truck"_s << u"D%1"_s.arg(k) << data(d.addDays(-10)) << data(d)
                               << (pg ? QVariant(QDateTime(QDate(1899, 12, 30), QTime(10, 30))) : QVariant(u"10:30:00"_s)) << u"ANA"_s
                               << u"M%1"_s.arg(k / 4) << u"CLIENTE %1"_s.arg(k % 1000) << u"R%1"_s.arg(k)
                               << (k % 200 + 1) << (k % 3 ? 1.5 * (k % 17) : 0.0) << u"CAIXAS"_s;
                         });
    if (!db.commit())
        throw std::runtime_error("seed: commit failed");
    if (pg)
        bench::analyze(db, {u"S_TruckMaster"_s, u"S_TruckDestino"_s, u"S_Servico"_s, u"S_Adicional"_s,
                            u"S_TruckItens"_s, u"S_TruckConheHouNac"_s, u"S_ServicoDel"_s});
}

relatorio::Escolha periodoMerc(int data, const QDate& de, const QDate& ate)
{
    relatorio::Escolha e;
    e.data = data;
    e.de = de;
    e.ate = ate;
    return e;
}

// A period from `de` whose list holds about `alvo` rows: the period grows
// by a week until it does.
QDate ateComLinhas(db::Query& q, const relatorio::Descricao& d, int data, const QDate& de, int alvo)
{
    QDate ate = de.addDays(6);
    for (;;) {
        relatorio::MontaPesquisa(d, periodoMerc(data, de, ate), q);
        q.open();
        const int n = db::countRows(q);
        q.close();
        if (n >= alvo || ate.year() > 2025)
            return ate;
        ate = ate.addDays(7);
    }
}

// Medians of the layer's and the bare export, after a warm-up; each answers
// the last row it wrote. Beside them, each side's growth of the process's
// resident memory (bench::ResidentGrowth).
void mede(int runs, const char* titulo, const std::function<int()>& camada, const std::function<int()>& nua)
{
    std::vector<double> l, b;
    double cresceCamada = 0, cresceNua = 0;
    int ultimaCamada = 0, ultimaNua = 0;
    for (int run = 0; run <= std::min(runs, 2); ++run) {
        const double tl = bench::timedGrowth(cresceCamada, [&] { ultimaCamada = camada(); });
        const double tb = bench::timedGrowth(cresceNua, [&] { ultimaNua = nua(); });
        if (run > 0) {
            l.push_back(tl);
            b.push_back(tb);
        }
    }
    std::printf("%s\n", titulo);
    bench::reportRatio("workbook written and saved", l, b);
    bench::reportRows(ultimaCamada, ultimaNua);
    bench::reportPeak("process growth (VmHWM)", cresceCamada, cresceNua);
}

// An export whose screen writes its sheet through MontaPlanilha: the cells
// it writes built whole apart from the clock, then its streamed workbook
// (what its Excel button runs) beside the list's statement read bare and the
// same cells streamed; answers the last row of the cells.
template <class Tela>
int medeTela(int runs, const QString& titulo, const std::function<void(Tela&)>& prepara, QSettings& ajustes,
             QSqlDatabase nua, db::Query& q, const QString& arquivo)
{
    bench::SheetCells celulas;
    int ultima = 0;
    {
        Tela x;
        prepara(x);
        excel::Workbook book;
        x.MontaPlanilha(book.activeSheet());
        celulas = bench::cellsOf(book.activeSheet());
        ultima = book.activeSheet().lastRow();
    }
    mede(runs, qPrintable(titulo),
         [&] {
             Tela x;
             prepara(x);
             excel::Workbook book;
             book.stream(ajustes);
             x.MontaPlanilha(book.activeSheet());
             QFile::remove(book.saveAndOpen(ajustes, u"planilha"_s));
             return book.activeSheet().lastRow();
         },
         [&] { return bench::readThenWrite(nua, q, q.sqlText(), q.connection()->engine(), arquivo, celulas); });
    return ultima;
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreen();
    QApplication app(argc, argv);
    const bench::Options o(app.arguments(), 400000, 3);
    bench::ScreenSession bs(o.pg, {21});
    Session& session = bs.session();
    session.settings().setValue(u"excel/open"_s, false);
    QTemporaryDir pasta;
    db::Connection& conn = session.connection();
    const double seeded = timed([&] { semeiaMercadorias(conn, o.rows); });
    std::printf("engine %s: %d houses (0-2 goods items each), %d masters, %d deleted copies, seeded in %.0f ms\n",
                bs.engine(), o.rows, o.rows / kHousesPorMasterMerc, o.rows / 2, seeded);
    bench::Bare bare(conn.settings());
    const bool pg = conn.engine() == db::Engine::PostgreSQL;
    const relatorio::Descricao& merc = relatorio::DescricaoMercadorias();
    const relatorio::Descricao& del = relatorio::DescricaoHousesDeletados();
    db::Query& q = session.truck().qyPesq;
    std::printf("runs: %d after a warm-up (medians)\n", o.runs);
    std::printf("  %-28s %12s %12s %8s\n", "", "layer", "bare", "ratio");

    const QDate anoDe(2021, 1, 1), anoAte(2021, 12, 31);
    const struct {
        const char* nome;
        const relatorio::Descricao& d;
        int data;
    } buscas[] = {{"goods, inclusion, year 2021", merc, 0}, {"deleted houses, deletion, year 2021", del, 2}};
    for (const auto& b : buscas) {
        bench::timeSearch(q, bare, conn.engine(), o.runs, [&] {
            relatorio::MontaPesquisa(b.d, periodoMerc(b.data, anoDe, anoAte), q);
        }).report(b.nome);
        bench::printPlan(bare.db(), pg, bench::withValues(q, conn.engine()));
        q.close();
    }

    // A month's plans, where the period is a small share of the history;
    // the goods by each of their date kinds, on that kind's own index.
    for (const auto& b : buscas) {
        relatorio::MontaPesquisa(b.d, periodoMerc(b.data, QDate(2021, 3, 1), QDate(2021, 3, 31)), q);
        std::printf("%s, March 2021:\n", b.nome);
        bench::printPlan(bare.db(), pg, bench::withValues(q, conn.engine()));
    }
    for (int k = 1; k < int(merc.datas.size()); ++k) {
        relatorio::MontaPesquisa(merc, periodoMerc(k, QDate(2021, 3, 1), QDate(2021, 3, 31)), q);
        std::printf("goods, %s, March 2021:\n", qPrintable(merc.datas[size_t(k)].texto));
        bench::printPlan(bare.db(), pg, bench::withValues(q, conn.engine()));
    }

    // The goods export: a period from March 2021 holding 10,000 rows.
    const QDate mercAte = ateComLinhas(q, merc, 0, QDate(2021, 3, 1), 10000);
    relatorio::MontaPesquisa(merc, periodoMerc(0, QDate(2021, 3, 1), mercAte), q);
    q.open();
    int total = db::countRows(q);
    const auto preparaMerc = [&](TF_MercadoriaPeriodoExcel& x) {
        x.Label2->setText(QString::number(total));
        x.CB_TodosCampos->setChecked(true);
        x.CB_TodosCamposClick();
    };
    medeTela<TF_MercadoriaPeriodoExcel>(
        o.runs,
        u"goods export of %1 rows (01/03/2021 to %2), 27 cells a row:"_s.arg(total).arg(
            mercAte.toString(u"dd/MM/yyyy"_s)),
        preparaMerc, session.settings(), bare.db(), q, pasta.filePath(u"nua1.xlsx"_s));
    q.close();

    // The deleted houses export: a period of deletions holding 10,000 copies.
    const QDate delAte = ateComLinhas(q, del, 2, QDate(2021, 1, 1), 10000);
    relatorio::MontaPesquisa(del, periodoMerc(2, QDate(2021, 1, 1), delAte), q);
    q.open();
    total = db::countRows(q);
    const auto preparaDel = [&](TF_Hou_DelPeriodo& l) {
        l.EdQte->setText(QString::number(total));
        l.L_Qte->setText(QString::number(total));
    };
    // The list's own export: a row per listed copy from row 5.
    const int ultima = medeTela<TF_Hou_DelPeriodo>(
        o.runs,
        u"deleted houses export of %1 copies (01/01/2021 to %2), 15 cells a row:"_s.arg(total).arg(
            delAte.toString(u"dd/MM/yyyy"_s)),
        preparaDel, session.settings(), bare.db(), q, pasta.filePath(u"nua2.xlsx"_s));
    if (ultima != 4 + total)
        std::printf("  deleted houses: %d copies listed, last row %d\n", total, ultima);
    q.close();
    // TRUCK_BENCH_KEEP=<name>: the seeded PostgreSQL schema is kept under
    // that name (the session drops only the name it made), to try plans in psql.
    const QByteArray guarda = qgetenv("TRUCK_BENCH_KEEP");
    if (pg && !guarda.isEmpty())
        conn.exec(u"ALTER SCHEMA "_s + conn.settings().schema + u" RENAME TO "_s + QString::fromLatin1(guarda));
    return 0;
}

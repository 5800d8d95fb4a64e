// Benchmark (not a test): the service and dispatch processes per period on
// the period report frame, on a seeded database of processes and clients.
//
//   bench_res_periodo [--rows PROCESSES] [--runs R] [--pg "host=... port=... dbname=... user=..."]
//
// The PostgreSQL server may also be named by TRUCK_BENCH_PG; without one the
// run is on SQLite. PROCESSES (1,000,000 unless given), service and dispatch
// alternately, are spread over ten years of inclusion dates; two in three are
// concluded 30 days later, every one operated 4 days later; 2,000 clients
// carry their tax numbers.
//
// search   a month and a year of the service processes on each date kind
//          (inclusion, finalisation, operation): the frame's statement to its
//          first 200 rows through the layer, then its count, each beside the
//          bare engine running the same statement with the same values
// plan     the engine's plan of each date kind's search for a month
// export   about 10,000 processes written by the Excel options (ten cells a
//          row, the channel coloured, the tax number from the list's join) as
//          the button writes them (streamed) and saved, beside plain Qt SQL
//          reading the same columns and libxlsxwriter streaming the same
//          cells (taken from the sheet built whole apart from the clock:
//          bench::writeCells); each side's growth of the process's resident
//          memory (bench::ResidentGrowth)
#include "BareSql.h"
#include "BenchSession.h"
#include "TruckSeed.h"

#include "data/U_DM_Geral.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/excel/Workbook.h"
#include "reports/U_ResPeriodo.h"
#include "session/Session.h"

#include <QApplication>
#include <QFile>
#include <QCheckBox>
#include <QLabel>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cmath>
#include <cstdio>

using namespace Qt::StringLiterals;
using bench::timed;

namespace {

const QDate kInicioRes(2016, 1, 1);
constexpr int kClientesRes = 2000;

void semeiaRes(db::Connection& c, int processos)
{
    QSqlDatabase db = c.database();
    const bool pg = c.engine() == db::Engine::PostgreSQL;
    const auto data = [pg](const QDate& d) { return pg ? QVariant(d) : QVariant(db::isoDate(d)); };
    const int dias = int(kInicioRes.daysTo(QDate(2025, 12, 31)));
    static const char* const canais[] = {"Green", "Red", "Yellow", "Gray", ""};
    if (!db.transaction())
        throw std::runtime_error("seed: no transaction");
    bench::insertBatched(db, u"Cliente"_s, {u"Cl_Codigo"_s, u"Cl_Fanta"_s, u"Cl_Cgc"_s}, kClientesRes,
                         [](int i, QVariantList& v) {
                             v << i << u"CLIENTE %1"_s.arg(i) << u"%1.222.333/0001-44"_s.arg(i % 100, 2, 10, QChar(u'0'));
                         });
    bench::insertBatched(db, u"S_Servico"_s,
                         {u"Sv_Codigo"_s, u"Sv_Referencia"_s, u"Sv_TipoParam"_s, u"Sv_NrConhecimento"_s, u"Sv_Data"_s,
                          u"Sv_Finaliza"_s, u"Sv_Operacao"_s, u"Sv_ClienteCod"_s, u"Sv_ClienteFanta"_s,
                          u"Sv_FornFanta"_s, u"Sv_Canal"_s, u"Sv_Peso"_s, u"Sv_NrVol"_s, u"Sv_Descricao"_s},
                         processos, [&](int j, QVariantList& v) {
                             const QDate d = kInicioRes.addDays(qint64(j) * 7919 % dias);
                             const QString canal = QString::fromLatin1(canais[j % 5]);
                             v << j << u"%1-%2"_s.arg(j % 2 ? u"S"_s : u"D"_s).arg(j, 7, 10, QChar(u'0'))
                               << (j % 2 ? u"serv"_s : u"desp"_s) << u"BL%1"_s.arg(j) << data(d)
                               << (j % 3 ? data(d.addDays(30)) : QVariant()) << data(d.addDays(4))
                               << (j % (kClientesRes + 100) + 1) << u"CLIENTE %1"_s.arg(j % 1000)
                               << u"FORN %1"_s.arg(j % 300) << (canal.isEmpty() ? QVariant() : QVariant(canal))
                               << (j % 7 ? 1.5 * (j % 97) : 0.0) << (j % 11) << u"SERVICO %1"_s.arg(j % 50);
                         });
    if (!db.commit())
        throw std::runtime_error("seed: commit failed");
    if (pg)
        bench::analyze(db, {u"Cliente"_s, u"S_Servico"_s});
}

relatorio::Escolha periodoRes(int data, const QDate& de, const QDate& ate)
{
    relatorio::Escolha e;
    e.data = data;
    e.de = de;
    e.ate = ate;
    e.grupos = {resperiodo::Todos};
    return e;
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
    QTemporaryDir pasta;
    db::Connection& conn = session.connection();
    const double seeded = timed([&] { semeiaRes(conn, o.rows); });
    std::printf("engine %s: %d processes (half service, half dispatch), %d clients, seeded in %.0f ms\n",
                bs.engine(), o.rows, kClientesRes, seeded);
    bench::Bare bare(conn.settings());
    const bool pg = conn.engine() == db::Engine::PostgreSQL;
    const relatorio::Descricao& d = resperiodo::DescricaoResPeriodo();
    db::Query& q = session.geral().qyPesq;
    const auto monta = [&](const relatorio::Escolha& e) {
        relatorio::MontaPesquisa(d, e, q);
        q.paramByName(u"Tp"_s).setAsString(u"serv"_s);
    };

    std::printf("runs: %d after a warm-up (medians)\n", o.runs);
    std::printf("  %-28s %12s %12s %8s\n", "", "layer", "bare", "ratio");
    const struct {
        const char* nome;
        QDate de, ate;
    } periodos[] = {{"March 2021", QDate(2021, 3, 1), QDate(2021, 3, 31)},
                    {"year 2021", QDate(2021, 1, 1), QDate(2021, 12, 31)}};
    for (int data = 0; data < int(d.datas.size()); ++data)
        for (const auto& p : periodos) {
            const relatorio::Escolha e = periodoRes(data, p.de, p.ate);
            const bench::SearchFigures f = bench::timeSearch(q, bare, conn.engine(), o.runs, [&] { monta(e); });
            f.report(qPrintable(d.datas[size_t(data)].texto + u", "_s + QLatin1String(p.nome)));
            q.close();
        }

    std::printf("plans (a month):\n");
    for (int data = 0; data < int(d.datas.size()); ++data) {
        monta(periodoRes(data, QDate(2021, 3, 1), QDate(2021, 3, 31)));
        std::printf(" %s:\n", qPrintable(d.datas[size_t(data)].texto));
        bench::printPlan(bare.db(), pg, bench::withValues(q, conn.engine()));
    }

    // About 10,000 service processes of consecutive days.
    const double porDia = double(o.rows) / 2 / double(kInicioRes.daysTo(QDate(2025, 12, 31)));
    const QDate de(2021, 1, 1);
    const QDate ate = de.addDays(qint64(std::ceil(10000 / std::max(porDia, 1e-9))) - 1);
    monta(periodoRes(0, de, ate));
    q.open();
    const int total = db::countRows(q);
    const auto prepara = [&](TF_ResPeriodoExcel& x) {
        x.L_Qte->setText(QString::number(total));
        for (QCheckBox* c : {x.CB_IncHouse, x.CB_RefHouse, x.CB_Conhe, x.CB_Canal, x.CB_Cliente, x.CB_CNPJ, x.CB_Peso,
                             x.CB_Vol, x.CB_Finaliza, x.CB_Operacao})
            c->setChecked(true);
    };
    // The cells the button writes, built whole apart from the clock.
    bench::SheetCells celulas;
    {
        TF_ResPeriodoExcel x;
        prepara(x);
        excel::Workbook book;
        x.MontaPlanilha(book.activeSheet());
        celulas = bench::cellsOf(book.activeSheet());
    }
    std::vector<double> camada, nua;
    double cresceCamada = 0, cresceNua = 0;
    int ultimaCamada = 0, ultimaNua = 0;
    for (int run = 0; run <= std::min(o.runs, 2); ++run) {
        camada.push_back(bench::timedGrowth(cresceCamada, [&] {
            // What the Excel button runs: the workbook streamed.
            TF_ResPeriodoExcel x;
            prepara(x);
            excel::Workbook book;
            book.stream(session.settings());
            x.MontaPlanilha(book.activeSheet());
            ultimaCamada = book.activeSheet().lastRow();
            QFile::remove(book.saveAndOpen(session.settings(), u"ResPeriodo"_s));
        }));
        nua.push_back(bench::timedGrowth(cresceNua, [&] {
            QSqlQuery b(bare.db());
            b.setForwardOnly(true);
            const QString sql = u"SELECT Sv_Data, Sv_Referencia, Sv_NrConhecimento, Sv_Canal, Sv_ClienteFanta, Cl_Cgc, "
                                u"Sv_Peso, Sv_NrVol, Sv_Finaliza, Sv_Operacao from S_Servico "
                                u"LEFT OUTER JOIN Cliente ON Cl_Codigo = Sv_ClienteCod "
                                u"WHERE Sv_Codigo > 0 and Sv_TipoParam = 'serv' and Sv_Data >= ? and Sv_Data <= ? "
                                u"Order by Sv_Referencia"_s;
            if (!b.prepare(sql))
                bench::fail(b, "prepare export");
            b.bindValue(0, pg ? QVariant(de) : QVariant(db::isoDate(de)));
            b.bindValue(1, pg ? QVariant(ate) : QVariant(db::isoDate(ate)));
            if (!b.exec())
                bench::fail(b, "export");
            while (b.next())
                for (int c = 0; c < 10; ++c)
                    (void)b.value(c);
            ultimaNua = bench::writeCells(pasta.filePath(u"nua.xlsx"_s), celulas);
        }));
    }
    camada.erase(camada.begin());
    nua.erase(nua.begin());
    std::printf("export of %d processes, 10 cells a row:\n", total);
    bench::reportRatio("workbook written and saved", camada, nua);
    bench::reportRows(ultimaCamada, ultimaNua);
    bench::reportPeak("process growth (VmHWM)", cresceCamada, cresceNua);
    q.close();
    return 0;
}

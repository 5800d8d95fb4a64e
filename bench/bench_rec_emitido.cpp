// Benchmark (not a test): the issued receipts per period on the period report
// frame, on a seeded database of receipts with their processes.
//
//   bench_rec_emitido [--rows RECEIPTS] [--runs R] [--pg "host=... port=... dbname=... user=..."]
//
// The PostgreSQL server may also be named by TRUCK_BENCH_PG; without one the
// run is on SQLite. RECEIPTS (1,000,000 unless given) are spread over ten
// years of emission dates, so a month holds about 8,300 and a year about
// 100,000; one in three was deposited into the bank account two days later,
// one in twenty is cancelled (total 0); 100,000 processes of the three kinds.
//
// search   for a month and a year of each date kind (emission, deposit): the
//          frame's statement to its first 200 rows through the layer, then
//          its count (db::countRows), beside the bare engine running the same
//          statement with the same values (LIMIT 200, COUNT(*))
// plan     the engine's plan of each date kind's statement for a month
// export   about 10,000 receipts (37 days of issues) written by the list's
//          direct export (fifteen cells a row; streamed) and saved: the Excel
//          button pressed on a list already searched, and the export written
//          with the list's search on the clock, each beside plain Qt SQL running
//          the same statement and libxlsxwriter streaming the same cells
//          (taken from the sheet built whole apart from the clock:
//          bench::writeCells); each side's growth of the process's resident
//          memory (bench::ResidentGrowth)
#include "BareSql.h"
#include "BenchSession.h"
#include "TruckSeed.h"

#include "data/U_DM_Relat.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/excel/Workbook.h"
#include "reports/U_RecEmitido.h"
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
#include <vector>

using namespace Qt::StringLiterals;
using bench::timed;

namespace {

constexpr int kProcessosRecEmi = 100000;
const QDate kInicioRecEmi(2016, 1, 1);

void semeiaRecEmi(db::Connection& c, int recibos)
{
    QSqlDatabase db = c.database();
    const bool pg = c.engine() == db::Engine::PostgreSQL;
    const auto data = [pg](const QDate& d) { return pg ? QVariant(d) : QVariant(db::isoDate(d)); };
    const QVariant hora = pg ? QVariant(QDateTime(QDate(1899, 12, 30), QTime(14, 5, 9))) : QVariant(u"14:05:09"_s);
    const int dias = int(kInicioRecEmi.daysTo(QDate(2025, 12, 31)));
    const auto dia = [&](int i) { return kInicioRecEmi.addDays(qint64(i) * 7919 % dias); };
    if (!db.transaction())
        throw std::runtime_error("seed: no transaction");
    bench::insertBatched(db, u"A_Moeda"_s, {u"Mo_Codigo"_s, u"Mo_Sigla"_s}, 2,
                         [](int i, QVariantList& v) { v << i << (i == 1 ? u"R$"_s : u"US$"_s); });
    const auto tipo = [](int j) { return j % 3 == 0 ? u"serv"_s : j % 3 == 1 ? u"desp"_s : u"truck"_s; };
    bench::insertBatched(db, u"S_Servico"_s, {u"Sv_Codigo"_s, u"Sv_Referencia"_s, u"Sv_TipoParam"_s},
                         kProcessosRecEmi,
                         [&](int j, QVariantList& v) { v << j << bench::truckHouseRef(j) << tipo(j); });
    bench::insertBatched(
        db, u"S_Recibo"_s,
        {u"Rc_Codigo"_s, u"Rc_NrRecibo"_s, u"Rc_CodServico"_s, u"Rc_VlTotal"_s, u"Rc_TotalMD"_s, u"Rc_Pagamento"_s,
         u"Rc_DepCC"_s, u"Rc_DepCCData"_s, u"Rc_ClienteCod"_s, u"Rc_ClienteFanta"_s, u"Rc_Banco"_s, u"Rc_Cheque"_s,
         u"Rc_VlRecibo"_s, u"Rc_VlParcial"_s, u"Rc_Arredonda"_s, u"Rc_Retencao"_s, u"Rc_Usuario"_s, u"Rc_UsuData"_s,
         u"Rc_UsuHora"_s},
        recibos, [&](int i, QVariantList& v) {
            const QDate d = dia(i);
            const bool deposito = i % 3 == 0;
            v << i << u"%1/%2"_s.arg(d.year() % 100, 2, 10, QLatin1Char('0')).arg(i, 7, 10, QLatin1Char('0'))
              << (i % kProcessosRecEmi + 1) << (i % 20 == 0 ? 0.0 : 100.0 + i % 97) << (1 + i % 2) << data(d)
              << int(deposito) << (deposito ? data(d.addDays(2)) : QVariant()) << (i % 1000 + 1)
              << u"CLIENTE %1"_s.arg(i % 1000) << u"BANCO %1"_s.arg(i % 7) << u"CH%1"_s.arg(i) << 100.0 + i % 97
              << (i % 4 ? 0.0 : 50.0) << (i % 5 ? 0.0 : 0.01) << (i % 2 ? 0.0 : 12.5) << u"USER%1"_s.arg(i % 9)
              << data(d) << hora;
        });
    if (!db.commit())
        throw std::runtime_error("seed: commit failed");
    if (pg)
        bench::analyze(db, {u"A_Moeda"_s, u"S_Servico"_s, u"S_Recibo"_s});
}

relatorio::Escolha periodoRecEmi(int data, const QDate& de, const QDate& ate)
{
    relatorio::Escolha e;
    e.data = data;
    e.de = de;
    e.ate = ate;
    e.grupos = {2, 3, 2}; // every status, kind and payment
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
    const double seeded = timed([&] { semeiaRecEmi(conn, o.rows); });
    std::printf("engine %s: %d receipts of %d processes, seeded in %.0f ms\n", bs.engine(), o.rows, kProcessosRecEmi,
                seeded);
    bench::Bare bare(conn.settings());
    const db::Engine engine = conn.engine();
    const bool pg = engine == db::Engine::PostgreSQL;
    const relatorio::Descricao& d = relatorio::DescricaoRecEmitido();
    db::Query& q = session.relat().qyRecEmi;

    std::printf("runs: %d after a warm-up (medians)\n", o.runs);
    std::printf("  %-28s %12s %12s %8s\n", "", "layer", "bare", "ratio");
    const struct {
        const char* nome;
        QDate de, ate;
    } periodos[] = {{"March 2021", QDate(2021, 3, 1), QDate(2021, 3, 31)},
                    {"year 2021", QDate(2021, 1, 1), QDate(2021, 12, 31)}};
    for (int data = 0; data < int(d.datas.size()); ++data)
        for (const auto& p : periodos) {
            const relatorio::Escolha e = periodoRecEmi(data, p.de, p.ate);
            const bench::SearchFigures f =
                bench::timeSearch(q, bare, engine, o.runs, [&] { relatorio::MontaPesquisa(d, e, q); });
            q.close();
            const QString titulo = d.datas[size_t(data)].texto + u", "_s + QLatin1String(p.nome);
            f.report(qPrintable(titulo));
        }

    std::printf("plans (a month):\n");
    for (int data = 0; data < int(d.datas.size()); ++data) {
        relatorio::MontaPesquisa(d, periodoRecEmi(data, QDate(2021, 3, 1), QDate(2021, 3, 31)), q);
        std::printf(" %s:\n", qPrintable(d.datas[size_t(data)].texto));
        bench::printPlan(bare.db(), pg, bench::withValues(q, engine));
        q.close();
    }

    // The export of about 10,000 receipts.
    const relatorio::Escolha e = periodoRecEmi(0, QDate(2021, 3, 1), QDate(2021, 4, 6));
    relatorio::MontaPesquisa(d, e, q);
    const QString texto = q.sqlText();
    q.open();
    const int total = db::countRows(q);
    q.close();
    const auto prepara = [&](TF_RecEmitido& lista) {
        lista.setWindowTitle(u"Recibos Emitidos - Trucking"_s);
        lista.PrimeiraColuna(false);
        lista.L_DataIni->setText(u"01/03/2021"_s);
        lista.L_DataFin->setText(u"06/04/2021"_s);
        lista.EdQte->setText(QString::number(total));
    };
    // The cells the export writes, built whole apart from the clock.
    bench::SheetCells celulas;
    {
        TF_RecEmitido lista;
        prepara(lista);
        relatorio::MontaPesquisa(d, e, q);
        q.open();
        excel::Workbook book;
        lista.MontaPlanilha(book.activeSheet());
        celulas = bench::cellsOf(book.activeSheet());
        q.close();
    }
    // The list searched as the filter leaves it.
    const auto pesquisa = [&](TF_RecEmitido& lista) {
        prepara(lista);
        relatorio::MontaPesquisa(d, e, q);
        q.open();
    };
    // What the direct export runs: the workbook streamed; its last row.
    const auto exporta = [&](TF_RecEmitido& lista) {
        excel::Workbook book;
        book.stream(session.settings());
        lista.MontaPlanilha(book.activeSheet());
        const int ultima = book.activeSheet().lastRow();
        QFile::remove(book.saveAndOpen(session.settings(), u"RecEmitido"_s));
        return ultima;
    };
    std::vector<double> camada, nua, botao;
    double cresceCamada = 0, cresceNua = 0, cresceBotao = 0;
    int ultimaCamada = 0, ultimaNua = 0;
    for (int run = 0; run <= std::min(o.runs, 2); ++run) {
        camada.push_back(bench::timedGrowth(cresceCamada, [&] {
            TF_RecEmitido lista;
            pesquisa(lista);
            ultimaCamada = exporta(lista);
            q.close();
        }));
        nua.push_back(bench::timedGrowth(cresceNua, [&] {
            ultimaNua = bench::readThenWrite(bare.db(), q, texto, engine, pasta.filePath(u"nua.xlsx"_s), celulas);
        }));
        // The Excel button itself: the list was searched before it is
        // pressed, so its search stays off the clock.
        TF_RecEmitido lista;
        pesquisa(lista);
        botao.push_back(bench::timedGrowth(cresceBotao, [&] {
            lista.SB_ExcelClick();
            if (lista.ArquivoExcel.isEmpty())
                throw std::runtime_error("export: no workbook saved");
            QFile::remove(lista.ArquivoExcel);
        }));
        q.close();
    }
    camada.erase(camada.begin());
    nua.erase(nua.begin());
    botao.erase(botao.begin());
    std::printf("export of %d receipts, 15 cells a row:\n", total);
    bench::reportRatio("written and saved (button)", botao, nua);
    bench::reportRatio("searched, written and saved", camada, nua);
    bench::reportRows(ultimaCamada, ultimaNua);
    bench::reportPeak("growth, button (VmHWM)", cresceBotao, cresceNua);
    bench::reportPeak("growth, searched (VmHWM)", cresceCamada, cresceNua);
    return 0;
}

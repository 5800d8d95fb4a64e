// Benchmark (not a test): the houses per period on the period report frame,
// on a seeded database of trucking houses with their masters, destinations,
// charges and road waybills.
//
//   bench_house_periodo [--rows HOUSES] [--runs R] [--pg "host=... port=... dbname=... user=..."] [--export]
//
// The PostgreSQL server may also be named by TRUCK_BENCH_PG; without one the
// run is on SQLite. HOUSES (1,000,000 unless given) are spread over ten years
// of dates, four to a master, so a month holds about 8,300 and a year about
// 100,000; every other house has a waybill.
//
// search   for a month and a year of three date kinds (the house's entry, the
//          master's loading, the waybill's date), and the month and the year
//          in each other order: the frame's statement to its first 100 rows
//          through the layer, then its count (db::countRows), each beside
//          the bare engine running the same statements with the same values
//          (the first rows from the list's first page, with its LIMIT);
//          then the month read to its last row in each order
// plan     the engine's plan of every date kind's statement for a month
//          and of the first page of a year by origin and by destination
// export   the year's houses written by the Excel options (twelve cells a
//          row, destination and waybill read once for the list) and saved,
//          beside plain Qt SQL reading the same columns and libxlsxwriter
//          writing the same cells; with --export only this part runs
#include "BenchSession.h"
#include "TruckSeed.h"

#include "platform/db/Connection.h"
#include "platform/db/ListCursor.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/excel/Workbook.h"
#include "reports/U_HousePeriodo.h"
#include "session/Session.h"
#include "data/U_DM_Truck.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using bench::timed;

namespace {

constexpr int kHousesPorMaster = 4;
const QDate kInicio(2016, 1, 1);

void semeia(db::Connection& c, int houses)
{
    QSqlDatabase db = c.database();
    const bool pg = c.engine() == db::Engine::PostgreSQL;
    const auto data = [pg](const QDate& d) { return pg ? QVariant(d) : QVariant(db::isoDate(d)); };
    const int dias = int(kInicio.daysTo(QDate(2025, 12, 31)));
    const int masters = (houses + kHousesPorMaster - 1) / kHousesPorMaster;
    static const char* const tipos[] = {"imp", "exp", "nac"};
    const auto diaMaster = [&](int i) { return kInicio.addDays(qint64(i) * 7919 % dias); };
    if (!db.transaction())
        throw std::runtime_error("seed: no transaction");
    bench::insertBatched(db, u"S_TruckMaster"_s,
                         {u"Mat_Codigo"_s, u"Mat_TipoParam"_s, u"Mat_TipoExpImp"_s, u"Mat_RefMaster"_s,
                          u"Mat_NrMaster"_s, u"Mat_InclusaoDt"_s, u"Mat_CarregDt"_s, u"Mat_CarregHr"_s,
                          u"Mat_PrevSaidaDt"_s, u"Mat_SaidaRealDt"_s, u"Mat_DLCargaDt"_s, u"Mat_DLDocDt"_s,
                          u"Mat_FinalOperDt"_s, u"Mat_OriPortoCod"_s, u"Mat_OriPortoNome"_s, u"Mat_Carga"_s},
                         masters, [&](int i, QVariantList& v) {
                             const QDate d = diaMaster(i);
                             v << i << u"truck"_s << QString::fromLatin1(tipos[i % 3]) << bench::truckMasterRef(i)
                               << u"NR%1"_s.arg(i) << data(d) << data(d.addDays(1))
                               << (pg ? QVariant(QDateTime(QDate(1899, 12, 30), QTime(10, 30))) : QVariant(u"10:30:00"_s)) << data(d.addDays(2))
                               << data(d.addDays(3)) << data(d.addDays(-2)) << data(d.addDays(-1))
                               << (i % 2 ? data(d.addDays(20)) : QVariant()) << (i % 50 + 1)
                               << u"PORTO %1"_s.arg(i % 50 + 1) << (i % 2 ? u"FCL"_s : u"LCL"_s);
                         });
    bench::insertBatched(db, u"S_TruckDestino"_s,
                         {u"Det_Codigo"_s, u"Det_CodMaster"_s, u"Det_PortoDesCod"_s, u"Det_PortoDesNome"_s,
                          u"Det_TermDesCod"_s, u"Det_TermDesNome"_s},
                         masters, [](int i, QVariantList& v) {
                             v << i << i << (i % 40 + 100) << u"DESTINO %1"_s.arg(i % 40 + 100) << (i % 30 + 1)
                               << u"TERMINAL %1"_s.arg(i % 30 + 1);
                         });
    bench::insertBatched(db, u"S_Servico"_s,
                         {u"Sv_Codigo"_s, u"Sv_Referencia"_s, u"Sv_TipoParam"_s, u"Sv_CodMaster"_s,
                          u"Sv_CodDestino"_s, u"Sv_Data"_s, u"Sv_FollowUp1Dt"_s, u"Sv_FollowUp2Dt"_s,
                          u"Sv_Finaliza"_s, u"Sv_Operacao"_s, u"Sv_ClienteFanta"_s, u"Sv_Peso"_s},
                         houses, [&](int j, QVariantList& v) {
                             const int m = (j - 1) / kHousesPorMaster + 1;
                             const QDate d = diaMaster(m);
                             v << j << bench::truckHouseRef(j) << u"truck"_s << m << m << data(d)
                               << data(d.addDays(5)) << data(d.addDays(9)) << (j % 3 ? data(d.addDays(30)) : QVariant())
                               << data(d.addDays(4)) << u"CLIENTE %1"_s.arg(j % 1000) << (j % 7 ? 1.5 * (j % 97) : 0.0);
                         });
    bench::insertBatched(db, u"S_Adicional"_s, {u"Adc_Codigo"_s, u"Adc_CodServ"_s, u"Adc_Tx1VlrOri"_s}, houses,
                         [](int j, QVariantList& v) { v << j << j << 100.0 + j % 97; });
    bench::insertBatched(db, u"S_TruckConheHouNac"_s,
                         {u"Tchn_Codigo"_s, u"Tchn_CodHouse"_s, u"Tchn_C_Data"_s, u"Tchn_CTRC_Nr"_s}, houses / 2,
                         [&](int k, QVariantList& v) {
                             const int j = 2 * k;
                             v << k << j << data(diaMaster((j - 1) / kHousesPorMaster + 1).addDays(6)) << (100000 + k);
                         });
    if (!db.commit())
        throw std::runtime_error("seed: commit failed");
    if (pg)
        bench::analyze(db, {u"S_TruckMaster"_s, u"S_TruckDestino"_s, u"S_Servico"_s, u"S_Adicional"_s,
                            u"S_TruckConheHouNac"_s});
}

// Reads `n` rows of `sql` (the values of `q` bound) on the bare engine, every
// column: on PostgreSQL through a server-side cursor, as a list reader reads
// there; the rows read.
int linhasNuas(bench::Bare& bare, db::Query& q, db::Engine engine, const QString& sql, int n)
{
    if (engine == db::Engine::PostgreSQL)
        return bare.firstRows(bench::withValues(q, engine, sql), {}, n);
    QSqlQuery b = bench::prepared(bare.db(), q, sql, engine);
    if (!b.exec())
        bench::fail(b, "first rows");
    const int colunas = b.record().count();
    int lidas = 0;
    while (lidas < n && b.next()) {
        for (int k = 0; k < colunas; ++k)
            (void)b.value(k);
        ++lidas;
    }
    return lidas;
}

// The list's first page as the program reads it, run bare: the page
// statement the frame gave the query (its own statement when it gave none)
// with the list's LIMIT, on PostgreSQL a page statement through a cursor
// and the list's own statement through a cursor with no LIMIT, as
// db::ListCursor reads them; every row of the page, every column. When the
// layer went on past a short page (`lidos` rows in all), the rows come from
// the list's own statement, whose first rows are the page's, as they came
// to the layer.
int primeiraPaginaNua(bench::Bare& bare, db::Query& q, int lidos)
{
    const db::Engine engine = q.connection()->engine();
    const QStringList pagina = q.firstRows();
    const QString limite = u"\nLIMIT %1"_s.arg(db::ListCursor::firstPageRows);
    const QString texto = !pagina.isEmpty()                ? pagina.join(u'\n') + limite
        : engine == db::Engine::PostgreSQL ? q.sqlText()
                                           : q.sqlText() + limite;
    const int lidas = linhasNuas(bare, q, engine, texto, db::ListCursor::firstPageRows);
    return lidas < lidos ? linhasNuas(bare, q, engine, q.sqlText(), lidos) : lidas;
}

relatorio::Escolha periodo(int data, const QDate& de, const QDate& ate)
{
    relatorio::Escolha e;
    e.data = data;
    e.de = de;
    e.ate = ate;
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
    const double seeded = timed([&] { semeia(conn, o.rows); });
    std::printf("engine %s: %d houses, %d masters with destinations, charges, %d waybills, seeded in %.0f ms\n",
                bs.engine(), o.rows, o.rows / kHousesPorMaster, o.rows / 2, seeded);
    bench::Bare bare(conn.settings());
    const bool pg = conn.engine() == db::Engine::PostgreSQL;
    const relatorio::Descricao& d = relatorio::DescricaoHouses();
    db::Query& q = session.truck().qyPesq;

    std::printf("runs: %d after a warm-up (medians)\n", o.runs);
    std::printf("  %-30s %12s %12s %8s\n", "", "layer", "bare", "ratio");
    const struct {
        const char* nome;
        QDate de, ate;
    } periodos[] = {{"March 2021", QDate(2021, 3, 1), QDate(2021, 3, 31)},
                    {"year 2021", QDate(2021, 1, 1), QDate(2021, 12, 31)},
                    {"year 2030 (no houses)", QDate(2030, 1, 1), QDate(2030, 12, 31)}};
    // The search of `e` to its first rows, then its count, each beside the bare engine.
    const auto mede = [&](const relatorio::Escolha& e, const QString& titulo) {
        std::vector<double> primeiras, contagem, barePrimeiras, bareContagem;
        int lidos = 0, contados = 0, bareLidos = 0, bareContados = 0;
        for (int run = 0; run <= o.runs; ++run) {
            const double t1 = timed([&] {
                relatorio::MontaPesquisa(d, e, q);
                db::openHits(q);
                bench::readFirst(q, 100);
            });
            lidos = q.fetchedCount();
            const double t2 = timed([&] { contados = db::countRows(q); });
            db::ParamList valores;
            const QString sub = db::statementOf(q, valores);
            const double b1 = timed([&] { bareLidos = primeiraPaginaNua(bare, q, lidos); });
            const double b2 = timed([&] {
                QSqlQuery b = bench::prepared(bare.db(), q, u"SELECT COUNT(*) FROM (\n"_s + sub + u"\n) contados"_s,
                                      conn.engine());
                if (!b.exec() || !b.next())
                    bench::fail(b, "count");
                bareContados = b.value(0).toInt();
            });
            if (run > 0) {
                primeiras.push_back(t1);
                contagem.push_back(t2);
                barePrimeiras.push_back(b1);
                bareContagem.push_back(b2);
            }
            q.close();
        }
        std::printf("%s: rows read %d / %d, counted %d / %d\n", qPrintable(titulo), lidos, bareLidos, contados,
                    bareContados);
        bench::reportRatio("first rows", primeiras, barePrimeiras);
        bench::reportRatio("count", contagem, bareContagem);
    };
    if (!app.arguments().contains(u"--export"_s)) {
        for (const int data : {0, 1, 4})
            for (const auto& p : periodos)
                mede(periodo(data, p.de, p.ate), d.datas[size_t(data)].texto + u", "_s + QString::fromLatin1(p.nome));
        // The month and the year in each of the other orders.
        for (size_t ordem = 1; ordem < d.ordens.size(); ++ordem)
            for (const auto& p : {periodos[0], periodos[1]}) {
                relatorio::Escolha e = periodo(0, p.de, p.ate);
                e.ordem = int(ordem);
                mede(e, d.datas[0].texto + u", "_s + QString::fromLatin1(p.nome) + u", by "_s + d.ordens[ordem].texto);
            }
        // The month read to its last row in each order, as its export reads it.
        for (size_t ordem = 0; ordem < d.ordens.size(); ++ordem) {
            relatorio::Escolha e = periodo(0, periodos[0].de, periodos[0].ate);
            e.ordem = int(ordem);
            std::vector<double> todas;
            int n = 0;
            for (int run = 0; run <= o.runs; ++run) {
                const double t = timed([&] {
                    relatorio::MontaPesquisa(d, e, q);
                    q.open();
                    for (n = 0, q.first(); !q.eof(); q.next())
                        ++n;
                });
                q.close();
                if (run > 0)
                    todas.push_back(t);
            }
            std::printf("%s, %s, by %s: every row (%d)\n", qPrintable(d.datas[0].texto), periodos[0].nome,
                        qPrintable(d.ordens[ordem].texto), n);
            bench::reportRuns("read", todas);
        }

        std::printf("plans (a month):\n");
        for (size_t k = 0; k < d.datas.size(); ++k) {
            relatorio::MontaPesquisa(d, periodo(int(k), QDate(2021, 3, 1), QDate(2021, 3, 31)), q);
            QSqlQuery x(bare.db());
            if (!x.exec((pg ? u"EXPLAIN "_s : u"EXPLAIN QUERY PLAN "_s) + bench::withValues(q, conn.engine())))
                bench::fail(x, "explain");
            std::printf("  %s:\n", qPrintable(d.datas[k].texto));
            while (x.next())
                std::printf("    %s\n", qPrintable(x.value(pg ? 0 : 3).toString()));
        }

        {
            // A year by origin or destination reads its first page in the order's index.
            std::printf("plans of the first page (a year):\n");
            for (const auto& [data, ordem] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{4, 0}, std::pair{0, 1}}) {
                relatorio::Escolha e = periodo(data, QDate(2021, 1, 1), QDate(2021, 12, 31));
                e.ordem = ordem;
                relatorio::MontaPesquisa(d, e, q);
                const QStringList pagina = q.firstRows();
                std::printf("  %s, by %s:\n", qPrintable(d.datas[size_t(data)].texto),
                            qPrintable(d.ordens[size_t(ordem)].texto));
                if (pagina.isEmpty()) {
                    std::printf("    (none)\n");
                    continue;
                }
                QSqlQuery x(bare.db());
                if (!x.exec((pg ? u"EXPLAIN "_s : u"EXPLAIN QUERY PLAN "_s)
                            + bench::withValues(q, conn.engine(), pagina.join(u'\n') + u"\nLIMIT 200"_s)))
                    bench::fail(x, "explain");
                while (x.next())
                    std::printf("    %s\n", qPrintable(x.value(pg ? 0 : 3).toString()));
            }
        }

    }

    // The year's export.
    relatorio::MontaPesquisa(d, periodo(0, QDate(2021, 1, 1), QDate(2021, 12, 31)), q);
    q.open();
    const int total = db::countRows(q);
    std::vector<double> camada, nua, picoCamada, picoNua;
    int linhasCamada = 0, linhasNua = 0;
    for (int run = 0; run <= std::min(o.runs, 2); ++run) {
        bench::PeakSampler picoDaCamada;
        camada.push_back(timed([&] {
            TF_HousePeriodoExcel x;
            x.Label2->setText(QString::number(total));
            for (QCheckBox* c : {x.CB_RefMaster, x.CB_RefHouse, x.CB_Origem, x.CB_Destino, x.CB_Cliente, x.CB_CTRC,
                                 x.CB_Peso, x.CB_Carregamento, x.CB_Integra})
                c->setChecked(true);
            excel::Workbook book;
            x.MontaPlanilha(book.activeSheet());
            book.save(pasta.filePath(u"camada.xlsx"_s));
            linhasCamada = book.activeSheet().lastRow() - 4;
        }));
        picoCamada.push_back(picoDaCamada.stop());
        bench::PeakSampler picoDaNua;
        nua.push_back(timed([&] {
            QSqlQuery b(bare.db());
            b.setForwardOnly(true);
            const QString sql = u"SELECT Sv_Codigo, Mat_RefMaster, Sv_Referencia, Mat_OriPortoNome, Det_PortoDesNome, "
                                u"Sv_ClienteFanta, Tchn_CTRC_Nr, Sv_Peso, Mat_CarregDt, Mat_CarregHr, Mat_TipoExpImp, "
                                u"Sv_IntegraModal, Sv_IntegraRef, Sv_FilialNome from S_Servico "
                                u"LEFT OUTER JOIN S_TruckMaster ON Sv_CodMaster = Mat_Codigo "
                                u"LEFT OUTER JOIN S_TruckDestino ON Det_Codigo = Sv_CodDestino "
                                u"LEFT OUTER JOIN S_TruckConheHouNac ON Tchn_CodHouse = Sv_Codigo "
                                u"WHERE Sv_TipoParam = 'truck' and Sv_Data >= ? and Sv_Data <= ? Order by Mat_OriPortoNome"_s;
            if (!b.prepare(sql))
                bench::fail(b, "prepare export");
            b.bindValue(0, pg ? QVariant(QDate(2021, 1, 1)) : QVariant(u"2021-01-01"_s));
            b.bindValue(1, pg ? QVariant(QDate(2021, 12, 31)) : QVariant(u"2021-12-31"_s));
            if (!b.exec())
                bench::fail(b, "export");
            const QByteArray nome = pasta.filePath(u"nua.xlsx"_s).toUtf8();
            lxw_workbook* wb = workbook_new(nome.constData());
            lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
            lxw_format* texto = workbook_add_format(wb);
            format_set_num_format(texto, "@");
            lxw_format* tres = workbook_add_format(wb);
            format_set_num_format(tres, "#,##0.000");
            lxw_format* inteiro = workbook_add_format(wb);
            format_set_num_format(inteiro, "#,##0");
            lxw_format* dataF = workbook_add_format(wb);
            format_set_num_format(dataF, "dd/mm/yyyy");
            format_set_align(dataF, LXW_ALIGN_CENTER);
            lxw_format* hora = workbook_add_format(wb);
            format_set_num_format(hora, "@");
            format_set_align(hora, LXW_ALIGN_CENTER);
            const QDate epoch(1899, 12, 30);
            lxw_row_t r = 4;
            while (b.next()) {
                const auto s = [&](int c) { return b.value(c).toString().toUtf8(); };
                lxw_col_t c = 1;
                worksheet_write_string(ws, r, c++, s(1).constData(), texto);
                worksheet_write_string(ws, r, c++, s(2).constData(), texto);
                worksheet_write_string(ws, r, c++, s(3).constData(), nullptr);
                worksheet_write_string(ws, r, c++, s(4).constData(), nullptr);
                worksheet_write_string(ws, r, c++, s(5).constData(), nullptr);
                worksheet_write_string(ws, r, c++, s(6).constData(), inteiro);
                if (b.value(7).toDouble() != 0)
                    worksheet_write_number(ws, r, c, b.value(7).toDouble(), tres);
                ++c;
                worksheet_write_number(ws, r, c++, double(epoch.daysTo(b.value(8).toDate())), dataF);
                worksheet_write_string(ws, r, c++, s(9).left(5).constData(), hora);
                for (int k = 10; k <= 13; ++k)
                    worksheet_write_string(ws, r, c++, s(k).constData(), nullptr);
                ++r;
            }
            workbook_close(wb);
            linhasNua = int(r) - 4;
        }));
        picoNua.push_back(picoDaNua.stop());
    }
    camada.erase(camada.begin());
    nua.erase(nua.begin());
    std::printf("export of %d houses, 13 cells a row: rows written %d / %d, rows the list holds after it %d\n",
                total, linhasCamada, linhasNua, q.fetchedCount());
    bench::reportRatio("workbook written and saved", camada, nua);
    bench::reportPeak("peak resident memory", bench::median(picoCamada), bench::median(picoNua));
    std::printf("process peak resident memory: %.0f MB\n", bench::processPeakMb());
    q.close();
    return 0;
}

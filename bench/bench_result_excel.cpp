// Benchmark (not a test): the Excel options of the stored results per period
// over long lists, masters and processes, on a seeded database.
//
//   bench_result_excel [--rows N] [--runs R] [--pg "host=... port=... dbname=... user=..."]
//
// The PostgreSQL server may also be named by TRUCK_BENCH_PG; without one the
// run is on SQLite. N (10,000 unless given) trucking masters with result
// sheets and N services with result sheets are listed whole.
//
// masters    TF_ResultPeriodoExcel over the listed masters, external sheet,
//            every general column ticked, by its Excel button (streamed) and
//            saved; beside it the bare engine running the export's read of
//            the result sheets with the same values (ordered as the program
//            orders it), every row and column read, and libxlsxwriter
//            streaming the cells the program wrote (taken from its sheet built
//            whole apart from the clock: bench::writeCells); each side's
//            growth of the process's resident memory (bench::ResidentGrowth)
// processes  TF_Cost_ServRelatExcel the same way over the listed processes
// Besides the times: the reads the export ran (its own statements and the
// connection's statement count, the list's walk included).
#include "BareSql.h"
#include "BenchSession.h"
#include "TruckSeed.h"

#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "results/U_Cost_ServRelatExcel.h"
#include "results/U_ResultPeriodoExcel.h"
#include "session/Session.h"
#include "data/U_DM_Truck.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using bench::timed;

namespace {

void semeia(db::Connection& c, int n)
{
    QSqlDatabase db = c.database();
    const bool pg = c.engine() == db::Engine::PostgreSQL;
    const auto data = [pg](const QDate& d) { return pg ? QVariant(d) : QVariant(db::isoDate(d)); };
    const QDate inicio(2024, 1, 1);
    if (!db.transaction())
        throw std::runtime_error("seed: no transaction");
    QSqlQuery m(db);
    if (!m.exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla) VALUES (1, 'US$'), (2, 'EUR'), (3, 'R$')"_s))
        bench::fail(m, "currencies");
    bench::insertBatched(db, u"S_TruckMaster"_s,
                         {u"Mat_Codigo"_s, u"Mat_TipoParam"_s, u"Mat_TipoExpImp"_s, u"Mat_RefMaster"_s,
                          u"Mat_NrMaster"_s, u"Mat_InclusaoDt"_s, u"Mat_SaidaRealDt"_s, u"Mat_OriPortoNome"_s,
                          u"Mat_OriTermNome"_s, u"Mat_OriTranspNome"_s, u"Mat_AgenteNome"_s},
                         n, [&](int i, QVariantList& v) {
                             const QDate d = inicio.addDays(i % 700);
                             v << i << u"truck"_s << (i % 3 ? u"imp"_s : u"exp"_s)
                               << u"%1/%2"_s.arg(d.year() % 100).arg(i, 6, 10, QLatin1Char('0'))
                               << u"DOC%1"_s.arg(i) << data(d) << (i % 4 ? data(d.addDays(3)) : QVariant())
                               << u"PORTO %1"_s.arg(i % 40) << u"TERMINAL %1"_s.arg(i % 20)
                               << u"TRANSPORTADORA %1"_s.arg(i % 90) << u"AGENTE %1"_s.arg(i % 30);
                         });
    // One master in ten has no sheet.
    bench::insertBatched(db, u"S_CostSheet"_s,
                         {u"Cs_Codigo"_s, u"Cs_CodMaster"_s, u"Cs_MaFrete"_s, u"Cs_MaAdVal"_s, u"Cs_MaTotais"_s,
                          u"Cs_HoFrete"_s, u"Cs_HoTotais"_s, u"Cs_ResultMoeda"_s, u"Cs_ResultValor"_s},
                         n, [&](int i, QVariantList& v) {
                             v << i << (i % 10 ? i : n + i) << 100.0 + i % 13 << (i % 2 ? 3.5 : 0.0) << 120.0
                               << 150.0 + i % 7 << 160.0 << (i % 3 + 1) << (i % 5 ? 40.0 - i % 9 : 0.0);
                         });
    bench::insertBatched(db, u"S_Servico"_s,
                         {u"Sv_Codigo"_s, u"Sv_TipoParam"_s, u"Sv_Referencia"_s, u"Sv_Data"_s, u"Sv_Finaliza"_s,
                          u"Sv_ClienteFanta"_s, u"Sv_VendNome"_s, u"Sv_NrConhecimento"_s},
                         n, [&](int i, QVariantList& v) {
                             const QDate d = inicio.addDays(i % 700);
                             v << i << u"serv"_s << u"S-%1"_s.arg(i, 6, 10, QLatin1Char('0')) << data(d)
                               << (i % 3 ? data(d.addDays(20)) : QVariant()) << u"CLIENTE %1"_s.arg(i % 500)
                               << u"VENDEDOR %1"_s.arg(i % 50) << u"CON%1"_s.arg(i);
                         });
    bench::insertBatched(db, u"S_Cost_Serv"_s,
                         {u"Cs_Codigo"_s, u"Cs_CodReser"_s, u"Cs_MaTotais"_s, u"Cs_HoTotais"_s, u"Cs_ResultMoeda"_s,
                          u"Cs_ResultValor"_s},
                         n, [&](int i, QVariantList& v) {
                             v << i << (i % 10 ? i : n + i) << 40.0 + i % 13 << 60.0 << (i % 3 + 1)
                               << (i % 5 ? 20.0 - i % 13 : 0.0);
                         });
    if (!db.commit())
        throw std::runtime_error("seed: commit failed");
    bench::analyze(db, {u"A_Moeda"_s, u"S_TruckMaster"_s, u"S_CostSheet"_s, u"S_Servico"_s, u"S_Cost_Serv"_s});
}

// The export's reads on the bare engine: the list's own columns the sheet
// writes (`colunas`, every row of the list in its order), then the read
// over the list's keys as the layer opens it. The program reads both: the
// bare writer's cells come from the same values.
int leituraCrua(bench::Bare& bare, db::Query& lista, const QStringList& sql, const QString& chave,
                const QStringList& colunas, db::Engine engine)
{
    db::ParamList valores;
    const QString sub = db::statementOf(lista, valores);
    const auto le = [&](const QString& texto) {
        const db::CompiledSql c =
            db::compileSql(texto, engine, lista.connection() ? lista.connection()->catalog() : nullptr);
        QSqlQuery b(bare.db());
        b.setForwardOnly(true);
        if (!b.prepare(c.text))
            bench::fail(b, "prepare");
        for (int k = 0; k < c.params.size(); ++k)
            for (const auto& [nome, v] : valores)
                if (nome.compare(c.params[k], Qt::CaseInsensitive) == 0)
                    b.bindValue(k, v);
        if (!b.exec())
            bench::fail(b, "read");
        const int n = b.record().count();
        int linhas = 0;
        while (b.next()) {
            for (int k = 0; k < n; ++k)
                (void)b.value(k);
            ++linhas;
        }
        return linhas;
    };
    if (!colunas.isEmpty())
        le(u"SELECT "_s + colunas.join(u", "_s) + u" FROM (\n"_s + sub + u"\n) lst"_s);
    QStringList linhas;
    for (const QString& l : sql)
        linhas << QString(l).replace(u":lista"_s, u"SELECT "_s + chave + u" FROM (\n"_s + sub + u"\n) lst"_s);
    return le(linhas.join(u'\n'));
}

template <class Tela>
void mede(const char* nome, bench::Bare& bare, db::Connection& conn, db::Query& lista, const QString& chave,
          int runs, int quantidade)
{
    std::vector<double> exporta, crua;
    int consultas = 0, lidas = 0, ultima = 0, ultimaCrua = 0;
    QTemporaryDir pasta;
    bench::SheetCells celulas;
    quint64 comandos = 0;
    double cresce = 0, cresceCrua = 0;
    QStringList colunas; // the list's columns the program's pass reads
    for (int run = 0; run <= runs; ++run) {
        Tela t;
        t.L_Qte->setText(QString::number(quantidade));
        t.CB_Externo->setChecked(true);
        for (QCheckBox* c : t.Colunas())
            c->setChecked(true);
        const quint64 antes = conn.statementCount();
        const double e = bench::timedGrowth(cresce, [&] { t.SB_ExcelClick(); });
        comandos = conn.statementCount() - antes;
        consultas = t.Consultas;
        colunas = t.ColunasLidas;
        if (run == 0) { // the program's cells, built again apart from the clock
            excel::Workbook book;
            t.MontaPlanilha(book.activeSheet());
            celulas = bench::cellsOf(book.activeSheet());
            ultima = book.activeSheet().lastRow();
        }
        const double b = bench::timedGrowth(cresceCrua, [&] {
            lidas = leituraCrua(bare, lista, Tela::LeituraFolhas(), chave, colunas, conn.engine());
            ultimaCrua = bench::writeCells(pasta.filePath(u"nua.xlsx"_s), celulas);
        });
        if (run > 0) {
            exporta.push_back(e);
            crua.push_back(b);
        }
    }
    const double me = bench::median(exporta), mb = bench::median(crua);
    std::printf("%s: %d listed, %d sheets read bare, the list's %lld columns the pass reads read bare too\n", nome,
                quantidade, lidas, qlonglong(colunas.size()));
    std::printf("  %-28s %9.2f ms\n", "export (layer, saved)", me);
    bench::reportRows(ultima, ultimaCrua);
    std::printf("  %-28s %9.2f ms\n", "read and written (bare)", mb);
    std::printf("  %-28s %9.2fx\n", "ratio", me / std::max(mb, 1e-6));
    bench::reportPeak("process growth (VmHWM)", cresce, cresceCrua);
    std::printf("  reads of the export: %d; statements on the connection: %llu\n", consultas,
                static_cast<unsigned long long>(comandos));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreen();
    QApplication app(argc, argv);
    const bench::Options o(app.arguments(), 10000);
    bench::ScreenSession bs(o.pg, {21});
    Session& session = bs.session();
    db::Connection& conn = session.connection();
    const double seeded = timed([&] { semeia(conn, o.rows); });
    std::printf("engine %s: %d masters and %d processes with result sheets, seeded in %.0f ms\n", bs.engine(),
                o.rows, o.rows, seeded);
    std::printf("runs: %d after a warm-up (medians)\n", o.runs);
    bench::Bare bare(conn.settings());
    db::Query& q = session.truck().qyPesq;

    // The whole table listed as the filters list it, with its sheet joined.
    const auto lista = [&q](const QString& tabela, const QString& folha, const QString& juncao,
                            const QString& prefixo, const QString& ordem, const QString& tipo) {
        q.close();
        q.SQL = QStringList{u"SELECT * from "_s + tabela, u"LEFT OUTER JOIN "_s + folha, u"ON "_s + juncao,
                            u"WHERE "_s + prefixo + u"_TipoParam = :ppTp"_s, u"Order by "_s + ordem};
        q.paramByName(u"ppTp"_s).setAsString(tipo);
        q.open();
    };
    lista(u"S_TruckMaster"_s, u"S_CostSheet"_s, u"Mat_Codigo = Cs_CodMaster"_s, u"Mat"_s, u"Mat_RefMaster"_s,
          u"truck"_s);
    mede<TF_ResultPeriodoExcel>("masters", bare, conn, q, u"Mat_Codigo"_s, o.runs, o.rows);
    lista(u"S_Servico"_s, u"S_Cost_Serv"_s, u"Sv_Codigo = Cs_CodReser"_s, u"Sv"_s, u"Sv_Referencia"_s, u"serv"_s);
    mede<TF_Cost_ServRelatExcel>("processes", bare, conn, q, u"Sv_Codigo"_s, o.runs, o.rows);
    q.close();
    return 0;
}

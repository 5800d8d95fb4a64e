// Benchmark (not a test): the open receipts of trucking processes, on a
// seeded database of processes with their masters and charge rows.
//
//   bench_rec_aberto [--rows PROCESSES] [--runs R] [--excel] [--pg "host=... port=... dbname=... user=..."]
//
// The PostgreSQL server may also be named by TRUCK_BENCH_PG; without one the
// run is on SQLite. PROCESSES (1,000,000 unless given; eight in ten trucking
// houses, four to a master, the rest service and dispatch processes) are
// spread over ten years, each with a charge row of three filled slots of
// mixed sides, currencies and receipts.
//
// search   for a month and a year of each date kind: the build of
//          tmp_RecAberto (selection test, base currencies, drop, create, one
//          filling statement), the list's first 100 rows and its count,
//          beside the bare engine running the same statements with the same
//          values on a connection of its own
// plan     the engine's plan of the filling statement for each date kind
// export   (alone with --excel, to profile it) the year's list written by
//          the direct export (streamed) and saved, beside the bare engine
//          reading the same list and libxlsxwriter streaming the same cells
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
#include "reports/U_RecAberto.h"
#include "session/Session.h"

#include <QApplication>
#include <QFile>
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

constexpr int kHousesPorMasterRec = 4;
const QDate kInicioRec(2016, 1, 1);

void semeiaRec(db::Connection& c, int processos)
{
    QSqlDatabase db = c.database();
    const bool pg = c.engine() == db::Engine::PostgreSQL;
    const auto data = [pg](const QDate& d) { return pg ? QVariant(d) : QVariant(db::isoDate(d)); };
    const int dias = int(kInicioRec.daysTo(QDate(2025, 12, 31)));
    const auto dia = [&](int i) { return kInicioRec.addDays(qint64(i) * 7919 % dias); };
    const int masters = processos / kHousesPorMasterRec + 1;
    static const char* const direcoes[] = {"imp", "exp", "nac"};
    if (!db.transaction())
        throw std::runtime_error("seed: no transaction");
    bench::insertBatched(db, u"A_Moeda"_s, {u"Mo_Codigo"_s, u"Mo_Sigla"_s, u"Mo_Local"_s, u"Mo_Dolar"_s, u"Mo_Euro"_s},
                         5, [](int i, QVariantList& v) {
                             static const char* const siglas[] = {"", "R$", "US$", "EUR", "GBP", "ARS"};
                             v << i << QString::fromLatin1(siglas[i]) << int(i == 1) << int(i == 2) << int(i == 3);
                         });
    bench::insertBatched(db, u"S_TruckMaster"_s,
                         {u"Mat_Codigo"_s, u"Mat_TipoParam"_s, u"Mat_TipoExpImp"_s, u"Mat_SaidaRealDt"_s}, masters,
                         [&](int i, QVariantList& v) {
                             v << i << u"truck"_s << QString::fromLatin1(direcoes[i % 3]) << data(dia(i).addDays(3));
                         });
    // Of every ten processes, eight trucking houses, one service, one dispatch.
    const auto tipo = [](int j) { return j % 10 == 8 ? u"serv"_s : j % 10 == 9 ? u"desp"_s : u"truck"_s; };
    bench::insertBatched(db, u"S_Servico"_s,
                         {u"Sv_Codigo"_s, u"Sv_Referencia"_s, u"Sv_TipoParam"_s, u"Sv_CodMaster"_s, u"Sv_Data"_s,
                          u"Sv_Finaliza"_s, u"Sv_ClienteCod"_s, u"Sv_ClienteFanta"_s},
                         processos, [&](int j, QVariantList& v) {
                             const int m = (j - 1) / kHousesPorMasterRec + 1;
                             const bool truck = tipo(j) == u"truck"_s;
                             const QDate d = dia(m);
                             v << j << bench::truckHouseRef(j) << tipo(j) << (truck ? m : 0) << data(d)
                               << (j % 3 ? data(d.addDays(30)) : QVariant()) << (j % 1000 + 1)
                               << u"CLIENTE %1"_s.arg(j % 1000);
                         });
    static const char* const lados[] = {"PREPAID", "COLLECT", nullptr};
    QStringList colunas{u"Adc_Codigo"_s, u"Adc_CodServ"_s};
    for (int n = 1; n <= 3; ++n)
        colunas << u"Adc_Tx%1VlrOri"_s.arg(n) << u"Adc_Tx%1Md"_s.arg(n) << u"Adc_Tx%1Pgto"_s.arg(n)
                << u"Adc_Tx%1RecDt"_s.arg(n);
    bench::insertBatched(db, u"S_Adicional"_s, colunas, processos, [&](int j, QVariantList& v) {
        v << j << j;
        for (int n = 1; n <= 3; ++n) {
            const char* lado = lados[(j + n) % 3];
            v << 100.0 + (j * n) % 97 << 1 + (j + n) % 5 << (lado ? QVariant(QString::fromLatin1(lado)) : QVariant())
              << ((j + n) % 4 == 0 ? data(QDate(2025, 1, 1)) : QVariant());
        }
    });
    if (!db.commit())
        throw std::runtime_error("seed: commit failed");
    if (pg)
        bench::analyze(db, {u"A_Moeda"_s, u"S_TruckMaster"_s, u"S_Servico"_s, u"S_Adicional"_s});
}

// The value as a literal of the engine, for the plan.
QString literalRec(const QVariant& v)
{
    if (v.userType() == QMetaType::QDate)
        return u"'"_s + db::isoDate(v.toDate()) + u"'"_s;
    if (v.userType() == QMetaType::Int || v.userType() == QMetaType::Double)
        return v.toString();
    return u"'"_s + v.toString().replace(u"'"_s, u"''"_s) + u"'"_s;
}

QVariant valorRec(const db::ParamList& p, const QString& nome)
{
    // The flags are stored as integers, as the layer binds them.
    for (const auto& [n, v] : p)
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return v.userType() == QMetaType::Bool ? QVariant(int(v.toBool())) : v;
    throw std::runtime_error("no value for " + nome.toStdString());
}

QString comValoresRec(const QString& sql, const db::ParamList& p, db::Engine engine)
{
    const db::CompiledSql c = db::compileSql(sql, engine);
    QString texto = c.text;
    for (const QString& nome : c.params)
        texto.replace(texto.indexOf(u'?'), 1, literalRec(valorRec(p, nome)));
    return texto;
}

QSqlQuery rodaNu(QSqlDatabase db, const QString& sql, const db::ParamList& p, db::Engine engine)
{
    const db::CompiledSql c = db::compileSql(sql, engine);
    QSqlQuery q(db);
    // PostgreSQL prepares no DDL: a statement without values runs as it is.
    if (c.params.isEmpty()) {
        if (!q.exec(c.text))
            bench::fail(q, "exec");
        return q;
    }
    if (!q.prepare(c.text))
        bench::fail(q, "prepare");
    for (int k = 0; k < c.params.size(); ++k)
        q.bindValue(k, valorRec(p, c.params[k]));
    if (!q.exec())
        bench::fail(q, "exec");
    return q;
}

void execNu(QSqlDatabase db, const QString& sql, const db::ParamList& p, db::Engine engine)
{
    (void)rodaNu(db, sql, p, engine);
}

QVariant escalarNu(QSqlDatabase db, const QString& sql, const db::ParamList& p, db::Engine engine)
{
    QSqlQuery q = rodaNu(db, sql, p, engine);
    return q.next() ? q.value(0) : QVariant();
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
    const double seeded = timed([&] { semeiaRec(conn, o.rows); });
    std::printf("engine %s: %d processes with their charge rows, seeded in %.0f ms\n", bs.engine(), o.rows, seeded);
    bench::Bare bare(conn.settings());
    const db::Engine engine = conn.engine();
    const bool pg = engine == db::Engine::PostgreSQL;
    const relatorio::Descricao& d = relatorio::DescricaoRecAbertoTruck();
    db::Query& q = session.relat().qyRecAberto;
    db::Query& serv = session.relat().qyServ;
    const QString tabela = recaberto::LayoutRecAberto().engineName();
    const QString ddl = u"CREATE TEMP TABLE "_s + tabela + u" (Rea_CodServ INTEGER PRIMARY KEY, Rea_VlrUSD "_s
        + (pg ? u"DOUBLE PRECISION"_s : u"REAL"_s) + u", Rea_VlrEUR "_s + (pg ? u"DOUBLE PRECISION"_s : u"REAL"_s)
        + u", Rea_VlrLOC "_s + (pg ? u"DOUBLE PRECISION"_s : u"REAL"_s) + u", Rea_VlrOTH "_s
        + (pg ? u"DOUBLE PRECISION"_s : u"REAL"_s) + u")"_s;

    const auto escolha = [](int data, const QDate& de, const QDate& ate) {
        relatorio::Escolha e;
        e.data = data;
        e.de = de;
        e.ate = ate;
        e.opcao = 3; // Todos
        e.ordem = 1;
        return e;
    };
    // The bare side of one search: the same statements with the same values.
    const auto pesquisaNua = [&](const relatorio::Escolha& e, const QString& lista, int& lidos, int& contados) {
        relatorio::Escolha selecao = e;
        selecao.ordem = -1;
        relatorio::MontaPesquisa(d, selecao, serv);
        db::ParamList valores;
        const QString sub = db::statementOf(serv, valores);
        serv.close();
        QSqlDatabase b = bare.db();
        (void)escalarNu(b, u"SELECT Sv_Codigo FROM (\n"_s + sub + u"\n) sel LIMIT 1"_s, valores, engine);
        recaberto::MoedasBase m;
        int* codigos[] = {&m.usd.codigo, &m.eur.codigo, &m.loc.codigo};
        const char* const marcas[] = {"Mo_Dolar", "Mo_Euro", "Mo_Local"};
        for (int k = 0; k < 3; ++k) {
            *codigos[k] = escalarNu(b, u"SELECT Mo_Codigo from A_Moeda where "_s + QLatin1String(marcas[k])
                                        + u" = :pp ORDER BY Mo_Codigo LIMIT 1"_s,
                                    {{u"pp"_s, 1}}, engine)
                              .toInt();
            (void)escalarNu(b, u"SELECT Mo_Sigla from A_Moeda where Mo_Codigo = :pp"_s, {{u"pp"_s, *codigos[k]}},
                            engine);
        }
        execNu(b, u"DROP TABLE IF EXISTS "_s + tabela, {}, engine);
        execNu(b, ddl, {}, engine);
        execNu(b, recaberto::SqlRecAberto(sub, recaberto::Lado::Truck), recaberto::ValoresRecAberto(valores, m),
               engine);
        lidos = bare.firstRows(lista, {}, 100);
        contados = escalarNu(b, u"SELECT COUNT(*) FROM (\n"_s + lista + u"\n) contados"_s, {}, engine).toInt();
    };

    std::printf("runs: %d after a warm-up (medians)\n", o.runs);
    std::printf("  %-28s %12s %12s %8s\n", "", "layer", "bare", "ratio");
    const struct {
        const char* nome;
        QDate de, ate;
    } periodos[] = {{"March 2021", QDate(2021, 3, 1), QDate(2021, 3, 31)},
                    {"year 2021", QDate(2021, 1, 1), QDate(2021, 12, 31)}};
    for (int data = 0; data < (o.excel ? 0 : int(d.datas.size())); ++data)
        for (const auto& p : periodos) {
            const relatorio::Escolha e = escolha(data, p.de, p.ate);
            std::vector<double> camada, nua;
            int lidos = 0, contados = 0, bareLidos = 0, bareContados = 0;
            for (int run = 0; run <= o.runs; ++run) {
                const double t = timed([&] {
                    recaberto::MoedasBase m;
                    recaberto::Pesquisa(d, e, recaberto::Lado::Truck, q, m);
                    db::openHits(q);
                    bench::readFirst(q, 100);
                    lidos = q.fetchedCount();
                    contados = db::countRows(q);
                });
                const QString lista = q.SQL.join(u"\n"_s);
                q.close();
                const double b = timed([&] { pesquisaNua(e, lista, bareLidos, bareContados); });
                if (run > 0) {
                    camada.push_back(t);
                    nua.push_back(b);
                }
            }
            std::printf("%s, %s: rows read %d / %d, counted %d / %d\n", qPrintable(d.datas[size_t(data)].texto),
                        p.nome, lidos, bareLidos, contados, bareContados);
            bench::reportRatio("build, first rows, count", camada, nua);
        }

    if (!o.excel)
        std::printf("plans of the filling statement (a month):\n");
    for (int data = 0; data < (o.excel ? 0 : int(d.datas.size())); ++data) {
        relatorio::Escolha e = escolha(data, QDate(2021, 3, 1), QDate(2021, 3, 31));
        e.ordem = -1;
        relatorio::MontaPesquisa(d, e, serv);
        db::ParamList valores;
        const QString sub = db::statementOf(serv, valores);
        serv.close();
        QString sql = recaberto::SqlRecAberto(sub, recaberto::Lado::Truck);
        sql = sql.mid(sql.indexOf(u"\nWITH "_s) + 1);
        std::printf(" %s:\n", qPrintable(d.datas[size_t(data)].texto));
        bench::printPlan(bare.db(), pg,
                         comValoresRec(sql, recaberto::ValoresRecAberto(valores, recaberto::PegaMoedasBase()), engine));
    }

    // The year's export.
    recaberto::MoedasBase m;
    recaberto::Pesquisa(d, escolha(0, QDate(2021, 1, 1), QDate(2021, 12, 31)), recaberto::Lado::Truck, q, m);
    q.open();
    const int total = db::countRows(q);
    const QString lista = q.SQL.join(u"\n"_s);
    int bLidos = 0, bContados = 0;
    pesquisaNua(escolha(0, QDate(2021, 1, 1), QDate(2021, 12, 31)), lista, bLidos, bContados);
    const auto prepara = [&](TF_RecAbertoTruck& l) {
        l.EdQte->setText(QString::number(total));
        l.TitulosMoedas(m);
    };
    // The cells the button writes, built whole apart from the clock.
    bench::SheetCells celulas;
    {
        TF_RecAbertoTruck l;
        prepara(l);
        excel::Workbook book;
        l.MontaPlanilha(book.activeSheet());
        celulas = bench::cellsOf(book.activeSheet());
    }
    std::vector<double> camada, nua;
    double cresceCamada = 0, cresceNua = 0;
    int ultimaCamada = 0, ultimaNua = 0;
    for (int run = 0; run <= std::min(o.runs, 2); ++run) {
        camada.push_back(bench::timedGrowth(cresceCamada, [&] {
            // What the direct export runs: the workbook streamed.
            TF_RecAbertoTruck l;
            prepara(l);
            excel::Workbook book;
            book.stream(session.settings());
            l.MontaPlanilha(book.activeSheet());
            ultimaCamada = book.activeSheet().lastRow();
            QFile::remove(book.saveAndOpen(session.settings(), u"RecAberto"_s));
        }));
        nua.push_back(bench::timedGrowth(cresceNua, [&] {
            bench::readWhole(bare.db(), lista, pg);
            ultimaNua = bench::writeCells(pasta.filePath(u"nua.xlsx"_s), celulas);
        }));
    }
    camada.erase(camada.begin());
    nua.erase(nua.begin());
    std::printf("export of %d rows (bare %d), 8 cells a row:\n", total, bContados);
    bench::reportRatio("workbook written and saved", camada, nua);
    bench::reportRows(ultimaCamada, ultimaNua);
    bench::reportPeak("process growth (VmHWM)", cresceCamada, cresceNua);
    q.close();
    return 0;
}

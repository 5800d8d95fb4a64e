// Benchmark (not a test): the results per house on a seeded database of
// masters with houses, charges, costs, commissions and sheet rates.
//
//   bench_result_house [--rows MASTERS] [--runs R] [--lote ROWS] [--de yyyy-MM-dd --ate yyyy-MM-dd]
//                      [--pg "host=... port=... dbname=... user=..."]
//
// MASTERS (100,000 unless given) with three houses each are spread over
// eight years of entry dates, so a month holds about a thousand.
//
// search  the filter's statement for one month, every row read through the
//         layer, beside the same statement on the bare engine
// export  the apportionment workbook of that month (one column ticked),
//         streamed and saved as the Excel button does, with the number of
//         reads it made; beside it the bare engine running the list and each
//         read the export makes (the houses, their charges, costs and
//         commissions, the masters' costs, the rates) over the list's keys,
//         the columns the export reads (leiturasDoRateio), and
//         libxlsxwriter streaming the cells the program wrote (taken from its
//         sheet built whole apart from the clock: bench::writeCells); each
//         side's growth of the process's resident memory
//         (bench::ResidentGrowth)
#include "BareSql.h"
#include "BenchSession.h"
#include "TruckSeed.h"

#include "data/U_DM_Relat.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "periodo/LotesDaPassagem.h"
#include "platform/excel/Workbook.h"
#include "results/U_ResultHouRelatExcel.h"
#include "results/U_ResultHouRelatPre.h"
#include "session/Session.h"

#include <QApplication>
#include <QFile>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using bench::timed;

namespace {

constexpr int kHouses = 3;
const QDate kInicio(2018, 1, 1);

void semeia(db::Connection& c, int masters)
{
    QSqlDatabase db = c.database();
    const bool pg = c.engine() == db::Engine::PostgreSQL;
    const auto data = [pg](const QDate& d) { return pg ? QVariant(d) : QVariant(db::isoDate(d)); };
    const int dias = int(kInicio.daysTo(QDate(2025, 12, 31)));
    const int houses = masters * kHouses;
    if (!db.transaction())
        throw std::runtime_error("seed: no transaction");
    QSqlQuery m(db);
    if (!m.exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla) VALUES (1, 'US$'), (2, 'EUR'), (3, 'R$')"_s))
        bench::fail(m, "currencies");
    bench::insertBatched(db, u"A_TaxasDet"_s, {u"TxDt_Codigo"_s, u"TxDt_Moeda"_s, u"TxDt_Taxa"_s}, 300,
                         [](int i, QVariantList& v) { v << i << (i % 3 + 1) << 1.0 + i % 7; });
    bench::insertBatched(db, u"S_TruckMaster"_s,
                         {u"Mat_Codigo"_s, u"Mat_TipoParam"_s, u"Mat_RefMaster"_s, u"Mat_InclusaoDt"_s,
                          u"Mat_OriPortoCod"_s, u"Mat_OriPortoNome"_s, u"Mat_Carga"_s},
                         masters, [&](int i, QVariantList& v) {
                             v << i << u"truck"_s << bench::truckMasterRef(i)
                               << data(kInicio.addDays(qint64(i) * 7919 % dias)) << (i % 50 + 1)
                               << u"PORTO %1"_s.arg(i % 50 + 1) << (i % 2 ? u"LCL"_s : u"FCL"_s);
                         });
    bench::insertBatched(db, u"S_CostSheet"_s, {u"Cs_Codigo"_s, u"Cs_CodMaster"_s, u"Cs_ResultMoeda"_s}, masters,
                         [](int i, QVariantList& v) { v << i << i << (i % 10 ? 1 : 0); });
    bench::insertBatched(db, u"S_CostSheetTaxa"_s,
                         {u"CsTx_Codigo"_s, u"CsTx_CodResult"_s, u"CsTx_Moeda"_s, u"CsTx_Taxa"_s}, masters * 2,
                         [](int k, QVariantList& v) { v << k << (k + 1) / 2 << (k % 2 ? 1 : 3) << (k % 2 ? 5.0 : 1.0); });
    bench::insertBatched(db, u"S_Servico"_s,
                         {u"Sv_Codigo"_s, u"Sv_CodMaster"_s, u"Sv_TipoParam"_s, u"Sv_VendCod"_s, u"Sv_Cubagem"_s,
                          u"Sv_Referencia"_s},
                         houses, [](int j, QVariantList& v) {
                             v << j << (j - 1) / kHouses + 1 << u"truck"_s << (j % 50 + 1) << double(j % 4)
                               << u"H-%1"_s.arg(j);
                         });
    const auto slot = [&](const QString& tabela, const QString& p, const QString& chave, int linhas, int moeda) {
        bench::insertBatched(db, tabela,
                             {p + u"_Codigo"_s, chave, p + u"_Tx1VlrOri"_s, p + u"_Tx1Md"_s, p + u"_Tx1Pgto"_s},
                             linhas, [&](int j, QVariantList& v) {
                                 v << j << j << 100.0 + j % 97 << (j % 3 ? moeda : 2)
                                   << (j % 2 ? u"COLLECT"_s : u"PREPAID"_s);
                             });
    };
    slot(u"S_Adicional"_s, u"Adc"_s, u"Adc_CodServ"_s, houses, 3);
    slot(u"S_Custo"_s, u"Cus"_s, u"Cus_CodServ"_s, houses, 3);
    slot(u"S_CustoMaster"_s, u"Cum"_s, u"Cum_CodMaster"_s, masters, 1);
    bench::insertBatched(db, u"S_ServComissao"_s, {u"Sc_Codigo"_s, u"Sc_CodServico"_s, u"Sc_ValorOri1"_s, u"Sc_MdOri1"_s},
                         houses, [](int j, QVariantList& v) { v << j << j << 10.0 << 3; });
    if (!db.commit())
        throw std::runtime_error("seed: commit failed");
    if (pg)
        bench::analyze(db, {u"A_Moeda"_s, u"A_TaxasDet"_s, u"S_TruckMaster"_s, u"S_CostSheet"_s,
                            u"S_CostSheetTaxa"_s, u"S_Servico"_s, u"S_Adicional"_s, u"S_Custo"_s,
                            u"S_CustoMaster"_s, u"S_ServComissao"_s});
}

// Runs `texto` with `q`'s values on the bare engine and reads every column.
int bareRun(QSqlDatabase db, db::Query& q, const QString& texto, db::Engine engine)
{
    const db::CompiledSql c = db::compileSql(texto, engine, q.connection() ? q.connection()->catalog() : nullptr);
    QSqlQuery b(db);
    b.setForwardOnly(true);
    if (!b.prepare(c.text))
        bench::fail(b, "prepare");
    for (int k = 0; k < c.params.size(); ++k)
        b.bindValue(k, q.paramByName(c.params[k]).value);
    if (!b.exec())
        bench::fail(b, "exec");
    const int colunas = b.record().count();
    int n = 0;
    while (b.next()) {
        for (int k = 0; k < colunas; ++k)
            (void)b.value(k);
        ++n;
    }
    return n;
}

// The export's reads on the bare engine, each naming the columns the export
// reads of its table: the list once, its masters' houses with their
// destination, seller and client, the first charge, cost and commission
// rows of each house and their lines, the masters' costs and lines, the
// sheets' rates, the day's rates. The keys are written into each statement
// as the program writes them: the list joined into every statement instead
// has PostgreSQL hash whole tables (about three times the program's time),
// which would flatter the program.
void leiturasDoRateio(QSqlDatabase db, db::Query& q, db::Engine engine)
{
    const auto lista = [](const QList<qint64>& chaves) {
        QStringList t;
        for (qint64 k : chaves)
            t << QString::number(k);
        return t.isEmpty() ? u"NULL"_s : t.join(u',');
    };
    // Runs `sql` with ":keys" standing for `chaves`, every row and column
    // read; the integer values of its first column when `primeira` is given.
    const auto le = [&](const QString& sql, const QList<qint64>& chaves, QList<qint64>* primeira = nullptr) {
        QSqlQuery b(db);
        b.setForwardOnly(true);
        if (!b.exec(QString(sql).replace(u":keys"_s, lista(chaves))))
            bench::fail(b, "read");
        const int colunas = b.record().count();
        while (b.next()) {
            for (int k = 0; k < colunas; ++k)
                (void)b.value(k);
            if (primeira)
                *primeira << b.value(0).toLongLong();
        }
    };
    QList<qint64> masters, houses;
    {
        QSqlQuery b = bench::prepared(db, q, q.sqlText(), engine);
        if (!b.exec())
            bench::fail(b, "list");
        const int colunas = b.record().count(), chave = b.record().indexOf(u"Mat_Codigo"_s);
        while (b.next()) {
            for (int k = 0; k < colunas; ++k)
                (void)b.value(k);
            masters << b.value(chave).toLongLong();
        }
    }
    const auto comSlots = [](const QString& p, const QString& chave, const QString& tabela) {
        QStringList c{chave};
        for (int n = 1; n <= 14; ++n)
            for (const QString& campo : {u"VlrOri"_s, u"Md"_s, u"Pgto"_s})
                c << p + u"_Tx"_s + QString::number(n) + campo;
        return u"SELECT %1 FROM %2 WHERE %3 IN (:keys) ORDER BY %4_Codigo"_s.arg(c.join(u", "_s), tabela, chave, p);
    };
    const auto linhas = [](const QString& p, const QString& chave, const QString& tabela) {
        return u"SELECT %1, %2_Valor, %2_Moeda, %2_PpCc FROM %3 WHERE %1 IN (:keys)"_s.arg(chave, p, tabela);
    };
    QStringList comissao{u"Sc_CodServico"_s};
    for (int n = 1; n <= 4; ++n)
        comissao << u"Sc_ValorOri%1"_s.arg(n) << u"Sc_MdOri%1"_s.arg(n);
    le(u"SELECT Sv_Codigo, Sv_CodMaster, Sv_Referencia, Sv_ClienteFanta, Sv_ExportaNome, Sv_ImportaNome, "
       u"Sv_NrConhecimento, Sv_VendCod, Sv_VendNome, Sv_CustNome, Sv_Transf_RefCota, Sv_IntegraModal, Sv_IntegraRef, "
       u"Sv_FilialNome, Det_PortoDesNome, Det_TermDesNome, Ve_TipoComissao, Cl_VendImpoNome, Sv_Peso, Sv_Cubagem "
       u"FROM S_Servico LEFT OUTER JOIN S_TruckDestino ON Det_Codigo = Sv_CodDestino "
       u"LEFT OUTER JOIN Vendedor ON Ve_Codigo = Sv_VendCod LEFT OUTER JOIN Cliente ON Cl_Codigo = Sv_ClienteCod "
       u"WHERE Sv_CodMaster IN (:keys) ORDER BY Sv_CodMaster, Sv_Codigo"_s,
       masters, &houses);
    le(comSlots(u"Adc"_s, u"Adc_CodServ"_s, u"S_Adicional"_s), houses);
    le(linhas(u"Adn"_s, u"Adn_CodServ"_s, u"S_AdicionalNew"_s), houses);
    le(comSlots(u"Cus"_s, u"Cus_CodServ"_s, u"S_Custo"_s), houses);
    le(linhas(u"Csn"_s, u"Csn_CodServ"_s, u"S_CustoNew"_s), houses);
    le(u"SELECT "_s + comissao.join(u", "_s) + u" FROM S_ServComissao WHERE Sc_CodServico IN (:keys) ORDER BY Sc_Codigo"_s,
       houses);
    le(comSlots(u"Cum"_s, u"Cum_CodMaster"_s, u"S_CustoMaster"_s), masters);
    le(linhas(u"Cmn"_s, u"Cmn_CodMaster"_s, u"S_CustoMasterNew"_s), masters);
    le(u"SELECT CsTx_CodResult, CsTx_Moeda, CsTx_Taxa FROM S_CostSheetTaxa JOIN S_CostSheet ON Cs_Codigo = "
       u"CsTx_CodResult WHERE Cs_CodMaster IN (:keys)"_s,
       masters);
    le(u"SELECT TxDt_Moeda, TxDt_Taxa FROM A_TaxasDet WHERE TxDt_Codigo IN (SELECT MAX(TxDt_Codigo) FROM A_TaxasDet "
       u"WHERE TxDt_Taxa > 0 GROUP BY TxDt_Moeda)"_s,
       {});
}

void report(const char* what, const std::vector<double>& layer, const std::vector<double>& bare)
{
    const double l = bench::median(layer), b = bench::median(bare);
    std::printf("  %-28s %9.2f ms %9.2f ms %7.2fx\n", what, l, b, l / std::max(b, 1e-6));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreen();
    QApplication app(argc, argv);
    const bench::Options o(app.arguments(), 100000);
    // --lote N: the rows of the export's batches (to compare with one batch
    // for the whole list).
    if (const qsizetype i = app.arguments().indexOf(u"--lote"_s); i > 0 && i + 1 < app.arguments().size())
        relatorio::LotesDaPassagem::lote = app.arguments().at(i + 1).toInt();
    bench::ScreenSession bs(o.pg, {21});
    Session& session = bs.session();
    db::Connection& conn = session.connection();
    const double seeded = timed([&] { semeia(conn, o.rows); });
    std::printf("engine %s: %d masters, %d houses with charges, costs and commissions, seeded in %.0f ms\n",
                bs.engine(), o.rows, o.rows * kHouses, seeded);
    bench::Bare bare(conn.settings());
    std::printf("runs: %d after a warm-up (medians)\n", o.runs);
    std::printf("  %-28s %12s %12s %8s\n", "", "layer", "bare", "ratio");

    db::Query& q = session.relat().qyResult;
    FiltroHouse f;
    f.de = QDate(2022, 3, 1);
    f.ate = QDate(2022, 3, 31);
    // --de / --ate yyyy-MM-dd: another period (the whole seed, to see the
    // growth stay that of a batch).
    for (const auto& [opcao, data] : {std::pair{u"--de"_s, &f.de}, std::pair{u"--ate"_s, &f.ate}})
        if (const qsizetype i = app.arguments().indexOf(opcao); i > 0 && i + 1 < app.arguments().size())
            *data = QDate::fromString(app.arguments().at(i + 1), Qt::ISODate);
    std::vector<double> busca, bareBusca, exporta, bareCasas;
    int lidos = 0, bareLidos = 0, consultas = 0, ultima = 0, bareUltima = 0;
    QTemporaryDir pasta;
    bench::SheetCells celulas;
    double cresce = 0, cresceNua = 0;
    for (int run = 0; run <= o.runs; ++run) {
        const double t = timed([&] {
            MontaPesquisaHouse(f, q);
            q.open();
            lidos = 0;
            for (q.first(); !q.eof(); q.next())
                ++lidos;
        });
        const double b = timed([&] { bareLidos = bareRun(bare.db(), q, q.sqlText(), conn.engine()); });
        const auto prepara = [&](TF_ResultHouRelatExcel& x) {
            x.CB_RefHouse->setChecked(true);
            x.L_Qt->setText(QString::number(lidos));
        };
        if (run == 0) { // the cells the export writes, built whole apart from the clock
            TF_ResultHouRelatExcel x;
            prepara(x);
            excel::Workbook book;
            x.MontaPlanilha(book.activeSheet());
            celulas = bench::cellsOf(book.activeSheet());
        }
        // What the Excel button runs: the workbook streamed.
        const double e = bench::timedGrowth(cresce, [&] {
            TF_ResultHouRelatExcel x;
            prepara(x);
            excel::Workbook book;
            book.stream(session.settings());
            x.MontaPlanilha(book.activeSheet());
            ultima = book.activeSheet().lastRow();
            QFile::remove(book.saveAndOpen(session.settings(), u"Rateio"_s));
            consultas = x.Consultas;
        });
        const double bc = bench::timedGrowth(cresceNua, [&] {
            leiturasDoRateio(bare.db(), q, conn.engine());
            bareUltima = bench::writeCells(pasta.filePath(u"nua.xlsx"_s), celulas);
        });
        if (run > 0) {
            busca.push_back(t);
            bareBusca.push_back(b);
            exporta.push_back(e);
            bareCasas.push_back(bc);
        }
    }
    std::printf("%s to %s: %d / %d masters read; the export made %d reads\n", qPrintable(f.de.toString(Qt::ISODate)),
                qPrintable(f.ate.toString(Qt::ISODate)), lidos, bareLidos, consultas);
    report("search", busca, bareBusca);
    bench::reportRows(ultima, bareUltima);
    report("export / bare reads, written", exporta, bareCasas);
    bench::reportPeak("process growth (VmHWM)", cresce, cresceNua);
    q.close();
    return 0;
}

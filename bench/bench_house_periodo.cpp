// Benchmark (not a test): the houses per period on the period report frame,
// on a seeded database of trucking houses with their masters, destinations,
// charges and road waybills.
//
//   bench_house_periodo [--rows HOUSES] [--runs R] [--pg "host=... port=... dbname=... user=..."]
//                       [--search | --export [--export-year] [--check]
//                        | --first-pages [--goods] [--dangling N] [--check]]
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
//          then the month read to its last row in each order; with
//          --search only this part and the plans run
// plan     the engine's plan of every date kind's statement for a month
//          and of the first page of a year by origin and by destination
// export   the houses of a year (2021), then of the ten years, written by
//          the Excel options (thirteen cells a row, destination and waybill
//          among them) and saved, beside the bare side: the list's own
//          statement (its conditions and order) with destination and waybill
//          joined, read as the program reads lists, and libxlsxwriter
//          streaming the same cells. Each side's time (the year's the
//          median of --runs runs after a warm-up), the CPU time this process
//          took for it, and its growth of the
//          process's resident memory from just before it to its end (the
//          peak, VmHWM, reset through /proc/self/clear_refs; see
//          bench::ResidentGrowth). Closing lines "RESULT ..." sum them up.
//          With --export only this part runs; --export-year leaves out the
//          ten years; --check compares both workbooks' cells with openpyxl.
// first    (--first-pages) the first page of the list (its first 100 rows,
//          as the list shows them) in every order it offers, for a month
//          (May 2021), a year (2021) and the ten years, by the house's
//          entry, the loading and the waybill's date: the median of --runs
//          runs after a warm-up.
//          --goods also the goods per period (one item seeded a house);
//          --dangling N makes every Nth house's master and destination keys
//          name no row; --check compares each page's rows (their keys)
//          with the first rows of the list's own statement, run bare;
//          --plans prints each page's statement and the engine's plan of it.
// A million houses take minutes to seed: TRUCK_BENCH_KEEP=1 keeps a run's
// data (it prints where), and TRUCK_BENCH_REUSE=<that file or schema> runs
// over them again without seeding (the options that shape the seed,
// --rows, --goods, --dangling, given as they were).
#include "BenchSession.h"
#include "TruckSeed.h"

#include "platform/db/Connection.h"
#include "platform/db/ListCursor.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/excel/Workbook.h"
#include "periodo/PlanilhaPeriodo.h"
#include "calendar/U_Periodo.h"
#include "session/U_Funcao.h"
#include "reports/U_HousePeriodo.h"
#include "reports/U_MercadoriaPeriodo.h"
#include "session/Session.h"
#include "data/U_DM_Truck.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using bench::timed;

namespace {

constexpr int kHousesPorMaster = 4;
const QDate kInicio(2016, 1, 1);

void semeia(db::Connection& c, int houses, bool itens, int soltas)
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
                               << (pg ? QVariant(QDateTime(QDate(1899, 12, 30), QTime(10, 30)))
                                      : QVariant(u"1899-12-30 10:30:00"_s)) // a time as the layer stores it
                               << data(d.addDays(2))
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
    if (itens)
        bench::insertBatched(db, u"S_TruckItens"_s, {u"Itt_Codigo"_s, u"Itt_CodHouse"_s, u"Itt_Volume"_s}, houses,
                             [](int j, QVariantList& v) { v << j << j << double(j % 9 + 1); });
    if (soltas > 0) {
        // Keys above every master's and destination's: rows that are not there.
        QSqlQuery u(db);
        if (!u.exec(u"UPDATE S_Servico SET Sv_CodMaster = Sv_CodMaster + %1, Sv_CodDestino = Sv_CodDestino + %1 "
                    u"WHERE Sv_Codigo % %2 = 0"_s.arg(10 * houses).arg(soltas)))
            bench::fail(u, "dangling keys");
    }
    if (!db.commit())
        throw std::runtime_error("seed: commit failed");
    if (pg)
        bench::analyze(db, {u"S_TruckMaster"_s, u"S_TruckDestino"_s, u"S_Servico"_s, u"S_Adicional"_s,
                            u"S_TruckConheHouNac"_s, u"S_TruckItens"_s});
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

// The program's side of the export: the houses per period's Excel options
// with nine boxes ticked (thirteen cells a row), streamed to the file and
// saved as `arquivo`; the sheet's rows of houses.
int exportaCamada(int total, const QString& arquivo)
{
    TF_HousePeriodoExcel x;
    x.Label2->setText(QString::number(total));
    for (QCheckBox* c : {x.CB_RefMaster, x.CB_RefHouse, x.CB_Origem, x.CB_Destino, x.CB_Cliente, x.CB_CTRC, x.CB_Peso,
                         x.CB_Carregamento, x.CB_Integra})
        c->setChecked(true);
    // Streamed, as the screen's button writes it: the rows leave as they are made.
    excel::Workbook book;
    book.stream(session().settings());
    x.MontaPlanilha(book.activeSheet());
    book.save(arquivo);
    return book.activeSheet().lastRow() - planilha::kLinhaTitulosInterna;
}

// The bare side: the list's own statement (its conditions and its order, as
// the frame wrote it for the engine) reading the columns the cells need, the
// destination and the waybill joined in, through a cursor on PostgreSQL as
// the program reads lists there; libxlsxwriter, streaming (constant memory),
// writes the same cells the program writes: the head, the titles and one row
// per house with the same formats. Column widths are the widest text of each
// column in characters (the program measures its font).
int exportaNua(bench::Bare& bare, db::Query& q, int total, const QString& arquivo)
{
    const db::Engine engine = q.connection()->engine();
    const bool pg = engine == db::Engine::PostgreSQL;
    QStringList sql = q.SQL;
    static const QRegularExpression selecao(u"^\\s*select\\s+\\*\\s+from\\s+S_Servico\\s*$"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    if (!selecao.match(sql.value(0)).hasMatch())
        throw std::runtime_error("export: the list's statement is not the houses' base");
    sql[0] = u"SELECT Mat_RefMaster, Sv_Referencia, Mat_OriPortoNome, Det_PortoDesNome, Sv_ClienteFanta, "
             u"Tchn_CTRC_Nr, Sv_Peso, Mat_CarregDt, Mat_CarregHr, Mat_TipoExpImp, Sv_IntegraModal, Sv_IntegraRef, "
             u"Sv_FilialNome from S_Servico"_s;
    sql.insert(1, u"LEFT OUTER JOIN S_TruckDestino ON Det_Codigo = Sv_CodDestino"_s);
    sql.insert(2, u"LEFT OUTER JOIN S_TruckConheHouNac ON Tchn_CodHouse = Sv_Codigo"_s);
    QSqlDatabase db = bare.db();
    if (pg)
        db.transaction();
    bench::BareRows b(db, bench::withValues(q, engine, sql.join(u'\n')), pg);

    const QByteArray nome = QFile::encodeName(arquivo);
    lxw_workbook_options opcoes{};
    opcoes.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(nome.constData(), &opcoes);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    const auto formato = [&](const QString& numero, bool centro) {
        lxw_format* f = workbook_add_format(wb);
        if (!numero.isEmpty())
            format_set_num_format(f, numero.toUtf8().constData());
        if (centro)
            format_set_align(f, LXW_ALIGN_CENTER);
        return f;
    };
    lxw_format* textoCentro = formato(u"@"_s, true);
    lxw_format* texto = formato(u"@"_s, false);
    lxw_format* inteiro = formato(excel::excelFormat(MascaraExcelInteiro()), false);
    lxw_format* tres = formato(excel::excelFormat(MascaraExcelTresCasas()), false);
    lxw_format* dataF = formato(excel::excelFormat(MascaraExcelData()), true);
    lxw_format* cabeca = workbook_add_format(wb);
    format_set_bold(cabeca);
    format_set_font_color(cabeca, LXW_COLOR_RED);
    lxw_format* titulo = workbook_add_format(wb);
    format_set_bold(titulo);
    format_set_font_color(titulo, lxw_color_t(0x0000FF));
    std::vector<std::size_t> largura(15, 0);
    const auto escreve = [&](lxw_row_t r, lxw_col_t c, const QByteArray& t, lxw_format* f) {
        if (t.isEmpty()) {
            if (f)
                worksheet_write_blank(ws, r, c, f);
            return;
        }
        worksheet_write_string(ws, r, c, t.constData(), f);
        largura[c] = std::max(largura[c], std::size_t(QString::fromUtf8(t).size()));
    };
    // The head as the frame writes it for an internal sheet (rows 1 to 3).
    const QString cabecalho = Tr(u"Relatório de Houses"_s) + u" - "_s + Tr(u"De:"_s) + u"  "_s + Tr(u"Até:"_s) + u"  - "_s
        + Tr(u"Houses"_s) + u" "_s + QString::number(total);
    worksheet_write_blank(ws, 0, 0, cabeca);
    escreve(0, 1, cabecalho.toUtf8(), cabeca);
    // The filter line of the bench's empty choices is empty: the frame
    // drops an empty part with its " - ", leaving B2 a styled blank.
    worksheet_write_blank(ws, 1, 0, cabeca);
    worksheet_write_blank(ws, 1, 1, cabeca);
    worksheet_write_blank(ws, 2, 1, cabeca);
    // The titles (row 4).
    const QStringList titulos{u"."_s,           Tr(u"Ref. Master"_s), Tr(u"Ref. House"_s), Tr(u"Origem"_s),
                              Tr(u"Destino"_s), Tr(u"Cliente"_s),     Tr(u"C.T.R.C."_s),   Tr(u"Peso Bruto"_s),
                              Tr(u"Carregamento"_s), Tr(u"Hr."_s),    Tr(u"Área"_s),       Tr(u"Modal"_s),
                              Tr(u"Ref"_s),     Tr(u"Filial"_s)};
    for (int c = 0; c < titulos.size(); ++c)
        escreve(3, lxw_col_t(c), titulos[c].toUtf8(), titulo);
    const QString direcoes[] = {Tr(u"Importação"_s), Tr(u"Exportação"_s), u"Interno / Nacional"_s};
    const QDate epoch(1899, 12, 30);
    lxw_row_t r = 4;
    while (b.next()) {
        const auto s = [&](int c) { return b.value(c).toString().toUtf8(); };
        escreve(r, 1, s(0), textoCentro);
        escreve(r, 2, s(1), texto);
        escreve(r, 3, s(2), nullptr);
        escreve(r, 4, s(3), nullptr);
        escreve(r, 5, s(4), nullptr);
        const QByteArray ctrc = s(5);
        escreve(r, 6, ctrc == "0" ? QByteArray() : ctrc, inteiro);
        if (const double peso = b.value(6).toDouble(); peso != 0) {
            worksheet_write_number(ws, r, 7, peso, tres);
            largura[7] = std::max<std::size_t>(largura[7], 10);
        }
        const QDate carga = relatorio::DataDoValor(b.value(7).userType() == QMetaType::QString
                                                       ? QVariant(QDate::fromString(b.value(7).toString().left(10), Qt::ISODate))
                                                       : b.value(7));
        if (db::dateSet(carga)) {
            worksheet_write_number(ws, r, 8, double(epoch.daysTo(carga)), dataF);
            largura[8] = std::max<std::size_t>(largura[8], 10);
        } else {
            worksheet_write_blank(ws, r, 8, dataF);
        }
        const QTime hora = relatorio::HoraDoValor(b.value(8));
        escreve(r, 9, hora.isValid() && hora > QTime(0, 0) ? hora.toString(u"HH:mm"_s).toUtf8() : QByteArray(),
                textoCentro);
        const QString tipo = b.value(9).toString();
        const int direcao = tipo == u"imp"_s ? 0 : tipo == u"exp"_s ? 1 : tipo == u"nac"_s ? 2 : -1;
        escreve(r, 10, direcao < 0 ? QByteArray() : direcoes[direcao].toUtf8(), nullptr);
        escreve(r, 11, s(10), nullptr);
        escreve(r, 12, s(11), nullptr);
        escreve(r, 13, s(12), nullptr);
        ++r;
    }
    if (pg)
        db.rollback();
    for (lxw_col_t c = 0; c < largura.size(); ++c)
        if (largura[c] > 0)
            worksheet_set_column(ws, c, c, double(largura[c]) + 1, nullptr);
    workbook_close(wb);
    return int(r) - 4;
}

// Whether two saved workbooks hold the same cells (value, number format,
// bold, alignment, font colour), read back with openpyxl: "identical", or
// the first difference.
QString comparaCelulas(const QString& a, const QString& b)
{
    static const char* const script = R"(
import sys, openpyxl
def cells(f):
    ws = openpyxl.load_workbook(f, read_only=True).active
    out = {}
    for row in ws.iter_rows():
        for c in row:
            styled = getattr(c, 'has_style', False)
            if c.value is None and not styled:
                continue
            v = c.value
            if hasattr(v, 'date'):
                v = v.date().isoformat() if hasattr(v, 'hour') else v.isoformat()
            colour = c.font.color.rgb if c.font and c.font.color is not None and isinstance(c.font.color.rgb, str) else None
            out[(c.row, c.column)] = (v, c.number_format,
                                      bool(c.font and c.font.b), c.alignment.horizontal if c.alignment else None,
                                      colour)
    return out
x, y = cells(sys.argv[1]), cells(sys.argv[2])
for k in sorted(set(x) | set(y)):
    if x.get(k) != y.get(k):
        print('DIFFERENT at row %d column %d: program %r, bare %r' % (k[0], k[1], x.get(k), y.get(k)))
        sys.exit(0)
print('identical (%d cells)' % len(x))
)";
    QProcess p;
    p.start(u"/usr/bin/python3"_s, {u"-c"_s, QString::fromUtf8(script), a, b});
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

// The keys that tell a row apart, as one text.
QString chavesDaLinha(const QVariantList& valores)
{
    QStringList r;
    for (const QVariant& v : valores)
        r << (v.isNull() ? u"-"_s : v.toString());
    return r.join(u'/');
}

// --first-pages: the first page in every order of each list, a year and the
// ten years, by three date kinds; with `confere` each page beside the first
// rows of the list's own statement.
void primeirasPaginas(bench::Bare& bare, db::Query& q, int runs, bool mercadorias, bool confere, bool planos)
{
    const db::Engine engine = q.connection()->engine();
    const struct {
        const char* nome;
        QDate de, ate;
    } longos[] = {{"month 2021-05", QDate(2021, 5, 1), QDate(2021, 5, 31)},
                  {"year 2021", QDate(2021, 1, 1), QDate(2021, 12, 31)},
                  {"ten years", QDate(2016, 1, 1), QDate(2025, 12, 31)}};
    std::vector<std::pair<const char*, const relatorio::Descricao*>> listas{{"houses", &relatorio::DescricaoHouses()}};
    if (mercadorias)
        listas.emplace_back("goods", &relatorio::DescricaoMercadorias());
    for (const auto& [lista, d] : listas) {
        // What tells the rows apart: the house, its charges row, its item.
        const QStringList chaves = d == &relatorio::DescricaoHouses()
            ? QStringList{u"Sv_Codigo"_s, u"Adc_Codigo"_s}
            : QStringList{u"Sv_Codigo"_s, u"Adc_Codigo"_s, u"Itt_Codigo"_s};
        const auto linha = [&](const auto& valor) {
            QVariantList v;
            for (int k = 0; k < chaves.size(); ++k)
                v << valor(k);
            return chavesDaLinha(v);
        };
        for (const int data : {0, 1, 4})
            for (size_t ordem = 0; ordem < d->ordens.size(); ++ordem)
                for (const auto& p : longos) {
                    relatorio::Escolha e = periodo(data, p.de, p.ate);
                    e.ordem = int(ordem);
                    std::vector<double> tempos;
                    QStringList pagina;
                    for (int run = 0; run <= runs; ++run) {
                        const double t = timed([&] {
                            relatorio::MontaPesquisa(*d, e, q);
                            db::openHits(q);
                            bench::readFirst(q, db::ListCursor::firstPageRows);
                        });
                        if (run > 0)
                            tempos.push_back(t);
                        if (run == runs && confere) {
                            pagina.clear();
                            for (int i = 0; i < db::ListCursor::firstPageRows && i < q.fetchedCount(); ++i) {
                                q.moveTo(i);
                                if (q.eof())
                                    break;
                                pagina << linha([&](int k) {
                                    const db::Field f = q.fieldByName(chaves[k]);
                                    return f.isNull() ? QVariant() : f.value();
                                });
                            }
                        }
                        q.close();
                    }
                    std::sort(tempos.begin(), tempos.end());
                    QString runsTexto;
                    for (const double t : tempos)
                        runsTexto += QString::number(t, 'f', 1) + u' ';
                    std::printf("FIRSTPAGE %s | %s | %s | %s | %.1f ms | runs %s\n", lista,
                                qPrintable(d->datas[size_t(data)].texto), qPrintable(d->ordens[ordem].texto), p.nome,
                                bench::median(tempos), qPrintable(runsTexto.trimmed()));
                    if (planos) {
                        relatorio::MontaPesquisa(*d, e, q);
                        const QStringList primeira = q.firstRows();
                        const QString texto = (primeira.isEmpty() ? q.SQL : primeira).join(u'\n')
                            + u"\nLIMIT %1"_s.arg(db::ListCursor::firstPageRows);
                        std::printf("%s\n", qPrintable(bench::withValues(q, engine, texto)));
                        bench::printPlan(bare.db(), engine == db::Engine::PostgreSQL,
                                         bench::withValues(q, engine, texto));
                    }
                    if (confere) {
                        relatorio::MontaPesquisa(*d, e, q);
                        QSqlQuery b = bench::prepared(bare.db(), q,
                                                      q.sqlText() + u"\nLIMIT %1"_s.arg(db::ListCursor::firstPageRows),
                                                      engine);
                        if (!b.exec())
                            bench::fail(b, "list's statement");
                        QStringList inteira;
                        while (b.next())
                            inteira << linha([&](int k) { return b.value(chaves[k]); });
                        std::printf("  check: %s (%lld rows; first %s)\n",
                                    pagina == inteira ? "same rows, same order" : "DIFFERENT",
                                    qlonglong(pagina.size()), qPrintable(pagina.value(0)));
                        if (pagina != inteira)
                            for (qsizetype i = 0; i < std::max(pagina.size(), inteira.size()); ++i)
                                if (pagina.value(i) != inteira.value(i)) {
                                    std::printf("    row %lld: page %s, list %s\n", qlonglong(i),
                                                qPrintable(pagina.value(i)), qPrintable(inteira.value(i)));
                                    break;
                                }
                        q.close();
                    }
                    std::fflush(stdout);
                }
    }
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
    const QStringList args = app.arguments();
    const bool primeiras = args.contains(u"--first-pages"_s);
    const bool mercadorias = primeiras && args.contains(u"--goods"_s);
    const int soltas = args.contains(u"--dangling"_s) ? args.value(args.indexOf(u"--dangling"_s) + 1).toInt() : 0;
    const double seeded = bs.reused() ? 0.0 : timed([&] { semeia(conn, o.rows, mercadorias, soltas); });
    std::printf("engine %s: %d houses, %d masters with destinations, charges, %d waybills, seeded in %.0f ms\n",
                bs.engine(), o.rows, o.rows / kHousesPorMaster, o.rows / 2, seeded);
    bench::Bare bare(conn.settings());
    const bool pg = conn.engine() == db::Engine::PostgreSQL;
    const relatorio::Descricao& d = relatorio::DescricaoHouses();
    db::Query& q = session.truck().qyPesq;

    std::printf("runs: %d after a warm-up (medians)\n", o.runs);
    if (primeiras) {
        primeirasPaginas(bare, q, o.runs, mercadorias, args.contains(u"--check"_s), args.contains(u"--plans"_s));
        return 0;
    }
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

        // --search: the search, its reading and its plans only.
        if (app.arguments().contains(u"--search"_s))
            return 0;
    }

    // The exports: a year, then the ten years (with --export-year the year only).
    const struct {
        const char* nome;
        QDate de, ate;
        int runs;
    } exportados[] = {{"year 2021", QDate(2021, 1, 1), QDate(2021, 12, 31), o.runs},
                      {"ten years 2016-2025", QDate(2016, 1, 1), QDate(2025, 12, 31), 1}};
    const bool soAno = app.arguments().contains(u"--export-year"_s);
    const bool confere = app.arguments().contains(u"--check"_s);
    std::vector<QString> linhasFinais;
    for (const auto& ex : exportados) {
        if (soAno && ex.de.year() != ex.ate.year())
            continue;
        relatorio::MontaPesquisa(d, periodo(0, ex.de, ex.ate), q);
        q.open();
        const int total = db::countRows(q);
        std::vector<double> camada, nua, cresceCamada, cresceNua, cpuCamada, cpuNua;
        int linhasCamada = 0, linhasNua = 0;
        const QString arquivoCamada = pasta.filePath(u"camada.xlsx"_s), arquivoNua = pasta.filePath(u"nua.xlsx"_s);
        // A warm-up run first where more than one is asked for.
        const int voltas = ex.runs > 1 ? ex.runs + 1 : 1;
        for (int run = 0; run < voltas; ++run) {
            {
                const bench::ResidentGrowth cresce;
                const double cpu = bench::cpuMs();
                camada.push_back(timed([&] { linhasCamada = exportaCamada(total, arquivoCamada); }));
                cpuCamada.push_back(bench::cpuMs() - cpu);
                cresceCamada.push_back(cresce.stop());
            }
            {
                const bench::ResidentGrowth cresce;
                const double cpu = bench::cpuMs();
                nua.push_back(timed([&] { linhasNua = exportaNua(bare, q, total, arquivoNua); }));
                cpuNua.push_back(bench::cpuMs() - cpu);
                cresceNua.push_back(cresce.stop());
            }
        }
        if (voltas > 1) {
            for (auto* v : {&camada, &nua, &cresceCamada, &cresceNua, &cpuCamada, &cpuNua})
                v->erase(v->begin());
        }
        std::printf("export of %s: %d houses, 13 cells a row: rows written %d / %d, rows the list holds after it %d\n",
                    ex.nome, total, linhasCamada, linhasNua, q.fetchedCount());
        bench::reportRatio("workbook written and saved", camada, nua);
        bench::reportRatio("this process's CPU", cpuCamada, cpuNua);
        // The largest growth of the runs: a later run may reuse what an
        // earlier one left resident.
        const double gCamada = *std::max_element(cresceCamada.begin(), cresceCamada.end());
        const double gNua = *std::max_element(cresceNua.begin(), cresceNua.end());
        bench::reportPeak("process growth (VmHWM)", gCamada, gNua);
        const double mCamada = bench::median(camada), mNua = bench::median(nua);
        linhasFinais.push_back(QString::asprintf(
            "RESULT %s %s: %d houses, process growth %.0f MB (bare %.0f MB), program %.0f ms, bare %.0f ms, "
            "ratio %.2fx; this process's CPU %.0f ms (bare %.0f ms)",
            bs.engine(), ex.nome, total, gCamada, gNua, mCamada, mNua, mCamada / std::max(mNua, 1e-6),
            bench::median(cpuCamada), bench::median(cpuNua)));
        if (confere)
            std::printf("  cells of both workbooks: %s\n", qPrintable(comparaCelulas(arquivoCamada, arquivoNua)));
        q.close();
    }
    for (const QString& l : linhasFinais)
        std::printf("%s\n", qPrintable(l));
    return 0;
}

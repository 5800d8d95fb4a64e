/*
 * Lists the processes whose charges are still without a receipt date and sums those charges per
 * process in four currency buckets: dollar, euro, local and other. A filter form turns the user's
 * choices into a selection of processes; that selection, as a sub-select, feeds one INSERT that
 * fills the session's temporary table RecAberto. The list's query, the totals form and the
 * workbook then read that table, so a search has to build it before they run, and a new search
 * replaces what they show. Trucking and service/dispatch share this path and differ in their
 * description, their `Lado` and their window titles.
 */
#include "reports/U_RecAberto.h"

#include "calendar/U_Periodo.h"
#include "data/U_DM_Relat.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Layout.h"
#include "platform/db/Lookup.h"
#include "platform/db/Migrator.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/text/Format.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "processes/U_Reserva.h"
#include "periodo/RelatorioPeriodo.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace recaberto {

namespace {

// The charge columns of S_Adicional are numbered from 1 to this count. The list of numbers and the
// CASE of SlotRecAberto both run up to it, so each number finds its column; changing one without
// the other would yield null slots or columns never read.
constexpr int kSlotsRecAberto = 14;

// Finds the currency that carries the flag `marca`: first its code, then its symbol by that code.
// `marca` goes into the SQL text as it is, so it has to stay a column name written in the program.
Moeda MoedaComMarca(db::Connection& c, const QString& marca)
{
    // The column is one of three fixed names; the flag is bound.
    const db::ParamList p{{u"ppMarca"_s, true}};
    // When several currencies carry the flag, the order with LIMIT 1 settles on the lowest code,
    // so repeated searches put the amounts in the same bucket.
    const QVariant codigo =
        c.scalar(u"SELECT Mo_Codigo from A_Moeda where "_s + marca + u" = :ppMarca ORDER BY Mo_Codigo LIMIT 1"_s, p);
    // Without a flagged currency the result is a default Moeda and the symbol is not looked up.
    if (codigo.isNull())
        return {};
    return {codigo.toInt(),
            c.scalar(u"SELECT Mo_Sigla from A_Moeda where Mo_Codigo = :pp"_s, {{u"pp"_s, codigo.toInt()}}).toString()};
}

// One of a slot's columns ("VlrOri", "Md", "RecDt", "Pgto") for the slot the
// unpivot row stands for.
QString SlotRecAberto(const QString& sufixo)
{
    // For "Md" the text becomes CASE k.n WHEN 1 THEN a.Adc_Tx1Md WHEN 2 THEN a.Adc_Tx2Md and so
    // on. The aliases k (the numbers) and a (the charge row) are those of SqlRecAberto, so the
    // expression works only inside its inner select.
    QString s = u"CASE k.n"_s;
    for (int n = 1; n <= kSlotsRecAberto; ++n)
        s += u" WHEN %1 THEN a.Adc_Tx%1%2"_s.arg(n).arg(sufixo);
    return s + u" END"_s;
}

// The side a process's open charge carries.
QString LadoEsperado(Lado lado)
{
    // Export and national trucking expect PREPAID and import expects COLLECT. A missing or other
    // direction falls to '', which then matches only the slots whose own side is null or empty, as
    // SqlRecAberto turns a null side into ''.
    if (lado == Lado::Truck)
        return u"CASE WHEN s.Sv_TipoParam = 'truck' AND s.Mat_TipoExpImp IN ('exp', 'nac') THEN 'PREPAID'"
               " WHEN s.Sv_TipoParam = 'truck' AND s.Mat_TipoExpImp = 'imp' THEN 'COLLECT' ELSE '' END"_s;
    // This side does not read Mat_TipoExpImp, so the service selection need not supply that
    // column; the trucking one must.
    return u"CASE WHEN s.Sv_TipoParam IN ('serv', 'desp') THEN 'PREPAID' ELSE '' END"_s;
}

} // namespace

// Looks the three currencies up anew at each call, so a flag moved to another currency counts from
// the next search on. The result is filled by position, so the order here has to follow the
// members of MoedasBase.
MoedasBase PegaMoedasBase()
{
    db::Connection& c = session().connection();
    return {MoedaComMarca(c, u"Mo_Dolar"_s), MoedaComMarca(c, u"Mo_Euro"_s), MoedaComMarca(c, u"Mo_Local"_s)};
}

// Creating, dropping, filling, listing and totalling all take the table from this one layout, so
// they agree on its name on either engine.
const db::TableLayout& LayoutRecAberto()
{
    return *session().catalog().table(u"RecAberto"_s);
}

// Writes the INSERT that turns each charge row into one row per slot, keeps the open ones and
// groups them by process. A slot counts when its value is above zero, its receipt date is empty
// and its side is the expected one. `sub` must give Sv_Codigo and Sv_TipoParam, plus
// Mat_TipoExpImp for trucking. A process with 100 in dollars open and 50 in euros already received
// gets the row 100, 0, 0, 0; one with nothing open gets no row.
QString SqlRecAberto(const QString& sub, Lado lado)
{
    // Becomes SELECT 1 AS n UNION ALL SELECT 2 and so on. The first select alone names the column,
    // since a union takes its column names from there.
    QString numeros;
    for (int n = 1; n <= kSlotsRecAberto; ++n)
        numeros += (n > 1 ? u" UNION ALL SELECT "_s : u"SELECT "_s) + QString::number(n) + (n == 1 ? u" AS n"_s : QString());
    // A code equal to several base codes lands in the last of dollar, euro,
    // local; any other code, 0 included, in the other bucket.
    const QString balde = u"CASE WHEN COALESCE(t.md, 0) = :ppLOC THEN 3 WHEN COALESCE(t.md, 0) = :ppEUR THEN 2"
                          " WHEN COALESCE(t.md, 0) = :ppUSD THEN 1 ELSE 4 END"_s;
    // The buckets 1 to 4 follow the columns of the INSERT: dollar, euro, local, other. Amounts of
    // other buckets add 0 rather than null, so a process with only 80 in euros stores 0, 80, 0, 0.
    const QString soma = u"SUM(CASE WHEN "_s + balde + u" = %1 THEN t.vlr ELSE 0 END)"_s;
    // The selection is read once, apart: the master's direction is one
    // lookup by key per process, not a join the engine may answer by reading
    // every master, nor a lookup repeated for each of the fourteen slots.
    return u"INSERT INTO "_s + LayoutRecAberto().engineName()
        + u" (Rea_CodServ, Rea_VlrUSD, Rea_VlrEUR, Rea_VlrLOC, Rea_VlrOTH)\n"_s
        + u"WITH s AS MATERIALIZED (\n"_s + sub + u"\n)\n"_s
        + u"SELECT t.cod, "_s + soma.arg(1) + u", "_s + soma.arg(2) + u", "_s + soma.arg(3) + u", "_s + soma.arg(4)
        + u"\nFROM (SELECT a.Adc_CodServ AS cod, "_s + SlotRecAberto(u"VlrOri"_s) + u" AS vlr, "_s
        + SlotRecAberto(u"Md"_s) + u" AS md, "_s + SlotRecAberto(u"RecDt"_s) + u" AS recdt, COALESCE("_s
        + SlotRecAberto(u"Pgto"_s) + u", '') AS lado, "_s + LadoEsperado(lado) + u" AS esperado\n"_s
        + u"  FROM s\n"_s
        + u"  JOIN S_Adicional a ON a.Adc_CodServ = s.Sv_Codigo\n"_s
        + u"  CROSS JOIN ("_s + numeros + u") k\n"_s
        + u"  WHERE a.Adc_Codigo > 0) t\n"_s
        + u"WHERE t.vlr > 0 AND "_s + db::dateEmptySql(u"t.recdt"_s, u"ppBr"_s) + u" AND t.lado = t.esperado\n"_s
        + u"GROUP BY t.cod"_s;
}

// The selection's own values stay in the list because its text is embedded in the INSERT. The
// names added here must therefore not be used by a filter condition.
db::ParamList ValoresRecAberto(const db::ParamList& valores, const MoedasBase& m)
{
    db::ParamList p = valores;
    p.emplace_back(u"ppLOC"_s, m.loc.codigo);
    p.emplace_back(u"ppEUR"_s, m.eur.codigo);
    p.emplace_back(u"ppUSD"_s, m.usd.codigo);
    p.emplace_back(u"ppBr"_s, db::emptyDate());
    return p;
}

// Replaces the temporary table's content with the open charges of the selection `sub`, whose bound
// values are `valores`.
void MontaRecAberto(const QString& sub, const db::ParamList& valores, Lado lado, const MoedasBase& m)
{
    db::Connection& c = session().connection();
    // The list may still be reading the table that is about to be dropped, so its query is closed
    // first.
    session().relat().qyRecAberto.close();
    // Dropping before creating lets the same session search again: the new rows start from an
    // empty table instead of adding to those of the last search.
    db::dropTempTable(c, LayoutRecAberto());
    db::createTempTable(c, LayoutRecAberto());
    c.exec(SqlRecAberto(sub, lado), ValoresRecAberto(valores, m));
}

// Runs a search up to the point where `q` holds the list's statement; opening it is left to the
// caller. False means that the filter selects no process, and then `q`, `m` and the table of the
// search before stay as they were.
bool Pesquisa(const relatorio::Descricao& d, const relatorio::Escolha& e, Lado lado, db::Query& q, MoedasBase& m)
{
    db::Query& serv = session().relat().qyServ;
    relatorio::Escolha selecao = e;
    // The selection goes in without an order: the order lines name Rea_CodServ, a column of the
    // temporary table that the selection does not have. The caller's order is applied to the
    // list's statement at the end.
    selecao.ordem = -1;
    relatorio::MontaPesquisa(d, selecao, serv);
    db::ParamList valores;
    // qyServ serves only to compose the selection: its text and values are taken out here and
    // embedded in the statements below.
    const QString sub = db::statementOf(serv, valores);
    serv.close();
    // This tests the selection, not the open charges. Processes that exist but have every charge
    // received still give true, and the list then comes out empty.
    if (!db::exists(session().connection(), u"SELECT Sv_Codigo FROM (\n"_s + sub + u"\n) sel"_s, valores))
        return false;
    m = PegaMoedasBase();
    MontaRecAberto(sub, valores, lado, m);
    q.close();
    q.SQL = QStringList{u"SELECT"_s,
                        u"Rea_CodServ, Rea_VlrUSD, Rea_VlrEUR,"_s,
                        u"Rea_VlrLOC,  Rea_VlrOTH,"_s,
                        u"Sv_Data,     Sv_TipoParam, Sv_ClienteFanta,"_s,
                        u"Sv_Finaliza, Sv_Referencia"_s,
                        u"from "_s + LayoutRecAberto().engineName(),
                        u"LEFT OUTER JOIN S_Servico"_s,
                        u"ON Sv_Codigo = Rea_CodServ"_s};
    // An order index outside the description's list leaves the rows in whatever order the engine
    // gives. Index 1, for example, adds the order by Sv_Referencia.
    if (e.ordem >= 0 && e.ordem < int(d.ordens.size()))
        q.SQL << d.ordens[size_t(e.ordem)].linha;
    return true;
}

// Sums the whole temporary table on the server, so the totals do not depend on how many rows the
// grid has fetched. The result is filled by position, local first, unlike the dollar-first order
// of the table's columns.
Totais SomaRecAberto()
{
    db::Query q;
    q.setConnection(&session().connection());
    q.cachedUpdates = false;
    q.SQL << u"SELECT SUM(Rea_VlrLOC) AS vLOC, SUM(Rea_VlrUSD) AS vUSD, SUM(Rea_VlrEUR) AS vEUR,"_s
          << u" SUM(Rea_VlrOTH) AS vOTH from "_s + LayoutRecAberto().engineName();
    q.open();
    // The return value is built before this guard is destroyed, so the fields are read while the
    // query is still open, and the query is closed even if reading one fails. Left open, it could
    // hold the table against the next drop.
    const db::CloseOnExit fecha(q);
    return {q.fieldByName(u"vLOC"_s).asFloat(), q.fieldByName(u"vUSD"_s).asFloat(),
            q.fieldByName(u"vEUR"_s).asFloat(), q.fieldByName(u"vOTH"_s).asFloat()};
}

namespace {

void BrancoRecibos()
{
    ui::MessageDlg md;
    md.execute(TF_Msg::caption(session().msg().Ms_PesqBranco), ui::mkInformation, PegaIdioma());
}

} // namespace

// Opens the process behind a list row: for trucking the master of the house, for services and
// dispatches the process itself. A code of zero or less, as from an empty list, gives a message; a
// kind other than these three does nothing.
void AbreProcesso(QWidget* owner, int codigo, const QString& tipo)
{
    if (codigo <= 0) {
        ui::MessageDlg md;
        md.execute(TF_Msg::caption(session().msg().Ms_NaoTemRegistro), ui::mkInformation, PegaIdioma());
        return;
    }
    db::Connection& c = session().connection();
    const db::ParamList p{{u"pp1"_s, codigo}};
    if (tipo == u"truck"_s) {
        // The master is sought in its own table, so a house without a master and one whose master
        // row is gone both give null, hence 0, and end in the message below.
        const int master = c.scalar(u"SELECT Mat_Codigo from S_TruckMaster where Mat_Codigo IN"
                                    " (SELECT Sv_CodMaster from S_Servico where Sv_Codigo = :pp1)"_s,
                                    p)
                               .toInt();
        if (master < 1)
            return BrancoRecibos();
        relatorio::AbreMasterSemInclusao(owner, master);
    } else if (tipo == u"serv"_s || tipo == u"desp"_s) {
        // The list is a snapshot in the temporary table, so the process may have been deleted
        // since; it is looked up again before the form opens.
        if (!db::exists(c, u"SELECT Sv_Codigo from S_Servico where Sv_Codigo = :pp1"_s, p))
            return BrancoRecibos();
        AbreReserva(owner, codigo, tipo, Tr(tipo == u"serv"_s ? u"Serviço"_s : u"Despacho"_s));
    }
}

// Shared frame of the export: `monta` writes the sheet and this function supplies the workbook,
// the progress bar and the saving.
void ExportaDireto(relatorio::TF_RelatorioLista& l, db::Query& q, QProgressBar* barra,
                   const std::function<void(excel::Sheet&)>& monta, QString& arquivo)
{
    // However the export ends, the button, the grid and the bar come back.
    excel::ListExport exporta({l.SB_Excel, barra, l.DBGrid1, &q, excel::RowAfter::First});
    excel::writeOrSay(l.MD, [&] {
        exporta.countRows(relatorio::QuantidadeEntregue(q, l.EdQte), 0);
        // The rows go to the file as `monta` releases them.
        excel::Workbook book;
        // Streaming is switched on before `monta` writes its first cell, because its rows are
        // released while it runs.
        book.stream(session().settings());
        monta(book.activeSheet());
        // `arquivo` changes only once the workbook has been saved, so an export that throws leaves
        // the name of the previous file in place.
        arquivo = book.saveAndOpen(session().settings(), l.windowTitle());
    });
}

// Fills rows 1 to 3 with the title, the filter and the period. The caller puts its headings in row
// 5, which leaves row 4 blank as a separator.
void TitulosDireto(excel::Sheet& s, const QString& titulo, const QString& filtro, const QString& de,
                   const QString& ate)
{
    s.cell(u"A1"_s).setValue(titulo);
    s.cell(u"A2"_s).setValue(filtro);
    // "Ate:" without its accent, as the sheet has always read.
    s.cell(u"A3"_s).setValue(Tr(u"De:"_s) + u" "_s + de + u"  "_s + Tr(u"Ate:"_s) + u" "_s + ate);
    s.range(u"A1:A3"_s).setBold().setFontColorBgr(excel::kRed);
}

} // namespace recaberto

namespace relatorio {

namespace {

// Both ends of the period are included. A row whose date is null fails both comparisons and drops
// out of the search.
QStringList PeriodoRecAberto(const QString& coluna)
{
    return {u"and "_s + coluna + u" >= :DataI"_s, u"and "_s + coluna + u" <= :DataF"_s};
}

// A text search hands over its column and no SQL line, the reverse of CodigoRecAberto, which gives
// a finished condition and no column.
Opcao TextoRecAberto(const QString& texto, const QString& coluna, bool semValor)
{
    Opcao o{texto, Cadastro::Nenhum, {}, coluna};
    o.comPeriodo = true;
    o.semValor = semValor;
    return o;
}

// The column is part of the SQL text and must be a name from the program; the code chosen by the
// user travels as the bound value :pp1.
Opcao CodigoRecAberto(const QString& texto, Cadastro cadastro, const QString& coluna)
{
    return {texto, cadastro, {u"and "_s + coluna + u" = :pp1"_s}, {}};
}

// "Processo" of this list: the row's own kind.
void AbreProcessoRecAberto(QWidget* owner, int codigo)
{
    // The service list can mix "serv" and "desp", so the kind is read from the current row rather
    // than from the description. It is read before the process opens, while that row is still
    // current.
    recaberto::AbreProcesso(owner, codigo, db::currentText(session().relat().qyRecAberto, u"Sv_TipoParam"_s));
}

// Holds what the trucking and service descriptions have in common; each caller adds its titles,
// base select and search options to the copy it gets.
Descricao BaseRecAberto()
{
    Descricao d;
    d.contados = u"Houses"_s;
    d.datas = {{u"Inclusão"_s, PeriodoRecAberto(u"Sv_Data"_s)},
               {u"Finalização Operacional"_s, PeriodoRecAberto(u"Sv_Finaliza"_s)}};
    // Each order ends with the process's key, so processes tied in it come
    // alike in the list and in its workbook's pass, on either engine.
    d.ordens = {{u"Cliente"_s, u"Order by Sv_ClienteFanta, Rea_CodServ"_s},
                {u"Referência"_s, u"Order by Sv_Referencia, Rea_CodServ"_s}};
    const QString valor = u"###,###,##0.00"_s;
    // The positions matter: TitulosMoedas, the totals form and the workbook address the amounts as
    // columns 4 to 7, in the order local, dollar, euro, other. The three blank titles are filled
    // after each search with the symbols of the base currencies. A column inserted before them
    // would shift the titles onto the wrong amounts.
    d.grade = {{u"Sv_Data"_s, u"Inclusão"_s, 80, true},
               {u"Sv_Referencia"_s, u"Referência"_s, 100, false},
               {u"Sv_ClienteFanta"_s, u"Cliente"_s, 200, false},
               {u"Sv_Finaliza"_s, u"Finalização"_s, 80, true},
               {u"Rea_VlrLOC"_s, QString(), 90, false, valor},
               {u"Rea_VlrUSD"_s, QString(), 90, false, valor},
               {u"Rea_VlrEUR"_s, QString(), 90, false, valor},
               {u"Rea_VlrOTH"_s, u"OTH $"_s, 90, false, valor}};
    // The query and its source are looked up at each call, not stored, because the description is
    // a static object built once while the queries belong to the session.
    d.consulta = []() -> db::Query& { return session().relat().qyRecAberto; };
    d.fonte = []() -> db::DataSource& { return session().relat().DS_RecAbeto; };
    d.botaoAbrir = u"SB_Book"_s;
    d.legendaAbrir = u"Processo"_s;
    d.dicaAbrir = u"Visualiza Book"_s;
    d.campoAbrir = u"Rea_CodServ"_s;
    d.abre = AbreProcessoRecAberto;
    d.externa = false;
    return d;
}

// Trucking adds the master's direction, which LadoEsperado needs to tell prepaid from collect, and
// a third period by the master's departure.
Descricao MontaRecAbertoTruck()
{
    Descricao d = BaseRecAberto();
    d.titulo = u"Recibos em Aberto - Trucking"_s;
    d.tituloLista = d.titulo;
    d.tipo = u"truck"_s;
    // The master's direction by its key, so that the period's index alone
    // chooses the houses (no master is read for the houses left out).
    d.base = {u"SELECT Sv_Codigo, Sv_TipoParam,"_s,
              u"(SELECT Mat_TipoExpImp from S_TruckMaster"_s,
              u"  where Mat_Codigo = Sv_CodMaster) AS Mat_TipoExpImp"_s,
              u"from S_Servico"_s,
              u"WHERE Sv_Codigo > 0"_s,
              u"and Sv_TipoParam = :Tp"_s};
    // The master's departure through its masters' keys, read once, so that
    // the engine starts from the departure index rather than from every
    // house of the kind.
    d.datas.push_back({u"Saída Efetiva"_s,
                       {u"SELECT Mat_Codigo from S_TruckMaster"_s, u"  where Mat_SaidaRealDt >= :DataI"_s,
                        u"    and Mat_SaidaRealDt <= :DataF"_s},
                       u"Sv_CodMaster"_s});
    // An option with neither a condition nor a column: the search is limited by the period and the
    // kind alone.
    Opcao todos{u"Todos"_s, Cadastro::Nenhum, {}, {}};
    todos.semValor = true;
    d.opcoes = {TextoRecAberto(u"Referência"_s, u"Sv_Referencia"_s, true),
                TextoRecAberto(u"Conhecimento"_s, u"Sv_NrConhecimento"_s, true),
                CodigoRecAberto(u"Cliente"_s, Cadastro::Cliente, u"Sv_ClienteCod"_s), todos};
    return d;
}

// Services and dispatches share this description, and the radio group RG_Tipo narrows it to one
// kind. Its texts and SQL lines are matched by position: 0 for dispatches, 1 for services, 2 for
// both. TF_RecAbertoServPre sets the first two by index, so the order must be kept there too.
Descricao MontaRecAbertoServ()
{
    Descricao d = BaseRecAberto();
    d.titulo = u"Recibos em Aberto"_s;
    d.tituloLista = d.titulo;
    // No kind is fixed here; without the condition from RG_Tipo this select would also take in
    // trucking houses.
    d.base = {u"SELECT Sv_Codigo, Sv_TipoParam"_s, u"from S_Servico"_s, u"WHERE Sv_Codigo > 0"_s};
    Opcao periodo{u"Periodo"_s, Cadastro::Nenhum, {}, {}};
    periodo.semValor = true;
    d.opcoes = {TextoRecAberto(u"Referência"_s, u"Sv_Referencia"_s, false),
                TextoRecAberto(u"Conhecimento"_s, u"Sv_NrConhecimento"_s, false),
                CodigoRecAberto(u"Cliente"_s, Cadastro::Cliente, u"Sv_ClienteCod"_s),
                CodigoRecAberto(u"Fornecedor"_s, Cadastro::Fornecedor, u"Sv_FornCod"_s),
                CodigoRecAberto(u"Despachante"_s, Cadastro::Cliente, u"Sv_DespCod"_s),
                CodigoRecAberto(u"Vendedor"_s, Cadastro::Vendedor, u"Sv_VendCod"_s),
                TextoRecAberto(u"Status"_s, u"Sv_StatusServico"_s, false),
                periodo};
    // The kinds are fixed words of the program, never typed.
    d.grupos = {GrupoFiltro{u"RG_Tipo"_s,
                            u"Tipo"_s,
                            {u"Despacho"_s, u"Serviço"_s, u"Ambos"_s},
                            2,
                            {{u"and Sv_TipoParam = 'desp'"_s},
                             {u"and Sv_TipoParam = 'serv'"_s},
                             {u"and (Sv_TipoParam = 'serv'"_s, u"  or Sv_TipoParam = 'desp')"_s}}}};
    return d;
}

} // namespace

const Descricao& DescricaoRecAbertoTruck()
{
    // Built at the first call and kept until the program ends, so the filter and the list can hold
    // references to the same description.
    static const Descricao d = MontaRecAbertoTruck();
    return d;
}

const Descricao& DescricaoRecAbertoServ()
{
    static const Descricao d = MontaRecAbertoServ();
    return d;
}

} // namespace relatorio

// ---------------------------------------------------------------- filters

TF_RecAbertoPre::TF_RecAbertoPre(const relatorio::Descricao& d, const char* nome, recaberto::Lado lado,
                                 QWidget* owner)
    : relatorio::TF_RelatorioPre(d, nome, owner), lado_(lado)
{
    // These are second names for widgets that the base form has already created, not new widgets;
    // a change through either name shows in both.
    EdNome = Ed_Nome;
    SB_Chama = SB_Pesq;
    EdCod = L_Cod;
    SB_Pesq->setToolTip(u"Escolhe parametro para esta Pesquisa"_s);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);
    layout()->addWidget(ProgressBar1);
    // Index 1 is the order by reference, the second entry of the description's orders.
    RG_Ordenar->setItemIndex(1);
    // Takes the last option as the starting one, so the description must have at least one; the
    // group's title below follows the same option.
    RG_Opcao->setItemIndex(int(d.opcoes.size()) - 1);
    GB_Nome->setTitle(d.opcoes.back().texto);
    // The title set here is a design text too: shown in the user's language.
    registerTexts();
}

// Runs the search for the base form and, on success, labels the list with the currencies and the
// filter used. False tells the caller that nothing was found, after the message has been shown.
bool TF_RecAbertoPre::MontaLista(const relatorio::Escolha& e, db::Query& q)
{
    // One statement builds the table; the button waits for it.
    SB_Iniciar->setEnabled(false);
    // The destructor re-enables the button on every way out: success, nothing found or an
    // exception from the database.
    struct Volta {
        QPushButton* b;
        ~Volta() { b->setEnabled(true); }
    } volta{SB_Iniciar};
    recaberto::MoedasBase m;
    if (!recaberto::Pesquisa(descricao(), e, lado_, q, m)) {
        MD.execute(TF_Msg::caption(session().msg().Ms_PesqBranco), ui::mkInformation, PegaIdioma());
        return false;
    }
    // `lista_` is set by NovaLista; without a list there is nothing to label. The labels wait
    // until here because the currency symbols are known only after the search.
    if (lista_) {
        lista_->TitulosMoedas(m);
        // Gives, for instance, "Inclusão - Cliente: " followed by the name in the box. The
        // workbook repeats this text in its second row.
        lista_->LabFiltro->setText(RG_Data->itemText(e.data) + u" - "_s + RG_Opcao->itemText(e.opcao) + u": "_s
                                   + Ed_Nome->text());
    }
    return true;
}

TF_RecAbertoTruckPre::TF_RecAbertoTruckPre(QWidget* owner)
    : TF_RecAbertoPre(relatorio::DescricaoRecAbertoTruck(), "F_RecAbertoTruckPre", recaberto::Lado::Truck, owner)
{
    // Matches the option preselected by the base constructor, which takes all processes.
    Ed_Nome->setText(Tr(u"TODOS"_s));
}

void TF_RecAbertoTruckPre::FormShow()
{
    TF_RecAbertoPre::FormShow();
    // The setting is text and is compared exactly: a value other than "True" gives the ordinary
    // title. The title is set after the base FormShow so that it is the one that stays.
    const bool exterior = session().constantes().EdExterior == u"True"_s;
    setWindowTitle(Tr(exterior ? u"Nota Fiscal não Emitida"_s : u"Recibos em Aberto"_s) + u" - Trucking"_s);
}

std::unique_ptr<relatorio::TF_RelatorioLista> TF_RecAbertoTruckPre::NovaLista()
{
    auto l = std::make_unique<TF_RecAbertoTruck>(this);
    // A plain pointer kept for MontaLista; the caller owns the list through the returned
    // unique_ptr, so this pointer must not be deleted here nor used once the list is gone.
    lista_ = l.get();
    return l;
}

TF_RecAbertoServPre::TF_RecAbertoServPre(QWidget* owner)
    : TF_RecAbertoPre(relatorio::DescricaoRecAbertoServ(), "F_RecAbertoServPre", recaberto::Lado::Serv, owner)
{
    // This hidden label is not for the user: its text, "desp" or "serv", tells FormShow which kind
    // to start with, so it has to be set before the form is shown.
    L_Tipo = named(new QLabel(this), "L_Tipo");
    L_Tipo->hide();
    // Another name for the first group of the description, the kinds; a group added before it
    // would make RG_Tipo point at the wrong one.
    RG_Tipo = Grupos.at(0);
}

// A kind in L_Tipo preselects its radio button and narrows the title. With any other text, empty
// included, the group keeps its current choice and the title names both kinds.
void TF_RecAbertoServPre::FormShow()
{
    TF_RecAbertoPre::FormShow();
    QString tipo = Tr(u"Serviço"_s) + u" / "_s + Tr(u"Despacho"_s);
    if (L_Tipo->text() == u"desp"_s) {
        tipo = Tr(u"Despacho"_s);
        RG_Tipo->setItemIndex(0);
    } else if (L_Tipo->text() == u"serv"_s) {
        tipo = Tr(u"Serviço"_s);
        RG_Tipo->setItemIndex(1);
    }
    const bool exterior = session().constantes().EdExterior == u"True"_s;
    setWindowTitle(Tr(exterior ? u"Nota Fiscal não Emitida"_s : u"Recibos em Aberto"_s) + u" - "_s + tipo);
}

std::unique_ptr<relatorio::TF_RelatorioLista> TF_RecAbertoServPre::NovaLista()
{
    auto l = std::make_unique<TF_RecAbertoServ>(this);
    // Same arrangement as in trucking: the caller owns the list, this form only refers to it.
    lista_ = l.get();
    return l;
}

// ---------------------------------------------------------------- lists

TF_RecAbertoLista::TF_RecAbertoLista(const relatorio::Descricao& d, const char* nome, recaberto::Lado lado,
                                     QWidget* owner)
    : relatorio::TF_RelatorioLista(d, nome, QString(), owner), lado_(lado)
{
    SB_Book = SB_Abrir;
    Label5 = L_De;
    Label6 = L_Ate;
    LabFiltro = L_pp1;
    // Not shown on the form; the workbook takes its text for the row count in the filter line.
    Label1 = named(new QLabel(u"Houses: "_s, this), "Label1");
    Label1->hide();
    SB_Excel->setToolTip(u"Excel"_s);
    SB_Excel->setText(u"Excel"_s);
    SB_Totais = ui::textButton(this, "SB_Totais", u"Totais"_s, u"Totais"_s);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(ProgressBar1, 1);
    rodape->addWidget(SB_Totais);
    // The cast relies on the base form having a vertical layout; with another kind of layout it
    // would be undefined behaviour.
    static_cast<QVBoxLayout*>(layout())->addLayout(rodape);
    connect(SB_Totais, &QToolButton::clicked, this, ui::guard([this] { SB_TotaisClick(); }));
    registerTexts();
}

void TF_RecAbertoLista::FormShow()
{
    relatorio::TF_RelatorioLista::FormShow();
    // This title also heads the workbook and is passed on when the file is saved.
    setWindowTitle(lado_ == recaberto::Lado::Truck
                       ? Tr(u"Recibos em Aberto"_s) + u" - Trucking"_s
                       : Tr(u"Recibos em Aberto"_s) + u" - "_s + Tr(u"Serviço"_s) + u" / "_s + Tr(u"Despacho"_s));
}

void TF_RecAbertoLista::TitulosMoedas(const recaberto::MoedasBase& m)
{
    // The order is that of the amount columns in BaseRecAberto, not of the table's columns: with i
    // = 1 the dollar symbol goes to column 5, Rea_VlrUSD.
    const QString titulos[] = {m.loc.sigla, m.usd.sigla, m.eur.sigla, u"OTH $"_s};
    for (int i = 0; i < 4; ++i) {
        DBGrid1->gridModel()->setHeaderData(4 + i, Qt::Horizontal, titulos[i]);
        DBGrid1->gridModel()->setHeaderData(4 + i, Qt::Horizontal, int(Qt::AlignRight | Qt::AlignVCenter),
                                            Qt::TextAlignmentRole);
    }
}

// Reads the title back from the grid, so the totals form and the workbook carry the currency
// symbols last set by TitulosMoedas.
QString TF_RecAbertoLista::TituloColuna(int coluna) const
{
    return DBGrid1->gridModel()->headerData(coluna, Qt::Horizontal).toString();
}

// Opens the totals over the table of the current search. Period, count and currency titles are
// copied from this list before the form is shown; the sums are read by the form itself in
// FormShow.
void TF_RecAbertoLista::SB_TotaisClick()
{
    std::unique_ptr<TF_RecAbertoTotal> t;
    if (lado_ == recaberto::Lado::Truck)
        t = std::make_unique<TF_RecAbertoTruckTotal>(this);
    else
        t = std::make_unique<TF_RecAbertoServTotal>(this);
    t->Label5->setText(Label5->text());
    t->Label6->setText(Label6->text());
    t->L_Qte->setText(L_Qte->text());
    t->GB_LOC->setTitle(TituloColuna(4));
    t->GB_USD->setTitle(TituloColuna(5));
    t->GB_EUR->setTitle(TituloColuna(6));
    t->GB_OTH->setTitle(TituloColuna(7));
    ui::showModal(*t);
}

void TF_RecAbertoLista::Exporta()
{
    recaberto::ExportaDireto(*this, session().relat().qyRecAberto, ProgressBar1,
                             [this](excel::Sheet& s) { MontaPlanilha(s); }, ArquivoExcel);
}

// Writes the titles, the headings in row 5 and one row per process from row 6 on. ExportaDireto
// calls it with a streamed sheet, so rows have to be written from top to bottom.
void TF_RecAbertoLista::MontaPlanilha(excel::Sheet& s)
{
    // The rows through a pass of their own: the list keeps what it has read.
    db::ListPass q(session().relat().qyRecAberto);
    const int qte = relatorio::QuantidadeEntregue(q, EdQte);
    recaberto::TitulosDireto(s, windowTitle(),
                             LabFiltro->text() + u" - "_s + Label1->text() + u"  "_s + QString::number(qte),
                             Label5->text(), Label6->text());
    const QString cabecalho[] = {Tr(u"Inclusão"_s), Tr(u"Referência"_s), Tr(u"Cliente"_s), Tr(u"Finalização"_s)};
    for (int c = 0; c < 4; ++c)
        s.cell(5, c + 1).setValue(cabecalho[c]);
    // The grid counts columns from 0 and the sheet from 1, so the amounts of columns 4 to 7 land
    // in E to H.
    for (int c = 4; c < 8; ++c)
        s.cell(5, c + 1).setHorizontalAlignment(4).setValue(TituloColuna(c));
    s.range(u"A5:H5"_s).setBold().setFontColorBgr(excel::kBlue);

    // A null date is turned into an invalid QDate here, so the field is never asked for a date it
    // does not hold.
    const auto data = [](const db::Field& f) {
        const QDate d = f.isNull() ? QDate() : f.asDate();
        return db::dateSetText(d);
    };
    const QString mascara = MascaraExcelDuasCasas();
    // The text format of Excel: dates and references go in as text, so a reference such as 00123
    // keeps its zeros.
    const QString arroba = u"@"_s;
    // The columns by their place in the row, looked up once.
    const auto indice = [&](const QString& nome) { return q.fieldByName(nome).index(); };
    const int inclusao = indice(u"Sv_Data"_s), referencia = indice(u"Sv_Referencia"_s),
              cliente = indice(u"Sv_ClienteFanta"_s), finalizacao = indice(u"Sv_Finaliza"_s);
    // In the order of the headings in E to H; the loop below pairs them by position alone.
    const int valores[] = {indice(u"Rea_VlrLOC"_s), indice(u"Rea_VlrUSD"_s), indice(u"Rea_VlrEUR"_s),
                           indice(u"Rea_VlrOTH"_s)};
    int linha = 6;
    for (q.first(); !q.eof(); q.next(), ++linha) {
        const QString textos[] = {data(q.field(inclusao)), q.field(referencia).asString(), q.field(cliente).asString(),
                                  data(q.field(finalizacao))};
        for (int c = 0; c < 4; ++c) {
            excel::Range r = s.cell(linha, c + 1);
            r.setNumberFormat(arroba);
            if (!textos[c].isEmpty())
                r.setValue(textos[c]);
        }
        // A zero amount leaves its cell blank. A process with only 80 in euros fills just G, as c
        // = 2 gives column 7.
        for (int c = 0; c < 4; ++c) {
            const double v = q.field(valores[c]).asFloat();
            if (v != 0)
                s.cell(linha, c + 5).setNumberFormat(mascara).setValue(v);
        }
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        // Hands the finished row to the file, so everything in it must be written before this
        // point.
        s.release(linha);
    }
    ProgressBar1->setValue(0);
    s.autoFit(1, 46);
}

TF_RecAbertoTruck::TF_RecAbertoTruck(QWidget* owner)
    : TF_RecAbertoLista(relatorio::DescricaoRecAbertoTruck(), "F_RecAbertoTruck", recaberto::Lado::Truck, owner)
{
}

TF_RecAbertoServ::TF_RecAbertoServ(QWidget* owner)
    : TF_RecAbertoLista(relatorio::DescricaoRecAbertoServ(), "F_RecAbertoServ", recaberto::Lado::Serv, owner)
{
}

// ---------------------------------------------------------------- totals

TF_RecAbertoTotal::TF_RecAbertoTotal(const char* nome, QWidget* owner)
    : ui::Form(owner, nome, u"TOTAIS"_s)
{
    Label5 = named(new QLabel(this), "Label5");
    Label6 = named(new QLabel(this), "Label6");
    L_Qte = named(new QLabel(this), "L_Qte");
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    SB_Calculadora = ui::textButton(this, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(u"De:"_s, this));
    topo->addWidget(Label5);
    topo->addWidget(new QLabel(u"Até:"_s, this));
    topo->addWidget(Label6);
    topo->addWidget(new QLabel(u"Houses: "_s, this));
    topo->addWidget(L_Qte);
    topo->addStretch();
    topo->addWidget(SB_Calculadora);
    topo->addWidget(SB_Fechar);
    auto* caixas = new QHBoxLayout;
    // Builds one titled box with its amount and stores both in the members passed by reference,
    // which SB_TotaisClick and FormShow then use. The label is a child of the box, and the box of
    // the form, so Qt deletes them with it.
    const auto caixa = [&](const char* grupo, const char* painel, QGroupBox*& gb, QLabel*& p) {
        gb = named(new QGroupBox(this), grupo);
        p = named(new QLabel(gb), painel);
        p->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        p->setFrameShape(QFrame::Panel);
        p->setMinimumWidth(120);
        (new QHBoxLayout(gb))->addWidget(p);
        caixas->addWidget(gb);
    };
    caixa("GB_LOC", "pVrLOC", GB_LOC, pVrLOC);
    caixa("GB_USD", "pVrUSD", GB_USD, pVrUSD);
    caixa("GB_EUR", "pVrEUR", GB_EUR, pVrEUR);
    caixa("GB_OTH", "pVrOTH", GB_OTH, pVrOTH);
    auto* box = new QVBoxLayout(this);
    box->addLayout(topo);
    box->addLayout(caixas);
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { close(); });
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    registerTexts();
}

// The sums are read when the form is shown, not when it is built, and need the temporary table of
// the last search to be still in place.
void TF_RecAbertoTotal::FormShow()
{
    const recaberto::Totais t = recaberto::SomaRecAberto();
    const QString mascara = u"###,###,##0.00 "_s;
    pVrLOC->setText(text::formatFloat(mascara, t.loc));
    pVrUSD->setText(text::formatFloat(mascara, t.usd));
    pVrEUR->setText(text::formatFloat(mascara, t.eur));
    pVrOTH->setText(text::formatFloat(mascara, t.oth));
}

// Only the filters are registered by name; the lists and totals are created directly by the form
// before them, which also gives them their labels.
void registraTelasRecAberto()
{
    registerScreen<TF_RecAbertoTruckPre>("TF_RecAbertoTruckPre");
    registerScreen<TF_RecAbertoServPre>("TF_RecAbertoServPre");
}

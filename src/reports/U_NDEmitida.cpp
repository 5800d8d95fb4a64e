/*
 * Lists the billing notices of one process kind and period and exports them to a workbook. The
 * filter reads the user's choices, copies the matching notices into the session's temporary table
 * tmp_NDEmi and points qyNDEmitida at it. The list shows that query, opens a row's process and
 * hands its caption, count and filter text to the options screen. That screen passes over the same
 * query again with a narrower set of columns and writes one sheet row per notice. The table must
 * be built before the query opens, and on the same connection, since a temporary table is visible
 * to its own connection alone.
 */
#include "reports/U_NDEmitida.h"

#include "reports/FiltroCobranca.h"

#include "calendar/U_Periodo.h"
#include "data/U_DM_Relat.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/text/Format.h"
#include "platform/text/Rounding.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "periodo/LotesDaPassagem.h"
#include "periodo/LotesPassagem.h"
#include "processes/U_Reserva.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace ndemitida {

namespace {

// The status of a cancelled notice. The selection binds it to leave such notices out of the list,
// and the export binds it again so that they add no Nota Fiscal to a process.
const QString kCanceladoND = u"CANCELADO"_s;

// Joins prefix, slot number and suffix into a column name, without padding: "Adc_Tx", 3 and "Nome"
// give Adc_Tx3Nome, and slot 14 gives Adc_Tx14Nome.
QString SlotND(const QString& prefixo, int n, const QString& sufixo)
{
    return prefixo + QString::number(n) + sufixo;
}

// What the sheet reads of slot `n`: its name, amount, currency and rate.
QStringList ColunasSlotND(int n)
{
    // The order is a contract: MontaPlanilha reads the result by position, 0 for the name, 1 for
    // the amount, 2 for the currency code and 3 for the rate. The name comes from the Adc_
    // columns, the other three from the Cob_ columns.
    return {SlotND(u"Adc_Tx"_s, n, u"Nome"_s), SlotND(u"Cob_Tx"_s, n, u"Orig"_s), SlotND(u"Cob_Tx"_s, n, u"Md"_s),
            SlotND(u"Cob_Tx"_s, n, u"Taxa"_s)};
}

// Builds the column list of tmp_NDEmi: 16 fixed columns, 14 slots of six Adc_ columns (84), 14
// slots of four Cob_ columns (56) and the notice number, 157 in all. A column that the list, its
// orders or the export reads has to be here, because they see the temporary table and not the base
// tables.
QStringList MontaColunasND()
{
    QStringList c{u"Mat_Codigo"_s,      u"Mat_RefMaster"_s,   u"Mo_Sigla"_s,        u"Cob_Codigo"_s,
                  u"Cob_ValorTotal"_s,  u"Cob_Vencimento"_s,  u"Cob_Status"_s,      u"Cob_TotalMD"_s,
                  u"Cob_DataEmissao"_s, u"Sv_Codigo"_s,       u"Sv_TipoParam"_s,    u"Sv_Referencia"_s,
                  u"Sv_Data"_s,         u"Sv_ClienteFanta"_s, u"Sv_ClienteRef"_s,   u"Sv_NrConhecimento"_s};
    for (int n = 1; n <= 14; ++n)
        for (const char* s : {"Nome", "VlrOri", "Md", "Pgto", "RecDt", "Taxa"})
            c << SlotND(u"Adc_Tx"_s, n, QLatin1String(s));
    for (int n = 1; n <= 14; ++n)
        for (const char* s : {"Orig", "Md", "Reais", "Taxa"})
            c << SlotND(u"Cob_Tx"_s, n, QLatin1String(s));
    c << u"Cob_Numero"_s;
    return c;
}

// The date column each kind compares.
QString ColunaDataND(int data)
{
    switch (data) {
    case DataProcesso: return u"Sv_Data"_s;
    case DataFinalizacao: return u"Sv_Finaliza"_s;
    case DataVencimento: return u"Cob_Vencimento"_s;
    default: return u"Cob_DataEmissao"_s;
    }
}

} // namespace

// Replaces the text of `q` with the select and binds its values, but does not run it; MontaNDEmi
// puts the CREATE or INSERT line in front. The outer joins keep a notice that has no additional
// charges, master or currency row. The conditions follow in the order kind and status, period,
// option, and open charges unless receipts are included.
void EscreveSelecao(db::Query& q, const Pesquisa& p)
{
    q.SQL = QStringList{u"SELECT "_s + Colunas().join(u", "_s)};
    q.SQL << u"from S_Cobranca"_s
          << u"LEFT OUTER JOIN S_Servico ON Cob_CodServico = Sv_Codigo"_s
          << u"LEFT OUTER JOIN S_Adicional ON Sv_Codigo = Adc_CodServ"_s
          << u"LEFT OUTER JOIN S_TruckMaster ON Sv_CodMaster = Mat_Codigo"_s
          << u"LEFT OUTER JOIN A_Moeda ON Cob_TotalMD = Mo_Codigo"_s
          // The kind as typed or stored, without regard to case; a notice
          // without status is live.
          << u"where UPPER(Sv_TipoParam) = UPPER(:ppTipo)"_s
          << u"  and (Cob_Status IS NULL OR Cob_Status <> :ppSta1)"_s;
    q.paramByName(u"ppTipo"_s).setAsString(p.tipo);
    q.paramByName(u"ppSta1"_s).setAsString(kCanceladoND);
    if (p.data == DataSaida) {
        // A master's date reaches the notices through the masters of the
        // period and their processes, each by its index: their keys are read
        // once and looked up key by key, which PostgreSQL would otherwise
        // weigh against hashing every process when it misjudges how many
        // processes a master has.
        const db::Engine engine = (q.connection() ? q.connection() : &session().connection())->engine();
        // The innermost select: the keys of the masters whose real departure lies in the period,
        // both ends included. Its ppIni and ppFin are bound further down, together with those of
        // the other date kinds, so both branches must use the same two names.
        QStringList masters = db::keysInSql(engine, u"Sv_CodMaster"_s,
                                            {u"SELECT Mat_Codigo from S_TruckMaster"_s,
                                             u"  where Mat_SaidaRealDt >= :ppIni and Mat_SaidaRealDt <= :ppFin"_s});
        masters.first().prepend(u"    where "_s);
        // Nests the masters' condition inside the select of their processes, which in turn
        // restricts Cob_CodServico. The texts "where" and "and" are put before the first line of
        // each fragment, so the fragments must be assembled from the inside out.
        QStringList processes = db::keysInSql(engine, u"Cob_CodServico"_s, QStringList{u"SELECT Sv_Codigo from S_Servico"_s} + masters);
        processes.first().prepend(u"  and "_s);
        q.SQL << processes;
    } else {
        const QString data = ColunaDataND(p.data);
        // Both ends of the period are included, and a notice whose chosen date is null drops out,
        // since a comparison with null is not true in SQL.
        q.SQL << u"  and "_s + data + u" >= :ppIni"_s << u"  and "_s + data + u" <= :ppFin"_s;
    }
    q.paramByName(u"ppIni"_s).setAsDate(p.de);
    q.paramByName(u"ppFin"_s).setAsDate(p.ate);
    filtrocobranca::LinhaOpcao(q, p.opcao, p.texto, p.codigo, u"Sv_FornCod"_s, u"Param"_s);
    if (p.comRecibo)
        return;
    // Still open: a slot billed above zero whose charge has no receipt date,
    // or an unpaid open-ended line billed on this very notice.
    q.SQL << u"  and ("_s;
    // Writes the 14 slot tests joined by "or" inside one outer parenthesis. Slot 1 gives
    // "(Cob_Tx1Orig > 0 and ...)" and slot 2 "or (Cob_Tx2Orig > 0 and ...)", where the dots test
    // that Adc_Tx1RecDt or Adc_Tx2RecDt is empty. One open slot is enough to keep the notice.
    for (int n = 1; n <= 14; ++n)
        q.SQL << (n == 1 ? u"       ("_s : u"    or ("_s) + SlotND(u"Cob_Tx"_s, n, u"Orig"_s) + u" > 0 and "_s
                + db::dateEmptySql(SlotND(u"Adc_Tx"_s, n, u"RecDt"_s), u"ppZero"_s) + u")"_s;
    q.SQL << u"    or EXISTS (SELECT 1 from S_AdicionalNew"_s << u"      where Adn_CodCobra = Cob_Codigo"_s
          << u"        and Adn_Valor <> 0 and "_s + db::dateEmptySql(u"Adn_PgData"_s, u"ppZero"_s) + u"))"_s;
    // One value serves the 14 slot tests and the open-ended line test, as they share the name
    // ppZero. It is bound after the early return because the text holds no ppZero when receipts
    // are included.
    q.paramByName(u"ppZero"_s).setAsDate(db::emptyDate());
}

// Built on the first call and kept, so the returned reference stays valid and later calls cost
// nothing.
const QStringList& Colunas()
{
    static const QStringList c = MontaColunasND();
    return c;
}

// Rebuilds tmp_NDEmi from the notices `p` picks. The table exists even when no notice passes, so
// the list's query can open on it and find no rows.
void MontaNDEmi(db::Connection& conn, const Pesquisa& p)
{
    // The connection still holds the table of an earlier search in the same session, and creating
    // it again under that name would fail.
    conn.exec(u"DROP TABLE IF EXISTS tmp_NDEmi"_s);
    db::Query q(&conn);
    q.cachedUpdates = false;
    // SQLite takes bound values in CREATE TABLE ... AS, so here one statement both creates and
    // fills the table. The values are bound before the first line is prepended, and both engines'
    // paths rely on them surviving that change of text.
    if (conn.engine() == db::Engine::SQLite) {
        EscreveSelecao(q, p);
        q.SQL.prepend(u"CREATE TEMP TABLE tmp_NDEmi AS"_s);
        q.execSql();
        return;
    }
    // PostgreSQL prepares no CREATE TABLE ... AS, so the table takes its
    // columns from the select without rows and the rows from the same select.
    EscreveSelecao(q, p);
    QStringList vazia = q.SQL;
    // Looks for the exact text of the where line that EscreveSelecao writes. If that line changes
    // there and not here, the search gives -1, the cut keeps the whole select, and the CREATE
    // carries a second where and placeholders that nothing binds.
    const qsizetype onde = vazia.indexOf(u"where UPPER(Sv_TipoParam) = UPPER(:ppTipo)"_s);
    vazia = vazia.mid(0, onde);
    // What is left before the where line holds no placeholder, so it can run as plain text. The
    // condition 1 = 0 yields no rows but still gives the table the select's column names and
    // types, in the order the INSERT then fills them.
    conn.exec(u"CREATE TEMP TABLE tmp_NDEmi AS "_s + vazia.join(u"\n"_s) + u"\nwhere 1 = 0"_s);
    q.SQL.prepend(u"INSERT INTO tmp_NDEmi"_s);
    q.execSql();
}

// Amount times rate, rounded to two decimals with ties going to the even digit: 2.5 at 1.25 is
// 3.125 and gives 3.12. A small product can become zero, as 0.01 at 0.2 does, and GrupoND then
// leaves the cell blank.
double ValorLocal(double valor, double taxa)
{
    return text::roundHalfEven(valor * taxa, 2);
}

// Compares in lower case and exactly, unlike the select, which ignores case: "truck" gives TRUCK,
// while "Truck" gives an empty word. An unknown kind also gives an empty word, and the titles then
// show nothing in its place.
QString PalavraTipo(const QString& tipo)
{
    if (tipo == u"truck"_s)
        return u"TRUCK"_s;
    if (tipo == u"desp"_s)
        return Tr(u"Despacho"_s).toUpper();
    if (tipo == u"serv"_s)
        return Tr(u"SERVIÇO"_s);
    return {};
}

namespace {

// Describes the report to the shared frame: titles, radio items, orders, grid and the query behind
// it. The positions matter, because this unit uses the radio items' indexes as the date kind and
// as the option; moving an entry without its enumerator would filter by another column.
relatorio::Descricao MontaDescricaoND()
{
    relatorio::Descricao d;
    d.titulo = u"Nota de Despesa sem Recibo"_s;
    d.tituloLista = u"Nota de Despesa sem Recibo"_s;
    d.contados = u"Quant"_s;
    d.datas = {{u"Processo"_s, {}}, {u"Saída"_s, {}}, {u"Finalização"_s, {}}, {u"Cobrança"_s, {}},
               {u"Vencimento"_s, {}}};
    d.datasProprias = true;
    d.opcoes = {{u"Ref Master"_s, relatorio::Cadastro::Nenhum, {}, u"Mat_RefMaster"_s},
                {u"Ref House"_s, relatorio::Cadastro::Nenhum, {}, u"Sv_Referencia"_s},
                {u"Cliente"_s, relatorio::Cadastro::Cliente, {}, {}},
                {u"Fornecedor"_s, relatorio::Cadastro::Fornecedor, {}, {}},
                {u"Despachante"_s, relatorio::Cadastro::Cliente, {}, {}},
                {u"Todos"_s, relatorio::Cadastro::Nenhum, {}, {}}};
    // Each order ends with the notice's key, so notices tied in it come alike
    // in the list and in its workbook's narrower pass, on either engine.
    d.ordens = {{u"Cliente"_s, u"Order by Sv_ClienteFanta, Cob_Codigo"_s},
                {u"Ref."_s, u"Order by Cob_Numero, Cob_Codigo"_s}};
    // Each entry gives the field, title, width and a flag that is true for the two date columns.
    // The fields must be among those Colunas() puts into tmp_NDEmi.
    d.grade = {{u"Sv_ClienteFanta"_s, u"Cliente"_s, 170, false}, {u"Cob_Numero"_s, u"Cobrança"_s, 91, false},
               {u"Cob_DataEmissao"_s, u"Emissão"_s, 85, true},  {u"Cob_ValorTotal"_s, u"Valor"_s, 90, false},
               {u"Mo_Sigla"_s, u"Moeda"_s, 60, false},          {u"Cob_Vencimento"_s, u"Vencimento"_s, 85, true}};
    // The query and its source are looked up when they are called for and not stored, because the
    // description is static and is kept for the life of the program.
    d.consulta = []() -> db::Query& { return session().relat().qyNDEmitida; };
    d.fonte = []() -> db::DataSource& { return session().relat().DS_NDEmitida; };
    d.botaoAbrir = u"SB_Processo"_s;
    d.legendaAbrir = u"Processo"_s;
    d.dicaAbrir = u"Processo"_s;
    d.campoAbrir = u"Sv_Codigo"_s;
    d.externa = false;
    return d;
}

} // namespace

const relatorio::Descricao& DescricaoNDEmitida()
{
    // Filled once, on the first call; the frame's constructors and SB_IniciarClick share this one
    // object, so it must stay constant.
    static const relatorio::Descricao d = MontaDescricaoND();
    return d;
}

} // namespace ndemitida

using namespace ndemitida;

// ---------------------------------------------------------------- filter

TF_NDEmitidaPre::TF_NDEmitidaPre(QWidget* owner)
    : relatorio::TF_RelatorioPre(DescricaoNDEmitida(), "F_NDEmitidaPre", owner)
{
    // The three names below are other names for controls the frame already made, not new controls.
    // Whatever is written through EditNome, SB_Chama or EditCodigo shows up in Ed_Nome, SB_Pesq
    // and L_Cod.
    EditNome = Ed_Nome;
    SB_Chama = SB_Pesq;
    EditCodigo = L_Cod;
    SB_Chama->setToolTip(u"Escolhe parametro para esta Pesquisa"_s);
    CB_Recibo = named(new QCheckBox(ScrollBox1->widget()), "CB_Recibo");
    ScrollBox1->widget()->layout()->addWidget(CB_Recibo);
    // A hidden field that carries the process kind. It is empty after construction and has to be
    // filled before FormShow, which takes the kind word from it; Escolhida reads it again for the
    // select.
    Ed_Tipo = named(new QLineEdit(this), "Ed_Tipo");
    Ed_Tipo->hide();
    RG_Data->setItemIndex(DataCobranca);
    RG_Opcao->setItemIndex(OpTodos);
    // Starts with the second order of the description, by notice number and then by key.
    RG_Ordenar->setItemIndex(1);
    registerTexts();
}

TF_NDEmitidaPre::~TF_NDEmitidaPre()
{
    // The report's other queries go with the filter; the frame closes the list's.
    session().relat().qyServ.close();
    session().relat().qyCobra.close();
}

// Sets the texts that depend on the session and on the kind, neither of which the constructor
// uses. The frame's own FormShow runs first, so that the titles and texts set here are the ones
// that remain.
void TF_NDEmitidaPre::FormShow()
{
    TF_RelatorioPre::FormShow();
    const TF_Constantes& k = session().constantes();
    EditNome->setText(Tr(u"Período"_s).toUpper());
    GB_Nome->setTitle(Tr(u"Período"_s));
    palavra_ = PalavraTipo(Ed_Tipo->text());
    const QString recebimento = Tr(u"Incluir"_s) + u" "_s;
    const QString com = u" "_s + Tr(u"Com"_s).toLower() + u" "_s + Tr(u"Recebimento"_s) + u" ("_s + Tr(u"Emissão"_s)
        + u" "_s;
    if (k.EdExterior == u"True"_s) {
        static const char* const kTitulosExterior[] = {"Processos com Cobrança emitida", "Files with Billing Notice",
                                                       "Procesos con Cobranza emitida"};
        // The language number is held between 1 and 3 before it becomes an index from 0 to 2. An
        // empty or non-numeric setting converts to 0, is raised to 1 and picks the first title; a
        // 7 is lowered to 3 and picks the last.
        setWindowTitle(palavra_ + u" - "_s + QString::fromUtf8(kTitulosExterior[qBound(1, k.EdTraducao.toInt(), 3) - 1]));
        CB_Recibo->setText(recebimento + Tr(u"Aviso de Cobrança"_s) + com + Tr(u"Nota Fiscal"_s) + u" "_s
                           + Tr(u"Cliente"_s) + u")"_s);
    } else {
        setWindowTitle(Tr(u"Nota de Despesa sem Recibo"_s) + u" - "_s + palavra_);
        CB_Recibo->setText(recebimento + Tr(u"Nota de Despesa"_s) + com + Tr(u"Recibo"_s) + u" "_s + Tr(u"Cliente"_s)
                           + u")"_s);
    }
}

// Prepares the name field for the chosen option. Name and code are cleared first, so that a client
// picked earlier cannot stay behind as the value of another option.
void TF_NDEmitidaPre::RG_OpcaoClick()
{
    const int i = RG_Opcao->itemIndex();
    EditNome->clear();
    EditCodigo->clear();
    GB_Nome->setTitle(RG_Opcao->itemText(i));
    // The period applies to every option; a lookup option only enables its button.
    const bool referencia = i == OpRefMaster || i == OpRefHouse;
    SB_Chama->setEnabled(i == OpCliente || i == OpFornecedor || i == OpDespachante);
    // A reference is typed by hand; for the other options the field is read-only and is filled by
    // the lookup or with the word for the period.
    EditNome->setReadOnly(!referencia);
    if (referencia)
        EditNome->setFocus();
    // Runs last because it replaces the empty name and the option's title set above. The word in
    // the name field is for show and also ends up in the list's filter line.
    if (i == OpTodos) {
        EditNome->setText(Tr(u"Período"_s).toUpper());
        GB_Nome->setTitle(Tr(u"Período"_s));
    }
}

void TF_NDEmitidaPre::SB_PesqClick()
{
    // A cancelled lookup leaves no earlier choice behind.
    EditNome->clear();
    EditCodigo->clear();
    TF_RelatorioPre::SB_PesqClick();
}

// Collects the screen's choices for the select. The shared part is assigned through the base
// class, which leaves comRecibo to be set here from this report's own checkbox.
Pesquisa TF_NDEmitidaPre::Escolhida() const
{
    Pesquisa p;
    static_cast<filtrocobranca::Escolha&>(p) = filtrocobranca::LeEscolha(*this, Ed_Tipo->text(), EditCodigo, EditNome);
    p.comRecibo = CB_Recibo->isChecked();
    return p;
}

// Runs the search in a fixed order: check the filter, build tmp_NDEmi, set the list's query on it,
// fill the list's labels, show the result. A refused filter stops before the table is touched, so
// the earlier one stays as it was.
void TF_NDEmitidaPre::SB_IniciarClick()
{
    QDate de, ate;
    if (!filtrocobranca::ConfereFiltro(MD, DateEdit1, DateEdit2, EditNome, RG_Opcao->itemText(RG_Opcao->itemIndex()),
                                       de, ate))
        return;
    Pesquisa p = Escolhida();
    // The dates that ConfereFiltro returned replace those in the choice, so the select uses the
    // period that was checked.
    p.de = de;
    p.ate = ate;
    MontaNDEmi(session().connection(), p);

    // The list reads the session's table on the session's connection.
    db::Query& q = session().relat().qyNDEmitida;
    q.close();
    // The chosen order's index picks its line from the description: item 0 orders by client name,
    // item 1 by notice number. No condition is needed, as the table already holds just the
    // selected notices.
    q.SQL = QStringList{u"SELECT * from tmp_NDEmi "_s, DescricaoNDEmitida().ordens.at(size_t(RG_Ordenar->itemIndex())).linha};
    auto lista = NovaLista();
    // The cast holds because this class's NovaLista makes a TF_NDEmitida; an override that
    // returned another type would break it.
    auto* nd = static_cast<TF_NDEmitida*>(lista.get());
    nd->setWindowTitle(windowTitle());
    nd->L_De->setText(DateEdit1->dateText());
    nd->L_Ate->setText(DateEdit2->dateText());
    nd->LabFiltro->setText(RG_Data->itemText(RG_Data->itemIndex()) + u" - "_s + RG_Opcao->itemText(RG_Opcao->itemIndex())
                           + u": "_s + EditNome->text());
    nd->L_Tipo->setText(palavra_);
    const db::CloseOnExit fecha(q);
    relatorio::MostraResultado(q, MD, *lista, lista->L_Qte, lista->EdQte);
}

std::unique_ptr<relatorio::TF_RelatorioLista> TF_NDEmitidaPre::NovaLista()
{
    return std::make_unique<TF_NDEmitida>(this);
}

// ---------------------------------------------------------------- list

TF_NDEmitida::TF_NDEmitida(QWidget* owner)
    : relatorio::TF_RelatorioLista(DescricaoNDEmitida(), "F_NDEmitida", u"TF_NDEmitidaExcel"_s, owner)
{
    LabFiltro = L_pp1;
    SB_Processo = SB_Abrir;
    L_Tipo = named(new QLabel(this), "L_Tipo");
    QFont negrito = L_Tipo->font();
    negrito.setBold(true);
    L_Tipo->setFont(negrito);
    // The kind word stands where the second description line was.
    L_pp2->hide();
    // Walks down the frame's layout to the grid that holds the description lines. Each step allows
    // for a missing item, so with another arrangement the label is simply not placed in the grid
    // and nothing is dereferenced through null.
    const int onde = layout()->count() > 1 ? 1 : 0;
    QLayout* rodape = layout()->itemAt(onde) ? layout()->itemAt(onde)->layout() : nullptr;
    QLayoutItem* textos = rodape && rodape->count() ? rodape->itemAt(0) : nullptr;
    if (auto* grade = textos ? qobject_cast<QGridLayout*>(textos->layout()) : nullptr)
        grade->addWidget(L_Tipo, 1, 0, 1, 4);
    for (QLabel* l : {L_De, L_Ate})
        l->setStyleSheet(u"color: red"_s);
}

// Opens the process of the current row, by a path that depends on its kind: trucks go through
// their master to TF_Truck, services and dispatches through AbreServ to the reservation screen.
// Another kind ends without a message.
void TF_NDEmitida::SB_AbrirClick()
{
    db::Query& q = session().relat().qyNDEmitida;
    const int codigo = db::currentValue(q, u"Sv_Codigo"_s).toInt();
    // The select matches the kind in either case, so the stored text can be "TRUCK" or "Truck";
    // the comparisons below need it in lower case.
    const QString tipo = db::currentText(q, u"Sv_TipoParam"_s).toLower();
    TF_Msg& m = session().msg();
    // An empty list has no current process and gives code 0, as does a notice whose process was
    // not found by the outer join.
    if (codigo == 0) {
        MD.execute(TF_Msg::caption(m.Ms_NaoTemRegistro), ui::mkInformation, PegaIdioma());
        return;
    }
    if (tipo == u"truck"_s) {
        db::Query& master = session().truck().qyMaster;
        master.close();
        // The notice row holds the process, while the truck screen works on its master, so the
        // master is found through the process's Sv_CodMaster. A process without a master yields no
        // row and ends in the message below.
        master.SQL = QStringList{u"SELECT * from S_TruckMaster"_s, u"where Mat_Codigo IN"_s,
                                 u"(SELECT Sv_CodMaster from S_Servico"_s, u" where Sv_Codigo = :pp1)"_s};
        master.paramByName(u"pp1"_s).setAsInteger(codigo);
        const db::CloseOnExit fecha(master);
        master.open();
        if (master.fieldByName(u"Mat_Codigo"_s).asInteger() < 1) {
            MD.execute(TF_Msg::caption(m.Ms_PesqBranco), ui::mkInformation, PegaIdioma());
            return;
        }
        // The query on the master stays open while the screen is opened and is closed by the guard
        // when this block is left. The screen gets its include button disabled, since it is here
        // to show an existing master.
        openScreen(u"TF_Truck"_s, {{u"Caption"_s, windowTitle()}, {u"SB_Incluir.enabled"_s, u"False"_s}}, this);
        return;
    }
    if (tipo != u"serv"_s && tipo != u"desp"_s)
        return;
    AbreServ(codigo);
    db::Query& serv = session().serv().qyServ;
    const db::CloseOnExit fecha(serv);
    // Covers both a query that did not open and one that found no process; neither may go on to
    // the screen.
    if (!serv.active() || serv.fieldByName(u"Sv_Codigo"_s).asInteger() <= 0) {
        MD.execute(TF_Msg::caption(m.Ms_PesqBranco), ui::mkInformation, PegaIdioma());
        return;
    }
    const QString titulo = Tr(tipo == u"serv"_s ? u"Serviço"_s : u"Despacho"_s);
    MostraReserva(this, tipo, titulo, QString(), titulo);
}

void TF_NDEmitida::SB_ExcelClick()
{
    // The export of a report screen is the right 21's, as every other.
    if (!relatorio::PermiteSaida())
        return;
    db::Query& q = session().relat().qyNDEmitida;
    const excel::ListExport solta({SB_Excel, nullptr, nullptr, &q, excel::RowAfter::First});
    q.first();
    // The options screen gets its data as texts set on controls by name, so "EdQte" and "EdFiltro"
    // must match the names its constructor gives. EdQte later sizes the progress bar, and EdFiltro
    // becomes the second row of the sheet.
    openScreen(u"TF_NDEmitidaExcel"_s,
               {{u"Caption"_s, windowTitle()},
                {u"EdQte"_s, EdQte->text()},
                {u"EdFiltro"_s, LabFiltro->text() + u" - "_s + Tr(u"De:"_s) + u" "_s + L_De->text() + u"  "_s
                                    + Tr(u"Ate:"_s) + u" "_s + L_Ate->text()}},
               this);
}

// ---------------------------------------------------------------- Excel options

namespace {

// The horizontal alignment code given to the cells of dates and of the notice's currency.
constexpr int kCentroND = 3;

// The three texts are built separately and need not have the same number of entries: a Nota Fiscal
// with number 10 and balance 0 adds " [10]" to numeros and nothing to saldos.
struct NotasND {
    QString numeros, totais, saldos;
};

// One open-ended line of a notice. The currency is kept as its code, and its sign is looked up
// when the row is written.
struct LinhaNovaND {
    QString nome;
    double valor = 0;
    int moeda = 0;
    double taxa = 0;
};

// The cells' formats in the file's own form, converted once for the rows.
struct FormatosND {
    QString texto = u"@"_s;
    QString valor = excel::excelFormat(MascaraExcelDuasCasas());
    QString data = excel::excelFormat(MascaraExcelData());
};

// A date cell keeps its format when the date is empty.
void DataOuNadaND(const db::Field& f, excel::Range c, const FormatosND& fm)
{
    c.setExcelNumberFormat(fm.data);
    const QDate d = f.asDate();
    if (db::dateSet(d))
        c.setValue(d);
}

// One charge group: name, amount and currency, and in mode "sim" the rate and
// the local value.
void GrupoND(excel::Sheet& s, int linha, int& col, const QString& nome, double valor, const QString& sigla,
             double taxa, bool sim, const FormatosND& fm)
{
    // A zero amount blanks the name, amount and currency, but not the rate: a slot with amount 0
    // and rate 5 still shows 5, with an empty local value beside it.
    const bool temValor = valor != 0;
    excel::Range c = s.cell(linha, ++col);
    c.setExcelNumberFormat(fm.texto);
    if (temValor)
        c.setValue(nome);
    c = s.cell(linha, ++col);
    c.setExcelNumberFormat(fm.valor);
    if (temValor)
        c.setValue(valor);
    c = s.cell(linha, ++col);
    if (temValor && !sigla.isEmpty())
        c.setValue(sigla);
    if (!sim)
        return;
    c = s.cell(linha, ++col);
    c.setExcelNumberFormat(fm.valor);
    if (taxa != 0)
        c.setValue(taxa);
    c = s.cell(linha, ++col);
    if (taxa != 0) {
        c.setExcelNumberFormat(fm.valor);
        const double local = ValorLocal(valor, taxa);
        if (local != 0)
            c.setValue(local);
    }
}

// Each item goes in after a space and in brackets: an empty text plus "10" gives " [10]", and
// adding "11" gives " [10] [11]". The export writes the result into one text cell.
QString ListaND(const QString& atual, const QString& item)
{
    return atual + u" ["_s + item + u"]"_s;
}

} // namespace

TF_NDEmitidaExcel::TF_NDEmitidaExcel(QWidget* owner) : ui::Form(owner, "F_NDEmitidaExcel", u"Excel"_s)
{
    auto* cabeca1 = new QLabel(u"Escolher as informações que serão transportadas para Excel."_s, this);
    auto* cabeca2 = new QLabel(u"A planilha será montada na ordem indicada abaixo."_s, this);
    auto* normal = named(new QGroupBox(u"Normal:"_s, this), "GB_Normal");
    auto* gn = new QGridLayout(normal);
    const auto caixa = [](QWidget* pai, const char* nome, const QString& texto) {
        return named(new QCheckBox(texto, pai), nome);
    };
    CBN_Cliente = caixa(normal, "CBN_Cliente", u"Cliente"_s);
    CBN_Data = caixa(normal, "CBN_Data", u"Data Processo"_s);
    CBN_RefMaster = caixa(normal, "CBN_RefMaster", u"Ref Master"_s);
    CBN_RefHouse = caixa(normal, "CBN_RefHouse", u"Ref. House"_s);
    CBN_Vencto = caixa(normal, "CBN_Vencto", u"Vencto"_s);
    CBN_NrDoc = caixa(normal, "CBN_NrDoc", u"Nr. DOC"_s);
    CBN_Cobranca = caixa(normal, "CBN_Cobranca", u"Cobrança"_s);
    CBN_NotaFiscal = caixa(normal, "CBN_NotaFiscal", u"Nota Fiscal"_s);
    int i = 0;
    for (QCheckBox* c : {CBN_Cliente, CBN_Data, CBN_RefMaster, CBN_RefHouse, CBN_Vencto, CBN_NrDoc, CBN_Cobranca,
                         CBN_NotaFiscal}) {
        // Two boxes to a row, filled left to right: the third box, index 2, lands in row 1, column
        // 0.
        gn->addWidget(c, i / 2, i % 2);
        ++i;
    }
    auto* taxas = named(new QGroupBox(u"Taxas House:"_s, this), "GB_Taxas");
    auto* gt = new QGridLayout(taxas);
    // Slots 1 to 8 fill the first column and 9 to 14 rows 0 to 5 of the second, so rows 6 and 7
    // there are free for the two boxes added after the loop. Slot n sits at index n - 1 of
    // CB_HouTx, which the rest of the class relies on.
    for (int n = 1; n <= 14; ++n) {
        auto* c = named(new QCheckBox(u"Conceito %1"_s.arg(n), taxas), QStringLiteral("CB_HouTx%1").arg(n).toLatin1().constData());
        CB_HouTx.push_back(c);
        gt->addWidget(c, (n - 1) % 8, (n - 1) / 8);
    }
    CB_New = caixa(taxas, "CB_New", u"New Conceitos"_s);
    CBN_Todos = caixa(taxas, "CBN_Todos", u"Todos"_s);
    gt->addWidget(CB_New, 6, 1);
    gt->addWidget(CBN_Todos, 7, 1);
    // Both items have the same text until FormShow sets their real captions. The position is what
    // counts: item 1 is the mode that adds rate and local value.
    RG_Opcao = new ui::RadioGroup(u"RG_Opcao"_s, u"Opções:"_s, {u"Valores Originais"_s, u"Valores Originais"_s}, 1, this);
    RG_Opcao->setItemIndex(1);
    EdQte = named(new QLineEdit(this), "EdQte");
    EdFiltro = named(new QLineEdit(this), "EdFiltro");
    EdQte->hide();
    EdFiltro->hide();
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);
    SB_Excel = ui::textButton(this, "SB_Excel", u"Confirma"_s, u"Visualiza Excel"_s);
    SpeedButton1 = ui::textButton(this, "SpeedButton1", u"Fechar"_s, u"Fechar"_s);

    auto* meio = new QHBoxLayout;
    meio->addWidget(normal);
    meio->addWidget(taxas, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(ProgressBar1, 1);
    botoes->addWidget(SB_Excel);
    botoes->addWidget(SpeedButton1);
    auto* box = new QVBoxLayout(this);
    box->addWidget(cabeca1);
    box->addWidget(cabeca2);
    box->addLayout(meio, 1);
    box->addWidget(RG_Opcao);
    box->addLayout(botoes);

    // Uses clicked and not a change of state, so it answers the user and not a setChecked made by
    // code.
    connect(CBN_Todos, &QCheckBox::clicked, this, ui::guard([this] { CBN_TodosClick(); }));
    connect(SB_Excel, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelClick(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    registerTexts();
}

// Starts with the client box checked, which is enough for the export to be accepted. Several
// captions double as column titles in the sheet, so changing them here changes the workbook too.
void TF_NDEmitidaExcel::FormShow()
{
    CBN_Cliente->setChecked(true);
    CBN_RefHouse->setText(Tr(u"Referência"_s) + u" House"_s);
    for (int n = 1; n <= 14; ++n)
        CB_HouTx[size_t(n - 1)]->setText(Tr(u"Conceito"_s) + u" "_s + QString::number(n));
    CB_New->setText(u"New "_s + Tr(u"Conceitos"_s));
    const QString originais = Tr(u"Valores Originais"_s);
    RG_Opcao->item(0)->setText(originais + u" ("_s + Tr(u"Somente"_s).toLower() + u")"_s);
    RG_Opcao->item(1)->setText(originais + u" + "_s + Tr(u"Valores"_s) + u" "_s + session().constantes().EdLocSigla);
}

// Copies its own state to the 14 slots and the open-ended lines; the boxes of the Normal group
// keep theirs.
void TF_NDEmitidaExcel::CBN_TodosClick()
{
    for (QCheckBox* c : CB_HouTx)
        c->setChecked(CBN_Todos->isChecked());
    CB_New->setChecked(CBN_Todos->isChecked());
}

// Checks the options, then writes and saves the workbook under guards that restore the screen.
void TF_NDEmitidaExcel::SB_ExcelClick()
{
    // At least one of these six columns is required. The notice, Nota Fiscal and charge boxes do
    // not count, so checking just those brings up the message.
    if (!(CBN_Cliente->isChecked() || CBN_Data->isChecked() || CBN_RefMaster->isChecked() || CBN_RefHouse->isChecked()
          || CBN_Vencto->isChecked() || CBN_NrDoc->isChecked())) {
        MD.execute(Tr(u"Necessário"_s) + u" "_s + Tr(u"Opção"_s), ui::mkInformation, PegaIdioma());
        return;
    }
    db::Query& q = session().relat().qyNDEmitida;
    QWidget* lista = parentWidget();
    // The options screen is opened with the list as its owner, and the list's grid is found by
    // name. Without a parent or a grid the pointer is null and is passed on as such.
    ui::DBGrid* grid = lista ? lista->findChild<ui::DBGrid*>(u"DBGrid1"_s) : nullptr;
    // However the export ends, the button, the grid and the bar come back.
    excel::ListExport exporta({SB_Excel, ProgressBar1, grid, &q, excel::RowAfter::Stays});
    excel::writeOrSay(MD, [&] {
        exporta.countRows(EdQte->text().toInt(), 0);
        // The rows go to the file as they are written: a year of them never
        // stays in memory.
        excel::Workbook book;
        // Streaming is set before the first cell is written, so that the whole sheet goes out that
        // way.
        book.stream(session().settings());
        MontaPlanilha(book.activeSheet());
        ArquivoExcel = book.saveAndOpen(session().settings(), windowTitle());
    });
}

// Writes the sheet in three stages: choose the columns to read, write the title rows, then write
// one row per notice while the related records are fetched in batches. Titles and rows test the
// same options in the same order; an option added to one and not to the other would shift the
// columns to its right.
void TF_NDEmitidaExcel::MontaPlanilha(excel::Sheet& s)
{
    // What a row writes, decided once: a year's rows ask the same of each.
    const bool cliente = CBN_Cliente->isChecked(), dataServ = CBN_Data->isChecked(),
               refMaster = CBN_RefMaster->isChecked(), refHouse = CBN_RefHouse->isChecked(),
               vencto = CBN_Vencto->isChecked(), nrDoc = CBN_NrDoc->isChecked(), cobranca = CBN_Cobranca->isChecked(),
               notaFiscal = CBN_NotaFiscal->isChecked(), abertas = CB_New->isChecked();
    // The rows through a pass of their own, reading only the columns the
    // checked options write (tmp_NDEmi has 157; each column read costs every
    // row its conversion): the list keeps what it has read.
    QStringList lidas;
    const auto le = [&](bool marcada, std::initializer_list<QString> colunas) {
        if (marcada)
            lidas << colunas;
    };
    le(cliente, {u"Sv_ClienteFanta"_s, u"Sv_ClienteRef"_s});
    le(dataServ, {u"Sv_Data"_s});
    le(refMaster, {u"Mat_RefMaster"_s});
    le(refHouse, {u"Sv_Referencia"_s});
    le(vencto, {u"Cob_Vencimento"_s});
    le(nrDoc, {u"Sv_NrConhecimento"_s});
    le(cobranca, {u"Cob_DataEmissao"_s, u"Cob_Numero"_s, u"Cob_ValorTotal"_s, u"Mo_Sigla"_s});
    // The process code is not written to the sheet; it is read because leLote collects the batch's
    // keys by it and the row finds its Nota Fiscal texts under it. The notice code in the next
    // line does the same for the open-ended lines.
    le(notaFiscal, {u"Sv_Codigo"_s});
    le(abertas, {u"Cob_Codigo"_s});
    for (int n = 1; n <= 14; ++n)
        if (CB_HouTx[size_t(n - 1)]->isChecked())
            lidas << ColunasSlotND(n);
    // No column at all (no option checked) still passes over the rows.
    if (lidas.isEmpty())
        lidas << u"Cob_Codigo"_s;
    // A separate pass over the list's query, restricted to the columns gathered above; a field
    // used further down without being gathered there would have no place in it.
    db::ListPass q(session().relat().qyNDEmitida, lidas);
    db::Connection& conn = session().connection();
    const bool sim = RG_Opcao->itemIndex() == 1;
    const QString local = session().constantes().EdLocSigla;

    // The currency signs, once.
    QHash<int, QString> siglas;
    {
        db::Query m(&conn);
        m.cachedUpdates = false;
        // A few rows, all read at once: on PostgreSQL one round trip, where
        // a list's cursor would add its transaction and a fetch.
        m.readEveryRow();
        m.SQL = QStringList{u"SELECT Mo_Codigo, Mo_Sigla from A_Moeda"_s};
        m.open();
        const db::CloseOnExit fecha(m);
        for (m.first(); !m.eof(); m.next())
            siglas.insert(m.fieldByName(u"Mo_Codigo"_s).asInteger(), m.fieldByName(u"Mo_Sigla"_s).asString());
    }
    // The Nota Fiscal lists of the processes (their live notices with a
    // positive total) and the open-ended lines of the notices, read for each
    // batch of the pass's rows.
    QHash<int, NotasND> notas;
    QHash<int, std::vector<LinhaNovaND>> novas;
    relatorio::LotesDaPassagem lotes(q);
    // Fills both maps for the current batch. It drops the previous batch first, so memory stays
    // bounded by one batch and the loop has to call it before a row of the new batch looks
    // anything up.
    const auto leLote = [&] {
        notas.clear();
        novas.clear();
        db::Query b(&conn);
        b.cachedUpdates = false;
        // When the option is off the key list is empty and the query is skipped, so an unchecked
        // column costs no round trip.
        const QList<int> processos = notaFiscal ? lotes.chaves(u"Sv_Codigo"_s) : QList<int>();
        if (!processos.isEmpty()) {
            // A batch's notices find their Notas Fiscais through the index
            // by notice. PostgreSQL would hash the batch's notices against
            // a whole scan of NFGeral at every batch (it weighs the scan
            // cheaper than a couple of thousand index probes, which take a
            // third of its time): the sub-select it cannot merge (OFFSET 0)
            // keeps the probes.
            const bool postgres = conn.engine() == db::Engine::PostgreSQL;
            relatorio::AbreSobreChaves(
                b,
                {u"SELECT Cob_CodServico, NF_Numero, NF_Total, NF_SaldoPgto from S_Cobranca"_s,
                 postgres ? u"LEFT OUTER JOIN LATERAL (SELECT NF_Codigo, NF_Numero, NF_Total, NF_SaldoPgto from NFGeral"_s
                                u" where NF_CodServico = Cob_Codigo OFFSET 0) nf ON true"_s
                          : u"LEFT OUTER JOIN NFGeral ON Cob_Codigo = NF_CodServico"_s,
                 u"where Cob_CodServico IN (:lista)"_s,
                 u"  and Cob_ValorTotal > 0 and (Cob_Status IS NULL OR Cob_Status <> :pp2)"_s,
                 u"order by Cob_CodServico, Cob_Codigo, NF_Codigo"_s},
                processos, {{u"pp2"_s, kCanceladoND}});
            const db::CloseOnExit fecha(b);
            const int cServico = relatorio::ColunaDe(b, u"Cob_CodServico"_s),
                      cNumero = relatorio::ColunaDe(b, u"NF_Numero"_s), cTotal = relatorio::ColunaDe(b, u"NF_Total"_s),
                      cSaldo = relatorio::ColunaDe(b, u"NF_SaldoPgto"_s);
            const QString mascara = u"###,###,##0.00"_s;
            for (b.first(); !b.eof(); b.next()) {
                // Looking the process up creates its entry on first use. A process with several
                // live notices collects their Notas Fiscais in one entry, and each of its notices
                // then shows the same complete lists.
                NotasND& n = notas[b.field(cServico).asInteger()];
                // A notice without a Nota Fiscal still comes back from the outer join, with nulls;
                // the tests for an empty number and for zero keep it from adding empty brackets.
                const QString numero = b.field(cNumero).asString();
                if (!numero.isEmpty())
                    n.numeros = ListaND(n.numeros, numero);
                if (const double t = b.field(cTotal).asFloat(); t != 0)
                    n.totais = ListaND(n.totais, text::formatFloat(mascara, t));
                if (const double t = b.field(cSaldo).asFloat(); t != 0)
                    n.saldos = ListaND(n.saldos, text::formatFloat(mascara, t));
            }
        }
        const QList<int> cobrancas = abertas ? lotes.chaves(u"Cob_Codigo"_s) : QList<int>();
        if (!cobrancas.isEmpty()) {
            db::Query n(&conn);
            n.cachedUpdates = false;
            relatorio::AbreSobreChaves(
                n,
                {u"SELECT Adn_CodCobra, Adn_Nome, Adn_Valor, Adn_Moeda, Adn_PgTaxa from S_AdicionalNew"_s,
                 u"where Adn_CodCobra IN (:lista)"_s, u"order by Adn_CodCobra, Adn_Codigo"_s},
                cobrancas);
            const db::CloseOnExit fecha(n);
            const int cCobra = relatorio::ColunaDe(n, u"Adn_CodCobra"_s), cNome = relatorio::ColunaDe(n, u"Adn_Nome"_s),
                      cValorNova = relatorio::ColunaDe(n, u"Adn_Valor"_s),
                      cMoeda = relatorio::ColunaDe(n, u"Adn_Moeda"_s), cTaxa = relatorio::ColunaDe(n, u"Adn_PgTaxa"_s);
            // The lines arrive ordered by notice and then by their own key, so each vector keeps
            // that order and the groups of a row come out in it.
            for (n.first(); !n.eof(); n.next())
                novas[n.field(cCobra).asInteger()].push_back({n.field(cNome).asString(), n.field(cValorNova).asFloat(),
                                                             n.field(cMoeda).asInteger(), n.field(cTaxa).asFloat()});
        }
    };

    // The head.
    s.cell(1, 1).setValue(windowTitle());
    s.cell(2, 1).setValue(EdFiltro->text());
    s.range(1, 1, 3, 1).setBold().setFontColor(QColor(255, 0, 0));
    const int linhaTitulos = 5;
    // The first column holds just a dot in the title row, so `col` starts at 1 and the data titles
    // begin in column 2.
    s.cell(linhaTitulos, 1).setValue(u"."_s);
    int col = 1;
    const auto titulo = [&](const QString& t) { s.cell(linhaTitulos, ++col).setValue(t); };
    // From here the titles follow the order in which the rows are written. With the client box and
    // slot 1 checked in mode "sim", client and reference take columns 2 and 3 and the slot takes 4
    // to 8.
    if (CBN_Cliente->isChecked()) {
        titulo(CBN_Cliente->text());
        titulo(u"Ref."_s);
    }
    if (CBN_Data->isChecked())
        titulo(CBN_Data->text());
    if (CBN_RefMaster->isChecked())
        titulo(CBN_RefMaster->text());
    if (CBN_RefHouse->isChecked())
        titulo(u"Ref. House"_s);
    if (CBN_Vencto->isChecked())
        titulo(CBN_Vencto->text());
    if (CBN_NrDoc->isChecked())
        titulo(CBN_NrDoc->text());
    if (CBN_Cobranca->isChecked()) {
        titulo(CBN_Cobranca->text());
        titulo(Tr(u"Número"_s));
        titulo(Tr(u"Valor"_s));
        titulo(Tr(u"Moeda"_s));
    }
    if (CBN_NotaFiscal->isChecked()) {
        const QString nf = CBN_NotaFiscal->text();
        titulo(nf);
        titulo(nf + u" - "_s + Tr(u"Total"_s));
        titulo(nf + u" - "_s + Tr(u"Saldo"_s));
    }
    const QString conceito = Tr(u"Conceito"_s);
    const QString valorTx = Tr(u"Valor"_s);
    const QString taxaTx = Tr(u"Taxa"_s);
    // Three titles per checked slot, or five in mode "sim", matching the number of cells GrupoND
    // uses.
    for (int n = 1; n <= 14; ++n) {
        if (!CB_HouTx[size_t(n - 1)]->isChecked())
            continue;
        titulo(conceito + u" "_s + QString::number(n));
        titulo(valorTx + u" "_s + QString::number(n));
        titulo(u"Md"_s);
        if (sim) {
            titulo(taxaTx);
            titulo(local);
        }
    }
    // Titles are written for four open-ended groups, while a row writes one group per line of its
    // notice. A notice with six lines in mode "sim" therefore fills 30 columns, of which the first
    // 20 have titles.
    if (CB_New->isChecked())
        for (int k = 1; k <= 4; ++k) {
            titulo(u"New "_s + QString::number(k));
            titulo(valorTx + u" "_s + QString::number(k));
            titulo(u"Md"_s);
            if (sim) {
                titulo(taxaTx + u" "_s + QString::number(k));
                titulo(local);
            }
        }
    // The head's style runs one cell past its last text.
    s.range(4, 1, linhaTitulos, col + 1).setBold().setFontColor(QColor(0, 0, 255));
    // The rows go to the file as they are written; the columns are fitted
    // from the titles' row.
    s.fitFrom(linhaTitulos);

    // Each column's place in the pass, found once: a row reads a score of them.
    // A column the pass does not read has none (its option writes nothing).
    const auto coluna = [&](const QString& campo) { return q.fieldIndex(campo); };
    const int cFanta = coluna(u"Sv_ClienteFanta"_s), cClienteRef = coluna(u"Sv_ClienteRef"_s),
              cData = coluna(u"Sv_Data"_s), cRefMaster = coluna(u"Mat_RefMaster"_s),
              cRefHouse = coluna(u"Sv_Referencia"_s), cVencimento = coluna(u"Cob_Vencimento"_s),
              cNrDoc = coluna(u"Sv_NrConhecimento"_s), cEmissao = coluna(u"Cob_DataEmissao"_s),
              cNumero = coluna(u"Cob_Numero"_s), cValor = coluna(u"Cob_ValorTotal"_s), cSigla = coluna(u"Mo_Sigla"_s),
              cProcesso = coluna(u"Sv_Codigo"_s), cAviso = coluna(u"Cob_Codigo"_s);
    struct ColunasSlot {
        int nome, orig, md, taxa;
    };
    // Holds the checked slots alone, in slot order, so the row loop needs neither the checkboxes
    // nor any lookup by column name.
    std::vector<ColunasSlot> colunasSlots;
    for (int n = 1; n <= 14; ++n)
        if (CB_HouTx[size_t(n - 1)]->isChecked()) {
            const QStringList c = ColunasSlotND(n);
            colunasSlots.push_back({coluna(c[0]), coluna(c[1]), coluna(c[2]), coluna(c[3])});
        }

    const FormatosND fm;

    // One row per notice, in the list's order.
    int linha = linhaTitulos;
    // The rightmost column used so far. It starts at the last title and grows when a row's
    // open-ended lines run past it, so that the final fitting covers them.
    int ultima = col;
    int progresso = ProgressBar1->value();
    for (q.first(); !q.eof(); q.next()) {
        // Must stay ahead of the cell writing: the maps hold one batch, and a row of a new batch
        // would otherwise find no entries of its own.
        if (lotes.novo())
            leLote();
        ++linha;
        ProgressBar1->setValue(++progresso);
        col = 1;
        const auto texto = [&](int campo) {
            s.cell(linha, ++col).setExcelNumberFormat(fm.texto).setValue(q.field(campo).asString());
        };
        const auto data = [&](int campo) {
            excel::Range c = s.cell(linha, ++col);
            c.setHorizontalAlignment(kCentroND);
            DataOuNadaND(q.field(campo), c, fm);
        };
        if (cliente) {
            texto(cFanta);
            texto(cClienteRef);
        }
        if (dataServ)
            data(cData);
        if (refMaster)
            texto(cRefMaster);
        if (refHouse)
            texto(cRefHouse);
        if (vencto)
            data(cVencimento);
        if (nrDoc)
            texto(cNrDoc);
        if (cobranca) {
            data(cEmissao);
            texto(cNumero);
            // Unlike the charge groups, the notice's total is written even when it is zero.
            s.cell(linha, ++col).setExcelNumberFormat(fm.valor).setValue(q.field(cValor).asFloat());
            s.cell(linha, ++col).setHorizontalAlignment(kCentroND).setValue(q.field(cSigla).asString());
        }
        if (notaFiscal) {
            // A process with no entry in the batch gets three empty cells instead of being
            // skipped, which keeps the charge groups in their columns. The empty record is
            // declared before the reference so that it lives as long as the reference does.
            const auto n = notas.constFind(q.field(cProcesso).asInteger());
            const NotasND vazia;
            const NotasND& nf = n == notas.constEnd() ? vazia : *n;
            for (const QString* t : {&nf.numeros, &nf.totais, &nf.saldos})
                s.cell(linha, ++col).setExcelNumberFormat(fm.texto).setValue(*t);
        }
        for (const ColunasSlot& c : colunasSlots)
            GrupoND(s, linha, col, q.field(c.nome).asString(), q.field(c.orig).asFloat(),
                    siglas.value(q.field(c.md).asInteger()), q.field(c.taxa).asFloat(), sim, fm);
        // The open-ended lines come last because their number differs from notice to notice;
        // nothing to their right can be displaced.
        if (abertas)
            if (const auto l = novas.constFind(q.field(cAviso).asInteger()); l != novas.constEnd())
                for (const LinhaNovaND& nova : *l)
                    GrupoND(s, linha, col, nova.nome, nova.valor, siglas.value(nova.moeda), nova.taxa, sim, fm);
        ultima = std::max(ultima, col);
        // The row is given up once its cells are complete, and nothing below writes to it again.
        // This is what keeps a long period out of memory.
        s.release(linha);
    }
    // Without any notice the row range shrinks to the title row. The window title and filter text
    // in rows 1 and 2 are left out, so their length does not widen the first column.
    s.range(linhaTitulos, 1, std::max(linha, linhaTitulos), std::max(ultima, 1)).autoFitColumns();
    ProgressBar1->setValue(0);
}

// Registers the filter and the options screen under the names openScreen is given. The list needs
// no entry, as NovaLista creates it directly. The name "TF_NDEmitidaExcel" must match the one used
// in TF_NDEmitida::SB_ExcelClick.
void registraTelasNDEmitida()
{
    registerScreen<TF_NDEmitidaPre>("TF_NDEmitidaPre");
    registerScreen<TF_NDEmitidaExcel>("TF_NDEmitidaExcel");
}

/*
 * Lists client commissions, which S_ServComissao keeps side by side in four numbered column sets
 * (slots) per row, as one line per commission. Monta works in two steps on the session's
 * connection: EscreveSelecao copies the matching processes with all their slots into one temporary
 * table, and EscreveAchatamento unfolds that into a second table with one row per matching slot.
 * The filter form collects the choice, runs Monta and then shows the list over the second table
 * through the session's qyComiCli. The Excel options form, opened from the list, reads that table
 * again with a statement of its own. The tables are therefore left standing after a search and
 * replaced at the start of the next one.
 */
#include "reports/U_ComiCliRel.h"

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
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "periodo/RelatorioFrame.h"
#include "periodo/RelatorioPeriodo.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace comicli {

namespace {

// The column of slot n: Sc_DtPgto with 3 gives Sc_DtPgto3.
QString Slot(const QString& coluna, int n)
{
    return coluna + QString::number(n);
}

// The slot columns #Temp copies, per slot.
const char* const kColunasSlot[] = {"Sc_ValorOri", "Sc_MdOri", "Sc_Status", "Sc_DtPgto", "Sc_CliCod", "Sc_CliNome"};

// Five columns of the process and its commission row, then six for each of the four slots, 29 in
// all. EscreveSelecao uses this one text both as the insert's target and as its select list, which
// keeps the two in step.
QString ColunasTemp()
{
    QStringList c{u"Sv_Codigo"_s, u"Sv_CodMaster"_s, u"Sv_NrConhecimento"_s, u"Sv_Referencia"_s, u"Sc_CodServico"_s};
    for (int n = 1; n <= 4; ++n)
        for (const char* col : kColunasSlot)
            c << Slot(QLatin1String(col), n);
    return c.join(u", "_s);
}

// The status a slot must carry; NULL for "Branco" and "Todos".
QString SituacaoEscolhida(int situacao)
{
    return situacao == StandBy ? u"STAND BY"_s : situacao == Aprovado ? u"APROVADO"_s : QString();
}

// The tests of one slot, shared by the selection (any slot passes) and the
// flattening (this slot passes). `selecao` keeps the selection's own
// amount test ("<> 0"); the flattening lists only amounts above 0.
QStringList TestesSlot(const Escolha& e, int n, bool selecao)
{
    // For slot 2 of the selection, with the payment period, "Ambas" and "Aprovado", the result is:
    // Sc_ValorOri2 <> 0, Sc_DtPgto2 >= :DataI, Sc_DtPgto2 <= :DataF, Sc_Status2 = :ppSit. Both
    // callers join the parts with "and".
    const QString valor = Slot(u"Sc_ValorOri"_s, n);
    const QString pgto = Slot(u"Sc_DtPgto"_s, n);
    const QString status = Slot(u"Sc_Status"_s, n);
    // This test is there for any choice, so the joined text is never empty. An amount of -50
    // passes the selection but gives no line in the flattening.
    QStringList t{valor + (selecao ? u" <> 0"_s : u" > 0"_s)};
    // Open or paid is told by the slot's payment date against the empty date bound as :ppBr;
    // "Ambas" adds no test.
    if (e.pagamento == EmAberto)
        t << db::dateEmptySql(pgto, u"ppBr"_s);
    else if (e.pagamento == Pagas)
        t << db::dateSetSql(pgto, u"ppBr"_s);
    // Tested slot by slot: with slot 1 paid inside the period and slot 2 outside it, slot 1 alone
    // is listed.
    if (e.periodo == DataPagamento)
        t << pgto + u" >= :DataI"_s << pgto + u" <= :DataF"_s;
    if (e.situacao == StandBy || e.situacao == Aprovado)
        t << status + u" = :ppSit"_s;
    else if (e.situacao == Branco)
        t << u"("_s + status + u" IS NULL OR "_s + status + u" = '')"_s;
    // The one search item that concerns a slot. The items about the process itself are added once,
    // in EscreveSelecao.
    if (e.opcao == CliComissao)
        t << Slot(u"Sc_CliCod"_s, n) + u" = :pp1"_s;
    return t;
}

// Binds what the statement names: the selection names the kind, the
// period and the option always; the flattening names the payment date's
// test always and the period and the option only where a slot compares them.
void LigaValores(const Escolha& e, db::Query& q, bool selecao)
{
    // The flattening reads rows already narrowed to the kind, so it does not name :ppTp.
    if (selecao)
        q.paramByName(u"ppTp"_s).setAsString(e.tipo);
    if (!selecao || e.pagamento != Ambas)
        q.paramByName(u"ppBr"_s).setAsDate(db::emptyDate());
    if (selecao || e.periodo == DataPagamento) {
        q.paramByName(u"DataI"_s).setAsDate(e.de);
        q.paramByName(u"DataF"_s).setAsDate(e.ate);
    }
    // The same condition as in TestesSlot, which writes :ppSit; the two have to change together,
    // or the statement and its values no longer match.
    if (e.situacao == StandBy || e.situacao == Aprovado)
        q.paramByName(u"ppSit"_s).setAsString(SituacaoEscolhida(e.situacao));
    // An item about the process was settled when the processes were selected. The commission's
    // client is compared again in the flattening, because a row taken for its slot 2 may carry
    // another client in slot 3.
    if (selecao ? e.opcao != Todos : e.opcao == CliComissao) {
        // Codes are compared as codes; a typed reference or waybill as typed.
        if (e.opcao == RefCliente || e.opcao == Conhecimento)
            q.paramByName(u"pp1"_s).setAsString(e.texto);
        else
            q.paramByName(u"pp1"_s).setAsInteger(e.codigo);
    }
}

db::Query& Lista()
{
    return session().relat().qyComiCli;
}

} // namespace

const db::TableLayout& LayoutTemp()
{
    // The catalog must know this table; the pointer it returns is dereferenced as it comes.
    return *session().catalog().table(u"Temp"_s);
}

const db::TableLayout& LayoutComiCli()
{
    return *session().catalog().table(u"ComiCli"_s);
}

// Writes and binds the first statement without running it. The text grows in a fixed order: the
// source with its period, the slot tests, then the line of the search item. The later parts begin
// with "and", so the source must already have opened the where clause.
void EscreveSelecao(const Escolha& e, db::Query& q)
{
    q.close();
    const QString colunas = ColunasTemp();
    q.SQL = QStringList{u"INSERT INTO "_s + LayoutTemp().engineName() + u" ("_s + colunas + u")"_s,
                        u"SELECT "_s + colunas};
    if (e.periodo == DataProcesso) {
        // The houses of the period, found through the date index, lead; each
        // one's commission rows are read through their house index. On
        // PostgreSQL they come from a sub-select it cannot merge (OFFSET 0):
        // merged, the planner hashes a whole scan of the commissions against
        // a year's houses, which it costs lower. SQLite keeps the written
        // order of a CROSS JOIN and reads the same way.
        const bool pg = session().connection().engine() == db::Engine::PostgreSQL;
        q.SQL << u"from S_Servico"_s
              << (pg ? u"CROSS JOIN LATERAL (SELECT * from S_ServComissao where Sc_CodServico = Sv_Codigo OFFSET 0) c"_s
                     : u"CROSS JOIN S_ServComissao"_s)
              << u"where Sv_TipoParam = :ppTp"_s << u"and Sv_Data >= :DataI"_s << u"and Sv_Data <= :DataF"_s;
        // PostgreSQL has this condition inside its sub-select. Here it must stand in the where
        // clause, or each process would be paired with the commissions of all the others.
        if (!pg)
            q.SQL << u"and Sc_CodServico = Sv_Codigo"_s;
    } else {
        // The rows paid in the period, found through each slot's date index,
        // lead the join (CROSS JOIN keeps that order on SQLite).
        for (int n = 1; n <= 4; ++n) {
            // The parts are joined by UNION, which drops repeats. A commission row with slots 1
            // and 3 both paid in the period gives its code once; given twice, its process would be
            // copied twice and each commission listed twice.
            const QString pgto = Slot(u"Sc_DtPgto"_s, n);
            q.SQL << (n == 1 ? u"from (SELECT Sc_Codigo AS Pg_Comissao from S_ServComissao"_s
                             : u" UNION SELECT Sc_Codigo from S_ServComissao"_s)
                  << u"   where "_s + pgto + u" >= :DataI and "_s + pgto + u" <= :DataF"_s;
        }
        // The codes found so far say that some slot was paid in the period. Whether that same slot
        // also meets the other tests is decided by the slot groups added below.
        q.SQL << u") pagas"_s << u"CROSS JOIN S_ServComissao"_s << u"CROSS JOIN S_Servico"_s
              << u"where Sc_Codigo = Pg_Comissao"_s << u"and Sc_CodServico = Sv_Codigo"_s
              << u"and Sv_TipoParam = :ppTp"_s;
    }
    // A process passes when one of its slots passes every slot test.
    QStringList porSlot;
    // All tests of a group must hold on the same slot. With "Pagas" and "Aprovado", a process
    // whose slot 1 is approved but open and whose slot 2 is paid but on stand by does not pass.
    for (int n = 1; n <= 4; ++n)
        porSlot << u"("_s + TestesSlot(e, n, true).join(u" and "_s) + u")"_s;
    // The outer parentheses keep the "or" between slots from bypassing the kind and period
    // conditions before it.
    q.SQL << u"and ("_s + porSlot.join(u"\n  or "_s) + u")"_s;
    switch (e.opcao) {
    case CliProcesso: q.SQL << u"and Sv_ClienteCod = :pp1"_s; break;
    case Vendedor: q.SQL << u"and Sv_VendCod = :pp1"_s; break;
    case Customer: q.SQL << u"and Sv_CustCod = :pp1"_s; break;
    // The whole value, without wildcards, as the case-insensitive server compared it.
    case RefCliente: q.SQL << u"and UPPER(Sv_ClienteRef) = UPPER(:pp1)"_s; break;
    case Conhecimento: q.SQL << u"and UPPER(Sv_NrConhecimento) = UPPER(:pp1)"_s; break;
    default: break;
    }
    // Bound last, once the text with all its parameter names is complete.
    LigaValores(e, q, true);
}

// Reads the table the first statement filled, so it has to run after it. Each of the four selects
// takes one slot: a process with slots 1 and 3 passing gives two rows, numbered 1 and 3. The slot
// tests are repeated because the selection copied whole rows, including slots that did not pass.
void EscreveAchatamento(const Escolha& e, db::Query& q)
{
    q.close();
    q.SQL = QStringList{u"INSERT INTO "_s + LayoutComiCli().engineName()
                        + u" (Tp_CodServ, Tp_Slot, Tp_CodMaster, Tp_Valor, Tp_Moeda, Tp_Status, Tp_CC_Nome,"_s,
                        u" Tp_CC_Codi, Tp_Refer, Tp_Pgto, Tp_NrConhe)"_s};
    for (int n = 1; n <= 4; ++n) {
        const QString pgto = Slot(u"Sc_DtPgto"_s, n);
        // Nothing has to be weeded out between the parts, since the slot number already tells
        // their rows apart; a plain UNION would look for repeats to no purpose.
        if (n > 1)
            q.SQL << u"UNION ALL"_s;
        // These eleven values fill the insert's columns by position, so a change in one list needs
        // the same change in the other. The currency is joined from outside: a slot whose currency
        // is not found keeps its row, without a symbol. The CASE has no ELSE and so gives NULL for
        // an unpaid slot.
        q.SQL << u"SELECT Sc_CodServico, "_s + QString::number(n) + u", Sv_CodMaster, "_s + Slot(u"Sc_ValorOri"_s, n)
                     + u", Mo_Sigla, "_s + Slot(u"Sc_Status"_s, n) + u", "_s + Slot(u"Sc_CliNome"_s, n) + u", "_s
                     + Slot(u"Sc_CliCod"_s, n) + u", Sv_Referencia,"_s
              // An unpaid commission has no payment date.
              << u"  CASE WHEN "_s + db::dateSetSql(pgto, u"ppBr"_s) + u" THEN "_s + pgto
                     + u" END, Sv_NrConhecimento"_s
              << u"from "_s + LayoutTemp().engineName()
              << u"LEFT OUTER JOIN A_Moeda ON Mo_Codigo = "_s + Slot(u"Sc_MdOri"_s, n)
              << u"where "_s + TestesSlot(e, n, false).join(u" and "_s);
    }
    // On SQLite the rows go in in the list's order, so a walk of the list's
    // index (SqlOrdemLista) reads the table's pages one after another: in
    // the order of the slots, a year's rows are more than the temporary
    // table's cache holds and every row would be read from its file again.
    if (session().connection().engine() == db::Engine::SQLite)
        q.SQL << u"ORDER BY 1, 2"_s;
    LigaValores(e, q, false);
}

// Leaves qyComiCli closed and both temporary tables freshly filled for `e`. All of it runs on the
// session's connection, because a temporary table is seen just by the connection that made it.
void Monta(const Escolha& e)
{
    db::Connection& c = session().connection();
    // The list's query reads the table about to be dropped, so it is closed first.
    Lista().close();
    db::dropTempTable(c, LayoutComiCli());
    db::dropTempTable(c, LayoutTemp());
    db::createTempTable(c, LayoutComiCli());
    db::createTempTable(c, LayoutTemp());
    // One query object serves both statements, as each writer closes it and replaces its text. The
    // selection must have run before the flattening is executed.
    db::Query q;
    q.setConnection(&c);
    q.cachedUpdates = false;
    EscreveSelecao(e, q);
    q.execSql();
    EscreveAchatamento(e, q);
    q.execSql();
    // The index is created after the rows are in, so it is built once instead of being kept up
    // during the insert. For PostgreSQL the text is empty and nothing is run.
    const QString ordem = SqlOrdemLista(c.engine());
    if (!ordem.isEmpty())
        c.exec(ordem);
}

QString SqlOrdemLista(db::Engine engine)
{
    // The list of a temporary table is read on the session's connection,
    // whole: on SQLite every row would be sorted before the first one shows,
    // where the index gives them in order. PostgreSQL sends the whole result
    // to that connection either way, sorted by the server.
    if (engine != db::Engine::SQLite)
        return {};
    // The columns are those of OrdemLista, in the same order. If one changes without the other,
    // the index no longer gives the list's order.
    return u"CREATE INDEX ix_tmp_comicli_ordem ON "_s + LayoutComiCli().engineName() + u" (Tp_CodServ, Tp_Slot)"_s;
}

namespace {

// The list's order, which its export keeps.
const QString& OrdemLista()
{
    static const QString ordem = u"ORDER BY Tp_CodServ, Tp_Slot"_s;
    return ordem;
}

} // namespace

QStringList SqlLista()
{
    // No condition is needed: the table holds just what the last Monta let through.
    return {u"SELECT * from "_s + LayoutComiCli().engineName(), OrdemLista()};
}

QStringList SqlPlanilha()
{
    // MontaPlanilha finds these by name, so their order here is free, but each name it asks for
    // must be present.
    const QStringList colunas{u"Tp_Refer"_s,   u"Tp_Valor"_s,   u"Tp_Moeda"_s,   u"Tp_Status"_s,
                              u"Tp_Pgto"_s,    u"Tp_CC_Nome"_s, u"Tp_NrConhe"_s, u"ClFi_Bene1"_s,
                              u"ClFi_Bene2"_s, u"ClFi_Bene3"_s, u"ClFi_Bene4"_s};
    QStringList sql{u"SELECT "_s + colunas.join(u", "_s), u"from "_s + LayoutComiCli().engineName()};
    // A client's beneficiaries are those of its first financial row with a
    // code: each client's first code, found once for the registry (the
    // financial rows have no index by client; the engine indexes the few
    // figures per client it made), then that row by its key.
    sql << u"LEFT OUTER JOIN (SELECT ClFi_CodCli AS Bn_Cliente, MIN(ClFi_Codigo) AS Bn_Codigo from CliFinanceiro"_s
        << u"  where ClFi_Codigo > 0 GROUP BY ClFi_CodCli) primeiras ON Bn_Cliente = Tp_CC_Codi"_s
        << u"LEFT OUTER JOIN CliFinanceiro ON ClFi_Codigo = Bn_Codigo"_s;
    // Neither join changes the number of rows. A client with financial codes 7 and 12 is joined to
    // 7 alone, and a commission whose client has no financial row stays, with its beneficiaries
    // NULL.
    sql << OrdemLista();
    return sql;
}

} // namespace comicli

// ---------------------------------------------------------------- filter

TF_ComiCliRelPre::TF_ComiCliRelPre(QWidget* owner)
    : ui::Form(owner, "F_ComiCliRelPre", u"Relatório - Comissão Cliente"_s)
{
    // The process kind, which Filtro passes on to :ppTp. No method of this form fills it, so it
    // has to be set from outside before a search.
    Ed_Tipo = named(new QLineEdit(this), "Ed_Tipo");
    Ed_Tipo->hide();
    // The code the last lookup chose, held out of sight beside the name shown in Ed_Nome.
    Ed_Codi = named(new QLineEdit(this), "Ed_Codi");
    Ed_Codi->hide();
    GB_RO = named(new QGroupBox(this), "GB_RO");
    L_Tipo = named(new QLabel(GB_RO), "L_Tipo");
    L_Tipo->setAlignment(Qt::AlignCenter);
    (new QHBoxLayout(GB_RO))->addWidget(L_Tipo);

    // The item's index is compared with the constants in comicli, so the captions must keep the
    // constants' order. The same goes for the period, payment and situation groups below.
    RG_Pesquisa = new ui::RadioGroup(u"RG_Pesquisa"_s, u"Pesquisar por:"_s,
                                     {u"Cliente - Processo"_s, u"Cliente - Comissão"_s, u"Vendedor"_s, u"Customer"_s,
                                      u"Ref. Cliente"_s, u"Conhecimento"_s, u"Todos"_s},
                                     1, this);
    RG_Pesquisa->setItemIndex(comicli::Todos);
    GB_Nome = named(new QGroupBox(u"Todos"_s, this), "GB_Nome");
    Ed_Nome = named(new QLineEdit(Tr(u"TODOS"_s), GB_Nome), "Ed_Nome");
    Ed_Nome->setReadOnly(true);
    ui::forceUpperCase(Ed_Nome);
    SB_Chama = ui::textButton(GB_Nome, "SB_Chama", QString(), u"Escolhe parametro para esta Pesquisa"_s);
    SB_Chama->setEnabled(false);
    auto* nome = new QHBoxLayout(GB_Nome);
    nome->addWidget(Ed_Nome, 1);
    nome->addWidget(SB_Chama);

    RG_Periodo = new ui::RadioGroup(u"RG_Periodo"_s, u"Período"_s, {u"Data Processo"_s, u"Data Pagamento"_s}, 1, this);
    RG_Periodo->setItemIndex(comicli::DataProcesso);
    GB_Periodo = named(new QGroupBox(u"Período:"_s, this), "GB_Periodo");
    DateEdit1 = named(new ui::DateEdit(GB_Periodo), "DateEdit1");
    DateEdit2 = named(new ui::DateEdit(GB_Periodo), "DateEdit2");
    DateEdit1->clear();
    DateEdit2->clear();
    CheckBox1 = named(new QCheckBox(GB_Periodo), "CheckBox1");
    CheckBox2 = named(new QCheckBox(GB_Periodo), "CheckBox2");
    CheckBox3 = named(new QCheckBox(GB_Periodo), "CheckBox3");
    CheckBox4 = named(new QCheckBox(GB_Periodo), "CheckBox4");
    DispoePeriodo(GB_Periodo, u"De:"_s, DateEdit1, u"Até:"_s, DateEdit2, CheckBox1, CheckBox2, CheckBox3, CheckBox4);
    RG_ComiPgto = new ui::RadioGroup(u"RG_ComiPgto"_s, u"Comissões"_s, {u"em Aberto"_s, u"Pagas"_s, u"Ambas"_s}, 1, this);
    RG_ComiPgto->setItemIndex(comicli::Ambas);
    RG_Situacao = new ui::RadioGroup(u"RG_Situacao"_s, u"Situação"_s,
                                     {u"Stand By"_s, u"Aprovado"_s, u"Branco"_s, u"Todos"_s}, 1, this);
    RG_Situacao->setItemIndex(comicli::TodasSituacoes);
    RG_Ordenar = new ui::RadioGroup(u"RG_Ordenar"_s, u"Ordenar por:"_s,
                                    {u"Conhecimento"_s, u"Ref. Cliente"_s, u"Data Processo"_s, u"Cliente"_s}, 1, this);
    RG_Ordenar->setItemIndex(0);

    SB_Iniciar = named(new QPushButton(u"Iniciar Pesquisa"_s, this), "SB_Iniciar");
    SB_Iniciar->setToolTip(u"Inicia Relatório"_s);
    SB_Calendario = ui::textButton(this, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(this, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(GB_RO);
    esquerda->addWidget(RG_Pesquisa);
    auto* direita = new QVBoxLayout;
    direita->addWidget(GB_Nome);
    direita->addWidget(GB_Periodo);
    auto* grupos = new QHBoxLayout;
    grupos->addWidget(RG_Periodo);
    grupos->addWidget(RG_ComiPgto);
    grupos->addWidget(RG_Situacao);
    grupos->addWidget(RG_Ordenar);
    direita->addLayout(grupos);
    auto* corpo = new QHBoxLayout;
    corpo->addLayout(esquerda);
    corpo->addLayout(direita, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(SB_Iniciar);
    botoes->addWidget(ProgressBar1, 1);
    botoes->addWidget(SB_Calendario);
    botoes->addWidget(SB_Calculadora);
    botoes->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addLayout(corpo, 1);
    box->addLayout(botoes);

    LigaPeriodo(CheckBox1, CheckBox2, CheckBox3, CheckBox4, DateEdit1, DateEdit2);
    // Connected after the initial items were set, so building the form cannot set off
    // RG_PesquisaClick and its lookup.
    connect(RG_Pesquisa, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_PesquisaClick(); }));
    connect(RG_Periodo, &ui::RadioGroup::itemClicked, this, [this] { setFocus(); });
    connect(SB_Chama, &QToolButton::clicked, this, ui::guard([this] { SB_ChamaClick(); }));
    connect(SB_Iniciar, &QPushButton::clicked, this, ui::guard([this] { SB_IniciarClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { close(); });
    // Enter in the name runs the search.
    listKeys({Ed_Nome}, [this] { SB_IniciarClick(); });
    registerTexts();
}

TF_ComiCliRelPre::~TF_ComiCliRelPre()
{
    // The query belongs to the session and outlives this form.
    session().relat().qyComiCli.close();
}

void TF_ComiCliRelPre::FormShow()
{
    LegendasPeriodo(CheckBox1, CheckBox2, CheckBox3, CheckBox4);
    // SB_IniciarClick builds the list's title from this one, and the list passes its own on to the
    // Excel options form.
    setWindowTitle(Tr(u"Relatório"_s) + u" - "_s + Tr(u"Comissão"_s) + u" "_s + Tr(u"Cliente"_s));
    // The items made of several words, in the user's language.
    const QString cliente = Tr(u"Cliente"_s);
    // The texts alone change; the items keep their index, on which the rest of the form relies.
    RG_Pesquisa->item(comicli::CliProcesso)->setText(cliente + u" - "_s + Tr(u"Processo"_s));
    RG_Pesquisa->item(comicli::CliComissao)->setText(cliente + u" - "_s + Tr(u"Comissão"_s));
    RG_Periodo->item(comicli::DataProcesso)->setText(Tr(u"Data"_s) + u" "_s + Tr(u"Processo"_s));
    RG_Periodo->item(comicli::DataPagamento)->setText(Tr(u"Data"_s) + u" "_s + Tr(u"Pagamento"_s));
    RG_Ordenar->item(2)->setText(Tr(u"Data"_s) + u" "_s + Tr(u"Processo"_s));
    Ed_Nome->setFocus();
}

// Everything is first reset to empty, read-only and without lookup, and the chosen item then opens
// what it needs. Without the reset, a client's code could stay behind and be searched as a
// salesperson's.
void TF_ComiCliRelPre::RG_PesquisaClick()
{
    const int i = RG_Pesquisa->itemIndex();
    GB_Nome->setTitle(RG_Pesquisa->itemText(i));
    Ed_Nome->clear();
    Ed_Codi->clear();
    Ed_Nome->setReadOnly(true);
    SB_Chama->setEnabled(false);
    SB_Chama->setText(QString());
    switch (i) {
    // These four choose from a registry, and the lookup opens at once. If nothing is chosen there,
    // the name stays empty and SB_IniciarClick asks for it; SB_Chama opens the lookup again.
    case comicli::CliProcesso:
    case comicli::CliComissao:
    case comicli::Vendedor:
    case comicli::Customer:
        SB_Chama->setEnabled(true);
        // Both client items show the same caption. The comparison relies on their being the first
        // two constants.
        SB_Chama->setText(i <= comicli::CliComissao ? Tr(u"Cliente"_s) : RG_Pesquisa->itemText(i));
        SB_ChamaClick();
        break;
    case comicli::RefCliente:
    case comicli::Conhecimento:
        // These two are typed, so the field is opened for editing. No code goes with them:
        // LigaValores binds the text.
        Ed_Nome->setReadOnly(false);
        Ed_Nome->setFocus();
        break;
    default:
        Ed_Nome->setText(Tr(u"TODOS"_s));
        break;
    }
}

// Reached from the button and from RG_PesquisaClick. It also returns quietly for the items without
// a registry, before anything is cleared.
void TF_ComiCliRelPre::SB_ChamaClick()
{
    using relatorio::Cadastro;
    const int i = RG_Pesquisa->itemIndex();
    Cadastro cadastro = Cadastro::Nenhum;
    QString titulo = RG_Pesquisa->itemText(i);
    if (i == comicli::CliProcesso || i == comicli::CliComissao) {
        cadastro = Cadastro::Cliente;
        titulo = Tr(u"Cliente"_s);
    } else if (i == comicli::Vendedor) {
        cadastro = Cadastro::Vendedor;
    } else if (i == comicli::Customer) {
        cadastro = Cadastro::Usuario;
    } else {
        return;
    }
    // The earlier choice is dropped before the lookup opens, so that leaving it without a choice
    // cannot keep an old code under an empty name.
    Ed_Nome->clear();
    Ed_Codi->clear();
    Ed_Nome->setReadOnly(true);
    // The lookup delivers the code through a label, so a local one receives it; it is copied to
    // Ed_Codi when a choice was made.
    QLabel codigo;
    if (relatorio::EscolheCadastro(this, cadastro, titulo, &codigo, Ed_Nome))
        Ed_Codi->setText(codigo.text());
}

comicli::Escolha TF_ComiCliRelPre::Filtro() const
{
    comicli::Escolha e;
    e.tipo = Ed_Tipo->text();
    e.periodo = RG_Periodo->itemIndex();
    e.de = DateEdit1->value();
    e.ate = DateEdit2->value();
    e.pagamento = RG_ComiPgto->itemIndex();
    e.situacao = RG_Situacao->itemIndex();
    e.opcao = RG_Pesquisa->itemIndex();
    e.codigo = Ed_Codi->text().toInt();
    e.texto = Ed_Nome->text();
    return e;
}

void TF_ComiCliRelPre::SB_IniciarClick()
{
    setFocus();
    // A non-empty answer means the period did not pass, and the search ends here.
    if (!ValidaPeriodo(DateEdit1->dateText(), DateEdit2->dateText()).isEmpty())
        return;
    const int opcao = RG_Pesquisa->itemIndex();
    // Empty means a registry item without a choice or a reference not typed. The message names the
    // item, and the focus goes to the field.
    if (Ed_Nome->text().isEmpty()) {
        MD.execute(TF_Msg::caption(session().msg().Ms_NecEscolher) + u" "_s + RG_Pesquisa->itemText(opcao),
                   ui::mkInformation, PegaIdioma());
        Ed_Nome->setFocus();
        return;
    }
    const comicli::Escolha e = Filtro();
    // The tables are built before the list form exists, so a failure here leaves no list on the
    // screen.
    comicli::Monta(e);

    TF_ComiCliRel lista(this);
    const int pagamento = RG_ComiPgto->itemIndex();
    lista.setWindowTitle(windowTitle() + u" - "_s + RG_ComiPgto->itemText(pagamento));
    static const char* const kQuant[] = {"Aberto", "Paga", "Todas"};
    // The bound keeps the index inside the three entries: -1, no item chosen, would read "Aberto".
    lista.GB_Quant->setTitle(Tr(QString::fromUtf8(kQuant[qBound(0, pagamento, 2)])));
    lista.L_De->setText(DateEdit1->dateText());
    lista.L_Ate->setText(DateEdit2->dateText());
    lista.Label2->setText(RG_Periodo->itemText(RG_Periodo->itemIndex()));
    lista.Label3->setText(Tr(u"Pesquisa"_s) + u" "_s + RG_Pesquisa->itemText(opcao));

    db::Query& q = session().relat().qyComiCli;
    q.close();
    // The list's statement is set after Monta, which has just made the table it reads.
    q.SQL = comicli::SqlLista();
    // Declared after `lista`, so on leaving the query is closed before the list form is destroyed.
    const db::CloseOnExit fecha(q);
    relatorio::MostraResultado(q, MD, lista, lista.L_Qt, nullptr);
}

// ---------------------------------------------------------------- list

TF_ComiCliRel::TF_ComiCliRel(QWidget* owner) : ui::Form(owner, "F_ComiCliRel", u"Comissão Cliente"_s)
{
    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    // The query also reads Tp_CodMaster, which has no column here; SB_AbrirProcessoClick takes it
    // from the current row.
    DBGrid1->setColumns({ui::gridColumn(u"Tp_Refer"_s, u"House"_s, 90),
                         ui::gridColumn(u"Tp_Valor"_s, u"Valor"_s, 90, u"###,###,##0.00"_s),
                         ui::gridColumn(u"Tp_Moeda"_s, u"$"_s, 40),
                         ui::gridColumn(u"Tp_Status"_s, u"Status"_s, 80),
                         ui::gridColumn(u"Tp_Pgto"_s, u"Pagamento"_s, 80, u"dd/MM/yyyy"_s),
                         ui::gridColumn(u"Tp_CC_Nome"_s, u"Comissão"_s, 200),
                         ui::gridColumn(u"Tp_NrConhe"_s, u"Conhecimento"_s, 120)});
    DBGrid1->setDataSource(&session().relat().DS_ComiCli);
    Label3 = named(new QLabel(this), "Label3");
    Label2 = named(new QLabel(this), "Label2");
    Label4 = named(new QLabel(u"De:"_s, this), "Label4");
    L_De = named(new QLabel(this), "L_De");
    Label5 = named(new QLabel(u"Até:"_s, this), "Label5");
    L_Ate = named(new QLabel(this), "L_Ate");
    GB_Quant = named(new QGroupBox(this), "GB_Quant");
    L_Qt = named(new QLabel(GB_Quant), "L_Qt");
    L_Qt->setAlignment(Qt::AlignCenter);
    (new QHBoxLayout(GB_Quant))->addWidget(L_Qt);
    SB_AbrirProcesso = ui::textButton(this, "SB_AbrirProcesso", u"Book"_s, u"Visualizar"_s);
    SB_Excel = ui::textButton(this, "SB_Excel", u"Excel"_s, u"Excel"_s);
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);

    auto* textos = new QGridLayout;
    textos->addWidget(Label3, 0, 0, 1, 4);
    textos->addWidget(Label2, 1, 0, 1, 4);
    textos->addWidget(Label4, 2, 0);
    textos->addWidget(L_De, 2, 1);
    textos->addWidget(Label5, 2, 2);
    textos->addWidget(L_Ate, 2, 3);
    auto* rodape = new QHBoxLayout;
    rodape->addLayout(textos, 1);
    rodape->addWidget(GB_Quant);
    rodape->addWidget(SB_AbrirProcesso);
    rodape->addWidget(SB_Excel);
    rodape->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addWidget(DBGrid1, 1);
    box->addLayout(rodape);
    resize(820, 440);

    connect(SB_AbrirProcesso, &QToolButton::clicked, this, ui::guard([this] { SB_AbrirProcessoClick(); }));
    connect(SB_Excel, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { close(); });
    // Enter opens the master; Ctrl+Delete deletes no row of the list.
    listKeys({DBGrid1}, [this] { SB_AbrirProcessoClick(); });
    registerTexts();
}

TF_ComiCliRel::~TF_ComiCliRel()
{
    // The data source belongs to the session, while the grid is destroyed later, with the form's
    // children. Letting go of it here keeps the source from serving a grid that is going away.
    DBGrid1->setDataSource(nullptr);
}

void TF_ComiCliRel::FormShow()
{
    db::Query& q = session().relat().qyComiCli;
    // A closed query has no first row to go to.
    if (q.active())
        q.first();
}

void TF_ComiCliRel::SB_AbrirProcessoClick()
{
    const QVariant master = db::currentValue(session().relat().qyComiCli, u"Tp_CodMaster"_s);
    // Without a valid master code there is nothing to open and the click has no effect.
    if (!master.isValid())
        return;
    // The list keeps its row.
    relatorio::AbreMaster(this, master.toInt());
}

void TF_ComiCliRel::SB_ExcelClick()
{
    if (!relatorio::PermiteSaida())
        return;
    db::Query& q = session().relat().qyComiCli;
    const excel::ListExport solta({SB_Excel, nullptr, nullptr, &q, excel::RowAfter::First});
    q.first();
    // The pairs go by the widget names of TF_ComiCliRelExcel: this list's start date lands in its
    // Label5 and the end date in its Label6. L_Qt is more than a display there, since the export
    // takes its row count from it. The list is passed as the parent, through which that form finds
    // DBGrid1.
    openScreen(u"TF_ComiCliRelExcel"_s,
               {{u"Caption"_s, windowTitle() + u" - Excel"_s},
                {u"GB_Quant"_s, GB_Quant->title()},
                {u"L_Qt"_s, L_Qt->text()},
                {u"Label5"_s, L_De->text()},
                {u"Label6"_s, L_Ate->text()}},
               this);
}

// ---------------------------------------------------------------- Excel options

TF_ComiCliRelExcel::TF_ComiCliRelExcel(QWidget* owner)
    : ui::Form(owner, "F_ComiCliRelExcel", u"Comissão Cliente - Excel"_s)
{
    Label3 = named(new QLabel(u"De:"_s, this), "Label3");
    Label5 = named(new QLabel(this), "Label5");
    Label4 = named(new QLabel(u"Até:"_s, this), "Label4");
    Label6 = named(new QLabel(this), "Label6");
    GB_Quant = named(new QGroupBox(this), "GB_Quant");
    L_Qt = named(new QLabel(GB_Quant), "L_Qt");
    (new QHBoxLayout(GB_Quant))->addWidget(L_Qt);
    GroupBox2 = named(new QGroupBox(u"GERAL:"_s, this), "GroupBox2");
    CB_House = named(new QCheckBox(u"House"_s, GroupBox2), "CB_House");
    CB_Status = named(new QCheckBox(u"Status"_s, GroupBox2), "CB_Status");
    CB_Valor = named(new QCheckBox(u"Valor"_s, GroupBox2), "CB_Valor");
    CB_Paga = named(new QCheckBox(u"Pagamento"_s, GroupBox2), "CB_Paga");
    CB_Comi = named(new QCheckBox(u"Comissão"_s, GroupBox2), "CB_Comi");
    CB_Conhe = named(new QCheckBox(u"Conhecimento"_s, GroupBox2), "CB_Conhe");
    CB_Benef = named(new QCheckBox(u"Beneficiário"_s, GroupBox2), "CB_Benef");
    auto* caixas = new QGridLayout(GroupBox2);
    int i = 0;
    // Filled downwards, four to a column: CB_Benef has i = 6, so row 6 % 4 = 2 and column 6 / 4 =
    // 1.
    for (QCheckBox* c : {CB_House, CB_Status, CB_Valor, CB_Paga, CB_Comi, CB_Conhe, CB_Benef}) {
        caixas->addWidget(c, i % 4, i / 4);
        ++i;
    }
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);
    SB_Excel = ui::textButton(this, "SB_Excel", u"Excel"_s, u"Excel"_s);
    SB_Calendario = ui::textButton(this, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(this, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);

    auto* periodo = new QHBoxLayout;
    periodo->addWidget(Label3);
    periodo->addWidget(Label5);
    periodo->addWidget(Label4);
    periodo->addWidget(Label6);
    periodo->addStretch();
    periodo->addWidget(GB_Quant);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(ProgressBar1, 1);
    botoes->addWidget(SB_Excel);
    botoes->addWidget(SB_Calendario);
    botoes->addWidget(SB_Calculadora);
    botoes->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addLayout(periodo);
    box->addWidget(GroupBox2, 1);
    box->addLayout(botoes);

    connect(SB_Excel, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { close(); });
    registerTexts();
}

void TF_ComiCliRelExcel::SB_ExcelClick()
{
    if (!relatorio::PermiteSaida())
        return;
    db::Query& q = session().relat().qyComiCli;
    // The parent is the list that opened this form. Without one, or without a grid of that name,
    // `grid` is null and the export runs without it, as the list's own ListExport does.
    QWidget* lista = parentWidget();
    ui::DBGrid* grid = lista ? lista->findChild<ui::DBGrid*>(u"DBGrid1"_s) : nullptr;
    // However the export ends, the button, the grid and the bar come back
    // and the list is on its first row.
    excel::ListExport exporta({SB_Excel, ProgressBar1, grid, &q, excel::RowAfter::First});
    excel::writeOrSay(MD, [&] {
        // The label may show thousands with dots: "1.234" becomes 1234. The dots are removed from
        // a copy, so the label is unchanged, and a text that is no number counts as 0.
        exporta.countRows(L_Qt->text().remove(QLatin1Char('.')).toInt(), 0);
        // The rows go to the file as they are written.
        excel::Workbook book;
        book.stream(session().settings());
        MontaPlanilha(book.activeSheet());
        // Set after the save has returned, so an export that fails midway keeps the earlier value.
        ArquivoExcel = book.saveAndOpen(session().settings(), windowTitle());
    });
}

void TF_ComiCliRelExcel::MontaPlanilha(excel::Sheet& s)
{
    // The list's rows, in its order, reading only the columns the sheet
    // writes, by a statement of the export's own that joins each commission
    // client's beneficiaries: its rows stream, so nothing is held beside the
    // rows in hand, and the list keeps what it has read.
    db::Query q(&session().connection());
    q.cachedUpdates = false;
    // The loop below goes once from the first row to the last and never back.
    q.forwardOnly = true;
    q.readEveryRow();
    q.SQL = comicli::SqlPlanilha();
    q.open();
    const db::CloseOnExit fecha(q);
    s.cell(1, 1)
        .setValue(windowTitle() + u" - "_s + Label3->text() + u" "_s + Label5->text() + u"  "_s + Label4->text()
                  + u" "_s + Label6->text())
        .setBold()
        .setFontColorBgr(excel::kRed);

    // The titles, in the sheet's fixed order.
    s.cell(3, 1).setValue(u"."_s);
    // Column 1 holds the "." and the counter is raised before each title, so the first ticked box
    // lands in column 2. The amount takes two columns and the beneficiaries five; with all boxes
    // ticked the last is column 13, and with none the sheet has just the dots.
    int coluna = 1;
    const auto titulo = [&](const QString& t) { s.cell(3, ++coluna).setValue(t); };
    if (CB_House->isChecked())
        titulo(CB_House->text());
    if (CB_Valor->isChecked()) {
        titulo(CB_Valor->text());
        titulo(u"$"_s);
    }
    if (CB_Status->isChecked())
        titulo(CB_Status->text());
    if (CB_Paga->isChecked())
        titulo(CB_Paga->text());
    if (CB_Comi->isChecked())
        titulo(CB_Comi->text());
    if (CB_Conhe->isChecked())
        titulo(CB_Conhe->text());
    if (CB_Benef->isChecked())
        for (const QString& t : {u"."_s, u"# 1"_s, u"# 2"_s, u"# 3"_s, u"# 4"_s})
            titulo(t);
    s.range(3, 1, 3, coluna).setFontColorBgr(excel::kBlue).setBold();
    // The head's look before the first row leaves for the file.
    s.range(u"A3:Z3"_s).setFontColorBgr(excel::kBlue).setBold();
    s.fitFrom(3);

    // What a row writes, decided once: a year's rows ask the same of each.
    const bool house = CB_House->isChecked(), valor = CB_Valor->isChecked(), status = CB_Status->isChecked(),
               paga = CB_Paga->isChecked(), comi = CB_Comi->isChecked(), conhe = CB_Conhe->isChecked(),
               benef = CB_Benef->isChecked();
    // Columns are looked up by name once, after the query is open; the rows then read by index.
    const auto indice = [&](const QString& campo) { return q.fieldByName(campo).index(); };
    const int cRefer = indice(u"Tp_Refer"_s), cValor = indice(u"Tp_Valor"_s), cMoeda = indice(u"Tp_Moeda"_s),
              cStatus = indice(u"Tp_Status"_s), cPgto = indice(u"Tp_Pgto"_s), cNome = indice(u"Tp_CC_Nome"_s),
              cConhe = indice(u"Tp_NrConhe"_s);
    int cBenef[4] = {-1, -1, -1, -1};
    // n runs from 0 to 3 and the fields from ClFi_Bene1 to ClFi_Bene4.
    for (int n = 0; n < 4; ++n)
        cBenef[n] = indice(u"ClFi_Bene"_s + QString::number(n + 1));
    // The formats in the file's own form, converted once.
    const QString formatoTexto = u"@"_s;
    const QString formatoValor = excel::excelFormat(MascaraExcelDuasCasas());
    const QString ponto = u"."_s;

    // Row 3 holds the titles and the counter is raised first, so the data starts on row 4.
    int linha = 3;
    int progresso = ProgressBar1->value();
    for (q.first(); !q.eof(); q.next()) {
        ++linha;
        ProgressBar1->setValue(++progresso);
        s.cell(linha, 1).setValue(ponto);
        // Starts over in each row. The tests below must come in the order of the titles and move
        // as many columns, or values slip under the wrong heading.
        int col = 1;
        // Moves to the next column by itself, so it is called just for what is ticked.
        const auto texto = [&](int campo) {
            s.cell(linha, ++col).setExcelNumberFormat(formatoTexto).setValue(q.field(campo).asString());
        };
        if (house)
            texto(cRefer);
        if (valor) {
            // The amount is written as a number, not as text, so the sheet can calculate with it.
            s.cell(linha, ++col).setExcelNumberFormat(formatoValor).setValue(q.field(cValor).asFloat());
            texto(cMoeda);
        }
        if (status)
            texto(cStatus);
        if (paga) {
            const QDate pgto = q.field(cPgto).asDate();
            excel::Range c = s.cell(linha, ++col);
            c.setExcelNumberFormat(formatoTexto);
            // An unpaid commission comes with no date. Its cell stays empty under the text format,
            // but the column has been counted, so the later ones keep their place.
            if (db::dateSet(pgto))
                c.setValue(db::dateSetText(pgto));
        }
        if (comi)
            texto(cNome);
        if (conhe)
            texto(cConhe);
        if (benef) {
            // The dot answers the "." title in front of the four beneficiaries.
            s.cell(linha, ++col).setValue(ponto);
            for (int n = 0; n < 4; ++n) {
                ++col;
                const QString nome = q.field(cBenef[n]).asString();
                // A client without beneficiaries gives empty names, which leave the cell
                // unwritten; the column was already counted.
                if (!nome.isEmpty())
                    s.cell(linha, col).setValue(nome);
            }
        }
        // Comes after the row's last cell, because a released row may already have gone to the
        // file.
        s.release(linha);
    }
    // Columns 1 to 26 are the A to Z styled in the head. The rows start at the titles, which
    // leaves the long caption in A1 out of the widths.
    s.autoFit(1, 26, 3, linha + 1);
}

void registraTelasComiCli()
{
    // The options form must be registered because the list opens it by name. The list itself is
    // created directly in SB_IniciarClick and needs no entry.
    registerScreen<TF_ComiCliRelPre>("TF_ComiCliRelPre");
    registerScreen<TF_ComiCliRelExcel>("TF_ComiCliRelExcel");
}

/*
 * Collects the criteria of the invoice report, turns them into one SQL statement and shows the
 * hits in a modal list. The widgets hold the criteria; Filtro() copies them into a
 * FiltroInvoiceRelat, from which MontaPesquisaInvoiceRelat writes the query and PreencheRotulos
 * the headings of the list, so both describe the same search. RG_FiltroClick and
 * RG_DataPesquisaClick keep the other options in step with the kind of search chosen. The result
 * lives in the session's qyInvRelat, which is open while the list is shown and closed afterwards.
 */
#include "invoices/U_InvoiceRelatPre.h"

#include "calendar/U_Periodo.h"
#include "invoices/LiquidacaoInvoice.h"
#include "data/U_DM_Inv.h"
#include "invoices/U_InvoiceRelatProcura.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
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
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

// Indexed by the radio item, so the order of these tables must follow the items built in the
// constructor. Item 0 means no filter; its null entry is not read, because the caller tests for an
// index above 0 first.
const char* const kTiposAInvRelat[] = {nullptr, "Expo", "Impo", "Agente"};
const char* const kTiposBInvRelat[] = {nullptr, "truck", "serv", "desp"};
const char* const kTiposCInvRelat[] = {nullptr, "Emitida", "Recebida"};
// Each ends with the invoice's key, so invoices tied in the order come alike
// in the list and in its export.
const char* const kOrdensInvRelat[] = {"Order By Inv_NumeroInvoice, Inv_Codigo", "Order By Inv_DataInvoice, Inv_Codigo",
                                       "Order By Inv_AgenteNome, Inv_Codigo", "Order By Ipg_DtPagamento, Inv_Codigo"};
// Every status but "REPROVADO", for "Não Reprov." (NULL besides).
const char* const kNaoReprovadosInvRelat[] = {"PROFIT", "", "APROVADO", "STANDY BY", "STAND BY", "BACEN", "PROVISÃO"};
// The one-value status items: Reprovado, Bacen, Provisão, Profit.
QString statusUnicoInvRelat(int status)
{
    switch (status) {
    case FiltroInvoiceRelat::Reprovado: return u"REPROVADO"_s;
    case FiltroInvoiceRelat::Bacen: return u"BACEN"_s;
    case FiltroInvoiceRelat::Provisao: return u"PROVISÃO"_s;
    case FiltroInvoiceRelat::Profit: return u"PROFIT"_s;
    // Empty stands for no single value; MontaPesquisaInvoiceRelat then adds no status line.
    default: return {};
    }
}

} // namespace

// Writes the whole statement into q and binds its parameters, but leaves q closed: the caller
// opens it. Each criterion adds its own lines, and a value outside its known range adds none,
// which means no restriction.
void MontaPesquisaInvoiceRelat(const FiltroInvoiceRelat& f, db::Query& q)
{
    q.close();
    // Outer joins keep invoices that have no settlement, master, agent or currency row; their
    // joined columns are then NULL.
    q.SQL = QStringList{u"SELECT * from S_Invoice"_s, u"LEFT OUTER JOIN S_InvoicePgto ON Inv_CodPgto = Ipg_Codigo"_s,
                        u"LEFT OUTER JOIN S_TruckMaster ON Inv_CodMaster = Mat_Codigo"_s,
                        u"LEFT OUTER JOIN Agente ON Inv_AgenteCod = Ag_Codigo"_s,
                        u"LEFT OUTER JOIN A_Moeda ON Inv_Moeda = Mo_Codigo"_s};
    // Most values wait here under their parameter names and are bound in the loop at the end. The
    // typed prefixes are the exception and bind themselves.
    QList<std::pair<QString, QVariant>> valores;
    const auto liga = [&valores](const QString& nome, const QVariant& v) { valores.append({nome, v}); };

    if (f.tipoA > 0 && f.tipoA < 4) {
        q.SQL << u"where Inv_TipoImExAg = :ppA"_s;
        liga(u"ppA"_s, QString::fromUtf8(kTiposAInvRelat[f.tipoA]));
    } else {
        // A where has to stand here in either case, since the later criteria all begin with "and".
        q.SQL << u"where Inv_Codigo > 0"_s;
    }
    if (f.tipoB > 0 && f.tipoB < 4) {
        q.SQL << u"and Inv_TipoMasHou = :ppB"_s;
        liga(u"ppB"_s, QString::fromUtf8(kTiposBInvRelat[f.tipoB]));
    }
    if (f.tipoC > 0 && f.tipoC < 3) {
        q.SQL << u"and Inv_TipoRecEmi = :ppC"_s;
        liga(u"ppC"_s, QString::fromUtf8(kTiposCInvRelat[f.tipoC]));
    }
    // Item 0 asks for the dollar flag and item 1 for the euro flag of the joined currency; any
    // other item takes all currencies. An invoice without a currency row has NULL flags and drops
    // out under either filter.
    if (f.moeda == 0 || f.moeda == 1) {
        q.SQL << (f.moeda == 0 ? u"and Mo_Dolar = :ppMD"_s : u"and Mo_Euro = :ppMD"_s);
        liga(u"ppMD"_s, true);
    }
    // 1 is debit and 2 credit; anything else leaves both kinds in.
    if (f.nota == 1) {
        q.SQL << u"and Inv_DebCre = :ppDeb"_s;
        liga(u"ppDeb"_s, u"DEBIT"_s);
    } else if (f.nota == 2) {
        q.SQL << u"and Inv_DebCre = :ppCre"_s;
        liga(u"ppCre"_s, u"CREDIT"_s);
    }
    switch (f.status) {
    case FiltroInvoiceRelat::Aprovado:
    case FiltroInvoiceRelat::StandBy: {
        // These two statuses take their SQL lines and values from the liquidacao helpers, so their
        // parameter names must not clash with the pp names used here.
        const liquidacao::LinhasStatus linhas = f.status == FiltroInvoiceRelat::Aprovado
            ? liquidacao::StatusAprovado()
            : liquidacao::StatusStandBy();
        q.SQL << linhas.sql;
        for (const auto& [nome, valor] : linhas.valores)
            liga(nome, valor);
        break;
    }
    case FiltroInvoiceRelat::NaoReprovado: {
        // Gives "and (Inv_StatusTipo is null or Inv_StatusTipo = :ppNR1 ... or Inv_StatusTipo =
        // :ppNR7)". NULL needs its own test because no equality matches it. The brackets keep the
        // "or" terms from undoing the other criteria.
        q.SQL << u"and (Inv_StatusTipo is null"_s;
        int n = 0;
        // One numbered parameter for each listed status. A status missing from the list is left
        // out of the result, so a new one has to be added there.
        for (const char* s : kNaoReprovadosInvRelat) {
            const QString p = u"ppNR"_s + QString::number(++n);
            q.SQL << u"or   Inv_StatusTipo = :"_s + p;
            liga(p, QString::fromUtf8(s));
        }
        // The bracket is joined to the last line because the number of terms follows the table.
        q.SQL.last() += u")"_s;
        break;
    }
    default:
        if (!statusUnicoInvRelat(f.status).isEmpty()) {
            q.SQL << u"and Inv_StatusTipo = :ppST"_s;
            liga(u"ppST"_s, statusUnicoInvRelat(f.status));
        }
        break;
    }
    switch (f.filtro) {
    // The one search without a period: the date lines further down are skipped for it, while the
    // type, note, status and currency criteria still apply.
    case FiltroInvoiceRelat::Numero: {
        // The typed start of a number; "%" and "_" work as wildcards.
        const db::TypedPrefix numero = db::typedPrefix(q, u"Inv_NumeroInvoice"_s, u"ppNum"_s, f.texto);
        q.SQL << u"and "_s + numero.condition;
        // The range is optional, and when present it narrows the search together with the
        // condition.
        if (!numero.range.isEmpty())
            q.SQL << numero.range;
        numero.bind(q);
        break;
    }
    case FiltroInvoiceRelat::AgenteInvoice:
        // f.agente is the key put into EdCod by the agent picker, not the name the user sees.
        q.SQL << u"and Inv_AgenteCod = :ppAg"_s;
        liga(u"ppAg"_s, f.agente);
        break;
    case FiltroInvoiceRelat::Statement:
        // Every agent that reports to the financial agent, itself included.
        q.SQL << u"and Inv_AgenteCod in (SELECT Ag_Codigo from Agente"_s << u"where Ag_AgMasterCod = :ppAg)"_s;
        liga(u"ppAg"_s, f.agente);
        break;
    case FiltroInvoiceRelat::Sigla: {
        const db::TypedPrefix sigla = db::typedPrefix(q, u"Ag_Sigla"_s, u"ppSg"_s, f.texto);
        // The short code belongs to the agent, so it is matched in a subselect on Agente that
        // yields the keys of the agents to take.
        q.SQL << u"and Inv_AgenteCod in (SELECT Ag_Codigo from Agente"_s << u"where "_s + sigla.condition + u")"_s;
        sigla.bind(q);
        break;
    }
    // The search by period adds nothing here; its dates are handled below with those of the agent
    // searches.
    default:
        break;
    }
    if (f.situacao == FiltroInvoiceRelat::Aberta) {
        // An open invoice may also have no Inv_PgtoNome at all, and "=" does not match NULL. The
        // three cases are bracketed so that they count as one criterion.
        q.SQL << u"and (Inv_PgtoNome = :ppAbe1"_s << u"  or Inv_PgtoNome = :ppAbe2"_s << u"  or Inv_PgtoNome is NULL)"_s;
        liga(u"ppAbe1"_s, u"Aberta Total"_s);
        liga(u"ppAbe2"_s, QString(u""_s));
    } else if (f.situacao == FiltroInvoiceRelat::Liquidada) {
        q.SQL << u"and Inv_PgtoNome = :ppLiq2"_s;
        liga(u"ppLiq2"_s, u"Liquidada Total"_s);
    }
    // Both ends belong to the period. By settlement date, invoices without a settlement fall out
    // by themselves, as their Ipg_DtPagamento is NULL from the outer join.
    if (f.filtro != FiltroInvoiceRelat::Numero) {
        if (f.data == FiltroInvoiceRelat::Liquidacao)
            q.SQL << u"and Ipg_DtPagamento >= :ppInicio"_s << u"and Ipg_DtPagamento <= :ppFim"_s;
        else
            q.SQL << u"and Inv_DataInvoice >= :ppInicio"_s << u"and Inv_DataInvoice <= :ppFim"_s;
        liga(u"ppInicio"_s, f.de);
        liga(u"ppFim"_s, f.ate);
    }
    // The clamp keeps the index inside the four orders: with nothing chosen, -1 becomes 0 and the
    // list goes by number. The order has to be the last line of the statement.
    q.SQL << QString::fromUtf8(kOrdensInvRelat[qBound(0, f.ordem, 3)]);
    // The type inside the variant picks the setter: date, bool and int have their own, and the
    // rest goes in as text. A new criterion must therefore hand liga a value of the type its
    // column needs.
    for (const auto& [nome, v] : valores) {
        if (v.typeId() == QMetaType::QDate)
            q.paramByName(nome).setAsDate(v.toDate());
        else if (v.typeId() == QMetaType::Bool)
            q.paramByName(nome).setAsBoolean(v.toBool());
        else if (v.typeId() == QMetaType::Int)
            q.paramByName(nome).setAsInteger(v.toInt());
        else
            q.paramByName(nome).setAsString(v.toString());
    }
}

// Builds the criteria in their starting state: a search by period over all invoices, by issue
// date, in any currency, ordered by invoice date. The item order of the radio groups matters, as
// Filtro() passes the bare indexes on.
TF_InvoiceRelatPre::TF_InvoiceRelatPre(QWidget* owner)
    : ui::Form(owner, "F_InvoiceRelatPre", u"Relatório - Invoice"_s)
{
    // Hidden carrier of the chosen agent's key; Edit1 shows the matching name.
    EdCod = named(new QLineEdit(this), "EdCod");
    EdCod->hide();

    RG_Filtro = new ui::RadioGroup(u"RG_Filtro"_s, u"Filtro:"_s,
                                   {u"Número da Invoice"_s, u"Período"_s, u"Agente Invoice"_s,
                                    u"Agente Financeiro (Statement)"_s, u"Agente Financeiro (Sigla)"_s},
                                   1, this);
    // The typed field starts read only and its search button off, the same state RG_FiltroClick
    // sets for this item.
    RG_Filtro->setItemIndex(FiltroInvoiceRelat::Periodo);

    GB_Periodo = named(new QGroupBox(u"Período:"_s, this), "GB_Periodo");
    DateEdit1 = named(new ui::DateEdit(GB_Periodo), "DateEdit1");
    DateEdit2 = named(new ui::DateEdit(GB_Periodo), "DateEdit2");
    CheckBox1 = named(new QCheckBox(GB_Periodo), "CheckBox1");
    CheckBox2 = named(new QCheckBox(GB_Periodo), "CheckBox2");
    CheckBox3 = named(new QCheckBox(GB_Periodo), "CheckBox3");
    CheckBox4 = named(new QCheckBox(GB_Periodo), "CheckBox4");
    DispoePeriodo(GB_Periodo, u"De"_s, DateEdit1, u"Até"_s, DateEdit2, CheckBox1, CheckBox2, CheckBox3, CheckBox4);
    SB_Calendario = ui::textButton(this, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);

    GB_Pesq = named(new QGroupBox(u"Período"_s, this), "GB_Pesq");
    Edit1 = named(new QLineEdit(GB_Pesq), "Edit1");
    Edit1->setReadOnly(true);
    SB_Pesq = ui::textButton(GB_Pesq, "SB_Pesq", u"..."_s, QString());
    SB_Pesq->setEnabled(false);
    auto* lp = new QHBoxLayout(GB_Pesq);
    lp->addWidget(Edit1, 1);
    lp->addWidget(SB_Pesq);

    auto* gbInv = named(new QGroupBox(u"Invoice:"_s, this), "GB_Invoice");
    RG_TipoA = new ui::RadioGroup(u"RG_TipoA"_s, QString(), {u"Todos"_s, u"Expo"_s, u"Impo"_s, u"Agente"_s}, 1, gbInv);
    RG_TipoB = new ui::RadioGroup(u"RG_TipoB"_s, QString(), {u"Todos"_s, u"Truck"_s, u"Serviço"_s, u"Despacho"_s}, 1,
                                  gbInv);
    RG_TipoC = new ui::RadioGroup(u"RG_TipoC"_s, QString(), {u"Ambos"_s, u"Emitida"_s, u"Recebida"_s}, 1, gbInv);
    RG_Nota = new ui::RadioGroup(u"RG_Nota"_s, QString(), {u"ALL"_s, u"DEBIT"_s, u"CREDIT"_s}, 1, gbInv);
    for (ui::RadioGroup* g : {RG_TipoA, RG_TipoB, RG_TipoC, RG_Nota})
        g->setItemIndex(0);
    auto* li = new QHBoxLayout(gbInv);
    for (ui::RadioGroup* g : {RG_TipoA, RG_TipoB, RG_TipoC, RG_Nota})
        li->addWidget(g);

    RG_Status = new ui::RadioGroup(u"RG_Status"_s, u"Status:"_s,
                                   {u"Todos"_s, u"Aprovado"_s, u"Reprovado"_s, u"Stand By"_s, u"Bacen"_s,
                                    u"Provisão"_s, u"Profit"_s, u"Não Reprov."_s},
                                   2, this);
    RG_Status->setItemIndex(0);
    RG_DataPesquisa = new ui::RadioGroup(u"RG_DataPesquisa"_s, u"Data - Pesquisa"_s,
                                         {u"Emissão"_s, u"Liquidação"_s}, 1, this);
    RG_DataPesquisa->setItemIndex(FiltroInvoiceRelat::Emissao);
    RG_Situacao = new ui::RadioGroup(u"RG_Situacao"_s, u"Situação:"_s,
                                     {u"Aberta Total"_s, u"Liquidada Total"_s, u"Todas  Invoices"_s}, 1, this);
    RG_Situacao->setItemIndex(FiltroInvoiceRelat::Todas);
    RG_Moeda = new ui::RadioGroup(u"RG_Moeda"_s, u"Moeda:"_s, {u"Dolar"_s, u"Euro"_s, u"Todas"_s}, 1, this);
    // Item 2 is "Todas", for which no currency line is added to the query.
    RG_Moeda->setItemIndex(2);
    RG_Ordenar = new ui::RadioGroup(u"RG_Ordenar"_s, u"Ordenar por:"_s,
                                    {u"Nr. Invoice"_s, u"Data Invoice"_s, u"Agente"_s, u"Data Liquidação"_s}, 1, this);
    RG_Ordenar->setItemIndex(1);

    SB_Procura = named(new QPushButton(u"Iniciar Pesquisa"_s, this), "SB_Procura");
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);

    auto* g = new QGridLayout;
    g->addWidget(RG_Filtro, 0, 0, 2, 1);
    g->addWidget(GB_Periodo, 0, 1);
    g->addWidget(GB_Pesq, 1, 1);
    g->addWidget(gbInv, 2, 0, 1, 2);
    auto* opcoes = new QHBoxLayout;
    for (ui::RadioGroup* r : {RG_Status, RG_DataPesquisa, RG_Situacao, RG_Moeda, RG_Ordenar})
        opcoes->addWidget(r);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(SB_Procura);
    botoes->addStretch();
    botoes->addWidget(SB_Calendario);
    botoes->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addLayout(g);
    box->addLayout(opcoes);
    box->addLayout(botoes);
    box->addWidget(EdCod);

    LigaPeriodo(CheckBox1, CheckBox2, CheckBox3, CheckBox4, DateEdit1, DateEdit2);
    // The handlers run under ui::guard because they can open windows and queries, and those may
    // throw.
    connect(RG_Filtro, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_FiltroClick(); }));
    connect(RG_DataPesquisa, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_DataPesquisaClick(); }));
    connect(SB_Pesq, &QToolButton::clicked, this, ui::guard([this] { SB_PesqClick(); }));
    connect(SB_Procura, &QPushButton::clicked, this, ui::guard([this] { SB_ProcuraClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { SB_FecharClick(); });
    registerTexts();
}

TF_InvoiceRelatPre::~TF_InvoiceRelatPre()
{
    // Closes the shared result in case it is still open, guarded because an exception must not
    // leave a destructor.
    ui::runGuarded([] { session().inv().qyInvRelat.close(); });
}

// Puts together the captions that are made of several translated parts, and sets the starting
// state of RG_TipoA.
void TF_InvoiceRelatPre::FormShow()
{
    LegendasPeriodo(CheckBox1, CheckBox2, CheckBox3, CheckBox4);
    const QString financeiro = Tr(u"Agente Financeiro"_s);
    RG_Filtro->item(FiltroInvoiceRelat::AgenteInvoice)->setText(Tr(u"Agente"_s) + u" "_s + Tr(u"Invoice"_s));
    RG_Filtro->item(FiltroInvoiceRelat::Statement)->setText(financeiro + u" (Statement)"_s);
    RG_Filtro->item(FiltroInvoiceRelat::Sigla)->setText(financeiro + u" ("_s + Tr(u"Sigla"_s) + u")"_s);
    RG_DataPesquisa->setTitle(Tr(u"Data"_s) + u" - "_s + Tr(u"Pesquisa"_s));
    RG_Situacao->item(FiltroInvoiceRelat::Aberta)->setText(Tr(u"Aberta"_s) + u" "_s + Tr(u"Total"_s));
    RG_Situacao->item(FiltroInvoiceRelat::Liquidada)->setText(Tr(u"Liquidada"_s) + u" "_s + Tr(u"Total"_s));
    RG_Situacao->item(FiltroInvoiceRelat::Todas)->setText(Tr(u"Todas"_s) + u"  Invoices"_s);
    RG_TipoA->setItemIndex(0);
    // Starts locked on its first item. It opens when the user clicks a search other than by
    // number, or the issue date in RG_DataPesquisa.
    RG_TipoA->setEnabled(false);
}

// Fits the form to the kind of search chosen. The text and the agent key of the former kind are
// always dropped, so they can't slip into the new search.
void TF_InvoiceRelatPre::RG_FiltroClick()
{
    const int filtro = RG_Filtro->itemIndex();
    const bool opcoes = filtro != FiltroInvoiceRelat::Numero;
    for (QWidget* w : std::initializer_list<QWidget*>{RG_TipoA, RG_TipoB, RG_TipoC, RG_Nota, RG_Status, RG_Situacao,
                                                      DateEdit1, DateEdit2, CheckBox1, CheckBox2, CheckBox3,
                                                      CheckBox4})
        w->setEnabled(opcoes);
    if (!opcoes) {
        // Switching the groups off is not enough: Filtro() reads disabled groups as well, so a
        // status chosen earlier would still narrow the search by number. RG_Moeda and RG_Ordenar
        // are left as they are and stay in force.
        for (ui::RadioGroup* g : {RG_TipoA, RG_TipoB, RG_TipoC, RG_Nota, RG_Status})
            g->setItemIndex(0);
        RG_Situacao->setItemIndex(FiltroInvoiceRelat::Todas);
        DateEdit1->clear();
        DateEdit2->clear();
    }
    Edit1->clear();
    // Undoes the limits of the short code search. Without this its maximum of 3 would remain, and
    // a number such as 12345 could not be typed after it. 32767 is the default of QLineEdit.
    Edit1->setMaxLength(32767);
    Edit1->setValidator(nullptr);
    SB_Pesq->setEnabled(false);
    EdCod->clear();
    // The title also serves SB_ProcuraClick, which quotes it when the field is empty.
    GB_Pesq->setTitle(RG_Filtro->itemText(filtro));
    switch (filtro) {
    case FiltroInvoiceRelat::Numero:
        Edit1->setReadOnly(false);
        break;
    case FiltroInvoiceRelat::AgenteInvoice:
    case FiltroInvoiceRelat::Statement:
        // An agent can't be typed, just picked, so that EdCod and Edit1 stay a pair. The picker
        // opens at once; SB_Pesq opens it again later.
        Edit1->setReadOnly(true);
        SB_Pesq->setEnabled(true);
        ChamaAgente(filtro == FiltroInvoiceRelat::AgenteInvoice ? RG_Filtro->itemText(filtro)
                                                                : Tr(u"Agente Financeiro"_s));
        break;
    case FiltroInvoiceRelat::Sigla:
        Edit1->setReadOnly(false);
        // Three characters at most, in upper case; fewer will do, since the query matches the
        // start of the code.
        Edit1->setMaxLength(3);
        ui::forceUpperCase(Edit1);
        break;
    default:
        Edit1->setReadOnly(true);
        break;
    }
}

// Opens the agent picker, for financial agents under the statement search and for agents in
// general otherwise. The kind follows RG_Filtro, while titulo is just the caption.
void TF_InvoiceRelatPre::ChamaAgente(const QString& titulo)
{
    const bool financeiro = RG_Filtro->itemIndex() == FiltroInvoiceRelat::Statement;
    // Inactive agents are offered too: the report covers their old invoices.
    ChamaPre(
        this, titulo, financeiro ? u"agfinanc"_s : u"agente"_s,
        [this](db::Query& q) {
            // Key and name are set together: the query goes by the key, the empty check in
            // SB_ProcuraClick by the name.
            EdCod->setText(QString::number(q.fieldByName(u"Ag_Codigo"_s).asInteger()));
            Edit1->setText(q.fieldByName(u"Ag_Fanta"_s).asString());
        },
        u"relatorio"_s);
}

// Picks another agent without changing the kind of search. It does nothing for the other kinds,
// for which RG_FiltroClick keeps the button off.
void TF_InvoiceRelatPre::SB_PesqClick()
{
    const int filtro = RG_Filtro->itemIndex();
    if (filtro == FiltroInvoiceRelat::AgenteInvoice)
        ChamaAgente(Tr(u"Agente"_s) + u" "_s + Tr(u"Processo"_s));
    else if (filtro == FiltroInvoiceRelat::Statement)
        ChamaAgente(Tr(u"Agente Financeiro"_s));
}

void TF_InvoiceRelatPre::RG_DataPesquisaClick()
{
    if (RG_DataPesquisa->itemIndex() == FiltroInvoiceRelat::Emissao) {
        RG_TipoA->setEnabled(true);
        RG_Situacao->setEnabled(true);
    } else {
        // A period of settlement dates finds settled invoices alone, so asking for open ones
        // besides would find nothing; the choice is put back to all and locked.
        RG_Situacao->setItemIndex(FiltroInvoiceRelat::Todas);
        RG_Situacao->setEnabled(false);
    }
}

// Takes a copy of the criteria as they stand, disabled widgets included. It checks nothing:
// SB_ProcuraClick has to do that before.
FiltroInvoiceRelat TF_InvoiceRelatPre::Filtro() const
{
    FiltroInvoiceRelat f;
    // With no item chosen the index is -1, which the clamp turns into 0, the first item.
    f.filtro = qBound(0, RG_Filtro->itemIndex(), int(FiltroInvoiceRelat::Sigla));
    f.texto = Edit1->text();
    // An empty EdCod gives 0; the key is used by the two agent searches alone.
    f.agente = EdCod->text().toInt();
    f.de = DateEdit1->value();
    f.ate = DateEdit2->value();
    f.tipoA = RG_TipoA->itemIndex();
    f.tipoB = RG_TipoB->itemIndex();
    f.tipoC = RG_TipoC->itemIndex();
    f.moeda = RG_Moeda->itemIndex();
    f.nota = RG_Nota->itemIndex();
    f.status = RG_Status->itemIndex();
    f.situacao = RG_Situacao->itemIndex();
    f.data = RG_DataPesquisa->itemIndex();
    f.ordem = RG_Ordenar->itemIndex();
    return f;
}

// Describes the search in the headings of the list. It reads the criteria through Filtro() again,
// so the widgets must not change between the query being built and this call.
void TF_InvoiceRelatPre::PreencheRotulos(TF_InvoiceRelatProcura& l) const
{
    const FiltroInvoiceRelat f = Filtro();
    // qMax guards against -1, the index of a group without a choice. The parts are then chained:
    // "Expo", truck and issued give "Expo - Truck - Emitida" before translation.
    QString tipo = RG_TipoA->itemText(qMax(0, f.tipoA));
    switch (f.tipoB) {
    case 1: tipo += u" - Truck"_s; break;
    case 2: tipo += u" - "_s + Tr(u"Serviço"_s); break;
    case 3: tipo += u" - "_s + Tr(u"despacho"_s); break;
    default: tipo += u" - Truck/"_s + Tr(u"Serviço"_s); break;
    }
    switch (f.tipoC) {
    case 1: tipo += u" - "_s + Tr(u"Emitida"_s); break;
    case 2: tipo += u" - "_s + Tr(u"Recebida"_s); break;
    default: tipo += u" - "_s + Tr(u"Emitida"_s) + u"/"_s + Tr(u"Recebida"_s); break;
    }
    l.Label8->setText(tipo);

    // Note kind first, then status: debit notes that are approved give "Debit - Aprovado" before
    // translation.
    QString opcao = f.nota == 1 ? u"Debit"_s : f.nota == 2 ? u"Credit"_s : u"Debit/Credit"_s;
    switch (f.status) {
    case FiltroInvoiceRelat::Aprovado: opcao += u" - "_s + Tr(u"Aprovado"_s); break;
    case FiltroInvoiceRelat::Reprovado: opcao += u" - "_s + Tr(u"Reprovado"_s); break;
    case FiltroInvoiceRelat::StandBy: opcao += u" - Stand By"_s; break;
    case FiltroInvoiceRelat::Bacen: opcao += u" - Bacen"_s; break;
    case FiltroInvoiceRelat::Provisao: opcao += u" - "_s + Tr(u"Provisão"_s); break;
    case FiltroInvoiceRelat::Profit: opcao += u" - Profit"_s; break;
    case FiltroInvoiceRelat::NaoReprovado: opcao += u" - "_s + Tr(u"Não Reprov."_s); break;
    default: opcao += u" - Todos Status"_s; break;
    }
    l.Label6->setText(opcao);

    const QString periodo = DateEdit1->dateText() + u" "_s + Tr(u"Até"_s) + u" "_s + DateEdit2->dateText();
    // A number search shows the number alone, a period search the two dates, and the remaining
    // searches the typed or picked text followed by the dates.
    if (f.filtro == FiltroInvoiceRelat::Numero)
        l.Label4->setText(Tr(u"Número"_s) + u" "_s + Tr(u"Invoice"_s) + u": "_s + Edit1->text());
    else if (f.filtro == FiltroInvoiceRelat::Periodo)
        l.Label4->setText(DateEdit1->dateText() + u" Até "_s + DateEdit2->dateText());
    else
        l.Label4->setText(Edit1->text() + u" - "_s + periodo);

    if (f.situacao == FiltroInvoiceRelat::Aberta)
        l.Label11->setText(Tr(u"Aberta"_s).toUpper() + u" "_s + Tr(u"Total"_s).toUpper());
    else if (f.situacao == FiltroInvoiceRelat::Liquidada)
        l.Label11->setText(Tr(u"Liquidada"_s).toUpper() + u" "_s + Tr(u"Total"_s).toUpper());
    else
        l.Label11->setText(Tr(u"ABERTAS"_s) + u" "_s + Tr(u"ou"_s) + u" "_s + Tr(u"Liquidadas"_s).toUpper());
    // Tells which date the period refers to; a search by number has no period, so its label is
    // left alone.
    if (f.filtro != FiltroInvoiceRelat::Numero)
        l.Label13->setText(RG_DataPesquisa->itemText(f.data));
    switch (f.ordem) {
    case 0: l.Label2->setText(Tr(u"Número"_s) + u" "_s + Tr(u"Invoice"_s)); break;
    case 1: l.Label2->setText(Tr(u"Data"_s) + u" "_s + Tr(u"Invoice"_s)); break;
    case 2: l.Label2->setText(Tr(u"Agente"_s)); break;
    default: l.Label2->setText(Tr(u"Pagamento"_s)); break;
    }
}

// Checks the criteria, runs the search and shows the list. Each failed check returns before the
// query is touched.
void TF_InvoiceRelatPre::SB_ProcuraClick()
{
    const int filtro = RG_Filtro->itemIndex();
    // Every search but the one by period depends on Edit1, be it a number, an agent's name or a
    // short code.
    if (filtro != FiltroInvoiceRelat::Periodo && Edit1->text().isEmpty()) {
        MD.execute(Tr(u"Necessário"_s) + u" "_s + GB_Pesq->title(), ui::mkInformation, PegaIdioma());
        return;
    }
    // A non-empty answer from ValidaPeriodo means the period was refused. The number search skips
    // the check, as its dates are cleared and unused.
    if (filtro != FiltroInvoiceRelat::Numero && !ValidaPeriodo(DateEdit1->dateText(), DateEdit2->dateText()).isEmpty())
        return;
    TF_InvoiceRelatProcura lista(this);
    lista.Label11->clear();
    db::Query& q = session().inv().qyInvRelat;
    MontaPesquisaInvoiceRelat(Filtro(), q);
    PreencheRotulos(lista);
    // Closes the query on each way out: no hits, the list closed, or an exception. Being declared
    // after lista it is destroyed first, so the query closes while the list form still exists.
    const db::CloseOnExit fecha(q);
    // Opens the query and stops on zero hits, so an empty list is not shown.
    if (db::openHits(q) == 0) {
        MD.execute(TF_Msg::caption(session().msg().Ms_PesqBranco), ui::mkInformation, PegaIdioma());
        return;
    }
    q.first();
    // Modal, so this call returns after the list is closed; until then qyInvRelat has to stay
    // open, since the list and the settlement detail read its current row.
    ui::showModal(lista);
}

void TF_InvoiceRelatPre::SB_FecharClick() { close(); }

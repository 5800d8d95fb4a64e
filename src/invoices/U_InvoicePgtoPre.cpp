/*
 * Collects the criteria for finding invoices to settle and opens the list of results. RG_Filtro
 * steers the form: RG_FiltroClick enables, clears or locks the other fields to suit the chosen
 * filter and starts the agent lookup. SB_ProcuraClick checks the entry, writes the captions of
 * TF_InvoicePgtoProcura and passes the criteria from Pesquisa to MontaPesquisaPgto, which prepares
 * the session's qyInvRelat. That query is shared with the screens opened from here, so it stays
 * open while they run and is closed afterwards.
 */
#include "invoices/U_InvoicePgtoPre.h"

#include "calendar/U_Periodo.h"
#include "invoices/LiquidacaoInvoice.h"
#include "data/U_DM_Inv.h"
#include "invoices/U_InvoicePgtoProcura.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

// The values are positions in RG_Filtro, so "Agente Financeiro", the third label, is 2. Pesquisa
// casts the same index to liquidacao::FiltroPgto, so the labels, this enum and that one must keep
// one order.
enum FiltroPgtoPre { kPgtoNumero = 0, kPgtoPeriodo = 1, kPgtoAgente = 2, kPgtoRefMaster = 3 };

} // namespace

TF_InvoicePgtoPre::TF_InvoicePgtoPre(QWidget* owner) : ui::Form(owner, "F_InvoicePgtoPre", u"Liquidação de Invoice"_s)
{
    RG_Filtro = new ui::RadioGroup(u"RG_Filtro"_s, u"Filtro"_s,
                                   {u"Número da Invoice"_s, u"Período"_s, u"Agente Financeiro"_s, u"Ref. Master"_s}, 1,
                                   this);
    // The click handler is connected only further down, so the constructor itself sets the state
    // that goes with the period filter: Edit1 read-only and SB_Pesq disabled.
    RG_Filtro->setItemIndex(kPgtoPeriodo);

    auto* periodo = named(new QGroupBox(u"Período"_s, this), "GB_Periodo");
    DateEdit1 = named(new ui::DateEdit(periodo), "DateEdit1");
    DateEdit2 = named(new ui::DateEdit(periodo), "DateEdit2");
    CheckBox1 = named(new QCheckBox(periodo), "CheckBox1");
    CheckBox2 = named(new QCheckBox(periodo), "CheckBox2");
    CheckBox3 = named(new QCheckBox(periodo), "CheckBox3");
    CheckBox4 = named(new QCheckBox(periodo), "CheckBox4");
    DispoePeriodo(periodo, u"De:"_s, DateEdit1, u"Até:"_s, DateEdit2, CheckBox1, CheckBox2, CheckBox3, CheckBox4);
    SB_Calendario = ui::textButton(this, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);

    GB_Pesq = named(new QGroupBox(u"Período"_s, this), "GB_Pesq");
    Edit1 = named(new QLineEdit(GB_Pesq), "Edit1");
    Edit1->setMaxLength(30);
    Edit1->setReadOnly(true);
    SB_Pesq = ui::textButton(GB_Pesq, "SB_Pesq", u"..."_s, u"Agente Financeiro"_s);
    SB_Pesq->setEnabled(false);
    // Holds the agent's key while Edit1 shows the name; RG_FiltroClick fills and clears the two
    // together.
    EdCod = named(new QLineEdit(GB_Pesq), "EdCod");
    EdCod->hide();
    auto* gp = new QHBoxLayout(GB_Pesq);
    gp->addWidget(Edit1, 1);
    gp->addWidget(SB_Pesq);
    gp->addWidget(EdCod);

    auto* opcoes = named(new QGroupBox(u"Opções"_s, this), "GB_Opcoes");
    RG_Nota = new ui::RadioGroup(u"RG_Nota"_s, u"Nota"_s, {u"Ambos"_s, u"Debito"_s, u"Credito"_s}, 1, opcoes);
    RG_Status = new ui::RadioGroup(u"RG_Status"_s, u"Status"_s,
                                   {u"Todos"_s, u"Aprovado"_s, u"Reprovado"_s, u"Stand By"_s, u"Bacen"_s}, 2, opcoes);
    auto* go = new QHBoxLayout(opcoes);
    go->addWidget(RG_Nota);
    go->addWidget(RG_Status);

    auto* invoice = named(new QGroupBox(u"Invoice"_s, this), "GB_Invoice");
    RG_TipoA = new ui::RadioGroup(u"RG_TipoA"_s, u"Tipo - A"_s, {u"Todos"_s, u"Expo"_s, u"Impo"_s, u"Agente"_s}, 1,
                                  invoice);
    RG_TipoB = new ui::RadioGroup(u"RG_TipoB"_s, u"Tipo - B"_s, {u"Ambos"_s, u"Truck"_s, u"Serviço"_s}, 1, invoice);
    RG_TipoC = new ui::RadioGroup(u"RG_TipoC"_s, u"Tipo - C"_s, {u"Ambos"_s, u"Emitida"_s, u"Recebida"_s}, 1, invoice);
    auto* gi = new QHBoxLayout(invoice);
    for (ui::RadioGroup* g : {RG_TipoA, RG_TipoB, RG_TipoC}) {
        g->setItemIndex(0);
        gi->addWidget(g);
    }
    RG_Nota->setItemIndex(0);
    RG_Status->setItemIndex(0);

    RG_Ordenar = new ui::RadioGroup(u"RG_Ordenar"_s, u"Ordenar por:"_s,
                                    {u"Invoice"_s, u"Data Invoice"_s, u"Ref Master"_s, u"Agente"_s}, 1, this);
    RG_Ordenar->setItemIndex(1);

    auto* somente = named(new QLabel(u"Somente"_s, this), "Label_Somente");
    auto* invoices = named(new QLabel(u"Invoices"_s, this), "Label_Invoices");
    L_Tp = named(new QLabel(this), "L_Tp");
    auto* titulo = new QHBoxLayout;
    titulo->addWidget(somente);
    titulo->addWidget(invoices);
    titulo->addWidget(L_Tp);
    titulo->addStretch();

    SB_Procura = named(new QPushButton(u"Iniciar Pesquisa"_s, this), "SB_Procura");
    SB_Procura->setAutoDefault(false);
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(SB_Procura);
    botoes->addWidget(SB_Calendario);
    botoes->addStretch();
    botoes->addWidget(SB_Fechar);

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(RG_Filtro);
    esquerda->addWidget(RG_Ordenar);
    esquerda->addStretch();
    auto* direita = new QVBoxLayout;
    direita->addWidget(periodo);
    direita->addWidget(GB_Pesq);
    direita->addWidget(opcoes);
    direita->addWidget(invoice);
    auto* meio = new QHBoxLayout;
    meio->addLayout(esquerda);
    meio->addLayout(direita, 1);
    auto* box = new QVBoxLayout(this);
    box->addLayout(titulo);
    box->addLayout(meio);
    box->addLayout(botoes);

    LigaPeriodo(CheckBox1, CheckBox2, CheckBox3, CheckBox4, DateEdit1, DateEdit2);
    connect(RG_Filtro, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_FiltroClick(); }));
    // The button repeats the filter's own click, which clears the agent and opens the lookup
    // again. It is enabled only while the agent filter is chosen.
    connect(SB_Pesq, &QToolButton::clicked, this, ui::guard([this] { RG_FiltroClick(); }));
    connect(SB_Procura, &QPushButton::clicked, this, ui::guard([this] { SB_ProcuraClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, &QDialog::close);
    registerTexts();
}

TF_InvoicePgtoPre::~TF_InvoicePgtoPre()
{
    // An exception in the search or in the result screen skips the close at the end of
    // SB_ProcuraClick; this one still releases the shared query.
    ui::runGuarded([] { session().inv().qyInvRelat.close(); });
}

void TF_InvoicePgtoPre::Informa(const QString& texto) { MD.execute(texto, ui::mkInformation, PegaIdioma()); }

void TF_InvoicePgtoPre::FormShow()
{
    LegendasPeriodo(CheckBox1, CheckBox2, CheckBox3, CheckBox4);
    RG_TipoA->setItemIndex(0);
    RG_TipoA->setEnabled(false);
    L_Tp->setText(Tr(u"Aberta"_s) + u" "_s + Tr(u"Total"_s) + u"/"_s + Tr(u"Parcial"_s));
}

// Brings the whole form in line with the chosen filter. It also runs when the same filter is
// clicked again, so whatever was typed or looked up is lost each time.
void TF_InvoicePgtoPre::RG_FiltroClick()
{
    const int filtro = RG_Filtro->itemIndex();
    // Wider than its name: true for the agent and the master reference as well, and false only for
    // the invoice number.
    const bool porPeriodo = filtro != kPgtoNumero;
    for (ui::RadioGroup* g : {RG_TipoA, RG_TipoB, RG_TipoC, RG_Nota, RG_Status}) {
        // A number search puts the groups back to index 0, so a choice made under another filter
        // cannot narrow it unseen. RG_Ordenar below is only disabled and keeps its choice.
        g->setEnabled(porPeriodo);
        if (!porPeriodo)
            g->setItemIndex(0);
    }
    RG_Ordenar->setEnabled(porPeriodo);
    for (QWidget* w : std::initializer_list<QWidget*>{DateEdit1, DateEdit2, CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        w->setEnabled(porPeriodo);
    if (!porPeriodo) {
        DateEdit1->clear();
        DateEdit2->clear();
    }
    // Both go on each change, so an invoice number typed earlier is not taken for a master
    // reference, nor an old agent key for the new one.
    Edit1->clear();
    EdCod->clear();
    SB_Pesq->setEnabled(false);
    // The title also names the missing value in the message of SB_ProcuraClick.
    GB_Pesq->setTitle(RG_Filtro->itemText(filtro));
    // Typing is open for the invoice number and the master reference. An agent has to come from
    // the lookup, so that the name in Edit1 and the key in EdCod belong together, and the period
    // needs no text.
    Edit1->setReadOnly(filtro == kPgtoPeriodo || filtro == kPgtoAgente);
    if (filtro != kPgtoAgente)
        return;
    SB_Pesq->setEnabled(true);
    // The callback copies the key and the name from the query it receives. If it does not run,
    // both fields stay empty and SB_ProcuraClick asks for the agent.
    ChamaPre(this, Tr(u"Agente Financeiro"_s), u"agfinanc"_s,
             [this](db::Query& q) {
                 EdCod->setText(q.fieldByName(u"Ag_Codigo"_s).asString());
                 Edit1->setText(q.fieldByName(u"Ag_Fanta"_s).asString());
             },
             u"relatorio"_s);
}

// Copies the form's state into a plain structure without checking it; SB_ProcuraClick has to do
// its checks first. The indexes go over as they are, so a change in the order of a group's labels
// changes the meaning of the search.
liquidacao::PesquisaPgto TF_InvoicePgtoPre::Pesquisa() const
{
    liquidacao::PesquisaPgto p;
    p.filtro = liquidacao::FiltroPgto(RG_Filtro->itemIndex());
    p.valor = Edit1->text();
    p.inicio = DateEdit1->value();
    p.fim = DateEdit2->value();
    // An empty EdCod, as under the other filters, gives 0.
    p.agente = EdCod->text().toInt();
    p.nota = RG_Nota->itemIndex();
    p.status = RG_Status->itemIndex();
    p.tipoA = RG_TipoA->itemIndex();
    p.tipoB = RG_TipoB->itemIndex();
    p.tipoC = RG_TipoC->itemIndex();
    p.ordem = RG_Ordenar->itemIndex();
    return p;
}

void TF_InvoicePgtoPre::SB_ProcuraClick()
{
    const int filtro = RG_Filtro->itemIndex();
    // Every filter but the period needs a value in Edit1. For the agent this amounts to asking
    // that the lookup was made, since the field cannot be typed in.
    if (filtro != kPgtoPeriodo && Edit1->text().isEmpty()) {
        Informa(Tr(u"Necessário"_s) + u" "_s + Tr(GB_Pesq->title()));
        return;
    }
    // The dates are checked only for the period and agent filters; a search by number or by master
    // reference goes ahead without this test.
    if ((filtro == kPgtoPeriodo || filtro == kPgtoAgente)
        && !ValidaPeriodo(DateEdit1->dateText(), DateEdit2->dateText()).isEmpty())
        return;
    TF_InvoicePgtoProcura tela(this);
    tela.L_DtIni->setText(DateEdit1->dateText());
    tela.L_DtFim->setText(DateEdit2->dateText());
    QString rotuloFiltro = Tr(u"Data"_s) + u" Invoice - "_s;
    if (filtro != kPgtoPeriodo)
        rotuloFiltro += u" "_s + Edit1->text();
    tela.L_Filtro->setText(rotuloFiltro);
    // Index 0 is spelled out as both kinds instead of "Ambos"; index 1 shows just the label
    // "Debito". The invoice types below follow the same pattern.
    const QString nota = RG_Nota->itemIndex() == 0 ? Tr(u"Debito"_s) + u"/"_s + Tr(u"Credito"_s)
                                                   : RG_Nota->itemText(RG_Nota->itemIndex());
    tela.L_Opcao->setText(nota + u" - Status "_s + RG_Status->itemText(RG_Status->itemIndex()));
    const QString a = RG_TipoA->itemIndex() == 0 ? u"Exp/Imp/Agent"_s : RG_TipoA->itemText(RG_TipoA->itemIndex());
    const QString b = RG_TipoB->itemIndex() == 0 ? u"Truck/"_s + Tr(u"Serviço"_s)
                                                 : RG_TipoB->itemText(RG_TipoB->itemIndex());
    const QString c = RG_TipoC->itemIndex() == 0 ? Tr(u"Emitida"_s) + u"/"_s + Tr(u"Recebida"_s)
                                                 : RG_TipoC->itemText(RG_TipoC->itemIndex());
    tela.L_Invoice->setText(a + u" - "_s + b + u" - "_s + c);

    db::Query& q = session().inv().qyInvRelat;
    liquidacao::MontaPesquisaPgto(q, Pesquisa());
    q.open();
    // An empty result and a first row without a positive key are treated alike: the message is
    // shown and the list does not open.
    if (db::currentValue(q, u"Inv_Codigo"_s).toInt() <= 0)
        Informa(TF_Msg::caption(session().msg().Ms_PesqBranco));
    else
        ui::showModal(tela);
    // Reached only after the modal list has closed. TF_InvoicePgtoEfetuaT reopens this same query
    // after a settlement, so an earlier close would take the rows from under the list.
    q.close();
}

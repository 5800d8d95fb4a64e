/*
 * Builds the filter dialog and, on a click of SB_Iniciar, turns its fields into one search.
 * SB_IniciarClick checks the period first, lets consolida::MontaRecBco do the gathering, then
 * reads the outcome through qyRec1 in the order chosen on RG_Ordem. The rows appear in a modal
 * TF_BancoRecibos, whose labels take the period and the totals MontaRecBco returned. qyRec1
 * belongs to the session and not to this form, so it is closed before its SQL changes, after the
 * list is left and once more in the destructor.
 */
#include "invoices/U_BancoRecibosPre.h"

#include "calendar/U_Periodo.h"
#include "data/U_DM_Geral.h"
#include "invoices/ConsolidaRecibos.h"
#include "invoices/U_BancoRecibos.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

TF_BancoRecibosPre::TF_BancoRecibosPre(QWidget* owner) : ui::Form(owner, "F_BancoRecibosPre", u"Consolidar Recibos"_s)
{
    auto* periodo = named(new QGroupBox(u"Emissão Recibo:"_s, this), "GroupBox1");
    DateEdit1 = named(new ui::DateEdit(periodo), "DateEdit1");
    DateEdit2 = named(new ui::DateEdit(periodo), "DateEdit2");
    CheckBox1 = named(new QCheckBox(periodo), "CheckBox1");
    CheckBox2 = named(new QCheckBox(periodo), "CheckBox2");
    CheckBox3 = named(new QCheckBox(periodo), "CheckBox3");
    CheckBox4 = named(new QCheckBox(periodo), "CheckBox4");
    DispoePeriodo(periodo, u"De:"_s, DateEdit1, u"Até:"_s, DateEdit2, CheckBox1, CheckBox2, CheckBox3, CheckBox4);

    RG_Tipo = new ui::RadioGroup(u"RG_Tipo"_s, u"Tipo 2:"_s, {u"Balcão"_s, u"Dep C/C"_s, u"Ambos"_s}, 1, this);
    // Index 2 is "Ambos", so a form left untouched searches both kinds of payment.
    RG_Tipo->setItemIndex(2);
    RG_Ordem = new ui::RadioGroup(u"RG_Ordem"_s, u"Ordenar:"_s,
                                  {u"Recibo"_s, u"Valor"_s, u"Conhec."_s, u"Tipo"_s}, 1, this);
    RG_Ordem->setItemIndex(0);

    SB_Iniciar = named(new QPushButton(u"Iniciar Pesquisa"_s, this), "SB_Iniciar");
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"X"_s, u"Fechar"_s);
    auto* opcoes = new QHBoxLayout;
    opcoes->addWidget(RG_Tipo);
    opcoes->addWidget(RG_Ordem);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(SB_Iniciar);
    botoes->addStretch();
    botoes->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addWidget(periodo);
    box->addLayout(opcoes);
    box->addLayout(botoes);

    LigaPeriodo(CheckBox1, CheckBox2, CheckBox3, CheckBox4, DateEdit1, DateEdit2);
    connect(SB_Iniciar, &QPushButton::clicked, this, ui::guard([this] { SB_IniciarClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, &QDialog::close);
    registerTexts();
}

TF_BancoRecibosPre::~TF_BancoRecibosPre()
{
    // Destructors are noexcept by default and an exception leaving one ends the program, so the
    // close runs inside ui::runGuarded.
    ui::runGuarded([] { session().geral().qyRec1.close(); });
}

void TF_BancoRecibosPre::FormShow()
{
    LegendasPeriodo(CheckBox1, CheckBox2, CheckBox3, CheckBox4);
}

void TF_BancoRecibosPre::SB_IniciarClick()
{
    // A non-empty answer from ValidaPeriodo means the period was refused; the click ends here,
    // before anything is gathered.
    if (!ValidaPeriodo(DateEdit1->dateText(), DateEdit2->dateText()).isEmpty()) {
        DateEdit1->setFocus();
        return;
    }
    // Index 0 gives Balcao and 1 gives DepCC; any other index falls to Ambos. The order of the
    // labels in the constructor must match this.
    const consolida::Recebimento tipo = RG_Tipo->itemIndex() == 0   ? consolida::Recebimento::Balcao
                                        : RG_Tipo->itemIndex() == 1 ? consolida::Recebimento::DepCC
                                                                    : consolida::Recebimento::Ambos;
    // Has to run before the query opens, because ListaRecBco lists what this call gathered.
    const consolida::Totais t = consolida::MontaRecBco(DateEdit1->value(), DateEdit2->value(), tipo);
    db::Query& q = session().geral().qyRec1;
    q.close();
    q.SQL = consolida::ListaRecBco(RG_Ordem->itemIndex());
    q.open();
    // A first row without a positive RB_CodRec counts as nothing found.
    if (q.fieldByName(u"RB_CodRec"_s).asInteger() <= 0) {
        q.close();
        MD.execute(TF_Msg::caption(session().msg().Ms_PesqBranco), ui::mkInformation, PegaIdioma());
        return;
    }
    TF_BancoRecibos tela(this);
    tela.L_De->setText(DateEdit1->dateText());
    tela.L_Ate->setText(DateEdit2->dateText());
    // With t.qte = 3 the label reads "3 = $ " followed by the total as DuasCasas writes it.
    tela.L_Total->setText(QString::number(t.qte) + u" = $ "_s + consolida::DuasCasas(t.total));
    tela.EdQte->setText(QString::number(t.qte));
    // qyRec1 stays open while the list is on screen and is closed only once it is left.
    ui::showModal(tela);
    q.close();
}

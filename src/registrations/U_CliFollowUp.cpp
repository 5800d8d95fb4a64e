/*
 * Lets the user choose which follow-ups to list and leaves the answer in the form's own members.
 * RG_OpcaoClick fits the two date boxes to the chosen option, clearing and enabling them as
 * needed. BB_OKClick checks the dates that the option requires and only then puts a text into
 * RetornoFollowUp; BB_FecharClick empties it, which tells the caller that nothing was chosen. The
 * date on the "Hoje" button is renewed from the server when the form is shown.
 */
#include "registrations/U_CliFollowUp.h"

#include "calendar/U_Periodo.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

void negrito(QLabel* label, bool on)
{
    QFont f = label->font();
    f.setBold(on);
    label->setFont(f);
}

} // namespace

TF_CliFollowUp::TF_CliFollowUp(QWidget* owner) : ui::Form(owner)
{
    setObjectName(u"F_CliFollowUp"_s);
    setWindowTitle(u"Follow-up"_s);

    ScrollBox1 = named(new QFrame(this), "ScrollBox1");
    ScrollBox1->setFocusPolicy(Qt::StrongFocus);
    // The captions stand in the order of the enum Opcao, from Vencidas = 0 to Periodo = 4, because
    // the code compares itemIndex() with those values. An option added to one must go to the same
    // place in the other.
    RG_Opcao = new ui::RadioGroup(u"RG_Opcao"_s, u"Opção:"_s,
                                  {u"Vencidas"_s, u"Hoje"_s, u"Todos"_s, u"Até dia"_s, u"Período"_s}, 1, ScrollBox1);
    RG_Opcao->setItemIndex(Hoje);
    GB_Periodo = named(new QGroupBox(u"Período:"_s, ScrollBox1), "GB_Periodo");
    LabInicial = named(new QLabel(u"De:"_s, GB_Periodo), "LabInicial");
    LabFinal = named(new QLabel(u"Até:"_s, GB_Periodo), "LabFinal");
    DateEditDe = named(new ui::DateEdit(GB_Periodo), "DateEditDe");
    DateEditAte = named(new ui::DateEdit(GB_Periodo), "DateEditAte");
    // Matches the starting choice "Hoje", which needs no dates. The click handler is connected
    // only later, so it doesn't do this for the first choice.
    DateEditDe->setEnabled(false);
    DateEditAte->setEnabled(false);
    auto* periodo = new QGridLayout(GB_Periodo);
    periodo->addWidget(LabInicial, 0, 0);
    periodo->addWidget(DateEditDe, 0, 1);
    periodo->addWidget(LabFinal, 1, 0);
    periodo->addWidget(DateEditAte, 1, 1);
    auto* corpo = new QHBoxLayout(ScrollBox1);
    corpo->addWidget(RG_Opcao);
    corpo->addWidget(GB_Periodo);

    BB_OK = named(new QPushButton(u"OK"_s, this), "BB_OK");
    BB_OK->setToolTip(u"Consultar / Editar Cliente"_s);
    BB_OK->setAutoDefault(false);
    BB_Fechar = named(new QPushButton(u"Fechar"_s, this), "BB_Fechar");
    BB_Fechar->setToolTip(u"Cancelar Pesquisa"_s);
    BB_Fechar->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BB_OK);
    botoes->addWidget(BB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addWidget(ScrollBox1, 1);
    box->addLayout(botoes);

    connect(RG_Opcao, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_OpcaoClick(); }));
    connect(BB_OK, &QPushButton::clicked, this, ui::guard([this] { BB_OKClick(); }));
    connect(BB_Fechar, &QPushButton::clicked, this, ui::guard([this] { BB_FecharClick(); }));
    registerTexts();
}

void TF_CliFollowUp::FormShow()
{
    // Today as the server has it, not the workstation.
    PegaDataServidor();
    // The button shows the date itself in place of the word "Hoje", so it must be set after
    // PegaDataServidor().
    RG_Opcao->item(Hoje)->setText(session().constantes().HojeServidor.toString(u"dd/MM/yyyy"_s));
    ScrollBox1->setFocus();
}

void TF_CliFollowUp::RG_OpcaoClick()
{
    const int opcao = RG_Opcao->itemIndex();
    // Both dates are emptied on a click, so a day typed for one option never carries over to
    // another.
    DateEditDe->clear();
    DateEditAte->clear();
    negrito(LabInicial, opcao == Periodo);
    negrito(LabFinal, opcao == AteDia || opcao == Periodo);
    LabFinal->setText(opcao == AteDia ? Tr(u"Até"_s) + u" "_s + Tr(u"Dia"_s) : u"Final:"_s);
    // "Até dia" opens only the final date, "Período" opens both, and the other options leave both
    // closed.
    DateEditDe->setEnabled(opcao == Periodo);
    DateEditAte->setEnabled(opcao == AteDia || opcao == Periodo);
    if (opcao == AteDia)
        DateEditAte->setFocus();
    else if (opcao == Periodo)
        DateEditDe->setFocus();
}

void TF_CliFollowUp::BB_OKClick()
{
    const int opcao = RG_Opcao->itemIndex();
    // A single day only has to be filled in; a period goes through ValidaPeriodo, where a text
    // that isn't empty means refusal. In both cases the form stays open and RetornoFollowUp is not
    // touched.
    if (opcao == AteDia && DateEditAte->value().isNull()) {
        MD.execute(Tr(u"Data inválida."_s), ui::mkError, PegaIdioma());
        DateEditAte->setFocus();
        return;
    }
    if (opcao == Periodo && !ValidaPeriodo(DateEditDe->dateText(), DateEditAte->dateText()).isEmpty())
        return; // the routine has said why
    // The caller only tests whether this is empty; the choice itself is read from the controls.
    RetornoFollowUp = u"Tem Parametro"_s;
    close();
}

void TF_CliFollowUp::BB_FecharClick()
{
    RetornoFollowUp.clear();
    close();
}

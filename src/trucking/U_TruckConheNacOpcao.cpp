/*
 * Asks for one of three outputs and leaves the answer in RG_Tipo, to be read after the form
 * closes. FormShow clears any choice, SB_ConfirmaClick closes only once something is chosen, and
 * SB_CancelaClick clears the choice again before closing.
 */
#include "trucking/U_TruckConheNacOpcao.h"

#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Funcao.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TF_TruckConheNacOpcao::TF_TruckConheNacOpcao(QWidget* owner)
    : ui::Form(owner, "F_TruckConheNacOpcao", u"Opção Impressão"_s)
{
    // The item order must match enum Tipo in the header, since the caller gets a bare index: 0 is
    // JatoTinta, 1 Preview, 2 Pdf.
    RG_Tipo = new ui::RadioGroup(u"RG_Tipo"_s, u"Tipo"_s, {u"JATO TINTA"_s, u"PREVIEW"_s, u"PDF"_s}, 1, this);
    auto* painel = new QWidget(this);
    SB_Confirma = ui::textButton(painel, "SB_Confirma", u"Confirmar"_s, u"Confirmar"_s);
    SB_Cancela = ui::textButton(painel, "SB_Cancela", u"Cancelar"_s, u"Cancelar"_s);
    auto* botoes = new QHBoxLayout(painel);
    botoes->addWidget(SB_Confirma);
    botoes->addStretch();
    botoes->addWidget(SB_Cancela);
    auto* box = new QVBoxLayout(this);
    box->addWidget(RG_Tipo);
    box->addWidget(painel);
    connect(SB_Confirma, &QToolButton::clicked, this, ui::guard([this] { SB_ConfirmaClick(); }));
    connect(SB_Cancela, &QToolButton::clicked, this, ui::guard([this] { SB_CancelaClick(); }));
    registerTexts();
}

void TF_TruckConheNacOpcao::FormShow()
{
    setWindowTitle(Tr(u"Opção"_s) + u" "_s + Tr(u"Impressão"_s));
    // A choice left from an earlier showing would otherwise let SB_ConfirmaClick close without
    // asking.
    RG_Tipo->clearSelection();
}

void TF_TruckConheNacOpcao::SB_ConfirmaClick()
{
    if (RG_Tipo->itemIndex() < 0) {
        MD.execute(Tr(u"Necessário"_s) + u" "_s + Tr(u"Tipo"_s), ui::mkInformation, PegaIdioma());
        return;
    }
    close();
}

void TF_TruckConheNacOpcao::SB_CancelaClick()
{
    RG_Tipo->clearSelection();
    close();
}

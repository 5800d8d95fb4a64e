/*
 * Edits the charge slots of the current truck quotation on the shared slot screen, which is set up
 * here through configTaxa and a few overrides. What it adds is the button beside slot 2: a click
 * reads the CIF lines of the goods, passes them with the quotation's percentage to the ad valorem
 * calculation and puts the resulting amount and currency into the slot. Both the percentage and
 * the quotation code come from the current row of qyCotaTru, so that query has to stand on the
 * quotation before the screen opens.
 */
#include "quotations/U_CotaTruckTaxa.h"

#include "company/U_EndNomes.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "quotations/CalculoCotacao.h"
#include "registrations/Registration.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"
#include "data/U_DM_Truck.h"

#include <QHBoxLayout>
#include <QToolButton>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

cotacao::ConfigSlots configTaxa()
{
    TDM_Truck& t = session().truck();
    return {"F_CotaTruckTaxa", "Conceitos", u"Ctt"_s, &t.DS_CTTaxa, &t.ModoCTTaxa, false, "SB_Tx", "SB_Cancela",
            "Nome Taxas:", "Valor Ori", "Moeda", u"House"_s, 128, u"U_CotaTruckTaxa"_s};
}

double porcentagemAdValorem()
{
    return db::currentValue(session().truck().qyCotaTru, u"Cot_AdValoremPorc"_s).toDouble();
}

} // namespace

TF_CotaTruckTaxa::TF_CotaTruckTaxa(QWidget* owner) : TelaSlotsCotacao(owner, configTaxa())
{
    SB_Cancela = BotaoCancela;
    SB_AdVa = ui::textButton(GB_Nomes, "SB_AdVa", QString(), u"Calcular"_s);
    // Slot 2's name gives up its room to the button.
    CaixaNome[2]->addWidget(SB_AdVa);
    // CalculaAdValorem fills slot 2 by its number, whatever it is called, so its name must not be
    // retyped here.
    for (int n : {1, 2})
        Tx[n].DBEditNomeTx->setReadOnly(true);
    connect(SB_AdVa, &QToolButton::clicked, this, ui::guard([this] { CalculaAdValorem(); }));
    registerTexts();
}

void TF_CotaTruckTaxa::FormShow()
{
    TelaSlotsCotacao::FormShow();
    const double porcentagem = porcentagemAdValorem();
    // Set at each show, because the percentage belongs to the quotation; without one above 0 the
    // button has no text.
    SB_AdVa->setText(porcentagem > 0 ? text::formatFloat(u"##0.00 "_s, porcentagem) + u" %"_s : QString());
}

QString TF_CotaTruckTaxa::NomeInstalacao(int n) const
{
    return TF_EndNomes().EdTxHo[n];
}

bool TF_CotaTruckTaxa::Fixo(int n) const
{
    return TF_EndNomes().CB_FixoHo[n];
}

QString TF_CotaTruckTaxa::MensagemVisualizar() const
{
    return cadastro::textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar.");
}

bool TF_CotaTruckTaxa::ConfereSlots()
{
    // Stops at the first slot whose value lacks a name, a currency or a side, so the user hears of
    // one gap at a time. A slot without a value passes, whatever else it holds.
    for (int n = 1; n <= Slots; ++n) {
        if (SemValor(n))
            continue;
        if (CampoSlot(n, "Nome").asString().isEmpty()) {
            Informa(Tr(u"Necessário Nome"_s) + u" "_s + Tr(u"para"_s) + u" "_s + Tr(u"Taxa"_s) + u" "_s
                    + QString::number(n));
            Tx[n].DBEditNomeTx->setFocus();
            return false;
        }
        if (CampoSlot(n, "Moeda").asInteger() <= 0 || CampoSlot(n, "Pgto").asString().isEmpty()) {
            Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Moeda"_s) + u"/"_s + Tr(u"Pgto"_s) + u" "_s
                    + Tr(u"para"_s).toLower() + u" "_s + Tx[n].DBEditNomeTx->text());
            return false;
        }
    }
    return true;
}

advalorem::Resultado cotacao::AdValoremDaCotacao(int codigo, double porcentagem)
{
    // A query of its own reads the stored lines and leaves the cursor of any goods list alone. A
    // quotation without goods passes an empty list on.
    db::Query itens(&session().connection());
    // In the order the lines were made: the oldest line's currency is the reference.
    itens.SQL = QStringList{u"SELECT Cti_ValorCIF, Cti_MoedaCIF from S_CotaTruckItem"_s,
                            u"where Cti_CodCotacao = :pp1"_s, u"Order by Cti_Codigo"_s};
    itens.paramByName(u"pp1"_s).setAsInteger(codigo);
    itens.open();
    std::vector<advalorem::Item> lidos;
    for (; !itens.eof(); itens.next())
        lidos.push_back(
            {itens.fieldByName(u"Cti_ValorCIF"_s).asFloat(), itens.fieldByName(u"Cti_MoedaCIF"_s).asInteger()});
    itens.close();
    return CalculaAdValorem(lidos, porcentagem);
}

void TF_CotaTruckTaxa::CalculaAdValorem()
{
    if (Navegando()) {
        Informa(MensagemVisualizar());
        return;
    }
    const advalorem::Resultado r = cotacao::AdValoremDaCotacao(
        db::currentValue(session().truck().qyCotaTru, u"Cot_Codigo"_s).toInt(), porcentagemAdValorem());
    // Each failure is told to the user and leaves slot 2 as it was.
    switch (r.falha) {
    case advalorem::Falha::MoedasDiferentes: Informa(Tr(u"Moedas diferentes."_s)); return;
    case advalorem::Falha::SemPorcentagem: Informa(Tr(u"Necessário"_s) + u" % Ad Valorem"_s); return;
    case advalorem::Falha::SemCIF: Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Valor"_s) + u" CIF"_s); return;
    case advalorem::Falha::Nenhuma: break;
    }
    // An amount that rounds to nothing changes nothing.
    if (r.valor == 0)
        return;
    // The question comes only when slot 2 already has a value; an empty slot is filled at once.
    if (!SemValor(2)
        && MD.execute(u"Ad Valorem - "_s + Tr(u"Deseja alterar ?"_s), ui::mkConfirmation, PegaIdioma(),
                      ui::Buttons::YesNo)
               != ui::mrYes)
        return;
    // Both fields change together, since the amount is expressed in r.moeda and would be misread
    // under the slot's former currency.
    CampoSlot(2, "Valor").setAsFloat(r.valor);
    CampoSlot(2, "Moeda").setAsInteger(r.moeda);
}

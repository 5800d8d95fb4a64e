/*
 * Adapts the shared slot screen to the cost row, giving it the cost query, its mode flag and the
 * captions through configCusto. What is added here is a supplier lookup per slot, a button to the
 * supplier screen, a check of the filled slots, and a question before an unfinished edit is left.
 * The overrides are the points where the base class gets the answers that belong to costs.
 */
#include "quotations/U_CotaTruckCusto.h"

#include "company/U_EndNomes.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "registrations/U_FornecedorPre.h"
#include "custo/CustoTela.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Msg.h"
#include "data/U_DM_Truck.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

cotacao::ConfigSlots configCusto()
{
    // The data source and the mode are handed over by address, so the screen shares them with the
    // session's data module instead of holding its own.
    TDM_Truck& t = session().truck();
    return {"F_CotaTruckCusto", "Custos", u"Ctc"_s, &t.DS_CTCusto, &t.ModoCTCusto, true, "SB_PegaCodTx",
            "SB_Cancelar", "Nome da Taxa:", "Total", "Md", u"Master"_s, 108, u"U_CotaTruckCusto"_s};
}

} // namespace

TF_CotaTruckCusto::TF_CotaTruckCusto(QWidget* owner) : TelaSlotsCotacao(owner, configCusto())
{
    SB_Cancelar = BotaoCancela;
    SB_ForneView = ui::textButton(this, "SB_ForneView", u"Fornecedor"_s, u"Fornecedor"_s);
    // Beside the other tool buttons, before the close button's stretch.
    if (auto* topo = qobject_cast<QHBoxLayout*>(layout()->itemAt(0)->layout()))
        topo->insertWidget(5, SB_ForneView);
    // Tx is used from index 1, and n is captured by value, so each button keeps its own slot
    // number after the loop ends.
    for (int n = 1; n <= Slots; ++n)
        connect(Tx[n].SB_Fornecedor, &QToolButton::clicked, this, ui::guard([this, n] { PegaFornecedorSlot(n); }));
    connect(SB_ForneView, &QToolButton::clicked, this, ui::guard([this] { SB_ForneViewClick(); }));
    registerTexts();
}

QString TF_CotaTruckCusto::NomeInstalacao(int n) const
{
    return TF_EndNomes().EdTxMa[n];
}

bool TF_CotaTruckCusto::Fixo(int n) const
{
    return TF_EndNomes().CB_FixoMa[n];
}

QString TF_CotaTruckCusto::MensagemVisualizar() const
{
    return cadastro::textoMsg(&TF_Msg::Ms_Visualizar, "Visualizar");
}

void TF_CotaTruckCusto::PegaFornecedorSlot(int n)
{
    custo::pegaFornecedor(this, MD, Navegando(), CampoSlot(n, "ForCod"), CampoSlot(n, "ForNome"));
}

void TF_CotaTruckCusto::SB_ForneViewClick()
{
    TF_FornecedorPre f(this);
    ui::showModal(f);
}

bool TF_CotaTruckCusto::ConfereSlots()
{
    const QString necessario = Tr(u"Necessário"_s) + u" "_s;
    for (int n = 1; n <= Slots; ++n) {
        // A slot that SemValor reports as without value is left unchecked, even if other fields of
        // it are filled in.
        if (SemValor(n))
            continue;
        QString falta;
        const QString nome = u" "_s + u" "_s + Tx[n].DBEditNomeTx->text();
        // The tests form a chain, so one message names the first gap only. With slot 3 lacking
        // both name and currency, the user reads "Necessário Nome Tx 3", and the currency is asked
        // for on the next try.
        if (CampoSlot(n, "Nome").asString().isEmpty())
            falta = necessario + Tr(u"Nome"_s) + u" "_s + u"Tx "_s + QString::number(n);
        else if (CampoSlot(n, "Moeda").asInteger() <= 0)
            falta = necessario + Tr(u"Moeda"_s) + nome;
        else if (CampoSlot(n, "Pgto").asString().isEmpty())
            falta = necessario + Tr(u"Pagamento"_s) + nome;
        if (!falta.isEmpty()) {
            Informa(falta);
            return false;
        }
    }
    return true;
}

bool TF_CotaTruckCusto::FormCloseQuery()
{
    if (Navegando())
        return true;
    if (!registro::confirmaSaida(Linha(), MD, false))
        return false;
    // The edit is cancelled before the close is allowed, so the shared query is not left in edit
    // mode behind a closed screen.
    SB_CancelarClick();
    return true;
}

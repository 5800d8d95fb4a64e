#pragma once
// What a truck quotation expects the road trip to cost: the quotation's one
// cost row (TDM_Truck.qyCTCusto) with its fourteen slots, each owed to a
// supplier; slot n is the trucking master's cost slot n. The quotation editor
// positions the row (creating it when missing) and opens this screen by name.
#include "quotations/SlotsCotacao.h"

class TF_CotaTruckCusto : public cotacao::TelaSlotsCotacao {
    Q_OBJECT
public:
    explicit TF_CotaTruckCusto(QWidget* owner = nullptr);

    QToolButton* SB_Cancelar;
    QToolButton* SB_ForneView; // the supplier search, to look up or register one

    // The supplier lookup of slot n.
    void PegaFornecedorSlot(int n);
    void SB_ForneViewClick();

    // While editing: "Edição não foi Gravada ou Cancelada." + "Deseja sair ?";
    // No keeps the screen and every typed value, Yes cancels and closes.
    bool FormCloseQuery() override;

protected:
    QString NomeInstalacao(int n) const override;
    bool Fixo(int n) const override;
    QString MensagemVisualizar() const override;
    bool ConfereSlots() override;
};

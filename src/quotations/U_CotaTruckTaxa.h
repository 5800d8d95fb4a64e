#pragma once
// What a truck quotation charges the client: the quotation's one charge row
// (TDM_Truck.qyCTTaxa) with its fourteen slots; slot n is the trucking
// house's charge slot n, and slot 2 is the ad valorem, computed from the CIF
// values of the quotation's goods and its percentage. The quotation editor
// positions the row (creating it when missing) and opens this screen by name;
// closing drops an edit in progress without a question.
#include "billing/AdValorem.h"
#include "quotations/SlotsCotacao.h"

namespace cotacao {
// The ad valorem of quotation `codigo`'s goods, in the order the lines were
// made (the oldest line's currency is the reference), at `porcentagem`.
advalorem::Resultado AdValoremDaCotacao(int codigo, double porcentagem);
} // namespace cotacao

class TF_CotaTruckTaxa : public cotacao::TelaSlotsCotacao {
    Q_OBJECT
public:
    explicit TF_CotaTruckTaxa(QWidget* owner = nullptr);

    QToolButton* SB_Cancela;
    QToolButton* SB_AdVa; // beside slot 2, captioned with the percentage

    void FormShow() override;
    // Slot 2's amount and currency from the goods' CIF values; its name,
    // class and side are left to the user.
    void CalculaAdValorem();

protected:
    QString NomeInstalacao(int n) const override;
    bool Fixo(int n) const override;
    QString MensagemVisualizar() const override;
    bool ConfereSlots() override;
};

#pragma once
// The deductions calculator of a billing notice: the charge slots of the
// current charges row (TDM_Serv.qyAdicional) with five columns of ticks, one
// per deduction, worked out by deducao::calcula. The caller enables the ticks
// of the slots its notice carries, shows the screen modally and, when
// RetornoDeducao is empty, takes the amounts, bases and marks below.
#include "billing/CalculoCobranca.h"
#include "billing/CalculoDeducao.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QToolButton;
namespace ui {
class DBEdit;
}

// '' when confirmed, "cancela valores" when closed without confirming.
extern QString RetornoDeducao;
// Index 1..5: the amounts and bases of the last calculation.
extern std::array<double, deducao::Count + 1> ValorDeducao;
extern std::array<double, deducao::Count + 1> BaseDeducao;
// [k][n]: "True" when slot n was ticked at deduction k's last calculation.
extern std::array<std::array<QString, slot::Count + 1>, deducao::Count + 1> TaxasDeducao;

class TF_AdicionalDeducao : public ui::Form {
    Q_OBJECT
public:
    explicit TF_AdicionalDeducao(QWidget* owner = nullptr);

    struct Slot {
        ui::DBEdit* DBText;
        ui::DBEdit* VL;
        QLabel* pM; // the currency's symbol
        ui::DBEdit* Tx;
        QCheckBox* CB[deducao::Count + 1]; // CB<k>_Tx<n>, k 1..5
    };
    Slot Tx[slot::Count + 1] = {};
    QLabel* pBase[deducao::Count + 1] = {};
    QLabel* pDed[deducao::Count + 1] = {};
    QGroupBox* GB_Base[deducao::Count + 1] = {};
    QGroupBox* GB_Ded[deducao::Count + 1] = {};
    QLabel* pDed_Tot;
    QToolButton* SB_Calcular;
    QToolButton* SB_Confirmar;
    QToolButton* SB_Fechar;
    ui::MessageDlg MD;

    void FormShow() override;
    void ZeraDeducoes();
    void MostraMoedas();
    // Deduction k afresh from its ticks.
    void Calcula(int k);
    void SomaDeducoes();
    void SB_CalcularClick();
    void SB_ConfirmarClick();
    void SB_FecharClick();

private:
    void Marcou(int k);
    bool suspensa_ = false;
};

namespace cobranca {

// What a billing notice takes from the calculator (Escolha::deducoes and
// tribDeducao): the groups' bases and amounts, the slots that bear one.
struct Deducoes {
    Grupos grupos{};
    std::array<bool, slot::Count + 1> trib{};
};

// The notice's hand-over to the calculator: the ticks of the slots marked
// in `marcados` enabled and their name, value and rate in bold, the
// calculator shown modally; zeros and no marks unless it was confirmed.
Deducoes CalculaDeducoes(QWidget* owner, const std::array<bool, slot::Count + 1>& marcados);

} // namespace cobranca

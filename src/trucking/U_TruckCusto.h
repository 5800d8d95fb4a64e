#pragma once
// What one trucking master costs and who is paid for it: the master's one
// cost row with its fourteen slots (TDM_Truck.qyCusMas), edited only through
// Editar, whose rights, locks and enabling rules are decided once per edit.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include "platform/db/Query.h"
#include "platform/ui/DBNavigator.h"
#include "custo/CustoTela.h"

#include <QDate>
#include <QHash>

// The shared pages and steps are in custo::TelaCusto.
class TF_TruckCusto : public custo::TelaCusto {
    Q_OBJECT
public:
    explicit TF_TruckCusto(QWidget* owner = nullptr);

    using Slot = custo::Slot;

    QToolButton* SB_Print;
    QToolButton* SB_ForneView;
    QToolButton* SB_BxEspe;

    // "imp", "exp" or "nac": the master's direction, set by the opener.
    QString EditExpImp;
    // Cs_Finaliza of the master's cost sheet, read once at opening.
    QDate DataFinaliza;
    // The rate of the payment in progress; kept by the unit between screens.
    static double TaxaPagamento;

    void FormShow() override;

    void SB_EditarClick();
    // The cost sheet's options, once the slots browse.
    void SB_PrintClick();
    void SB_GravarClick();
    void SB_CancelarClick() override;
    void SB_ForneViewClick();

    void MarcaOrigemSlot(int n);
    void SugereMoedaLado(int n);
    void PegaFornecedorSlot(int n);
    void PegaConceitoSlot(int n);

    void FormataCampos();
    void HabilitaValores();
    void TravaNomesFixos();
    void LimpaSlotsVazios();
    // False after the message of the first slot that cannot be saved.
    bool ConfereSlots();
    bool TemBaixaEspecial();

    // Payments of the slots: the boxes at Editar, the steps of the save.
    void HabilitaPagamentos();
    void HabilitaCancelamentos();
    void LimpaReaisDesmarcados();
    // False when the user declined: the save stops.
    bool CancelaPagamentos();
    // False when a ticked slot lacks currency or value: the save stops.
    bool PagaSlots();
    // 1 for the local currency; otherwise the rate dialog's rate, 0 when given up.
    double PegaTaxaPagamento(int moeda);
    // False when the bank posting was not made: the save stops.
    bool LancaBancoSlots();
    // The bank dialog with `total` dated `data` (none: the zero date text);
    // false when it was left without posting.
    bool LancaBanco(double total, const QDate& data);
    void SB_DetalhePgtoClick();

    // The special write-off of every unpaid slot, and its cancellation.
    void SB_BxEspeClick();
    void BaixaEspecial();
    void AplicaBaixaEspecial();
    double PegaTaxaBaixaEspecial(int moeda, const QString& sigla);
    void CancelaBaixaEspecial();

    // The concept rows.
    void AbreConceitos();
    // Counts the rows into the tab and the counters; the row of `codigo`
    // becomes current (the last row when 0).
    void ContaConceitos(int codigo);
    // Refuses a navigator action by throwing db::SilentAbort after its message.
    void DBNav_NewBeforeAction(ui::DBNavigator::Button b);
    void DBNav_NewClick(ui::DBNavigator::Button b);
    void SB_TaxaNewClick();
    void SB_ForneNewClick();

    // Paying the selected rows at one rate per currency.
    void SB_PagarClick();
    void SB_DelPgtoClick();

protected:
    void ValorDigitado(int n) override { MarcaOrigemSlot(n); }
    void ValorDeixado(int n) override { SugereMoedaLado(n); }
    void FornecedorSlot(int n) override { PegaFornecedorSlot(n); }
    void ClasseSlot(int n) override { PegaConceitoSlot(n); }
    void MarcaPagamento() override { LimpaReaisDesmarcados(); }
    // The master: a master-cost payment carries the master's reference and
    // code, whichever house TDM_Serv.qyServ stands on.
    DonoPagamento DonoBanco() const override;

private:
    bool ModoContabil();
    // False after the close or audit message when the user lacks the right.
    bool ConfereTravas();
    void PaginaMudou(int indice);
};

// The costs button of the trucking editor: with the master browsing a saved
// row, finds the master's cost row (creating it with only Cum_CodMaster when
// missing), then shows the costs screen captioned after `owner` with the
// master's direction, and closes the cost row. True when it was shown.
bool AbreCustosMaster(QWidget& owner);

// The editor's "Custos" button (SB_CusMas), made on `pai`: each click runs
// AbreCustosMaster for `editor`.
QToolButton* BotaoCustosMaster(QWidget& editor, QWidget* pai);

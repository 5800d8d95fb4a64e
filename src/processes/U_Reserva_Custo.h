#pragma once
// What a process (service, dispatch or trucking house) owes its suppliers:
// the process's one cost row with its fourteen slots (TDM_Serv.qyCusto),
// edited only through Editar, and the open-ended cost rows of S_CustoNew
// (TDM_Serv.qyCusServNew) on the last page, edited one at a time through the
// navigator. The two exclude each other. The caller positions TDM_Serv.qyServ
// and the cost row (and, for a trucking house, TDM_Truck.qyMaster).
#include "data/Slots.h"
#include "platform/db/Query.h"
#include "platform/ui/DBNavigator.h"
#include "custo/CustoTela.h"

class QLineEdit;
class QToolButton;

class TF_Reserva_Custo : public custo::TelaCusto {
    Q_OBJECT
public:
    explicit TF_Reserva_Custo(QWidget* owner = nullptr);

    using Slot = custo::Slot;

    QToolButton* SB_FornecedorPega;
    QToolButton* SB_Excel;
    // The rows page's buttons by this screen's names.
    QToolButton* SB_TaxaForne;
    QToolButton* SB_PagarNew;
    QToolButton* SB_DelPgtoNew;
    // First, prior, next and last row of the grid, through the navigator's guards.
    QToolButton* SB_PrimeiroNew;
    QToolButton* SB_AnteriorNew;
    QToolButton* SB_ProximoNew;
    QToolButton* SB_UltimoNew;

    // Hidden: "imp", "exp", "nac" or any other text, set by the opener; it
    // chooses the side a new slot gets.
    QLineEdit* EditExpImp;

    // The rate of the payment in progress; kept by the unit between screens.
    static double TaxaPagamento;

    void FormShow() override;

    // The view of a deleted house: nothing that changes the costs is offered.
    void SomenteLeitura();

    void SB_EditarClick();
    void SB_GravarClick();
    void SB_CancelarClick() override;
    void SB_FornecedorPegaClick();
    void SB_ExcelClick();

    void DBETxChange(int n);
    void CompletaTaxa(int n);
    void LimpaPagamentoDesmarcado();
    void EscolheFornecedorTaxa(int n);
    void EscolheConceitoTaxa(int n);

    void FormataCamposCusto();
    void PreencheNomesFixos();
    void BloqueiaPagos();
    void HabilitaPagar();
    void HabilitaCancelar();
    // False after the message of the first slot that cannot be saved.
    bool ValidaCustos();

    // The payments of the slots, steps of the save: false stops it.
    // Cancels the ticked cancel boxes' payments; false when declined.
    bool CancelaPagamentos();
    // Pays the ticked slots; false after a slot without currency or value.
    bool EfetuaPagamentos();
    // 1 for the local currency; otherwise the rate dialog's, 0 when given up.
    double PegaTaxaPagamento(int moeda);
    // False when the bank posting was given up ("CancelaPgto").
    bool LancaBancoCustos();
    // The bank entries of the process, only listed.
    void SB_DetalhePgtoClick();
    // Pays the selected rows at one rate per currency.
    void SB_PagarNewClick();
    // Clears the current row's payment.
    void SB_DelPgtoNewClick();

    // The open-ended rows.
    void AbreCustosNew();
    // Counts the rows into the tab and the counters; the row of `codigo`
    // becomes current (the last row when 0).
    void ContaCustosNew(int codigo);
    // Refuses a navigator action by throwing db::SilentAbort after its message.
    void DBNav_NewBeforeAction(ui::DBNavigator::Button b);
    void DBNav_NewClick(ui::DBNavigator::Button b);
    // A movement button: the guards that hold for every button, then the move.
    void MoveLinhas(void (db::Query::*anda)());
    bool ValidaLinhaNew();
    void SB_TaxaNewClick();
    void SB_TaxaForneClick();

protected:
    void ValorDigitado(int n) override { DBETxChange(n); }
    void ValorDeixado(int n) override { CompletaTaxa(n); }
    void FornecedorSlot(int n) override { EscolheFornecedorTaxa(n); }
    void ClasseSlot(int n) override { EscolheConceitoTaxa(n); }
    void MarcaPagamento() override { LimpaPagamentoDesmarcado(); }
    DonoPagamento DonoBanco() const override;

private:
    bool Contabil();
    // False after the date and right messages when a closed or audited result
    // sheet refuses the slots' edit (close 30, audit 40).
    bool ConfereTravasSlots();
    // The same for the rows, whose rights are the other way round.
    bool ConfereTravasLinhas();
    // The master of a trucking house.
    int CodigoMaster();
    void PaginaMudou(int indice);
    void MontaMovimento();
    // The navigator's guards in their order; a movement passes only those
    // that hold for every button.
    void GuardaLinhas(ui::DBNavigator::Button b, bool movimento);
};

// The deleted-house viewer's costs: TDM_Serv.qyServ on the deleted copy
// `codigo` in S_ServicoDel, TDM_Serv.qyCusto on its cost row (none is made),
// the screen shown read-only and captioned after `owner`; both queries are
// closed afterwards.
void AbreCustosHouseApagada(QWidget& owner, int codigo);

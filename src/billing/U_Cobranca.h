#pragma once
// The billing notices of a process, over TDM_Serv.qyCobra as the charges
// screen opens it (the notices joined with their Nota Fiscal and the
// currency of the total), with the process current in TDM_Serv.qyServ and its
// charges row in TDM_Serv.qyAdicional. The user ticks the slots, and through
// the chooser the open-ended lines, that go into the next notice; the list
// "Emitidas" holds every stored notice, which ends only by cancellation.
//
// The chooser's temporary table lives while this screen does: it is dropped
// when the screen opens and when a notice is cancelled (or stored).
#include "billing/CalculoCobranca.h"
#include "billing/GravaCobranca.h"
#include "billing/U_CobrancaPDF.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
namespace ui {
class DateEdit;
class DBEdit;
class DBGrid;
class RadioGroup;
} // namespace ui

class TF_Cobranca : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Cobranca(QWidget* owner = nullptr);
    ~TF_Cobranca() override;

    static constexpr int Slots = 14;

    QScrollArea* ScrollBox1;
    // Index 1..14, as the slot columns are numbered.
    QCheckBox* CB_Tx[Slots + 1] = {};
    QCheckBox* CB_Todos;
    QCheckBox* CB_NEWConc; // set only by the chooser's result
    QToolButton* SB_NEWConc;
    ui::RadioGroup* RG_Opcoes; // 0 calculated, 1 original currency
    ui::RadioGroup* RG_Titulo;
    ui::RadioGroup* RG_Vencto; // 0 "Sim", 1 "Não"
    ui::DateEdit* DateEdit1;   // due date of the next notice
    QLabel* pValorTotal;
    QLabel* pSaldoAdianta;
    QLineEdit* Ed_Adianta; // hidden: the advances to deduct, "0" when none
    ui::DBEdit* DBText1;   // process reference
    ui::DBEdit* DBText2;   // process type
    QLineEdit* EditExpImp; // hidden: the caller's "imp", "exp" or "nac"
    QLabel* ImageLocal;    // hidden: the company logo of the layout
    ui::DBGrid* DBGrid1;   // "Emitidas"

    QToolButton* SB_Calcula;
    QToolButton* SB_GeraCobranca;
    QToolButton* SB_Recibo;
    QToolButton* SB_NotaFiscal;
    QToolButton* SB_RecibosVer;
    QToolButton* SB_Adianta;
    QToolButton* SB_DelAdianta;
    QToolButton* SB_Print;
    QToolButton* SB_PDF;
    QToolButton* SB_EMail;
    QToolButton* SB_Boleto;
    QToolButton* SB_Delete; // cancels the selected notice
    QPushButton* BB_Fechar;
    ui::MessageDlg MD;

    // Work values of the calculation and the choice of open-ended lines.
    double ValorRetencao[5] = {};
    double BaseRetencao[5] = {};
    QString TribTaxa[Slots + 1];
    double AliquotaIVA = 0;
    int MoedaCobranca = 0;
    int QtdeOutrosConceitos = 0;

    void FormShow() override;

    // Which slot boxes may be ticked: a slot with an amount, not received and
    // on no live notice.
    void HabilitaTaxas();
    // A changed choice: the last calculation no longer holds.
    void LimpaCalculo();
    void VencimentoPadrao();
    void ContaConceitosCobranca();
    static void ApagaNewConceito();
    void EscolheConceitosNew();
    // The chooser's total of a calculated choice (0 otherwise) read back.
    void MostraConceitosNew(double total);

    void CB_TodosClick();
    void RG_OpcoesClick();
    void RG_TituloClick();
    void SB_NEWConcClick();
    void CB_NEWConcEnter();
    void SB_DeleteClick();
    void SB_DelAdiantaClick();
    void SB_RecibosVerClick();
    // Print, PDF and e-mail of the selected notice, with the title, the
    // due-date choice and the slot boxes as they stand.
    AvisoEscolhido Escolha();
    void SB_PrintClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    // "Calcular": the gross of the choice in local currency, the withholdings
    // or the value-added tax, and the free advances to deduct.
    void SB_CalculaClick();
    // "Gerar": the notice stored with its lines and the advances counted.
    void SB_GeraCobrancaClick();

private:
    // The advances the last calculation counted; deducted only while
    // Ed_Adianta is not "0".
    std::vector<cobranca::Escolha::Adiantamento> AdiantamentosCalculo;
    // Both currencies present, MoedaCobranca set; shown and false otherwise.
    bool MoedasPresentes();
    // Something chosen and the due date accepted.
    bool SelecaoConfere();
    std::array<bool, Slots + 1> TaxasMarcadas() const;
    // The chosen open-ended lines of the process in the chooser's table.
    cobranca::Linhas LinhasEscolhidas();
    cobranca::Escolha MontaEscolha();

    // The refusal of cancelling the selected notice as the list shows it,
    // empty when it may go.
    QString RecusaCancelamento();
    // The refusal a notice in state `e` gives its cancellation, in order.
    QString Recusa(const cobranca::EstadoAviso& e) const;
    // Cancels the notice in one unit, decided on the server; answers the
    // refusal when another workstation's Nota Fiscal, receipt or
    // cancellation came first (nothing written then).
    QString CancelaCobranca(int codigo);

public:
    // The receipt, the Nota Fiscal and the bank slip of the selected notice.
    // The guard the three share: false, once told, when the notice gives no
    // document (or the user declined a negative or zero total).
    bool ConfereEmissao();
    void SB_ReciboClick();
    // False, having named the first received item, when anything on the
    // notice was received already: a notice gives one receipt.
    bool ConfereRecebidos();
    // Fills the new receipt row of TDM_Serv.qyRecibo from the notice.
    void PreparaRecibo();
    // The notice's unreceived slots into the receipt; answers their local
    // total plus that of the unreceived open-ended lines.
    double CopiaTaxasRecibo();
    void CopiaImpostosRecibo();
    void SB_NotaFiscalClick();
    // The symbol of the currency of the notice's total.
    QString SiglaMoedaTotal();
    void SB_BoletoClick();
    // The symbol SiglaMoedaTotal found for the last Nota Fiscal issued here.
    QString SiglaTotal;

private:
    // The list "Emitidas" read again, so it shows a new Nota Fiscal; on the
    // notice `manter` when given.
    void ReabreEmitidas(int manter = 0);
};

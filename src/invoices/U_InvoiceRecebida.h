#pragma once
// An invoice an overseas agent sent us (its own debit or credit note about a
// trucking master or a service or dispatch process): recorded, approved or
// rejected, deleted, and disputed with a letter printed, saved as PDF or
// prepared as an e-mail. It works on TDM_Inv.qyInvoice, which the caller
// prepares (the invoice to show, or an empty query to record a new one).
#include "platform/report/Report.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace ui {
class DBComboBox;
class DBEdit;
class DBLookupCombo;
class DBMemo;
class DBRadioGroup;
} // namespace ui

class TF_InvoiceRecebida : public ui::Form {
    Q_OBJECT
public:
    explicit TF_InvoiceRecebida(QWidget* owner = nullptr);
    ~TF_InvoiceRecebida() override;

    // The owner's kind of a new invoice: "truck" (the current master) or the
    // process kind (the current process).
    QLineEdit* EditParam;
    QLabel* Label2; // "Ref. Master:" / "Ref. House:"
    QLabel* Label3; // the reference

    ui::DBEdit* DBDateEdit1;
    ui::DBEdit* DBEdit1;
    ui::DBComboBox* DBComboBox2;
    ui::DBLookupCombo* DBLookupComboBox1;
    ui::DBRadioGroup* DBRG_DebCre;
    ui::DBEdit* DBText2;
    ui::DBEdit* DBEditValor;
    ui::DBRadioGroup* DBRG_Status;
    ui::DBMemo* DBMemo1;
    ui::DBEdit* DBE_AgenteFanta;
    ui::DBEdit* DBE_AgenteLin1;
    ui::DBEdit* DBE_AgenteLin2;
    ui::DBEdit* DBE_AgenteLin3;
    QToolButton* SB_AlteraAgente;
    ui::DBEdit* DBE_StatusNome;
    ui::DBEdit* DBE_StatusData;
    ui::DBEdit* DBE_StatusHora;
    ui::DBEdit* DBE_Usuario;
    ui::DBEdit* DBE_UsuData;
    ui::DBEdit* DBE_UsuHora;
    QGroupBox* GB_Dispute;
    QToolButton* SB_Print;
    QToolButton* SB_PDF;
    QToolButton* SB_Email;
    QCheckBox* CB_Dispute;
    QCheckBox* CB_PrintObs;
    QPushButton* SB_Incluir;
    QPushButton* SB_Editar;
    QPushButton* SB_Gravar;
    QPushButton* SB_Cancelar;
    QToolButton* SB_Delete;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Fechar;
    QStatusBar* StatusBar1;
    ui::MessageDlg MD;

    void FormShow() override;
    bool FormCloseQuery() override;
    void SB_IncluirClick();
    void SB_EditarClick();
    void SB_GravarClick();
    void SB_CancelarClick();
    void SB_DeleteClick();
    void SB_AlteraAgenteClick();
    void SB_PrintClick();
    void SB_PDFClick();
    void SB_EmailClick();
    // The note kind chosen (0 DEBIT, 1 CREDIT).
    void DBRG_DebCreClick(int item);
    void DBRG_StatusClick(int item);
    // Entering a field; false when it is refused (the focus then moved).
    bool DBRG_DebCreEnter();
    bool DBLookupComboBox1Enter();
    bool DBComboBox2Enter();
    bool DBEditValorEnter();
    bool DBRG_StatusEnter();
    // True when the key is dropped.
    bool DBEditValorKeyPress(QChar key);
    // The typed value, rounded and signed by the note kind.
    void DBEditValorExit();
    // A field of the record changed by the user; `memo` for the observation.
    void MarcaAlteracao(bool memo = false);

    // The letter's file name proposed by "PDF".
    QString NomePdf() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Navegando() const;
    bool Editando() const;
    bool Aprovado() const;
    void Informa(const QString& texto, int tipo = ui::mkInformation);
    void Botoes(bool editando);
    void Rodape();
    void Cores();
    void ListaTipos(const QString& debCre);
    void PoeAgente(int codigo);
    bool ProntoParaSaida();
    void FinalizaEdicao();
    void ReleInvoice(int codigo);

    bool altReg_ = false;
    bool altStatus_ = false;
    bool altObs_ = false;
    bool novo_ = false;
    bool podeEditar_ = true;
    QString debCreVisto_;
};

// The dispute letter of the received invoice current in TDM_Inv.qyInvoice.
class TF_InvoiceRecebidaPDF {
public:
    TF_InvoiceRecebidaPDF();
    report::Report RLReport1;
    report::Label* RLL_Razao = nullptr;
    report::Label* RLL_End1 = nullptr;
    report::Label* RLL_End2 = nullptr;
    report::Label* RLL_End3 = nullptr;
    report::Label* RLL_End4 = nullptr;
    report::Label* RLL_Titulo = nullptr;
    report::Label* RLL_DataHoje = nullptr;
    report::Label* RLL_AgFanta = nullptr;
    report::Label* RLL_AgLin1 = nullptr;
    report::Label* RLL_AgLin2 = nullptr;
    report::Label* RLL_AgLin3 = nullptr;
    report::Label* RLL_NrInv = nullptr;
    report::Label* RLL_DataInv = nullptr;
    report::Label* RLL_Valor = nullptr;
    report::Label* RLL_Conso = nullptr;
    report::Memo* RLM_Obs = nullptr;
    report::Label* RLL_Ass1 = nullptr;
    report::Label* RLL_Ass2 = nullptr;
    report::Label* RLL_Ass3 = nullptr;

    // Fills the letter; the memo and the standard paragraph as asked.
    void Monta(bool observacao, bool paragrafo);
};

#pragma once
// The advances of a process ("Adiantamento de Numerário"): money the client
// pays before the charges are billed, listed over TDM_Serv.qyAdianta as the
// charges screen and the billing notice open it, recorded here (never
// edited nor deleted), a deposit posted to the company's bank account
// through the bank-entry dialog in the same unit as the advance.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class QToolButton;
namespace ui {
class DBEdit;
class DBGrid;
class DBLookupCombo;
class DBRadioGroup;
} // namespace ui

class TF_AdicionalAdianta : public ui::Form {
    Q_OBJECT
public:
    explicit TF_AdicionalAdianta(QWidget* owner = nullptr);
    ~TF_AdicionalAdianta() override;

    QFrame* Panel1;
    QToolButton* SB_Primeiro;
    QToolButton* SB_Anterior;
    QToolButton* SB_Proximo;
    QToolButton* SB_Ultimo;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Incluir;
    QToolButton* SB_Gravar;
    QToolButton* SB_Cancelar;
    QToolButton* SB_Excel;
    QToolButton* BB_Fechar;

    ui::DBGrid* DBGrid1;
    QLineEdit* Ed_Res;    // the process's reference
    QLineEdit* EdCodRes;  // its code, as text (hidden)
    QLineEdit* EdCliente; // its client (hidden)
    ui::DBRadioGroup* DBRG_DepCC;
    QGroupBox* GB_DetPgto;
    ui::DBEdit* DBE_Banco;
    ui::DBEdit* DBE_Cheque;
    QGroupBox* GB_Original;
    ui::DBEdit* DBE_ValorOrig;
    ui::DBLookupCombo* DBLookupComboBox1;
    QGroupBox* GB_Convertido;
    ui::DBEdit* DBE_Taxa;
    QLabel* L_MD;
    ui::DBEdit* DBE_ValorReais;
    ui::DBEdit* DBE_Obs;
    ui::DBEdit* DBE_Data;
    QGroupBox* GB_Total;
    QLabel* pTotal;
    QLabel* L_Qte;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    void FormShow() override;
    bool FormCloseQuery() override;

    void SB_IncluirClick();
    void SB_GravarClick();
    void SB_CancelarClick();
    void DBRG_DepCCClick(int item);
    void SB_PrimeiroClick();
    void SB_AnteriorClick();
    void SB_ProximoClick();
    void SB_UltimoClick();
    void SB_ExcelClick();

    // The first missing item of a new advance, shown; false then. Sets the
    // rate 1 of a local advance and its local amount.
    bool ConfereAdiantamento();
    // A negative advance gives back at most the free balance (in cents);
    // "Valor Incorreto" otherwise.
    bool ConfereSaldoAdiantamento();
    // The deposit through the bank-entry dialog; false when it was cancelled.
    bool LancaBancoAdiantamento();
    // The total and count of every advance of the process.
    void TotalizaAdiantamentos();
    // The last change of the current advance into the status bar.
    void DS_AuxDataChange();

private:
    bool Navegando();
    void Botoes();
    void MostraModo();
    void Informa(const QString& texto);
    void CoresDeposito();

    bool fechaMoedas_ = false;
};

// Opens the advances of process `codServico` as the charges screen and the
// billing notice do: TDM_Serv.qyAdianta over all its advances with the
// notice that used each, the screen shown modally with the process's
// reference and client, the query closed afterwards.
void AbreAdiantamentos(QWidget* owner, int codServico, const QString& referencia, const QString& cliente);

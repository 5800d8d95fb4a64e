#pragma once
// The port and the confirmation asked before a Nota Fiscal is printed. The
// print setup opens at once; the chosen printer's name and its device become
// the second and third choices of port. Confirming hands the port, the branch
// and the recipient's district and postcode to the routine holder and calls
// the Nota Fiscal print routine once. The port is only ever passed on as text.
// The routine prints nothing, as the program has no Nota Fiscal print layout,
// so the Nota Fiscal screen does not open this dialog: its print button stops
// before any dialog with the missing-model message.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
namespace ui {
class RadioGroup;
}

class TF_NF_Impressao : public ui::Form {
    Q_OBJECT
public:
    explicit TF_NF_Impressao(QWidget* owner = nullptr);

    QLabel* L_NrNF;
    QLineEdit* EdPorta;
    ui::RadioGroup* RG_Porta;
    QLineEdit* EdQt;
    QLineEdit* EdTipo;
    QLineEdit* EdFilial;
    QLabel* L_Bairro;
    QLabel* L_CEP;
    // The shipment boxes of the hidden page: no caller fills them.
    QLineEdit* E_Fone;
    QLineEdit* E_RefMaster;
    QLineEdit* E_Master;
    QLineEdit* E_House;
    QLineEdit* E_Navio;
    QLineEdit* E_ETA;
    QLineEdit* E_NrVol;
    QLineEdit* E_Peso;
    QLineEdit* E_Shipper;
    QLineEdit* E_Cnee;
    QLineEdit* E_RefCli;
    QLineEdit* E_Cuba;
    QLineEdit* E_Orig;
    QLineEdit* E_Dest;
    QLineEdit* E_Receipt;
    QLineEdit* E_TipoCarga;
    QLineEdit* E_FinalDest;
    QPlainTextEdit* M_Cntr;
    QToolButton* SB_Setup;
    QPushButton* BB_Confirma;
    QPushButton* SB_Cancela;
    QProgressBar* ProgressBar1;
    ui::MessageDlg MD;

    // How many times the print routine was called (one per confirmation).
    int Impressoes = 0;

    void FormShow() override;
    void SB_SetupClick();
    void RG_PortaClick(int item);
    void BB_ConfirmaClick();
    void SB_CancelaClick();
};

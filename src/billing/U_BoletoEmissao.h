#pragma once
// The bank slip of a calculated billing notice: place of payment, dates,
// number, the amount (the notice's or its Nota Fiscal's) with the late-payment
// instruction, and the payer. No slip form is installed: confirming asks for
// one and prints nothing.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace ui {
class RadioGroup;
}

namespace boleto {

// An amount as the slip takes it: to the cent, halves to the even cent.
double valorBoleto(double valor);
// The charge for each day of delay: 0.33 percent of the amount.
double encargoDiario(double valor);
// " #,##0.00", the amount as the slip shows it.
QString textoValor(double valor);
// "Encargos por dia de atraso  " + symbol + "  " + the daily charge.
QString instrucaoAtraso(double valor, const QString& sigla);

} // namespace boleto

class TF_BoletoEmissao : public ui::Form {
    Q_OBJECT
public:
    explicit TF_BoletoEmissao(QWidget* owner = nullptr);

    QGroupBox* GB_House;
    QLabel* L_House;
    QGroupBox* GB_Cobra;
    QLabel* L_Cobra;
    QLineEdit* Ed_Local;
    QLineEdit* Ed_Vencto;
    QLineEdit* Ed_DtDoc;
    QLineEdit* Ed_NrDoc;
    QLineEdit* Ed_Valor;
    QLabel* L_MdLoc;
    QLineEdit* Ed_Instr1;
    QLineEdit* Ed_Instr2;
    QLineEdit* Ed_Instr3;
    QLineEdit* Ed_Instr4;
    QLineEdit* Ed_Saca1;
    QLineEdit* Ed_Saca2;
    QLineEdit* Ed_Saca3;
    ui::RadioGroup* RG_Valor;
    ui::RadioGroup* RG_Banco;
    QLineEdit* EdVLAV;
    QLineEdit* EdVLNF;
    QLineEdit* EdPortaPrint;
    QPushButton* SB_Confirma;
    QPushButton* SB_Cancela;
    ui::MessageDlg MD;

    void FormShow() override;
    void RG_ValorClick(int item);
    void SB_ConfirmaClick();
    void SB_CancelaClick();
};

// Prepares the dialog from the current notice of TDM_Serv.qyCobra (its
// process, client and Nota Fiscal) and shows it. The notice screen calls it
// for a calculated notice only.
void AbreBoleto(QWidget* owner);

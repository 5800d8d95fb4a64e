#pragma once
// The payment of one approved client commission slot: the date and rate
// typed, the value in local currency, the bank debit and the slot stamped
// paid, as one unit.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"
#include "processes/ComissaoPagamento.h"

class QLabel;
class QLineEdit;
class QToolButton;

class TF_Reserva_ComisPgto : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Reserva_ComisPgto(QWidget* owner = nullptr);

    QLabel* L_Comis;
    QLineEdit* ppNrComi;
    QLabel* pVlrOri;
    QLabel* pMdOri;
    QLabel* pStatus;
    QLineEdit* DateEdit1;
    QLineEdit* EdTaxa;
    QLineEdit* EdMoeda;
    QLabel* pTotal;
    QToolButton* SB_Calcula;
    QToolButton* SB_Efetuar;
    ui::MessageDlg MD;

    void FormShow() override;
    void SB_CalculaClick();
    void SB_EfetuarClick();

private:
    QString Col(const char* campo) const;
    comissao::Pagamento Calculo;
    int MoedaLocal = 0;
};

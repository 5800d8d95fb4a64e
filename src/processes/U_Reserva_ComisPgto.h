#pragma once
// The payment of one approved client commission slot: the date and rate
// typed, the value in local currency, the bank debit and the slot stamped
// paid, as one unit; and, with right 38, the payment deleted again (the bank
// entry stays).
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"
#include "processes/ComissaoPagamento.h"

class QFrame;
class QLabel;
class QStatusBar;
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
    QLabel* L_Total;
    QLabel* pTotal;
    QFrame* Panel1; // the button panel, which takes the focus before each action
    QToolButton* SB_Calcula;
    QToolButton* SB_Efetuar;
    QToolButton* SB_Apagar;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Fechar;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    void FormShow() override;
    void SB_CalculaClick();
    void SB_EfetuarClick();
    void SB_ApagarClick();
    void SB_FecharClick();

private:
    int Slot() const;
    QString Col(const char* campo) const;
    // The slot's stored payment: rate, value, currency and date lines.
    QStringList DetalhaPagamento() const;
    // The change-history line of a payment or of its deletion.
    void RegistraPagamento();
    void RegistraCancelamentoPagamento(const QStringList& detalhe);
    comissao::Pagamento Calculo;
    int MoedaLocal = 0;
};

#pragma once
// The bank-account chooser of a client's commission: shows the client's four
// accounts read-only and answers the one the user ticks. The caller sets
// L_Cliente and CodClienteCCBco after creating it, shows it modally and, when
// RetornoCCBco reads "OK", reads the ticked account's edits.
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TF_Cliente_CC_Bco : public ui::Form {
    Q_OBJECT
public:
    static constexpr int kContas = 4;

    explicit TF_Cliente_CC_Bco(QWidget* owner = nullptr);

    int CodClienteCCBco = 0;
    QString RetornoCCBco;

    QFrame* Panel1;
    QLabel* L_Cliente;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QPushButton* BB_Confirmar;
    QPushButton* BB_Fechar;
    // Account n + 1 at index n (Ed1Banco ... Ed4PFPJ).
    QCheckBox* CB_Conta[kContas];
    QLineEdit* EdBanco[kContas];
    QLineEdit* EdAgencia[kContas];
    QLineEdit* EdConta[kContas];
    QLineEdit* EdBenef[kContas];
    QLineEdit* EdPFPJ[kContas];
    QLineEdit* EdObs1;
    QLineEdit* EdObs2;
    QLineEdit* EdUsuNome;
    QLineEdit* EdUsuData;
    QLineEdit* EdUsuHora;
    db::Query qyBusca;
    ui::MessageDlg MD;

    void FormShow() override;
    void DesabilitaContasVazias();
    void CB_ContaClick(int indice);
    void BB_ConfirmarClick();
    void BB_FecharClick();
    void EdUsuNomeClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

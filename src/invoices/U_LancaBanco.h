#pragma once
// The bank-entry dialog. Choosing the account and writing the movement come
// with the bank screens; until then it holds the fields its callers fill and
// read, records what it was given, tells the user it is not in this version
// and answers "Cancela", so nothing is paid without a bank entry. Only its
// "Confirmar" will ever answer "OK": any other way out is "Cancela".
#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// "OK" once the movement is written, "Cancela" otherwise.
extern QString RetornoLancaBanco;

class TF_LancaBanco : public ui::Form {
    Q_OBJECT
public:
    explicit TF_LancaBanco(QWidget* owner = nullptr);

    QLineEdit* EdValor;  // the amount as a plain number text
    QLineEdit* Edit1;    // the amount formatted "###,##0.00", read-only
    QLineEdit* DEdData;  // the date text
    QLineEdit* EdHist;   // the history
    QLineEdit* EdCheque; // cheque or document number
    QLineEdit* EdRef1;   // the reference
    QLineEdit* EdDTA;    // "PG" for a payment
    QLineEdit* EdFav;    // the payee
    QToolButton* SB_Banco;
    QLabel* L_Mensagem;
    QPushButton* SB_Fechar;

    void FormShow() override;
};

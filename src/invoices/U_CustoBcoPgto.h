#pragma once
// The bank posting of a cost payment. Choosing the account and writing the
// movement come with the bank screens; until then it holds the fields its
// callers fill and read, records what it was given, tells the user it is not
// in this version and answers "Cancela", so nothing is posted or paid.
#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TF_CustoBcoPgto : public ui::Form {
    Q_OBJECT
public:
    explicit TF_CustoBcoPgto(QWidget* owner = nullptr);

    QLabel* pValorTotal;  // the total, "###,###,##0.00 "
    QLineEdit* EdTot;     // hidden: the total as number text, the movement's amount
    QLineEdit* Ed_DtPg;   // hidden: the proposed date ("30/12/1899" for none)
    QLineEdit* EditParam; // hidden result: empty once posted, "Cancela" otherwise
    QToolButton* SB_Banco;
    QLabel* L_Mensagem;
    QPushButton* SB_Fechar;

    void FormShow() override;
};

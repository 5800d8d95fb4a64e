#pragma once
// The print dialog of a Nota Fiscal, as the issuing screen fills it: the
// recipient's district and postcode, the number, the copies, the print kind
// and the branch. Until the billing area builds it, it records its call with
// those fields and says it is not in this version; nothing is printed.
#include "billing/TelaProvisoria.h"

class QLabel;
class QLineEdit;

class TF_NF_Impressao : public TelaProvisoria {
    Q_OBJECT
public:
    explicit TF_NF_Impressao(QWidget* owner = nullptr);

    QLabel* L_NrNF;
    QLabel* L_Bairro;
    QLabel* L_CEP;
    QLineEdit* EdQt;
    QLineEdit* EdTipo;
    QLineEdit* EdFilial;

protected:
    QString classe() const override;
    ScreenParams chamada() const override;
};

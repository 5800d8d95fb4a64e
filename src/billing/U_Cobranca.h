#pragma once
// The billing notices of a process, over TDM_Serv.qyCobra as the charges
// screen opens it, on the charges row current in TDM_Serv.qyAdicional. Until
// the billing area builds it, it records its call (EditExpImp and the query)
// and says it is not in this version.
#include "billing/TelaProvisoria.h"

class QLineEdit;

class TF_Cobranca : public TelaProvisoria {
    Q_OBJECT
public:
    explicit TF_Cobranca(QWidget* owner = nullptr);

    QLineEdit* EditExpImp; // the process's "imp", "exp" or "nac"

protected:
    QString classe() const override;
    ScreenParams chamada() const override;
    db::Query* consulta() const override;
};

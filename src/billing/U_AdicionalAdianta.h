#pragma once
// The advances of a process, over TDM_Serv.qyAdianta as the charges screen
// opens it. Until the billing area builds it, it records its call (the
// process's reference, code and client, and the query) and says it is not in
// this version.
#include "billing/TelaProvisoria.h"

class QLineEdit;

class TF_AdicionalAdianta : public TelaProvisoria {
    Q_OBJECT
public:
    explicit TF_AdicionalAdianta(QWidget* owner = nullptr);

    QLineEdit* Ed_Res;    // the process's reference
    QLineEdit* EdCodRes;  // its code, as text
    QLineEdit* EdCliente; // its client

protected:
    QString classe() const override;
    ScreenParams chamada() const override;
    db::Query* consulta() const override;
};

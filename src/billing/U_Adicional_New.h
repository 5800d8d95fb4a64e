#pragma once
// The open-ended charge lines of a process (S_AdicionalNew). Until the
// billing area builds it, it records its call (its caption) and says it is
// not in this version.
#include "billing/TelaProvisoria.h"

class TF_Adicional_New : public TelaProvisoria {
    Q_OBJECT
public:
    explicit TF_Adicional_New(QWidget* owner = nullptr);

protected:
    QString classe() const override;
    ScreenParams chamada() const override;
};

#pragma once
// The list of the vehicle types found; also the type picker of the vehicle
// form, which reads the answer in EditParam ("" chosen, "Abort" closed).
#include "registrations/Registration.h"

class TF_TipoVeiculoProcura : public cadastro::TF_CadastroProcura {
    Q_OBJECT
public:
    explicit TF_TipoVeiculoProcura(QWidget* owner = nullptr);

    // The names this list's callers know its answer and close button by.
    QLineEdit* const EditParam;
    QToolButton* const SB_Fechar;
};

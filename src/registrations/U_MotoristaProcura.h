#pragma once
// The list of the drivers found; its Excel button opens the column options.
#include "registrations/Registration.h"

class TF_MotoristaProcura : public cadastro::TF_CadastroProcura {
    Q_OBJECT
public:
    explicit TF_MotoristaProcura(QWidget* owner = nullptr);

    // The names this list's callers know its answer and close button by.
    QLineEdit* const EditParam;
    QToolButton* const SB_Fechar;
};

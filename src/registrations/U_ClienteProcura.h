#pragma once
// The list of the clients found: all of them counted once it shows,
// located by the chosen order's column as the user types.
#include "registrations/Registration.h"

class TF_ClienteProcura : public cadastro::TF_CadastroProcura {
    Q_OBJECT
public:
    explicit TF_ClienteProcura(QWidget* owner = nullptr);

    QLineEdit* const EditParam; // the order key in, "Abort" or "" out
    QLineEdit* const EditNome;
    QToolButton* const SB_Fechar;

    void FormShow() override;
};

#pragma once
// The list of the sellers found: locate by short or full name, answer, Excel.
#include "registrations/Registration.h"

class TF_VendedorProcura : public cadastro::TF_CadastroProcura {
    Q_OBJECT
public:
    explicit TF_VendedorProcura(QWidget* owner = nullptr);

    QToolButton* const SB_Fechar; // the close button's name on this list
};

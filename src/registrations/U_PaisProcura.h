#pragma once
// The list of the countries found: locate as the user types, answer, Excel.
#include "registrations/Registration.h"

class TF_PaisProcura : public cadastro::TF_CadastroProcura {
    Q_OBJECT
public:
    explicit TF_PaisProcura(QWidget* owner = nullptr);
};

#pragma once
// The list of the cities found, with their count: locate as the user types,
// answer, Excel.
#include "registrations/Registration.h"

class TF_CidadeProcura : public cadastro::TF_CadastroProcura {
    Q_OBJECT
public:
    explicit TF_CidadeProcura(QWidget* owner = nullptr);
};

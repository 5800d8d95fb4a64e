#pragma once
// The list of the currencies found: locate by name, symbol or country as the
// user types, answer, Excel.
#include "registrations/Registration.h"

class TF_MoedaProcura : public cadastro::TF_CadastroProcura {
    Q_OBJECT
public:
    explicit TF_MoedaProcura(QWidget* owner = nullptr);

    // The name the filter knows the answer by.
    QLineEdit* const EditParam;
};

#pragma once
// The vehicle filter: search by description or type (prefix) or every
// vehicle, inactive ones included; "Incluir" starts a new vehicle.
#include "registrations/Registration.h"

class TF_VeiculoPre : public cadastro::TF_CadastroPre {
    Q_OBJECT
public:
    explicit TF_VeiculoPre(QWidget* owner = nullptr);

protected:
    std::unique_ptr<cadastro::TF_CadastroProcura> criaProcura() override;
    std::unique_ptr<cadastro::TF_Cadastro> criaCadastro() override;
};

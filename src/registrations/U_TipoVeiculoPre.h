#pragma once
// The vehicle-type filter: search by type or description (prefix) or all
// types, in the order of type or description; "Incluir" starts a new type.
#include "registrations/Registration.h"

class TF_TipoVeiculoPre : public cadastro::TF_CadastroPre {
    Q_OBJECT
public:
    explicit TF_TipoVeiculoPre(QWidget* owner = nullptr);

protected:
    std::unique_ptr<cadastro::TF_CadastroProcura> criaProcura() override;
    std::unique_ptr<cadastro::TF_Cadastro> criaCadastro() override;
};

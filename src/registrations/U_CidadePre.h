#pragma once
// The city filter: search by name or state (prefix), by a country picked
// through the lookup, or all cities, always in the order of the name;
// "Incluir" starts a new city.
#include "registrations/Registration.h"

class TF_CidadePre : public cadastro::TF_CadastroPre {
    Q_OBJECT
public:
    explicit TF_CidadePre(QWidget* owner = nullptr);

protected:
    std::unique_ptr<cadastro::TF_CadastroProcura> criaProcura() override;
    std::unique_ptr<cadastro::TF_Cadastro> criaCadastro() override;
};

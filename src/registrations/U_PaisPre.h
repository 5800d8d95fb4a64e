#pragma once
// The country filter: search by name or capital (prefix) or all countries,
// in the order of name or capital; "Incluir" starts a new country.
#include "registrations/Registration.h"

class TF_PaisPre : public cadastro::TF_CadastroPre {
    Q_OBJECT
public:
    explicit TF_PaisPre(QWidget* owner = nullptr);

protected:
    std::unique_ptr<cadastro::TF_CadastroProcura> criaProcura() override;
    std::unique_ptr<cadastro::TF_Cadastro> criaCadastro() override;
};

#pragma once
// The currency filter: search by name or symbol (prefix), by country (picked
// through the country lookup) or all currencies, in the order of name or
// symbol; "Incluir" opens the edit form on no row, where the navigator's
// Insert starts the new currency.
#include "registrations/Registration.h"

class TF_MoedaPre : public cadastro::TF_CadastroPre {
    Q_OBJECT
public:
    explicit TF_MoedaPre(QWidget* owner = nullptr);

    // The country lookup of a country search.
    void PegaPaisPesquisa() { SB_PegaClick(); }

protected:
    std::unique_ptr<cadastro::TF_CadastroProcura> criaProcura() override;
    std::unique_ptr<cadastro::TF_Cadastro> criaCadastro() override;
};

#pragma once
// The seller filter: search by short or full name (prefix) or all sellers,
// in the order of full or short name; "Incluir" starts a new seller.
#include "registrations/Registration.h"

class TF_VendedorPre : public cadastro::TF_CadastroPre {
    Q_OBJECT
public:
    explicit TF_VendedorPre(QWidget* owner = nullptr);

protected:
    std::unique_ptr<cadastro::TF_CadastroProcura> criaProcura() override;
    std::unique_ptr<cadastro::TF_Cadastro> criaCadastro() override;
};

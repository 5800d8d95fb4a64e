#pragma once
// The driver filter: search by short name or name (prefix) or every driver,
// inactive ones included; "Incluir" starts a new driver.
#include "registrations/Registration.h"

class TF_MotoristaPre : public cadastro::TF_CadastroPre {
    Q_OBJECT
public:
    explicit TF_MotoristaPre(QWidget* owner = nullptr);

protected:
    std::unique_ptr<cadastro::TF_CadastroProcura> criaProcura() override;
    std::unique_ptr<cadastro::TF_Cadastro> criaCadastro() override;
};

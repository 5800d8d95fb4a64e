#pragma once
// The supplier filter: legal name, trade name or tax number by prefix, or
// every supplier; every search with hits goes through the list.
#include "registrations/Registration.h"

class TF_FornecedorPre : public cadastro::TF_CadastroPre {
    Q_OBJECT
public:
    explicit TF_FornecedorPre(QWidget* owner = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    std::unique_ptr<cadastro::TF_CadastroProcura> criaProcura() override;
    std::unique_ptr<cadastro::TF_Cadastro> criaCadastro() override;
};

#pragma once
// Packaging kinds with a two-character code (table Embalagem): an edit form
// that opens on every row, with a list that locates by description.
#include "registrations/Registration.h"

// The packaging registration as the family screens read it.
cadastro::Registro RegistroEmbalagem();

class TF_Embalagem : public cadastro::TF_Cadastro {
    Q_OBJECT
public:
    explicit TF_Embalagem(QWidget* owner = nullptr);

    ui::DBEdit* DBEdit1; // description
    ui::DBEdit* DBEdit5; // code
    QPushButton* const SB_Fechar;

protected:
    std::unique_ptr<cadastro::TF_CadastroProcura> criaProcura() override;
};

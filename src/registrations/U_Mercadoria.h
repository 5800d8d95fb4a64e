#pragma once
// Goods descriptions with their NCM item code (table Mercadoria): an edit
// form that opens on every row, with a list ordered by code or description.
#include "registrations/Registration.h"

// The goods registration as the family screens read it.
cadastro::Registro RegistroMercadoria();

class TF_Mercadoria : public cadastro::TF_Cadastro {
    Q_OBJECT
public:
    explicit TF_Mercadoria(QWidget* owner = nullptr);

    ui::DBEdit* DBEdit5; // NCM code
    ui::DBEdit* DBMemo1; // description
    QPushButton* const SB_Fechar;

protected:
    std::unique_ptr<cadastro::TF_CadastroProcura> criaProcura() override;
};

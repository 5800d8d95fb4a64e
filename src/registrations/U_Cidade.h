#pragma once
// Cities: the edit form of one city (table Cidade) with its country, and the
// description the family's filter and list screens are built from.
#include "registrations/Registration.h"

class QLabel;

// The city registration as the family screens read it.
cadastro::Registro RegistroCidade();

class TF_Cidade : public cadastro::TF_Cadastro {
    Q_OBJECT
public:
    explicit TF_Cidade(QWidget* owner = nullptr);

    ui::DBEdit* DBEdit1; // Ci_Nome
    QLabel* L_Estado;
    ui::DBEdit* DBEdit2; // Ci_Estado
    QToolButton* SB_Pais;
    ui::DBEdit* DBEdit5; // Ci_PaisNome, set only through SB_Pais
    ui::DBEdit* const DBE_Usu; // the last changer (the family's stamp field)

    // The country of the city, picked through the country lookup while the
    // city is being edited or inserted.
    void SB_PaisClick();

    void FormShow() override;
};

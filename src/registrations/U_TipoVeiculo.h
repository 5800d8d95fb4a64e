#pragma once
// Vehicle types: the catalogue of types (table S_TipoVeiculo) whose technical
// data a vehicle copies when the type is picked for it.
#include "registrations/Registration.h"

// The vehicle-type registration as the family screens read it.
cadastro::Registro RegistroTipoVeiculo();

class TF_TipoVeiculo : public cadastro::TF_Cadastro {
    Q_OBJECT
public:
    explicit TF_TipoVeiculo(QWidget* owner = nullptr);

    ui::DBEdit* DBE_Tipo;
    ui::DBEdit* DBE_Descri;
    ui::DBEdit* DBE_Marca;
    ui::DBEdit* DBE_Modelo;
    ui::DBEdit* DBE_Combustivel;
    ui::DBEdit* DBE_LtsKm;
    ui::DBEdit* DBE_Eixos;
    ui::DBEdit* DBE_Obs;
    ui::DBCheckBox* DBCB_Inativo;

    // A click on "INATIVO" while editing reminds the user to note the reason.
    void DBCB_InativoClick();
};

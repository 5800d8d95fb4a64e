#pragma once
// The Excel options of the vehicle list: 30 columns in three groups (vehicle,
// owner, insurance); "ALL" ticks the vehicle's own 17.
#include "registrations/RegistrationExcel.h"

// The boxes, groups and sheet columns of this screen.
cadastro::OpcoesExcel OpcoesVeiculoExcel();

class TF_VeiculoExcel : public cadastro::TF_CadastroExcel {
    Q_OBJECT
public:
    explicit TF_VeiculoExcel(QWidget* owner = nullptr);

    QCheckBox* CB_Tipo;
    QCheckBox* CB_Descr;
    QCheckBox* CB_Marca;
    QCheckBox* CB_Modelo;
    QCheckBox* CB_Placa;
    QCheckBox* CB_Ano;
    QCheckBox* CB_Cor;
    QCheckBox* CB_Cidade;
    QCheckBox* CB_Estado;
    QCheckBox* CB_Eixos;
    QCheckBox* CB_Renavan;
    QCheckBox* CB_Chassi;
    QCheckBox* CB_Proprio;
    QCheckBox* CB_Inativo;
    QCheckBox* CB_LtsKm;
    QCheckBox* CB_Comb;
    QCheckBox* CB_V_Obs;
    QCheckBox* CB_P_Nome;
    QCheckBox* CB_P_Ende;
    QCheckBox* CB_P_Cid;
    QCheckBox* CB_P_Est;
    QCheckBox* CB_P_Tel;
    QCheckBox* CB_P_Obs;
    QCheckBox* CB_S_Apol;
    QCheckBox* CB_S_Vcto;
    QCheckBox* CB_S_Seg;
    QCheckBox* CB_S_Cor;
    QCheckBox* CB_S_Contato;
    QCheckBox* CB_S_Tel;
    QCheckBox* CB_S_Obs;
};

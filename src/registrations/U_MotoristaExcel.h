#pragma once
// The Excel options of the driver list: 15 boxes, "R.G." and "C.N.H." giving
// two sheet columns each; "ALL" ticks them all.
#include "registrations/RegistrationExcel.h"

// The boxes, groups and sheet columns of this screen.
cadastro::OpcoesExcel OpcoesMotoristaExcel();

class TF_MotoristaExcel : public cadastro::TF_CadastroExcel {
    Q_OBJECT
public:
    explicit TF_MotoristaExcel(QWidget* owner = nullptr);

    QCheckBox* CB_Fantasia;
    QCheckBox* CB_Nome;
    QCheckBox* CB_Endereco;
    QCheckBox* CB_Cidade;
    QCheckBox* CB_Estado;
    QCheckBox* CB_Cep;
    QCheckBox* CB_Pais;
    QCheckBox* CB_Ref;
    QCheckBox* CB_Telefone;
    QCheckBox* CB_Celular;
    QCheckBox* CB_Nasc;
    QCheckBox* CB_Inativo;
    QCheckBox* CB_CPF;
    QCheckBox* CB_RG;
    QCheckBox* CB_CNH;
};

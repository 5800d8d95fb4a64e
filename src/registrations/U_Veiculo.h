#pragma once
// Vehicles: the road fleet (table S_Veiculo), each vehicle with its type, plate
// and documents, owner, insurance, assigned driver and notes. The edit form of
// one vehicle and the description the family's filter and list are built from.
#include "registrations/Registration.h"
#include "registrations/RegistrationNotes.h"

class QLabel;
namespace ui {
class DBCheckBox;
class DBEdit;
} // namespace ui

// The vehicle registration as the family screens read it.
cadastro::Registro RegistroVeiculo();
// The vehicle's notes (Vei_Agenda) as the notes window reads them.
cadastro::Agenda AgendaVeiculo();

class TF_Veiculo : public cadastro::TF_Cadastro {
    Q_OBJECT
public:
    explicit TF_Veiculo(QWidget* owner = nullptr);

    QToolButton* SB_Agenda;

    QGroupBox* GB_Veiculo;
    QToolButton* SB_Tipo;
    ui::DBEdit* DBE_TipoNome;
    ui::DBEdit* DBE_Descricao;
    ui::DBEdit* DBE_Combustivel;
    ui::DBEdit* DBE_LtsKm;
    ui::DBEdit* DBE_Eixos;
    ui::DBEdit* DBE_Marca;
    ui::DBEdit* DBE_Modelo;
    ui::DBEdit* DBE_Placa;
    ui::DBEdit* DBE_Ano;
    ui::DBEdit* DBE_Cor;
    QToolButton* SB_CidadeVeiculo;
    ui::DBEdit* DBE_CidadeNome;
    ui::DBEdit* DBE_Renavan;
    ui::DBEdit* DBE_Chassi;
    ui::DBEdit* DBE_Estado;
    ui::DBEdit* DBE_Obs;
    ui::DBRadioGroup* RG_Proprio;
    ui::DBCheckBox* DBCB_Inativo;

    QGroupBox* GB_Proprietario;
    ui::DBEdit* DBE_PropNome;
    ui::DBEdit* DBE_PropEnde;
    QToolButton* SB_VeiculoProp;
    ui::DBEdit* DBE_PropCidNome;
    ui::DBEdit* DBE_PropEstado;
    ui::DBEdit* DBE_PropTelefone;
    ui::DBEdit* DBE_PropObs;

    QGroupBox* GB_Seguradora;
    ui::DBEdit* DBE_Seguradora;
    ui::DBEdit* DBE_Corretora;
    ui::DBEdit* DBE_Apolice;
    ui::DBEdit* DBE_Vencimento;
    ui::DBEdit* DBE_SegTelefone;
    ui::DBEdit* DBE_Contato;
    ui::DBEdit* DBE_SegObs;

    QGroupBox* GB_Motorista;
    QToolButton* SB_Moto;
    ui::DBEdit* DBE_MotoNome;
    QToolButton* SB_DelMoto;
    QLabel* LabAvalia;
    ui::DBEdit* DBE_MotoAvalia;
    ui::DBEdit* DBE_MotoVigencia;

    void FormShow() override;
    // Picks the type from the vehicle-type list and copies its data.
    void SB_TipoClick();
    // One vehicle per type: leaving the type name of a new vehicle whose type
    // another vehicle has cancels the insert.
    void DBE_TipoNomeExit();
    void SB_MotoClick();
    void SB_DelMotoClick();
    void SB_CidadeVeiculoClick();
    void SB_VeiculoPropClick();
    void DBCB_InativoClick();
    void SB_AgendaClick();

    void SaidaDoCampo(const QString& controle) override;

};

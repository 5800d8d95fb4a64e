#pragma once
// Drivers: the road fleet's drivers (table S_Motorista), each with a unique
// short name, documents, address, country, risk classification and notes.
// The edit form of one driver and the description the family's filter and
// list are built from.
#include "registrations/Registration.h"
#include "registrations/RegistrationNotes.h"

namespace ui {
class DBCheckBox;
class DBEdit;
class DBMemo;
} // namespace ui

// The driver registration as the family screens read it.
cadastro::Registro RegistroMotorista();
// The driver's notes (Mot_Agenda) as the notes window reads them.
cadastro::Agenda AgendaMotorista();

class TF_Motorista : public cadastro::TF_Cadastro {
    Q_OBJECT
public:
    explicit TF_Motorista(QWidget* owner = nullptr);

    QToolButton* SB_Agenda;
    ui::DBEdit* DBE_Fanta;
    ui::DBEdit* DBE_Nome;
    ui::DBEdit* DBE_Endereco;
    QToolButton* SB_Cidade;
    ui::DBEdit* DBE_CidadeNome;
    ui::DBEdit* DBE_Estado;
    ui::DBEdit* DBE_Cep;
    QToolButton* SB_Pais;
    ui::DBEdit* DBE_PaisNome;
    ui::DBEdit* DBE_Telefone;
    ui::DBEdit* DBE_Celular;
    ui::DBEdit* DBE_Nascimento;
    ui::DBEdit* DBE_CPF;
    ui::DBEdit* DBE_RG;
    ui::DBEdit* DBE_Emissor;
    ui::DBEdit* DBE_CNH;
    ui::DBEdit* DBE_Validade;
    ui::DBEdit* DBE_Referencia;
    ui::DBEdit* DBE_Obs;
    QGroupBox* GB_Risco;
    ui::DBEdit* DBE_RiscoData;
    ui::DBEdit* DBE_RiscoVigen;
    ui::DBEdit* DBE_RiscoObs;
    ui::DBCheckBox* DBCB_Inativo;
    QGroupBox* GB_Agenda;
    ui::DBMemo* DBM_Agenda; // read-only: written only by the notes window

    void SB_CidadeClick();
    void SB_PaisClick();
    void DBCB_InativoClick();
    void SB_AgendaClick();

protected:
    // The CPF: kept only for Brazilian drivers, formatted, refused when its
    // check digits fail.
    bool ConfereGravacao() override;
};

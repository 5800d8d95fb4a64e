#pragma once
// The contact agenda (table Agenda): a shared address book of people and
// firms that are neither clients nor suppliers, kept in one edit form over
// every entry, with a locate list by fantasy name.
#include "registrations/Registration.h"

// The agenda as the family screens read it.
cadastro::Registro RegistroAgenda();

class TF_Agenda : public cadastro::TF_Cadastro {
    Q_OBJECT
public:
    explicit TF_Agenda(QWidget* owner = nullptr);

    ui::DBEdit* DBE_Fantasia;
    ui::DBEdit* DBE_Nome;
    ui::DBEdit* DBE_Endereco;
    ui::DBEdit* DBE_Cidade;
    ui::DBEdit* DBE_Estado;
    ui::DBEdit* DBE_Cep;
    ui::DBEdit* DBE_Obs[7]; // Obs1 .. Obs7, top to bottom

protected:
    std::unique_ptr<cadastro::TF_CadastroProcura> criaProcura() override;
};

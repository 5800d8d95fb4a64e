#pragma once
// The notes of one vehicle (Vei_Agenda), opened from the vehicle form.
#include "registrations/RegistrationNotes.h"

class TF_Veiculo;

class TF_VeiculoAgenda : public cadastro::TF_CadastroAgenda {
    Q_OBJECT
public:
    explicit TF_VeiculoAgenda(TF_Veiculo& owner);
};

#pragma once
// The notes of one driver (Mot_Agenda), opened from the driver form.
#include "registrations/RegistrationNotes.h"

class TF_Motorista;

class TF_MotoristaAgenda : public cadastro::TF_CadastroAgenda {
    Q_OBJECT
public:
    explicit TF_MotoristaAgenda(TF_Motorista& owner);
};

/*
 * Opens the shared notes window on the driver form passed as owner, with AgendaMotorista() as its
 * description.
 */
#include "registrations/U_MotoristaAgenda.h"

#include "registrations/U_Motorista.h"

TF_MotoristaAgenda::TF_MotoristaAgenda(TF_Motorista& owner) : TF_CadastroAgenda(AgendaMotorista(), owner)
{
    setObjectName(QStringLiteral("F_MotoristaAgenda"));
    setWindowTitle(QStringLiteral("Motorista"));
}

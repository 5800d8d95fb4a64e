#include "processes/ProcessScreens.h"

#include "platform/ui/Screens.h"
#include "processes/U_Reserva.h"

void registraTelasProcessos()
{
    // The caller positions TDM_Serv.qyServ; the editor closes it.
    registerScreen<TF_Reserva>("TF_Reserva");
}

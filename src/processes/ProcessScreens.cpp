#include "processes/ProcessScreens.h"

#include "platform/ui/Screens.h"
#include "processes/U_Reserva.h"
#include "processes/U_ReservaPre.h"
#include "processes/U_Ref_AirPre.h"
#include "processes/U_Ref_HouPre.h"
#include "processes/U_Ref_ResPre.h"

void registraTelasProcessos()
{
    // The caller positions TDM_Serv.qyServ; the editor closes it.
    registerScreen<TF_Reserva>("TF_Reserva");
    // The menu sets the kind (Epp_Serv) and the direction (Epp_ExpImp).
    registerScreen<TF_ReservaPre>("TF_ReservaPre");
    // The sibling pickers: the opener sets Ed_Pai (and Ed_ExIm, L_Obs) and
    // reads EdPar, "OK" after a transfer.
    registerScreen<TF_Ref_HouPre>("TF_Ref_HouPre");
    registerScreen<TF_Ref_AirPre>("TF_Ref_AirPre");
    registerScreen<TF_Ref_ResPre>("TF_Ref_ResPre");
}

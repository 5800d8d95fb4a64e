#include "trucking/TruckingScreens.h"

#include "billing/U_Adicional.h"
#include "billing/U_Recibo2Via.h"
#include "platform/ui/Screens.h"
#include "trucking/U_Truck.h"
#include "trucking/U_TruckConheInt.h"
#include "trucking/U_TruckPre.h"
#include "trucking/U_TruckRecibos.h"

void registraTelasTruck()
{
    // The caller prepares TDM_Truck.qyMaster; the editor closes it.
    registerScreen<TF_Truck>("TF_Truck");
    registerScreen<TF_TruckPre>("TF_TruckPre");
    // Opened by the master's result sheet over its TDM_Fin.qyCost row.
    registerScreen<TF_TruckRecibos>("TF_TruckRecibos");
    // No screen opens the C.R.T. yet; its opener leaves TDM_Truck.qyTrHoInt on the row.
    registerScreen<TF_TruckConheInt>("TF_TruckConheInt");
    // A house's charges: the editor positions TDM_Serv.qyServ and
    // qyAdicional and passes the master's direction in EditExpImp.
    registerScreen<TF_Adicional>("TF_Adicional");
    // The receipts of a process, from its notice: qyServ, qyAdicional and
    // qyCobra positioned by the caller.
    registerScreen<TF_Recibo2Via>("TF_Recibo2Via");
}

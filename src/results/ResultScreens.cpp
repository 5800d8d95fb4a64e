#include "results/ResultScreens.h"

#include "platform/ui/Screens.h"
#include "results/U_CostSheet.h"

void registraTelasResultado()
{
    // The trucking editor positions TDM_Fin.qyMaster on its master and keeps
    // TDM_Truck.qyMaster there; it closes TDM_Fin.qyMaster afterwards.
    registerScreen<TF_CostSheet>("TF_CostSheet");
}

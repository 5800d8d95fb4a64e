#include "trucking/TruckingScreens.h"

#include "platform/ui/Screens.h"
#include "trucking/U_TruckPre.h"

void registraTelasTruck()
{
    registerScreen<TF_TruckPre>("TF_TruckPre");
}

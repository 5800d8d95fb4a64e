#include "trucking/TruckingScreens.h"

#include "platform/ui/Screens.h"

void registraTelasTruck()
{
}

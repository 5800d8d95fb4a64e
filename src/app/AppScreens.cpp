#include "app/AppScreens.h"

#include "app/About.h"
#include "app/U_EndTeste.h"
#include "app/Unit_Fim.h"
#include "platform/ui/Screens.h"

void registerAppScreens()
{
    registerScreen<TF_fim>("TF_fim");
    registerScreen<TAboutBox>("TAboutBox");
    registerScreen<TF_EndTeste>("TF_EndTeste");
}

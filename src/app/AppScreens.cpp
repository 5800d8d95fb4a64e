#include "app/AppScreens.h"

#include "app/About.h"
#include "app/U_EndTeste.h"
#include "app/U_MenuGeral.h"
#include "app/Unit_Fim.h"
#include "platform/ui/Screens.h"

void registerAppScreens()
{
    registerScreen<TF_fim>("TF_fim");
    registerScreen<TAboutBox>("TAboutBox");
    registerScreen<TF_EndTeste>("TF_EndTeste");
    // The registrations chooser the process screens open by name.
    registerScreen<TF_MenuGeralSub>("TF_MenuGeralSub");
}

#include "app/AppScreens.h"

#include "app/About.h"
#include "app/U_EndTeste.h"
#include "app/U_MenuGeral.h"
#include "app/Unit_Fim.h"
#include "billing/NFParametro.h"
#include "billing/U_ReciboView.h"
#include "history/HistoryScreens.h"
#include "mail/MailService.h"
#include "platform/ui/Screens.h"
#include "processes/ProcessScreens.h"
#include "registrations/RegistrationScreens.h"
#include "trucking/TruckingScreens.h"
#include "users/UserScreens.h"

void registerAppScreens()
{
    registerScreen<TF_fim>("TF_fim");
    registerScreen<TAboutBox>("TAboutBox");
    registerScreen<TF_EndTeste>("TF_EndTeste");
    // The registrations chooser the process screens open by name.
    registerScreen<TF_MenuGeralSub>("TF_MenuGeralSub");
}

void registerProgramScreens()
{
    // The registration screens.
    registraCadastros();
    // The user administration screens.
    registraTelasSenha();
    // The trucking screens.
    registraTelasTruck();
    // The change-history screens of the menu.
    registraTelasHistorico();
    // The e-mail composer and the contact e-mail registry.
    registraTelasEmail();
    // The service and dispatch process screens.
    registraTelasProcessos();
    // The Nota Fiscal series: the viewer of the menu and the series list.
    registraTelasNF();
    // The receipt screen and its typed-payer dialog.
    registraTelasRecibo();
    // The menu's own screens, registered again by the menu when it opens.
    registerAppScreens();
}

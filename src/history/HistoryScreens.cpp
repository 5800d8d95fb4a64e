/*
 * Makes TF_ChangeView_Pre available to the by-name screen opener.
 */
#include "history/HistoryScreens.h"

#include "history/U_ChangeView_Pre.h"
#include "platform/ui/Screens.h"

void registraTelasHistorico()
{
    registerScreen<TF_ChangeView_Pre>("TF_ChangeView_Pre");
}

#include "invoices/BancoScreens.h"

#include "invoices/U_BancoRecibosPre.h"
#include "platform/ui/Screens.h"

void registraTelasBanco()
{
    // "Consolidação": the filter that hands its receipts to the consolidation.
    registerScreen<TF_BancoRecibosPre>("TF_BancoRecibosPre");
}

#include "quotations/QuotationScreens.h"

#include "platform/ui/Screens.h"
#include "quotations/U_CotaTruck.h"

void registraTelasCotacao()
{
    // The caller positions TDM_Truck.qyCotaTru (AbreCotacao) and closes it after.
    registerScreen<TF_CotaTruck>("TF_CotaTruck");
}

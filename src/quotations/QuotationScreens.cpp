#include "quotations/QuotationScreens.h"

#include "platform/ui/Screens.h"
#include "quotations/U_CotaTruck.h"
#include "quotations/U_CotaTruckPre.h"

void registraTelasCotacao()
{
    // The caller positions TDM_Truck.qyCotaTru (AbreCotacao) and closes it after.
    registerScreen<TF_CotaTruck>("TF_CotaTruck");
    // The quotation search of the menu; its list is opened by the search itself.
    registerScreen<TF_CotaTruckPre>("TF_CotaTruckPre");
}

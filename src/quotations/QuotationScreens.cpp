#include "quotations/QuotationScreens.h"

#include "platform/ui/Screens.h"
#include "quotations/U_CotaTruck.h"
#include "quotations/U_CotaTruckCusto.h"
#include "quotations/U_CotaTruckDuplica.h"
#include "quotations/U_CotaTruckEfetiva.h"
#include "quotations/U_CotaTruckItem.h"
#include "quotations/U_CotaTruckLimpaCampo.h"
#include "quotations/U_CotaTruckTaxa.h"
#include "quotations/U_CotaTruck_RelatExcel.h"
#include "quotations/U_CotaTruck_RelatPre.h"
#include "quotations/U_CotaTruckMasPre.h"
#include "quotations/U_CotaTruckPre.h"
#include "quotations/U_CotaTruckPrintPre.h"

void registraTelasCotacao()
{
    // The caller positions TDM_Truck.qyCotaTru (AbreCotacao) and closes it after.
    registerScreen<TF_CotaTruck>("TF_CotaTruck");
    // Opened by the editor over its current quotation, with the goods query
    // or the cost or charge row positioned, and closed by it after.
    registerScreen<TF_CotaTruckItem>("TF_CotaTruckItem");
    registerScreen<TF_CotaTruckCusto>("TF_CotaTruckCusto");
    registerScreen<TF_CotaTruckTaxa>("TF_CotaTruckTaxa");
    // The copy of a still valid quotation and the clearing of its parties,
    // both over the editor's current quotation.
    registerScreen<TF_CotaTruckDuplica>("TF_CotaTruckDuplica");
    registerScreen<TF_CotaTruckLimpaCampo>("TF_CotaTruckLimpaCampo");
    // The quotation search of the menu; its list is opened by the search itself.
    registerScreen<TF_CotaTruckPre>("TF_CotaTruckPre");
    // The effectuation, opened by the editor over its current quotation, and
    // the master picker it opens.
    registerScreen<TF_CotaTruckEfetiva>("TF_CotaTruckEfetiva");
    registerScreen<TF_CotaTruckMasPre>("TF_CotaTruckMasPre");
    // The print, PDF and e-mail options over the editor's current quotation.
    registerScreen<TF_CotaTruckPrintPre>("TF_CotaTruckPrintPre");
    // The quotations per period of the menu; its list is opened by the
    // filter itself and opens the workbook by name under right 21.
    registerScreen<TF_CotaTruck_RelatPre>("TF_CotaTruck_RelatPre");
    registerScreen<TF_CotaTruck_RelatExcel>("TF_CotaTruck_RelatExcel");
}

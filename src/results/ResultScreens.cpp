#include "results/ResultScreens.h"

#include "platform/ui/Screens.h"
#include "results/U_CostSheet.h"
#include "results/U_CostSheetDetalhe.h"
#include "results/U_CostSheetTaxa.h"
#include "results/U_Cost_Serv.h"
#include "results/U_Cost_ServPL.h"
#include "results/U_ResultHouRelat.h"
#include "results/U_ResultHouRelatExcel.h"
#include "results/U_ResultHouRelatPre.h"
#include "results/U_Cost_ServRelatPre.h"
#include "results/U_ResultPeriodoExcel.h"
#include "results/U_ResultPeriodoPre.h"
#include "results/U_Cost_ServRelatExcel.h"

void registraTelasResultado()
{
    // The trucking editor positions TDM_Fin.qyMaster on its master and keeps
    // TDM_Truck.qyMaster there; it closes TDM_Fin.qyMaster afterwards.
    registerScreen<TF_CostSheet>("TF_CostSheet");
    // Opened by the master's sheet with TDM_Fin.qyCost on its row; it passes
    // L_MBL, EdCodMas, EdExpImp and L_Tp.
    registerScreen<TF_CostSheetDetalhe>("TF_CostSheetDetalhe");
    // The process editor keeps TDM_Serv.qyServ on its process and passes
    // Ed_Tipo and L_Modal.
    registerScreen<TF_Cost_Serv>("TF_Cost_Serv");
    // Works on the sheet current in TDM_Fin.qyCServ.
    registerScreen<TF_Cost_ServTx>("TF_Cost_ServTx");
    // Opened by the process's sheet with TDM_Fin.qyCServ on its row; it
    // passes L_Refe, EdCodServ and L_Modal.
    registerScreen<TF_Cost_ServPL>("TF_Cost_ServPL");
    // The menu's results per period, with EdPar "Mas" or "PL".
    registerScreen<TF_ResultPeriodoPre>("TF_ResultPeriodoPre");
    // The menu's results per house; its list hands the Excel screen Ed_Tit1,
    // Ed_Tit2, Edit_Pgto, RG_Filtro, Ed_Cod and L_Qt over TDM_Relat.qyResult.
    registerScreen<TF_ResultHouRelatPre>("TF_ResultHouRelatPre");
    registerScreen<TF_ResultHouRelatExcel>("TF_ResultHouRelatExcel");
    // The menu's service and dispatch results per period, with L_Tipo
    // "desp" or "serv" and EdPar "mas" or "pl".
    registerScreen<TF_Cost_ServRelatPre>("TF_Cost_ServRelatPre");
    // The lists' Excel options in their "mas" modes; each list passes
    // Caption, L_De, L_Ate, L_Qte, Ed_pp1 and Ed_pp2 over TDM_Truck.qyPesq.
    registerScreen<TF_ResultPeriodoExcel>("TF_ResultPeriodoExcel");
    registerScreen<TF_Cost_ServRelatExcel>("TF_Cost_ServRelatExcel");
}

#include "processes/ProcessScreens.h"

#include "platform/ui/Screens.h"
#include "processes/U_Incoterms.h"
#include "processes/U_Book_AvChegada.h"
#include "processes/U_Book_AvEntregaDocs.h"
#include "processes/U_Book_AvInstru.h"
#include "processes/U_Book_Avisos.h"
#include "processes/U_Reserva.h"
#include "processes/U_ReservaAgenda.h"
#include "processes/U_ReservaDoc_House.h"
#include "processes/U_ReservaPre.h"
#include "processes/U_Reserva_Custo.h"
#include "processes/U_Reserva_Custo_Excel.h"
#include "processes/U_Reserva_Comis.h"
#include "processes/U_Reserva_ComisPgto.h"
#include "processes/U_Ref_AirPre.h"
#include "processes/U_Ref_HouPre.h"
#include "processes/U_Ref_ResPre.h"

void registraTelasProcessos()
{
    // The caller positions TDM_Serv.qyServ; the editor closes it.
    registerScreen<TF_Reserva>("TF_Reserva");
    // The menu sets the kind (Epp_Serv) and the direction (Epp_ExpImp).
    registerScreen<TF_ReservaPre>("TF_ReservaPre");
    // The caller positions TDM_Serv.qyServ and the process's cost row.
    registerScreen<TF_Reserva_Custo>("TF_Reserva_Custo");
    // The caller opens TDM_Serv.qyAgenda on the current process and reopens it after.
    registerScreen<TF_ReservaAgenda>("TF_ReservaAgenda");
    // The caller opens TDM_Serv.qyDocHou on the current process and closes it after.
    registerScreen<TF_ReservaDoc_House>("TF_ReservaDoc_House");
    // The sibling pickers: the opener sets Ed_Pai (and Ed_ExIm, L_Obs) and
    // reads EdPar, "OK" after a transfer.
    registerScreen<TF_Ref_HouPre>("TF_Ref_HouPre");
    registerScreen<TF_Ref_AirPre>("TF_Ref_AirPre");
    registerScreen<TF_Ref_ResPre>("TF_Ref_ResPre");
    // The opener positions TDM_Fin.qyComi on the process's commission row
    // and sets L_Comis and ppNrComi (the slot).
    registerScreen<TF_Reserva_Comis>("TF_Reserva_Comis");
    registerScreen<TF_Reserva_ComisPgto>("TF_Reserva_ComisPgto");
    // The trade terms' help; no parameters, no answer.
    registerScreen<TF_Incoterms>("TF_Incoterms");
    // The cost screen's workbook, over the process and cost rows it holds.
    registerScreen<TF_Reserva_Custo_Excel>("TF_Reserva_Custo_Excel");
    // The notices to clients about the current trucking house (TDM_Serv.qyServ)
    // and its master (TDM_Truck.qyMaster); the chooser opens one and the
    // history list of the house.
    registerScreen<TF_Book_Avisos>("TF_Book_Avisos");
    registerScreen<TF_Book_AvisosDetalhe>("TF_Book_AvisosDetalhe");
    registerScreen<TF_Book_AvChegada>("TF_Book_AvChegada");
    registerScreen<TF_Book_AvEntregaDocs>("TF_Book_AvEntregaDocs");
    registerScreen<TF_Book_AvInstru>("TF_Book_AvInstru");
}

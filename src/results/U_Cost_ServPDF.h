#pragma once
// The one-page result sheet of a service or dispatch process: the company
// band, the process's header, the four totals, the sheet's US dollar and
// euro rates and the result, filled from what the sheet's screen shows.
#include "results/U_CostSheetPDF.h"

class TF_Cost_Serv;

class TF_Cost_ServPDF : public DocumentoResultado {
public:
    TF_Cost_ServPDF();

    report::Label* RLL_Titulo;
    report::Label* RLL_Emissao;
    report::Label* RLL_Ref;
    report::Label* RLL_Conhec;
    report::Label* RLL_Cliente;
    report::Label* RLL_Forn;
    report::Label* RLL_FinOper;
    report::Label* RLL_Desp;
    report::Label* RLL_Fin;
    report::Label* RLL_T_Mas;
    report::Label* RLL_T_Hou;
    report::Label* RLL_T_CC;
    report::Label* RLL_T_PP;
};

void MontaRelatorioResultado(TF_Cost_Serv& tela, TF_Cost_ServPDF& pdf);
// The screen's print: filled, then the copies dialog and its loop.
void ImprimeResultado(TF_Cost_Serv& tela);
// The screen's PDF: "PL_" + the process's reference without punctuation.
void SalvaPdfResultado(TF_Cost_Serv& tela);

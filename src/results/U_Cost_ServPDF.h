#pragma once
// The one-page result sheet of a service or dispatch process: the company
// band, the process's header, the four totals, the sheet's US dollar and
// euro rates and the result, filled from what the sheet's screen shows.
#include "documents/Documents.h"
#include "platform/report/Report.h"

class TF_Cost_Serv;

class TF_Cost_ServPDF {
public:
    TF_Cost_ServPDF();

    report::Report RLReport1;
    documents::CompanyHeader Cabecalho;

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
    report::Label* RLL_TxData;
    report::Label* RLL_TxUSD;
    report::Label* RLL_TxEUR;
    report::Label* RLLabel96; // the result's kind
    report::Label* RLLabel97; // its value
    report::Label* RLLabel98; // its currency
};

void MontaRelatorioResultado(TF_Cost_Serv& tela, TF_Cost_ServPDF& pdf);
// The screen's print: filled, then the copies dialog and its loop.
void ImprimeResultado(TF_Cost_Serv& tela);
// The screen's PDF: "PL_" + the process's reference without punctuation.
void SalvaPdfResultado(TF_Cost_Serv& tela);

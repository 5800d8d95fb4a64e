#pragma once
// The printed quotation: an A4 page with the company header, the title with
// the number, the place and date, the opening text, the data grid of the
// options chosen, the charges in four aligned columns, the per-currency
// totals line, the external observation, the closing text and the user's
// signature. Nothing of its own fills it: the options screen does
// (TF_CotaTruckPrintPre::MontaCotacaoPrint).
#include "documents/Documents.h"
#include "platform/report/Report.h"

class TF_CotaTruckPrint {
public:
    TF_CotaTruckPrint();
    TF_CotaTruckPrint(const TF_CotaTruckPrint&) = delete;
    TF_CotaTruckPrint& operator=(const TF_CotaTruckPrint&) = delete;

    report::Report RLReport1;

    // Page header: logo, company name, rule and the three address lines.
    report::Band* RLBand1;
    documents::CompanyHeader Cabecalho;

    // Title, place and date, page number, opening text.
    report::Band* RLBand5;
    report::Label* RL_Titulo;
    report::Label* PDF_Data;
    report::SystemField* RLSystemInfo4;
    report::Memo* RLM_Inicio;

    // The data grid: every caption is set, a value only for a chosen option.
    report::Band* RLBand2;
    report::Label* R_Cliente;
    report::Label* RLL_Cliente;
    report::Label* R_RefCli;
    report::Label* RLL_RefCli;
    report::Label* R_Transp;
    report::Label* RLL_Transp;
    report::Label* R_OriLoc;
    report::Label* RLL_OriLoc;
    report::Label* R_DesLoc;
    report::Label* RLL_DesLoc;
    report::Label* R_OriTer;
    report::Label* RLL_OriTer;
    report::Label* R_DesTer;
    report::Label* RLL_DesTer;
    report::Label* R_Peso;
    report::Label* RLL_Peso;
    report::Label* RLLabel82; // "TIPO:"
    report::Label* RLL_Tipo;
    report::Label* R_Cuba;
    report::Label* RLL_Cuba;
    report::Label* R_Valida;
    report::Label* RLL_Valida;
    report::Memo* RLM_TarFre;

    // The charges: one line per listed slot in each of the four memos.
    report::Band* RLBand_Taxas;
    report::Memo* RLM_TxNome;
    report::Memo* RLM_TxPraca;
    report::Memo* RLM_TxValor;
    report::Memo* RLM_TxMoeda;

    report::Band* RLBand_PrgNv;
    report::Memo* RLM_Total;

    report::Band* RLBand7;
    report::Memo* RLM_Obs;

    report::Band* RLBand6;
    report::Memo* RLM_Final;

    report::Band* RLBand4;
    report::Label* RLLAss1;
    report::Label* RLLAss2;
    report::Label* RLLAss3;
    report::Label* RLLAss4;

    report::Band* RLBand3;
};

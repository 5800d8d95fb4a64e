#pragma once
// The one-page P/L detail of a service or dispatch process: the company's
// name, the title, the MASTER and HOUSE boxes with the texts of the screen's
// panels and their currency captions, the commission and invoice boxes left
// empty, the totals with the close date, the print date and time, and the
// observation lines.
#include "platform/report/Report.h"

#include <QMap>

class TF_Cost_ServPL;

class TF_Cost_ServPLPrint {
public:
    TF_Cost_ServPLPrint();

    report::Report RLReport1;
    report::Label* RLL_Razao;
    report::Label* RLL_Titulo;
    report::Label* RLL_Master;
    report::Label* RLL_House;
    report::Label* RLL_Invoice;
    report::Label* RLL_Comiss;
    report::Label* RLL_M_Pag;
    report::Label* RLL_H_Rec;
    report::Label* RLL_I_Liq;
    report::Label* RLL_C_Pag;
    report::Label* RLL_T_Pag;
    report::Label* RLLResult;
    report::Label* RLL_Data;
    report::Memo* RLM_MemoObs;

    // The box labels by name ("RLL_M_OriLOC", ...), each with its currency
    // label (the name with "MD" after it).
    QMap<QString, report::Label*> Rotulos;
};

// The layout filled from what the screen shows.
void MontaRelatorioPL(TF_Cost_ServPL& tela, TF_Cost_ServPLPrint& pdf);

// The screen's print: filled, then the copies dialog and its loop.
void ImprimeDetalhePLServ(TF_Cost_ServPL& tela);
// The screen's PDF: "PL_" + the process's reference without punctuation.
void SalvaPdfDetalhePLServ(TF_Cost_ServPL& tela);

#pragma once
// The one-page P/L detail of a service or dispatch process: the company's
// name, the title, the MASTER and HOUSE boxes with the texts of the screen's
// panels and their currency captions, the commission and invoice boxes left
// empty, the totals with the close date, the print date and time, and the
// observation lines.
#include "results/U_CostSheetDetalhePrint.h"

class TF_Cost_ServPL;

class TF_Cost_ServPLPrint : public pl::ImpressaoPL {
public:
    TF_Cost_ServPLPrint();

    // The captions of the totals, filled with the screen's.
    report::Label* RLL_Master;
    report::Label* RLL_House;
    report::Label* RLL_Invoice;
    report::Label* RLL_Comiss;
};

// The layout filled from what the screen shows.
void MontaRelatorioPL(TF_Cost_ServPL& tela, TF_Cost_ServPLPrint& pdf);

// The screen's print: filled, then the copies dialog and its loop.
void ImprimeDetalhePLServ(TF_Cost_ServPL& tela);
// The screen's PDF: "PL_" + the process's reference without punctuation.
void SalvaPdfDetalhePLServ(TF_Cost_ServPL& tela);

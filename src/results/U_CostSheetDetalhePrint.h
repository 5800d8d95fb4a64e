#pragma once
// The one-page P/L detail of a master: the company's name, the title, the
// MASTER, commission, HOUSES and INVOICE boxes with the texts of the
// screen's panels and their currency captions, the totals, the print date
// and time, and the observation lines.
#include "platform/report/Report.h"

#include <QMap>

class TF_CostSheetDetalhe;

class TF_CostSheetDetalhePrint {
public:
    TF_CostSheetDetalhePrint();

    report::Report RLReport1;
    report::Label* RLL_Razao;
    report::Label* RLL_Titulo;
    report::Label* RLL_Quantidade;
    report::Label* RLL_Taxavel;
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
void MontaRelatorioPL(TF_CostSheetDetalhe& tela, TF_CostSheetDetalhePrint& pdf);

// The screen's print: filled, then the copies dialog and its loop.
void ImprimeDetalhePL(TF_CostSheetDetalhe& tela);
// The screen's PDF: "PL_" + the master's reference without punctuation.
void SalvaPdfDetalhePL(TF_CostSheetDetalhe& tela);

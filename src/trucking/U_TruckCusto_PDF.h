#pragma once
// The cost sheet of a trucking master: the company header on every page, the
// master's framed lines and the seven columns of its cost lines, one line per
// cost, then an empty closing band.
#include "documents/Documents.h"
#include "platform/report/Report.h"

class TF_TruckCusto_PDF {
public:
    TF_TruckCusto_PDF();

    report::Report RLReport1;
    // RL_Empre is the company name, RL_End1..3 its three lines.
    documents::CompanyHeader Cabecalho;

    report::Label* RL_Titulo;
    report::Label* RLL_Ref;
    report::Label* RLL_NrDoc;
    report::Label* RLL_Inclu;
    report::Label* RLL_Porto;
    report::Label* RLL_Term;
    report::Label* RLL_DLCarga;
    report::Label* RLL_DLDocs;
    report::Label* RLL_Transp;
    report::Label* RL_PgVl;
    report::Memo* RLM_Taxa;
    report::Memo* RLM_Valor;
    report::Memo* RLM_Moeda;
    report::Memo* RLM_PpCc;
    report::Memo* RLM_Status;
    report::Memo* RLM_Forne;
    report::Memo* RLM_PgVl;
};

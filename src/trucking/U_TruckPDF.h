#pragma once
// The one-page sheet of a trucking master: the company band and the master's
// frames, filled from the editor's current master, its totals as shown and the
// server clock. The editor's print and PDF buttons go through the document
// steps of src/documents.
#include "documents/Documents.h"
#include "platform/report/Report.h"

class TF_Truck;

class TF_TruckPDF {
public:
    TF_TruckPDF();

    report::Report RLReport1;
    documents::CompanyHeader Cabecalho;

    report::Label* RL_Titulo;
    report::Label* RL_Data;
    report::Label* RL_RefMas;
    report::Label* RL_NumDoc;
    report::Label* RL_Inclu;
    report::Label* RL_Porto;
    report::Label* RL_Terminal;
    report::Label* RL_DLCarga1;
    report::Label* RL_DLDocs1;
    report::Label* RL_FinalOper;
    report::Label* RL_Transpo;
    report::Label* RL_RefTransp;
    report::Label* RL_ContTransp;
    report::Label* RL_Peso;
    report::Label* RL_Cuba;
    report::Label* RL_Vol;
    report::Label* RL_CIF;
    report::Label* RL_MdCIF;
    report::Label* RL_DtCarr;
    report::Label* RL_DtPrev;
    report::Label* RL_DtSaida;
    report::Label* RLLabel35;
    report::Label* RLL_Viagem;
    report::Label* RL_Agente;
    report::Label* RL_House;
};

// The company band, the title and the print date and time of the server.
void PreencheCabecalhoPDF(TF_Truck& editor, TF_TruckPDF& pdf);
// The master's values, its totals as the editor shows them and its trip.
void PreencheDadosPDF(TF_Truck& editor, TF_TruckPDF& pdf);
void MontaRelatorioMaster(TF_Truck& editor, TF_TruckPDF& pdf);

// The editor's print: refused unless the master and the current house
// browse; filled, then the copies dialog and its loop.
void ImprimeMaster(TF_Truck& editor);
// The editor's PDF: the same refusal, then the save as "TR_" + reference.
void SalvaPdfMaster(TF_Truck& editor);

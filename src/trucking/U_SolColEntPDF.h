#pragma once
// The one-page collection/delivery request of a road waybill: the company
// band, the title of the editor's request page, the client of the company
// party, the sender and the recipient read from the client registration when
// it prints, and the collection, delivery, goods and observation values as
// the editor's request page shows them, typed text included.
#include "documents/Documents.h"
#include "platform/report/Report.h"

#include <QString>

#include <array>
#include <utility>
#include <vector>

class TF_TruckConheNac;

class TF_SolColEntPDF {
public:
    TF_SolColEntPDF();

    report::Report RLReport1;
    documents::CompanyHeader Cabecalho;

    report::Label* PDF_Titulo;
    report::Label* RLL_Nr;
    report::Label* RLL_Data;
    report::Label* RLL_CNPJ; // the company tax-id caption of the installation

    // A value label and the column it shows.
    using Campos = std::vector<std::pair<report::Label*, QString>>;
    // The party blocks, by client column.
    Campos Cliente, Remetente, Destinatario;
    // The values of the editor's request page, by waybill column.
    Campos Pedido;
    // The captions copied from the editor's labels: place, date and hour of
    // the collection, then of the delivery.
    std::array<report::Label*, 6> Legendas;
};

// Fills the request from the editor: captions, company band, server date,
// title, number, the three party blocks and the page's values.
void MontaSolicitacao(TF_TruckConheNac& editor, TF_SolColEntPDF& pdf);

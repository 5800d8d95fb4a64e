#pragma once
// The one-page layout of a road waybill (C.T.R.C.): the company band, then the
// parties, the goods, the two rows of amounts, the places, the liability
// paragraph, the observations and the transport boxes. Each value label is
// bound to its waybill column (Campos), so the filling is one loop over the
// row with the display formats of the editor.
#include "documents/Documents.h"
#include "platform/report/Report.h"

#include <QString>

#include <utility>
#include <vector>

class TF_CTRC_PDF {
public:
    TF_CTRC_PDF();

    report::Report RLReport1;
    documents::CompanyHeader Cabecalho;

    report::Label* RLL_Titulo;
    report::Label* RLL_Nr_CTRC; // "Nr.  " + the number
    report::Label* RLL_APagar;  // the freight-side marks
    report::Label* RLL_Pago;
    report::Label* RLL_LocalData; // the city and the long date
    report::Memo* RLM_Termos;     // the liability paragraph

    // Each value label and the waybill column it shows.
    std::vector<std::pair<report::Label*, QString>> Campos;

    // The label of a column ("Tchn_Rem_Nome"), or null.
    report::Label* campo(const QString& coluna) const;
};

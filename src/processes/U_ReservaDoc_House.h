#pragma once
// The documents of the process current in TDM_Serv.qyServ (a service or
// dispatch process, or a trucking house), on TDM_Serv.qyDocHou as its opener
// prepared it: the names of the installation's house list, the date and name
// checks, the stamp, the history of an edit or a delete filed under the
// process, the workbook, and the process's attachments.
#include "trucking/ListaDocumentos.h"

class TF_ReservaDoc_House : public TF_ListaDocumentos {
    Q_OBJECT
public:
    explicit TF_ReservaDoc_House(QWidget* owner = nullptr);

    QToolButton* SB_Anexo;

    // The process's code: the rows, the count and the history belong to it.
    int CodigoDono() const override;
    // The attachments of the process, from a browsed list with a document.
    void SB_AnexoClick();
};

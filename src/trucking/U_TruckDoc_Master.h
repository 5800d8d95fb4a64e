#pragma once
// The documents of the master current in TDM_Truck.qyMaster: a kind from the
// installation's list, a date no later than the server's, a number. The list
// goes to a workbook. The screen works on TDM_Truck.qyDocMas as its opener
// prepared it.
//
// Beside it, the editor's two document buttons: the master's and the
// current house's (the house documents screen belongs to the processes).
#include "trucking/ListaDocumentos.h"

class TF_TruckDoc_Master : public TF_ListaDocumentos {
    Q_OBJECT
public:
    explicit TF_TruckDoc_Master(QWidget* owner = nullptr);

    ui::DBComboBox* DBCB_DocMas; // the installation's kinds of a master's documents
};

// The editor's master documents button: the master must be browsed and
// saved; its documents are listed, the screen shown modally and the list
// closed. True when it was shown.
bool AbreDocMaster(QWidget& owner);
// The house documents of the house current in TDM_Serv.qyServ, on the same
// terms, through TDM_Serv.qyDocHou and the screen TF_ReservaDoc_House.
bool AbreDocHouse(QWidget& owner);
int ContaDocMaster();
int ContaDocHouse();
// SB_DocMas and SB_DocHouse, captioned "Documentos" and the count; the
// house's follows the current house (see BotaoContador).
QToolButton* BotaoDocMaster(QWidget& editor, QWidget* pai);
QToolButton* BotaoDocHouse(QWidget& editor, QWidget* pai);

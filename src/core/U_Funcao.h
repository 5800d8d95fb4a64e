#pragma once
// The hidden holder of the routines every subsystem calls.
#include "platform/db/Query.h"
#include "platform/ui/MessageDlg.h"

#include <QDialog>

class TF_Funcao : public QDialog {
    Q_OBJECT
public:
    TF_Funcao();
    ui::MessageDlg MD;
    db::Query qyBusca;
};

// The session language index: 1 Portuguese, 2 English, 3 Spanish.
int PegaIdioma();

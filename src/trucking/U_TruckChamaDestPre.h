#pragma once
// The destination lookup of the house page: every destination of the open
// trucking master, by terminal. "Confirmar" (or Enter in the grid) on a row
// leaves EditParam at "OK" with the row current in TDM_Geral.qyChama;
// "Cancelar Pesquisa" leaves "Fechar"; any other close keeps the design text
// "EditParam". The caller reads Det_Codigo before freeing the lookup: its
// destruction closes qyChama.
#include "lookups/LookupDialogs.h"

class QLineEdit;
class QToolButton;
namespace ui { class DBGrid; }

class TF_TruckChamaDestPre : public chama::Dialogo {
    Q_OBJECT
public:
    explicit TF_TruckChamaDestPre(QWidget* owner = nullptr);

    ui::DBGrid* DBGrid1;
    QToolButton* SB_OK;
    QToolButton* SB_Fechar;
    // Hidden: the answer.
    QLineEdit* EditParam;

    void FormShow() override;
    void SB_OKClick();
    void SB_FecharClick();
};

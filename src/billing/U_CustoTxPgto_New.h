#pragma once
// The rate grid of the cost screens: one row per currency of the lines being
// paid, over TDM_Geral.qyTxNew as the caller prepared it. Editing the rates
// and dates with their checks comes with the billing area's screens; until
// then it shows the rows, records the call, tells the user it is not in this
// version and answers "erro", so nothing is paid through it.
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;
namespace ui {
class DBGrid;
}

// '' when every currency has its rate and date, "erro" when the user gave up.
extern QString RetornoTxPgtoNew;

class TF_CustoTxPgto_New : public ui::Form {
    Q_OBJECT
public:
    explicit TF_CustoTxPgto_New(QWidget* owner = nullptr);

    ui::DBGrid* DBGrid1;
    QLabel* L_Mensagem;
    QPushButton* SB_Fechar;

    void FormShow() override;
};

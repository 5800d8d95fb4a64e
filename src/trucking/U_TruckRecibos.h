#pragma once
// The houses of a trucking master with their billing notices and Nota Fiscal
// invoices, for reading. Opened from the master's result sheet: the current
// row of TDM_Fin.qyCost names the master (Cs_CodMaster) and the caller puts
// the master's reference in L_Ref.
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"

class QLabel;
class QToolButton;
namespace ui { class DBGrid; }

class TF_TruckRecibos : public ui::Form {
    Q_OBJECT
public:
    explicit TF_TruckRecibos(QWidget* owner = nullptr);
    ~TF_TruckRecibos() override;

    QLabel* L_Ref;
    QLabel* L_Qte;
    ui::DBGrid* DBGrid1;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Fechar;
    db::Query qyCobra;
    db::DataSource DS_Cobra;

    void FormShow() override;
    // The master's house count in L_Qte and its houses with their notices
    // and invoices, cancelled notices left out.
    void AbreLista();
    void SB_FecharClick();
    void SB_CalendarioClick();
    void SB_CalculadoraClick();
};

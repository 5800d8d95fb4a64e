#pragma once
// The masters a search found, in reference order, on TDM_Truck.DS_Master:
// the cursor follows the reference typed, the count of the hits shows once
// the first rows do, and EditParam answers "OK" (the chosen master is the
// current row of qyMaster) or "Abort".
#include "platform/ui/Form.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
namespace ui { class DBGrid; }

class TF_TruckProcura : public ui::Form {
    Q_OBJECT
public:
    explicit TF_TruckProcura(QWidget* owner = nullptr);

    QLabel* Label1;
    QLineEdit* EditNome;
    ui::DBGrid* DBGrid1;
    QLabel* Label3; // what was searched
    QLabel* Label2; // the order
    QGroupBox* GB_Qte;
    QLabel* L_Qte;
    QToolButton* SB_Confirma;
    QToolButton* SB_Fechar;
    // Hidden: the order word in, "OK" or "Abort" out.
    QLineEdit* EditParam;

    void FormShow() override;
    void EditNomeChange();
    void SB_ConfirmaClick();
    void SB_FecharClick();
    void reject() override;
};

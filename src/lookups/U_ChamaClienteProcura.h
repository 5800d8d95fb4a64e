#pragma once
// The hits of the client lookup, with the cursor following what the user
// types in the column the search ordered by. Leaving it any way but the
// cancel button chooses the current row.
#include "lookups/LookupDialogs.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace ui { class DBGrid; }

class TF_ChamaClienteProcura : public chama::Lista {
    Q_OBJECT
public:
    explicit TF_ChamaClienteProcura(QWidget* owner = nullptr);

    QLabel* Label1;
    QLineEdit* EditNome;
    QLabel* Label2; // the order, set by the search
    ui::DBGrid* DBGrid1;
    QPushButton* BB_Ok;
    QToolButton* SB_Fechar;
    QGroupBox* GroupBox1;
    QLabel* L_Qte;
    // Hidden: the search's word ("Fanta" or "Nome") on entry, "Abort" after
    // the cancel button.
    QLineEdit* EditParam;

    // The caption, then the focus and the first row.
    void FormShow() override;
    void EditNomeChange();
    void BB_OkClick();
    void SB_FecharClick();
};

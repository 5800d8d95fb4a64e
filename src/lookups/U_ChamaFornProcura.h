#pragma once
// The hits of the supplier lookup, in legal-name order, with the cursor
// following the legal name the user types.
#include "lookups/LookupDialogs.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;
namespace ui { class DBGrid; }

class TF_ChamaFornProcura : public chama::Lista {
    Q_OBJECT
public:
    explicit TF_ChamaFornProcura(QWidget* owner = nullptr);

    QLabel* Label1;
    QLineEdit* Edit1;
    ui::DBGrid* DBGrid1;
    QToolButton* SB_OK;
    QToolButton* SB_Cancel;
    QGroupBox* GroupBox1;
    QLabel* L_Qte;
    QProgressBar* ProgressBar1;
    // Hidden: "OK" after Confirmar, "abort" after the close button.
    QLineEdit* EditParam;

    // The caption, then the focus and the first row.
    void FormShow() override;
    void Edit1Change();
    void SB_OKClick();
    void SB_CancelClick();
};

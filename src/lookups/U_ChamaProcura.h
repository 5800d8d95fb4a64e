#pragma once
// The hits of the generic lookup: the rows of TDM_Geral.qyChama in one
// column, the cursor following what the user types. Only TF_ChamaPre opens it.
#include "lookups/LookupDialogs.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace ui { class DBGrid; }

class TF_ChamaProcura : public chama::Lista {
    Q_OBJECT
public:
    explicit TF_ChamaProcura(QWidget* owner = nullptr);

    QLabel* Label1;
    QLineEdit* EditNome;
    ui::DBGrid* DBGrid1;
    QPushButton* BB_Ok;
    QToolButton* SB_Fechar;
    QGroupBox* GroupBox1;
    QLabel* L_Qte;
    // Hidden: the kind word on entry, the answer ("OK" or "Abort") on exit.
    QLineEdit* EditParam;

    void EditNomeChange();
    void BB_OkClick();
    void SB_FecharClick();

    // Shows the kind's name column in the grid's only column.
    void MostraColuna(const QString& campo);
};

#pragma once
// The hits of the goods lookup: code and description, with the cursor
// following what the user types in the column the search used.
#include "lookups/LookupDialogs.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;
namespace ui { class DBGrid; }

class TF_ChamaMercProcura : public chama::Lista {
    Q_OBJECT
public:
    explicit TF_ChamaMercProcura(QWidget* owner = nullptr);

    QLabel* Label1;
    QLineEdit* EditNome;
    ui::DBGrid* DBGrid1; // "Código", "Descrição"; the fields set by the dialog
    QPushButton* BB_Ok;
    QToolButton* SB_Fechar;
    QGroupBox* GroupBox1;
    QLabel* L_Qte;
    QStatusBar* StatusBar1;
    // Hidden: the kind on entry ("merc", "emb"), the answer ("OK", "Abort") on exit.
    QLineEdit* EditParam;
    // Hidden: the search column, "codigo" or "descr".
    QLineEdit* EditPesq;

    void EditNomeChange();
    void BB_OkClick();
    void SB_FecharClick();

    // Shows the kind's code and description in the grid's two columns.
    void MostraColunas(const QString& codigo, const QString& nome);
};

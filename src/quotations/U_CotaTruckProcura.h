#pragma once
// The quotations a search found, on TDM_Truck.DS_CTRel (qyCTRel, which the
// filter wrote and opened): the cursor follows the number or the requester
// typed, the status cell takes the status's colour, and "Confirmar" opens
// the current quotation in the editor, after which the list shows the search
// again from its first row with its count taken anew.
#include "platform/ui/Form.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
namespace ui { class DBGrid; }

class TF_CotaTruckProcura : public ui::Form {
    Q_OBJECT
public:
    explicit TF_CotaTruckProcura(QWidget* owner = nullptr);

    QLabel* Label1;
    QLineEdit* EditNome;
    ui::DBGrid* DBGrid1;
    QLabel* Label3; // what was searched
    QLabel* Label2; // the order
    QGroupBox* GB_Qte;
    QLabel* L_Qte;
    QToolButton* SB_OK;
    QToolButton* SB_Cancel;
    // Hidden: the column the typing locates, "numero" or "pedidapor".
    QLineEdit* EdParam;

    void FormShow() override;
    void EditNomeChange();
    void SB_OKClick();
    void SB_CancelClick();

    // The editor over the list's current quotation; nothing for a
    // quotation no longer there.
    void PosicionaCotacao();
};

// The colour of a status cell: red for "Canc", blue for "Book", black for
// "Cota"; the grid's own for any other value.
QColor CorStatusCotacao(const QString& status);

#pragma once
// The processes a search found, on TDM_Serv.DS_Serv in the order chosen: the
// cursor follows the text typed in that order's column, the count of the
// hits shows once the first rows do, and Ed_Order answers "OK" (the chosen
// process is the current row of qyServ) or "Abort".
#include "platform/ui/Form.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
namespace ui { class DBGrid; }

class TF_ReservaProcura : public ui::Form {
    Q_OBJECT
public:
    explicit TF_ReservaProcura(QWidget* owner = nullptr);

    // Hidden: the kind; the order key in, "OK" or "Abort" out.
    QLineEdit* Ed_Serv;
    QLineEdit* Ed_Order;
    QLineEdit* EditNome;
    ui::DBGrid* DBGrid1;
    QLabel* Label3; // what was searched
    QLabel* Label2; // the order
    QGroupBox* GB_Qte;
    QLabel* L_Qte;
    QToolButton* SB_OK;
    QToolButton* BB_Fechar;

    void FormShow() override;
    void EditNomeChange();
    void SB_OKClick();
    void BB_FecharClick();
    void reject() override;

private:
    QString coluna_; // the column of the order, fixed on show
};

#pragma once
// The list of the results per house over the open TDM_Relat.qyResult its
// filter wrote: a master opens in the trucking editor and the list reopens
// on fresh data; the Excel button, under right 21, hands the list to the
// apportionment workbook.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;
namespace ui { class DBGrid; }

class TF_ResultHouRelat : public ui::Form {
    Q_OBJECT
public:
    explicit TF_ResultHouRelat(QWidget* owner = nullptr);
    ~TF_ResultHouRelat() override;

    ui::DBGrid* DBGrid1;
    QLabel* Label1;
    QLabel* L_De;
    QLabel* Label4;
    QLabel* L_Ate;
    QLabel* L_pp1;
    QLabel* L_pp2;
    QGroupBox* GB_Master;
    QLabel* L_Qte;
    QLineEdit* EdQte;
    QLineEdit* RG_Filtro; // the filter's item index
    QLineEdit* Ed_Cod;
    QLineEdit* Edit_Pgto;
    QToolButton* SB_AbrirProcesso;
    QToolButton* SB_Excel;
    QToolButton* SB_Fechar;
    QProgressBar* ProgressBar1;
    ui::MessageDlg MD;

    void FormShow() override;
    void SB_AbrirProcessoClick();
    void SB_ExcelClick();
    void SB_FecharClick();
};

#pragma once
// The list of the quotations per period over the open TDM_Relat.qyCota its
// filter wrote: a quotation opens in the editor and the list reopens on
// fresh data; the Excel button, under right 21, hands the list to the
// quotation workbook.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;
namespace ui { class DBGrid; }

class TF_CotaTruck_Relat : public ui::Form {
    Q_OBJECT
public:
    explicit TF_CotaTruck_Relat(QWidget* owner = nullptr);
    ~TF_CotaTruck_Relat() override;

    ui::DBGrid* DBGrid1;
    QLabel* Label3; // the search
    QLabel* Label2; // the status and the follow-up
    QLabel* Label1;
    QLabel* L_De;
    QLabel* Label4;
    QLabel* L_Ate;
    QGroupBox* GB_Qtd;
    QLabel* L_Qt;
    QLineEdit* EdQte; // the count as a plain number, hidden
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

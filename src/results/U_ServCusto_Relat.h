#pragma once
// The list of the service or dispatch cost lines per period over the open
// TDM_Truck.qyPesq its filter wrote: a process opens in the process editor
// with its kind's captions; the Excel button, under right 21 and once the
// local currency and the US dollar are registered, hands the list to the
// export options TF_ServCusto_RelatExcel. The list writes nothing.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;
namespace ui { class DBGrid; }

class TF_ServCusto_Relat : public ui::Form {
    Q_OBJECT
public:
    explicit TF_ServCusto_Relat(QWidget* owner = nullptr);
    ~TF_ServCusto_Relat() override;

    ui::DBGrid* DBGrid1;
    QLabel* L_pp1;
    QLabel* L_pp2;
    QLabel* Label2;
    QLabel* L_De;
    QLabel* Label4;
    QLabel* L_Ate;
    QGroupBox* GB_Quant;
    QLabel* L_Qte;
    QLineEdit* EdQte;   // the count as a plain number
    QLineEdit* Ed_Data; // "0", "1" or "2": the date the period applied to
    QToolButton* SB_Master;
    QToolButton* SB_Excel;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Fechar;
    QProgressBar* ProgressBar1;
    ui::MessageDlg MD;

    void FormShow() override;
    void SB_MasterClick();
    void SB_ExcelClick();
    void SB_FecharClick();
};

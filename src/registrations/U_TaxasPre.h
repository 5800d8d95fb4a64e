#pragma once
// The period search of the daily rates: the rates of every date of a period,
// listed by date and currency; the list positions the rate form on a date.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QCheckBox;
class QGroupBox;
class QToolButton;
namespace ui { class DateEdit; }

class TF_TaxasPre : public ui::Form {
    Q_OBJECT
public:
    explicit TF_TaxasPre(QWidget* owner = nullptr);

    QGroupBox* GB_Periodo;
    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QToolButton* SB_Procura;
    QToolButton* SB_Fechar;
    ui::MessageDlg MD;

    void SB_ProcuraClick();
    void SB_FecharClick();
    // Opens TDM_Geral.qyTxDet on the rates of the period.
    void PesquisaPeriodo();
};

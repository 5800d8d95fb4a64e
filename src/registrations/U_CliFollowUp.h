#pragma once
// The follow-up chooser of the quotation report filter: which follow-ups the
// report lists (overdue, today, all, up to a day, a period). The caller shows
// it modally and, when RetornoFollowUp is not empty, reads RG_Opcao,
// DateEditDe and DateEditAte.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace ui {
class DateEdit;
class RadioGroup;
} // namespace ui

class TF_CliFollowUp : public ui::Form {
    Q_OBJECT
public:
    enum Opcao { Vencidas, Hoje, Todos, AteDia, Periodo };

    explicit TF_CliFollowUp(QWidget* owner = nullptr);

    QString RetornoFollowUp;

    QFrame* ScrollBox1;
    ui::RadioGroup* RG_Opcao;
    QGroupBox* GB_Periodo;
    QLabel* LabInicial;
    QLabel* LabFinal;
    ui::DateEdit* DateEditDe;
    ui::DateEdit* DateEditAte;
    QPushButton* BB_OK;
    QPushButton* BB_Fechar;
    ui::MessageDlg MD;

    void FormShow() override;
    void RG_OpcaoClick();
    void BB_OKClick();
    void BB_FecharClick();
};

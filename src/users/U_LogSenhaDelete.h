#pragma once
// Deletes the log row current in the list, or every row of a period.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QGroupBox;
class QPushButton;
namespace ui { class RadioGroup; }
namespace ui { class DateEdit; }

class TF_LogSenhaDelete : public ui::Form {
    Q_OBJECT
public:
    explicit TF_LogSenhaDelete(QWidget* owner = nullptr);

    ui::RadioGroup* RG_Deletar;
    QGroupBox* GroupBox1;
    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QPushButton* SB_Confirma;
    QPushButton* SB_Cancela;
    ui::MessageDlg MD;

    void RG_DeletarClick();
    void SB_ConfirmaClick();
};

#pragma once
// A reason text box; the follow-up agenda of a process opens it with
// Ed_Pai "house" as the legend of the complexity grades.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QFrame;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

class TF_Motivo : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Motivo(QWidget* owner = nullptr);

    QLineEdit* Ed_Pai; // hidden parameter
    QFrame* Panel1;    // top panel
    QToolButton* SB_Fechar;
    QGroupBox* GB_Tipo;
    QPlainTextEdit* Memo1;
    ui::MessageDlg MD;

    void FormShow() override;
    void SB_FecharClick();

};

#pragma once
// The message list: the cost screens and the sibling-house link screens show
// their findings here (a heading, the reference they concern and one memo line
// per finding) and the user may send the list to a workbook.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QToolButton;

class TF_MensagemGeral : public ui::Form {
    Q_OBJECT
public:
    explicit TF_MensagemGeral(QWidget* owner = nullptr);

    // Heading over the list; "Atenção - Diferença" unless the caller sets it.
    QLabel* L_Mensagem;
    // The caller captions the group ("MASTER", "HOUSE" or empty) and the
    // white reference panel inside it (a master or process reference).
    QGroupBox* GB_Master;
    QLabel* pRef;
    // One finding a line (QPlainTextEdit::toPlainText().split('\n')).
    QPlainTextEdit* M_Msg;
    QToolButton* SB_Sair;
    QToolButton* SB_Excel;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    // Along the bottom; the export drives it (0 .. number of memo lines).
    QProgressBar* ProgressBar1;
    ui::MessageDlg MD;

    void FormShow() override;
    void SB_SairClick();
    void SB_ExcelClick();
    void SB_CalendarioClick();
    void SB_CalculadoraClick();

};

#pragma once
// The login log's rows of a search: totals, the workbook and the delete dialog.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QLabel;
class QProgressBar;
class QToolButton;
namespace excel { class Sheet; }
namespace ui { class DBGrid; }

class TF_LogSenha : public ui::Form {
    Q_OBJECT
public:
    explicit TF_LogSenha(QWidget* owner = nullptr);

    QToolButton* SB_Fechar;
    QToolButton* SB_Totais;
    QToolButton* SB_Excel;
    QToolButton* SB_Delete;
    QLabel* LabDe;
    QLabel* LabAte;
    ui::DBGrid* DBGrid1;
    QProgressBar* ProgressBar1;
    ui::MessageDlg MD;

    void SB_TotaisClick();
    void SB_DeleteClick();
    void SB_ExcelClick();

    // The path of the last workbook written (empty before the first).
    QString Arquivo;

    // The list's sheet over a pass of its own; each row released once
    // written (on a streaming workbook it leaves for the file).
    void MontaPlanilha(excel::Sheet& sheet);
};

// Reopens TDM_Cad1.qyLogSen with its statement, on its first row: what the
// list shows after a delete.
void ReabreLogSenha();

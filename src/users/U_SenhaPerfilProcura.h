#pragma once
// The list of the rights profiles: locate by name as the user types, and the
// profile names to a workbook. Works on TDM_Geral.qyPerfil; the profile
// current when it closes is the one the profile editor shows.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
namespace ui { class DBGrid; }

class TF_SenhaPerfilProcura : public ui::Form {
    Q_OBJECT
public:
    explicit TF_SenhaPerfilProcura(QWidget* owner = nullptr);

    QLineEdit* Edit1;
    ui::DBGrid* DBGrid1;
    QPushButton* BitBtn1;
    QToolButton* SB_Excel;
    QProgressBar* ProgressBar1;
    ui::MessageDlg MD;

    void FormShow() override;
    void Edit1Change();
    void SB_ExcelClick();
    // Writes the profile names into a workbook and saves it (opened unless
    // the settings say not to); throws on failure.
    void ExportaPerfisExcel();
    // The workbook written by the last export.
    QString ArquivoExcel;

protected:

};

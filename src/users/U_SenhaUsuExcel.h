#pragma once
// The users to a workbook: the information the administrator ticks, each user's
// rights profile and, on request, the first 40 rights. The rows are those of
// the user-authorisation screen's users query, in its order.
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;
namespace excel { class Sheet; }

class TF_SenhaUsuExcel : public ui::Form {
    Q_OBJECT
public:
    explicit TF_SenhaUsuExcel(QWidget* owner = nullptr);

    // The number of users, set by the caller: the progress bar's range.
    QLineEdit* EdQte;
    QGroupBox* GroupBox1; // "Opção"
    QCheckBox* CB_Usuario;
    QCheckBox* CB_Cidade;
    QCheckBox* CB_Nome;
    QCheckBox* CB_Depto;
    QCheckBox* CB_Fone;
    QCheckBox* CB_Fax;
    QCheckBox* CB_EMail;
    QCheckBox* CB_CPF;
    QCheckBox* CB_Cartao;
    QCheckBox* CB_Dmm;
    QCheckBox* CB_Idioma;
    QCheckBox* CB_Aniv;
    QCheckBox* CB_Nivel;
    QLabel* Label1;
    QLabel* Label2;
    QToolButton* SB_Excel;
    QToolButton* SB_Cancela;
    QProgressBar* ProgressBar1;
    ui::MessageDlg MD;

    void FormShow() override;
    void SB_ExcelClick();
    void SB_CancelaClick();

    // The path of the last workbook written (empty before the first).
    QString Arquivo;

    // The users' sheet over a pass of its own on the list's statement; each
    // row released once written (on a streaming workbook it leaves for the
    // file).
    void MontaPlanilha(excel::Sheet& sheet);

private:
    void GeraExcel();
};

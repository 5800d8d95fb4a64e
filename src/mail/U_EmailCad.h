#pragma once
// The contact e-mail addresses of one client, supplier or terminal: the rows
// of TDM_Cad1.qyEmail the caller opened for the owner, moved through,
// inserted, edited and deleted here. A new row takes its owner (ECodCli,
// ENomeTbl) when the insert starts, so it is never saved under another one.
#include "platform/ui/DBNavigator.h"
#include "session/OneRowScreen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
namespace ui { class DBEdit; }

class TF_EmailCad : public TF_UmRegistro {
    Q_OBJECT
public:
    explicit TF_EmailCad(QWidget* owner = nullptr);

    QLineEdit* ECodCli;  // the owner's code as text
    QLineEdit* ENomeTbl; // "Cliente", "Fornecedor", "Terminal"
    QLabel* Label3;      // the owner line
    QToolButton* SB_Calendario;
    ui::DBEdit* DBE_EMail;
    ui::DBEdit* DBE_Depto;
    ui::DBEdit* DBE_Contato;
    ui::DBEdit* DBE_Fone;
    ui::DBEdit* DBE_Cargo;
    QComboBox* CB_Dia;
    QComboBox* CB_Mes;

    void FormShow() override;
    bool FormCloseQuery() override;
    void DBNavigator1BeforeAction(ui::DBNavigator::Button button) override;
    void DBNavigator1Click(ui::DBNavigator::Button button) override;
    void BB_ProcuraClick() override;
    void SB_CalendarioClick();
    void CB_AniversarioChange();

    // The birthday of the lists into the row; false when the day does not
    // exist in the month.
    bool GravaAniversario();
    // The row's birthday in the lists and its last save in the status bar.
    void MostraRegistro();

protected:
    void DepoisDeAndar() override { MostraRegistro(); }

private:
    void mostraModo();
    [[noreturn]] void para(const QString& texto);
};

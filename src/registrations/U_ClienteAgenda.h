#pragma once
// The notes of one client: the rich-text notes (stored as RTF, shared with the
// sibling programs), two note lines, the last contact and the follow-up date,
// all in the client's own row and written through the notes query, which
// writes only these columns: the record's stamp and history stay untouched.
// Opened on one client, whose code comes as the screen parameter "CodCliente".
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace ui {
class DBEdit;
class DBRichEdit;
class FontDialog;
} // namespace ui

class TF_ClienteAgenda : public ui::Form {
    Q_OBJECT
public:
    explicit TF_ClienteAgenda(QWidget* owner = nullptr);
    ~TF_ClienteAgenda() override;

    QFrame* Panel1;
    QLabel* L_Nome; // the client's legal name
    ui::DBNavigator* DBNavigator1; // Edit, Post and Cancel
    QToolButton* SB_Fonte;
    QPushButton* BB_Fechar;
    ui::DBRichEdit* DBRichEdit1; // Cl_Memo
    ui::DBEdit* DBE_Obs1;
    ui::DBEdit* DBE_Obs2;
    QGroupBox* GB_UltVisita;
    ui::DBEdit* DBE_UltVisita;
    QGroupBox* GB_Retorno;
    ui::DBEdit* DBE_Retorno;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    // Opens the notes of client `codigo` (the screen parameter "CodCliente"
    // does this when the screen is shown).
    void AbreCliente(int codigo);
    void FormShow() override;
    bool FormCloseQuery() override;
    void DBNavigator1BeforeAction(ui::DBNavigator::Button button);
    void DBNavigator1Click(ui::DBNavigator::Button button);
    void SB_FonteClick();
    void BB_FecharClick();
    void MostraModo();

private:
    int codigo_ = 0;
};

#pragma once
// The rights editor of one user: the boxes of the hundred rights of his row of
// S_CadSenhaNivel (TDM_Geral.qySenNivel, opened by the caller on that row;
// TDM_Geral.qySenha positioned on the user). Opening it clears every right
// that cannot be granted; saving detaches the user from his profile.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class PaginasNivel;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QStatusBar;
namespace ui { class DBEdit; }

class TF_SenhaUsu : public ui::Form {
    Q_OBJECT
public:
    explicit TF_SenhaUsu(QWidget* owner = nullptr);

    QFrame* Panel1;
    QPushButton* SB_Altera;
    QPushButton* SB_Grava;
    QPushButton* SB_Cancela;
    QPushButton* BB_Fechar;
    ui::DBEdit* DBEdit1;     // SEN_NOME
    ui::DBEdit* DBEdit2;     // Sen_PerfilNome_Truck
    ui::DBEdit* DBDateEdit1; // Sen_PerfilData_Truck
    PaginasNivel* PageControl1;
    QCheckBox* DBCB_N[101] = {};
    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    void FormShow() override;
    void AplicaCatalogoUsuario();
    void SB_AlteraClick();
    void SB_GravaClick();
    void SB_CancelaClick();

private:
    void botoes(bool editando);
    void mostraModo();
};

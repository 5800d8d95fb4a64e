#pragma once
// Rights profiles: named sets of the hundred rights. Saving a profile rewrites
// the rights of every user holding it. Works on TDM_Geral.qyPerfil, opened by
// the caller; the holders of the current profile are listed through
// TDM_Geral.qyMostra.
#include "platform/ui/DBNavigator.h"
#include "platform/ui/MessageDlg.h"
#include "session/OneRowScreen.h"


class PaginasNivel;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QToolButton;
namespace ui { class DBEdit; class DBGrid; }

class TF_SenhaPerfil : public TF_UmRegistro {
    Q_OBJECT
public:
    explicit TF_SenhaPerfil(QWidget* owner = nullptr);
    ~TF_SenhaPerfil() override;

    QLabel* Label1;
    ui::DBEdit* DBEdit1; // Pe_Nome
    QLabel* L_explica;
    PaginasNivel* PageControl1;
    QCheckBox* DBCB_N[101] = {};
    QGroupBox* GroupBox2; // "Alteração:"
    ui::DBEdit* DBE_Usuario;
    ui::DBEdit* DBE_Data;
    ui::DBEdit* DBE_Hora;
    ui::DBGrid* DBGrid1; // holders of the profile

    void FormShow() override;
    void BB_ProcuraClick() override;
    void DBNavigator1BeforeAction(ui::DBNavigator::Button button) override;
    void DBNavigator1Click(ui::DBNavigator::Button button) override;
    bool FormCloseQuery() override;

    void ZeraNiveisPerfil();
    void AplicaCatalogoPerfil();
    void MostraUsuariosPerfil();
    // True when another profile has the name (case does not count).
    bool ConfereNomePerfil(const QString& nome);
    void AtualizaUsuariosPerfil();

protected:
    void DepoisDeAndar() override { MostraUsuariosPerfil(); }

private:
    void mostraModo();
    int codigoAtual();
    [[noreturn]] void para(const QString& texto);
};

#pragma once
// The administrator's view of one user: status, home and further ports,
// company, seller, export coordination, password validity and rights profile;
// deletes users and opens the rights, profile, login-report and export screens.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolButton;
namespace excel { class Sheet; }
namespace ui { class DBNavigator; }
namespace ui {
class DBCheckBox;
class DBEdit;
class DBGrid;
} // namespace ui

class TF_SenhaAutoriza : public ui::Form {
    Q_OBJECT
public:
    explicit TF_SenhaAutoriza(QWidget* owner = nullptr);

    QToolButton* SB_Primeiro;
    QToolButton* SB_Anterior;
    QToolButton* SB_Proximo;
    QToolButton* SB_Ultimo;
    ui::DBNavigator* DBNavigator1;
    QToolButton* BB_Procura;
    QToolButton* SB_Calendario;
    QToolButton* SB_ExcelUsu;
    QToolButton* SB_ExcelPorto;
    QToolButton* BB_Fechar;
    QPushButton* SB_RelatLogin;

    ui::DBEdit* DBE_Nome;          // SEN_NOME, read-only
    ui::DBCheckBox* DBC_Inativo;   // Sen_Inativo
    ui::DBEdit* DBE_Filial;        // Filial, read-only
    QPushButton* BB_Porto;         // "Selecionar o Porto"
    QComboBox* CB_Empresa;         // Empresa
    ui::DBEdit* DBE_Vendedor;      // VendNome, read-only
    QToolButton* SB_Vendedor;
    QToolButton* SB_CancVendedor;
    QComboBox* CB_Supervisor;      // Supervisor: "SIM" / "NÃO"
    ui::DBEdit* DBE_Altera;        // Sen_Altera
    QComboBox* CB_Prazo;           // Sen_Prazo
    QLineEdit* EdValidade;         // "Expira"

    QGroupBox* GroupBox3;
    QPushButton* BB_OutrosPortos;  // "Visualizar Outros Portos": no function
    ui::DBGrid* DBGrid1;
    QGroupBox* GroupBox13;
    QComboBox* ComboBox1;
    QToolButton* SB_Expira;

    QTabWidget* PageControl1;
    QPushButton* SB_ApagaVersao;
    QLineEdit* EdVersao;
    QPushButton* SB_PerfilGeral;
    QPushButton* SB_SenhaNivel;
    QLabel* pSenCad;
    QLabel* pSenIna;
    QLabel* pSenCom;
    QLabel* pSenSem;
    QPushButton* BB_Perfil;        // "Nome" in the box "Perfil"
    ui::DBEdit* DBE_PerfilNome;
    ui::DBEdit* DBE_PerfilData;

    QProgressBar* ProgressBar1;
    QStatusBar* StatusBar1;
    ui::MessageDlg MD;

    // The path of the last ports workbook written.
    QString Arquivo;

    void FormShow() override;
    void Movimenta(int passo); // 0 first, -1 prior, +1 next, 2 last
    void BB_ProcuraClick();
    void BB_PortoClick();
    void SB_VendedorClick();
    void SB_CancVendedorClick();
    void CB_PrazoChange();
    void SB_ExpiraClick();
    void DBGrid1DblClick();
    void SB_SenhaNivelClick();
    void BB_PerfilClick();
    void SB_PerfilGeralClick();
    void SB_ApagaVersaoClick();
    void SB_ExcelUsuClick();
    void SB_ExcelPortoClick();
    void SB_RelatLoginClick();

    void MostraValidadeSenha();
    void AbrePortosUsuario();
    void ApagaPortosUsuario();
    void ApagaNiveisUsuario();
    // The rights row of the current user, made when missing; false (and no
    // row) for a user not saved yet.
    bool GaranteNivelUsuario();
    void ZeraNiveisUsuario();
    void AplicaPerfilUsuario();
    void ContaUsuarios();
    void MostraVersao();
    void ExportaPortosExcel();
    // The users' ports sheet over a pass of its own on the list's statement;
    // each row released once written (on a streaming workbook it leaves for
    // the file).
    void MontaPlanilhaPortos(excel::Sheet& sheet);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void antesDaAcao(int botao);
    void depoisDaAcao(int botao);
    void aposMovimento();
    bool exigeEdicao();
    bool exigeVisualizar();
    void mostraCombos();

    int perfilLembrado_ = 0;
};

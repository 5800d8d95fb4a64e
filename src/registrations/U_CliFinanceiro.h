#pragma once
// The financial data of one client: up to four bank accounts (bank, branch,
// account, beneficiary, person type and tax number) and two note lines, kept
// in the client's one CliFinanceiro row, which the screen creates the first
// time it opens for the client and afterwards only edits. Opened on one
// client, whose code comes as the screen parameter "CodCliente".
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace ui {
class DBComboBox;
class DBEdit;
} // namespace ui

class TF_CliFinanceiro : public ui::Form {
    Q_OBJECT
public:
    static constexpr int kContas = 4;

    explicit TF_CliFinanceiro(QWidget* owner = nullptr);
    ~TF_CliFinanceiro() override;

    QFrame* Panel1;
    ui::DBNavigator* DBNavigator1; // Edit, Post and Cancel
    QToolButton* SB_Cliente;
    QToolButton* SB_Change; // "Alteração"
    QToolButton* SB_Calendario;
    QPushButton* BB_Fechar;

    QGroupBox* GB_Cliente; // disabled: shows the client
    QLineEdit* E_Fanta;
    QLineEdit* E_Nome;
    QGroupBox* GB_Importacao;
    QLineEdit* E_VendImpo;
    QLineEdit* E_ContImpo;
    QGroupBox* GB_Exportacao;
    QLineEdit* E_VendExpo;
    QLineEdit* E_ContExpo;

    // Account n + 1 at index n.
    QGroupBox* GB_Conta[kContas];
    ui::DBEdit* DBE_Banco[kContas];
    ui::DBEdit* DBE_Agencia[kContas];
    ui::DBEdit* DBE_CC[kContas];
    ui::DBEdit* DBE_Bene[kContas];
    ui::DBComboBox* DBCB_PFPJ[kContas];
    QLabel* L_CNPJ[kContas];
    ui::DBEdit* DBE_CNPJ[kContas];
    ui::DBEdit* DBE_Obs1;
    ui::DBEdit* DBE_Obs2;

    QGroupBox* GroupBox1; // the stamp
    ui::DBEdit* DBE_Usuario;
    ui::DBEdit* DBE_Data;
    ui::DBEdit* DBE_Hora;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    int CodCliente() const { return codigo_; }
    // Opens the financial data of client `codigo` (the screen parameter
    // "CodCliente" does this when the screen is shown).
    void AbreCliente(int codigo);
    void AbreFinanceiroCliente();

    void FormShow() override;
    bool FormCloseQuery() override;
    void DBNavigator1BeforeAction(ui::DBNavigator::Button button);
    void DBNavigator1Click(ui::DBNavigator::Button button);
    void SB_ClienteClick();
    void SB_ChangeClick();
    void SB_CalendarioClick();
    void DBE_UsuarioClick();
    void BB_FecharClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LeCliente();
    void MostraModo();

    int codigo_ = 0;
    QString fanta_;
    int vendExpo_ = 0;
    int vendImpo_ = 0;
};

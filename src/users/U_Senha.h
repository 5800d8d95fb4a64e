#pragma once
// The user screen: every user browses the users and changes his own record
// after typing his current password again; a user administrator (right 1)
// also inserts users, edits any user and opens the authorisation screen.
// Works on TDM_Geral.qySenha, opened and positioned by the caller.
//
// Passwords: the password edit is never filled from the row (the row holds
// an Argon2id hash); a password typed there is hashed when the row is saved,
// and left empty it keeps the stored one.
#include "platform/ui/DBNavigator.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/RadioGroup.h"
#include "session/OneRowScreen.h"

#include <QDate>

#include <functional>
#include <optional>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;
namespace ui { class DBEdit; }

class TF_Senha : public TF_UmRegistro {
    Q_OBJECT
public:
    explicit TF_Senha(QWidget* owner = nullptr);

    QToolButton* SB_Calendario;
    QPushButton* BB_Autorizacao;

    ui::DBEdit* DBE_Nome;         // SEN_NOME
    QLineEdit* Ed_Senha;          // a new password; never shows the stored one
    ui::DBEdit* DBE_Assina;       // SEN_ASSINA
    QLabel* L_Cidade;             // the installation's city word
    QLabel* L_Impressao;          // "(Impressão Documentos)"
    QComboBox* DBCB_Cidade;       // Sen_Cidade
    ui::DBEdit* DBE_Departamento; // Sen_Departamento
    ui::DBEdit* DBE_Telefone;     // Sen_Telefone
    ui::DBEdit* DBE_Fax;          // Sen_Fax
    ui::DBEdit* DBE_Email;        // Sen_Email
    ui::DBEdit* DBE_CPF;          // SEN_CPF
    ui::DBEdit* DBE_Credenc;      // Sen_Credenc
    ui::DBEdit* DBE_RegDMM;       // RegDMM
    ui::RadioGroup* DBRG_Idioma; // Sen_Idioma "1", "2", "3"

    QGroupBox* GroupBox1; // "CONFIRMAÇÃO"
    QLineEdit* Edit1;     // the current password typed again
    QGroupBox* GroupBox2; // "Aniversário"
    QComboBox* CB_Dia;
    QComboBox* CB_Mes;

    void FormShow() override;
    void SB_CalendarioClick();
    void BB_ProcuraClick() override;
    void BB_AutorizacaoClick();
    void DBNavigator1BeforeAction(ui::DBNavigator::Button button) override;
    void DBNavigator1Click(ui::DBNavigator::Button button) override;
    void Edit1Exit();
    void CB_AniversarioChange();
    void DBCB_CidadeChange();
    void DBRG_IdiomaClick();
    bool FormCloseQuery() override;

    // Routines of the screen.
    void ValoresIniciaisUsuario();
    // True when another user has the name (case does not count).
    bool ConfereNomeUsuario(const QString& nome);
    // The birthday of the boxes; none without day or month, or when the month
    // has no such day (the boxes then stay as chosen).
    std::optional<QDate> CalculaAniversario();
    void GravaContatoUsuario(int codigo, const std::optional<QDate>& aniversario);
    void MostraAniversario();
    void AtualizaSessaoUsuario();

protected:
    void DepoisDeAndar() override { MostraAniversario(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool administrador() const;
    bool navegando() const;
    void mostraModo();
    void mostraCampos(bool limpaSenha);
    void naoAutorizado();
    [[noreturn]] void para(const QString& texto, QWidget* foco = nullptr);

    int linhaMostrada_ = -1;
    QString nomeAntes_;                   // the row's name when the edit started
    std::optional<QDate> aniversario_;    // the birthday of the save under way
};

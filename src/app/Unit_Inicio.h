#pragma once
// The login window: the program's main form. When shown it builds the
// session's long-lived objects and shows the server's date and time.
#include "platform/db/Query.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class TF_Menu;
class TF_MenuGeral;

class TF_Inicio : public ui::Form {
    Q_OBJECT
public:
    TF_Inicio();
    ~TF_Inicio() override;

    QLineEdit* EditData;
    // Without a server: one line under EditData saying what was reached and
    // why it failed (hidden otherwise).
    QLabel* L_Causa;
    QLabel* Label4;
    QLabel* Label1;
    QLabel* L_Versao;
    QLabel* L_Valida;
    QLabel* I_Bandei;
    QLabel* Image1;
    QLabel* Image2;
    QLabel* L_Nome;
    QLineEdit* EditNome;
    QLabel* L_Senha;
    QLineEdit* EditSenha;
    QPushButton* BB_Inicio;
    QPushButton* BB_Sair;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel0; // panel 0 of the status bar: hint of the focused control
    ui::MessageDlg MD;
    db::Query qyBusca;
    // Created by the login; they live until the program ends.
    std::unique_ptr<TF_Menu> F_Menu;
    std::unique_ptr<TF_MenuGeral> F_MenuGeral;

    void FormCreate();
    void FormShow() override;
    void BB_SairClick();
    void BB_InicioClick();
    // Records the logout when a user was logged in; never keeps the window.
    bool FormCloseQuery() override;

    // Steps of the login, in the order the button runs them.
    void CarregaUsuario(db::Query& q);
    void CarregaNiveis();
    // False when the user gave up the forced password change.
    bool ConfereTrocaSenha();

    // The server's date and time as the login window shows them.
    static QString formatServerDate(const QDateTime& dt, const QString& localeName);

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showHint(const QString& text);
    void abreMenuPrincipal();
    sys::WindowToken token_;
};

#pragma once
// The forced password change at login, when the password is older than its term.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

class TF_InicioSenha : public ui::Form {
    Q_OBJECT
public:
    // `codigo` is the user's Sen_Codigo, `senhaAtual` the stored hash.
    TF_InicioSenha(int codigo, const QString& senhaAtual);

    QGroupBox* GB_Senha;
    QLineEdit* EdSenha;
    QLineEdit* EdConfirma;
    QPushButton* SB_Confirma;
    QPushButton* SB_Fechar;
    ui::MessageDlg MD;

    // "" after a good change, "cancela" when the user gave up.
    QString RetornoInicioSenha;

    void FormShow() override;
    void SB_ConfirmaClick();
    void SB_FecharClick();

private:
    int codigo_;
    QString senhaAtual_;
};

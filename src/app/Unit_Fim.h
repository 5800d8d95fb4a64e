#pragma once
// The exit dialog, through which every working session ends: "Sair" records
// the logout and ends the program, "Continuar" goes back to the main window.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QGroupBox;
class QLabel;
class QPushButton;

class TF_fim : public ui::Form {
    Q_OBJECT
public:
    explicit TF_fim(QWidget* owner = nullptr);

    QLabel* LabVersao; // set by the caller: "Versão: <version>"
    QLabel* Image1;
    QGroupBox* GB_Suporte;
    QLabel* L_Suporte;
    QPushButton* SB_Encerrar;
    QPushButton* SB_Continuar;
    ui::MessageDlg MD;

    // Records the logout and ends the program; the dialog returns Accepted.
    void SB_EncerrarClick();
    // Back to the session; the dialog returns Rejected (as Escape does).
    void SB_ContinuarClick();
};

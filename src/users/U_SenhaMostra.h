#pragma once
// The user card: who a user is, shown when a screen's last-change name is clicked.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

class TF_SenhaMostra : public ui::Form {
    Q_OBJECT
public:
    explicit TF_SenhaMostra(QWidget* owner = nullptr);

    QLineEdit* E_Usu;
    QLineEdit* E_Nom;
    QLineEdit* E_Mai;
    QLineEdit* E_Fon;
    QLineEdit* E_Fax;
    QLineEdit* E_Dep;
    QLineEdit* E_Cid;
    QLabel* L_Cid;
    QFrame* Panel1; // top panel
    QLabel* L_Alteracao;
    QToolButton* SB_Calendario;
    QToolButton* BB_Fechar;
    ui::MessageDlg MD;

    void FormShow() override;

};

#pragma once
// Shown while the login window and the central data module are built.
#include "platform/ui/Form.h"

class QLabel;

class TF_Splash : public ui::Form {
    Q_OBJECT
public:
    TF_Splash();

    QLabel* Bandeira;
    QLabel* Image1;
    QLabel* Label1;
    QLabel* Panel1;
    QLabel* Label2;
    QLabel* L_Versao;
    QLabel* L_Valida;
};

#pragma once
// The list of every port (TDM_Geral.qyChama) in the chosen order: locate as
// the user types by the order column; Confirmar moves the port form to the
// chosen port.
#include "registrations/Registration.h"

class TF_PortosProcura : public cadastro::TF_CadastroProcura {
    Q_OBJECT
public:
    explicit TF_PortosProcura(QWidget* owner = nullptr);

    QLineEdit* const EditParam; // the locate word
    QLabel* const Label2;       // the order shown
    QToolButton* const BitBtn1; // "Confirmar"

    void SB_ConfirmaClick() override;
};

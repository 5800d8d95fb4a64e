#pragma once
// The list of the vehicles found; also the vehicle picker of the trucking
// process, which opens TDM_Cad1.qyVeiculo itself and reads the answer in
// EditParam: empty when the user confirmed the current row, "Abort" when the
// list was closed.
#include "registrations/Registration.h"

class TF_VeiculoProcura : public cadastro::TF_CadastroProcura {
    Q_OBJECT
public:
    explicit TF_VeiculoProcura(QWidget* owner = nullptr);

    // The names this list's callers know its answer and close button by.
    QLineEdit* const EditParam;
    QToolButton* const SB_Fechar;
};

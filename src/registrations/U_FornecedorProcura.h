#pragma once
// The list of the suppliers found, with their count: locate by legal name as
// typed, answer, Excel.
#include "registrations/Registration.h"

class TF_FornecedorProcura : public cadastro::TF_CadastroProcura {
    Q_OBJECT
public:
    explicit TF_FornecedorProcura(QWidget* owner = nullptr);

    QLineEdit* const EdParam; // the answer's name on this list
    QToolButton* const SB_OK; // "Confirma"
};

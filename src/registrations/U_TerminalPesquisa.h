#pragma once
// The terminal form's locate list: typing moves the form's own query to the
// first terminal whose name begins with the text.
#include "registrations/Registration.h"

class TF_TerminalPesquisa : public cadastro::TF_CadastroProcura {
    Q_OBJECT
public:
    explicit TF_TerminalPesquisa(QWidget* owner = nullptr);

    QToolButton* const BitBtn1; // "Confirmar"
};

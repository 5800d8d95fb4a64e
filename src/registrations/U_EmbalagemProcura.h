#pragma once
// The packaging list: typing moves the edit form's query to the first
// packaging whose description begins with the text.
#include "registrations/Registration.h"

class TF_EmbalagemProcura : public cadastro::TF_CadastroProcura {
    Q_OBJECT
public:
    explicit TF_EmbalagemProcura(QWidget* owner = nullptr);

    QToolButton* const SB_OK;
};

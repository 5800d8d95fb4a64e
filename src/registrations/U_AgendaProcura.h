#pragma once
// The agenda's locate list: typing moves the agenda to the first entry whose
// fantasy name begins with the text.
#include "registrations/Registration.h"

class TF_AgendaProcura : public cadastro::TF_CadastroProcura {
    Q_OBJECT
public:
    explicit TF_AgendaProcura(QWidget* owner = nullptr);
};

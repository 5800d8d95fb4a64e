#pragma once
// The mail area's own service: the contact e-mail registry opens TF_EmailCad.
// The program start installs it; tests keep their call recorder unless they
// install it.
#include "mail/Mail.h"

namespace mail {

class Servico : public Service {
public:
    void AbreEmailCad(QWidget& owner, const QString& codigo, const QString& tabela, const QString& caption,
                      const QString& titulo) override;
};

} // namespace mail

// Registers the screens the menu and other areas open by class name: the
// composer TF_Email and the registry TF_EmailCad.
void registraTelasEmail();

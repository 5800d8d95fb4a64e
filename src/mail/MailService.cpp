/*
 * Opens the contact e-mail registry for one owner's code and table, and registers the mail screens
 * by class name.
 */
#include "mail/MailService.h"

#include "mail/U_EMail.h"
#include "mail/U_EmailCad.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Screens.h"

#include <QLabel>
#include <QLineEdit>

namespace mail {

void Servico::AbreEmailCad(QWidget& owner, const QString& codigo, const QString& tabela, const QString& caption,
                           const QString& titulo)
{
    TF_EmailCad f(&owner);
    f.ECodCli->setText(codigo);
    f.ENomeTbl->setText(tabela);
    f.setWindowTitle(caption);
    f.Label3->setText(titulo);
    // Code, table and titles must be set before this call, which shows the registry.
    ui::showModal(f);
}

} // namespace mail

void registraTelasEmail()
{
    registerScreen<TF_Email>("TF_Email");
    registerScreen<TF_EmailCad>("TF_EmailCad");
}

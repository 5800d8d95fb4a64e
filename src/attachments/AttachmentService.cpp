/*
 * Opens the attachments screen modally for a record of another area, filling in its key and title
 * first because the list is read by them.
 */
#include "attachments/AttachmentService.h"

#include "attachments/U_VincularDocs.h"
#include "platform/ui/Modal.h"

#include <QLineEdit>

namespace attachments {

void Servico::AbreVincularDocs(QWidget& owner, const QString& unit, const QString& codigo, const QString& titulo)
{
    TF_VincularDocs f(&owner);
    f.Ed_Unit->setText(unit);
    f.Ed_Codi->setText(codigo);
    f.Ed_TP1->setText(titulo);
    ui::showModal(f);
}

} // namespace attachments

/*
 * Builds the list of sellers found on the shared list form, from the description in
 * RegistroVendedor().
 */
#include "registrations/U_VendedorProcura.h"

#include "registrations/U_Vendedor.h"

#include <QLabel>
#include <QToolButton>

// SB_Fechar copies the base's SB_Cancel pointer, already set by then, so both names reach one
// button.
TF_VendedorProcura::TF_VendedorProcura(QWidget* owner)
    : TF_CadastroProcura(RegistroVendedor(), owner), SB_Fechar(SB_Cancel)
{
    setObjectName(QStringLiteral("F_VendedorProcura"));
    setWindowTitle(QStringLiteral("Vendedor"));
    Label1->setText(QStringLiteral("Digite o nome:"));
    SB_Confirma->setToolTip(QStringLiteral("Confirma / Visualiza"));
    pronto();
}

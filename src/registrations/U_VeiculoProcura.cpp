/*
 * Builds the list of vehicles found on the shared list form, from the description in
 * RegistroVeiculo().
 */
#include "registrations/U_VeiculoProcura.h"

#include "registrations/U_Veiculo.h"

#include <QLabel>

// Both extra names copy pointers of the base, which is already constructed at this point, so they
// reach the same widgets as Editparam and SB_Cancel.
TF_VeiculoProcura::TF_VeiculoProcura(QWidget* owner)
    : TF_CadastroProcura(RegistroVeiculo(), owner), EditParam(Editparam), SB_Fechar(SB_Cancel)
{
    setObjectName(QStringLiteral("F_VeiculoProcura"));
    setWindowTitle(QString::fromUtf8("Veículo"));
    Label1->setText(QStringLiteral("Digite o nome:"));
    pronto();
}

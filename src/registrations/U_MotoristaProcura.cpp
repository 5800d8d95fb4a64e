/*
 * Sets up the shared list screen for drivers. EditParam and SB_Fechar are further names for the
 * base's Editparam and SB_Cancel, not extra widgets.
 */
#include "registrations/U_MotoristaProcura.h"

#include "registrations/U_Motorista.h"

#include <QLabel>

TF_MotoristaProcura::TF_MotoristaProcura(QWidget* owner)
    : TF_CadastroProcura(RegistroMotorista(), owner), EditParam(Editparam), SB_Fechar(SB_Cancel)
{
    setObjectName(QStringLiteral("F_MotoristaProcura"));
    setWindowTitle(QStringLiteral("Motorista"));
    Label1->setText(QStringLiteral("Digite o nome:"));
    pronto();
}

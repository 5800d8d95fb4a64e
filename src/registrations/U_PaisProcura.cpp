/*
 * Sets up the shared list screen with the country description from RegistroPais().
 */
#include "registrations/U_PaisProcura.h"

#include "registrations/U_Pais.h"

TF_PaisProcura::TF_PaisProcura(QWidget* owner) : TF_CadastroProcura(RegistroPais(), owner)
{
    setObjectName(QStringLiteral("F_PaisProcura"));
    setWindowTitle(QStringLiteral("País"));
    pronto();
}

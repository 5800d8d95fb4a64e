/*
 * Runs the shared filter screen on the driver description. The two overrides supply the driver
 * list and the driver form, each built with this filter as owner and handed over to the caller.
 */
#include "registrations/U_MotoristaPre.h"

#include "registrations/U_Motorista.h"
#include "registrations/U_MotoristaProcura.h"

TF_MotoristaPre::TF_MotoristaPre(QWidget* owner) : TF_CadastroPre(RegistroMotorista(), owner)
{
    setObjectName(QStringLiteral("F_MotoristaPre"));
    setWindowTitle(QStringLiteral("Motorista"));
    pronto();
}

std::unique_ptr<cadastro::TF_CadastroProcura> TF_MotoristaPre::criaProcura()
{
    return std::make_unique<TF_MotoristaProcura>(this);
}

std::unique_ptr<cadastro::TF_Cadastro> TF_MotoristaPre::criaCadastro()
{
    return std::make_unique<TF_Motorista>(this);
}

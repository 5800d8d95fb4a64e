/*
 * Runs the shared filter screen on the country description. The two overrides supply the country
 * list and the country form, each built with this filter as owner.
 */
#include "registrations/U_PaisPre.h"

#include "registrations/U_Pais.h"
#include "registrations/U_PaisProcura.h"

TF_PaisPre::TF_PaisPre(QWidget* owner) : TF_CadastroPre(RegistroPais(), owner)
{
    setObjectName(QStringLiteral("F_PaisPre"));
    setWindowTitle(QStringLiteral("País"));
    pronto();
}

std::unique_ptr<cadastro::TF_CadastroProcura> TF_PaisPre::criaProcura()
{
    return std::make_unique<TF_PaisProcura>(this);
}

std::unique_ptr<cadastro::TF_Cadastro> TF_PaisPre::criaCadastro()
{
    return std::make_unique<TF_Pais>(this);
}

/*
 * Ties the currency screens together: the filter is built from RegistroMoeda(), and its two
 * factory methods hand the base a new list or edit form through unique_ptr.
 */
#include "registrations/U_MoedaPre.h"

#include "registrations/U_Moeda.h"
#include "registrations/U_MoedaProcura.h"

TF_MoedaPre::TF_MoedaPre(QWidget* owner) : TF_CadastroPre(RegistroMoeda(), owner)
{
    setObjectName(QStringLiteral("F_MoedaPre"));
    setWindowTitle(QStringLiteral("Cadastro - Moeda"));
    pronto();
}

std::unique_ptr<cadastro::TF_CadastroProcura> TF_MoedaPre::criaProcura()
{
    return std::make_unique<TF_MoedaProcura>(this);
}

std::unique_ptr<cadastro::TF_Cadastro> TF_MoedaPre::criaCadastro()
{
    return std::make_unique<TF_Moeda>(this);
}

/*
 * Sets up the city filter from RegistroCidade() and supplies its two follow-on screens, list and
 * edit form, through factory overrides that hand each over as a unique_ptr with this filter as its
 * owner widget.
 */
#include "registrations/U_CidadePre.h"

#include "registrations/U_Cidade.h"
#include "registrations/U_CidadeProcura.h"

#include <QToolButton>

TF_CidadePre::TF_CidadePre(QWidget* owner) : TF_CadastroPre(RegistroCidade(), owner)
{
    setObjectName(QStringLiteral("F_CidadePre"));
    setWindowTitle(QStringLiteral("Cadastro Cidades"));
    SB_Fechar->setToolTip(QStringLiteral("Cancelar Pesquisa"));
    pronto();
}

std::unique_ptr<cadastro::TF_CadastroProcura> TF_CidadePre::criaProcura()
{
    return std::make_unique<TF_CidadeProcura>(this);
}

std::unique_ptr<cadastro::TF_Cadastro> TF_CidadePre::criaCadastro()
{
    return std::make_unique<TF_Cidade>(this);
}

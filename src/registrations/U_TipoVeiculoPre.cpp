/*
 * Filters vehicle types with the searches of RegistroTipoVeiculo; the two factory methods supply
 * the list of types found and the edit form, both built on the same record and query.
 */
#include "registrations/U_TipoVeiculoPre.h"

#include "registrations/U_TipoVeiculo.h"
#include "registrations/U_TipoVeiculoProcura.h"

TF_TipoVeiculoPre::TF_TipoVeiculoPre(QWidget* owner) : TF_CadastroPre(RegistroTipoVeiculo(), owner)
{
    setObjectName(QStringLiteral("F_TipoVeiculoPre"));
    setWindowTitle(QString::fromUtf8("Tipo Veículo"));
    pronto();
}

std::unique_ptr<cadastro::TF_CadastroProcura> TF_TipoVeiculoPre::criaProcura()
{
    return std::make_unique<TF_TipoVeiculoProcura>(this);
}

std::unique_ptr<cadastro::TF_Cadastro> TF_TipoVeiculoPre::criaCadastro()
{
    return std::make_unique<TF_TipoVeiculo>(this);
}

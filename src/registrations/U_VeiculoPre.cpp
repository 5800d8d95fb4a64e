/*
 * Fits vehicles into the shared filter screen: RegistroVeiculo() supplies the description, and two
 * factory overrides supply the list and the edit form.
 */
#include "registrations/U_VeiculoPre.h"

#include "registrations/U_Veiculo.h"
#include "registrations/U_VeiculoProcura.h"

TF_VeiculoPre::TF_VeiculoPre(QWidget* owner) : TF_CadastroPre(RegistroVeiculo(), owner)
{
    setObjectName(QStringLiteral("F_VeiculoPre"));
    setWindowTitle(QString::fromUtf8("Veículo"));
    pronto();
}

// The caller owns the returned list through the unique_ptr.
std::unique_ptr<cadastro::TF_CadastroProcura> TF_VeiculoPre::criaProcura()
{
    return std::make_unique<TF_VeiculoProcura>(this);
}

std::unique_ptr<cadastro::TF_Cadastro> TF_VeiculoPre::criaCadastro()
{
    return std::make_unique<TF_Veiculo>(this);
}

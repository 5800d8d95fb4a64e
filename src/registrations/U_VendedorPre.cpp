/*
 * Fits sellers into the shared filter screen: RegistroVendedor() supplies the description, and two
 * factory overrides supply the list and the edit form.
 */
#include "registrations/U_VendedorPre.h"

#include "registrations/U_Vendedor.h"
#include "registrations/U_VendedorProcura.h"

TF_VendedorPre::TF_VendedorPre(QWidget* owner) : TF_CadastroPre(RegistroVendedor(), owner)
{
    setObjectName(QStringLiteral("F_VendedorPre"));
    setWindowTitle(QStringLiteral("Vendedor"));
    pronto();
}

// The caller owns the returned list through the unique_ptr.
std::unique_ptr<cadastro::TF_CadastroProcura> TF_VendedorPre::criaProcura()
{
    return std::make_unique<TF_VendedorProcura>(this);
}

std::unique_ptr<cadastro::TF_Cadastro> TF_VendedorPre::criaCadastro()
{
    return std::make_unique<TF_Vendedor>(this);
}

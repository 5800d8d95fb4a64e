/*
 * Enters the registration forms into the application's screen registry, each under its class name
 * as text and with a function that builds it. registraCadastros() has to run before a screen is
 * requested by one of these names.
 */
#include "registrations/CadastroTelas.h"

#include "app/Screens.h"
#include "registrations/U_Agenda.h"
#include "registrations/U_Embalagem.h"
#include "registrations/U_FornecedorPre.h"
#include "registrations/U_Mercadoria.h"
#include "registrations/U_CidadePre.h"
#include "registrations/U_MoedaPre.h"
#include "registrations/U_MotoristaPre.h"
#include "registrations/U_PaisPre.h"
#include "registrations/U_Taxas.h"
#include "registrations/U_Terminal.h"
#include "registrations/U_Portos.h"
#include "registrations/U_TipoVeiculoPre.h"
#include "registrations/U_VeiculoPre.h"
#include "registrations/U_VendedorPre.h"

namespace {

// The lambda builds a form only when called, and each call makes a new one that the caller owns
// through the unique_ptr. T needs a constructor that takes the owner widget. The name is passed
// separately, so it must be kept in step with T.
template <class T>
void registra(const char* className)
{
    registerScreen(QString::fromLatin1(className),
                   [](QWidget* owner) -> std::unique_ptr<QWidget> { return std::make_unique<T>(owner); });
}

} // namespace

void registraCadastros()
{
    registra<TF_PaisPre>("TF_PaisPre");
    registra<TF_CidadePre>("TF_CidadePre");
    // The caller prepares the ports query and closes it afterwards.
    registra<TF_Portos>("TF_Portos");
    registra<TF_TipoVeiculoPre>("TF_TipoVeiculoPre");
    registra<TF_MoedaPre>("TF_MoedaPre");
    registra<TF_Taxas>("TF_Taxas");
    registra<TF_VeiculoPre>("TF_VeiculoPre");
    registra<TF_MotoristaPre>("TF_MotoristaPre");
    // The dispatcher prepares the terminal query before it opens the form.
    registra<TF_Terminal>("TF_Terminal");
    registra<TF_VendedorPre>("TF_VendedorPre");
    registra<TF_Mercadoria>("TF_Mercadoria");
    registra<TF_Embalagem>("TF_Embalagem");
    registra<TF_Agenda>("TF_Agenda");
    registra<TF_FornecedorPre>("TF_FornecedorPre");
}

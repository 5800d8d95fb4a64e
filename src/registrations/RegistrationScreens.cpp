#include "registrations/RegistrationScreens.h"

#include "platform/ui/Screens.h"
#include "registrations/U_Agenda.h"
#include "registrations/U_Cliente.h"
#include "registrations/U_ClientePre.h"
#include "registrations/U_CidadePre.h"
#include "registrations/U_CliFinanceiro.h"
#include "registrations/U_ClienteAgenda.h"
#include "registrations/U_Embalagem.h"
#include "registrations/U_FornecedorPre.h"
#include "registrations/U_Mercadoria.h"
#include "registrations/U_MoedaPre.h"
#include "registrations/U_MotoristaPre.h"
#include "registrations/U_PaisPre.h"
#include "registrations/U_Portos.h"
#include "registrations/U_Taxas.h"
#include "registrations/U_Terminal.h"
#include "registrations/U_TipoVeiculoPre.h"
#include "registrations/U_TxOutroClasse.h"
#include "registrations/U_TxOutroClassePre.h"
#include "registrations/U_TxOutroClasseProcura.h"
#include "registrations/U_VeiculoPre.h"
#include "registrations/U_VendedorPre.h"

void registraCadastros()
{
    registerScreen<TF_PaisPre>("TF_PaisPre");
    registerScreen<TF_CidadePre>("TF_CidadePre");
    // The caller prepares the ports query and closes it afterwards.
    registerScreen<TF_Portos>("TF_Portos");
    registerScreen<TF_TipoVeiculoPre>("TF_TipoVeiculoPre");
    registerScreen<TF_MoedaPre>("TF_MoedaPre");
    registerScreen<TF_Taxas>("TF_Taxas");
    registerScreen<TF_VeiculoPre>("TF_VeiculoPre");
    registerScreen<TF_MotoristaPre>("TF_MotoristaPre");
    // The dispatcher prepares the terminal query before it opens the form.
    registerScreen<TF_Terminal>("TF_Terminal");
    registerScreen<TF_VendedorPre>("TF_VendedorPre");
    registerScreen<TF_Mercadoria>("TF_Mercadoria");
    registerScreen<TF_Embalagem>("TF_Embalagem");
    registerScreen<TF_Agenda>("TF_Agenda");
    registerScreen<TF_FornecedorPre>("TF_FornecedorPre");
    // Clients: the search (the menus set EdFinan) and the record, which other
    // screens open on the client they prepared in TDM_Cad1.qyCliente.
    registerScreen<TF_ClientePre>("TF_ClientePre");
    registerScreen<TF_Cliente>("TF_Cliente");
    // A client's notes and financial data, opened on the client whose code
    // comes as the parameter "CodCliente".
    registerScreen<TF_ClienteAgenda>("TF_ClienteAgenda");
    registerScreen<TF_CliFinanceiro>("TF_CliFinanceiro");
    // Charge classes: the search of the menu, the picker of EscolheConceito
    // (the caller prepares qyOutClas) and the form a billing screen opens on
    // one class (the caller prepares the query and disables what it must).
    registerScreen<TF_TxOutroClassePre>("TF_TxOutroClassePre");
    registerScreen<TF_TxOutroClasseProcura>("TF_TxOutroClasseProcura");
    registerScreen<TF_TxOutroClasse>("TF_TxOutroClasse");
}

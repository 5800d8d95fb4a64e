/*
 * Gives a test the application's own screen classes under their names, for as long as the test
 * holds the guards it gets back. A local table pairs each name with a factory; one loop walks that
 * table, passes over the names that are already registered and puts each remaining pair in a
 * ScopedScreen. The code here calls no factory itself, so filling the registry builds no widget; a
 * factory is there for whoever later opens the screen by name. The screen headers are needed
 * because a factory constructs its class, which takes the full definition and not just a forward
 * declaration.
 */
#include "support/LayoutCheck.h"

#include "app/U_MenuGeral.h"
#include "attachments/U_VincularDocs.h"
#include "billing/U_AdicionalAdianta.h"
#include "billing/U_AdicionalDeducao.h"
#include "billing/U_AdicionalTaxas.h"
#include "billing/U_Adicional_New.h"
#include "billing/U_BoletoEmissao.h"
#include "billing/U_Cobranca.h"
#include "billing/U_CobrancaPreNEW.h"
#include "custo/U_CustoTxPgto.h"
#include "custo/U_CustoTxPgto_New.h"
#include "calendar/U_Calendario.h"
#include "company/U_EndFuncoes.h"
#include "company/U_FilialEscolhe.h"
#include "history/U_ChangeView.h"
#include "bank/U_BancoProcura.h"
#include "bank/U_CustoBcoPgto.h"
#include "invoices/U_InvoiceTotal.h"
#include "invoices/U_InvoiceRecebida.h"
#include "invoices/U_InvoiceRelatDet.h"
#include "invoices/U_InvoiceRelatProcura.h"
#include "bank/U_LancaBanco.h"
#include "invoices/U_InvoicePgtoEfetuaT.h"
#include "invoices/U_InvoicePgtoProcura.h"
#include "invoices/U_BancoReciboNaoIdent.h"
#include "invoices/U_BancoRecibos.h"
#include "mail/U_EmailCadProcura.h"
#include "processes/U_Ref_AirPre.h"
#include "processes/U_Ref_HouPre.h"
#include "processes/U_Ref_ResPre.h"
#include "processes/U_ReservaProcura.h"
#include "quotations/U_CotaTruckMasPre.h"
#include "quotations/U_CotaTruckProcura.h"
#include "quotations/U_CotaTruck_Relat.h"
#include "registrations/U_CliFollowUp.h"
#include "registrations/U_Cliente_CC_Bco.h"
#include "registrations/U_PortosProcuraPre.h"
#include "registrations/U_TaxasPre.h"
#include "results/U_CostSheetTaxa.h"
#include "results/U_ResultHouRelat.h"
#include "reports/U_Hou_DelPeriodo.h"
#include "reports/U_Sea_HouRelat.h"
#include "reports/U_Hou_DelVisualiza.h"
#include "reports/U_ComiCliRel.h"
#include "reports/U_HousePeriodo.h"
#include "reports/U_MercadoriaPeriodo.h"
#include "reports/U_RecAberto.h"
#include "reports/U_RecEmitido.h"
#include "reports/U_Ranking.h"
#include "reports/U_NDAberto.h"
#include "reports/U_NDEmitida.h"
#include "reports/U_ResPeriodo.h"
#include "reports/U_TruckCustoRelat.h"
#include "results/U_ResultPeriodo.h"
#include "results/U_Cost_ServRelat.h"
#include "results/U_ServCusto_Relat.h"
#include "results/U_ServCusto_RelatExcel.h"
#include "session/U_CopiasPrint.h"
#include "session/U_FuncaoRotina.h"
#include "session/U_MensagemGeral.h"
#include "session/U_Motivo.h"
#include "trucking/U_CTRC_Altera.h"
#include "trucking/U_End_Conhecimento.h"
#include "trucking/U_TruckBook.h"
#include "trucking/U_TruckConheNac.h"
#include "trucking/U_TruckConheNacObs.h"
#include "trucking/U_TruckConheNacOpcao.h"
#include "trucking/U_TruckContainer.h"
#include "trucking/U_TruckCusto_PrePDF.h"
#include "trucking/U_TruckDestino.h"
#include "trucking/U_TruckDetalhe.h"
#include "trucking/U_TruckDoc_Master.h"
#include "trucking/U_TruckLimpa.h"
#include "trucking/U_TruckMercadoria.h"
#include "trucking/U_TruckPegaVeiculo.h"
#include "trucking/U_TruckProcura.h"
#include "trucking/U_TruckVeiculo.h"
#include "trucking/U_TruckViagem.h"
#include "users/U_LogSenha.h"
#include "users/U_LogSenhaDelete.h"
#include "users/U_LogSenhaPre.h"
#include "users/U_Nivel.h"
#include "users/U_SenhaMostra.h"
#include "users/U_SenhaPerfil.h"
#include "users/U_SenhaPerfilProcura.h"
#include "users/U_SenhaUsu.h"
#include "users/U_SenhaUsuExcel.h"

#include <memory>

namespace testsupport {

std::vector<std::unique_ptr<ScopedScreen>> registerDirectScreens()
{
    // The name in each row is the string a screen is looked up by and is spelt exactly like the
    // class built beside it; no compiler check ties the two, so a renamed class needs its string
    // changed by hand. The lambdas spell out their return type because make_unique yields a
    // pointer to the derived class, while callers get a unique_ptr to QWidget, whose virtual
    // destructor still destroys the whole screen. The owner `o` is handed on as received, null
    // included. Should a screen take it as its Qt parent, the screen must be destroyed before that
    // owner, or both would delete it.
    const std::pair<const char*, ScreenFactory> telas[] = {
        {"TF_AdicionalAdianta", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_AdicionalAdianta>(o); }},
        {"TF_AdicionalDeducao", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_AdicionalDeducao>(o); }},
        {"TF_AdicionalTaxas", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_AdicionalTaxas>(o); }},
        {"TF_Adicional_New", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_Adicional_New>(o); }},
        {"TF_BoletoEmissao", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_BoletoEmissao>(o); }},
        {"TF_CTRC_Altera", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_CTRC_Altera>(o); }},
        {"TF_Calendario", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_Calendario>(o); }},
        {"TF_ChangeView", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_ChangeView>(o); }},
        {"TF_CliFollowUp", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_CliFollowUp>(o); }},
        {"TF_Cliente_CC_Bco", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_Cliente_CC_Bco>(o); }},
        {"TF_Cobranca", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_Cobranca>(o); }},
        {"TF_CobrancaPreNEW", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_CobrancaPreNEW>(o); }},
        {"TF_ConstantesView", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_ConstantesView>(o); }},
        {"TF_CotaTruckProcura", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_CotaTruckProcura>(o); }},
        {"TF_CotaTruck_Relat", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_CotaTruck_Relat>(o); }},
        {"TF_CotaTruckMasProcura", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_CotaTruckMasProcura>(o); }},
        {"TF_CopiasPrint", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_CopiasPrint>(o); }},
        {"TF_BancoProcura", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_BancoProcura>(o); }},
        {"TF_CustoBcoPgto", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_CustoBcoPgto>(o); }},
        {"TF_CustoTxPgto", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_CustoTxPgto>(o); }},
        {"TF_CustoTxPgto_New", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_CustoTxPgto_New>(o); }},
        {"TF_EmailCadProcura", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_EmailCadProcura>(o); }},
        {"TF_End_Conhecimento", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_End_Conhecimento>(o); }},
        {"TF_FilialEscolhe", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_FilialEscolhe>(o); }},
        {"TF_InvoiceTotal", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_InvoiceTotal>(o); }},
        {"TF_InvoiceRecebida", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_InvoiceRecebida>(o); }},
        {"TF_LancaBanco", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_LancaBanco>(o); }},
        {"TF_InvoicePgtoProcura", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_InvoicePgtoProcura>(o); }},
        {"TF_InvoicePgtoEfetuaT", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_InvoicePgtoEfetuaT>(o); }},
        {"TF_BancoRecibos", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_BancoRecibos>(o); }},
        {"TF_BancoReciboNaoIdent", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_BancoReciboNaoIdent>(o); }},
        {"TF_InvoiceRelatProcura", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_InvoiceRelatProcura>(o); }},
        {"TF_InvoiceRelatDet", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_InvoiceRelatDet>(o); }},
        {"TF_LogSenha", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_LogSenha>(o); }},
        {"TF_LogSenhaDelete", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_LogSenhaDelete>(o); }},
        {"TF_LogSenhaPre", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_LogSenhaPre>(o); }},
        {"TF_MensagemGeral", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_MensagemGeral>(o); }},
        {"TF_Motivo", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_Motivo>(o); }},
        {"TF_PortosProcuraPre", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_PortosProcuraPre>(o); }},
        {"TF_Ref_AirPeriodo", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_Ref_AirPeriodo>(o); }},
        {"TF_Ref_HouPeriodo", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_Ref_HouPeriodo>(o); }},
        {"TF_Ref_ResPeriodo", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_Ref_ResPeriodo>(o); }},
        {"TF_HousePeriodo", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_HousePeriodo>(o); }},
        {"TF_MercadoriaPeriodo", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_MercadoriaPeriodo>(o); }},
        {"TF_Hou_DelPeriodo", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_Hou_DelPeriodo>(o); }},
        {"TF_Air_HouRelat", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_Air_HouRelat>(o); }},
        {"TF_Sea_HouRelat", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_Sea_HouRelat>(o); }},
        {"TF_Hou_DelVisualiza", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_Hou_DelVisualiza>(o); }},
        {"TF_RecAbertoTruck", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_RecAbertoTruck>(o); }},
        {"TF_RecAbertoServ", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_RecAbertoServ>(o); }},
        {"TF_RecAbertoTruckTotal", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_RecAbertoTruckTotal>(o); }},
        {"TF_RecAbertoServTotal", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_RecAbertoServTotal>(o); }},
        {"TF_RecEmitido", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_RecEmitido>(o); }},
        {"TF_NDEmitida", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_NDEmitida>(o); }},
        {"TF_ResPeriodo", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_ResPeriodo>(o); }},
        {"TF_NDAberto", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_NDAberto>(o); }},
        {"TF_ComiCliRel", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_ComiCliRel>(o); }},
        {"TF_Ranking", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_Ranking>(o); }},
        {"TF_TruckCusto_Relat",
         [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_TruckCusto_Relat>(o); }},
        {"TF_ResultPeriodo", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_ResultPeriodo>(o); }},
        {"TF_ResultHouRelat", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_ResultHouRelat>(o); }},
        {"TF_Cost_ServRelat", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_Cost_ServRelat>(o); }},
        {"TF_ServCusto_Relat", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_ServCusto_Relat>(o); }},
        {"TF_ServCusto_RelatExcel", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_ServCusto_RelatExcel>(o); }},
        {"TF_ReservaProcura", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_ReservaProcura>(o); }},
        {"TF_SenhaMostra", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_SenhaMostra>(o); }},
        {"TF_CostSheetTaxa", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_CostSheetTaxa>(o); }},
        {"TF_SenhaPerfil", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_SenhaPerfil>(o); }},
        {"TF_SenhaPerfilProcura", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_SenhaPerfilProcura>(o); }},
        {"TF_SenhaUsu", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_SenhaUsu>(o); }},
        {"TF_SenhaUsuExcel", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_SenhaUsuExcel>(o); }},
        {"TF_TaxasPre", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_TaxasPre>(o); }},
        {"TF_TruckBook", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_TruckBook>(o); }},
        {"TF_TruckConheNac", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_TruckConheNac>(o); }},
        {"TF_TruckConheNacObs", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_TruckConheNacObs>(o); }},
        {"TF_TruckConheNacOpcao", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_TruckConheNacOpcao>(o); }},
        {"TF_TruckContainer", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_TruckContainer>(o); }},
        {"TF_TruckCusto_PrePDF", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_TruckCusto_PrePDF>(o); }},
        {"TF_TruckDestino", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_TruckDestino>(o); }},
        {"TF_TruckDetalhe", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_TruckDetalhe>(o); }},
        {"TF_TruckDoc_Master", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_TruckDoc_Master>(o); }},
        {"TF_TruckLimpa", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_TruckLimpa>(o); }},
        {"TF_TruckMercadoria", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_TruckMercadoria>(o); }},
        {"TF_TruckPegaVeiculo", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_TruckPegaVeiculo>(o); }},
        {"TF_TruckProcura", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_TruckProcura>(o); }},
        {"TF_TruckVeiculo", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_TruckVeiculo>(o); }},
        {"TF_TruckViagem", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_TruckViagem>(o); }},
        {"TF_VincularDocs", [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<TF_VincularDocs>(o); }},
    };
    // Guards are held through unique_ptr so that each one stays at a fixed address: when the
    // vector grows it moves the pointers and leaves the ScopedScreen objects, and so their
    // registrations, untouched. It also means that an exception halfway through the loop undoes
    // the work, because unwinding destroys this local vector together with the guards made so far.
    // The order in which a vector destroys its elements is not fixed by the C++ standard, so no
    // guard may depend on another one from this list still being there.
    std::vector<std::unique_ptr<ScopedScreen>> guardas;
    // The lookup comes right before the guard is made, row by row, so a name that is already taken
    // keeps the factory it has and gets no guard here. For example, with TF_Motivo registered by
    // the test and the other names free, the vector ends up one shorter than the table, and
    // TF_Motivo still opens the test's version. The binding is by reference, so walking the rows
    // copies no factory. The names are string literals, which live as long as the program, so the
    // QLatin1String views made from them do not depend on the table, which is gone once the
    // function returns.
    for (const auto& [nome, fabrica] : telas)
        if (!isScreenRegistered(QLatin1String(nome)))
            guardas.push_back(std::make_unique<ScopedScreen>(QLatin1String(nome), fabrica));
    // Returning the local by name moves it or builds it in place, which a vector of unique_ptr
    // needs as it cannot be copied. Either way the guards themselves are neither rebuilt nor
    // destroyed on the way out, so the registrations pass to the caller without a gap.
    return guardas;
}

} // namespace testsupport

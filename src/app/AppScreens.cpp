#include "app/AppScreens.h"

#include "app/About.h"
#include "app/U_EndTeste.h"
#include "app/U_MenuGeral.h"
#include "app/Unit_Fim.h"
#include "billing/NFParametro.h"
#include "billing/U_ReciboView.h"
#include "history/HistoryScreens.h"
#include "mail/MailService.h"
#include "platform/ui/Screens.h"
#include "processes/ProcessScreens.h"
#include "quotations/QuotationScreens.h"
#include "registrations/RegistrationScreens.h"
#include "invoices/BancoScreens.h"
#include "reports/U_Hou_DelPeriodo.h"
#include "reports/U_Sea_HouRelat.h"
#include "reports/U_ComiCliRel.h"
#include "reports/U_HousePeriodo.h"
#include "reports/U_MercadoriaPeriodo.h"
#include "reports/U_NDAberto.h"
#include "reports/U_NDEmitida.h"
#include "results/ResultScreens.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "trucking/TruckingScreens.h"
#include "users/UserScreens.h"

namespace {

// The caption of the menu item or button that opens each screen a later
// version brings, so its placeholder names the function the user chose. A
// screen opened with different captions tells them apart by one parameter.
struct ScreenCaptionRow {
    const char* screen;
    const char* param; // null: any call
    const char* value;
    const char* caption;
};

const ScreenCaptionRow kScreenCaptions[] = {
    {"TF_HousePeriodoPre", nullptr, nullptr, "House por Período"},
    {"TF_MercadoriaPeriodoPre", nullptr, nullptr, "Mercadoria por Período"},
    {"TF_RecAbertoTruckPre", nullptr, nullptr, "Recibos em Aberto"},
    {"TF_RecAbertoServPre", nullptr, nullptr, "Recibos em Aberto"},
    {"TF_RecEmitidoPre", nullptr, nullptr, "Recibos Emitidos"},
    {"TF_NDAbertoPre", nullptr, nullptr, "Nota de Despesa em Aberto"},
    {"TF_NDEmitidaPre", nullptr, nullptr, "Nota de Despesa sem Recibo"},
    {"TF_Sea_HouRelatPre", nullptr, nullptr, "House por Período (Marítimo)"},
    {"TF_Air_HouRelatPre", nullptr, nullptr, "House por Período (Aéreo)"},
    {"TF_Hou_DelPeriodoPre", nullptr, nullptr, "House - Registro Deletado"},
    {"TF_ResPeriodoPre", nullptr, nullptr, "Processo por Período"},
    {"TF_TruckCusto_RelatPre", nullptr, nullptr, "Master Custos"},
    {"TF_ComiCliRelPre", nullptr, nullptr, "Comissão Cliente"},
    {"TF_BancoRecibosPre", nullptr, nullptr, "Consolidação"},
    {"TF_ResultPeriodoPre", "EdPar", "Mas", "Resultado Master Período"},
    {"TF_ResultHouRelatPre", nullptr, nullptr, "Resultado por House (Rateio)"},
    {"TF_RankingPre", nullptr, nullptr, "Ranking"},
    {"TF_Cost_ServRelatPre", "EdPar", "mas", "Resultado Período"},
    {"TF_Cost_ServRelatPre", "EdPar", "pl", "Resultado P/L $"},
    {"TF_InvoicePgtoPre", nullptr, nullptr, "Invoices - Liquidação"},
    {"TF_InvoiceRelatPre", nullptr, nullptr, "Invoices - Relatório"},
    {"TF_InvoiceProcura", nullptr, nullptr, "Invoices"},
    {"TF_Cost_Serv", nullptr, nullptr, "Result"},
    {"TF_ChangeView", nullptr, nullptr, "Alteração"},
};

QString screenCaption(const QString& className, const ScreenParams& params)
{
    // The result in local currency carries the company's currency sign, as its menu item does.
    if (className == QLatin1String("TF_ResultPeriodoPre")
        && screenParam(params, QStringLiteral("EdPar")) == QLatin1String("PL") && Session::current())
        return QStringLiteral("Resultado P/L ") + session().constantes().EdLocSigla;
    for (const ScreenCaptionRow& row : kScreenCaptions) {
        if (className != QLatin1String(row.screen))
            continue;
        if (row.param && screenParam(params, QLatin1String(row.param)) != QLatin1String(row.value))
            continue;
        return QString::fromUtf8(row.caption);
    }
    return {};
}

} // namespace

void registerAppScreens()
{
    setScreenCaption(&screenCaption);
    registerScreen<TF_fim>("TF_fim");
    registerScreen<TAboutBox>("TAboutBox");
    registerScreen<TF_EndTeste>("TF_EndTeste");
    // The registrations chooser the process screens open by name.
    registerScreen<TF_MenuGeralSub>("TF_MenuGeralSub");
}

void registerProgramScreens()
{
    // The registration screens.
    registraCadastros();
    // The user administration screens.
    registraTelasSenha();
    // The trucking screens.
    registraTelasTruck();
    // The change-history screens of the menu.
    registraTelasHistorico();
    // The e-mail composer and the contact e-mail registry.
    registraTelasEmail();
    // The service and dispatch process screens.
    registraTelasProcessos();
    // The Nota Fiscal series: the viewer of the menu and the series list.
    registraTelasNF();
    // The receipt screen and its typed-payer dialog.
    registraTelasRecibo();
    // The truck quotation editor and search.
    registraTelasCotacao();
    // The master result sheet.
    registraTelasResultado();
    // The consolidation of receipts against bank deposits.
    registraTelasBanco();
    // The period reports.
    registraTelasRelatorios();
    registraTelasMercadoriaPeriodo();
    registraTelasHousesDeletados();
    // The air and sea import house lists of the sibling programs.
    registraTelasAirHouRelat();
    registraTelasSeaHouRelat();
    // The billing notices without receipt.
    registraTelasNDEmitida();
    // The processes without billing notice.
    registraTelasNDAberto();
    registraTelasComiCli();
    // The menu's own screens, registered again by the menu when it opens.
    registerAppScreens();
}

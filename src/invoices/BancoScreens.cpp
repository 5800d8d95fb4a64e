#include "invoices/BancoScreens.h"

#include "invoices/U_BancoRecibosPre.h"
#include "invoices/U_InvoiceProcura.h"
#include "invoices/U_InvoicePgtoPre.h"
#include "invoices/U_InvoiceRelatPre.h"
#include "platform/ui/Screens.h"

void registraTelasBanco()
{
    // "Consolidação": the filter that hands its receipts to the consolidation.
    registerScreen<TF_BancoRecibosPre>("TF_BancoRecibosPre");
    // The invoices of a master or process, opened by the editors' "Invoices".
    registerScreen<TF_InvoiceProcura>("TF_InvoiceProcura");
    // "Liquidação": the search for the open invoices to settle.
    registerScreen<TF_InvoicePgtoPre>("TF_InvoicePgtoPre");
    // "Relatório" of the invoices menu: the invoice report and statement.
    registerScreen<TF_InvoiceRelatPre>("TF_InvoiceRelatPre");
}

#include "U_DM_Inv.h"

#include "platform/db/Layout.h"

namespace {

db::TableLayout layoutBanco()
{
    db::TableLayout t(QStringLiteral("Banco"), QStringLiteral("Bc"), QStringLiteral("Bc_Codigo"));
    // The name and account number name the bank wherever a movement or a
    // consolidated receipt shows its account.
    t.integer(QStringLiteral("Bc_Codigo"))
        .real(QStringLiteral("Bc_Saldo"))
        .text(QStringLiteral("Bc_Nome"))
        .text(QStringLiteral("Bc_Conta"));
    return t;
}

// Agent invoices, as far as the trucking process counts them and refuses to
// delete a house or master that has one.
db::TableLayout layoutInvoice()
{
    db::TableLayout t(QStringLiteral("S_Invoice"), QStringLiteral("Inv"), QStringLiteral("Inv_Codigo"));
    t.integer(QStringLiteral("Inv_Codigo"))
        .integer(QStringLiteral("Inv_CodHouse"))
        .integer(QStringLiteral("Inv_CodMaster"))
        .index({QStringLiteral("Inv_CodHouse")})
        .index({QStringLiteral("Inv_CodMaster")});
    return t;
}

} // namespace

TDM_Inv::TDM_Inv() : TDataModule(QStringLiteral("DM_Inv")) {}

void TDM_Inv::declareLayouts(db::Catalog& catalog)
{
    catalog.add(layoutBanco());
    catalog.add(layoutInvoice());
}

#include "U_DM_Inv.h"

#include "platform/db/Layout.h"

namespace {

db::TableLayout layoutBanco()
{
    db::TableLayout t(QStringLiteral("Banco"), QStringLiteral("Bc"), QStringLiteral("Bc_Codigo"));
    t.integer(QStringLiteral("Bc_Codigo")).real(QStringLiteral("Bc_Saldo"));
    return t;
}

} // namespace

TDM_Inv::TDM_Inv() : TDataModule(QStringLiteral("DM_Inv")) {}

void TDM_Inv::declareLayouts(db::Catalog& catalog)
{
    catalog.add(layoutBanco());
}

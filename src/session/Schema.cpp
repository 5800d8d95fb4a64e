#include "Schema.h"

#include "attachments/AttachmentTables.h"
#include "data/SiblingTables.h"
#include "data/U_DM_Fin.h"
#include "data/U_DM_Geral.h"
#include "data/U_DM_Relat.h"
#include "data/U_DM_Serv.h"
#include "history/HistoryTables.h"
#include "data/U_DM_Inv.h"
#include "platform/db/Layout.h"
#include "data/U_DM_Cad1.h"
#include "data/U_DM_Truck.h"

void declareSchema(db::Catalog& catalog)
{
    // Raised with every release whose layouts change, so that an older
    // workstation finds a database it holds everything for (a newer number)
    // and starts without touching the schema. A layout change made without
    // raising it is still caught: the database also records the layouts'
    // fingerprint, and another fingerprint under the same number migrates.
    catalog.setVersion(27);
    // The newest build date that has ever logged in (one row, one column).
    catalog.add(db::TableLayout(QStringLiteral("Versao"), QString(), QString()).dateTime(QStringLiteral("Truck")));

    TDM_Cad1::declareLayouts(catalog);
    TDM_Fin::declareLayouts(catalog);
    TDM_Geral::declareLayouts(catalog);
    TDM_Serv::declareLayouts(catalog);
    TDM_Truck::declareLayouts(catalog);
    TDM_Inv::declareLayouts(catalog);
    TDM_Relat::declareLayouts(catalog);
    declareSiblingTables(catalog);
    history::declareLayouts(catalog);
    attachments::declareLayouts(catalog);
}

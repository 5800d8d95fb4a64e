/*
 * Ties three trucking tables to the queries, update objects and data sources that edit them, and
 * describes the key and columns of each table as a layout. declareLayouts hands the layouts to the
 * catalog, while the constructor asks for them by table name through declared(). The names on the
 * two sides have to match, so a table renamed in one place must be renamed in the other.
 */
#include "U_DM_Truck.h"

#include "platform/db/Layout.h"
#include "session/Session.h"

using namespace Qt::StringLiterals;

using db::TableLayout;

namespace {

TableLayout layoutTruckMaster()
{
    TableLayout t(u"S_TruckMaster"_s, u"Mat"_s, u"Mat_Codigo"_s);
    t.integer(u"Mat_Codigo"_s).text(u"Mat_RefMaster"_s);
    return t;
}

// Key and stamp of a master cost table; the edit guard reads the stamp back.
TableLayout layoutCostLines(const char* table, const char* prefix)
{
    // The prefix names the key and the stamp columns alike: "Cum" gives Cum_Codigo, Cum_Usuario,
    // Cum_UsuData and Cum_UsuHora. It is passed without the underscore, which is added here.
    const QString p = QString::fromUtf8(prefix);
    TableLayout t(QString::fromUtf8(table), p, p + u"_Codigo"_s);
    t.integer(p + u"_Codigo"_s)
        .text(p + u"_Usuario"_s)
        .date(p + u"_UsuData"_s)
        .time(p + u"_UsuHora"_s);
    return t;
}

TableLayout layoutCustoMaster() { return layoutCostLines("S_CustoMaster", "Cum"); }
TableLayout layoutCustoMasterNew() { return layoutCostLines("S_CustoMasterNew", "Cmn"); }

} // namespace

TDM_Truck::TDM_Truck() : TDataModule(QStringLiteral("DM_Truck"))
{
    qyMaster.setObjectName(QStringLiteral("qyMaster"));
    qyMaster.SQL << QStringLiteral("SELECT * from S_TruckMaster");
    upMaster.setLayout(declared("S_TruckMaster"));
    usePattern(qyMaster, upMaster, u"Mat_Codigo"_s, u"dbo.S_TruckMaster"_s, &DS_Master);

    qyCusMas.setObjectName(QStringLiteral("qyCusMas"));
    qyCusMas.SQL << QStringLiteral("SELECT * from S_CustoMaster");
    upCusMas.setLayout(declared("S_CustoMaster"));
    usePattern(qyCusMas, upCusMas, u"Cum_Codigo"_s, u"dbo.S_CustoMaster"_s, &DS_CusMas);

    qyCusMasNew.setObjectName(QStringLiteral("qyCusMasNew"));
    qyCusMasNew.SQL << QStringLiteral("SELECT * from S_CustoMasterNew");
    upCusMasNew.setLayout(declared("S_CustoMasterNew"));
    usePattern(qyCusMasNew, upCusMasNew, u"Cmn_Codigo"_s, u"dbo.S_CustoMasterNew"_s, &DS_CusMasNew);
}

void TDM_Truck::declareLayouts(db::Catalog& catalog)
{
    catalog.add(layoutTruckMaster());
    catalog.add(layoutCustoMaster());
    catalog.add(layoutCustoMasterNew());
}

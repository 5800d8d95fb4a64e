#include "U_DM_Truck.h"

#include "core/Session.h"
#include "platform/db/Layout.h"

using db::TableLayout;

namespace {

QString S(const char* s) { return QString::fromLatin1(s); }

TableLayout layoutTruckMaster()
{
    TableLayout t(S("S_TruckMaster"), S("Mat"), S("Mat_Codigo"));
    t.integer(S("Mat_Codigo")).text(S("Mat_RefMaster"));
    return t;
}

// Key and stamp of a master cost table; the edit guard reads the stamp back.
TableLayout layoutCostLines(const char* table, const char* prefix)
{
    const QString p = S(prefix);
    TableLayout t(S(table), p, p + S("_Codigo"));
    t.integer(p + S("_Codigo"))
        .text(p + S("_Usuario"))
        .date(p + S("_UsuData"))
        .time(p + S("_UsuHora"));
    return t;
}

TableLayout layoutCustoMaster() { return layoutCostLines("S_CustoMaster", "Cum"); }
TableLayout layoutCustoMasterNew() { return layoutCostLines("S_CustoMasterNew", "Cmn"); }

const TableLayout& declared(const char* table)
{
    const TableLayout* t = session().catalog().table(S(table));
    Q_ASSERT(t);
    return *t;
}

} // namespace

TDM_Truck::TDM_Truck() : TDataModule(QStringLiteral("DM_Truck"))
{
    qyMaster.setObjectName(QStringLiteral("qyMaster"));
    qyMaster.SQL << QStringLiteral("SELECT * from S_TruckMaster");
    upMaster.setLayout(declared("S_TruckMaster"));
    usePattern(qyMaster, upMaster, S("Mat_Codigo"), S("dbo.S_TruckMaster"), &DS_Master);

    qyCusMas.setObjectName(QStringLiteral("qyCusMas"));
    qyCusMas.SQL << QStringLiteral("SELECT * from S_CustoMaster");
    upCusMas.setLayout(declared("S_CustoMaster"));
    usePattern(qyCusMas, upCusMas, S("Cum_Codigo"), S("dbo.S_CustoMaster"), &DS_CusMas);

    qyCusMasNew.setObjectName(QStringLiteral("qyCusMasNew"));
    qyCusMasNew.SQL << QStringLiteral("SELECT * from S_CustoMasterNew");
    upCusMasNew.setLayout(declared("S_CustoMasterNew"));
    usePattern(qyCusMasNew, upCusMasNew, S("Cmn_Codigo"), S("dbo.S_CustoMasterNew"), &DS_CusMasNew);
}

void TDM_Truck::declareLayouts(db::Catalog& catalog)
{
    catalog.add(layoutTruckMaster());
    catalog.add(layoutCustoMaster());
    catalog.add(layoutCustoMasterNew());
}

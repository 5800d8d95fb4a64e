#pragma once
// The trucking data module.
#include "data/DataModule.h"

namespace db { class Catalog; }

class TDM_Truck : public TDataModule {
    Q_OBJECT
public:
    TDM_Truck();

    // The table layouts this module owns.
    static void declareLayouts(db::Catalog& catalog);

    // Trucking masters; the master-number routine writes Mat_RefMaster.
    db::Query qyMaster;
    db::UpdateSql upMaster;
    db::DataSource DS_Master;

    // Slot costs of a master; the edit guard compares their stamp.
    db::Query qyCusMas;
    db::UpdateSql upCusMas;
    db::DataSource DS_CusMas;

    // Further cost lines of a master; guarded the same way.
    db::Query qyCusMasNew;
    db::UpdateSql upCusMasNew;
    db::DataSource DS_CusMasNew;
};

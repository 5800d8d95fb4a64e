#pragma once
// The invoice data module.
#include "data/DataModule.h"

namespace db { class Catalog; }

class TDM_Inv : public TDataModule {
    Q_OBJECT
public:
    TDM_Inv();

    // The table layouts this module owns.
    static void declareLayouts(db::Catalog& catalog);
};

#pragma once
// The invoice data module.
#include "data/DataModule.h"

class TDM_Inv : public TDataModule {
    Q_OBJECT
public:
    TDM_Inv();
};

#pragma once
// The trucking data module.
#include "data/DataModule.h"

class TDM_Truck : public TDataModule {
    Q_OBJECT
public:
    TDM_Truck();
};

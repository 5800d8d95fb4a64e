#pragma once
// The registration data module.
#include "data/DataModule.h"

class TDM_Cad1 : public TDataModule {
    Q_OBJECT
public:
    TDM_Cad1();
};

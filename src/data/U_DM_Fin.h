#pragma once
// The finance data module.
#include "data/DataModule.h"

class TDM_Fin : public TDataModule {
    Q_OBJECT
public:
    TDM_Fin();
};

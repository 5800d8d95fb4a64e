#pragma once
// The general data module.
#include "data/DataModule.h"

class TDM_Geral : public TDataModule {
    Q_OBJECT
public:
    TDM_Geral();
};

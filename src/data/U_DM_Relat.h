#pragma once
// The report data module.
#include "data/DataModule.h"

class TDM_Relat : public TDataModule {
    Q_OBJECT
public:
    TDM_Relat();
};

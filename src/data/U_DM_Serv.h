#pragma once
// The process data module.
#include "data/DataModule.h"

class TDM_Serv : public TDataModule {
    Q_OBJECT
public:
    TDM_Serv();
};

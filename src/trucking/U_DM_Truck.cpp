#include "U_DM_Truck.h"

TDM_Truck::TDM_Truck() : TDataModule(QStringLiteral("DM_Truck")) {}

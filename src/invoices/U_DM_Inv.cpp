#include "U_DM_Inv.h"

TDM_Inv::TDM_Inv() : TDataModule(QStringLiteral("DM_Inv")) {}

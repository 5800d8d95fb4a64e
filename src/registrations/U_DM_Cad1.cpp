#include "U_DM_Cad1.h"

TDM_Cad1::TDM_Cad1() : TDataModule(QStringLiteral("DM_Cad1")) {}

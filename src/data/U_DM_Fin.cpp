#include "U_DM_Fin.h"

TDM_Fin::TDM_Fin() : TDataModule(QStringLiteral("DM_Fin")) {}

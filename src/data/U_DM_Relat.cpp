#include "U_DM_Relat.h"

TDM_Relat::TDM_Relat() : TDataModule(QStringLiteral("DM_Relat")) {}

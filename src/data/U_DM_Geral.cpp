#include "U_DM_Geral.h"

TDM_Geral::TDM_Geral() : TDataModule(QStringLiteral("DM_Geral")) {}

#include "U_DM_Serv.h"

TDM_Serv::TDM_Serv() : TDataModule(QStringLiteral("DM_Serv")) {}

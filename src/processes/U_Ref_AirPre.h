#pragma once
// The picker of the air houses (A_House over A_Master): its filter and its list, the machinery of
// RefIrma.h.
#include "processes/RefIrma.h"

class TF_Ref_AirPre : public TF_Ref_Pre {
    Q_OBJECT
public:
    explicit TF_Ref_AirPre(QWidget* owner = nullptr) : TF_Ref_Pre(irma::Programa::Aereo, owner) {}
};

class TF_Ref_AirPeriodo : public TF_Ref_Periodo {
    Q_OBJECT
public:
    explicit TF_Ref_AirPeriodo(QWidget* owner = nullptr) : TF_Ref_Periodo(irma::Programa::Aereo, owner) {}
};

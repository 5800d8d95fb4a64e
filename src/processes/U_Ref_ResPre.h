#pragma once
// The picker of the sea-export bookings (Reserva over ConsoExp): its filter and its list, the machinery of
// RefIrma.h.
#include "processes/RefIrma.h"

class TF_Ref_ResPre : public TF_Ref_Pre {
    Q_OBJECT
public:
    explicit TF_Ref_ResPre(QWidget* owner = nullptr) : TF_Ref_Pre(irma::Programa::Exportacao, owner) {}
};

class TF_Ref_ResPeriodo : public TF_Ref_Periodo {
    Q_OBJECT
public:
    explicit TF_Ref_ResPeriodo(QWidget* owner = nullptr) : TF_Ref_Periodo(irma::Programa::Exportacao, owner) {}
};

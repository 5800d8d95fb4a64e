#pragma once
// The picker of the sea-import houses (Chegada over ConsoImp): its filter and its list, the machinery of
// RefIrma.h.
#include "processes/RefIrma.h"

class TF_Ref_HouPre : public TF_Ref_Pre {
    Q_OBJECT
public:
    explicit TF_Ref_HouPre(QWidget* owner = nullptr) : TF_Ref_Pre(irma::Programa::Importacao, owner) {}
};

class TF_Ref_HouPeriodo : public TF_Ref_Periodo {
    Q_OBJECT
public:
    explicit TF_Ref_HouPeriodo(QWidget* owner = nullptr) : TF_Ref_Periodo(irma::Programa::Importacao, owner) {}
};

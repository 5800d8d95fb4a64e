#pragma once
#include <QString>

// The charge-class picker's choice (EscolheConceito), kept between calls: the
// next call clears it first. An empty name means nothing was chosen.
struct FuncaoRotinaVars {
    QString ConceitoNome;
    int ConceitoCodigo = 0;
};

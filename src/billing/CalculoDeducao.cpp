/*
 * Multiplies value by rate for the ticked slots, adds them into a base and takes the group's
 * signed percentage of it.
 */
#include "billing/CalculoDeducao.h"

#include <cmath>

namespace deducao {

double aliquota(int k, const QString& cidade)
{
    switch (k) {
    case 1: return cidade == QLatin1String("SANTOS") ? -3.0 : -5.0;
    case 2: return -1.5;
    case 3: return -4.65;
    case 5: return 12;
    default: return 0;
    }
}

Deducao calcula(int k, const Marcas& marcas, const Valores& valores, const QString& cidade)
{
    Deducao d;
    for (int n = 1; n <= slot::Count; ++n)
        if (marcas[size_t(n)])
            d.base += valores[size_t(n)].valor * valores[size_t(n)].taxa;
    switch (k) {
    case 1:
    case 2:
    case 3: d.valor = d.base * aliquota(k, cidade) / 100; break;
    // A base of 88 grosses up to 100 and gives 12, so the tax is 12% of the amount that includes
    // it.
    case 5: d.valor = d.base / 0.88 * aliquota(k, cidade) / 100; break;
    default: break; // the fourth has a base only
    }
    return d;
}

bool irPequeno(double valor)
{
    return std::abs(std::round(valor * 100) / 100) < 10;
}

} // namespace deducao

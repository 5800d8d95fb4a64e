/*
 * Works out a percentage charge on a list of goods, or the reason there is none.
 */
#include "billing/AdValorem.h"

namespace advalorem {

Resultado Calcula(const std::vector<Item>& itens, double porcentagem)
{
    Resultado r;
    double soma = 0;
    bool mista = false;
    if (!itens.empty())
        r.moeda = itens.front().moeda;
    // 5000 and 3000 in one currency at 0.5 percent give 8000 x 0.5 / 100 = 40. An empty list sums
    // to 0.
    for (const Item& i : itens) {
        if (i.moeda == r.moeda)
            soma += i.cif;
        else
            mista = true;
    }
    if (mista)
        r.falha = Falha::MoedasDiferentes;
    else if (porcentagem == 0)
        r.falha = Falha::SemPorcentagem;
    else if (soma == 0)
        r.falha = Falha::SemCIF;
    else
        r.valor = soma * porcentagem / 100;
    return r;
}

} // namespace advalorem

#pragma once
// The ad valorem charge of a trucking house: the CIF values of its goods
// summed in the first line's currency, times the percentage / 100, not
// rounded. Goods in another currency, no percentage or no CIF value give no
// amount, checked in that order.
#include <vector>

namespace advalorem {

struct Item {
    double cif = 0;
    int moeda = 0;
};

enum class Falha { Nenhuma, MoedasDiferentes, SemPorcentagem, SemCIF };

struct Resultado {
    Falha falha = Falha::Nenhuma;
    double valor = 0;
    int moeda = 0;
};

Resultado Calcula(const std::vector<Item>& itens, double porcentagem);

} // namespace advalorem

#pragma once
// The money rules of the open-ended lines a billing notice bills: the rate a
// line starts with in the chooser and the local total of the chosen lines.
// UI-free, over plain values.
#include <vector>

namespace conceitos {

// What the rate of a line starts as when the chooser loads it.
struct LinhaCarregada {
    double taxa = 0;       // the rate the line holds (Adn_PgTaxa)
    bool cobrada = false;  // billed on a notice (Adn_CodCobra non-zero)
    bool recebida = false; // settled by a receipt (Adn_CodRecibo non-zero)
    double pagoReal = 0;   // local amount received (Adn_PgReal)
    bool moedaLocal = false; // its currency's symbol is the installation's
};

// A billed or settled line keeps its rate; an open line with nothing received
// in the local currency, or in a choice in original currencies, counts at 1.
double TaxaInicial(const LinhaCarregada& linha, bool original);

struct LinhaEscolhida {
    double valor = 0; // original amount
    double taxa = 0;  // its rate
};

// The local total of the chosen lines: each line's amount times its rate,
// taken to cents with halves to the even neighbour, then added up.
double SomaNewConceito(const std::vector<LinhaEscolhida>& linhas);

} // namespace conceitos

#pragma once
// The amounts of a road waybill, away from any screen: the freight by
// weight (charge slot 1), the toll (slot 3), the ad valorem freight (a
// percentage of the goods' CIF value) and the ICMS on the ticked charges,
// grossed up by the rate; then "Outros" and the total. Currencies are never
// converted; a mix of them among the ticked charges is only reported.
#include <QString>

#include <array>
#include <optional>

namespace conhecimento {

constexpr int Slots = 14;

// One charge slot of the house, as the waybill reads it.
struct Slot {
    QString nome;
    double valor = 0;   // in the slot's own currency
    int moeda = 0;      // currency code; 0 for none
    bool marcado = false; // part of the ICMS base
};

struct Entrada {
    std::array<Slot, Slots> taxas; // slot n at index n - 1
    double adValoremPorc = 0;
    double valorCIF = 0;   // empty counts 0
    double aliquota = 12.0; // ICMS rate, percent
    // Typed amounts that enter the total (empty counts 0).
    double secCat = 0, empilha = 0, descCarga = 0, seguro = 0, branco = 0, despacho = 0;
};

struct Resultado {
    double fretePeso = 0;
    double freteValor = 0;
    std::optional<double> pedagio; // empty when slot 3 is not ticked
    double baseCalc = 0;
    double icms = 0;
    double outros = 0;
    double total = 0;
};

// A slot can be ticked when it has a name and a value other than zero.
bool marcavel(const Slot& s);

// The ticked taxas carry two currencies (codes 0 are ignored).
bool moedasDiferentes(const std::array<Slot, Slots>& taxas);

// A rate of 100 or more leaves no base to gross up: nothing is calculated.
bool aliquotaValida(double aliquota);

// The whole calculation: freight by weight, ad valorem, toll, then the taxes.
Resultado calcula(const Entrada& e);

// Base, ICMS, "Outros" and total again from the ticks as they stand; the
// freight by weight, the ad valorem freight and the toll are kept as the
// row holds them.
void recalculaImpostos(const Entrada& e, Resultado& r);

} // namespace conhecimento

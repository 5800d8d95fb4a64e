#pragma once
// The five deductions of a billing notice worked out on the charge slots
// ticked for each: the base is the sum of value x rate of the ticked slots
// (not rounded), the amount a share of it. 1 the service tax (3% in
// "SANTOS", 5% elsewhere, withheld), 2 the income tax (1.5%, withheld), 3
// PIS/Cofins (4.65%, withheld), 4 a base without amount, 5 the ICMS added on
// top (base / 0.88 x 12%).
#include "data/Slots.h"

#include <QString>

#include <array>

namespace deducao {

constexpr int Count = 5;

// Value and rate of slot n (index 1..14).
struct Slot {
    double valor = 0;
    double taxa = 0;
};
using Valores = std::array<Slot, slot::Count + 1>;
// Ticks of slot n (index 1..14) in one deduction.
using Marcas = std::array<bool, slot::Count + 1>;

struct Deducao {
    double base = 0;
    double valor = 0;
};

// The rate of deduction k (1..5) in percent, with the sign it enters the
// total with: -3 for a client in "SANTOS" (as written) and -5 elsewhere,
// -1.5, -4.65, none for the fourth, 12.
double aliquota(int k, const QString& cidade);

// Deduction k (1..5) over the slots ticked in `marcas`; `cidade` is the
// client's city, read only by the first.
Deducao calcula(int k, const Marcas& marcas, const Valores& valores, const QString& cidade);

// The income tax is asked about when, rounded to cents as it is shown, it is
// below 10 in absolute value (0 included).
bool irPequeno(double valor);

} // namespace deducao

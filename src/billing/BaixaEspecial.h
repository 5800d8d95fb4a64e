#pragma once
// The special write-off of a process's charge linhas worked out before
// anything is written: which linhas it settles, at what rate and for what
// local amount (value x rate, not rounded). Every foreign rate is asked
// first, so that a rate given up leaves the row as it was.
#include "data/Slots.h"

#include <array>
#include <functional>
#include <optional>

namespace baixa {

// Slot n of the charges as read (index 1..14).
struct Slot {
    double valor = 0;
    int moeda = 0;
    double taxa = 0;
    double reais = 0;
    bool data = false; // a received date is set
    bool hora = false; // a received time is set
};
using Slots = std::array<Slot, slot::Count + 1>;

// A slot the write-off settles: dated today, its time cleared, its rate
// (cleared when 0) and, for a rate above 0, its local amount.
struct Baixa {
    double taxa = 0;
    double reais = 0;
};
using Plano = std::array<std::optional<Baixa>, slot::Count + 1>;

// The rate of the foreign currency of slot n, asked once per currency;
// nothing when the user gave it up.
using PedeTaxa = std::function<std::optional<double>(int n)>;

// Nothing when a rate was given up. A rate stored on an earlier slot of a
// currency carries to its later unsettled linhas, so each currency is asked
// at most once; empty linhas are dated too.
std::optional<Plano> Planeja(const Slots& linhas, int moedaLocal, const PedeTaxa& pede);

// Any slot written off by hand (a received date without time).
bool TemBaixaEspecial(const Slots& linhas);

} // namespace baixa

#pragma once
// The total of an agent invoice from its sixteen debits and credits and its
// note kind, without any screen: the issuing screen shows the refusal and
// stores the total this gives.
#include <QString>
#include <QStringList>

#include <array>

namespace invoice {

enum class RecusaTotal {
    Nenhuma,       // the total was computed
    AmbosZero,     // no debit and no credit
    Iguais,        // debits equal credits
    ValorCredit,   // DEBIT whose credits are not below its debits
    ValorDebit,    // CREDIT whose debits are not below its credits
    LinhaNegativa, // a line below zero (pasted past the key filter)
};

struct TotalInvoice {
    RecusaTotal recusa = RecusaTotal::Nenhuma;
    // Whether `total` is to be stored: a DEBIT or CREDIT note computed, or
    // refused for its side (then 0). An empty note kind sets nothing.
    bool grava = false;
    double total = 0.0;
};

// Debits D and credits C as their lines are stored (a line of less than half
// a cent is stored empty), compared in cents; "DEBIT" gives D - C, "CREDIT"
// -(C - D), each only when its own side is the larger, unrounded, so the
// total is the sum of its stored lines. A line below zero refuses it all.
TotalInvoice CalculaTotal(const std::array<double, 16>& debitos, const std::array<double, 16>& creditos,
                          const QString& debCre);

// Whether any of the lines is below zero (in cents).
bool TemLinhaNegativa(const std::array<double, 16>& debitos, const std::array<double, 16>& creditos);

// The amount stored for an invoice received from an agent: the value typed
// (its sign ignored) rounded to cents half to even, negative for a "DEBIT"
// (the company owes the agent), positive for a "CREDIT"; any other note kind
// keeps the rounded value as typed.
double ValorRecebida(double digitado, const QString& debCre);

// The kinds a received invoice is offered for its note kind ("DEBIT",
// "CREDIT", or none chosen yet).
QStringList TiposRecebida(const QString& debCre);

// The refusal's message, its words translated by `tr`.
QString TextoRecusa(RecusaTotal recusa, QString (*tr)(const QString&));

} // namespace invoice

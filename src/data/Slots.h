#pragma once
// The fourteen numbered money slots of a process's charges (S_Adicional,
// "Adc"), costs (S_Custo, "Cus"), billing notices (S_Cobranca, "Cob") and
// receipts (S_Recibo, "Rc"): the column of slot n, and the state of a charge
// slot that decides whether the charges screens let it change.
#include <QString>

#include <array>

namespace db {
class Connection;
class Query;
} // namespace db

namespace slot {

constexpr int Count = 14;

// coluna("Adc", 3, "VlrOri") == "Adc_Tx3VlrOri".
QString coluna(const QString& prefixo, int n, const QString& campo);

// Calls f(n) for n = 1 .. Count.
template <typename F>
void paraCada(F&& f)
{
    for (int n = 1; n <= Count; ++n)
        f(n);
}

enum class Estado {
    Vazio,         // value 0
    Aberto,        // a value, not billed nor received
    Cobrado,       // carried by a notice of the process that is not cancelled
    Recebido,      // received date and time set by a receipt
    BaixaEspecial, // received date set, time empty: written off by hand
};

// Billed slots of a process, index n (0 unused): a notice of the process
// whose status is not "CANCELADO" carries a non-zero original value there.
// One statement.
using Marcas = std::array<bool, Count + 1>;
Marcas cobrados(db::Connection& conn, int codServ);

// The state of slot n of the current S_Adicional row of `adicional`, with
// the process's billed slots read by cobrados().
Estado estado(db::Query& adicional, int n, const Marcas& cobrados);

// Billed, received and written-off slots do not change in the charges screens.
inline bool travado(Estado e)
{
    return e == Estado::Cobrado || e == Estado::Recebido || e == Estado::BaixaEspecial;
}

} // namespace slot

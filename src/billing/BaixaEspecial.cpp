/*
 * Plans a write-off on a copy of the slots, passing rates forward from slot to slot, and
 * recognises a row that already has one by its date without time.
 */
#include "billing/BaixaEspecial.h"

namespace baixa {

namespace {

bool aberto(const Slot& s)
{
    return s.reais == 0 && !s.data && !s.hora;
}

// A rate already settled on a slot of `moeda` in this write-off.
double taxaDaMoeda(const Slots& w, int moeda)
{
    for (int n = 1; n <= slot::Count; ++n)
        if (w[n].moeda == moeda && w[n].reais == 0 && w[n].data && w[n].taxa > 0)
            return w[n].taxa;
    return 0;
}

} // namespace

std::optional<Plano> Planeja(const Slots& linhas, int moedaLocal, const PedeTaxa& pede)
{
    Slots w = linhas; // the row as the write-off leaves it so far
    Plano plano{};
    for (int n = 1; n <= slot::Count; ++n) {
        Slot& s = w[n];
        double taxa = s.taxa;
        if (aberto(s)) {
            if (s.moeda == moedaLocal)
                taxa = 1;
            else if (s.valor != 0 && taxa == 0) {
                taxa = taxaDaMoeda(w, s.moeda);
                if (taxa == 0) {
                    const std::optional<double> lida = pede(n);
                    // Giving up one rate drops the whole plan; `linhas` is untouched.
                    if (!lida)
                        return std::nullopt;
                    taxa = *lida;
                }
            }
        }
        // Comes before the skip below, so a settled slot still passes on its rate. Slots 1 and 3
        // hold 100 and 50 of one foreign currency: a rate of 5 given for slot 1 reaches slot 3,
        // planning 500 and 250 with one question.
        if (taxa > 0)
            for (int m = n + 1; m <= slot::Count; ++m)
                if (w[m].moeda == s.moeda && w[m].reais == 0)
                    w[m].taxa = taxa;
        if (s.reais != 0 || taxa < 0)
            continue;
        s.taxa = taxa;
        s.data = true;
        s.hora = false;
        s.reais = s.valor * taxa;
        plano[n] = Baixa{taxa, s.reais};
    }
    return plano;
}

bool TemBaixaEspecial(const Slots& linhas)
{
    for (int n = 1; n <= slot::Count; ++n)
        if (linhas[n].data && !linhas[n].hora)
            return true;
    return false;
}

} // namespace baixa

/*
 * Works out a house's result in its master's currency: lines are converted one at a time, the
 * master's cost is split by cubage, and the share is taken off with the house's own costs.
 * CubagemRateio must prepare the cubage for Rateia.
 */
#include "results/RateioHouse.h"

#include "platform/text/Rounding.h"

using namespace Qt::StringLiterals;

namespace rateio {

double Converte(const Taxas& t, int moeda, const QString& lado, double valor, FaltaTaxa* falta)
{
    // A line the user's side leaves out is no missing rate.
    if (!t.lado.isEmpty() && lado != t.lado)
        return 0;
    if (moeda == t.moedaResultado)
        return valor;
    const auto anota = [&](int semTaxa) {
        if (falta && valor != 0)
            falta->moedas.insert(semTaxa);
        return 0.0;
    };
    // A sheet rate of 0 still hides the daily one, since the key is tested and not the value.
    const double taxaLinha = t.folha.contains(moeda) ? t.folha.value(moeda) : t.diarias.value(moeda, 0);
    if (!text::usableRate(taxaLinha))
        return anota(moeda);
    const double taxaResultado = t.folha.value(t.moedaResultado, 0);
    if (!text::usableRate(taxaResultado))
        return anota(t.moedaResultado);
    // With rates of 5.50 for the line and 5.00 for the result, 100 becomes 110.
    return valor * taxaLinha / taxaResultado;
}

double CubagemRateio(int houses, double cubagem)
{
    return cubagem == 0 && houses == 1 ? 1 : cubagem;
}

Parte Rateia(double custoMaster, int houses, double cubagem, double cubagemHouse)
{
    Parte p;
    if (cubagem == 0) {
        p.faltaM3 = true;
        return p;
    }
    if (custoMaster == 0)
        return p;
    p.escrita = true;
    // A cost of 1000 over 20 m3 charges 250 to a house of 5.
    p.valor = houses == 1 ? custoMaster : custoMaster / cubagem * cubagemHouse;
    return p;
}

Resultado ResultadoHouse(double receita, double custo, double comissao, const Parte& parte)
{
    Resultado r;
    r.valor = receita - custo - comissao - parte.valor;
    r.lucro = r.valor >= 0;
    return r;
}

} // namespace rateio

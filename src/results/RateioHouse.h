#pragma once
// The arithmetic of the results per house, free of screens and queries:
// a line's value in the currency of its master's result sheet, and the share
// of the master's cost each house bears by its cubage. Amounts are never
// rounded here; the sheet's cells carry the display format.
#include <QHash>
#include <QSet>
#include <QString>

namespace rateio {

// The rates one master's lines are converted with.
struct Taxas {
    int moedaResultado = 0;    // the sheet's result currency; 0 without a sheet
    QHash<int, double> folha;  // the sheet's own rates, by currency
    QHash<int, double> diarias; // the newest daily rate above 0, by currency
    QString lado;              // "COLLECT", "PREPAID" or empty for both sides
};

// A line left at 0 because a rate was missing, so the run can say which
// currencies lacked one.
struct FaltaTaxa {
    QSet<int> moedas;
};

// The value of one line in the result currency. The side filter comes first
// (commissions carry an empty side and so count only without a filter); a
// line in the result currency needs no rate; any other takes the sheet's
// rate of its currency, else the newest daily rate; no line rate above 0, or
// no result-currency rate above 0 on the sheet, gives 0 and notes the
// currency whose rate was missing in `falta` when the value was not 0.
double Converte(const Taxas& t, int moeda, const QString& lado, double valor, FaltaTaxa* falta = nullptr);

// The cubage the master's cost is shared by: the total of all its houses,
// taken as 1 when a single house has none.
double CubagemRateio(int houses, double cubagem);

// A house's share of its master's cost.
struct Parte {
    double valor = 0;     // S, the amount the house bears
    bool escrita = false; // the cell shows the amount (T and M not 0)
    bool faltaM3 = false; // no cubage among several houses: "Falta M3"
};

// `custoMaster` M, `houses` N and `cubagem` T (as CubagemRateio gives it)
// cover every house of the master, also those the sheet leaves out.
Parte Rateia(double custoMaster, int houses, double cubagem, double cubagemHouse);

// The final result of a house, P = R1 - C1 - K - S.
struct Resultado {
    double valor = 0;
    bool lucro = true; // P is 0 or more
};
Resultado ResultadoHouse(double receita, double custo, double comissao, const Parte& parte);

} // namespace rateio

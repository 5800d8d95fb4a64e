#pragma once
// The figures of the master result sheet's workbook, from plain inputs: a
// linked sea-import house's sales and costs in US dollars, the master's cost
// lines as the workbook lists them, and the final result. No database and no
// screen: TF_CostSheet reads the rows and writes the cells.
#include "results/CalculoResultado.h"

#include <QString>

#include <vector>

namespace resultado::sea {

// The rates of a sea-import house: one US dollar and one euro in local
// currency (from its consolidation, else from the import freight rates).
struct Taxas {
    double dolar = 0;
    double euro = 0;
};

// An amount of the sea-import program: a value and its currency sign ("US$",
// "EUR", the local sign; any text).
struct Valor {
    double valor = 0;
    QString sigla;
};

// `valor` in US dollars: a euro amount x the euro rate / the dollar rate, a
// dollar amount as it is, an amount in the local sign (`siglaLocal`; "US$"
// counts as empty there) / the dollar rate, any other sign 0. The caller
// makes sure of a dollar rate where it divides (precisaDolar).
double ConverteUSDSea(const QString& sigla, double valor, const Taxas& taxas, const QString& siglaLocal);

// True when converting the sign divides by the dollar rate.
bool precisaDolar(const QString& sigla, const QString& siglaLocal);

// A linked house's amounts: its sales pairs and open-ended sales, its transit
// cost custos and open-ended costs.
struct House {
    std::vector<Valor> vendas;
    std::vector<Valor> custos;
};

struct Soma {
    double vendas = 0; // US dollars
    double custos = 0;
    // A non-zero amount would be divided by a dollar rate the house does not
    // have: nothing was summed.
    bool semDolar = false;
    // The same for a non-zero euro amount without a euro rate: counted as 0
    // it would change the result without a word.
    bool semEuro = false;
};

// The house's sales and costs in US dollars; a zero amount does not count.
Soma somaHouse(const House& h, const Taxas& taxas, const QString& siglaLocal);

// A master cost slot as the workbook lists it: its name, value, currency
// (A_Moeda code) and that currency's sign.
struct CustoMaster {
    QString nome;
    double valor = 0;
    int moeda = 0;
    QString sigla;
};

struct Master {
    std::vector<int> listados; // indexes of the custos listed, in order
    // The listed values added in their own currencies; 0 when the currencies
    // are mixed: a slot, zero or not, whose non-empty sign differs from the
    // sign of an earlier listed slot.
    double total = 0;
    bool misturado = false;
};

// The master's cost lines: every non-zero slot is listed.
Master listaMaster(const std::vector<CustoMaster>& custos);

// "Result Final:": the sea total less the listed master costs, each converted
// into US dollars through the sheet's rates (value x its rate / the dollar's
// rate). False, with nothing to write, when no cost is listed or when a
// listed cost's currency or the dollar (`moedaDolar`) has no rate above 0.
bool resultadoFinal(double totalSea, const std::vector<CustoMaster>& custos, const Master& master,
                    const resultado::Taxas& taxas, int moedaDolar, double& final);

} // namespace resultado::sea

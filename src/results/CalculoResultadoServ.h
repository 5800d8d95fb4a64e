#pragma once
// The result of a service or dispatch process, worked out from plain figures:
// its charges to the client against its costs, each line converted into the
// result currency through the sheet's own rates and split by side. No
// database and no screen: the sheet screen reads the lines, calls calcula()
// and writes the answer into the row it edits. Client commissions are not
// part of this result.
#include "results/CalculoResultado.h"

#include <functional>

namespace resultado::serv {

struct Entrada {
    // Whether the process has its cost row (S_Custo) and its charge row
    // (S_Adicional); without one, that side's slots are empty.
    bool temCustos = false;
    bool temTaxas = false;
    std::vector<Linha> custos;      // cost slots, slot 1 first
    std::vector<Linha> custosNovos; // S_CustoNew rows, named by Csn_Nome
    std::vector<Linha> taxas;       // charge slots, slot 1 first
    std::vector<Linha> taxasNovas;  // S_AdicionalNew rows, named by Adn_Nome
    Taxas cambio;                   // the sheet's rate list
    int moedaResultado = 0;
    // Currency signs, for the messages; a code not listed shows no sign.
    QHash<int, QString> siglas;
    // Translates one word of a message; the words are joined after.
    std::function<QString(const QString&)> traduz = [](const QString& s) { return s; };
};

// The calculated columns of S_Cost_Serv, named as the columns are.
struct Totais {
    double MaTotais = 0, HoTotais = 0, CcTotais = 0, PpTotais = 0;
    double ResultValor = 0; // unrounded
    QString ResultTipo;     // "LUCRO", "PREJUÍZO" or empty
};

// "Calcular" tells a missing cost or charge row and checks the currency;
// the opening recalculation does neither.
enum class Modo { Calcular, Abertura };

struct Resposta {
    Parada parada = Parada::Nenhuma;
    QString mensagem;             // the text shown on a stop, translated
    std::vector<QString> avisos; // information shown before the answer, as stored
    Totais totais;                // meaningful only without a stop
};

// The label of a result: judged on the amount rounded to cents, halves to
// even; "LUCRO" above zero, "PREJUÍZO" below, empty at zero.
QString rotulo(double valor);

// Steps of the sheet: the costs (check, then sums), the charges (check, then
// sums), the totals and the result. The check covers the open-ended rows as
// well as the slots, and stops at the first line in another currency
// without a rate. A stop writes nothing: the caller keeps its row.
Resposta calcula(const Entrada& e, Modo modo);

} // namespace resultado::serv

#pragma once
// The result of a trucking master, worked out from plain figures: what its
// houses charge, what the master and the houses cost, what the client
// commissions take, each line converted into the result currency through the
// sheet's own rates, and the profit or loss that remains, split by kind of
// line and by side. No database and no screen: the result sheet reads the
// lines, calls calcula() and writes the answer into the row it edits.
#include <QHash>
#include <QString>

#include <utility>
#include <vector>

namespace resultado {

// One money line: its value in its own currency, the currency (A_Moeda code,
// 0 when none), the side as stored and the name a warning gives it.
struct Linha {
    double valor = 0;
    int moeda = 0;
    QString lado;
    QString nome;
};

// Only the exact text "PREPAID" is the prepaid side; anything else, empty
// and "prepaid" included, is COLLECT.
bool prepaid(const QString& lado);

struct House {
    double cubagem = 0;
    std::vector<Linha> taxas;       // charge slots, slot 1 first
    std::vector<Linha> taxasNovas;  // open-ended charges
    std::vector<Linha> comissoes;   // commission slots (their side does not count)
    std::vector<Linha> custos;      // cost slots
    std::vector<Linha> custosNovos; // open-ended costs
};

struct Entrada {
    std::vector<Linha> custosMaster;      // master cost slots, slot 1 first
    std::vector<Linha> custosMasterNovos; // open-ended master costs
    std::vector<House> houses;            // in the order the houses are read
    // The sheet's rates in list order: currency and its value in local
    // currency. The first row of a currency is the one that counts.
    std::vector<std::pair<int, double>> taxas;
    int moedaResultado = 0;
    // Currency signs, for the messages; a code not listed shows no sign.
    QHash<int, QString> siglas;
};

// The calculated columns of S_CostSheet, named as the columns are.
struct Totais {
    double MaFrete = 0, MaAdVal = 0, MaPedag = 0, MaOutros = 0, MaTotais = 0;
    double HoFrete = 0, HoAdVal = 0, HoPedag = 0, HoOutros = 0, HoTotais = 0;
    double PpFrete = 0, PpAdVal = 0, PpPedag = 0, PpOutros = 0, PpTotais = 0;
    double CcFrete = 0, CcAdVal = 0, CcPedag = 0, CcOutros = 0, CcTotais = 0;
    int Houses = 0;
    double Cuba = 0;
    double Comissao = 0;
    double ResultValor = 0; // unrounded
    QString ResultTipo;     // "LUCRO" or "PREJUÍZO"

    // The money columns with their names ("Cs_MaFrete", ...), in the order
    // the sheet writes them; Cs_Houses, the result and its kind come apart.
    std::vector<std::pair<QString, double>> colunas() const;
};

enum class Parada {
    Nenhuma,
    SemMoedaResultado, // no result currency: "Necessário" + " " + "Moeda", translated by the screen
    SemTaxaLinha,      // a non-zero line whose currency has no rate (warning)
    SemTaxaResultado,  // the result currency has no rate (error)
};

struct Resposta {
    Parada parada = Parada::Nenhuma;
    QString mensagem; // the text shown on a stop (untranslated)
    Totais totais;    // meaningful only without a stop
};

// The rate checks, master lines first, then the houses' lines in the order
// they are summed: the warning of the first non-zero line whose currency is
// not the result's and has no rate (a rate of 0, or no currency, counts as
// none), prefixed "MASTER:" or "HOUSE:"; empty when every line has its rate.
QString ConfereTaxasMaster(const Entrada& e);
QString ConfereTaxasHouses(const Entrada& e);

// The sheet's rates in list order: currency and its value in local currency.
using Taxas = std::vector<std::pair<int, double>>;

// The rate of a currency: the first row of the list that carries it; null
// when there is none. A rate of 0 would turn every amount into 0 or divide by
// it: it counts as none.
const double* taxaDe(const Taxas& taxas, int moeda);

// `l` in `moedaResultado`: as it is in that currency, otherwise its value x
// its rate / the result currency's rate (0 for a currency without rate).
// False when the result currency has no rate (or a rate of 0). Both result
// sheets convert through it.
bool converte(const Taxas& taxas, int moedaResultado, const Linha& l, double& convertido);

// converte() with the master sheet's rates and result currency.
bool ConverteMoedaResultado(const Entrada& e, const Linha& l, double& convertido);

// The whole calculation: the checks, the sums and the result. A stop writes
// nothing: the caller keeps its row as it was.
Resposta calcula(const Entrada& e);

// The colour the result is shown in, judged on the amount rounded to cents
// (halves to even): above zero blue, below zero red, zero black.
enum class Cor { Preto, Azul, Vermelho };
Cor corResultado(double valor);

} // namespace resultado

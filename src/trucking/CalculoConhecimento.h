#pragma once
// The amounts of a road waybill, away from any screen: the freight by
// weight (charge slot 1), the toll (slot 3), the ad valorem freight (a
// percentage of the goods' CIF value) and the ICMS on the ticked charges,
// grossed up by the rate; then "Outros" and the total. Currencies are never
// converted; a mix of them among the ticked charges is only reported.
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace conhecimento {

constexpr int Slots = 14;

// One charge slot of the house, as the waybill reads it.
struct Slot {
    QString nome;
    double valor = 0;   // in the slot's own currency
    int moeda = 0;      // currency code; 0 for none
    bool marcado = false; // part of the ICMS base
};

struct Entrada {
    std::array<Slot, Slots> taxas; // slot n at index n - 1
    double adValoremPorc = 0;
    double valorCIF = 0;   // empty counts 0
    double aliquota = 12.0; // ICMS rate, percent
    // Typed amounts that enter the total (empty counts 0).
    double secCat = 0, empilha = 0, descCarga = 0, seguro = 0, branco = 0, despacho = 0;
};

struct Resultado {
    double fretePeso = 0;
    double freteValor = 0;
    std::optional<double> pedagio; // empty when slot 3 is not ticked
    double baseCalc = 0;
    double icms = 0;
    double outros = 0;
    double total = 0;
};

// A slot can be ticked when it has a name and a value other than zero.
bool marcavel(const Slot& s);

// The ticked taxas carry two currencies (codes 0 are ignored).
bool moedasDiferentes(const std::array<Slot, Slots>& taxas);

// A rate of 100 or more leaves no base to gross up: nothing is calculated.
bool aliquotaValida(double aliquota);

// The ad valorem freight: the percentage of the CIF value (not rounded).
double adValorem(double porcentagem, double valorCIF);

// The whole calculation: freight by weight, ad valorem, toll, then the taxes.
Resultado calcula(const Entrada& e);

// Base, ICMS, "Outros" and total again from the ticks as they stand; the
// freight by weight, the ad valorem freight and the toll are kept as the
// row holds them.
void recalculaImpostos(const Entrada& e, Resultado& r);

// ---- the texts and totals a new waybill takes from its house ----

// "port / terminal"; both empty give the empty text, not " / ".
QString local(const QString& porto, const QString& terminal);

// The values of the goods rows in their order, "/" between consecutive rows
// (an empty value leaves its place empty: "A//C").
QString juntaLinhas(const QStringList& valores);

// The driver: the name, "/RG " and the identity, "/CNH " and the licence,
// each part only when it has text.
QString motorista(const QString& nome, const QString& rg, const QString& cnh);

// One vehicle: "[description/plate]", "[description]" without a plate.
QString veiculo(const QString& descricao, const QString& placa);

// One goods row as the waybill sums it.
struct Mercadoria {
    double valorCIF = 0;
    QString moedaCIF; // the currency as stored, compared as text
    double pesoBruto = 0;
    double volume = 0;
    QString especie;
    QString marcas;
};

struct TotaisMercadoria {
    std::optional<double> valor; // empty when the valued rows carry two currencies
    double peso = 0;
    double volumes = 0;
    QString especies;
    QString marcas;
};

// The CIF value sums the rows with a value in one currency (rows of value 0
// do not count for the currency); weight, packages, kinds and marks are
// summed or joined over every row.
TotaisMercadoria somaMercadorias(const std::vector<Mercadoria>& linhas);

} // namespace conhecimento

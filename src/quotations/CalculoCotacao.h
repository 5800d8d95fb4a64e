#pragma once
// The figures a quotation's goods give: the totals its goods screen shows
// and the ad valorem charge its charges screen writes into slot 2; and the
// per-currency totals line of the printed and mailed quotation. Plain
// inputs, no screen and no database, so each rule is tested with its figures.
#include "billing/AdValorem.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace cotacao {

// One goods line as the totals read it.
struct ItemCotacao {
    double volume = 0;
    double pesoBruto = 0;
    double pesoLiquido = 0;
    double cubagem = 0;
    double valorFOB = 0;
    int moedaFOB = 0; // 0: none
    double valorCIF = 0;
    int moedaCIF = 0;
    QString fatura;
};

// The sum of one value column in one currency: `moeda` is the reference (the
// currency of the first line with a value and a currency), `usavel` false when
// a line with a value is in another currency (or none) or no line fixed one.
struct SomaMoeda {
    double soma = 0;
    int moeda = 0;
    bool usavel = false;
};

struct TotaisCotacao {
    int itens = 0;
    double volumes = 0;
    double pesoBruto = 0;
    double pesoLiquido = 0;
    double cubagem = 0;
    SomaMoeda fob;
    SomaMoeda cif;
    // One "FOB" or "CIF" per line whose currency differs from its column's
    // reference, in the order of the lines (FOB before CIF within a line).
    QStringList diferentes;
    // The invoice numbers, each followed by "/".
    QString notas;
};

// The totals of the lines, in the order given.
TotaisCotacao SomaItensCotacao(const std::vector<ItemCotacao>& itens);

// The ad valorem of the quotation: the CIF values summed in the currency of
// the first line, refused for lines in another currency, no percentage or no
// CIF value, in that order; the amount is the sum times the percentage / 100
// taken to cents by the program's rounding (halves to the even cent).
advalorem::Resultado CalculaAdValorem(const std::vector<advalorem::Item>& itens, double porcentagem);

// The listed charges summed per currency code, in the order each code first
// occurs; amounts are added unrounded (the line rounds them as it shows them).
struct TotaisMoeda {
    struct Total {
        QString moeda;
        double valor = 0;
    };
    std::vector<Total> totais;

    void AcumulaTotalMoeda(const QString& moeda, double valor);
};

// The totals line: "Total " + `taxas` + " " + " (" + `estimativa` in lower
// case (a to z only) + "): " + " ", then per currency " " + code + " " + sum
// ("###,###,##0.00"), joined by "   /   ". Empty without a total. The two
// words come translated into the output language.
QString MontaTotalTaxas(const TotaisMoeda& totais, const QString& taxas, const QString& estimativa);

} // namespace cotacao

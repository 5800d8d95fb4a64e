// The result of a trucking master from plain figures: the kind and colour of
// the result, the buckets by kind and side, the conversion through the
// sheet's rates, and the stops for a missing rate, which write nothing.
#include "results/CalculoResultado.h"

#include "platform/text/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using resultado::Cor;
using resultado::Entrada;
using resultado::House;
using resultado::Linha;
using resultado::Parada;

namespace {

constexpr int USD = 1;
constexpr int EUR = 2;
constexpr int BRL = 3;

Linha linha(double valor, int moeda = USD, const QString& lado = u"COLLECT"_s, const QString& nome = {})
{
    return {valor, moeda, lado, nome};
}

// Fourteen empty slots named "<prefix> n", so a test sets only those it needs.
std::vector<Linha> vazias(const QString& prefixo, int quantos = 14)
{
    std::vector<Linha> s;
    for (int n = 1; n <= quantos; ++n)
        s.push_back(linha(0, 0, {}, prefixo + u" "_s + QString::number(n)));
    return s;
}

House house(double cubagem = 0)
{
    House h;
    h.cubagem = cubagem;
    h.taxas = vazias(u"TAXA"_s);
    h.custos = vazias(u"CUSTO"_s);
    for (int n = 1; n <= 4; ++n)
        h.comissoes.push_back(linha(0, 0, {}, u"Comissão # "_s + QString::number(n)));
    return h;
}

Entrada entrada()
{
    Entrada e;
    e.custosMaster = vazias(u"SLOT"_s);
    e.moedaResultado = USD;
    e.siglas = {{USD, u"US$"_s}, {EUR, u"EUR"_s}, {BRL, u"R$"_s}};
    return e;
}

// The sheet's own sums hold for every calculated sheet.
void confereIdentidades(const resultado::Totais& t)
{
    EXPECT_TRUE(text::sameCents(t.CcTotais + t.PpTotais, t.HoTotais - t.MaTotais));
    EXPECT_TRUE(text::sameCents(t.ResultValor, t.CcTotais + t.PpTotais - t.Comissao));
}

resultado::Totais calculado(const Entrada& e)
{
    const resultado::Resposta r = resultado::calcula(e);
    EXPECT_EQ(r.parada, Parada::Nenhuma) << r.mensagem.toStdString();
    confereIdentidades(r.totais);
    return r.totais;
}

} // namespace

// The kind is decided on the unrounded result, the colour on its cents.
TEST(CalculoResultado, KindAndColourOfTheResult)
{
    struct Case {
        double cobrado, custo;
        QString tipo;
        Cor cor;
    };
    const Case cases[] = {
        {0, 0, u"PREJUÍZO"_s, Cor::Preto},     {0.004, 0, u"LUCRO"_s, Cor::Preto},
        {0, 0.004, u"PREJUÍZO"_s, Cor::Preto}, {0, 0.01, u"PREJUÍZO"_s, Cor::Vermelho},
        {0.01, 0, u"LUCRO"_s, Cor::Azul},      {0.005, 0, u"LUCRO"_s, Cor::Preto},
        {0.015, 0, u"LUCRO"_s, Cor::Azul},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cobrado - c.custo);
        Entrada e = entrada();
        e.custosMaster[0] = linha(c.custo);
        House h = house();
        h.taxas[0] = linha(c.cobrado);
        e.houses.push_back(h);
        const resultado::Totais t = calculado(e);
        EXPECT_DOUBLE_EQ(t.ResultValor, c.cobrado - c.custo);
        EXPECT_EQ(t.ResultTipo, c.tipo);
        EXPECT_EQ(resultado::corResultado(t.ResultValor), c.cor);
    }
}

// Without houses the result is the master's costs, negative: a loss, also
// when there is nothing at all.
TEST(CalculoResultado, MasterWithoutHousesLosesItsCosts)
{
    for (double custo : {0.0, 250.5}) {
        SCOPED_TRACE(custo);
        Entrada e = entrada();
        e.custosMaster[3] = linha(custo, USD, u"PREPAID"_s);
        e.custosMasterNovos.push_back(linha(custo / 2));
        const resultado::Totais t = calculado(e);
        EXPECT_EQ(t.Houses, 0);
        EXPECT_TRUE(text::sameCents(t.Cuba, 0));
        EXPECT_TRUE(text::sameCents(t.HoTotais, 0));
        EXPECT_TRUE(text::sameCents(t.MaTotais, custo * 1.5));
        EXPECT_TRUE(text::sameCents(t.MaOutros, custo * 1.5));
        EXPECT_TRUE(text::sameCents(t.ResultValor, -t.MaTotais));
        EXPECT_EQ(t.ResultTipo, u"PREJUÍZO"_s);
    }
}

// Every column of a sheet with both sides, both tolls, commissions and costs,
// against figures worked out by hand.
TEST(CalculoResultado, BucketsByKindAndSide)
{
    Entrada e = entrada();
    e.custosMaster[0] = linha(100, USD, u"PREPAID"_s);  // freight, prepaid
    e.custosMaster[1] = linha(10, USD, u"prepaid"_s);   // ad valorem: lower case is COLLECT
    e.custosMaster[2] = linha(7, USD, u"PREPAID"_s);    // toll: a column of its own
    e.custosMaster[2 + 5] = linha(3);                    // slot 8: others
    e.custosMasterNovos.push_back(linha(2, USD, u"PREPAID"_s));
    House a = house(1.5);
    a.taxas[0] = linha(300);                  // freight, collect
    a.taxas[1] = linha(40, USD, u"PREPAID"_s); // ad valorem
    a.taxas[2] = linha(9, USD, u"PREPAID"_s);  // a house's toll is among the others
    a.taxasNovas.push_back(linha(5));
    a.comissoes[1] = linha(12, USD, u"PREPAID"_s);
    a.custos[4] = linha(20, USD, u"PREPAID"_s);
    a.custosNovos.push_back(linha(6));
    House b = house(2.25);
    b.taxas[13] = linha(1);
    b.comissoes[3] = linha(3);
    e.houses = {a, b};

    const resultado::Totais t = calculado(e);
    struct Col {
        const char* nome;
        double valor, esperado;
    };
    const Col cols[] = {
        {"MaFrete", t.MaFrete, 100},  {"MaAdVal", t.MaAdVal, 10},   {"MaPedag", t.MaPedag, 7},
        {"MaOutros", t.MaOutros, 5},  {"MaTotais", t.MaTotais, 122}, {"HoFrete", t.HoFrete, 300},
        {"HoAdVal", t.HoAdVal, 40},   {"HoPedag", t.HoPedag, -26},   {"HoOutros", t.HoOutros, 15},
        {"HoTotais", t.HoTotais, 329}, {"Comissao", t.Comissao, 15}, {"CcFrete", t.CcFrete, 300},
        {"CcAdVal", t.CcAdVal, -10},  {"CcPedag", t.CcPedag, -6},    {"CcOutros", t.CcOutros, 3},
        {"CcTotais", t.CcTotais, 287}, {"PpFrete", t.PpFrete, -100}, {"PpAdVal", t.PpAdVal, 40},
        {"PpPedag", t.PpPedag, -27},  {"PpOutros", t.PpOutros, 7},   {"PpTotais", t.PpTotais, -80},
        {"Cuba", t.Cuba, 3.75},       {"ResultValor", t.ResultValor, 192},
    };
    for (const Col& c : cols)
        EXPECT_TRUE(text::sameCents(c.valor, c.esperado)) << c.nome << " = " << c.valor;
    EXPECT_EQ(t.Houses, 2);
    EXPECT_EQ(t.ResultTipo, u"LUCRO"_s);
    EXPECT_EQ(t.colunas().size(), 22u);
}

// A line of another currency is worth value x its rate / the result
// currency's rate; lines in the result currency need no rate at all.
TEST(CalculoResultado, ConvertsThroughTheSheetsRates)
{
    Entrada e = entrada();
    House h = house();
    h.taxas[0] = linha(100, EUR);
    e.houses.push_back(h);
    e.taxas = {{EUR, 6.0}, {USD, 5.0}};
    EXPECT_TRUE(text::sameCents(calculado(e).HoFrete, 120.00));

    // The first row of a currency is the one that counts.
    e.taxas = {{EUR, 6.0}, {USD, 5.0}, {EUR, 50.0}};
    EXPECT_TRUE(text::sameCents(calculado(e).HoFrete, 120.00));

    Entrada propria = entrada();
    propria.custosMaster[0] = linha(80);
    House p = house();
    p.taxas[0] = linha(100);
    p.custos[0] = linha(15, USD, u"PREPAID"_s);
    propria.houses.push_back(p);
    ASSERT_TRUE(propria.taxas.empty());
    EXPECT_TRUE(text::sameCents(calculado(propria).ResultValor, 5));
}

// A rate typed below zero, or a zero, infinite, NaN or overflowing one
// stored by another program, is no rate: the calculation stops on the line
// as for a missing one, never turning or voiding the currency's amounts.
TEST(CalculoResultado, ARateThatCannotConvertIsNoRate)
{
    for (const double taxa : {-9.5, 0.0, std::numeric_limits<double>::infinity(), std::nan(""), 1e308,
                              std::nextafter(text::kLargestAmount, 1e308)}) {
        SCOPED_TRACE(taxa);
        Entrada e = entrada();
        House h = house();
        h.taxas[0] = linha(100, EUR, u"COLLECT"_s, u"FRETE"_s);
        e.houses.push_back(h);
        e.taxas = {{EUR, taxa}, {USD, 5.0}};
        const resultado::Resposta r = resultado::calcula(e);
        EXPECT_EQ(r.parada, Parada::SemTaxaLinha);
        EXPECT_TRUE(r.mensagem.contains(u"Não há taxa para moeda (EUR)"_s)) << r.mensagem.toStdString();
        // The result currency's own rate is checked the same way.
        e.houses.front().taxas[0] = linha(100, USD);
        e.moedaResultado = EUR;
        EXPECT_EQ(resultado::calcula(e).parada, Parada::SemTaxaResultado);
    }
}

// The first non-zero line without a rate stops the calculation with its
// name; zero lines never do, whatever their currency.
TEST(CalculoResultado, MissingRateStopsAtTheFirstLine)
{
    struct Case {
        const char* caso;
        void (*monta)(Entrada&);
        QString mensagem;
    };
    const Case cases[] = {
        {"two master slots: the lower one",
         [](Entrada& e) {
             e.custosMaster[5] = linha(10, EUR, {}, u"ESTADIA"_s);
             e.custosMaster[3] = linha(10, EUR, {}, u"TERMINAL"_s);
         },
         u"MASTER:  Não há taxa para moeda (EUR) - TERMINAL"_s},
        {"master open-ended row",
         [](Entrada& e) { e.custosMasterNovos.push_back(linha(4, EUR, {}, u"ESCOLTA"_s)); },
         u"MASTER:  Não há taxa para moeda (EUR) - ESCOLTA"_s},
        {"house charge slot",
         [](Entrada& e) { e.houses[0].taxas[2] = linha(4, EUR, {}, u"PEDAGIO"_s); },
         u"HOUSE:  Não há taxa para moeda (EUR) - PEDAGIO"_s},
        {"house open-ended charge",
         [](Entrada& e) { e.houses[0].taxasNovas.push_back(linha(4, EUR, {}, u"ARMAZEM"_s)); },
         u"HOUSE:  Não há taxa para moeda (EUR) - ARMAZEM"_s},
        {"commission",
         [](Entrada& e) { e.houses[0].comissoes[1].valor = 4, e.houses[0].comissoes[1].moeda = EUR; },
         u"HOUSE:  Não há taxa para moeda (EUR) - Comissão # 2"_s},
        {"house cost slot",
         [](Entrada& e) { e.houses[0].custos[6] = linha(4, EUR, {}, u"CARREGAMENTO"_s); },
         u"HOUSE:  Não há taxa para moeda (EUR) - CARREGAMENTO"_s},
        {"house open-ended cost",
         [](Entrada& e) { e.houses[0].custosNovos.push_back(linha(4, EUR, {}, u"SEGURO"_s)); },
         u"HOUSE:  Não há taxa para moeda (EUR) - SEGURO"_s},
        {"a value without currency",
         [](Entrada& e) { e.houses[0].custosNovos.push_back(linha(4, 0, {}, u"SEM MOEDA"_s)); },
         u"HOUSE:  Não há taxa para moeda () - SEM MOEDA"_s},
        {"a rate of 0 is no rate",
         [](Entrada& e) {
             e.taxas.push_back({EUR, 0.0});
             e.custosMaster[0] = linha(4, EUR, {}, u"FRETE"_s);
         },
         u"MASTER:  Não há taxa para moeda (EUR) - FRETE"_s},
        {"the master is checked before the houses",
         [](Entrada& e) {
             e.houses[0].taxas[0] = linha(4, BRL, {}, u"AGENC. FRETE"_s);
             e.custosMaster[13] = linha(4, EUR, {}, u"SLOT 14"_s);
         },
         u"MASTER:  Não há taxa para moeda (EUR) - SLOT 14"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caso);
        Entrada e = entrada();
        e.taxas = {{USD, 5.0}};
        e.houses.push_back(house());
        e.houses[0].taxas[0] = linha(500);
        c.monta(e);
        const resultado::Resposta r = resultado::calcula(e);
        EXPECT_EQ(r.parada, Parada::SemTaxaLinha);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.totais.Houses, 0) << "nothing calculated";
        EXPECT_TRUE(text::sameCents(r.totais.HoFrete, 0));
    }

    // Zero lines in a currency without rate count for nothing.
    Entrada e = entrada();
    e.custosMaster[0] = linha(0, EUR, {}, u"FRETE"_s);
    e.custosMasterNovos.push_back(linha(0, EUR));
    e.houses.push_back(house());
    e.houses[0].comissoes[0] = linha(0, EUR);
    e.houses[0].custosNovos.push_back(linha(0, 0));
    EXPECT_EQ(calculado(e).Houses, 1);
}

// The result currency needs a rate of its own, not 0, as soon as one line
// must be converted; no currency at all stops before anything.
TEST(CalculoResultado, ResultCurrencyWithoutRateOrWithoutCurrency)
{
    for (const std::vector<std::pair<int, double>>& taxas :
         {std::vector<std::pair<int, double>>{{EUR, 6.0}}, std::vector<std::pair<int, double>>{{EUR, 6.0}, {USD, 0.0}}}) {
        Entrada e = entrada();
        e.taxas = taxas;
        e.custosMaster[0] = linha(10);
        e.houses.push_back(house());
        e.houses[0].taxas[0] = linha(100, EUR);
        const resultado::Resposta r = resultado::calcula(e);
        EXPECT_EQ(r.parada, Parada::SemTaxaResultado);
        EXPECT_EQ(r.mensagem, u"Não há taxa para moeda do Resultado US$"_s);
        EXPECT_TRUE(text::sameCents(r.totais.MaTotais, 0)) << "nothing written";
    }

    Entrada e = entrada();
    e.moedaResultado = 0;
    e.custosMaster[0] = linha(10, 0);
    EXPECT_EQ(resultado::calcula(e).parada, Parada::SemMoedaResultado);
}

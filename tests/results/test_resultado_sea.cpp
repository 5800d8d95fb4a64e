// The figures of the master result sheet's workbook without database or
// screen: a sea-import amount in US dollars, a linked house's sums, the
// master's cost lines with their total, and the final result in dollars.
#include "platform/text/Rounding.h"
#include "results/ResultadoSea.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace resultado::sea;

namespace {

const Taxas kTaxas{5.0, 6.0}; // one dollar 5,00 and one euro 6,00 in local currency

TEST(ResultadoSeaTest, ConverteUSDSea)
{
    const struct {
        const char* caso;
        const char* sigla;
        double valor;
        const char* siglaLocal;
        double esperado;
    } casos[] = {
        {"euro", "EUR", 100, "R$", 120},
        {"dollar", "US$", 100, "R$", 100},
        {"local sign", "R$", 500, "R$", 100},
        {"another sign", "GBP", 100, "R$", 0},
        {"no sign, local R$", "", 100, "R$", 0},
        {"no sign, local US$", "", 500, "US$", 100},
        {"dollar, local US$", "US$", 500, "US$", 500},
        {"euro, local US$", "EUR", 100, "US$", 120},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const double v = ConverteUSDSea(QString::fromUtf8(c.sigla), c.valor, kTaxas, QString::fromUtf8(c.siglaLocal));
        EXPECT_TRUE(text::sameCents(v, c.esperado)) << v;
    }
}

// A house's sums skip zero amounts; without a dollar rate an amount that
// would be divided stops the sum, while dollar and unknown amounts do not.
TEST(ResultadoSeaTest, AHouseWithoutADollarRateStopsOnlyWhereItWouldDivide)
{
    const House h{{{100, u"US$"_s}, {50, u"EUR"_s}, {0, u"R$"_s}}, {{250, u"R$"_s}, {10, u"GBP"_s}}};
    Soma s = somaHouse(h, kTaxas, u"R$"_s);
    EXPECT_FALSE(s.semDolar);
    EXPECT_TRUE(text::sameCents(s.vendas, 160));
    EXPECT_TRUE(text::sameCents(s.custos, 50));

    EXPECT_TRUE(somaHouse(h, Taxas{0, 6}, u"R$"_s).semDolar);
    // Without a euro rate a euro amount stops the sum the same way.
    s = somaHouse(h, Taxas{5, 0}, u"R$"_s);
    EXPECT_TRUE(s.semEuro);
    EXPECT_FALSE(s.semDolar);
    EXPECT_TRUE(text::sameCents(s.vendas, 0));
    EXPECT_TRUE(text::sameCents(s.custos, 0));
    EXPECT_FALSE(somaHouse(House{{{100, u"US$"_s}}, {{50, u"R$"_s}}}, Taxas{5, 0}, u"R$"_s).semEuro);
    const House soDolar{{{100, u"US$"_s}, {0, u"EUR"_s}}, {{7, u"GBP"_s}}};
    s = somaHouse(soDolar, Taxas{0, 6}, u"R$"_s);
    EXPECT_FALSE(s.semDolar);
    EXPECT_TRUE(text::sameCents(s.vendas, 100));
    EXPECT_TRUE(text::sameCents(s.custos, 0));
}

// The master's lines: every non-zero slot listed; the total only in one
// currency, a zero slot of another currency after a listed one mixing them;
// the final result converted through the sheet's rates, left out when a
// listed cost's currency or the dollar has no rate.
TEST(ResultadoSeaTest, MasterTotalAndFinalResult)
{
    enum { USD = 1, EUR = 2, BRL = 3, GBP = 4 };
    const resultado::Taxas taxas{{USD, 5.0}, {EUR, 6.0}, {BRL, 1.0}, {GBP, 0.0}};
    const auto slot = [](double v, int moeda) {
        static const char* const siglas[] = {"", "US$", "EUR", "R$", "GBP"};
        return CustoMaster{u"FRETE"_s, v, moeda, QString::fromLatin1(siglas[moeda])};
    };
    const struct {
        const char* caso;
        std::vector<CustoMaster> custos;
        std::vector<int> listados;
        double total;
        bool temFinal;
        double final;
    } casos[] = {
        {"one local cost", {slot(1000, BRL)}, {0}, 1000, true, -200},
        {"dollar and euro", {slot(100, USD), slot(60, EUR)}, {0, 1}, 0, true, -172},
        {"a cost without rate", {slot(100, USD), slot(0, BRL), slot(60, GBP)}, {0, 2}, 0, false, 0},
        {"zero slot of another currency", {slot(100, BRL), slot(0, USD), slot(50, BRL)}, {0, 2}, 0, true, -30},
        {"zero slot before any listed", {slot(0, USD), slot(100, BRL)}, {1}, 100, true, -20},
        {"nothing listed", {slot(0, USD), slot(0, BRL)}, {}, 0, false, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const Master m = listaMaster(c.custos);
        EXPECT_EQ(m.listados, c.listados);
        EXPECT_TRUE(text::sameCents(m.total, c.total)) << m.total;
        double final = 0;
        EXPECT_EQ(resultadoFinal(0, c.custos, m, taxas, USD, final), c.temFinal);
        if (c.temFinal) {
            EXPECT_TRUE(text::sameCents(final, c.final)) << final;
        }
    }

    // The sea total counts; without a dollar rate there is no final result.
    const std::vector<CustoMaster> custos{slot(100, USD)};
    double final = 0;
    ASSERT_TRUE(resultadoFinal(250, custos, listaMaster(custos), taxas, USD, final));
    EXPECT_TRUE(text::sameCents(final, 150));
    EXPECT_FALSE(resultadoFinal(250, custos, listaMaster(custos), {{EUR, 6.0}}, USD, final));
}

} // namespace

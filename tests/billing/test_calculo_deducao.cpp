// The five deductions over the ticked valores' value and rate, and when the
// income tax is small enough to be asked about.
#include "billing/CalculoDeducao.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(CalculoDeducao, EachDeductionFromItsBase)
{
    struct Case {
        int k;
        double valor, taxa;
        const char* cidade;
        double base, deducao;
    };
    // Group 1 takes 3 % when the city is SANTOS and 5 % otherwise, an empty city included: -30 or
    // -50 on 1000. Group 2 takes 1.5 %, group 3 4.65 %, group 4 nothing. Group 5 is added rather
    // than taken off: 880 / 0.88 - 880 = 120. The base is valor times taxa, so 100 at rate 5 gives
    // 500 and a rate of 0 gives 0.
    const Case cases[] = {
        {1, 1000, 1, "SANTOS", 1000, -30},   {1, 1000, 1, "CAMPINAS", 1000, -50}, {1, 1000, 1, "", 1000, -50},
        {2, 1000, 1, "SANTOS", 1000, -15},   {2, 500, 1, "", 500, -7.5},          {3, 1000, 1, "", 1000, -46.5},
        {4, 1000, 1, "", 1000, 0},           {5, 880, 1, "", 880, 120},           {2, 100, 5, "", 500, -7.5},
        {1, 100, 0, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        deducao::Valores valores{};
        valores[3] = {c.valor, c.taxa};
        deducao::Marcas marcas{};
        marcas[3] = true;
        const deducao::Deducao d = deducao::calcula(c.k, marcas, valores, QString::fromUtf8(c.cidade));
        EXPECT_DOUBLE_EQ(d.base, c.base);
        EXPECT_NEAR(d.valor, c.deducao, 1e-9);
    }
}

TEST(CalculoDeducao, OnlyTickedSlotsCountAndEachColumnApart)
{
    deducao::Valores valores{};
    valores[1] = {100, 2};
    valores[2] = {50, 1};
    // Slot 14 has a value but no tick. If it counted, the base would be 100 x 2 + 50 + 1000 = 1250
    // instead of 250.
    valores[14] = {1000, 1};
    deducao::Marcas marcas{};
    marcas[1] = marcas[2] = true;
    EXPECT_DOUBLE_EQ(deducao::calcula(3, marcas, valores, {}).base, 250);
    EXPECT_DOUBLE_EQ(deducao::calcula(5, marcas, valores, {}).base, 250) << "a slot ticked in several columns";
}

// The amount as shown decides: -9.9999 shows -10,00 and is not asked about.
TEST(CalculoDeducao, SmallIncomeTaxAsShown)
{
    // -9.994 rounds to -9.99 and so still counts as small, as does a zero tax.
    for (const auto& [valor, pequeno] : {std::pair{0.0, true}, std::pair{-7.5, true}, std::pair{-9.994, true},
                                          std::pair{-9.9999, false}, std::pair{-10.0, false}, std::pair{-15.0, false}})
        EXPECT_EQ(deducao::irPequeno(valor), pequeno) << valor;
}

} // namespace

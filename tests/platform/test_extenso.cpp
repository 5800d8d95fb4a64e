// The amount in words of the receipts, in reais and in pesos.
#include "platform/text/Extenso.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using text::Extenso;

namespace {

struct Caso {
    double valor;
    const char* reais;
    const char* pesos;
};

} // namespace

TEST(Extenso, SpellsTheAmountInReaisAndInPesos)
{
    const Caso casos[] = {
        {1, "um real", "un peso"},
        {2, "dois reais", "dos pesos"},
        {0.01, "um centavo", "un centavo"},
        {0.50, "cinquenta centavos", "cincuenta centavos"},
        {824.86, "oitocentos e vinte e quatro reais e oitenta e seis centavos",
         "ochocientos veinticuatro pesos con ochenta y seis centavos"},
        {1234.56, "mil duzentos e trinta e quatro reais e cinquenta e seis centavos",
         "mil doscientos treinta y cuatro pesos con cincuenta y seis centavos"},
        {1000000, "um milhão de reais", "un millón de pesos"},
        {2000000, "dois milhões de reais", "dos millones de pesos"},
        {100, "cem reais", "cien pesos"},
        {101.01, "cento e um reais e um centavo", "ciento un pesos con un centavo"},
        {1100, "mil e cem reais", "mil cien pesos"},
        {21, "vinte e um reais", "veintiún pesos"},
        {31000, "trinta e um mil reais", "treinta y un mil pesos"},
        {1001000.5, "um milhão e mil reais e cinquenta centavos",
         "un millón mil pesos con cincuenta centavos"},
        {0, "zero reais", "cero pesos"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(text::extenso(c.valor, Extenso::TExtenso), QString::fromUtf8(c.reais));
        EXPECT_EQ(text::extenso(c.valor, Extenso::TExtPeso), QString::fromUtf8(c.pesos));
    }
}

TEST(Extenso, ANegativeAmountReadsAsItsAbsoluteValue)
{
    for (Extenso e : {Extenso::TExtenso, Extenso::TExtPeso}) {
        EXPECT_EQ(text::extenso(-824.86, e), text::extenso(824.86, e));
        EXPECT_EQ(text::extenso(-0.01, e), text::extenso(0.01, e));
    }
}

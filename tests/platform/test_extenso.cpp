// The amount in words of the receipts, in reais and in pesos.
#include "platform/text/Extenso.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;
using text::Extenso;

namespace {

// Checks the amount in words by table: a row holds an amount and the exact text expected in reais
// and in pesos, and the table tests ask text::extenso for both, one call per currency. The
// expected texts are UTF-8 literals, turned into QString before the comparison. An empty expected
// text stands for an amount that has no words. The negative amounts have no row; they are compared
// with the result for the same amount without the sign.
struct Caso {
    // Amounts such as 824.86 have no exact binary form, so the rows with cents also check that the
    // words come from the nearest cent and not from a truncated fraction.
    double valor;
    const char* reais;
    const char* pesos;
};

} // namespace

TEST(Extenso, SpellsTheAmountInReaisAndInPesos)
{
    // The "de" before the currency appears only when nothing follows the millions: 1000000 gives
    // "um milhão de reais", but 1001000.5 gives "um milhão e mil reais e cinquenta centavos".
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
        // Both sides come from the same function, so this pins only the loss of the sign; the
        // wording of these two amounts is pinned by the table above.
        EXPECT_EQ(text::extenso(-824.86, e), text::extenso(824.86, e));
        EXPECT_EQ(text::extenso(-0.01, e), text::extenso(0.01, e));
    }
}

// Past a billion: the trillions in both languages (Spanish counts on the long
// scale, a million millions being "un billón"), never a word table read past
// its end, and an amount beyond the words has none.
TEST(Extenso, SpellsTrillionsInReaisAndInPesos)
{
    // The two scales part at a thousand millions: the 500 thousand millions in 2.5e12 are
    // "quinhentos bilhões" but "quinientos mil millones", and 1e15 takes a new word in Portuguese
    // while Spanish counts "mil billones".
    const Caso casos[] = {
        {999999999999.99,
         "novecentos e noventa e nove bilhões novecentos e noventa e nove milhões novecentos e noventa e nove mil "
         "novecentos e noventa e nove reais e noventa e nove centavos",
         "novecientos noventa y nueve mil novecientos noventa y nueve millones novecientos noventa y nueve mil "
         "novecientos noventa y nueve pesos con noventa y nueve centavos"},
        {1e12, "um trilhão de reais", "un billón de pesos"},
        {2.5e12, "dois trilhões e quinhentos bilhões de reais", "dos billones quinientos mil millones de pesos"},
        {1000000000001.01, "um trilhão e um reais e um centavo", "un billón un pesos con un centavo"},
        {2000001000000, "dois trilhões e um milhão de reais", "dos billones un millón de pesos"},
        {21000000000000, "vinte e um trilhões de reais", "veintiún billones de pesos"},
        {1e15, "um quatrilhão de reais", "mil billones de pesos"},
        {999999999999999.0,
         "novecentos e noventa e nove trilhões novecentos e noventa e nove bilhões novecentos e noventa e nove "
         "milhões novecentos e noventa e nove mil novecentos e noventa e nove reais",
         "novecientos noventa y nueve billones novecientos noventa y nueve mil novecientos noventa y nueve millones "
         "novecientos noventa y nueve mil novecientos noventa y nueve pesos"},
        {1e18, "", ""},
        {1e300, "", ""},
        {std::numeric_limits<double>::infinity(), "", ""},
        {std::numeric_limits<double>::quiet_NaN(), "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(text::extenso(c.valor, Extenso::TExtenso), QString::fromUtf8(c.reais));
        EXPECT_EQ(text::extenso(c.valor, Extenso::TExtPeso), QString::fromUtf8(c.pesos));
    }
}

// What a Nota Fiscal takes from its notice, over plain values: the lines of
// the charge entradas, the totals with the branch's rule, the CNPJ and CPF as
// rebuilt and checked, and which countries count as Brazil.
#include "billing/CalculoNF.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace calculonf;

namespace {

TEST(CalculoNF, TheBranchDecidesWhatTheGrossLeavesOutAndTheAdvanceComesOff)
{
    // Untaxed 100, taxed 200, taxes SS 1, IR 2, CS 3, PC 4, OT 5.
    const std::array<double, Impostos> impostos{1, 2, 3, 4, 5};
    struct Caso {
        const char* filial;
        double adiantamento;
        double bruto;
        double total;
    };
    // CAMPINAS leaves out the untaxed 100 and the IR 2: 200 + 1 + 3 + 4 + 5 = 213. Other branches
    // add everything: 300 + 15 = 315. The name is compared with its case, so "campinas" falls
    // under the general rule, as does an empty branch. The advance lowers the total but not the
    // gross.
    const Caso casos[] = {
        {"CAMPINAS", 0, 213, 213}, {"CAMPINAS", 13, 213, 200}, {"SANTOS", 0, 315, 315},
        {"SANTOS", 15, 315, 300},  {"campinas", 0, 315, 315},  {"", 0, 315, 315},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.filial);
        const Totais t = totaliza(QString::fromUtf8(c.filial), 100, 200, impostos, c.adiantamento);
        EXPECT_DOUBLE_EQ(t.bruto, c.bruto);
        EXPECT_DOUBLE_EQ(t.total, c.total);
    }
}

TEST(CalculoNF, EachSlotWithAnAmountMakesOneLineInSlotOrder)
{
    // Index 0 holds slot 1. An amount of 0 is what leaves a slot out; a negative amount still
    // makes a line.
    std::vector<SlotCobranca> entradas(14);
    // Slot 1: fixed name, taxed; slot 2: 0, no line; slot 3: untaxed and
    // negative; slot 9: a class picked by the user.
    entradas[0] = {150.5, true, 30, u"USD"_s, 5.0166, u"AGENC. FRETE"_s, u"55"_s, true, u"3.1.01"_s};
    entradas[1] = {0, true, 10, u"USD"_s, 5, u"PEDAGIO"_s, u"56"_s, true, u"3.1.02"_s};
    entradas[2] = {-20, false, -20, u"R$"_s, 1, u"DESCONTO ÁGIL"_s, u"57"_s, false, QString()};
    entradas[8] = {70, false, 70, QString(), 1, u"ESCOLTA"_s, u"58"_s, false, u"3.2.09"_s};
    const Linhas r = montaLinhas(entradas);
    ASSERT_EQ(r.linhas.size(), 3u);
    struct Esperado {
        int seq;
        const char* descricao;
        bool tributavel;
        double valor;
        const char* classe;
        const char* conta;
    };
    const Esperado esperado[] = {
        {1, "AGENC. FRETE", true, 150.5, "", "3.1.01"},
        {2, "DESCONTO AGIL", false, -20, "57", ""},
        {3, "ESCOLTA", false, 70, "58", "3.2.09"},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Linha& l = r.linhas[i];
        EXPECT_EQ(l.seq, esperado[i].seq);
        EXPECT_EQ(l.descricao, QString::fromUtf8(esperado[i].descricao));
        EXPECT_EQ(l.tributavel, esperado[i].tributavel);
        EXPECT_DOUBLE_EQ(l.valor, esperado[i].valor);
        EXPECT_EQ(l.codClasse, QString::fromUtf8(esperado[i].classe));
        EXPECT_EQ(l.conta, QString::fromUtf8(esperado[i].conta));
    }
    EXPECT_EQ(r.linhas[0].moeda, u"USD"_s);
    EXPECT_DOUBLE_EQ(r.linhas[0].original, 30);
    EXPECT_DOUBLE_EQ(r.linhas[0].taxa, 5.0166);
    EXPECT_DOUBLE_EQ(r.tribSim, 150.5);
    // The untaxed sum is signed: -20 + 70 = 50.
    EXPECT_DOUBLE_EQ(r.tribNao, 50);
    // A notice without amounts gives no line at all.
    EXPECT_TRUE(montaLinhas(std::vector<SlotCobranca>(14)).linhas.empty());
}

TEST(CalculoNF, DocumentsAreRebuiltFromTheirDigitsAndChecked)
{
    struct Caso {
        bool cnpj;
        const char* digitado;
        bool vazio;
        bool valido;
        const char* texto;
    };
    // Characters other than digits are dropped before the check. Surplus digits are cut from the
    // text but still make the document invalid, even when the digits kept would pass. A short CPF
    // is filled with zeros on the left: 123456789 becomes 001.234.567-89. An input without digits
    // is empty and not valid, and an invalid document is still formatted.
    const Caso casos[] = {
        {true, "11222333000181", false, true, "11.222.333/0001-81"},
        {true, "11.222.333/0001-81", false, true, "11.222.333/0001-81"},
        {true, "11 222 333 0001 82", false, false, "11.222.333/0001-82"},
        {true, "1122233300018100", false, false, "11.222.333/0001-81"}, // more than 14 digits
        {true, " -./", true, false, ""},
        {false, "123456789", false, false, "001.234.567-89"},
        {false, "52998224725", false, true, "529.982.247-25"},
        {false, "529.982.247-25", false, true, "529.982.247-25"},
        {false, "5299822472500", false, false, "529.982.247-25"}, // more than 11 digits
        {false, "", true, false, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        const Documento d = c.cnpj ? confereCNPJ(QString::fromUtf8(c.digitado)) : confereCPF(QString::fromUtf8(c.digitado));
        EXPECT_EQ(d.vazio, c.vazio);
        EXPECT_EQ(d.valido, c.valido);
        EXPECT_EQ(d.texto, QString::fromUtf8(c.texto));
    }
}

TEST(CalculoNF, OnlyFourSpellingsOfTheCountryCountAsBrazil)
{
    for (const char* pais : {"BRASIL", "BRAZIL", "Brasil", "Brazil"})
        EXPECT_TRUE(paisBrasil(QString::fromUtf8(pais))) << pais;
    // The comparison is exact: a trailing space or all lower case is enough to be taken as a
    // foreign country, and so is an empty name.
    for (const char* pais : {"brasil", "", "BRASIL ", "ARGENTINA", "Brasil "})
        EXPECT_FALSE(paisBrasil(QString::fromUtf8(pais))) << pais;
}

} // namespace

// The figures of a quotation's goods: the totals of the goods screen and the
// ad valorem of the charges screen, from plain lines.
#include "quotations/CalculoCotacao.h"

#include "platform/text/Rounding.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using cotacao::ItemCotacao;

namespace {

constexpr int kReal = 1;
constexpr int kDolar = 2;
constexpr int kEuro = 3;

ItemCotacao linha(double fob, int moedaFob, double cif, int moedaCif, const QString& fatura = {})
{
    ItemCotacao i;
    i.volume = 2;
    i.pesoBruto = 10.5;
    i.pesoLiquido = 9.25;
    i.cubagem = 1.125;
    i.valorFOB = fob;
    i.moedaFOB = moedaFob;
    i.valorCIF = cif;
    i.moedaCIF = moedaCif;
    i.fatura = fatura;
    return i;
}

TEST(SomaItensCotacao, NoGoodsGiveZeroTotalsAndNoValueTotals)
{
    const cotacao::TotaisCotacao t = cotacao::SomaItensCotacao({});
    EXPECT_EQ(t.itens, 0);
    EXPECT_EQ(t.volumes, 0);
    EXPECT_EQ(t.pesoBruto, 0);
    EXPECT_FALSE(t.fob.usavel);
    EXPECT_FALSE(t.cif.usavel);
    EXPECT_TRUE(t.notas.isEmpty());
    EXPECT_TRUE(t.diferentes.isEmpty());
}

TEST(SomaItensCotacao, CountsAndWeightsAddUpAndInvoicesJoinWithSlash)
{
    const cotacao::TotaisCotacao t =
        cotacao::SomaItensCotacao({linha(100, kDolar, 110, kDolar, u"NF1"_s), linha(50, kDolar, 55, kDolar),
                                   linha(25, kDolar, 30, kDolar, u"NF3"_s)});
    EXPECT_EQ(t.itens, 3);
    EXPECT_EQ(t.volumes, 6);
    EXPECT_TRUE(text::sameCents(t.pesoBruto, 31.5));
    EXPECT_DOUBLE_EQ(t.pesoLiquido, 27.75);
    EXPECT_DOUBLE_EQ(t.cubagem, 3.375);
    EXPECT_TRUE(t.fob.usavel);
    EXPECT_EQ(t.fob.moeda, kDolar);
    EXPECT_TRUE(text::sameCents(t.fob.soma, 175));
    EXPECT_TRUE(t.cif.usavel);
    EXPECT_TRUE(text::sameCents(t.cif.soma, 195));
    EXPECT_EQ(t.notas, u"NF1/NF3/"_s);
}

// FOB in two currencies: one warning per line that differs from the first,
// no FOB total; the CIF total stands while the CIF currencies agree.
TEST(SomaItensCotacao, DifferentFobCurrenciesWarnPerLineAndKeepTheCifTotal)
{
    const cotacao::TotaisCotacao t = cotacao::SomaItensCotacao(
        {linha(100, kDolar, 110, kReal), linha(50, kEuro, 60, kReal), linha(20, kReal, 30, kReal)});
    EXPECT_EQ(t.diferentes, (QStringList{u"FOB"_s, u"FOB"_s}));
    EXPECT_FALSE(t.fob.usavel);
    EXPECT_TRUE(t.cif.usavel);
    EXPECT_EQ(t.cif.moeda, kReal);
    EXPECT_TRUE(text::sameCents(t.cif.soma, 200));
}

// A line without value takes no part; the first line with a value and a
// currency fixes the reference, and a value without currency differs.
TEST(SomaItensCotacao, TheReferenceIsTheFirstLineWithValueAndCurrency)
{
    const cotacao::TotaisCotacao semValor =
        cotacao::SomaItensCotacao({linha(0, kEuro, 10, kDolar), linha(40, kDolar, 10, kDolar)});
    EXPECT_TRUE(semValor.fob.usavel);
    EXPECT_EQ(semValor.fob.moeda, kDolar);
    EXPECT_TRUE(text::sameCents(semValor.fob.soma, 40));

    const cotacao::TotaisCotacao semMoeda =
        cotacao::SomaItensCotacao({linha(-5, 0, 10, kDolar), linha(40, kDolar, 10, kDolar)});
    EXPECT_EQ(semMoeda.fob.moeda, kDolar);
    EXPECT_FALSE(semMoeda.fob.usavel);
    EXPECT_EQ(semMoeda.diferentes, QStringList{u"FOB"_s});
}

TEST(CalculaAdValorem, PercentOfTheCifSumInItsCurrency)
{
    const advalorem::Resultado r =
        cotacao::CalculaAdValorem({{600, kDolar}, {400, kDolar}}, 0.15);
    EXPECT_EQ(r.falha, advalorem::Falha::Nenhuma);
    EXPECT_EQ(r.moeda, kDolar);
    EXPECT_TRUE(text::sameCents(r.valor, 1.50));
}

// The refusals in their order: another currency (even at CIF 0), then no
// percentage, then no CIF value.
TEST(CalculaAdValorem, RefusalsComeInTheirOrder)
{
    const struct {
        std::vector<advalorem::Item> itens;
        double porcentagem;
        advalorem::Falha falha;
    } casos[] = {
        {{{1000, kDolar}, {0, kEuro}}, 0, advalorem::Falha::MoedasDiferentes},
        {{{1000, kDolar}, {0, 0}}, 0.15, advalorem::Falha::MoedasDiferentes},
        {{}, 0, advalorem::Falha::SemPorcentagem},
        {{{1000, kDolar}}, 0, advalorem::Falha::SemPorcentagem},
        {{}, 0.15, advalorem::Falha::SemCIF},
        {{{0, kDolar}}, 0.15, advalorem::Falha::SemCIF},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.falha));
        EXPECT_EQ(cotacao::CalculaAdValorem(c.itens, c.porcentagem).falha, c.falha);
    }
}

// The amount is taken to cents with halves to the even cent.
TEST(CalculaAdValorem, HalvesRoundToTheEvenCent)
{
    const struct {
        double cif;
        double porcentagem;
        double esperado;
    } casos[] = {
        {1250, 0.01, 0.12},   // 0.125
        {1350, 0.01, 0.14},   // 0.135
        {3750, 0.01, 0.38},   // 0.375
        {1000, 0.15, 1.50},
        {333.33, 0.15, 0.50}, // 0.499995
        {100, 0.004, 0.00},   // 0.004
        {2.5, 0.2, 0.00},     // 0.005
        {7.5, 0.2, 0.02},     // 0.015
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cif);
        const advalorem::Resultado r = cotacao::CalculaAdValorem({{c.cif, kReal}}, c.porcentagem);
        EXPECT_EQ(r.falha, advalorem::Falha::Nenhuma);
        EXPECT_EQ(text::toCents(r.valor), text::toCents(c.esperado));
        EXPECT_DOUBLE_EQ(r.valor * 100, double(text::toCents(c.esperado)));
    }
}

} // namespace

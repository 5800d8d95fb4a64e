// The waybill's freight, ICMS and total, checked against worked figures.
#include "trucking/CalculoConhecimento.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using conhecimento::Entrada;
using conhecimento::Resultado;

// A waybill input from the taxas (slot number -> value) that are ticked,
// plus any named but unticked taxas.
Entrada entrada(const std::map<int, double>& marcados, const std::map<int, double>& soNomeados = {})
{
    // Slot n is stored at index n - 1. Each filled taxa gets a name, its value, currency 1 and the
    // tick; the remaining slots keep their defaults. The unticked map is written second, so a slot
    // given in both ends up unticked.
    Entrada e;
    for (const auto& [n, v] : marcados)
        e.taxas[size_t(n - 1)] = {QStringLiteral("TX%1").arg(n), v, 1, true};
    for (const auto& [n, v] : soNomeados)
        e.taxas[size_t(n - 1)] = {QStringLiteral("TX%1").arg(n), v, 1, false};
    return e;
}

TEST(CalculoConhecimento, TheFiguresOfEachCase)
{
    struct Case {
        const char* nome;
        Entrada e;
        double fretePeso, freteValor;
        std::optional<double> pedagio;
        double base, icms, outros, total;
    };
    // Traced at the 12 percent the figures imply: the ticked taxas sum to 1170.00, and 1170.00 /
    // 0.88 gives the base 1329.55, of which 12 percent is 159.55. Ad valorem is 0.3 percent of
    // 20000.00, or 60.00, and stays out of the base. Others are 120.00 + 159.55 = 279.55, and the
    // total is 1000.00 + 60.00 + 50.00 + 279.55 = 1389.55.
    Entrada exemplo = entrada({{1, 1000.00}, {3, 50.00}, {4, 120.00}});
    exemplo.valorCIF = 20000.00;
    exemplo.adValoremPorc = 0.3;
    // Without a tick, the freight of slot 1 still counts but the toll of slot 3 does not, and
    // there is no base. The total is 500.00 + 10.00 of ad valorem + 2.50 of insurance = 512.50.
    Entrada semMarca = entrada({}, {{1, 500.00}, {3, 40.00}});
    semMarca.valorCIF = 1000.00;
    semMarca.adValoremPorc = 1.0;
    semMarca.seguro = 2.5;
    // Rate 0 gives base 0 rather than the sum of the taxas, so the total is just 100.00 + 10.00.
    Entrada aliquotaZero = entrada({{1, 100.00}, {4, 10.00}});
    aliquotaZero.aliquota = 0;
    Entrada sete = entrada({{1, 900.00}});
    sete.aliquota = 7.0;
    // The unticked slot 1 still supplies the freight of 300.00, while only the ticked slot 2
    // enters the base: 100.00 / 0.88 = 113.64, tax 13.64. The 100.00 itself is not added to the
    // total, which is 300.00 + 13.64.
    Entrada semFretePeso = entrada({{2, 100.00}}, {{1, 300.00}});
    Entrada semCIF = entrada({{1, 100.00}});
    semCIF.adValoremPorc = 0.5;
    // 0.125 and 0.375 are exact in binary, so they are true ties: the first goes down to 0.12 and
    // the second up to 0.38, each to the even cent.
    const Case cases[] = {
        {"worked example", exemplo, 1000.00, 60.00, 50.00, 1329.55, 159.55, 279.55, 1389.55},
        {"0.125 to 0.12", entrada({{4, 0.125}}), 0, 0, std::nullopt, 0.14, 0.02, 0.14, 0.14},
        {"0.375 to 0.38", entrada({{4, 0.375}}), 0, 0, std::nullopt, 0.43, 0.05, 0.43, 0.43},
        {"no tick", semMarca, 500.00, 10.00, std::nullopt, 0, 0, 0, 512.50},
        {"rate 0", aliquotaZero, 100.00, 0, std::nullopt, 0, 0, 10.00, 110.00},
        {"rate 7", sete, 900.00, 0, std::nullopt, 967.74, 67.74, 67.74, 967.74},
        {"tick 1 off", semFretePeso, 300.00, 0, std::nullopt, 113.64, 13.64, 13.64, 313.64},
        {"empty CIF", semCIF, 100.00, 0, std::nullopt, 113.64, 13.64, 13.64, 113.64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        const Resultado r = conhecimento::calcula(c.e);
        EXPECT_DOUBLE_EQ(r.fretePeso, c.fretePeso);
        EXPECT_DOUBLE_EQ(r.freteValor, c.freteValor);
        // Compared as an optional, so a missing toll and a toll of 0 are different results.
        EXPECT_EQ(r.pedagio, c.pedagio);
        EXPECT_DOUBLE_EQ(r.baseCalc, c.base);
        EXPECT_DOUBLE_EQ(r.icms, c.icms);
        EXPECT_DOUBLE_EQ(r.outros, c.outros);
        EXPECT_DOUBLE_EQ(r.total, c.total);
    }
}

TEST(CalculoConhecimento, TaxesAgainKeepTheFreightAndTollOfTheRow)
{
    // The tax still comes from the ticked taxas, 1170.00 in all, and not from the typed freight.
    // The total uses the row's own figures: 999.00 + 1.00 + 279.55 = 1279.55, with nothing for the
    // empty toll although slot 3 holds 50.00.
    Entrada e = entrada({{1, 1000.00}, {3, 50.00}, {4, 120.00}});
    Resultado r;
    r.fretePeso = 999.00; // as typed over after the calculation
    r.freteValor = 1.00;
    r.pedagio = std::nullopt;
    conhecimento::recalculaImpostos(e, r);
    EXPECT_DOUBLE_EQ(r.fretePeso, 999.00);
    EXPECT_DOUBLE_EQ(r.icms, 159.55);
    EXPECT_DOUBLE_EQ(r.outros, 279.55);
    EXPECT_DOUBLE_EQ(r.total, 1279.55);
}

TEST(CalculoConhecimento, CurrenciesTicksAndRates)
{
    Entrada e = entrada({{1, 10}, {2, 20}});
    e.taxas[1].moeda = 2;
    EXPECT_TRUE(conhecimento::moedasDiferentes(e.taxas));
    // Currency 0 means none chosen and does not clash with currency 1.
    e.taxas[1].moeda = 0;
    EXPECT_FALSE(conhecimento::moedasDiferentes(e.taxas));
    // Unticked taxas do not count.
    e.taxas[1] = {QStringLiteral("X"), 20, 3, false};
    EXPECT_FALSE(conhecimento::moedasDiferentes(e.taxas));

    // A taxa can be ticked only with both a name and a value above zero.
    EXPECT_TRUE(conhecimento::marcavel({QStringLiteral("FRETE"), 0.01, 0, false}));
    EXPECT_FALSE(conhecimento::marcavel({QStringLiteral("FRETE"), 0.0, 0, false}));
    EXPECT_FALSE(conhecimento::marcavel({QString(), 10.0, 0, false}));

    // At 100 percent the divisor 1 - rate / 100 would be zero, so the limit itself is refused.
    EXPECT_TRUE(conhecimento::aliquotaValida(99.99));
    EXPECT_FALSE(conhecimento::aliquotaValida(100.0));
}

} // namespace

namespace {

TEST(ConhecimentoTextos, PlacesRowsDriverAndVehicles)
{
    EXPECT_EQ(conhecimento::local(QStringLiteral("SANTOS"), QStringLiteral("TECON")), QStringLiteral("SANTOS / TECON"));
    EXPECT_EQ(conhecimento::local({}, {}), QString());
    // The separator disappears only when both parts are empty; with the terminal missing, the text
    // ends in " / ".
    EXPECT_EQ(conhecimento::local(QStringLiteral("SANTOS"), {}), QStringLiteral("SANTOS / "));
    // An empty line keeps its place, which is why two slashes meet.
    EXPECT_EQ(conhecimento::juntaLinhas({QStringLiteral("A"), QString(), QStringLiteral("C")}), QStringLiteral("A//C"));
    EXPECT_EQ(conhecimento::motorista(QStringLiteral("JOSE"), {}, {}), QStringLiteral("JOSE"));
    EXPECT_EQ(conhecimento::motorista(QStringLiteral("JOSE"), QStringLiteral("12"), QStringLiteral("34")),
              QStringLiteral("JOSE/RG 12/CNH 34"));
    EXPECT_EQ(conhecimento::veiculo(QStringLiteral("CARRETA"), QStringLiteral("ABC1234"))
                  + conhecimento::veiculo(QStringLiteral("TRUCK"), {}),
              QStringLiteral("[CARRETA/ABC1234][TRUCK]"));
}

TEST(ConhecimentoTextos, GoodsSumTheirValueInOneCurrencyOnly)
{
    using conhecimento::Mercadoria;
    const QString usd = QStringLiteral("2"), brl = QStringLiteral("1");
    struct Case {
        const char* nome;
        std::vector<Mercadoria> linhas;
        std::optional<double> valor;
    };
    // Rows are compared with the currency seen so far. An empty currency at the start gives way to
    // the first real one (10 + 20 = 30), but an empty one after a real one counts as different and
    // leaves no value. Rows of value 0 skip the comparison, and with no valued row the sum is 0,
    // not missing.
    const Case cases[] = {
        {"two currencies", {{100, usd, 10, 2, QStringLiteral("CX"), QStringLiteral("M1")}, {50, brl, 5, 1, {}, {}}},
         std::nullopt},
        {"zero rows do not count", {{100, usd, 1, 1, {}, {}}, {0, brl, 1, 1, {}, {}}, {20, usd, 1, 1, {}, {}}}, 120.0},
        {"rows before the currency match", {{10, {}, 0, 0, {}, {}}, {20, usd, 0, 0, {}, {}}}, 30.0},
        {"an empty currency later differs", {{20, usd, 0, 0, {}, {}}, {10, {}, 0, 0, {}, {}}}, std::nullopt},
        {"no value", {{0, {}, 1, 1, {}, {}}}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(conhecimento::somaMercadorias(c.linhas).valor, c.valor);
    }
    // Mixed currencies only suppress the value: weight 10 + 5 and volumes 2 + 1 are still summed.
    // The second line's empty kind and mark add just their separator, hence "CX/" and "M1/".
    const auto t = conhecimento::somaMercadorias(cases[0].linhas);
    EXPECT_DOUBLE_EQ(t.peso, 15);
    EXPECT_DOUBLE_EQ(t.volumes, 3);
    EXPECT_EQ(t.especies, QStringLiteral("CX/"));
    EXPECT_EQ(t.marcas, QStringLiteral("M1/"));
}

} // namespace

// The result of a service process from plain figures: the conversion through
// the sheet's rates, the sides, the label at the cent, and the stops, which
// write nothing.
#include "results/CalculoResultadoServ.h"

#include "platform/text/Rounding.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using resultado::Linha;
using resultado::Parada;
using resultado::serv::calcula;
using resultado::serv::Entrada;
using resultado::serv::Modo;

namespace {

// Currency codes as the lines carry them. A code of 0 means the line has no currency, and 9, used
// once below, has neither a symbol nor a rate in the sheet.
constexpr int USD = 1;
constexpr int EUR = 2;
constexpr int BRL = 3;

// A line with only a value is in the result currency and on the collect side, so it needs no rate.
// Passing {} for the side leaves it empty, which also counts as collect.
Linha linha(double valor, int moeda = USD, const QString& lado = u"COLLECT"_s, const QString& nome = {})
{
    return {valor, moeda, lado, nome};
}

// Fourteen slots of value 0 and currency 0, numbered from 1 in the name but from 0 in the vector.
// Their zero amounts need no rate, so a test fills only the slots it is about.
std::vector<Linha> fixas(const QString& prefixo)
{
    std::vector<Linha> s;
    for (int n = 1; n <= 14; ++n)
        s.push_back(linha(0, 0, {}, prefixo + u" "_s + QString::number(n)));
    return s;
}

// A sheet in US dollars with EUR 6.0 and USD 5.0 and both slot rows present.
Entrada entrada()
{
    Entrada e;
    e.temCustos = e.temTaxas = true;
    e.custos = fixas(u"CUSTO"_s);
    e.taxas = fixas(u"TAXA"_s);
    // BRL has a symbol below but no rate here, so one non-zero BRL line is enough to stop the
    // calculation, and the message can still show R$.
    e.cambio = {{EUR, 6.0}, {USD, 5.0}};
    e.moedaResultado = USD;
    e.siglas = {{USD, u"US$"_s}, {EUR, u"EUR"_s}, {BRL, u"R$"_s}};
    return e;
}

} // namespace

// 100.00 EUR x 6.0 / 5.0 = 120.00 USD. A cost adds to the master's total but is subtracted from
// its side, hence +120.00 in MaTotais and -120.00 in PpTotais. Both modes must agree.
TEST(CalculoResultadoServTest, ConvertsThroughTheSheetRatesIntoTheSide)
{
    Entrada e = entrada();
    e.custos[0] = linha(100.00, EUR, u"PREPAID"_s);
    for (Modo modo : {Modo::Calcular, Modo::Abertura}) {
        const auto r = calcula(e, modo);
        ASSERT_EQ(r.parada, Parada::Nenhuma);
        EXPECT_TRUE(text::sameCents(r.totais.MaTotais, 120.00));
        EXPECT_TRUE(text::sameCents(r.totais.PpTotais, -120.00));
        EXPECT_TRUE(text::sameCents(r.totais.CcTotais, 0));
        EXPECT_EQ(r.totais.ResultTipo, u"PREJUÍZO"_s);
    }
}

// The side is matched exactly, case included, so lower case or an empty side falls to collect. The
// slot's 10 and the open-ended row's 5 land together as 15, which shows both kinds of row follow
// the same rule.
TEST(CalculoResultadoServTest, OnlyExactPrepaidIsPrepaid)
{
    for (const QString lado : {u"COLLECT"_s, QString(), u"prepaid"_s}) {
        Entrada e = entrada();
        e.taxas[3] = linha(10, USD, lado);
        e.taxasNovas = {linha(5, USD, lado, u"EXTRA"_s)};
        const auto r = calcula(e, Modo::Calcular);
        ASSERT_EQ(r.parada, Parada::Nenhuma) << lado.toStdString();
        EXPECT_TRUE(text::sameCents(r.totais.CcTotais, 15)) << lado.toStdString();
        EXPECT_TRUE(text::sameCents(r.totais.PpTotais, 0)) << lado.toStdString();
        EXPECT_TRUE(text::sameCents(r.totais.HoTotais, 15)) << lado.toStdString();
    }
}

// A difference that rounds to 0.00 gets an empty label and black: 100.004 - 100.00 = 0.004 is
// neither profit nor loss. One cent either way is enough for a label and its colour.
TEST(CalculoResultadoServTest, LabelIsJudgedAtTheCent)
{
    struct Caso {
        double receita, custo;
        QString tipo;
        resultado::Cor cor;
    };
    const Caso casos[] = {
        {100.00, 100.00, {}, resultado::Cor::Preto},
        {100.004, 100.00, {}, resultado::Cor::Preto},
        {100.00, 100.004, {}, resultado::Cor::Preto},
        {100.01, 100.00, u"LUCRO"_s, resultado::Cor::Azul},
        {99.99, 100.00, u"PREJUÍZO"_s, resultado::Cor::Vermelho},
    };
    for (const Caso& c : casos) {
        Entrada e = entrada();
        e.taxas[0] = linha(c.receita);
        e.custos[0] = linha(c.custo);
        const auto r = calcula(e, Modo::Calcular);
        ASSERT_EQ(r.parada, Parada::Nenhuma);
        EXPECT_EQ(r.totais.ResultTipo, c.tipo) << c.receita << " " << c.custo;
        EXPECT_EQ(resultado::corResultado(r.totais.ResultValor), c.cor) << c.receita << " " << c.custo;
        // Stored unrounded.
        EXPECT_DOUBLE_EQ(r.totais.ResultValor, c.receita - c.custo);
    }
}

TEST(CalculoResultadoServTest, ResultCurrencyNeedsNoRate)
{
    Entrada e = entrada();
    // With no rates at all, lines already in the result currency are taken at face value: 50 - 40
    // = 10.
    e.cambio.clear();
    e.custos[0] = linha(40);
    e.taxas[0] = linha(50);
    const auto r = calcula(e, Modo::Calcular);
    ASSERT_EQ(r.parada, Parada::Nenhuma);
    EXPECT_TRUE(text::sameCents(r.totais.ResultValor, 10));
    EXPECT_EQ(r.totais.ResultTipo, u"LUCRO"_s);
}

// Costs are reported under MASTER and charges under HOUSE, with the currency's symbol in brackets,
// left empty when the line has no currency.
TEST(CalculoResultadoServTest, StopsOnTheFirstLineWithoutRate)
{
    struct Caso {
        const char* nome;
        std::function<void(Entrada&)> prepara;
        Parada parada;
        QString mensagem;
    };
    const Caso casos[] = {
        {"no currency", [](Entrada& e) { e.moedaResultado = 0; }, Parada::SemMoedaResultado,
         u"Necessário escolher Moeda"_s},
        {"two slots, first reported",
         [](Entrada& e) {
             e.custos[1] = linha(1, BRL, {}, u"PEDAGIO"_s);
             // Also without a rate, but in a later slot and with another name, so the expected
             // text matches only if the search stops at the lower slot.
             e.custos[4] = linha(1, 9, {}, u"ESTADIA"_s);
         },
         Parada::SemTaxaLinha, u"MASTER:  Necessário Taxa Moeda (R$) - PEDAGIO"_s},
        {"an amount without a currency",
         [](Entrada& e) { e.custos[2] = linha(50, 0, {}, u"DESCARGA"_s); },
         Parada::SemTaxaLinha, u"MASTER:  Necessário Taxa Moeda () - DESCARGA"_s},
        {"open-ended cost", [](Entrada& e) { e.custosNovos = {linha(1, BRL, {}, u"ARMAZENAGEM"_s)}; },
         Parada::SemTaxaLinha, u"MASTER:  Necessário Taxa Moeda (R$) - ARMAZENAGEM"_s},
        {"open-ended charge", [](Entrada& e) { e.taxasNovas = {linha(1, BRL, {}, u"SEGURO"_s)}; },
         Parada::SemTaxaLinha, u"HOUSE:  Necessário Taxa Moeda (R$) - SEGURO"_s},
        {"rate of zero counts as missing",
         [](Entrada& e) {
             // The sheet had no BRL row, so this zero is the only BRL rate that can be found.
             e.cambio.push_back({BRL, 0});
             e.taxas[0] = linha(1, BRL, {}, u"AGENC. FRETE"_s);
         },
         Parada::SemTaxaLinha, u"HOUSE:  Necessário Taxa Moeda (R$) - AGENC. FRETE"_s},
        {"result currency at zero",
         [](Entrada& e) {
             // EUR keeps a valid rate, so the stop can only come from the result currency. The EUR
             // cost is needed because a sheet with USD lines alone would never look at the USD
             // rate.
             e.cambio = {{EUR, 6.0}, {USD, 0}};
             e.custos[0] = linha(1, EUR);
         },
         Parada::SemTaxaResultado, u"Não há taxa para moeda do Resultado US$"_s},
    };
    for (const Caso& c : casos) {
        Entrada e = entrada();
        c.prepara(e);
        const auto r = calcula(e, Modo::Calcular);
        EXPECT_EQ(r.parada, c.parada) << c.nome;
        EXPECT_EQ(r.mensagem, c.mensagem) << c.nome;
    }
    // The opening recalculation checks the same rates.
    Entrada e = entrada();
    e.custosNovos = {linha(1, BRL, {}, u"ARMAZENAGEM"_s)};
    EXPECT_EQ(calcula(e, Modo::Abertura).parada, Parada::SemTaxaLinha);
}

// A missing slot row is no stop: its slots are skipped and the open-ended rows still make the
// totals. Had the 999 been read, MaTotais would be 1029 instead of 30.
TEST(CalculoResultadoServTest, MissingSlotRowStillCountsOpenEndedRows)
{
    Entrada e = entrada();
    e.temCustos = e.temTaxas = false;
    e.custos[0] = linha(999); // not read: the row does not exist
    e.custosNovos = {linha(30, USD, u"PREPAID"_s, u"A"_s)};
    e.taxasNovas = {linha(50, USD, {}, u"B"_s)};
    const auto calcular = calcula(e, Modo::Calcular);
    const auto abertura = calcula(e, Modo::Abertura);
    ASSERT_EQ(calcular.parada, Parada::Nenhuma);
    ASSERT_EQ(abertura.parada, Parada::Nenhuma);
    // Only the calculation on request warns, costs before charges; the opening one gives the same
    // totals silently.
    EXPECT_EQ(calcular.avisos,
              (std::vector<QString>{u"Master não tem Custos cadastrados."_s, u"House não tem Taxas cadastrados."_s}));
    EXPECT_TRUE(abertura.avisos.empty());
    for (const auto* r : {&calcular, &abertura}) {
        EXPECT_TRUE(text::sameCents(r->totais.MaTotais, 30));
        EXPECT_TRUE(text::sameCents(r->totais.HoTotais, 50));
        EXPECT_TRUE(text::sameCents(r->totais.PpTotais, -30));
        EXPECT_TRUE(text::sameCents(r->totais.CcTotais, 50));
    }
}

TEST(CalculoResultadoServTest, WordsOfTheWarningAreTranslated)
{
    Entrada e = entrada();
    // Only the exact word "Taxa" is changed, so the expected text appears only if that word is
    // passed on its own and not inside the whole message. The other tests leave this function
    // unset and get the Portuguese words.
    e.traduz = [](const QString& s) { return s == u"Taxa"_s ? u"Rate"_s : s; };
    e.custos[0] = linha(1, BRL, {}, u"FRETE"_s);
    EXPECT_EQ(calcula(e, Modo::Calcular).mensagem, u"MASTER:  Necessário Rate Moeda (R$) - FRETE"_s);
}

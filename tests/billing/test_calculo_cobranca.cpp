// The arithmetic of a billing notice over plain inputs: slot and line
// amounts with their two roundings, the gross, the value-added tax abroad,
// the notice row at home and abroad, and the advance's balance check, all
// compared in cents.
#include "billing/CalculoCobranca.h"
#include "platform/text/Rounding.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

#define EXPECT_CENTS(a, b) EXPECT_EQ(text::toCents(a), text::toCents(b))

cobranca::SlotEscolhido marcado(double valor, double taxa, int moeda = 2, int classe = 0)
{
    return {true, u"FRETE"_s, valor, moeda, taxa, classe};
}

TEST(CalculoCobranca, SlotsRoundAsTheServerLinesAsTheProgram)
{
    EXPECT_CENTS(cobranca::reaisSlot(1, 10.125), 10.13);
    EXPECT_CENTS(cobranca::reaisLinha(10.125, 1), 10.12);
    EXPECT_CENTS(cobranca::reaisSlot(1, -10.125), -10.13);
    EXPECT_CENTS(cobranca::reaisSlot(5.25, 100), 525);

    cobranca::Slots taxas{};
    taxas[2] = marcado(10.125, 1);
    taxas[5] = {false, u"X"_s, 99, 2, 0, 0}; // not ticked: its missing rate does not matter
    const cobranca::Linhas linhas{{7, 10.125, 2, 1, 0}, {8, 3, 1, 5.255, 0}};
    const cobranca::Bruto soLinhasNao = cobranca::somaBruto(taxas, false, linhas);
    EXPECT_EQ(soLinhasNao.semTaxa, 0);
    EXPECT_CENTS(soLinhasNao.valor, 10.13);
    EXPECT_CENTS(cobranca::totalLinhas(linhas), 10.12 + 15.76);
    EXPECT_CENTS(cobranca::somaBruto(taxas, true, linhas).valor, 10.13 + 10.12 + 15.76);

    taxas[4] = marcado(50, 0);
    taxas[9] = marcado(50, 0);
    EXPECT_EQ(cobranca::somaBruto(taxas, true, linhas).semTaxa, 4);
}

// The home figures: 1,000.00 gross, the calculator's withholdings and
// I.C.M.S., advances 200.00.
cobranca::Escolha escolhaEmCasa()
{
    cobranca::Escolha e;
    e.codServico = 20;
    e.referencia = u"26/00012-S"_s;
    e.cidadeCliente = u"Santos"_s;
    e.moedaLocal = 2;
    e.taxas[1] = marcado(400, 1);
    e.taxas[3] = marcado(120, 5, 1);
    e.deducoes[1] = {1000, -50};
    e.deducoes[2] = {1000, -15};
    e.deducoes[3] = {1000, -46.5};
    e.deducoes[4] = {1000, 0};
    e.deducoes[5] = {1000, 136.36};
    e.tribDeducao[3] = true;
    e.adiantamentos = {{31, 150}, {32, 50}};
    e.vencimento = u"30/01/2026"_s;
    return e;
}

TEST(CalculoCobranca, TheNoticeAtHome)
{
    const cobranca::Nota n = cobranca::montaNota(escolhaEmCasa());
    EXPECT_EQ(n.status, u"Calculado"_s);
    EXPECT_CENTS(n.parcial, 1000);
    EXPECT_CENTS(n.adianta, 200);
    EXPECT_CENTS(n.total, 824.86);
    EXPECT_EQ(n.totalMd, 2);
    EXPECT_EQ(n.vencimento, QDate(2026, 1, 30));
    EXPECT_EQ(n.adiantamentos, (std::vector<int>{31, 32}));
    const std::tuple<const cobranca::Imposto*, const char*, double, double> grupos[] = {
        {&n.ss, "I.S.S.", -5, -50},
        {&n.ir, "I.R.R.F.", -1.5, -15},
        {&n.cs, "PIS/COFINS", -4.65, -46.5},
        {&n.ot, "I.C.M.S.", 12, 136.36}};
    for (const auto& [imp, nome, aliquota, valor] : grupos) {
        SCOPED_TRACE(nome);
        EXPECT_EQ(imp->nome, QString::fromUtf8(nome));
        EXPECT_DOUBLE_EQ(imp->aliquota, aliquota);
        EXPECT_CENTS(imp->base, 1000);
        EXPECT_CENTS(imp->valor, valor);
    }
    EXPECT_TRUE(n.taxas[1].cobrado && n.taxas[1].comReais);
    EXPECT_CENTS(n.taxas[3].reais, 600);
    EXPECT_DOUBLE_EQ(n.taxas[3].taxa, 5);
    EXPECT_EQ(n.taxas[3].moeda, 1);
    EXPECT_FALSE(n.taxas[1].trib);
    EXPECT_TRUE(n.taxas[3].trib);
    EXPECT_FALSE(n.taxas[2].cobrado);
}

TEST(CalculoCobranca, TheServiceTaxRateFollowsTheCityAsWritten)
{
    const std::pair<const char*, double> casos[] = {{"SANTOS", -3}, {"Santos", -5}, {"CAMPINAS", -5}, {"", -5}};
    for (const auto& [cidade, aliquota] : casos) {
        cobranca::Escolha e = escolhaEmCasa();
        e.cidadeCliente = QString::fromUtf8(cidade);
        EXPECT_DOUBLE_EQ(cobranca::montaNota(e).ss.aliquota, aliquota) << cidade;
    }
}

// What is stored is what is shown and printed: each withholding and the
// total to cents, so 2,000.08 - 100.00 - 30.00 is a total of 1,870.08.
TEST(CalculoCobranca, WithholdingsAndTotalAreStoredToCents)
{
    cobranca::Escolha e = escolhaEmCasa();
    e.taxas = {};
    e.taxas[1] = marcado(2000.08, 1);
    e.deducoes = {};
    e.deducoes[1] = {2000.08, -100.004};
    e.deducoes[2] = {2000.08, -30.0049};
    e.adiantamentos.clear();
    const cobranca::Nota n = cobranca::montaNota(e);
    EXPECT_DOUBLE_EQ(n.ss.valor, -100.0);
    EXPECT_DOUBLE_EQ(n.ir.valor, -30.0);
    EXPECT_DOUBLE_EQ(n.total, 1870.08);
    EXPECT_DOUBLE_EQ(cobranca::total(1000, 0, -50.004, 0, -15.006, 0, 0), 934.99);
}

// The calculator closed without confirming: no amounts, no marks, but the
// groups' names and rates. An original-currency notice at home is never
// calculated: whatever a calculation left, it stores zeros, no local
// amounts, no currency and no advances.
TEST(CalculoCobranca, WithoutWithholdingsTheGroupsStillCarryNamesAndRates)
{
    cobranca::Escolha fechada = escolhaEmCasa();
    fechada.deducoes = {};
    fechada.tribDeducao = {};
    cobranca::Escolha original = escolhaEmCasa();
    original.modo = 1;
    for (const cobranca::Escolha& e : {fechada, original}) {
        SCOPED_TRACE(e.modo);
        const cobranca::Nota n = cobranca::montaNota(e);
        for (const cobranca::Imposto* imp : {&n.ss, &n.ir, &n.cs, &n.ot}) {
            EXPECT_FALSE(imp->nome.isEmpty());
            EXPECT_NE(imp->aliquota, 0);
            EXPECT_EQ(imp->valor, 0);
            EXPECT_EQ(imp->base, 0);
        }
        for (int s = 1; s <= slot::Count; ++s)
            EXPECT_FALSE(n.taxas[size_t(s)].trib) << s;
    }
    const cobranca::Nota n = cobranca::montaNota(original);
    EXPECT_EQ(n.status, u"Original"_s);
    EXPECT_FALSE(n.taxas[1].comReais);
    EXPECT_TRUE(n.taxas[1].cobrado);
    EXPECT_EQ(n.parcial, 0);
    EXPECT_EQ(n.totalMd, 0);
    EXPECT_EQ(n.adianta, 0);
    EXPECT_TRUE(n.adiantamentos.empty());
}

// Abroad: the class rates give the tax; the stored rate is the last non-zero
// one applied, also when an untaxed class was looked up after it.
TEST(CalculoCobranca, TheValueAddedTaxAbroad)
{
    auto aliquota = [](int classe) { return classe == 1 ? 19.0 : classe == 3 ? 10.0 : 0.0; };
    cobranca::Escolha e;
    e.exterior = true;
    e.moedaLocal = 2;
    e.aliquotaClasse = aliquota;
    e.comLinhas = true;
    e.linhas = {{7, 100, 2, 1, 1}, {8, 50, 2, 1, 2}};
    cobranca::Nota n = cobranca::montaNota(e);
    EXPECT_EQ(n.cs.nome, u"I.V.A."_s);
    EXPECT_DOUBLE_EQ(n.cs.aliquota, 19);
    EXPECT_CENTS(n.cs.base, 100);
    EXPECT_CENTS(n.cs.valor, 19);
    EXPECT_TRUE(n.ss.nome.isEmpty() && n.ir.nome.isEmpty() && n.ot.nome.isEmpty());
    EXPECT_CENTS(n.total, 169);

    // Mode 0 counts each slot at its local amount in cents; the taxed slots are
    // marked.
    e.taxas[2] = marcado(10.005, 2, 1, 3);
    e.taxas[4] = marcado(10, 1, 2, 2);
    n = cobranca::montaNota(e);
    EXPECT_CENTS(n.cs.base, 120.01);
    EXPECT_CENTS(n.cs.valor, 19 + 2.0);
    EXPECT_DOUBLE_EQ(n.cs.aliquota, 19);
    EXPECT_TRUE(n.taxas[2].trib);
    EXPECT_FALSE(n.taxas[4].trib);

    // Mode 1: the original amounts at rate 1, in the currency of the notice.
    cobranca::Escolha o;
    o.exterior = true;
    o.modo = 1;
    o.aliquotaClasse = aliquota;
    o.taxas[1] = marcado(100, 5.2, 1, 3);
    o.taxas[2] = marcado(40, 5.2, 1, 2);
    o.adiantamentos = {{1, 10}};
    n = cobranca::montaNota(o);
    EXPECT_EQ(n.status, u"Original"_s);
    EXPECT_DOUBLE_EQ(n.taxas[1].reais, 100);
    EXPECT_DOUBLE_EQ(n.taxas[1].taxa, 1);
    EXPECT_TRUE(n.taxas[1].trib);
    EXPECT_EQ(n.totalMd, 1);
    EXPECT_CENTS(n.parcial, 140);
    EXPECT_CENTS(n.cs.valor, 10);
    EXPECT_DOUBLE_EQ(n.cs.aliquota, 10);
    EXPECT_CENTS(n.total, 150);
    EXPECT_EQ(n.adianta, 0);
}

TEST(CalculoCobranca, AnAdvanceTakesTheFreeBalanceNoFurtherThanZeroInCents)
{
    const std::tuple<double, double, bool> casos[] = {{100.40, -100.60, false},
                                                      {100.40, -100.45, false},
                                                      {100.40, -100.40, true},
                                                      {100.40, -100.41, false},
                                                      {0, 25, true},
                                                      {0, -0.01, false}};
    for (const auto& [livre, novo, aceita] : casos)
        EXPECT_EQ(cobranca::saldoAceita(livre, novo), aceita) << livre << " " << novo;
    EXPECT_DOUBLE_EQ(cobranca::reaisAdiantamento(1, 100.45), 100.45);
    EXPECT_DOUBLE_EQ(cobranca::reaisAdiantamento(5.5, 100), 550);
}

} // namespace

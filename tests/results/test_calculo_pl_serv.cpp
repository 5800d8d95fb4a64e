// The P/L of a service process worked out from plain figures: every line
// whatever its side, a paid cost rounded to cents and a received charge
// unrounded, the invoice cases and the edition that adds the settled ones,
// what the receipts kept back and the advances, the Nota Fiscal step and the
// open lines of the memo.

#include "CamposPL.h"
#include "billing/CalculoRecibo.h"
#include "results/CalculoPLServ.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kUsd = 1, kEur = 2, kLocal = 3;

pl::serv::Entrada entrada()
{
    pl::serv::Entrada e;
    e.moedaLocal = kLocal;
    e.moedaDolar = kUsd;
    return e;
}

// The lines: both sides count, the groups by currency, a paid cost rounded
// to cents (halves to even), a received charge as stored, an open line in
// the open amounts with "Parcial", a line of 0 nowhere, and the invoices
// (a local one among the other currencies).
TEST(CalculoPLServ, LinesOfEitherSideAndTheInvoiceCases)
{
    struct Caso {
        const char* caso;
        bool custo;
        pl::Linha linha;
        double pl::TotaisComuns::*campo;
        double valor;
        bool parcial;
    };
    using T = pl::TotaisComuns;
    const Caso casos[] = {
        {"prepaid cost", true, {50, 0, kUsd, u"PREPAID"_s}, &T::MasAbeUsd, 50, true},
        {"collect cost", true, {60, 0, kUsd, u"COLLECT"_s}, &T::MasAbeUsd, 60, true},
        {"cost of no side", true, {70, 0, kEur, QString()}, &T::MasOriOutras, 70, true},
        {"paid cost rounded", true, {100, 100.126, kLocal, u"PREPAID"_s}, &T::MasPago, 100.13, false},
        {"paid cost half to even", true, {100, 100.125, kLocal, u"PREPAID"_s}, &T::MasPago, 100.12, false},
        {"received charge as stored", false, {100, 100.126, kLocal, u"COLLECT"_s}, &T::HouRecebido, 100.126, false},
        {"open charge", false, {30, 0, kEur, u"PREPAID"_s}, &T::HouAbeOutras, 30, true},
        {"charge of 0", false, {0, 0, kUsd, u"PREPAID"_s}, &T::HouOriUsd, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        pl::serv::Entrada e = entrada();
        (c.custo ? e.custos : e.adicionais).push_back(c.linha);
        const pl::serv::TotaisPLServ t = pl::serv::calcula(e).totais;
        const double esperado = c.valor;
        if (esperado == 100.126)
            EXPECT_DOUBLE_EQ(t.*c.campo, esperado) << "unrounded";
        else
            EXPECT_CENTS(t.*c.campo, esperado);
        EXPECT_EQ(t.Situacao, c.parcial ? u"Parcial"_s : QString());
    }

    // A paid cost of 100.126 and a received charge of 100.126.
    pl::serv::Entrada e = entrada();
    e.custos.push_back({100, 100.126, kLocal, u"PREPAID"_s});
    e.adicionais.push_back({100, 100.126, kLocal, u"COLLECT"_s});
    // Invoices: open local (other currencies), settled dollar, dated without
    // a rate, a rate without a date.
    e.invoices = {{250, kLocal, u"A1"_s, {}, 0},
                  {100, kUsd, u"A2"_s, QDate(2025, 5, 30), 5.2},
                  {40, kEur, u"A3"_s, QDate(2025, 5, 30), 0},
                  {10, kEur, u"A4"_s, {}, 6}};
    const pl::serv::Resposta r = pl::serv::calcula(e);
    const pl::serv::TotaisPLServ& t = r.totais;
    EXPECT_CENTS(t.MasPago, 100.13);
    EXPECT_DOUBLE_EQ(t.HouRecebido, 100.126);
    EXPECT_CENTS(t.InvOriOutras, 250 + 40 + 10);
    EXPECT_CENTS(t.InvAbeOutras, 250) << "the invoice without a rate is not open";
    EXPECT_CENTS(t.InvOriUsd, 100);
    EXPECT_CENTS(t.InvLiquidada, 520);
    EXPECT_EQ(r.memo, QStringList{u"ERRO: Invoice A3 Não tem taxa de pagamento"_s});
    EXPECT_EQ(t.Situacao, u"Parcial"_s);
    EXPECT_CENTS(t.Resultado, 100.126 - 100.13) << "the settled invoice is outside the result";
    EXPECT_EQ(pl::linhasEmAberto(t), QStringList{u"Parcial: Invoice em Aberto"_s});

    e.somaLiquidadas = true;
    EXPECT_CENTS(pl::serv::calcula(e).totais.Resultado, 100.126 - 100.13 + 520);
}

// What the receipts kept back and the advances, from a charge received of
// 1,000.00: a receipt's Rc_Retencao is what the receipt code stores.
TEST(CalculoPLServ, WithholdingsAndAdvances)
{
    struct Caso {
        const char* caso;
        std::vector<pl::serv::Recibo> recibos;
        double adiantamentos;
        double recebido;
        double retencaoAdiantamento;
    };
    const double consumiu = recibo::Retencao(200, -50);  // 250: the notice used the 200.00 of advances
    const double semAdianto = recibo::Retencao(0, -50);  // 50: the advances stayed free
    const Caso casos[] = {
        {"the notice consumed the advances", {{consumiu, 200, 1000}}, 200, 950, 250},
        {"plus a free advance", {{consumiu, 200, 1000}}, 300, 1050, 350},
        {"the advances left free", {{semAdianto, 0, 1000}}, 200, 1150, 250},
        {"neither withholding nor advance", {{0, 0, 1000}}, 200, 1000, 0},
        {"a receipt of total 0 is left out", {{semAdianto, 0, 0}}, 200, 1000, 0},
        {"two receipts, one of total 0", {{semAdianto, 0, 600}, {consumiu, 200, 0}}, 200, 1150, 250},
        {"no receipts", {}, 200, 1000, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        pl::serv::Entrada e = entrada();
        e.adicionais.push_back({1000, 1000, kLocal, u"PREPAID"_s});
        e.recibos = c.recibos;
        e.adiantamentos = c.adiantamentos;
        const pl::serv::TotaisPLServ t = pl::serv::calcula(e).totais;
        EXPECT_CENTS(t.HouRecebido, c.recebido);
        EXPECT_CENTS(t.RetencaoAdiantamento, c.retencaoAdiantamento);
        EXPECT_CENTS(t.Resultado, c.recebido);
    }
}

// The Nota Fiscal step: from a Nota Fiscal of 2020 on, what was received is the
// payments (the withholdings' adjustment dropped); from 2019 it stays; a
// balance adds its memo line after the invoices'.
TEST(CalculoPLServ, NotaFiscalReceipts)
{
    pl::serv::Entrada e = entrada();
    e.adicionais.push_back({1000, 1000, kLocal, u"PREPAID"_s});
    e.recibos = {{50, 0, 1000}};
    e.invoices = {{40, kEur, u"A3"_s, QDate(2025, 5, 30), 0}};
    e.notaFiscal = true;
    e.nf = {900, QDate(2020, 1, 2), 0};
    pl::serv::Resposta r = pl::serv::calcula(e);
    EXPECT_CENTS(r.totais.HouRecebido, 900);
    EXPECT_CENTS(r.totais.Resultado, 900);
    e.nf = {900, QDate(2019, 12, 31), 1234.5};
    r = pl::serv::calcula(e);
    EXPECT_CENTS(r.totais.HouRecebido, 950);
    EXPECT_EQ(r.memo, (QStringList{u"ERRO: Invoice A3 Não tem taxa de pagamento"_s,
                                   u"HOUSE Recebimento em Aberto R$ 1.234,50"_s}));
}

} // namespace

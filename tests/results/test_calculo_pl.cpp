// The P/L of a master worked out from plain figures: the side each direction
// counts, the currency groups, paid and open lines with their daily-rate
// value, the four invoice cases, the commissions, the Nota Fiscal receipts,
// the result and the open lines of the memo.

#include "CamposPL.h"
#include "platform/db/Sql.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kUsd = 1, kEur = 2, kLocal = 3;
constexpr double kTaxaUsd = 5.1, kTaxaEur = 6.2;

pl::Entrada entrada(const char* expImp)
{
    pl::Entrada e;
    e.expImp = QString::fromLatin1(expImp);
    e.moedaLocal = kLocal;
    e.moedaDolar = kUsd;
    e.taxaDia = {{kUsd, kTaxaUsd}, {kEur, kTaxaEur}};
    return e;
}

// Only the side the master settles counts, compared exactly; a line of the
// other side, or of any other spelling, is in no field at all.
TEST(CalculoPL, OnlyTheMastersOwnSideCounts)
{
    struct Caso {
        const char* expImp;
        const char* lado;
        bool conta;
    };
    const Caso casos[] = {
        {"imp", "COLLECT", true},  {"imp", "PREPAID", false}, {"imp", "", false},        {"exp", "PREPAID", true},
        {"exp", "COLLECT", false}, {"nac", "PREPAID", true},  {"nac", "COLLECT", false}, {"exp", "prepaid", false},
        {"IMP", "COLLECT", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.expImp) + " " + c.lado);
        for (bool house : {false, true}) {
            pl::Entrada e = entrada(c.expImp);
            (house ? e.houses : e.master).push_back({1000, 0, kUsd, QString::fromLatin1(c.lado)});
            const pl::TotaisPL t = pl::calcula(e).totais;
            if (c.conta) {
                EXPECT_CENTS(house ? t.HouOriUsd : t.MasOriUsd, 1000);
                EXPECT_EQ(t.Situacao, u"Parcial"_s);
            } else {
                for (double v : testsupport::camposPL(t))
                    EXPECT_EQ(v, 0);
                EXPECT_TRUE(t.Situacao.isEmpty());
            }
        }
    }
}

// A counted 1,000 USD cost: open, it is in the original and open dollars and
// takes its daily value from AbertoTaxaDia; with its local value paid it adds
// that to MasPago and nothing open. A house charge adds its daily value.
TEST(CalculoPL, OpenAndPaidLines)
{
    pl::Entrada e = entrada("exp");
    e.master.push_back({1000, 0, kUsd, u"PREPAID"_s});
    pl::TotaisPL t = pl::calcula(e).totais;
    EXPECT_CENTS(t.MasOriUsd, 1000);
    EXPECT_CENTS(t.MasAbeUsd, 1000);
    EXPECT_CENTS(t.AbertoTaxaDia, -1000 * kTaxaUsd);
    EXPECT_EQ(t.Situacao, u"Parcial"_s);

    e.master[0].pago = 5100.00;
    t = pl::calcula(e).totais;
    EXPECT_CENTS(t.MasOriUsd, 1000);
    EXPECT_CENTS(t.MasPago, 5100);
    EXPECT_EQ(t.MasAbeUsd, 0);
    EXPECT_EQ(t.AbertoTaxaDia, 0);
    EXPECT_TRUE(t.Situacao.isEmpty());
    EXPECT_CENTS(t.Resultado, -5100);

    // The groups: local, dollar, any other; a currency without daily rate
    // values at 0; a house charge adds its daily value.
    e = entrada("imp");
    e.houses = {{200, 0, kLocal, u"COLLECT"_s}, {300, 0, kEur, u"COLLECT"_s}, {50, 0, 9, u"COLLECT"_s},
                {80, 410.5, kUsd, u"COLLECT"_s}};
    t = pl::calcula(e).totais;
    EXPECT_CENTS(t.HouOriLoc, 200);
    EXPECT_CENTS(t.HouOriOutras, 350);
    EXPECT_CENTS(t.HouOriUsd, 80);
    EXPECT_CENTS(t.HouAbeLoc, 200);
    EXPECT_CENTS(t.HouAbeOutras, 350);
    EXPECT_EQ(t.HouAbeUsd, 0);
    EXPECT_CENTS(t.HouRecebido, 410.5);
    EXPECT_CENTS(t.AbertoTaxaDia, 300 * kTaxaEur);
}

// The four cases of an invoice, and a local-currency invoice in the other
// currencies.
TEST(CalculoPL, TheFourInvoiceCases)
{
    const QDate pago(2025, 5, 20);
    struct Caso {
        const char* caso;
        pl::Invoice invoice;
        double abertoUsd, liquidada, taxaDia;
        bool parcial;
        QStringList memo;
    };
    const Caso casos[] = {
        {"open", {100, kUsd, u"INV-1"_s, {}, 0}, 100, 0, 100 * kTaxaUsd, true, {}},
        {"dated without rate", {100, kUsd, u"INV-2"_s, pago, 0}, 0, 0, 100 * kTaxaUsd, true,
         {u"ERRO: Invoice INV-2 Não tem taxa de pagamento"_s}},
        {"settled", {100, kUsd, u"INV-3"_s, pago, 5.25}, 0, 525, 0, false, {}},
        {"rate without date", {100, kUsd, u"INV-4"_s, {}, 5.25}, 0, 0, 0, false, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        pl::Entrada e = entrada("imp");
        e.invoices.push_back(c.invoice);
        const pl::Resposta r = pl::calcula(e);
        EXPECT_CENTS(r.totais.InvOriUsd, 100);
        EXPECT_CENTS(r.totais.InvAbeUsd, c.abertoUsd);
        EXPECT_CENTS(r.totais.InvLiquidada, c.liquidada);
        EXPECT_CENTS(r.totais.AbertoTaxaDia, c.taxaDia);
        EXPECT_EQ(r.totais.Situacao, c.parcial ? u"Parcial"_s : QString());
        EXPECT_EQ(r.memo, c.memo);
        EXPECT_EQ(r.totais.QtdeInvoices, 1);
    }

    pl::Entrada e = entrada("exp");
    e.invoices = {{250, kLocal, u"L-1"_s, {}, 0}, {0, kUsd, u"Z-1"_s, {}, 0}};
    const pl::TotaisPL t = pl::calcula(e).totais;
    EXPECT_CENTS(t.InvOriOutras, 250);
    EXPECT_CENTS(t.InvAbeOutras, 250);
    EXPECT_EQ(t.InvOriUsd, 0);
    EXPECT_EQ(t.QtdeInvoices, 2) << "a zero invoice is read, not summed";
}

// A commission: open, paid with a date, and paid without a date or on the
// empty or zero date: open, as the commission's own screen shows it.
TEST(CalculoPL, Commissions)
{
    pl::Entrada e = entrada("imp");
    e.comissoes = {{40, kLocal, 0, {}}, {10, kUsd, 52, QDate(2025, 5, 2)}, {7, kEur, 44, {}}, {0, kUsd, 0, {}}};
    const pl::TotaisPL t = pl::calcula(e).totais;
    EXPECT_CENTS(t.ComOriLoc, 40);
    EXPECT_CENTS(t.ComOriUsd, 10);
    EXPECT_CENTS(t.ComOriOutras, 7);
    EXPECT_CENTS(t.ComAbeLoc, 40);
    EXPECT_EQ(t.ComAbeUsd, 0);
    EXPECT_CENTS(t.ComAbeOutras, 7);
    EXPECT_CENTS(t.ComPaga, 52);
    EXPECT_EQ(t.AbertoTaxaDia, 0) << "commissions take no daily value";
    EXPECT_EQ(t.Situacao, u"Parcial"_s);

    for (const QDate& semData : {QDate(), db::emptyDate(), QDate(1899, 12, 30)}) {
        SCOPED_TRACE(semData.toString(Qt::ISODate).toStdString());
        e.comissoes = {{7, kEur, 44, semData}};
        const pl::TotaisPL s = pl::calcula(e).totais;
        EXPECT_CENTS(s.ComOriOutras, 7);
        EXPECT_CENTS(s.ComAbeOutras, 7);
        EXPECT_EQ(s.ComPaga, 0);
        EXPECT_EQ(s.Situacao, u"Parcial"_s);
        EXPECT_TRUE(pl::linhasEmAberto(s, {}).contains(u"Parcial: Comissão em Aberto"_s));
    }
    // The day after the empty date is a date: paid.
    e.comissoes = {{7, kEur, 44, db::emptyDate().addDays(1)}};
    const pl::TotaisPL p = pl::calcula(e).totais;
    EXPECT_EQ(p.ComAbeOutras, 0);
    EXPECT_CENTS(p.ComPaga, 44);
    EXPECT_TRUE(p.Situacao.isEmpty());
}

// Result = received + settled invoices - paid costs - paid commissions; the
// Nota Fiscal payments replace what was received from 2020 on; a balance
// adds its memo line.
TEST(CalculoPL, ResultAndNotaFiscal)
{
    pl::Entrada e = entrada("imp");
    e.houses = {{100, 1200.10, kUsd, u"COLLECT"_s}};
    e.master = {{50, 300.05, kUsd, u"COLLECT"_s}};
    e.invoices = {{20, kUsd, u"I"_s, QDate(2025, 1, 2), 5}};
    e.comissoes = {{10, kLocal, 10.02, QDate(2025, 1, 3)}};
    pl::TotaisPL t = pl::calcula(e).totais;
    EXPECT_CENTS(t.Resultado, 1200.10 + 100 - 300.05 - 10.02);

    struct Caso {
        const char* caso;
        bool notaFiscal;
        QDate emissao;
        double saldo;
        double recebido;
        QStringList memo;
    };
    const Caso casos[] = {
        {"2020: the Nota Fiscal payments", true, QDate(2020, 1, 1), 0, 999.99, {}},
        {"2019: the paid local values", true, QDate(2019, 12, 31), 0, 1200.10, {}},
        {"no Nota Fiscal dated", true, {}, 0, 1200.10, {}},
        {"not asked for", false, QDate(2021, 3, 1), 15, 1200.10, {}},
        {"a balance", true, QDate(2024, 3, 1), 1234.5, 999.99, {u"HOUSE Recebimento em Aberto R$ 1.234,50"_s}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        e.notaFiscal = c.notaFiscal;
        e.nf = {999.99, c.emissao, c.saldo};
        const pl::Resposta r = pl::calcula(e);
        EXPECT_CENTS(r.totais.HouRecebido, c.recebido);
        EXPECT_CENTS(r.totais.Resultado, c.recebido + 100 - 300.05 - 10.02);
        EXPECT_EQ(r.memo, c.memo);
    }
}

// The open lines after the calculation's own, and the colour rule: blue from
// zero (judged on cents) up.
TEST(CalculoPL, OpenLinesAndColour)
{
    pl::TotaisPL t;
    EXPECT_TRUE(pl::linhasEmAberto(t).isEmpty());
    t.MasAbeOutras = 1;
    t.HouAbeLoc = 2;
    t.InvAbeUsd = 3;
    t.ComAbeUsd = 4;
    EXPECT_EQ(pl::linhasEmAberto(t), (QStringList{u"Parcial: Master em Aberto"_s, u"Parcial: House em Aberto"_s,
                                                  u"Parcial: Invoice em Aberto"_s, u"Parcial: Comissão em Aberto"_s}));
    for (auto [v, azul] : {std::pair{0.0, true}, {-0.004, true}, {0.01, true}, {-0.006, false}, {-10.0, false}})
        EXPECT_EQ(pl::resultadoAzul(v), azul) << v;
}

} // namespace

// The checks of a commission payment in their order, and the value paid.
#include "support/TestSession.h"

#include "platform/db/Sql.h"
#include "processes/ComissaoPagamento.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using comissao::Pagamento;

// Checks the payment rules as plain functions, with today passed in as an argument.
// ValidaPagamento returns the first failing check's message, or an empty text and a filled
// Pagamento; CalculaComissao then gives the value to pay.
TEST(ComissaoPagamento, ChecksRunInOrderAndOnlyTheFirstFailureIsGiven)
{
    testsupport::TestSession ts;
    ts.loginStores();
    const QDate hoje(2026, 3, 9);
    struct Caso {
        QDate pago;
        QString status, data, taxa, esperado;
    };
    // Rows with several faults fix the order: already paid, not approved, bad date, bad rate,
    // future date. With 10/03/2026 and "abc" the rate is reported, so the future date is tested
    // last. Today itself is accepted.
    const Caso casos[] = {
        {QDate(2026, 3, 1), u"STAND BY"_s, u"x"_s, u"x"_s, u"Comissão Liquidada"_s},
        {{}, u"STAND BY"_s, u"x"_s, u"x"_s, u"Necessário Aprovado"_s},
        {{}, QString(), u"09/03/2026"_s, u"1"_s, u"Necessário Aprovado"_s},
        {{}, u"APROVADO"_s, u"x"_s, u"x"_s, u"Data inválida."_s},
        {{}, u"APROVADO"_s, u"10/03/2026"_s, u"abc"_s, u"Taxa inválida"_s},
        {{}, u"APROVADO"_s, u"10/03/2026"_s, u"5,1234"_s, u"Data Pgto maior que Hoje"_s},
        {{}, u"APROVADO"_s, u"09/03/2026"_s, u"5,1234"_s, QString()},
        {{}, u"APROVADO"_s, u"01/01/2001"_s, u"1,000"_s, QString()},
        // The empty date and the zero date are no payment, as the screen shows them.
        {db::emptyDate(), u"APROVADO"_s, u"09/03/2026"_s, u"1"_s, QString()},
        {QDate(1899, 12, 30), u"APROVADO"_s, u"09/03/2026"_s, u"1"_s, QString()},
        {QDate(1900, 1, 2), u"APROVADO"_s, u"09/03/2026"_s, u"1"_s, u"Comissão Liquidada"_s},
    };
    for (const Caso& c : casos) {
        Pagamento p;
        EXPECT_EQ(comissao::ValidaPagamento(c.pago, c.status, c.data, c.taxa, hoje, &p), c.esperado)
            << c.data.toStdString() << " " << c.taxa.toStdString();
    }
    Pagamento p;
    ASSERT_TRUE(comissao::ValidaPagamento({}, u"APROVADO"_s, u"09/03/2026"_s, u"5,1234"_s, hoje, &p).isEmpty());
    EXPECT_DOUBLE_EQ(p.taxa, 5.1234);
    EXPECT_EQ(p.data, hoje);
}

TEST(ComissaoPagamento, TheValuePaidIsRoundedToCentsOnce)
{
    // Only the product is rounded: 100 x 5.1234 gives 512.34, where a rate cut to 5.12 would give
    // 512.00. Likewise 333.333 x 3 is 999.999, paid as 1000.00.
    EXPECT_DOUBLE_EQ(comissao::CalculaComissao(100.0, 5.1234), 512.34);
    EXPECT_DOUBLE_EQ(comissao::CalculaComissao(333.333, 3), 1000.0);
    EXPECT_DOUBLE_EQ(comissao::CalculaComissao(-10, 2), -20.0);
}

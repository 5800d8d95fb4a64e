// The charge slot states a process's charges and notices give.
#include "support/ModuleTest.h"

#include "data/Slots.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class SlotsTest : public testsupport::ModuleTest {};

TEST_F(SlotsTest, TheColumnOfASlotJoinsPrefixNumberAndField)
{
    // The parts are joined as prefix, "_Tx", number and field, with the number not padded: slot 3
    // gives Tx3, not Tx03.
    EXPECT_EQ(slot::coluna(u"Adc"_s, 3, u"VlrOri"_s), u"Adc_Tx3VlrOri"_s);
    EXPECT_EQ(slot::coluna(u"Rc"_s, 14, u"Real"_s), u"Rc_Tx14Real"_s);
    int soma = 0, vezes = 0;
    slot::paraCada([&](int n) { soma += n; ++vezes; });
    // Fourteen calls adding up to 105 fit the numbers 1 to 14; counting from 0 to 13 would give
    // 91.
    EXPECT_EQ(vezes, 14);
    EXPECT_EQ(soma, 105);
}

TEST_F(SlotsTest, EachSlotTakesTheStateItsChargesAndLiveNoticesGive)
{
    db::Connection& c = conn();
    // Slot 1 empty, 2 open, 3 billed by a live notice, 4 only by a cancelled
    // one, 5 received, 6 written off by hand, 7 billed and then received,
    // 8 billed by a notice without status; slot 9 is billed by another
    // process's notice only.
    c.exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx2VlrOri, Adc_Tx3VlrOri, Adc_Tx4VlrOri, "
           "Adc_Tx5VlrOri, Adc_Tx5RecDt, Adc_Tx5RecHr, Adc_Tx6VlrOri, Adc_Tx6RecDt, Adc_Tx7VlrOri, Adc_Tx7RecDt, "
           "Adc_Tx7RecHr, Adc_Tx8VlrOri, Adc_Tx9VlrOri) VALUES (1, 50, 10, 20, 30, 40, :d, :h, 50, :d, 60, :d, :h, "
           "70, 80)"_s,
           {{u"d"_s, QDate(2026, 3, 2)}, {u"h"_s, QDateTime(QDate(2026, 3, 2), QTime(10, 0))}});
    // This notice bills slots 3 and 7. Slot 7 also has a receipt, which outranks the billing.
    c.exec(u"INSERT INTO S_Cobranca (Cob_Codigo, Cob_CodServico, Cob_Status, Cob_Tx3Orig, Cob_Tx7Orig) "
           "VALUES (1, 50, 'Original', 20, 60)"_s);
    c.exec(u"INSERT INTO S_Cobranca (Cob_Codigo, Cob_CodServico, Cob_Status, Cob_Tx4Orig) "
           "VALUES (2, 50, 'CANCELADO', 30)"_s);
    // The status stays NULL here. A plain SQL comparison with the cancelled status would drop such
    // a row, yet the notice has to count as live.
    c.exec(u"INSERT INTO S_Cobranca (Cob_Codigo, Cob_CodServico, Cob_Tx8Orig) VALUES (3, 50, 70)"_s);
    c.exec(u"INSERT INTO S_Cobranca (Cob_Codigo, Cob_CodServico, Cob_Status, Cob_Tx9Orig) "
           "VALUES (4, 51, 'Calculado', 80)"_s);

    db::Query q(&c);
    q.SQL << u"SELECT * from S_Adicional where Adc_CodServ = 50"_s;
    q.open();
    // The billed marks are gathered once for the process; estado then joins them with the charge
    // and receipt columns of the query's current row.
    const slot::Marcas cobrados = slot::cobrados(c, 50);
    using E = slot::Estado;
    // Entry n - 1 belongs to slot n. Slots 5 and 6 both have a receipt date, but only slot 5 has a
    // time as well: that makes it Recebido, while a date alone gives BaixaEspecial.
    const E esperados[] = {E::Vazio,    E::Aberto,        E::Cobrado,  E::Aberto,  E::Recebido,
                           E::BaixaEspecial, E::Recebido, E::Cobrado, E::Aberto, E::Vazio};
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(slot::estado(q, n, cobrados), esperados[n - 1]) << "slot " << n;
    EXPECT_FALSE(slot::travado(E::Aberto));
    EXPECT_TRUE(slot::travado(E::Cobrado));
    EXPECT_TRUE(slot::travado(E::BaixaEspecial));

    // A process without notices has no slot marked as billed.
    const slot::Marcas nenhum = slot::cobrados(c, 99);
    for (bool b : nenhum)
        EXPECT_FALSE(b);
}

} // namespace

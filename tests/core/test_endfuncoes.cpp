// Yearly document numbers on the engine under test, the Nota Fiscal total and
// the hooks that do nothing.
#include "support/ModuleTest.h"

#include "company/U_EndFuncoes.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "session/Session.h"
#include "data/U_DM_Truck.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace db;

namespace {

// Draws document numbers through TF_EndFuncoes and checks both the text returned and the S_Numero
// row left behind. That table has one row per two-digit year with a separate counter column for
// each kind of number, so the tests seed or read counters directly and draw again. Invoice and
// quotation numbers come back as results, while process, master and receipt numbers are written
// into a session query that must be in insert state. The year follows the fixed clock, which has
// to be set before a draw.
class EndFuncoesTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(QDateTime(QDate(2025, 6, 10), QTime(9, 0)));
    }

    // The column name is joined into the SQL because a bound parameter can stand only for a value,
    // so pass literals only. The year is the stored two-digit one, 25 and not 2025.
    QVariant counter(int ano, const char* col)
    {
        return conn().scalar(u"SELECT "_s + QString::fromUtf8(col) + u" FROM S_Numero WHERE Ano = :a"_s, {{u"a"_s, ano}});
    }

    // A process row in insert state, of the kind given.
    Query& newProcess(const char* tipo)
    {
        // This has to be the session's own query, because PegaNumeroReferencia fills it without
        // being given it. The new row is never posted, so the caller has to cancel it.
        Query& q = ts.session().serv().qyServ;
        reopen(q, u"select * from S_Servico where Sv_Codigo = 0"_s);
        q.insert();
        q.fieldByName(u"Sv_TipoParam"_s).setAsString(QString::fromUtf8(tipo));
        return q;
    }

    TF_EndFuncoes f;
};

TEST_F(EndFuncoesTest, TheFirstNumberOfAYearCreatesItsRow)
{
    EXPECT_EQ(f.PegaNumeroInvoice(), u"25/00001"_s);
    EXPECT_EQ(f.NumeroInvoice, u"25/00001"_s);
    EXPECT_EQ(f.PegaNumeroInvoice(), u"25/00002"_s);
    EXPECT_EQ(f.PegaNumeroCotacao(), u"25/00001"_s) << "each counter runs on its own";
    EXPECT_EQ(count(conn(), u"S_Numero"_s), 1);
    EXPECT_EQ(counter(25, "Numero").toInt(), 0);
    EXPECT_GT(conn().scalar(u"SELECT Codigo FROM S_Numero"_s).toInt(), 0) << "the row drew its key";

    // Creating the year again (another workstation was first) keeps the one row.
    f.CriaNumeroAno(u"25"_s);
    EXPECT_EQ(count(conn(), u"S_Numero"_s), 1);
    // Two invoices were drawn above; a 0 here would mean that creating the year again had reset a
    // live counter and numbers would repeat.
    EXPECT_EQ(counter(25, "Invoice").toInt(), 2);
}

TEST_F(EndFuncoesTest, NumbersFillToFiveDigitsAndGrowPastThem)
{
    const struct {
        qint64 n;
        const char* text;
    } cases[] = {{1, "25/00001"}, {42, "25/00042"}, {9999, "25/09999"}, {99999, "25/99999"}, {100000, "25/100000"},
                 {123456, "25/123456"}};
    for (const auto& c : cases)
        EXPECT_EQ(TF_EndFuncoes::FormataNumero(u"25"_s, c.n), QString::fromUtf8(c.text));

    // This draw creates the year row, without which the UPDATE below would change nothing.
    f.PegaNumeroCotacao();
    conn().exec(u"UPDATE S_Numero SET CotaTruck = 99998"_s);
    EXPECT_EQ(f.PegaNumeroCotacao(), u"25/99999"_s);
    EXPECT_EQ(f.PegaNumeroCotacao(), u"25/100000"_s);
}

TEST_F(EndFuncoesTest, NullCountersStartFromZeroAndTheOthersAreLeftAlone)
{
    conn().exec(u"INSERT INTO S_Numero (Codigo, Ano, Numero, Recibo, Master, Invoice, CotaTruck) "
                  u"VALUES (7, 25, 41, NULL, 3, NULL, 5)"_s);
    // A NULL Invoice counts as 0, so the draw gives 1. The same call turns the NULL in Recibo into
    // 0 but must keep 41 and 3.
    EXPECT_EQ(f.PegaNumeroInvoice(), u"25/00001"_s);
    EXPECT_EQ(counter(25, "Recibo").toInt(), 0);
    EXPECT_FALSE(counter(25, "Recibo").isNull()) << "every NULL counter of the year is set to 0";
    EXPECT_EQ(counter(25, "Numero").toInt(), 41);
    EXPECT_EQ(counter(25, "Master").toInt(), 3);

    // A counter raised by another workstation after the year row was read is
    // not set back by the zeroing (only NULL counters are written).
    auto other = otherConnection();
    Query& nr = ts.session().serv().qyServNr;
    // Loads the row while Numero is still 41. The second connection then stores 60, so writing
    // this stale copy back would hand out used numbers again.
    reopen(nr, u"SELECT * from S_Numero where Ano = 25"_s);
    other->exec(u"UPDATE S_Numero SET Numero = 60"_s);
    f.ZeraNumerosNulos();
    EXPECT_EQ(counter(25, "Numero").toInt(), 60);
}

TEST_F(EndFuncoesTest, ProcessReferencesCarryTheirKind)
{
    // Starting at 41 shows that the kinds share one counter: 42, 43 and 44 go to three kinds in
    // turn.
    conn().exec(u"INSERT INTO S_Numero (Codigo, Ano, Numero, Recibo, Master, Invoice, CotaTruck) "
                  u"VALUES (1, 25, 41, 0, 0, 0, 0)"_s);
    const struct {
        const char* tipo;
        const char* referencia;
    } cases[] = {{"truck", "25/00042-T"}, {"serv", "25/00043-S"}, {"desp", "25/00044-D"}, {"aereo", ""}};
    for (const auto& c : cases) {
        Query& q = newProcess(c.tipo);
        f.PegaNumeroReferencia();
        EXPECT_EQ(q.fieldByName(u"Sv_Referencia"_s).asString(), QString::fromUtf8(c.referencia)) << c.tipo;
        q.cancel();
    }
    EXPECT_EQ(counter(25, "Numero").toInt(), 45) << "an unknown kind still uses its number up";
}

TEST_F(EndFuncoesTest, MasterAndReceiptNumbersGoIntoTheirRows)
{
    Query& master = ts.session().truck().qyMaster;
    reopen(master, u"select * from S_TruckMaster where Mat_Codigo = 0"_s);
    master.insert();
    f.PegaNumeroMaster();
    EXPECT_EQ(master.fieldByName(u"Mat_RefMaster"_s).asString(), u"25/00001"_s);
    master.cancel();

    Query& recibo = ts.session().serv().qyRecibo;
    reopen(recibo, u"select * from S_Recibo where Rc_Codigo = 0"_s);
    recibo.insert();
    f.PegaNumeroRecibo();
    EXPECT_EQ(recibo.fieldByName(u"Rc_NrRecibo"_s).asString(), u"25/00001"_s);
    recibo.cancel();
}

TEST_F(EndFuncoesTest, TheYearIsTheServersAtTheMomentOfDrawing)
{
    ts.fixClock(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)));
    EXPECT_EQ(f.PegaNumeroInvoice(), u"25/00001"_s);
    // Six seconds on, the same object must draw for 26; a year kept from the first call would give
    // 25/00002.
    ts.fixClock(QDateTime(QDate(2026, 1, 1), QTime(0, 0, 5)));
    EXPECT_EQ(f.PegaNumeroInvoice(), u"26/00001"_s);
    ts.fixClock(QDateTime(QDate(2005, 3, 1), QTime(8, 0)));
    EXPECT_EQ(f.PegaNumeroInvoice(), u"05/00001"_s);
    EXPECT_EQ(count(conn(), u"S_Numero"_s), 3);
}

TEST_F(EndFuncoesTest, NotaFiscalTotalAndTheHooks)
{
    f.EdNFNomeFilial->setText(u"CAMPINAS"_s);
    // For CAMPINAS the total is 213, which is 102 below the plain sum of 315 and matches the first
    // and fourth arguments, 100 and 2, being left out.
    EXPECT_DOUBLE_EQ(f.SomaTotalNF(100, 200, 1, 2, 3, 4, 5), 213);
    // The branch name is compared exactly: lower-case "campinas" and a blank name both get the
    // plain sum of all seven arguments.
    for (const char* filial : {"SANTOS", "campinas", ""}) {
        f.EdNFNomeFilial->setText(QString::fromUtf8(filial));
        EXPECT_DOUBLE_EQ(f.SomaTotalNF(100, 200, 1, 2, 3, 4, 5), 315) << filial;
    }

    f.AvisaModeloNF();
    ASSERT_EQ(ts.messages().count(), 1);
    EXPECT_EQ(ts.messages().lastText(), u"Necessário definir Modelo."_s);
    EXPECT_EQ(ts.messages().shown().back().kind, 2);

    // The print routine and the integration hook change nothing.
    f.RotinaImpressaoNF();
    for (const char* evento : {"cliente", "fatura_insert", "cliente_cad", "house", "invoice_insert"})
        EnviaIntegracao(QString::fromUtf8(evento));
    EXPECT_EQ(count(conn(), u"S_Numero"_s), 0);
    EXPECT_EQ(ts.messages().count(), 1);
}

} // namespace

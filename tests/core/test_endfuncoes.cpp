// Yearly document numbers on the engine under test, the Nota Fiscal total and
// the hooks that do nothing.
#include "support/ModuleTest.h"

#include "core/Session.h"
#include "core/U_EndFuncoes.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "trucking/U_DM_Truck.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace db;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

class EndFuncoesTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(QDateTime(QDate(2025, 6, 10), QTime(9, 0)));
    }

    QVariant counter(int ano, const char* col)
    {
        return conn().scalar(S("SELECT ") + S(col) + S(" FROM S_Numero WHERE Ano = :a"), {{S("a"), ano}});
    }

    // A process row in insert state, of the kind given.
    Query& newProcess(const char* tipo)
    {
        Query& q = ts.session().serv().qyServ;
        reopen(q, S("select * from S_Servico where Sv_Codigo = 0"));
        q.insert();
        q.fieldByName(S("Sv_TipoParam")).setAsString(S(tipo));
        return q;
    }

    TF_EndFuncoes f;
};

TEST_F(EndFuncoesTest, TheFirstNumberOfAYearCreatesItsRow)
{
    EXPECT_EQ(f.PegaNumeroInvoice(), S("25/00001"));
    EXPECT_EQ(f.NumeroInvoice, S("25/00001"));
    EXPECT_EQ(f.PegaNumeroInvoice(), S("25/00002"));
    EXPECT_EQ(f.PegaNumeroCotacao(), S("25/00001")) << "each counter runs on its own";
    EXPECT_EQ(count(conn(), S("S_Numero")), 1);
    EXPECT_EQ(counter(25, "Numero").toInt(), 0);
    EXPECT_GT(conn().scalar(S("SELECT Codigo FROM S_Numero")).toInt(), 0) << "the row drew its key";

    // Creating the year again (another workstation was first) keeps the one row.
    f.CriaNumeroAno(S("25"));
    EXPECT_EQ(count(conn(), S("S_Numero")), 1);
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
        EXPECT_EQ(TF_EndFuncoes::FormataNumero(S("25"), c.n), S(c.text));

    f.PegaNumeroCotacao();
    conn().exec(S("UPDATE S_Numero SET CotaTruck = 99998"));
    EXPECT_EQ(f.PegaNumeroCotacao(), S("25/99999"));
    EXPECT_EQ(f.PegaNumeroCotacao(), S("25/100000"));
}

TEST_F(EndFuncoesTest, NullCountersStartFromZeroAndTheOthersAreLeftAlone)
{
    conn().exec(S("INSERT INTO S_Numero (Codigo, Ano, Numero, Recibo, Master, Invoice, CotaTruck) "
                  "VALUES (7, 25, 41, NULL, 3, NULL, 5)"));
    EXPECT_EQ(f.PegaNumeroInvoice(), S("25/00001"));
    EXPECT_EQ(counter(25, "Recibo").toInt(), 0);
    EXPECT_FALSE(counter(25, "Recibo").isNull()) << "every NULL counter of the year is set to 0";
    EXPECT_EQ(counter(25, "Numero").toInt(), 41);
    EXPECT_EQ(counter(25, "Master").toInt(), 3);

    // A counter raised by another workstation after the year row was read is
    // not set back by the zeroing (only NULL counters are written).
    auto other = otherConnection();
    Query& nr = ts.session().serv().qyServNr;
    reopen(nr, S("SELECT * from S_Numero where Ano = 25"));
    other->exec(S("UPDATE S_Numero SET Numero = 60"));
    f.ZeraNumerosNulos();
    EXPECT_EQ(counter(25, "Numero").toInt(), 60);
}

TEST_F(EndFuncoesTest, ProcessReferencesCarryTheirKind)
{
    conn().exec(S("INSERT INTO S_Numero (Codigo, Ano, Numero, Recibo, Master, Invoice, CotaTruck) "
                  "VALUES (1, 25, 41, 0, 0, 0, 0)"));
    const struct {
        const char* tipo;
        const char* referencia;
    } cases[] = {{"truck", "25/00042-T"}, {"serv", "25/00043-S"}, {"desp", "25/00044-D"}, {"aereo", ""}};
    for (const auto& c : cases) {
        Query& q = newProcess(c.tipo);
        f.PegaNumeroReferencia();
        EXPECT_EQ(q.fieldByName(S("Sv_Referencia")).asString(), S(c.referencia)) << c.tipo;
        q.cancel();
    }
    EXPECT_EQ(counter(25, "Numero").toInt(), 45) << "an unknown kind still uses its number up";
}

TEST_F(EndFuncoesTest, MasterAndReceiptNumbersGoIntoTheirRows)
{
    Query& master = ts.session().truck().qyMaster;
    reopen(master, S("select * from S_TruckMaster where Mat_Codigo = 0"));
    master.insert();
    f.PegaNumeroMaster();
    EXPECT_EQ(master.fieldByName(S("Mat_RefMaster")).asString(), S("25/00001"));
    master.cancel();

    Query& recibo = ts.session().serv().qyRecibo;
    reopen(recibo, S("select * from S_Recibo where Rc_Codigo = 0"));
    recibo.insert();
    f.PegaNumeroRecibo();
    EXPECT_EQ(recibo.fieldByName(S("Rc_NrRecibo")).asString(), S("25/00001"));
    recibo.cancel();
}

TEST_F(EndFuncoesTest, TheYearIsTheServersAtTheMomentOfDrawing)
{
    ts.fixClock(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)));
    EXPECT_EQ(f.PegaNumeroInvoice(), S("25/00001"));
    ts.fixClock(QDateTime(QDate(2026, 1, 1), QTime(0, 0, 5)));
    EXPECT_EQ(f.PegaNumeroInvoice(), S("26/00001"));
    ts.fixClock(QDateTime(QDate(2005, 3, 1), QTime(8, 0)));
    EXPECT_EQ(f.PegaNumeroInvoice(), S("05/00001"));
    EXPECT_EQ(count(conn(), S("S_Numero")), 3);
}

TEST_F(EndFuncoesTest, NotaFiscalTotalAndTheHooks)
{
    f.EdNFNomeFilial->setText(S("CAMPINAS"));
    EXPECT_DOUBLE_EQ(f.SomaTotalNF(100, 200, 1, 2, 3, 4, 5), 213);
    for (const char* filial : {"SANTOS", "campinas", ""}) {
        f.EdNFNomeFilial->setText(S(filial));
        EXPECT_DOUBLE_EQ(f.SomaTotalNF(100, 200, 1, 2, 3, 4, 5), 315) << filial;
    }

    f.AvisaModeloNF();
    ASSERT_EQ(ts.messages().count(), 1);
    EXPECT_EQ(ts.messages().lastText(), S("Necessário definir Modelo."));
    EXPECT_EQ(ts.messages().shown().back().kind, 2);

    // The print routine and the integration hook change nothing.
    f.RotinaImpressaoNF();
    for (const char* evento : {"cliente", "fatura_insert", "cliente_cad", "house", "invoice_insert"})
        EnviaIntegracao(S(evento));
    EXPECT_EQ(count(conn(), S("S_Numero")), 0);
    EXPECT_EQ(ts.messages().count(), 1);
}

} // namespace

// The road waybill of a trucking house: the row created once from the house,
// its master, goods, driver and vehicles; the ticks taken from the charge
// row; the calculation on the screen and its compare dialog; the edit
// buttons, the freight side and the parties; the numbering from a "CTRC"
// series and the observations of a numbered waybill; on both engines.
#include "support/CallRecorders.h"
#include "support/Fault.h"
#include "support/TestSession.h"

#include "billing/NFParametro.h"
#include "billing/U_NF_ParametroProcura.h"
#include "data/U_DM_Fin.h"
#include "data/U_DM_Serv.h"
#include "lookups/U_ChamaClientePre.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "calendar/U_Calendario.h"
#include "registrations/RegistrationScreens.h"
#include "registrations/U_Cliente.h"
#include "registrations/U_ClientePre.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_CTRC_Altera.h"
#include "trucking/U_TruckConheNac.h"
#include "trucking/U_TruckConheNacObs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"

#include <QCheckBox>

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The server clock is pinned to this day at 09:15, so dates the screen fills in by itself can be
// compared exactly; the numbering question prints it as 06/05/2026.
const QDate kDiaConhe(2026, 5, 6);

// Shared fixture. The seed rows feed a waybill opened through tela(); a check then reads either
// the live dataset with row(), which shows unsaved edits while the screen is up, or the stored row
// with coluna(), which sees them once they are saved. GoogleTest builds a new fixture object for
// each test, so the session, its messages and its screen scripts start afresh.
class TruckConheNacTest : public ::testing::Test {
protected:
    // The expected texts and amounts throughout the tests are worked out from these rows. Changing
    // a value here moves results in several tests at once, so a test needing another value updates
    // the row itself.
    void SetUp() override
    {
        // The session is logged in before the first insert because exec() goes through the
        // connection that the session owns.
        ts.loginStores();
        ts.fixClock(QDateTime(kDiaConhe, QTime(9, 15, 0)));
        // This user name is what the stamp checks look for in Tchn_Usuario after a save or a
        // numbering.
        ts.session().constantes().ENome = u"MARIA"_s;
        ts.session().constantes().ECidade = u"SANTOS"_s;
        exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Fanta, Cl_Nome, Cl_End, Cl_Cid, Cl_Est, Cl_CGC, Cl_Inscricao) "
             "VALUES (5, 'CLIENTE', 'CLIENTE SA', 'RUA A 1', 'SAO PAULO', 'SP', '11222333000181', 'ISENTO')"_s);
        // Master 7 has its ports and a "CTRC" series at its origin; master 8 has neither.
        exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster, Mat_OriPortoCod, Mat_OriPortoNome, "
             "Mat_OriTermNome, Mat_TipoExpImp) VALUES (7, '26/00007', 3, 'SANTOS', 'T1', 'imp')"_s);
        // Port 4 does match a series below, but one of kind "NF", and the trip type is neither
        // import nor anything else the screen turns into a text. House 12 hangs on this master to
        // show the fallbacks.
        exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster, Mat_OriPortoCod, Mat_TipoExpImp) "
             "VALUES (8, '26/00008', 4, 'xyz')"_s);
        // Series 1 shares port 3 with master 7, and its NFP_NatOper becomes the service text of
        // the waybill for house 10.
        exec(u"INSERT INTO NFParametro (NFP_Codigo, NFP_PortoCod, NFP_FactCobr, NFP_NatOper) "
             "VALUES (1, 3, 'CTRC', 'PRESTACAO DE SERVICO')"_s);
        // Being "NF" and not "CTRC", this series must be ignored twice over: when the service text
        // is chosen for house 12, and when the series to number from are counted.
        exec(u"INSERT INTO NFParametro (NFP_Codigo, NFP_PortoCod, NFP_FactCobr, NFP_NatOper) "
             "VALUES (2, 4, 'NF', 'OUTRA SERIE')"_s);
        exec(u"INSERT INTO S_TruckDestino (Det_Codigo, Det_CodMaster, Det_PortoDesNome, Det_TermDesNome) "
             "VALUES (4, 7, 'CAMPINAS', 'VIRACOPOS')"_s);
        exec(u"INSERT INTO S_Motorista (Mot_Codigo, Mot_Nome, Mot_RG, Mot_CNH) VALUES (6, 'JOAO', '123', '999')"_s);
        exec(u"INSERT INTO S_TruckVeiculo (Tve_Codigo, Tve_CodMaster, Tve_Descricao, Tve_Placa) "
             "VALUES (1, 7, 'CAVALO', 'ABC1234')"_s);
        // With no plate, this vehicle must print as "[CARRETA]", without the slash seen in
        // "[CAVALO/ABC1234]".
        exec(u"INSERT INTO S_TruckVeiculo (Tve_Codigo, Tve_CodMaster, Tve_Descricao) VALUES (2, 7, 'CARRETA')"_s);
        // House 10 of master 7 with everything; 11 of master 7 with goods in two
        // currencies; 12 of master 8 with nothing but a client.
        exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_CodMaster, Sv_Referencia, Sv_ClienteCod, "
             "Sv_ClienteRef, Sv_CodDestino, Sv_MotoCod, Sv_CodVei_1, Sv_CodVei_2) "
             "VALUES (10, 'truck', 7, 'REF-10', 5, 'PO-77', 4, 6, 1, 2)"_s);
        exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_CodMaster, Sv_Referencia) "
             "VALUES (11, 'truck', 7, 'REF-11')"_s);
        exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_CodMaster, Sv_Referencia, Sv_ClienteCod) "
             "VALUES (12, 'truck', 8, 'REF-12', 5)"_s);
        // Plain values for one goods row. A null `fatura` and a `moeda` of 0 are bound as SQL
        // NULL, while a `cif` of 0 is stored as a real zero.
        struct Item {
            int codigo, house;
            const char* fatura;
            double cif;
            int moeda;
            double peso;
            int volume;
            const char* especie;
        };
        // House 10 adds up to 1.5 + 2.0 + 0.5 = 4.0 in weight and 2 + 3 + 1 = 6 volumes. Its
        // second item carries currency 2 with value 0, which must not count as a second currency
        // beside the 20000 in currency 1. House 11 has real amounts in both, 100 and 200. One
        // parameter fills invoice and import document, another fills kind and marks, so those
        // column pairs give equal texts.
        for (const Item& i : {Item{1, 10, "A", 20000, 1, 1.5, 2, "CX"}, Item{2, 10, nullptr, 0, 2, 2.0, 3, "PL"},
                              Item{3, 10, "C", 0, 0, 0.5, 1, "CX"}, Item{4, 11, "X", 100, 1, 10, 1, "CX"},
                              Item{5, 11, "Y", 200, 2, 20, 2, "SC"}})
            exec(u"INSERT INTO S_TruckItens (Itt_Codigo, Itt_CodHouse, Itt_Item, Itt_Fatura, Itt_NrDI, Itt_ValorCIF, "
                 "Itt_MoedaCIF, Itt_PesoBruto, Itt_Volume, Itt_Especie, Itt_MarcasNr) "
                 "VALUES (:c, :h, :c, :f, :f, :v, :m, :p, :vol, :e, :e)"_s,
                 {{u"c"_s, i.codigo}, {u"h"_s, i.house},
                  {u"f"_s, i.fatura ? QVariant(QString::fromLatin1(i.fatura)) : QVariant()}, {u"v"_s, i.cif},
                  {u"m"_s, i.moeda ? QVariant(i.moeda) : QVariant()}, {u"p"_s, i.peso}, {u"vol"_s, i.volume},
                  {u"e"_s, QString::fromLatin1(i.especie)}});
        // Slot 2 has a name and no value; slot 5 has neither.
        for (int house : {10, 11, 12})
            exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx1Nome, Adc_Tx1VlrOri, Adc_Tx1Md, "
                 "Adc_Tx2Nome, Adc_Tx2VlrOri, Adc_Tx3Nome, Adc_Tx3VlrOri, Adc_Tx3Md, Adc_Tx4Nome, Adc_Tx4VlrOri, "
                 "Adc_Tx4Md, Adc_AdValoremPorc) VALUES (:h, :h, 'FRETE', 1000, 1, 'TAXA ZERO', 0, 'PEDAGIO', 50, 1, "
                 "'ARMAZEM', 120, 2, 0.3)"_s,
                 {{u"h"_s, house}});
    }

    void exec(const QString& sql, const db::ParamList& params = {}) { conn().exec(sql, params); }
    db::Connection& conn() { return ts.session().connection(); }
    // The dataset the open waybill edits. It is useful inside a tela() step; once the screen
    // object is gone the query is closed, and coluna() has to be used instead.
    db::Query& row() { return ts.session().truck().qyTrHoNac; }
    QVariant valor(const QString& sql) { return conn().scalar(sql); }
    // Reads the stored row, so edits still pending in the dataset are not seen. The column name is
    // pasted into the SQL because a name cannot be a bound parameter.
    QVariant coluna(int house, const QString& col)
    {
        return valor(u"SELECT "_s + col + u" FROM S_TruckConheHouNac WHERE Tchn_CodHouse = "_s + QString::number(house));
    }

    // Opens the waybill of `house` as its caller does and runs `passo` on it.
    void tela(int house, const std::function<void(TF_TruckConheNac&)>& passo = {})
    {
        // The waybill works from the current rows of the session's service and master queries, so
        // both are positioned before the form is built.
        db::Query& s = ts.session().serv().qyServ;
        s.close();
        s.SQL = QStringList{u"SELECT * from S_Servico"_s, u"where Sv_Codigo = :pp1"_s};
        s.paramByName(u"pp1"_s).setAsInteger(house);
        s.open();
        // The master's key comes out of the service row just read, which is why the service query
        // has to be open first.
        db::Query& m = ts.session().truck().qyMaster;
        m.close();
        m.SQL = QStringList{u"SELECT * from S_TruckMaster"_s, u"where Mat_Codigo = :pp1"_s};
        m.paramByName(u"pp1"_s).setAsInteger(s.fieldByName(u"Sv_CodMaster"_s).asInteger());
        m.open();
        // Proves that the scripted step ran. Without this flag, a screen that failed to open would
        // skip the checks inside `passo` and the test would pass having tested nothing.
        bool rodou = false;
        // Registered ahead of showModal, since that call does not return until the screen is
        // finished and the step must already be waiting for it.
        ts.screens().add<TF_TruckConheNac>([&](TF_TruckConheNac& f) {
            rodou = true;
            if (passo)
                passo(f);
            return 0;
        });
        // Declared before the form so that it is destroyed after it: C++ destroys locals in
        // reverse order, and the child leaves its parent first instead of being deleted by it.
        QWidget dono;
        TF_TruckConheNac f(&dono);
        ui::showModal(f);
        EXPECT_TRUE(rodou);
    }

    // Texts in the order shown since the last clear. Tests compare the full list, which also
    // catches a question asked too often or in the wrong order.
    QStringList mensagens()
    {
        QStringList t;
        for (const auto& m : ts.messages().shown())
            t << m.text;
        return t;
    }

    testsupport::TestSession ts;
};

TEST_F(TruckConheNacTest, OpeningTwiceCreatesOneRowFilledFromTheHouse)
{
    // The first opening inserts the waybill; the second has to find it by its house. A count of 1
    // afterwards rules out a duplicate.
    tela(10);
    tela(10);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_TruckConheHouNac"_s).toInt(), 1);
    // The screen closes the waybill query when it goes.
    EXPECT_FALSE(row().active());
    // Compared as text, so numbers and strings share one table. Two joins deserve notice: the
    // missing invoice of the second item keeps its place in "A//C", and "CX/PL/CX" repeats a kind
    // instead of merging equal ones.
    const std::pair<const char*, QVariant> esperado[] = {
        {"Tchn_Emp_Cod", 5},
        {"Tchn_Emp_Nome", u"CLIENTE SA"_s},
        {"Tchn_Emp_Ende", u"RUA A 1"_s},
        {"Tchn_Emp_Cidade", u"SAO PAULO"_s},
        {"Tchn_Emp_Estado", u"SP"_s},
        {"Tchn_Emp_CNPJ", u"11222333000181"_s},
        {"Tchn_Emp_Inscr", u"ISENTO"_s},
        {"Tchn_C_Prestacao", u"PRESTACAO DE SERVICO"_s},
        {"Tchn_C_Codigo", u"5353"_s},
        {"Tchn_C_Cidade", u"SANTOS"_s},
        {"Tchn_C_Natureza", u"IMPORTACAO"_s},
        {"Tchn_C_REF", u"REF-10"_s},
        {"Tchn_C_Obs1", u"PO-77"_s},
        {"Tchn_C_NF", u"A//C"_s},
        {"Tchn_C_DI", u"A//C"_s},
        {"Tchn_C_Coleta", u"SANTOS / T1"_s},
        {"Tchn_C_Entrega", u"CAMPINAS / VIRACOPOS"_s},
        {"Tchn_C_Moto1", u"JOAO/RG 123/CNH 999"_s},
        {"Tchn_C_Veiculo1", u"[CAVALO/ABC1234][CARRETA]"_s},
        {"Tchn_C_Especie", u"CX/PL/CX"_s},
        {"Tchn_C_Volume", 6},
        {"Tchn_CTRC_Nr", 0},
    };
    // The column name is streamed after each check because the loop would otherwise report a
    // mismatch without saying which field it was.
    for (const auto& [col, v] : esperado)
        EXPECT_EQ(coluna(10, QLatin1String(col)).toString(), v.toString()) << col;
    // Nothing ticked: the freight by weight, the ad valorem and the total only.
    const std::pair<const char*, double> valores[] = {
        {"Tchn_C_Aliquota", 12.0}, {"Tchn_C_Valor", 20000.0}, {"Tchn_C_Kls", 4.0},     {"Tchn_C_FretePeso", 1000.0},
        {"Tchn_C_FreteValor", 60.0}, {"Tchn_C_ICMS", 0.0},    {"Tchn_C_BaseCalc", 0.0}, {"Tchn_C_Outros", 0.0},
        {"Tchn_C_Total", 1060.0}};
    // Ad valorem is 20000 x 0.3 / 100 = 60, and the total is 1000 + 60 = 1060. The toll of 50 and
    // the storage of 120 stay out because their slots are not ticked.
    for (const auto& [col, v] : valores)
        EXPECT_DOUBLE_EQ(coluna(10, QLatin1String(col)).toDouble(), v) << col;
    // An unticked toll is left NULL, unlike ICMS, base and others, which are stored as 0.
    EXPECT_TRUE(coluna(10, u"Tchn_C_Pedagio"_s).isNull());
    for (int n = 1; n <= 14; ++n)
        EXPECT_FALSE(coluna(10, u"Tchn_CTRC_Tx%1"_s.arg(n)).toBool());
}

TEST_F(TruckConheNacTest, AHouseWithoutSeriesPortsOrTripTypeKeepsTheDefaults)
{
    // House 12 has a client but no destination, driver, vehicles or goods, and its master has no
    // port name. Opening must still succeed and create the row.
    tela(12);
    EXPECT_EQ(coluna(12, u"Tchn_C_Prestacao"_s).toString(), u"TRANSP. P/EMP. COML."_s);
    // An empty text is accepted as well as NULL here, since toString() gives an empty string for
    // both; the test fixes that nothing is printed, not how the blank is stored.
    for (const char* vazio : {"Tchn_C_Natureza", "Tchn_C_Coleta", "Tchn_C_Entrega", "Tchn_C_Moto1", "Tchn_C_Veiculo1",
                              "Tchn_C_NF"})
        EXPECT_TRUE(coluna(12, QLatin1String(vazio)).toString().isEmpty()) << vazio;
}

TEST_F(TruckConheNacTest, GoodsInTwoCurrenciesLeaveTheValueEmptyAndYellowAndSumTheRest)
{
    // The colour is checked on the opening that creates the row, because that is when the goods
    // are summed and the clash of currencies is noticed.
    tela(11, [](TF_TruckConheNac& f) {
        EXPECT_EQ(f.DBE_C_Valor->palette().color(QPalette::Base), QColor(Qt::yellow));
    });
    // NULL, not 300: adding 100 in one currency to 200 in another would give a meaningless amount.
    // Weight (10 + 20) and volumes (1 + 2) have no currency and are summed as usual.
    EXPECT_TRUE(coluna(11, u"Tchn_C_Valor"_s).isNull());
    EXPECT_DOUBLE_EQ(coluna(11, u"Tchn_C_Kls"_s).toDouble(), 30.0);
    EXPECT_EQ(coluna(11, u"Tchn_C_Volume"_s).toInt(), 3);
    EXPECT_EQ(coluna(11, u"Tchn_C_Especie"_s).toString(), u"CX/SC"_s);
    EXPECT_EQ(coluna(11, u"Tchn_C_Marcas"_s).toString(), u"CX/SC"_s);
    // Ad valorem on an empty value is 0.
    EXPECT_DOUBLE_EQ(coluna(11, u"Tchn_C_FreteValor"_s).toDouble(), 0.0);
    // Reopened, the field has the normal colour again.
    tela(11, [](TF_TruckConheNac& f) {
        EXPECT_NE(f.DBE_C_Valor->palette().color(QPalette::Base), QColor(Qt::yellow));
    });
}

TEST_F(TruckConheNacTest, TicksAreLabelledAndEnabledFromTheChargeRow)
{
    tela(10, [](TF_TruckConheNac& f) {
        // Slot number, label and whether it can be ticked. A slot needs an amount other than zero
        // to be enabled: slot 2 keeps its label with value 0 yet stays disabled, and slot 5 has no
        // label at all.
        const std::tuple<int, const char*, bool> casos[] = {
            {1, "FRETE", true}, {2, "TAXA ZERO", false}, {3, "PEDAGIO", true}, {4, "ARMAZEM", true}, {5, "", false}};
        for (const auto& [n, nome, ativo] : casos) {
            EXPECT_EQ(f.DBCB_Tx[n - 1]->text(), QString::fromLatin1(nome)) << n;
            EXPECT_EQ(f.DBCB_Tx[n - 1]->isEnabled(), ativo) << n;
        }
        // A named slot of value 0 does not stay ticked through a calculation.
        f.SB_EditClick();
        // Qt ignores click() on a disabled button, so the box is enabled by force to reach the
        // state under test: a tick on a charge worth nothing. The calculation must then both
        // untick it and disable it again.
        f.DBCB_Tx[1]->setEnabled(true);
        f.DBCB_Tx[1]->click();
        f.SB_CalcularClick();
        EXPECT_FALSE(f.DBCB_Tx[1]->isChecked());
        EXPECT_FALSE(f.DBCB_Tx[1]->isEnabled());
    });
}

TEST_F(TruckConheNacTest, CalcularOnTheTickedCharges)
{
    // One round of the calculation. The two rounds differ in the currency of slot 4 alone and
    // expect the same amounts: differing currencies bring a message, but the figures are still
    // added as they stand, with no conversion.
    struct Caso {
        int moedaSlot4;
        bool moedas; // "Moedas diferentes." expected
        double base, icms, outros, total;
    };
    // The worked example: slots 1, 3, 4 ticked, rate 12, CIF 20000 at 0.3 %.
    for (const Caso& c : {Caso{0, false, 1329.55, 159.55, 279.55, 1389.55}, Caso{2, true, 1329.55, 159.55, 279.55, 1389.55}}) {
        // Currency 0 in the first round shows that an unset currency does not clash with currency
        // 1; only the 2 of the second round does. The update has no filter and so touches the
        // charge rows of the three houses.
        exec(u"UPDATE S_Adicional SET Adc_Tx4Md = :m"_s, {{u"m"_s, c.moedaSlot4}});
        // Each case ticks from a row with nothing ticked.
        exec(u"UPDATE S_TruckConheHouNac SET Tchn_CTRC_Tx1 = :f, Tchn_CTRC_Tx3 = :f, Tchn_CTRC_Tx4 = :f"_s,
             {{u"f"_s, false}});
        // Messages of the previous round are dropped, otherwise the count of "Moedas diferentes."
        // would carry over.
        ts.messages().clear();
        // Ticked charges are 1000 + 50 + 120 = 1170. At rate 12 the base is 1170 / 0.88 = 1329.55
        // and the tax is 1329.55 x 0.12 = 159.55. Others is 120 + 159.55 = 279.55. The total is
        // freight 1000, ad valorem 60, toll 50 and others 279.55, which makes 1389.55.
        tela(10, [&](TF_TruckConheNac& f) {
            EXPECT_FALSE(f.SB_Calcular->isEnabled());
            f.SB_EditClick();
            EXPECT_TRUE(f.SB_Calcular->isEnabled());
            // click() toggles, so these ticks are right only from an unticked row. The first round
            // saves its ticks, and without the reset above the second round would clear them.
            for (int n : {1, 3, 4})
                f.DBCB_Tx[n - 1]->click();
            f.SB_CalcularClick();
            const QStringList m = mensagens();
            EXPECT_EQ(m.count(u"Moedas diferentes."_s), c.moedas ? 1 : 0) << m.join(u"|"_s).toStdString();
            EXPECT_EQ(f.MsgMoedas.isEmpty(), !c.moedas);
            const std::pair<const char*, double> valores[] = {
                {"Tchn_C_BaseCalc", c.base}, {"Tchn_C_ICMS", c.icms},     {"Tchn_C_Outros", c.outros},
                {"Tchn_C_Total", c.total},   {"Tchn_C_Pedagio", 50.0},    {"Tchn_C_FretePeso", 1000.0},
                {"Tchn_C_FreteValor", 60.0}};
            // Read from the dataset before "Gravar", so this checks the calculation itself; the
            // stored total is checked separately once the screen has closed.
            for (const auto& [col, v] : valores)
                EXPECT_NEAR(row().fieldByName(QLatin1String(col)).asFloat(), v, 0.001) << col;
            f.SB_GravaClick();
        });
        EXPECT_NEAR(coluna(10, u"Tchn_C_Total"_s).toDouble(), c.total, 0.001);
    }
}

TEST_F(TruckConheNacTest, ARateOfAHundredIsRefusedAndNothingIsCalculated)
{
    tela(10, [&](TF_TruckConheNac& f) {
        f.SB_EditClick();
        f.DBCB_Tx[0]->click();
        // The base is the charges divided by (1 - rate / 100), which at 100 would be a division by
        // zero. The rate is put straight into the field to reach that limit.
        row().fieldByName(u"Tchn_C_Aliquota"_s).setAsFloat(100.0);
        ts.messages().clear();
        f.SB_CalcularClick();
        // ASSERT stops the step here if the list is empty, because back() on an empty list is
        // undefined. It leaves just the lambda; the rest of the test goes on.
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().shown().back().text, u"Alíquota do ICMS deve ser menor que 100."_s);
        // The 0 and the 1060 are the amounts from the row's creation, so the refusal comes before
        // any result is written, although slot 1 is ticked.
        EXPECT_DOUBLE_EQ(row().fieldByName(u"Tchn_C_ICMS"_s).asFloat(), 0.0);
        EXPECT_DOUBLE_EQ(row().fieldByName(u"Tchn_C_Total"_s).asFloat(), 1060.0);
    });
}

TEST_F(TruckConheNacTest, CalcularWhileBrowsingIsRefused)
{
    tela(10, [&](TF_TruckConheNac& f) {
        ts.messages().clear();
        // The handler is called directly because its button is disabled while browsing. The mode
        // check inside the handler is thus tested on its own, independent of the button state.
        f.SB_CalcularClick();
        EXPECT_EQ(mensagens(), QStringList{u"Tabela no modo Visualizar."_s});
    });
}

TEST_F(TruckConheNacTest, EditarSetsTheServerDateOnlyWhenEmpty)
{
    // Creates the row first: the updates below would otherwise match nothing, and the date cases
    // would not be set up.
    tela(10);
    // An invalid QDate stands for NULL and must become the server's day; a date already present, 2
    // January 2026, must survive.
    for (const auto& [antes, depois] : {std::pair{QDate(), kDiaConhe}, std::pair{QDate(2026, 1, 2), QDate(2026, 1, 2)}}) {
        exec(u"UPDATE S_TruckConheHouNac SET Tchn_C_Data = :d"_s, {{u"d"_s, antes.isValid() ? QVariant(antes) : QVariant()}});
        // `depois` is copied by an init-capture because structured bindings could not be captured
        // directly before C++20.
        tela(10, [&, depois = depois](TF_TruckConheNac& f) {
            f.SB_EditClick();
            EXPECT_EQ(row().fieldByName(u"Tchn_C_Data"_s).asDate(), depois);
            EXPECT_FALSE(f.SB_Edit->isEnabled());
            EXPECT_TRUE(f.SB_Grava->isEnabled());
            EXPECT_EQ(f.StatusPanel[1]->text(), u"Editar"_s);
            f.SB_GravaClick();
            EXPECT_TRUE(f.SB_Edit->isEnabled());
            EXPECT_EQ(f.StatusPanel[1]->text(), u"Visualizar"_s);
        });
        EXPECT_EQ(coluna(10, u"Tchn_C_Data"_s).toDate(), depois);
        // The stamp comes with the save in both cases, whether or not the date was filled in.
        EXPECT_EQ(coluna(10, u"Tchn_Usuario"_s).toString(), u"MARIA"_s);
    }
}

TEST_F(TruckConheNacTest, EditarOnANumberedWaybillLeavesItBrowsing)
{
    tela(10);
    exec(u"UPDATE S_TruckConheHouNac SET Tchn_CTRC_Nr = 5"_s);
    tela(10, [&](TF_TruckConheNac& f) {
        // A waybill with a number does not enter edit from this button; it goes to the
        // observations dialog instead, as a later test shows. The row therefore stays in Browse
        // and the calculation stays disabled.
        f.SB_EditClick();
        EXPECT_EQ(row().state(), db::DsState::Browse);
        EXPECT_TRUE(f.SB_Edit->isEnabled());
        EXPECT_FALSE(f.SB_Calcular->isEnabled());
    });
    // The date remains NULL, which shows that the refusal comes before the server date would be
    // filled in.
    EXPECT_TRUE(coluna(10, u"Tchn_C_Data"_s).isNull());
}

TEST_F(TruckConheNacTest, TheRequestTimesTakeHoursAndMinutes)
{
    tela(10, [&](TF_TruckConheNac& f) {
        f.SB_EditClick();
        auto* hora = f.findChild<ui::DBEdit*>(u"DBE_Col_Hora"_s);
        ASSERT_NE(hora, nullptr);
        // setText() does not emit editingFinished in Qt, so the signal is raised by hand on the
        // next line, as leaving the field would do. Without it the typed time would not be handed
        // on to the row.
        hora->setText(u"08:45"_s);
        emit hora->editingFinished();
        f.SB_GravaClick();
        EXPECT_EQ(hora->text(), u"08:45"_s);
    });
    // The column is read as a date with time and only the time part is compared, so the test
    // leaves open which day is stored beside 08:45.
    EXPECT_EQ(coluna(10, u"Tchn_Col_Hora"_s).toDateTime().time(), QTime(8, 45));
}

TEST_F(TruckConheNacTest, PagoAndAPagarExcludeEachOther)
{
    tela(10, [&](TF_TruckConheNac& f) {
        f.SB_EditClick();
        // "A pagar" is ticked first so that the click on "pago" has something to clear. The third
        // click then tests the opposite direction, since each box must release the other.
        f.DBCB_APG->click();
        f.DBCB_PG->click();
        EXPECT_TRUE(row().fieldByName(u"Tchn_Frete_PG"_s).asBoolean());
        EXPECT_FALSE(row().fieldByName(u"Tchn_Frete_APG"_s).asBoolean());
        f.DBCB_APG->click();
        EXPECT_FALSE(row().fieldByName(u"Tchn_Frete_PG"_s).asBoolean());
        // The edit is abandoned so that the screen does not close with a pending change.
        f.SB_CancelaClick();
    });
}

TEST_F(TruckConheNacTest, PartiesAreChosenAndClearedOnlyInEdit)
{
    tela(10, [&](TF_TruckConheNac& f) {
        ts.messages().clear();
        // Both a choice and a clearing are tried while browsing. Two equal messages and the
        // company code still at 5 show that neither got past the mode check.
        f.SB_RemetenteClick();
        f.SB_CancEmpresaClick();
        EXPECT_EQ(mensagens(), (QStringList{u"Tabela no modo Visualizar."_s, u"Tabela no modo Visualizar."_s}));
        EXPECT_EQ(row().fieldByName(u"Tchn_Emp_Cod"_s).asInteger(), 5);

        f.SB_EditClick();
        // The lookup is scripted only now: the refused attempt above must not open it. The text
        // typed is the client's Cl_Fanta, and confirming with it has to bring the full data of
        // client 5 into the sender's fields.
        ts.screens().add<TF_ChamaClientePre>([](TF_ChamaClientePre& c) -> int {
            EXPECT_EQ(c.windowTitle(), u"Remetente"_s);
            c.Edit1->setText(u"CLIENTE"_s);
            c.SB_OKClick();
            return 1;
        });
        f.SB_RemetenteClick();
        EXPECT_EQ(row().fieldByName(u"Tchn_Rem_Cod"_s).asInteger(), 5);
        EXPECT_EQ(row().fieldByName(u"Tchn_Rem_Inscr"_s).asString(), u"ISENTO"_s);
        f.SB_CancEmpresaClick();
        // Clearing a party leaves NULL in its code, not 0, and takes the name with it, so the
        // waybill does not keep a name without a code.
        EXPECT_TRUE(row().fieldByName(u"Tchn_Emp_Cod"_s).isNull());
        EXPECT_TRUE(row().fieldByName(u"Tchn_Emp_Nome"_s).isNull());
        f.SB_GravaClick();
    });
    EXPECT_EQ(coluna(10, u"Tchn_Rem_Nome"_s).toString(), u"CLIENTE SA"_s);
    EXPECT_TRUE(coluna(10, u"Tchn_Emp_Nome"_s).isNull());
}

TEST_F(TruckConheNacTest, OpeningAPartysRegistrationNeedsTheParty)
{
    tela(10, [&](TF_TruckConheNac& f) {
        // A new waybill has its company filled from the house's client but no sender, recipient or
        // consignee. Those three must answer with their own message instead of opening a
        // registration.
        const std::pair<void (TF_TruckConheNac::*)(), const char*> vazias[] = {
            {&TF_TruckConheNac::SB_AbreRemetenteClick, "Necessário Remetente"},
            {&TF_TruckConheNac::SB_AbreDestinatarioClick, "Necessário Destinatário"},
            {&TF_TruckConheNac::SB_AbreConsignatarioClick, "Necessário Consignatário"}};
        for (const auto& [clique, texto] : vazias) {
            ts.messages().clear();
            (f.*clique)();
            EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(texto)});
        }
        int aberto = 0;
        ts.screens().add<TF_Cliente>([&](TF_Cliente&) -> int {
            // The client is read while the registration is up, to prove it was opened on the
            // party's own record, 5, and not merely opened.
            aberto = ts.session().cad1().qyCliente.fieldByName(u"Cl_Codigo"_s).asInteger();
            return 0;
        });
        f.SB_AbreEmpresaClick();
        EXPECT_EQ(aberto, 5);
    });
}

TEST_F(TruckConheNacTest, TextsFollowTheLanguage)
{
    const std::tuple<const char*, const char*, const char*> casos[] = {
        {"1", "Empr/Redespacho", "Local   COLETA"},
        {"2", "Cia/Redispatch", "Local   COLLECTION"},
        {"3", "Empr/Reexpedición", "Lugar   RETIRO"}};
    for (const auto& [idioma, redespacho, coleta] : casos) {
        // Set before the form is built, since the captions are compared on a fresh screen for each
        // language. Tr() in the checks below then runs under the same language as the screen.
        ts.session().constantes().EdTraducao = QString::fromLatin1(idioma);
        tela(10, [&](TF_TruckConheNac& f) {
            EXPECT_EQ(f.SB_Redespacho->text(), QString::fromUtf8(redespacho));
            EXPECT_EQ(f.L_Cole->text(), QString::fromUtf8(coleta));
            EXPECT_TRUE(f.SB_Redespacho->toolTip().endsWith(QString::fromUtf8(redespacho)));
            EXPECT_EQ(f.SB_AbreEmpresa->toolTip(), Tr(u"Abre Cadastro / Arquivo"_s) + u" "_s + QString::fromUtf8(redespacho));
            EXPECT_EQ(f.L_CNPJ[3]->text(), ts.session().constantes().EdLoc_CNPJ);
            EXPECT_EQ(f.L_Cidade[0]->text(), ts.session().constantes().EdLocCidade);
        });
    }
}

TEST_F(TruckConheNacTest, TheClientAndCalendarButtonsOpenTheirScreens)
{
    registraCadastros();
    // Starts as "?" so that the empty text expected at the end can come only from the script
    // having run and read the field.
    QString financeiro = u"?"_s;
    tela(10, [&](TF_TruckConheNac& f) {
        ts.screens().add<TF_ClientePre>([&](TF_ClientePre& p) {
            financeiro = p.EdFinan->text();
            return 0;
        });
        ts.screens().add<TF_Calendario>([](TF_Calendario&) { return 0; });
        // click() on the button, not a call to a handler, so the signal connection is tested too.
        // The list of opened screens then confirms the order, with the waybill itself first.
        f.SB_ArqCliente->click();
        f.SpeedButton1->click();
    });
    EXPECT_TRUE(financeiro.isEmpty());
    EXPECT_EQ(ts.screens().opened(), (QStringList{u"F_TruckConheNac"_s, u"F_ClientePre"_s, u"F_Calendario"_s}));
}

} // namespace

namespace {

// ---- numbering from the "CTRC" series ----

class CTRCNumeroTest : public TruckConheNacTest {
protected:
    // Adds what numbering needs to the base data: a last number of 41 and a branch name for the
    // messages. The waybill of house 10 is created here because the tests update and read its row.
    void SetUp() override
    {
        TruckConheNacTest::SetUp();
        exec(u"UPDATE NFParametro SET NFP_PortoNome = 'SANTOS', NFP_NumNF = 41 WHERE NFP_Codigo = 1"_s);
        // The recorder is reached through a free function and not through the fixture, so calls
        // left by an earlier test are cleared.
        nfparametro::recorder().clear();
        tela(10);
        // Messages and opened screens from creating the row are dropped, so the lists compared in
        // the tests hold the numbering alone.
        ts.messages().clear();
        ts.screens().clear();
    }
    QVariant serie(const char* col, int codigo = 1)
    {
        return valor(u"SELECT "_s + QLatin1String(col) + u" FROM NFParametro WHERE NFP_Codigo = "_s
                     + QString::number(codigo));
    }
    // The number button on the waybill of house 10; `lista` answers the
    // series pick list when one opens.
    void numera(const std::function<void(TF_TruckConheNac&)>& depois = {}, const ui::ModalScript::Step& lista = {})
    {
        tela(10, [&](TF_TruckConheNac& f) {
            if (lista)
                ts.screens().add(lista);
            // As the button runs it: a write refused ends it quietly.
            ui::runGuarded([&] { f.SB_NumeroClick(); });
            // Checked after each run, whether it numbered, was refused, was answered No or failed
            // on the write: the series query must not be left open for the next attempt.
            EXPECT_FALSE(ts.session().fin().qyNFPar.active());
            if (depois)
                depois(f);
        });
    }
};

TEST_F(CTRCNumeroTest, OneSeriesAtFortyOneGivesFortyTwoWithTheServersDate)
{
    // After numbering, both buttons go dead on the same open screen, so the waybill cannot be
    // numbered a second time or put in edit from there.
    numera([](TF_TruckConheNac& f) {
        EXPECT_FALSE(f.SB_Numero->isEnabled());
        EXPECT_FALSE(f.SB_Edit->isEnabled());
    });
    // The number offered is the stored 41 plus 1. With no answer queued, both questions go through
    // as confirmed.
    EXPECT_EQ(mensagens(), (QStringList{u"Confirma Finalizar ?"_s, u"SANTOS - Confirma C.T.R.C. Nr.: 42  em 06/05/2026"_s}));
    // One "CTRC" series needs no choice, so the pick list is not asked for, even though the "NF"
    // series is in the same table.
    EXPECT_TRUE(nfparametro::recorder().calls().empty());
    // The series keeps the last number given out, equal to the one on the waybill, and its lock is
    // empty again once the numbering is done.
    EXPECT_EQ(serie("NFP_NumNF").toInt(), 42);
    EXPECT_TRUE(serie("NFP_Lock").toString().isEmpty());
    EXPECT_EQ(coluna(10, u"Tchn_CTRC_Nr"_s).toInt(), 42);
    EXPECT_EQ(coluna(10, u"Tchn_C_Data"_s).toDate(), kDiaConhe);
    // The number carries the stamp of who gave it, so no older copy of the
    // waybill is saved over it.
    EXPECT_EQ(coluna(10, u"Tchn_Usuario"_s).toString(), u"MARIA"_s);
    EXPECT_EQ(coluna(10, u"Tchn_UsuData"_s).toDate(), kDiaConhe);
}

TEST_F(CTRCNumeroTest, AnsweringNoChangesNothingAndLeavesTheSeriesFree)
{
    // No to "Confirma Finalizar ?", then Yes to it and No to the number.
    for (const QList<int>& respostas : {QList<int>{ui::mrNo}, QList<int>{ui::mrYes, ui::mrNo}}) {
        // Runs twice on the same row: since a No leaves everything as it was, the second round
        // starts from 41 again without any reset.
        ts.messages().clear();
        for (int r : respostas)
            ts.messages().answer(r);
        numera([](TF_TruckConheNac& f) { EXPECT_TRUE(f.SB_Numero->isEnabled()); });
        // The count shows where the dialogue stopped: one message after a No to the first
        // question, two after a No to the second.
        EXPECT_EQ(ts.messages().count(), respostas.size());
        EXPECT_EQ(serie("NFP_NumNF").toInt(), 41);
        // In the second round the user gives up after the number has been shown, and the lock must
        // be free then too, or others would find the series held.
        EXPECT_TRUE(serie("NFP_Lock").toString().isEmpty());
        EXPECT_EQ(coluna(10, u"Tchn_CTRC_Nr"_s).toInt(), 0);
    }
}

TEST_F(CTRCNumeroTest, TwoSeriesOpenThePickListAndTheChosenBranchIsNamed)
{
    exec(u"INSERT INTO NFParametro (NFP_Codigo, NFP_PortoCod, NFP_PortoNome, NFP_FactCobr, NFP_NumNF) "
         "VALUES (3, 5, 'CAMPINAS', 'CTRC', 7)"_s);
    // The list hands nothing back but its result: the choice is the row left current in the shared
    // query, which is why the script only moves the cursor and returns 1. Campinas is at port 5
    // while the master is at port 3, so the choice is not tied to the master's port.
    numera({}, [&](QWidget&) {
        db::Query& q = ts.session().fin().qyNFPar;
        EXPECT_TRUE(q.active());
        EXPECT_TRUE(q.locate(u"NFP_PortoNome"_s, {u"CAMPINAS"_s}));
        return 1;
    });
    // ASSERT, because the next two lines index the first call and would read past the end if none
    // was recorded.
    ASSERT_EQ(nfparametro::recorder().calls().size(), 1u);
    EXPECT_EQ(nfparametro::recorder().calls()[0].caption, u"Parametros - Filial  C.T.R.C."_s);
    EXPECT_EQ(nfparametro::recorder().calls()[0].series, &ts.session().fin().qyNFPar);
    EXPECT_EQ(mensagens().value(1), u"CAMPINAS - Confirma C.T.R.C. Nr.: 8  em 06/05/2026"_s);
    // Only the chosen series moves, from 7 to 8; Santos stays at 41.
    EXPECT_EQ(serie("NFP_NumNF", 3).toInt(), 8);
    EXPECT_EQ(serie("NFP_NumNF", 1).toInt(), 41);
    EXPECT_EQ(coluna(10, u"Tchn_CTRC_Nr"_s).toInt(), 8);

    // The window standing in for the list chooses nothing: no question, no lock.
    exec(u"UPDATE S_TruckConheHouNac SET Tchn_CTRC_Nr = 0"_s);
    ts.messages().clear();
    numera();
    // Not even "Confirma Finalizar ?" appears, so with several series the list comes before the
    // first question.
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_TRUE(serie("NFP_Lock", 3).toString().isEmpty());
    EXPECT_EQ(coluna(10, u"Tchn_CTRC_Nr"_s).toInt(), 0);
}

// With the billing area's own list, as the program installs it: the list
// shows the "CTRC" series under its caller's title and the row current when
// " Confirma" closes it is numbered from.
TEST_F(CTRCNumeroTest, TheSeriesListOfTheProgramNumbersFromTheRowLeftCurrent)
{
    // Puts the real list in place of the recorder for this test. The destructor uninstalls it when
    // the test ends, also after an early exit, so the global hook does not keep pointing at a dead
    // local object.
    struct Instalada : nfparametro::Servico {
        Instalada() { nfparametro::install(this); }
        ~Instalada() { nfparametro::install(nullptr); }
    } lista;
    exec(u"INSERT INTO NFParametro (NFP_Codigo, NFP_PortoCod, NFP_PortoNome, NFP_FactCobr, NFP_NumNF) "
         "VALUES (3, 5, 'CAMPINAS', 'CTRC', 7)"_s);
    numera({}, [&](QWidget& w) {
        // The script receives a plain widget; the cast proves that the billing area's own form was
        // opened. EXPECT does not stop the step, hence the null test before the pointer is used.
        auto* procura = dynamic_cast<TF_NF_ParametroProcura*>(&w);
        EXPECT_NE(procura, nullptr);
        EXPECT_EQ(w.windowTitle(), u"Parametros - Filial  C.T.R.C."_s);
        EXPECT_TRUE(ts.session().fin().qyNFPar.locate(u"NFP_PortoNome"_s, {u"CAMPINAS"_s}));
        if (procura)
            procura->SpeedButton1Click();
        return 1;
    });
    EXPECT_TRUE(nfparametro::recorder().calls().empty());
    EXPECT_EQ(serie("NFP_NumNF", 3).toInt(), 8);
    EXPECT_EQ(serie("NFP_NumNF", 1).toInt(), 41);
    EXPECT_EQ(coluna(10, u"Tchn_CTRC_Nr"_s).toInt(), 8);
}

TEST_F(CTRCNumeroTest, ASeriesHeldByAnotherUserIsRefusedNamingBranchAndHolder)
{
    const QString recusa = u"C.T.R.C. Para SANTOS:  SENDO USADA Por JOSE"_s;
    // First case: the lock is already there when the series is read. The refusal comes after the
    // first question and before a number is offered.
    exec(u"UPDATE NFParametro SET NFP_Lock = 'JOSE' WHERE NFP_Codigo = 1"_s);
    numera();
    EXPECT_EQ(mensagens(), (QStringList{u"Confirma Finalizar ?"_s, recusa}));

    // Taken by another workstation after the series was read: the claim on
    // the server still refuses.
    exec(u"UPDATE NFParametro SET NFP_Lock = NULL"_s);
    // The second series is there to make the pick list open. That gives the script a moment
    // between reading the series and claiming it.
    exec(u"INSERT INTO NFParametro (NFP_Codigo, NFP_PortoCod, NFP_PortoNome, NFP_FactCobr) VALUES (3, 5, 'B', 'CTRC')"_s);
    ts.messages().clear();
    numera({}, [&](QWidget&) {
        EXPECT_TRUE(ts.session().fin().qyNFPar.locate(u"NFP_Codigo"_s, {1}));
        // Written to the database behind the open query, whose current row still shows the series
        // as free. A check of that row alone would pass, so the claim has to be tested against the
        // server.
        exec(u"UPDATE NFParametro SET NFP_Lock = 'JOSE' WHERE NFP_Codigo = 1"_s);
        return 1;
    });
    EXPECT_EQ(mensagens(), (QStringList{u"Confirma Finalizar ?"_s, recusa}));
    // The refused attempt must leave the other user's lock alone; clearing it would let two people
    // number from the same series.
    EXPECT_EQ(serie("NFP_Lock").toString(), u"JOSE"_s);
    EXPECT_EQ(serie("NFP_NumNF").toInt(), 41);
    EXPECT_EQ(coluna(10, u"Tchn_CTRC_Nr"_s).toInt(), 0);
}

TEST_F(CTRCNumeroTest, ANumberedOrEditedWaybillIsRefused)
{
    // Two openings, two reasons for refusal: first a row in edit, then a row that already has a
    // number. Messages are not cleared in between, so both are compared in one list at the end.
    tela(10, [&](TF_TruckConheNac& f) {
        f.SB_EditClick();
        f.SB_NumeroClick();
        f.SB_CancelaClick();
    });
    exec(u"UPDATE S_TruckConheHouNac SET Tchn_CTRC_Nr = 5"_s);
    tela(10, [&](TF_TruckConheNac& f) {
        // The button is enabled on a waybill opened with its number already set, so here the check
        // inside the handler is what prevents a second number.
        EXPECT_TRUE(f.SB_Numero->isEnabled());
        f.SB_NumeroClick();
    });
    EXPECT_EQ(mensagens(), (QStringList{u"Tabela no modo Editar"_s, u"Número já cadastrado"_s}));
    EXPECT_EQ(serie("NFP_NumNF").toInt(), 41);
}

TEST_F(CTRCNumeroTest, AFailedWaybillWriteUsesUpNoNumber)
{
    // Makes the update of the waybill fail in the middle of the numbering. The series must then
    // still read 41 with no lock, otherwise the failed attempt would leave a gap in the numbers.
    testsupport::injectFault(conn(), u"S_TruckConheHouNac"_s, u"UPDATE"_s);
    // These checks run because the guard in numera() catches the failure; the screen must be back
    // in browsing, not stuck in edit.
    numera([](TF_TruckConheNac& f) { EXPECT_EQ(f.StatusPanel[1]->text(), u"Visualizar"_s); });
    testsupport::removeFault(conn(), u"S_TruckConheHouNac"_s, u"UPDATE"_s);
    EXPECT_TRUE(ts.messages().lastText().startsWith(u"Erro na comunicação com o Servidor."_s))
        << ts.messages().lastText().toStdString();
    EXPECT_EQ(serie("NFP_NumNF").toInt(), 41);
    EXPECT_TRUE(serie("NFP_Lock").toString().isEmpty());
    EXPECT_EQ(coluna(10, u"Tchn_CTRC_Nr"_s).toInt(), 0);
}

// ---- the compare dialog of "Calcular" ----

class CTRCAlteraTest : public TruckConheNacTest {
protected:
    // Currency 9 is the local one, and the ad valorem is expected in it later. Both waybills are
    // created now, while they match their houses, so a change made afterwards in a test becomes a
    // difference for the dialog to find.
    void SetUp() override
    {
        TruckConheNacTest::SetUp();
        exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Local) VALUES (1, 'US$', :f)"_s, {{u"f"_s, false}});
        exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Local) VALUES (9, 'R$', :t)"_s, {{u"t"_s, true}});
        tela(10);
        tela(11);
        ts.messages().clear();
    }
    // "Calcular" on the waybill of `house`, then "Gravar"; `passo` handles
    // the dialog it expects. True when the dialog was shown.
    bool calcula(int house, const std::function<int(TF_CTRC_Altera&)>& passo = {})
    {
        // Clears earlier openings and leftover scripts, so the result speaks for this call alone
        // even when a test calls it in a loop.
        ts.screens().clear();
        tela(house, [&](TF_TruckConheNac& f) {
            f.SB_EditClick();
            // The script is added before "Calcular" because the dialog opens inside that call.
            // Without `passo` none is added, which suits the test expecting no dialog.
            if (passo)
                ts.screens().add<TF_CTRC_Altera>(passo);
            f.SB_CalcularClick();
            f.SB_GravaClick();
        });
        return ts.screens().opened().contains(u"F_CTRC_Altera"_s);
    }
    QVariant taxa(int house, const char* col)
    {
        return valor(u"SELECT "_s + QLatin1String(col) + u" FROM S_Adicional WHERE Adc_CodServ = "_s
                     + QString::number(house));
    }
};

TEST_F(CTRCAlteraTest, NothingChangedAndSlotTwoEqualShowsNoDialog)
{
    // The waybill's ad valorem is 20000 x 0.3 / 100 = 60. With slot 2 at the same 60 there is no
    // difference left; at the 0 of the base data that slot alone would bring up the dialog.
    exec(u"UPDATE S_Adicional SET Adc_Tx2VlrOri = 60 WHERE Adc_CodServ = 10"_s);
    EXPECT_FALSE(calcula(10));
}

TEST_F(CTRCAlteraTest, DifferingRowsAreMarkedAndOnlyTheChosenOnesWritten)
{
    // The amounts on the two sides differ in the third decimal, 1234.567 against 1234.561, to test
    // that the comparison works on the cents shown.
    exec(u"UPDATE S_TruckConheHouNac SET Tchn_C_Valor = 1234.567 WHERE Tchn_CodHouse = 10"_s);
    exec(u"UPDATE S_TruckItens SET Itt_ValorCIF = 1234.561, Itt_PesoBruto = 2.12345 WHERE Itt_Codigo = 1"_s);
    exec(u"UPDATE S_Servico SET Sv_Referencia = 'REF-10B', Sv_ClienteRef = 'PO-78' WHERE Sv_Codigo = 10"_s);
    EXPECT_TRUE(calcula(10, [](TF_CTRC_Altera& a) {
        // Cut to cents both read 1.234,56: no mark.
        EXPECT_EQ(a.edit(TF_CTRC_Altera::Valor)->text(), u"1.234,56"_s);
        EXPECT_FALSE(a.rg(TF_CTRC_Altera::Valor)->isEnabled());
        // The goods now weigh 2.12345 + 2.0 + 0.5 = 4.62345, shown with three decimals; the
        // waybill still has 4.0.
        EXPECT_EQ(a.edit(TF_CTRC_Altera::Peso)->text(), u"4,623"_s);
        for (int n : {8, 10, 16}) {
            EXPECT_TRUE(a.rg(n)->isEnabled()) << n;
            EXPECT_TRUE(a.label(n)->font().bold()) << n;
            EXPECT_FALSE(a.image(n)->pixmap().isNull()) << n;
        }
        EXPECT_EQ(a.label(8)->text(), u"REFERÊNCIA"_s);
        for (int n : {3, 4, 5, 6, 7, 11, 12, 13, 14, 15})
            EXPECT_FALSE(a.rg(n)->isEnabled()) << n;
        EXPECT_EQ(a.edit(8)->text(), u"REF-10B"_s);
        // Item 0 takes the house's value and item 1 keeps the waybill's. Row 8 is marked but gets
        // no choice, which must count as keeping. Hence the weight becomes 4.623 while "REF-10"
        // and "PO-77" stay.
        a.rg(TF_CTRC_Altera::Peso)->setItemIndex(0);
        a.rg(16)->setItemIndex(1);
        // Unticked, so slot 2 of the charge row is left at 0.
        a.CB_AdV->setChecked(false);
        a.SB_ConfirmarClick();
        return 1;
    }));
    EXPECT_DOUBLE_EQ(coluna(10, u"Tchn_C_Kls"_s).toDouble(), 4.623);
    EXPECT_EQ(coluna(10, u"Tchn_C_REF"_s).toString(), u"REF-10"_s);
    EXPECT_EQ(coluna(10, u"Tchn_C_Obs1"_s).toString(), u"PO-77"_s);
    // The third decimal survives, so cutting to cents serves the comparison and does not alter the
    // stored value.
    EXPECT_DOUBLE_EQ(coluna(10, u"Tchn_C_Valor"_s).toDouble(), 1234.567);
    EXPECT_DOUBLE_EQ(taxa(10, "Adc_Tx2VlrOri").toDouble(), 0.0);
}

TEST_F(CTRCAlteraTest, GoodsInTwoCurrenciesShowOnTheValueRowWithoutAChoice)
{
    // Nothing in house 11 has changed, and its ad valorem of 0 equals slot 2, so the two
    // currencies are enough to show the dialog. There is no single value to take over, so the row
    // offers no choice and the ad valorem cannot be copied.
    EXPECT_TRUE(calcula(11, [](TF_CTRC_Altera& a) {
        EXPECT_EQ(a.edit(TF_CTRC_Altera::Valor)->text(), u"MOEDAS DIFERENTES"_s);
        EXPECT_FALSE(a.rg(TF_CTRC_Altera::Valor)->isEnabled());
        EXPECT_TRUE(a.image(TF_CTRC_Altera::Valor)->isHidden());
        EXPECT_FALSE(a.CB_AdV->isEnabled());
        return 0;
    }));
}

// Ticked charges in two currencies: "Calcular" stops at the message. The
// house differs from the waybill, so the compare dialog would offer its new
// value and the taxes would be figured again over it; neither happens.
TEST_F(CTRCAlteraTest, ChargesInTwoCurrenciesStopBeforeTheDialogAndTheRecalculation)
{
    exec(u"UPDATE S_Adicional SET Adc_Tx4Md = 2 WHERE Adc_CodServ = 10"_s);
    exec(u"UPDATE S_TruckConheHouNac SET Tchn_CTRC_Tx1 = :f, Tchn_CTRC_Tx3 = :f, Tchn_CTRC_Tx4 = :f"_s,
         {{u"f"_s, false}});
    // The difference between 20000 and 25000 is the bait: had the dialog run, its script would
    // have taken 25000 and the ad valorem would read 75 instead of 60.
    exec(u"UPDATE S_TruckItens SET Itt_ValorCIF = 25000 WHERE Itt_Codigo = 1"_s);
    ts.screens().clear();
    tela(10, [&](TF_TruckConheNac& f) {
        f.SB_EditClick();
        for (int n : {1, 3, 4})
            f.DBCB_Tx[n - 1]->click();
        // A script that must not be used. It is registered so that a dialog opened by mistake
        // would visibly change the amounts checked below.
        ts.screens().add<TF_CTRC_Altera>([](TF_CTRC_Altera& a) {
            a.rg(TF_CTRC_Altera::Valor)->setItemIndex(0);
            a.SB_ConfirmarClick();
            return 1;
        });
        ts.messages().clear();
        f.SB_CalcularClick();
        EXPECT_EQ(mensagens(), QStringList{u"Moedas diferentes."_s});
        const std::pair<const char*, double> valores[] = {
            {"Tchn_C_Valor", 20000.0},    {"Tchn_C_FreteValor", 60.0}, {"Tchn_C_BaseCalc", 1329.55},
            {"Tchn_C_ICMS", 159.55},      {"Tchn_C_Total", 1389.55}};
        for (const auto& [col, v] : valores)
            EXPECT_NEAR(row().fieldByName(QLatin1String(col)).asFloat(), v, 0.001) << col;
        f.SB_CancelaClick();
    });
    EXPECT_FALSE(ts.screens().opened().contains(u"F_CTRC_Altera"_s));
    EXPECT_EQ(ts.screens().pending(), 1) << "the dialog's script is left unused";
    // Drops the unused script, which was left on purpose.
    ts.screens().clear();
}

TEST_F(CTRCAlteraTest, TheAdValoremGoesIntoSlotTwoAndFollowsANewValue)
{
    struct Caso {
        double cif;         // the goods' value now
        double adValorem;   // the waybill's ad valorem freight after the dialog
        double total;
    };
    // 20,000.00 unchanged at 0.3 %: 60.00; taken at 25,000.00: 75.00.
    for (const Caso& c : {Caso{20000, 60, 1060}, Caso{25000, 75, 1075}}) {
        // Slot 2 is emptied with its currency and payment, so the second round cannot pass on what
        // the first one wrote.
        exec(u"UPDATE S_Adicional SET Adc_Tx2VlrOri = 0, Adc_Tx2Md = NULL, Adc_Tx2Pgto = NULL"_s);
        exec(u"UPDATE S_TruckItens SET Itt_ValorCIF = :v WHERE Itt_Codigo = 1"_s, {{u"v"_s, c.cif}});
        EXPECT_TRUE(calcula(10, [&](TF_CTRC_Altera& a) {
            EXPECT_TRUE(a.CB_AdV->isEnabled());
            EXPECT_TRUE(a.CB_AdV->isChecked());
            // In the second round too the dialog shows 60,00, the figure from before the new value
            // is taken. Slot 2 nevertheless ends at 75, so it is written from the ad valorem
            // figured again after the choice.
            EXPECT_EQ(a.Edit17->text(), u"60,00"_s);
            EXPECT_EQ(a.Edit18->text(), u"0,00"_s);
            // Enabled in the second round only, where 25000 stands against the stored 20000; the
            // first round has no value to choose.
            if (a.rg(TF_CTRC_Altera::Valor)->isEnabled())
                a.rg(TF_CTRC_Altera::Valor)->setItemIndex(0);
            a.SB_ConfirmarClick();
            return 1;
        }));
        EXPECT_NEAR(coluna(10, u"Tchn_C_Valor"_s).toDouble(), c.cif, 1e-9);
        EXPECT_NEAR(coluna(10, u"Tchn_C_FreteValor"_s).toDouble(), c.adValorem, 1e-9);
        // Freight 1000 plus the ad valorem. Slot 2 receives the amount but is not ticked, so it is
        // not added a second time.
        EXPECT_NEAR(coluna(10, u"Tchn_C_Total"_s).toDouble(), c.total, 1e-9);
        EXPECT_NEAR(taxa(10, "Adc_Tx2VlrOri").toDouble(), c.adValorem, 1e-9);
        // Currency, payment and amount are filled together, while the slot's own name is left as
        // it was.
        EXPECT_EQ(taxa(10, "Adc_Tx2Md").toInt(), 9);
        EXPECT_EQ(taxa(10, "Adc_Tx2Pgto").toString(), u"PREPAID"_s);
        EXPECT_EQ(taxa(10, "Adc_Tx2Nome").toString(), u"TAXA ZERO"_s);
    }
}

// ---- the observations of a numbered waybill ----

TEST_F(TruckConheNacTest, ANumberedWaybillEditsOnlyItsObservationsThroughTheirDialog)
{
    tela(10);
    exec(u"UPDATE S_TruckConheHouNac SET Tchn_CTRC_Nr = 5, Tchn_CE_Obs1 = 'ANTES'"_s);
    tela(10, [&](TF_TruckConheNac& f) {
        // Pressing edit on a numbered waybill opens this dialog. It starts in browsing, and
        // "Alterar" swaps which of its two buttons is enabled.
        ts.screens().add<TF_TruckConheNacObs>([&](TF_TruckConheNacObs& o) {
            EXPECT_EQ(o.windowTitle(), u"C.T.R.C. - Concluída"_s);
            EXPECT_EQ(o.L_Lo_Co->text(), u"Local COLETA"_s);
            EXPECT_EQ(o.L_Dt_En->text(), u"Data ENTREGA"_s);
            EXPECT_EQ(o.L_Hr_En->text(), u"Horário ENTREGA"_s);
            EXPECT_FALSE(o.SB_Confirma->isEnabled());
            o.SB_AlterarClick();
            EXPECT_EQ(o.StatusPanel[1]->text(), u"Editar"_s);
            EXPECT_TRUE(o.SB_Confirma->isEnabled());
            EXPECT_FALSE(o.SB_Alterar->isEnabled());
            // The dialog works on the same dataset as the waybill behind it, so writing through
            // row() stands in for typing in its fields. The delivery place can be changed here as
            // well as the observations.
            row().fieldByName(u"Tchn_CE_Obs1"_s).setAsString(u"DEPOIS"_s);
            row().fieldByName(u"Tchn_C_Entrega"_s).setAsString(u"PORTO / ARMAZEM"_s);
            o.SB_ConfirmaClick();
            EXPECT_EQ(o.StatusPanel[1]->text(), u"Visualizar"_s);
            EXPECT_TRUE(o.SB_Alterar->isEnabled());
            return 0;
        });
        f.SB_EditClick();
        EXPECT_EQ(row().state(), db::DsState::Browse);
    });
    EXPECT_EQ(coluna(10, u"Tchn_CE_Obs1"_s).toString(), u"DEPOIS"_s);
    EXPECT_EQ(coluna(10, u"Tchn_C_Entrega"_s).toString(), u"PORTO / ARMAZEM"_s);
    // No stamp is written.
    EXPECT_TRUE(coluna(10, u"Tchn_Usuario"_s).isNull());
    const QStringList abertas = ts.screens().opened();
    EXPECT_TRUE(abertas.contains(u"F_TruckConheNacObs"_s)) << abertas.join(u","_s).toStdString();
}

TEST_F(TruckConheNacTest, ClosingTheObservationsAfterAlterarAsks)
{
    tela(10);
    exec(u"UPDATE S_TruckConheHouNac SET Tchn_CTRC_Nr = 5, Tchn_CE_Obs2 = 'ANTES'"_s);
    tela(10, [&](TF_TruckConheNac& f) {
        ts.screens().add<TF_TruckConheNacObs>([&](TF_TruckConheNacObs& o) {
            o.SB_AlterarClick();
            row().fieldByName(u"Tchn_CE_Obs2"_s).setAsString(u"DIGITADO"_s);
            ts.messages().clear();
            // The answer is queued before the close is asked for, because the question appears
            // inside FormCloseQuery. No must keep the dialog open with the typed text intact.
            ts.messages().answer(ui::mrNo);
            EXPECT_FALSE(o.FormCloseQuery());
            EXPECT_EQ(ts.messages().lastText(), u"Edição não foi Gravada ou Cancelada.\rDeseja sair ?"_s);
            EXPECT_EQ(row().fieldByName(u"Tchn_CE_Obs2"_s).asString(), u"DIGITADO"_s);
            ts.messages().answer(ui::mrYes);
            // Yes allows the close and drops the edit: the row is back in Browse, and the stored
            // text is still "ANTES" once the screen has gone.
            EXPECT_TRUE(o.FormCloseQuery());
            EXPECT_EQ(row().state(), db::DsState::Browse);
            return 0;
        });
        f.SB_EditClick();
    });
    EXPECT_EQ(coluna(10, u"Tchn_CE_Obs2"_s).toString(), u"ANTES"_s);
}

} // namespace

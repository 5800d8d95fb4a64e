// "Calcular" of the master result sheet: the figures of a fixture master
// written into the edited row and saved only when the caller posts; the stops
// (missing rate of a line or of the result currency, no currency, a sheet not
// being edited) show their message, end silently and leave the row as it was;
// on both engines.
#include "support/ModuleTest.h"

#include "data/U_DM_Central.h"
#include "data/U_DM_Fin.h"
#include "platform/db/Errors.h"
#include "platform/text/Rounding.h"
#include "platform/ui/DBEdit.h"
#include "results/U_CostSheet.h"
#include "results/U_CostSheetPDF.h"
#include "results/U_CostSheetTaxa.h"
#include "session/U_Constantes.h"

#include <QPalette>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The tests put rows straight into the database, open the session's shared cost query on master 7
// and press "Calcular" on a TF_CostSheet, which reads those rows and writes into the query's
// edited record. Figures are then read back from that record through campo(), and stored values
// through conn(), which tells an edited row from a saved one. Seeding has to come before
// editaSheet(), and editaSheet() before calcula(). These codes are the keys SetUp gives the
// currencies, and the digits inside the SQL strings repeat them, so both must change together.
constexpr int USD = 1;
constexpr int EUR = 2;
constexpr int BRL = 3;
constexpr int GBP = 4;

class CostSheetTest : public testsupport::ModuleTest {
protected:
    // The base SetUp runs first because conn() and the session are used right after it. Every test
    // then starts with four currencies, master 7 and its sheet 70, with no rates, houses or costs.
    void SetUp() override
    {
        ModuleTest::SetUp();
        for (auto [codigo, sigla] : {std::pair{USD, "US$"}, std::pair{EUR, "EUR"}, std::pair{BRL, "R$"},
                                     std::pair{GBP, "GBP"}})
            conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla) VALUES (:c, :s)"_s,
                        {{u"c"_s, codigo}, {u"s"_s, QString::fromUtf8(sigla)}});
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster) VALUES (7, '25/00007')"_s);
        // The two 999s are markers that no fixture adds up to: finding 999 later proves that a
        // figure was not written, which a 0 could not.
        conn().exec(u"INSERT INTO S_CostSheet (Cs_Codigo, Cs_CodMaster, Cs_ResultMoeda, Cs_MaTotais, Cs_ResultValor) "
                    u"VALUES (70, 7, :m, 999, 999)"_s,
                    {{u"m"_s, USD}});
    }

    db::Query& cost() { return ts.session().fin().qyCost; }

    // Adds a rate to sheet 70, in local units per unit of the currency. Each call in a test passes
    // its own codigo.
    void taxa(int codigo, int moeda, double valor)
    {
        conn().exec(u"INSERT INTO S_CostSheetTaxa (CsTx_Codigo, CsTx_CodResult, CsTx_Moeda, CsTx_Taxa) "
                    u"VALUES (:c, 70, :m, :t)"_s,
                    {{u"c"_s, codigo}, {u"m"_s, moeda}, {u"t"_s, valor}});
    }

    // The sheet being edited and its rates open, as the screen leaves them.
    void editaSheet()
    {
        reopen(cost(), u"SELECT * from S_CostSheet where Cs_CodMaster = 7"_s);
        AbreTaxasResultado();
        cost().edit();
    }

    // Runs "Calcular"; true when it ended by the silent abort.
    bool calcula(TF_CostSheet& f)
    {
        // Just the silent abort is turned into a result; another exception escapes and fails the
        // test instead of passing for a stop.
        try {
            f.SB_CalcularClick();
        } catch (const db::SilentAbort&) {
            return true;
        }
        return false;
    }

    // Reads the record as edited, not as stored, so it shows figures before the post. A null field
    // reads as 0.
    double campo(const char* nome) { return cost().fieldByName(QLatin1String(nome)).asFloat(); }
};

// A master with slots and open-ended costs, a house with charges and a
// commission, a cancelled house with costs; figures in three currencies,
// the result in US dollars at 5 local units, the euro at 6.
TEST_F(CostSheetTest, CalculatesTheFixtureIntoTheEditedRowWithoutSaving)
{
    taxa(1, USD, 5.0);
    taxa(2, EUR, 6.0);
    taxa(3, BRL, 1.0);
    // Slot 1 goes to Cs_MaFrete as 100 and slot 3 to Cs_MaPedag as 50 / 5 = 10. The open-ended
    // cost below makes Cs_MaOutros 12, for a total of 122.
    conn().exec(u"INSERT INTO S_CustoMaster (Cum_Codigo, Cum_CodMaster, Cum_Tx1VlrOri, Cum_Tx1Md, Cum_Tx1Pgto, "
                u"Cum_Tx3VlrOri, Cum_Tx3Md, Cum_Tx3Pgto) VALUES (1, 7, 100, 1, 'PREPAID', 50, 3, 'COLLECT')"_s);
    conn().exec(u"INSERT INTO S_CustoMasterNew (Cmn_Codigo, Cmn_CodMaster, Cmn_Valor, Cmn_Moeda, Cmn_PpCc) "
                u"VALUES (1, 7, 12, 1, 'PREPAID')"_s);
    conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_CodMaster, Sv_Cubagem, Sv_Status) VALUES (11, 7, 1.5, 'Book')"_s);
    conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_CodMaster, Sv_Cubagem, Sv_Status) VALUES (12, 7, 2, 'Canc')"_s);
    // House 13 hangs from master 8. If the filter by master were lost, Cs_Cuba would be 43.5
    // instead of 1.5 + 2 = 3.5 and Cs_Houses 3 instead of 2.
    conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_CodMaster, Sv_Cubagem) VALUES (13, 8, 40)"_s);
    // Slot 3 of a house charge lands in Cs_HoOutros, not in Cs_HoPedag as the master's slot 3
    // would suggest: 10 * 6 / 5 = 12, plus 5 from the open-ended charge, gives 17.
    conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx1VlrOri, Adc_Tx1Md, Adc_Tx1Pgto, "
                u"Adc_Tx3VlrOri, Adc_Tx3Md, Adc_Tx3Pgto) VALUES (1, 11, 400, 1, 'COLLECT', 10, 2, 'PREPAID')"_s);
    conn().exec(u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ, Adn_Valor, Adn_Moeda, Adn_PpCc) "
                u"VALUES (1, 11, 25, 3, 'COLLECT')"_s);
    conn().exec(u"INSERT INTO S_ServComissao (Sc_Codigo, Sc_CodServico, Sc_ValorOri2, Sc_MdOri2) VALUES (1, 11, 30, 1)"_s);
    // House costs are gathered, negated, in Cs_HoPedag: 50 EUR is 60 and the open-ended 8 is
    // added, so -68, although the house is cancelled.
    conn().exec(u"INSERT INTO S_Custo (Cus_Codigo, Cus_CodServ, Cus_Tx5VlrOri, Cus_Tx5Md, Cus_Tx5Pgto) "
                u"VALUES (1, 12, 50, 2, 'COLLECT')"_s);
    conn().exec(u"INSERT INTO S_CustoNew (Csn_Codigo, Csn_CodServ, Csn_Valor, Csn_Moeda, Csn_PpCc) "
                u"VALUES (1, 12, 8, 1, 'PREPAID')"_s);
    // The other master's house and its charges count for nothing.
    conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx1VlrOri, Adc_Tx1Md) VALUES (2, 13, 9999, 1)"_s);

    editaSheet();
    TF_CostSheet f;
    EXPECT_FALSE(calcula(f));
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();

    // By hand: 50 R$ = 10 US$, 10 EUR = 12 US$, 25 R$ = 5 US$, 50 EUR = 60 US$.
    struct Col {
        const char* nome;
        double esperado;
    };
    // The Cc and Pp columns split income less cost by payment. Cs_CcPedag is -60 of house cost and
    // -10 of master cost; Cs_PpOutros is 12 charged less 12 paid, hence 0. Both splits agree: 335
    // - 108 = 227 and 349 - 122 = 227, and the commission of 30 leaves 197.
    const Col cols[] = {
        {"Cs_MaFrete", 100},   {"Cs_MaAdVal", 0},     {"Cs_MaPedag", 10},   {"Cs_MaOutros", 12},
        {"Cs_MaTotais", 122},  {"Cs_HoFrete", 400},   {"Cs_HoAdVal", 0},    {"Cs_HoPedag", -68},
        {"Cs_HoOutros", 17},   {"Cs_HoTotais", 349},  {"Cs_Comissao", 30},  {"Cs_CcFrete", 400},
        {"Cs_CcAdVal", 0},     {"Cs_CcPedag", -70},   {"Cs_CcOutros", 5},   {"Cs_CcTotais", 335},
        {"Cs_PpFrete", -100},  {"Cs_PpAdVal", 0},     {"Cs_PpPedag", -8},   {"Cs_PpOutros", 0},
        {"Cs_PpTotais", -108}, {"Cs_Cuba", 3.5},      {"Cs_ResultValor", 197},
    };
    // Converted amounts are doubles, so they are compared as cents rather than bit by bit.
    for (const Col& c : cols)
        EXPECT_TRUE(text::sameCents(campo(c.nome), c.esperado)) << c.nome << " = " << campo(c.nome);
    EXPECT_EQ(cost().fieldByName(u"Cs_Houses"_s).asInteger(), 2) << "the cancelled house counts";
    EXPECT_EQ(cost().fieldByName(u"Cs_ResultTipo"_s).asString(), u"LUCRO"_s);
    EXPECT_EQ(f.DBEdit36->palette().color(QPalette::Text), QColor(Qt::blue));
    EXPECT_EQ(cost().state(), db::DsState::Edit);
    // This asks the database, not the edited record, so the 999 from SetUp must still be there.
    EXPECT_EQ(conn().scalar(u"SELECT Cs_MaTotais FROM S_CostSheet WHERE Cs_Codigo = 70"_s).toDouble(), 999)
        << "nothing saved before the caller posts";

    cost().post();
    auto row = readRow(conn(), u"S_CostSheet"_s, u"Cs_Codigo"_s, 70);
    EXPECT_TRUE(text::sameCents(row->fieldByName(u"Cs_ResultValor"_s).asFloat(), 197));
    EXPECT_TRUE(text::sameCents(row->fieldByName(u"Cs_HoPedag"_s).asFloat(), -68));
    EXPECT_EQ(row->fieldByName(u"Cs_Houses"_s).asInteger(), 2);
    EXPECT_EQ(row->fieldByName(u"Cs_ResultTipo"_s).asString(), u"LUCRO"_s);
}

// Each stop shows its message in its kind, ends by the silent abort and
// writes nothing into the row.
TEST_F(CostSheetTest, StopsLeaveTheRowAsItWas)
{
    // House 11 and its 100 of freight stay for all the cases. A stop that came after a partial
    // write would show that 100 in Cs_HoFrete.
    conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_CodMaster) VALUES (11, 7)"_s);
    conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx1VlrOri, Adc_Tx1Md) VALUES (1, 11, 100, 1)"_s);
    struct Case {
        const char* caso;
        QStringList sql; // what the master holds beside the house's freight
        QString mensagem;
        int tipo;
    };
    // The euro has a rate here, so a euro line gets past its own check and the stop can come just
    // from the result currency's 0.
    const QString taxaZero = u"INSERT INTO S_CostSheetTaxa (CsTx_Codigo, CsTx_CodResult, CsTx_Moeda, CsTx_Taxa) "
                             u"VALUES (1, 70, 1, 0), (2, 70, 2, 6)"_s;
    // Where the rates table is empty, the house's dollar freight raises no complaint: an amount
    // already in the result currency needs no rate. The dollar has none either, yet the message
    // names the line, so the line's currency is checked before the result's. In the first case
    // slot 2 has a currency but a value of 0 and is skipped, and slot 4 is reported before slot 6
    // although the SQL lists 6 first.
    const Case cases[] = {
        {"two master slots without rate: the lower one",
         {u"INSERT INTO S_CustoMaster (Cum_Codigo, Cum_CodMaster, Cum_Tx6VlrOri, Cum_Tx6Md, "
          u"Cum_Tx4VlrOri, Cum_Tx4Md, Cum_Tx2VlrOri, Cum_Tx2Md) VALUES (1, 7, 5, 2, 5, 2, 0, 2)"_s},
         u"MASTER:  Não há taxa para moeda (EUR) - TERMINAL"_s, ui::mkWarning},
        {"house cost slot, named by its row",
         {u"INSERT INTO S_Custo (Cus_Codigo, Cus_CodServ, Cus_Tx7VlrOri, Cus_Tx7Md, Cus_Tx7Nome) "
          u"VALUES (1, 11, 5, 4, 'CARREGAMENTO')"_s},
         u"HOUSE:  Não há taxa para moeda (GBP) - CARREGAMENTO"_s, ui::mkWarning},
        {"commission",
         {u"INSERT INTO S_ServComissao (Sc_Codigo, Sc_CodServico, Sc_ValorOri2, Sc_MdOri2) VALUES (1, 11, 3, 2)"_s},
         u"HOUSE:  Não há taxa para moeda (EUR) - Comissão # 2"_s, ui::mkWarning},
        {"open-ended master cost without currency",
         {u"INSERT INTO S_CustoMasterNew (Cmn_Codigo, Cmn_CodMaster, Cmn_Valor, Cmn_Nome) VALUES (1, 7, 3, 'ESCOLTA')"_s},
         u"MASTER:  Não há taxa para moeda () - ESCOLTA"_s, ui::mkWarning},
        {"result currency at rate 0",
         {taxaZero, u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ, Adn_Valor, Adn_Moeda, Adn_Nome) "
                    u"VALUES (1, 11, 3, 2, 'ARMAZEM')"_s},
         u"Não há taxa para moeda do Resultado US$"_s, ui::mkError},
        // A rate beyond what a money field holds converts nothing: no rate.
        {"a line's currency at rate 1e308",
         {u"INSERT INTO S_CostSheetTaxa (CsTx_Codigo, CsTx_CodResult, CsTx_Moeda, CsTx_Taxa) "
          u"VALUES (1, 70, 1, 5), (2, 70, 2, 1e308)"_s,
          u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ, Adn_Valor, Adn_Moeda, Adn_Nome) "
          u"VALUES (1, 11, 3, 2, 'ARMAZEM')"_s},
         u"HOUSE:  Não há taxa para moeda (EUR) - ARMAZEM"_s, ui::mkWarning},
        {"result currency at rate 1e308",
         {u"INSERT INTO S_CostSheetTaxa (CsTx_Codigo, CsTx_CodResult, CsTx_Moeda, CsTx_Taxa) "
          u"VALUES (1, 70, 1, 1e308), (2, 70, 2, 6)"_s,
          u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ, Adn_Valor, Adn_Moeda, Adn_Nome) "
          u"VALUES (1, 11, 3, 2, 'ARMAZEM')"_s},
         u"Não há taxa para moeda do Resultado US$"_s, ui::mkError},
        {"no result currency", {u"UPDATE S_CostSheet SET Cs_ResultMoeda = 0"_s}, u"Necessário Moeda"_s,
         ui::mkInformation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caso);
        // S_Servico and S_Adicional are left out because the shared house and freight must survive
        // from case to case.
        for (const char* t : {"S_CustoMaster", "S_CustoMasterNew", "S_Custo", "S_ServComissao", "S_AdicionalNew",
                              "S_CostSheetTaxa"})
            conn().exec(u"DELETE FROM "_s + QLatin1String(t));
        // Undoes the case that sets the currency to 0, so the cases can be put in another order.
        conn().exec(u"UPDATE S_CostSheet SET Cs_ResultMoeda = 1"_s);
        for (const QString& sql : c.sql)
            conn().exec(sql);
        editaSheet();
        ts.messages().clear();
        TF_CostSheet f;
        EXPECT_TRUE(calcula(f));
        // A fatal check, since back() on an empty message list would be undefined behaviour.
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().lastText(), c.mensagem);
        EXPECT_EQ(ts.messages().shown().back().kind, c.tipo);
        EXPECT_EQ(campo("Cs_MaTotais"), 999);
        EXPECT_EQ(campo("Cs_ResultValor"), 999);
        EXPECT_EQ(cost().fieldByName(u"Cs_HoFrete"_s).asFloat(), 0);
        EXPECT_EQ(cost().state(), db::DsState::Edit);
        // Drops the edit so that the next case reopens the query from a clean state.
        cost().cancel();
    }

    // A sheet not being edited is only told so.
    reopen(cost(), u"SELECT * from S_CostSheet where Cs_CodMaster = 7"_s);
    ts.messages().clear();
    TF_CostSheet f;
    // The last case left the result currency at 0, yet the message is about the mode: the editing
    // state is checked before the currency.
    EXPECT_TRUE(calcula(f));
    EXPECT_EQ(ts.messages().lastText(), u"Tabela no modo Visualizar."_s);
    EXPECT_EQ(cost().state(), db::DsState::Browse);
}

// A loss below a cent is black, from a cent red.
TEST_F(CostSheetTest, ResultColours)
{
    // One form serves both rounds, so the second also proves that a colour already set is
    // replaced.
    TF_CostSheet f;
    // Without houses the result is minus the cost: -0.004 rounds to no cents and stays black,
    // -0.01 is a full cent and turns red. The stored word is the loss in both. No rates are
    // seeded, as cost and result are both in dollars.
    for (auto [custo, cor] : {std::pair{0.004, QColor(Qt::black)}, std::pair{0.01, QColor(Qt::red)}}) {
        conn().exec(u"DELETE FROM S_CustoMaster"_s);
        conn().exec(u"INSERT INTO S_CustoMaster (Cum_Codigo, Cum_CodMaster, Cum_Tx1VlrOri, Cum_Tx1Md) VALUES (1, 7, :v, 1)"_s,
                    {{u"v"_s, custo}});
        editaSheet();
        EXPECT_FALSE(calcula(f));
        EXPECT_EQ(cost().fieldByName(u"Cs_ResultTipo"_s).asString(), u"PREJUÍZO"_s);
        EXPECT_EQ(f.DBEdit36->palette().color(QPalette::Text), cor);
        EXPECT_EQ(f.DBText1->palette().color(QPalette::Text), cor);
        cost().cancel();
    }
}

// The result is stored as the Portuguese word whatever the language; the
// sheet and its print show it in the user's language.
TEST_F(CostSheetTest, TheResultWordReadsInTheUsersLanguage)
{
    // A cost of 5 with no income gives a loss of 5 in each language.
    conn().exec(u"INSERT INTO S_CustoMaster (Cum_Codigo, Cum_CodMaster, Cum_Tx1VlrOri, Cum_Tx1Md) VALUES (1, 7, 5, 1)"_s);
    const struct {
        const char* idioma;
        // Portuguese comes last, which also shows that the word returns after two other languages.
        const char* palavra;
    } casos[] = {{"2", "LOSS"}, {"3", "PÉRDIDA"}, {"1", "PREJUÍZO"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        // The language is set and applied before the form is built, so the form starts in it.
        ts.session().constantes().EdTraducao = QString::fromLatin1(c.idioma);
        AplicaIdioma();
        TF_CostSheet f;
        editaSheet();
        EXPECT_FALSE(calcula(f));
        EXPECT_EQ(cost().fieldByName(u"Cs_ResultTipo"_s).asString(), u"PREJUÍZO"_s);
        EXPECT_EQ(f.DBText1->text(), QString::fromUtf8(c.palavra));
        TF_CostSheetPDF pdf;
        // The print is filled from the calculated form while the sheet is still being edited,
        // before the post.
        MontaRelatorioResultado(f, pdf);
        EXPECT_EQ(pdf.RLLabel96->text, QString::fromUtf8(c.palavra));
        cost().post();
        // Read from the database after the post, to show that the translated word on the screen
        // did not reach the column.
        EXPECT_EQ(conn().scalar(u"SELECT Cs_ResultTipo FROM S_CostSheet WHERE Cs_Codigo = 70"_s).toString(), u"PREJUÍZO"_s);
    }
}

} // namespace

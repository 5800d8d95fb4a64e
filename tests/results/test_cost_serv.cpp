// The result sheet of a service process: the first opening (an empty row,
// the dollar and euro rates), the opening recalculation of a saved, open and
// unaudited sheet, "Calcular" and its stops, the rights of the navigator and
// of the close date, a stale save refused with the audit date kept, the
// movement over the processes, P/L by name, closing, and the rate screen;
// on both engines.
#include "AberturaFolha.h"
#include "support/Copias.h"
#include "support/Estacao.h"
#include "support/ModuleTest.h"
#include "support/ScreenStandIn.h"

#include "data/U_DM_Fin.h"
#include "data/U_DM_Serv.h"
#include "platform/text/Rounding.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/Guard.h"
#include "data/U_DM_Cad1.h"
#include "results/U_CostSheetTaxa.h"
#include "results/U_Cost_Serv.h"
#include "results/U_Cost_ServPL.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;
using testsupport::kServerError;

namespace {

// Tests freeze the clock here. The rate rows they insert are dated 1 and 9 June 2025, before this
// day, while the rows the opening seeds must carry this date itself, and the PDF test looks for it
// as 10/06/2025.
const QDateTime kAgora(QDate(2025, 6, 10), QTime(9, 45, 20));
// The middle of the three processes that SetUp inserts (30, 31, 32), so movement has a neighbour
// on both sides. Many SQL texts below repeat 31 as a literal and must change with it.
constexpr int kProcesso = 31;
// Codes of the A_Moeda rows made in SetUp. The INSERT texts write them as plain numbers (1 for
// dollar, 3 for R$, 4 for GBP), so a change here has to be carried into those.
constexpr int USD = 1, EUR = 2, BRL = 3, GBP = 4;

// What the process editor does first: its query on the process.
void posicionaProcesso(const QString& onde = u"where Sv_Codigo = 31"_s)
{
    // Works on the session's shared process query, which the screen reads for its current process.
    // The default clause leaves one row; the movement test passes a wider one and then locates its
    // process, with the order by Sv_Codigo deciding what next and previous mean.
    db::Query& serv = session().serv().qyServ;
    serv.close();
    serv.SQL = QStringList{u"SELECT * from S_Servico"_s, onde + u" order by Sv_Codigo"_s};
    serv.open();
}

void aperta(TF_Cost_Serv& f, ui::DBNavigator::Button b)
{
    // The click runs under the guard, so a refusal or a failed update is checked through the shown
    // messages and the dataset state, not through an exception in the test.
    ui::runGuarded([&] { f.DBNavigator1->BtnClick(b); });
}

// The current workstation audits the process's sheet through the P/L detail.
void auditaFolha(const QDate& dia)
{
    // session() is resolved at the call, so inside SegundaEstacao::faz this is the second
    // workstation's query and the first one's pending edit is not touched. Called outside faz, it
    // would replace the SQL of the query the open sheet uses.
    db::Query& c = session().fin().qyCServ;
    c.close();
    c.SQL = QStringList{u"SELECT * from S_Cost_Serv"_s, u"where Cs_CodReser = :ppCod"_s};
    c.paramByName(u"ppCod"_s).setAsInteger(kProcesso);
    c.open();
    TF_Cost_ServPL pl;
    ui::runGuarded([&] { pl.DBNavigator1->BtnClick(ui::DBNavigator::nbEdit); });
    // The date goes in between the Edit and Post clicks because a field takes a value only while
    // its dataset is in edit. The station that runs this needs right 40, which the caller grants.
    c.fieldByName(u"Cs_Auditoria"_s).setAsDate(dia);
    ui::runGuarded([&] { pl.DBNavigator1->BtnClick(ui::DBNavigator::nbPost); });
    c.close();
}

// Goes through a whole opening without putting a window on screen: the process is positioned
// first, the kind is set, then FormShow is called by hand. Afterwards cost() stands on the
// process's sheet. Rows made by the opening stay in the database when the returned screen is
// destroyed.
std::unique_ptr<TF_Cost_Serv> abreFolha()
{
    posicionaProcesso();
    auto f = std::make_unique<TF_Cost_Serv>();
    f->Ed_Tipo->setText(u"serv"_s);
    f->FormShow();
    return f;
}

// Gives each test the same currencies, rates, processes and one charge, and two views of a sheet:
// cost() is the session's live dataset, which may hold an unsaved edit, while folha(), campo() and
// lista() query the database. Comparing the two tells a saved figure from one merely on screen.
class CostServTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(kAgora);
        ts.session().constantes().ENome = u"ANA"_s;
        // The records are static and would otherwise carry over from an earlier test, upsetting
        // the movement test's check for exactly one opened screen.
        TF_Indisponivel::clearRecords();
        struct Moeda {
            int codigo;
            const char* sigla;
            bool dolar, euro;
        };
        // The real and the pound carry neither the dollar nor the euro flag, so an opening gives
        // them no rate from ImpTaxas. The tests for a missing rate depend on that.
        for (const Moeda& m : {Moeda{USD, "US$", true, false}, Moeda{EUR, "EUR", false, true},
                               Moeda{BRL, "R$", false, false}, Moeda{GBP, "GBP", false, false}})
            conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Dolar, Mo_Euro) VALUES (:c, :s, :d, :e)"_s,
                        {{u"c"_s, m.codigo}, {u"s"_s, QString::fromUtf8(m.sigla)}, {u"d"_s, m.dolar}, {u"e"_s, m.euro}});
        // These two figures are where the expected list {USD 5, EUR 6} comes from. The row is nine
        // days older than the fixed clock and still serves.
        conn().exec(u"INSERT INTO ImpTaxas (Tx_DataDados, Tx_USDFrete, Tx_EURFrete) VALUES (:d, 5, 6)"_s,
                    {{u"d"_s, QDate(2025, 6, 1)}});
        // The reference follows from the code: process 32 gives 100 + 32 = 132, so 25/00132-S, the
        // text the P/L parameters are compared with later.
        for (int p : {30, 31, 32})
            conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_Referencia) VALUES (:c, 'serv', :r)"_s,
                        {{u"c"_s, p}, {u"r"_s, u"25/00%1-S"_s.arg(100 + p)}});
        // A single collect charge of 100 in dollars, so a sheet worked out in dollars has house
        // totals of exactly 100 with no conversion. mudaFrete changes this amount to make a stored
        // sheet out of date.
        conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx1VlrOri, Adc_Tx1Md, Adc_Tx1Pgto) "
                    u"VALUES (1, 31, 100, 1, 'COLLECT')"_s);
    }

    db::Query& cost() { return ts.session().fin().qyCServ; }
    QStringList textos()
    {
        QStringList t;
        for (const auto& m : ts.messages().shown())
            t << m.text;
        return t;
    }
    // Runs a fresh query on every call and hands its ownership to the caller, so it shows what is
    // stored at that moment and never an unsaved edit of cost().
    std::unique_ptr<db::Query> folha() { return readRow(conn(), u"S_Cost_Serv"_s, u"Cs_CodReser"_s, kProcesso); }
    double campo(const char* coluna) { return folha()->fieldByName(QLatin1String(coluna)).asFloat(); }
    // Writes straight to the table, behind any open screen: the sheet keeps its old totals until
    // something calculates it again.
    void mudaFrete(double v)
    {
        conn().exec(u"UPDATE S_Adicional SET Adc_Tx1VlrOri = :v WHERE Adc_Codigo = 1"_s, {{u"v"_s, v}});
    }
    // The query has no filter on the sheet, so the rates of every sheet are read, and the map
    // keeps one per currency, a later row replacing an earlier one. Tests that need a clean list
    // empty S_Cost_ServTx first.
    std::map<int, double> lista()
    {
        std::map<int, double> m;
        db::Query r;
        r.setConnection(&conn());
        r.SQL = QStringList{u"SELECT CsTx_Moeda, CsTx_Taxa from S_Cost_ServTx"_s};
        r.open();
        for (; !r.eof(); r.next())
            m[r.fieldByName(u"CsTx_Moeda"_s).asInteger()] = r.fieldByName(u"CsTx_Taxa"_s).asFloat();
        return m;
    }
    // A sheet saved once through the navigator in US dollars.
    void salvaEmDolar()
    {
        // The order matters: Calcular refuses a sheet that is not in edit, then one without a
        // currency, so both are settled before the click and the post comes last. The screen is
        // gone on return, but the saved row remains with house totals equal to the current charge.
        auto f = abreFolha();
        aperta(*f, ui::DBNavigator::nbEdit);
        cost().fieldByName(u"Cs_ResultMoeda"_s).setAsInteger(USD);
        ui::runGuarded([&] { f->SB_CalcularClick(); });
        aperta(*f, ui::DBNavigator::nbPost);
        // A fatal assertion in a helper leaves just the helper. The calling test is marked as
        // failed but goes on running.
        ASSERT_EQ(cost().state(), db::DsState::Browse) << ts.messages().lastText().toStdString();
        ts.messages().clear();
    }
};

} // namespace

TEST_F(CostServTest, FirstOpeningMakesAnEmptyRowAndSeedsDollarAndEuro)
{
    for (const QString edicao : {u"Truck"_s, u"VESK_ECU"_s}) {
        SCOPED_TRACE(edicao.toStdString());
        // Without emptying both tables the second edition would find the sheet and rates of the
        // first, and would no longer be a first opening.
        conn().exec(u"DELETE FROM S_Cost_Serv"_s);
        conn().exec(u"DELETE FROM S_Cost_ServTx"_s);
        ts.session().constantes().EdTemp = edicao;
        auto f = abreFolha();
        EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
        EXPECT_EQ(cost().state(), db::DsState::Browse);
        auto row = folha();
        ASSERT_GT(row->fieldByName(u"Cs_Codigo"_s).asInteger(), 0);
        EXPECT_EQ(row->fieldByName(u"Cs_ResultMoeda"_s).asInteger(), 0);
        // Totals and user stamp stay null: making the row counts neither as a calculation nor as a
        // save by a user.
        for (const char* c : {"Cs_HoTotais", "Cs_MaTotais", "Cs_ResultValor", "Cs_UsuData", "Cs_Usuario"})
            EXPECT_TRUE(row->fieldByName(QLatin1String(c)).isNull()) << c;
        // The VESK_ECU edition is seeded with the euro alone; the other one gets both currencies.
        const std::map<int, double> esperado =
            edicao == u"VESK_ECU"_s ? std::map<int, double>{{EUR, 6}} : std::map<int, double>{{USD, 5}, {EUR, 6}};
        EXPECT_EQ(lista(), esperado);
        EXPECT_EQ(conn().scalar(u"SELECT MIN(CsTx_DataTx) FROM S_Cost_ServTx"_s).toDate(), kAgora.date());
        EXPECT_EQ(f->SB_PL->text(), u"P/L  "_s + ts.session().constantes().EdLocSigla);
    }
    // A dollar row already there keeps its rate.
    conn().exec(u"UPDATE S_Cost_ServTx SET CsTx_Taxa = 4.5"_s);
    // The loop ended with VESK_ECU, so just the euro row exists and the dollar row is added by
    // hand. Opening as Truck, which would seed 5 and 6, must leave both at 4.5. The SELECT yields
    // one row because the loop left a single sheet.
    conn().exec(u"INSERT INTO S_Cost_ServTx (CsTx_Codigo, CsTx_CodCost, CsTx_Moeda, CsTx_Taxa) "
                u"SELECT 900, Cs_Codigo, 1, 4.5 FROM S_Cost_Serv"_s);
    ts.session().constantes().EdTemp = u"Truck"_s;
    abreFolha();
    EXPECT_EQ(lista(), (std::map<int, double>{{USD, 4.5}, {EUR, 4.5}}));
}

TEST_F(CostServTest, CalcularStopsAndCounts)
{
    auto f = abreFolha();
    // Calcular checks the mode before the currency, so the same click gives two different
    // refusals, before and after Edit.
    ui::runGuarded([&] { f->SB_CalcularClick(); });
    EXPECT_EQ(ts.messages().lastText(), u"Tabela no modo Visualizar."_s);
    aperta(*f, ui::DBNavigator::nbEdit);
    ui::runGuarded([&] { f->SB_CalcularClick(); });
    EXPECT_EQ(ts.messages().lastText(), u"Necessário escolher Moeda"_s);

    // Two cost slots lack a rate, 10 in R$ and 5 in GBP. The exact one-item list below proves that
    // the calculation stops at the first of them instead of gathering both.
    conn().exec(u"INSERT INTO S_Custo (Cus_Codigo, Cus_CodServ, Cus_Tx2Nome, Cus_Tx2VlrOri, Cus_Tx2Md, "
                u"Cus_Tx5Nome, Cus_Tx5VlrOri, Cus_Tx5Md) VALUES (1, 31, 'AD VALOREM', 10, 3, 'ESTADIA', 5, 4)"_s);
    cost().fieldByName(u"Cs_ResultMoeda"_s).setAsInteger(USD);
    ts.messages().clear();
    ui::runGuarded([&] { f->SB_CalcularClick(); });
    EXPECT_EQ(textos(), QStringList{u"MASTER:  Necessário Taxa Moeda (R$) - AD VALOREM"_s});

    // A slot with a zero amount needs no rate. With both zeroed the master side passes, and the
    // stop moves on to the house line in GBP.
    conn().exec(u"UPDATE S_Custo SET Cus_Tx2VlrOri = 0, Cus_Tx5VlrOri = 0"_s);
    conn().exec(u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ, Adn_Nome, Adn_Valor, Adn_Moeda, Adn_PpCc) "
                u"VALUES (1, 31, 'SEGURO', 7, 4, 'PREPAID')"_s);
    ts.messages().clear();
    ui::runGuarded([&] { f->SB_CalcularClick(); });
    EXPECT_EQ(textos(), QStringList{u"HOUSE:  Necessário Taxa Moeda (GBP) - SEGURO"_s});

    // With a rate: 100 US$ of charges, 7 GBP at 10 = 14 US$ prepaid.
    conn().exec(u"INSERT INTO S_Cost_ServTx (CsTx_Codigo, CsTx_CodCost, CsTx_Moeda, CsTx_Taxa) "
                u"SELECT 900, Cs_Codigo, 4, 10 FROM S_Cost_Serv"_s);
    // With no cost row at all the message is a notice, not a stop: the totals checked below are
    // calculated all the same.
    conn().exec(u"DELETE FROM S_Custo"_s);
    ts.messages().clear();
    ui::runGuarded([&] { f->SB_CalcularClick(); });
    EXPECT_EQ(textos(), QStringList{u"Master não tem Custos cadastrados."_s});
    // Calcular fills the fields but does not save them; the sheet is still waiting for Post.
    EXPECT_EQ(cost().state(), db::DsState::Edit);
    // 7 GBP at 10 is 70 in local money, and 70 / 5 is 14 dollars. House totals are 100 + 14 = 114,
    // while the prepaid total is 14 because the charge of 100 is COLLECT.
    EXPECT_TRUE(text::sameCents(cost().fieldByName(u"Cs_HoTotais"_s).asFloat(), 114));
    EXPECT_TRUE(text::sameCents(cost().fieldByName(u"Cs_PpTotais"_s).asFloat(), 14));
    // No costs stand against the 114, so the result is a profit, shown in blue.
    EXPECT_EQ(cost().fieldByName(u"Cs_ResultTipo"_s).asString(), u"LUCRO"_s);
    EXPECT_EQ(f->DBText1->palette().color(QPalette::Text), QColor(Qt::blue));
}

// The day's rates are in the sheet's list from its first opening: a charge in
// a currency only they give is calculated without the rate screen opened.
TEST_F(CostServTest, TheFirstOpeningTakesTheDaysRatesSoTheSheetCalculates)
{
    // The rates must be in place before abreFolha, since the opening is what copies them. They are
    // dated the day before the fixed clock, so the date need not match exactly.
    conn().exec(u"INSERT INTO A_Taxas (Tx_Codigo, Tx_Data) VALUES (1, :d)"_s, {{u"d"_s, QDate(2025, 6, 9)}});
    conn().exec(u"INSERT INTO A_TaxasDet (TxDt_Codigo, TxDt_CodTaxa, TxDt_Moeda, TxDt_Taxa) VALUES (1, 1, 4, 10)"_s);
    conn().exec(u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ, Adn_Nome, Adn_Valor, Adn_Moeda, Adn_PpCc) "
                u"VALUES (1, 31, 'SEGURO', 7, 4, 'PREPAID')"_s);
    auto f = abreFolha();
    // Dollar and euro still come from ImpTaxas; the pound has no other source than the daily
    // rates.
    EXPECT_EQ(lista(), (std::map<int, double>{{USD, 5}, {EUR, 6}, {GBP, 10}}));
    aperta(*f, ui::DBNavigator::nbEdit);
    cost().fieldByName(u"Cs_ResultMoeda"_s).setAsInteger(USD);
    ts.messages().clear();
    ui::runGuarded([&] { f->SB_CalcularClick(); });
    // The notice about missing costs is the sole message, so the GBP line found its rate.
    EXPECT_EQ(textos(), QStringList{u"Master não tem Custos cadastrados."_s});
    EXPECT_TRUE(text::sameCents(cost().fieldByName(u"Cs_PpTotais"_s).asFloat(), 14));
}

// A day's rate no money field holds is not copied: the sheet opens and its
// calculation stops on the missing rate; a zero rate is copied as it stands.
TEST_F(CostServTest, AnUnusableDailyRateIsNotCopied)
{
    conn().exec(u"INSERT INTO A_Taxas (Tx_Codigo, Tx_Data) VALUES (1, :d)"_s, {{u"d"_s, QDate(2025, 6, 9)}});
    // 1e308 is a valid double but too large for a money field, so the pound row is skipped. The
    // zero for R$ fits and is copied.
    conn().exec(u"INSERT INTO A_TaxasDet (TxDt_Codigo, TxDt_CodTaxa, TxDt_Moeda, TxDt_Taxa) VALUES (1, 1, 4, 1e308), "
                u"(2, 1, 3, 0)"_s);
    conn().exec(u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ, Adn_Nome, Adn_Valor, Adn_Moeda, Adn_PpCc) "
                u"VALUES (1, 31, 'SEGURO', 7, 4, 'PREPAID')"_s);
    auto f = abreFolha();
    EXPECT_EQ(textos(), QStringList{}) << "the opening shows nothing";
    EXPECT_EQ(lista(), (std::map<int, double>{{USD, 5}, {EUR, 6}, {BRL, 0}}));
    aperta(*f, ui::DBNavigator::nbEdit);
    cost().fieldByName(u"Cs_ResultMoeda"_s).setAsInteger(USD);
    ts.messages().clear();
    ui::runGuarded([&] { f->SB_CalcularClick(); });
    // Compares the last message shown. With no message at all, value() returns an empty string for
    // the index -1, so the check fails instead of reading out of range.
    EXPECT_EQ(textos().value(textos().size() - 1), u"HOUSE:  Necessário Taxa Moeda (GBP) - SEGURO"_s);
}

TEST_F(CostServTest, OnlyASavedOpenUnauditedSheetIsWorkedOutAgain)
{
    struct Caso {
        const char* caso;
        const char* coluna; // the date set before reopening, or null
        double esperado;
    };
    // Every sheet is saved at 100 and the charge is then raised to 250. An expected 250 means the
    // opening calculated again; 100 means it left the stored figures alone.
    const Caso casos[] = {
        {"open", nullptr, 250},
        {"closed", "Cs_Finaliza", 100},
        {"audited", "Cs_Auditoria", 100},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        conn().exec(u"DELETE FROM S_Cost_Serv"_s);
        mudaFrete(100);
        salvaEmDolar();
        const QDateTime hora = folha()->fieldByName(u"Cs_UsuHora"_s).asDateTime();
        if (c.coluna)
            conn().exec(u"UPDATE S_Cost_Serv SET %1 = :d"_s.arg(QLatin1String(c.coluna)), {{u"d"_s, QDate(2025, 6, 2)}});
        mudaFrete(250);
        // Moves the clock by a minute so that a fresh stamp would differ from the saved one. It is
        // put back right after the opening, ready for the next case's save.
        ts.fixClock(kAgora.addSecs(60));
        auto f = abreFolha();
        ts.fixClock(kAgora);
        EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
        EXPECT_EQ(cost().state(), db::DsState::Browse);
        // Read from the database, so the recalculated total has been saved by the opening and not
        // just displayed.
        EXPECT_TRUE(text::sameCents(campo("Cs_HoTotais"), c.esperado)) << campo("Cs_HoTotais");
        EXPECT_EQ(folha()->fieldByName(u"Cs_UsuHora"_s).asDateTime(), hora) << "the stamp is left alone";
    }
    // A line without its rate: the warning, and the stored figures stay.
    conn().exec(u"DELETE FROM S_Cost_Serv"_s);
    // The last case left the charge at 250, so it goes back to 100 before a new sheet is saved.
    mudaFrete(100);
    salvaEmDolar();
    // A cost in R$, for which the list has no rate. The opening's calculation stops there, so the
    // charge of 250 set next never reaches the stored 100.
    conn().exec(u"INSERT INTO S_CustoNew (Csn_Codigo, Csn_CodServ, Csn_Nome, Csn_Valor, Csn_Moeda) "
                u"VALUES (1, 31, 'ARMAZENAGEM', 9, 3)"_s);
    mudaFrete(250);
    auto f = abreFolha();
    EXPECT_EQ(ts.messages().lastText(), u"MASTER:  Necessário Taxa Moeda (R$) - ARMAZENAGEM"_s);
    EXPECT_TRUE(text::sameCents(campo("Cs_HoTotais"), 100));
    // The sheet stays in edit, unsaved, as the master sheet does.
    EXPECT_EQ(cost().state(), db::DsState::Edit);
    // Drops the pending edit so that the session's dataset does not end the test in Edit.
    cost().cancel();
}

TEST_F(CostServTest, TheRightsOfEditAndOfTheCloseDate)
{
    salvaEmDolar();
    struct Caso {
        const char* caso;
        bool fechado, auditado;
        std::initializer_list<int> direitos;
        QString recusa;
    };
    // A closed sheet asks for right 30 and an audited one for 40. The refused cases hold other
    // rights, to show that 40 does not stand in for 30, nor 29 and 30 for 40.
    const Caso casos[] = {
        {"closed with 29 without 30", true, false, {29, 40}, u"Necessário autorização. (30)"_s},
        {"closed with 30", true, false, {30}, {}},
        {"audited without 40", false, true, {29, 30}, u"Necessário autorização. (40)"_s},
        {"audited with 40", false, true, {40}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        // Both dates are written in every case, an empty QVariant storing NULL, so the closed
        // state of one case does not leak into the next.
        conn().exec(u"UPDATE S_Cost_Serv SET Cs_Finaliza = :f, Cs_Auditoria = :a"_s,
                    {{u"f"_s, c.fechado ? QVariant(QDate(2025, 6, 2)) : QVariant()},
                     {u"a"_s, c.auditado ? QVariant(QDate(2025, 6, 3)) : QVariant()}});
        ts.grantRights(c.direitos);
        auto f = abreFolha();
        // Clears whatever the opening showed, leaving just the messages of the Edit click to be
        // counted.
        ts.messages().clear();
        aperta(*f, ui::DBNavigator::nbEdit);
        if (c.recusa.isEmpty()) {
            EXPECT_EQ(ts.messages().count(), 0);
            EXPECT_EQ(cost().state(), db::DsState::Edit);
        } else {
            EXPECT_EQ(ts.messages().lastText(), c.recusa);
            EXPECT_EQ(cost().state(), db::DsState::Browse);
        }
    }
    conn().exec(u"UPDATE S_Cost_Serv SET Cs_Finaliza = NULL, Cs_Auditoria = NULL"_s);
    for (bool com29 : {false, true}) {
        SCOPED_TRACE(com29 ? "with 29" : "without 29");
        ts.grantRights(com29 ? std::initializer_list<int>{29} : std::initializer_list<int>{});
        auto f = abreFolha();
        aperta(*f, ui::DBNavigator::nbEdit);
        ts.messages().clear();
        // The return value tells whether the close date may take the focus, which right 29
        // decides.
        EXPECT_EQ(f->DBDateEdit1Enter(), com29);
        if (!com29)
            EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (29)"_s);
        // The date was not changed, so the missing right does not hold back the rest of the sheet.
        aperta(*f, ui::DBNavigator::nbPost);
        EXPECT_EQ(cost().state(), db::DsState::Browse) << "the sheet saves either way";
        // A date that reaches the box without its focus (dropped onto it) is
        // refused where the save happens.
        aperta(*f, ui::DBNavigator::nbEdit);
        // Assigning the field skips DBDateEdit1Enter, which leaves the check made during the save
        // as the one that must refuse.
        cost().fieldByName(u"Cs_Finaliza"_s).setAsDate(QDate(2025, 6, 9));
        ts.messages().clear();
        aperta(*f, ui::DBNavigator::nbPost);
        if (com29) {
            EXPECT_EQ(cost().state(), db::DsState::Browse);
            EXPECT_EQ(folha()->fieldByName(u"Cs_Finaliza"_s).asDate(), QDate(2025, 6, 9));
            conn().exec(u"UPDATE S_Cost_Serv SET Cs_Finaliza = NULL"_s);
        } else {
            EXPECT_EQ(textos(), QStringList{u"Necessário autorização. (29)"_s});
            // This refusal keeps the edit open with its date, unlike a failed update, after which
            // the sheet is back in Browse. Hence the cancel below.
            EXPECT_EQ(cost().state(), db::DsState::Edit);
            EXPECT_FALSE(folha()->fieldByName(u"Cs_Finaliza"_s).asDate().isValid());
            cost().cancel();
        }
    }
}

TEST_F(CostServTest, AStaleSaveIsRefusedAndAnAuditDateSurvives)
{
    salvaEmDolar();
    testsupport::SegundaEstacao outra(ts, u"BIA"_s, {});
    // This screen has to read the sheet before the other station saves; that order is what makes
    // its own save stale.
    auto f = abreFolha();
    outra.faz([] {
        auto g = abreFolha();
        aperta(*g, ui::DBNavigator::nbEdit);
        // The other station changes no field, yet its post stamps BIA as the user, and that alone
        // is enough to make the first reading out of date.
        aperta(*g, ui::DBNavigator::nbPost);
    });
    EXPECT_TRUE(outra.textos().isEmpty()) << outra.textos().join(u'|').toStdString();
    aperta(*f, ui::DBNavigator::nbEdit);
    aperta(*f, ui::DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().lastText(), kServerError + u"Update failed"_s);
    EXPECT_EQ(folha()->fieldByName(u"Cs_Usuario"_s).asString(), u"BIA"_s);

    // Destroys the old screen before the next is built. A plain assignment would construct the new
    // one first, with both alive on the same session query.
    f.reset();
    // The P/L detail of another workstation sets the audit date before this
    // screen reads the sheet.
    conn().exec(u"UPDATE S_Cost_Serv SET Cs_Auditoria = :d, Cs_AudUsuario = 'BIA'"_s, {{u"d"_s, QDate(2025, 6, 9)}});
    // The sheet is audited now, so without right 40 the Edit click would be refused and the save
    // never tried.
    ts.grantRights({40});
    f = abreFolha();
    ts.messages().clear();
    aperta(*f, ui::DBNavigator::nbEdit);
    aperta(*f, ui::DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    auto row = folha();
    EXPECT_EQ(row->fieldByName(u"Cs_Usuario"_s).asString(), u"ANA"_s);
    EXPECT_EQ(row->fieldByName(u"Cs_Auditoria"_s).asDate(), QDate(2025, 6, 9));
    EXPECT_EQ(row->fieldByName(u"Cs_AudUsuario"_s).asString(), u"BIA"_s);
}

// An edit begun before another workstation audited the sheet cannot save
// over the audited figures: the save ends in the update error and the
// screen shows the sheet as stored.
TEST_F(CostServTest, AnEditBegunBeforeAnAuditIsRefused)
{
    salvaEmDolar();
    // Right 40 is left out on purpose: the edit starts while the sheet is unaudited, when it is
    // not asked for, so the refusal has to come from the save.
    ts.grantRights({29, 30});
    testsupport::SegundaEstacao outra(ts, u"BIA"_s, {40});
    auto f = abreFolha();
    aperta(*f, ui::DBNavigator::nbEdit);
    outra.faz([] { auditaFolha(QDate(2025, 6, 9)); });
    EXPECT_TRUE(outra.textos().isEmpty()) << outra.textos().join(u'|').toStdString();
    // Stops here if the audit did not reach the database, since the checks that follow would say
    // nothing about it.
    ASSERT_EQ(folha()->fieldByName(u"Cs_Auditoria"_s).asDate(), QDate(2025, 6, 9));
    // Brings the unsaved total to 250, so a save that went through would be visible as 250 in
    // place of the stored 100.
    mudaFrete(250);
    ui::runGuarded([&] { f->SB_CalcularClick(); });
    ts.messages().clear();
    aperta(*f, ui::DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().lastText(), kServerError + u"Update failed"_s);
    EXPECT_TRUE(text::sameCents(campo("Cs_HoTotais"), 100)) << campo("Cs_HoTotais");
    // After the failed update the pending edit is gone and the dataset holds the stored row, audit
    // date included.
    EXPECT_EQ(cost().state(), db::DsState::Browse);
    EXPECT_EQ(cost().fieldByName(u"Cs_Auditoria"_s).asDate(), QDate(2025, 6, 9)) << "the screen shows the stored sheet";
    EXPECT_TRUE(text::sameCents(cost().fieldByName(u"Cs_HoTotais"_s).asFloat(), 100));
}

// The opening works a saved open sheet out again; a sheet another
// workstation closed or audited after this one read it keeps its close date
// and its figures, without a message, and the screen shows it as stored.
TEST_F(CostServTest, TheOpeningLeavesASheetClosedOrAuditedMeanwhile)
{
    // The scenario itself is run by abertura::confere; these callbacks tell it how to create,
    // read, change and inspect a service sheet.
    abertura::Folha dados;
    dados.criaAberta = [this] {
        conn().exec(u"DELETE FROM S_Cost_Serv"_s);
        conn().exec(u"DELETE FROM S_Cost_ServTx"_s);
        mudaFrete(100);
        salvaEmDolar();
    };
    // Splits the opening in two: the reading happens now, the recalculation when the returned
    // function is called. That gap is where the other workstation can close or audit the sheet.
    dados.le = []() -> std::function<void()> {
        posicionaProcesso();
        // Held by a shared_ptr because std::function needs a copyable callable, which a lambda
        // owning a unique_ptr is not. The capture also keeps the screen alive until the
        // recalculation has run.
        std::shared_ptr<TF_Cost_Serv> f = std::make_unique<TF_Cost_Serv>();
        f->Ed_Tipo->setText(u"serv"_s);
        f->AbreResultadoServ();
        AbreTaxasServ();
        return [f] { f->RecalculaAbertura(); };
    };
    dados.mudaFrete = [this](double v) { mudaFrete(v); };
    dados.guardada = [this] { return folha(); };
    dados.tela = [this]() -> db::Query& { return cost(); };
    // Each entry gives a label, the date column concerned and the action that sets it.
    abertura::confere(ts, dados,
                      {{"closed through its screen", "Cs_Finaliza",
                        [] {
                            auto g = abreFolha();
                            aperta(*g, ui::DBNavigator::nbEdit);
                            ASSERT_TRUE(g->DBDateEdit1Enter());
                            session().fin().qyCServ.fieldByName(u"Cs_Finaliza"_s).setAsDate(abertura::kDia);
                            aperta(*g, ui::DBNavigator::nbPost);
                        }},
                       {"audited through the P/L detail", "Cs_Auditoria", [] { auditaFolha(abertura::kDia); }}});
}

TEST_F(CostServTest, MovementPLAndClosing)
{
    const testsupport::SoChamada telas{"TF_Cost_ServPL"};
    posicionaProcesso(u"where Sv_Codigo > 0"_s);
    session().serv().qyServ.locate(u"Sv_Codigo"_s, {kProcesso});
    // Built by hand because abreFolha would narrow the process query to one row, leaving nothing
    // to move to.
    auto f = std::make_unique<TF_Cost_Serv>();
    f->L_Modal->setText(u"SEA"_s);
    f->FormShow();
    const int taxas = lista().size();
    // From 31 to 32, a process without a sheet so far: moving there creates one, as an opening
    // does.
    f->SB_ProximoClick();
    EXPECT_EQ(session().serv().qyServ.fieldByName(u"Sv_Codigo"_s).asInteger(), 32);
    EXPECT_EQ(cost().fieldByName(u"Cs_CodReser"_s).asInteger(), 32) << "the next sheet made";
    EXPECT_EQ(int(lista().size()), taxas) << "moving seeds no rates";
    ts.messages().clear();
    f->SB_ProximoClick();
    EXPECT_EQ(ts.messages().lastText(), u"Último Registro."_s);
    f->SB_PrimeiroClick();
    ts.messages().clear();
    f->SB_AnteriorClick();
    EXPECT_EQ(ts.messages().lastText(), u"Primeiro Registro."_s);
    f->SB_UltimoClick();
    f->SB_PLClick();
    ASSERT_EQ(TF_Indisponivel::records().size(), 1);
    // SB_UltimoClick left the screen on 32, so the parameters are those of that process, with the
    // SEA set on the screen at the start.
    EXPECT_EQ(TF_Indisponivel::records()[0].params,
              (ScreenParams{{u"L_Refe"_s, u"25/00132-S"_s}, {u"EdCodServ"_s, u"32"_s}, {u"L_Modal"_s, u"SEA"_s}}));

    // An edit pending on the process, not on the sheet, is enough to block movement.
    session().serv().qyServ.edit();
    ts.messages().clear();
    f->SB_PrimeiroClick();
    EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
    session().serv().qyServ.cancel();

    // Here it is the sheet that is in edit: the P/L button refuses with the same text and opens
    // nothing.
    aperta(*f, ui::DBNavigator::nbEdit);
    TF_Indisponivel::clearRecords();
    ts.messages().clear();
    f->SB_PLClick();
    EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
    EXPECT_TRUE(TF_Indisponivel::records().isEmpty());
    // Answering No keeps the screen open; Yes lets it close and takes the sheet out of Edit.
    ts.messages().answer(ui::mrNo);
    EXPECT_FALSE(f->FormCloseQuery());
    ts.messages().answer(ui::mrYes);
    EXPECT_TRUE(f->FormCloseQuery());
    EXPECT_EQ(cost().state(), db::DsState::Browse);
}

TEST_F(CostServTest, TheRateScreenAddsTheDayAndKeepsItsRules)
{
    // Opened before the daily rates exist, so the list holds just dollar and euro and the other
    // two currencies are left for the rate screen to add.
    auto f = abreFolha();
    conn().exec(u"INSERT INTO A_Taxas (Tx_Codigo, Tx_Data) VALUES (1, :d)"_s, {{u"d"_s, QDate(2025, 6, 9)}});
    int codigo = 0;
    for (auto [moeda, valor] : {std::pair{USD, 9.0}, std::pair{BRL, 1.0}, std::pair{GBP, 0.0}})
        conn().exec(u"INSERT INTO A_TaxasDet (TxDt_Codigo, TxDt_CodTaxa, TxDt_Moeda, TxDt_Taxa) VALUES (:c, 1, :m, :v)"_s,
                    {{u"c"_s, ++codigo}, {u"m"_s, moeda}, {u"v"_s, valor}});
    // The daily 9 for the dollar does not replace the 5 already listed, whereas the missing R$ and
    // GBP are added, the latter with its zero.
    const std::map<int, double> esperado{{USD, 5}, {EUR, 6}, {BRL, 1}, {GBP, 0}};
    for (int vez = 0; vez < 2; ++vez) {
        TF_Cost_ServTx t;
        t.FormShow();
        EXPECT_EQ(lista(), esperado);
    }
    // Closed: the buttons refuse, the day's currencies still come.
    conn().exec(u"DELETE FROM S_Cost_ServTx WHERE CsTx_Moeda = 4"_s);
    conn().exec(u"UPDATE S_Cost_Serv SET Cs_Finaliza = :d"_s, {{u"d"_s, QDate(2025, 6, 2)}});
    {
        TF_Cost_ServTx t;
        t.FormShow();
        EXPECT_EQ(lista(), esperado);
        // The handlers belong to the base class TF_CostSheetTaxa and are called through member
        // pointers on the service screen, so the three buttons share one check.
        for (auto botao : {&TF_CostSheetTaxa::SB_IncluirClick, &TF_CostSheetTaxa::SB_EditarClick,
                           &TF_CostSheetTaxa::SB_DeleteClick}) {
            ts.messages().clear();
            (t.*botao)();
            EXPECT_EQ(ts.messages().lastText(), u"Existe Finalização Financeira"_s);
        }
    }
    // Changing a row's currency into one already listed is refused.
    conn().exec(u"UPDATE S_Cost_Serv SET Cs_Finaliza = NULL"_s);
    reopen(ts.session().cad1().qyMoeda, u"SELECT * from A_Moeda order by Mo_Codigo"_s);
    TF_Cost_ServTx t;
    t.FormShow();
    // Turns the pound row into a second euro. Its zero rate is raised to 2, so that the currency
    // already listed is what the save objects to.
    ts.session().fin().qyTxCServ.locate(u"CsTx_Moeda"_s, {GBP});
    t.SB_EditarClick();
    ts.session().fin().qyTxCServ.fieldByName(u"CsTx_Moeda"_s).setAsInteger(EUR);
    ts.session().fin().qyTxCServ.fieldByName(u"CsTx_Taxa"_s).setAsFloat(2);
    ts.messages().clear();
    t.SB_GravarClick();
    EXPECT_TRUE(ts.messages().lastText().startsWith(u"Existe Taxa"_s)) << ts.messages().lastText().toStdString();
    t.SB_CancelClick();
    // After the cancel the pound is still listed at 0 and the euro at 6, so nothing of the refused
    // edit was stored.
    EXPECT_EQ(lista(), esperado);
}

// The PDF shows the screen's figures under the title of the kind and the name
// made from the reference; without dollar and euro rows both rates print as
// zero and no rate date shows.
TEST_F(CostServTest, ThePdfShowsTheSheet)
{
    // The slash and the hyphen drop out of the reference in the file name: 25/00123-S becomes
    // PL_2500123S.pdf.
    conn().exec(u"UPDATE S_Servico SET Sv_ClienteFanta = 'ACME', Sv_Referencia = '25/00123-S' WHERE Sv_Codigo = 31"_s);
    salvaEmDolar();
    struct Caso {
        const char* tipo;
        const char* titulo;
    };
    for (const Caso& c : {Caso{"serv", "RESULTADO SERVIÇO"}, Caso{"desp", "RESULTADO DESPACHO"},
                          Caso{"truck", "RESULTADO TRUCKING"}}) {
        SCOPED_TRACE(c.tipo);
        auto f = abreFolha();
        // Overrides the kind after abreFolha has set it to serv, so the title must follow the
        // field's value at the time the PDF is made.
        f->Ed_Tipo->setText(QLatin1String(c.tipo));
        ts.messages().clear();
        const QString texto = testsupport::salvaPdf(ts, f->SB_Pdf, u"PL_2500123S.pdf"_s);
        // Figures print with a decimal comma: the total with two places and the rates with three,
        // so 5 and 6 appear as 5,000 and 6,000. The date is that of the seeded rate rows.
        for (const char* esperado : {c.titulo, "25/00123-S", "ACME", "100,00", "0,00", "5,000", "6,000",
                                     "10/06/2025", "LUCRO", "US$"})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    }
    // Both tables have to be emptied, as the opening would otherwise seed dollar and euro again
    // from ImpTaxas.
    conn().exec(u"DELETE FROM S_Cost_ServTx"_s);
    conn().exec(u"DELETE FROM ImpTaxas"_s);
    auto f = abreFolha();
    ts.messages().clear();
    const QString texto = testsupport::salvaPdf(ts, f->SB_Pdf, u"PL_2500123S.pdf"_s);
    // Exactly two zero rates, one for the dollar and one for the euro.
    EXPECT_EQ(texto.count(u"0,000"_s), 2) << texto.toStdString();
    EXPECT_FALSE(texto.contains(u"10/06/2025"_s));
}

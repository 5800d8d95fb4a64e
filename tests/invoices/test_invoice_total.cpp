// The issuing screen of an agent invoice on the engine under test: the totals,
// the checks and the one unit of "Confirmar", the agent and the rates, the
// status post with its stamps, the deletion and the e-mail.
#include "support/EmailFalso.h"
#include "support/Estacao.h"
#include "support/Fault.h"
#include "support/ModuleTest.h"

#include "invoices/TotalInvoice.h"
#include "data/U_DM_Inv.h"
#include "invoices/U_InvoiceTotal.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/Mark.h"
#include "platform/text/Rounding.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/MessageStep.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Drives the invoice screen by calling its click handlers directly and checks three things: the
// messages shown, the fields of the session's shared queries, and the rows stored. Nearly all
// tests start from a seeded database, with the screen opened on a master and an invoice included,
// filled, calculated and confirmed. One plain test runs the total's arithmetic without a database.
// Faults injected on a table and writes from a second connection show what is rolled back and what
// is refused. The fixed clock below gives the expected stamps and the 26 in the numbers.
const QDateTime kAgoraInvoice(QDate(2026, 5, 6), QTime(9, 30, 15));

// Hands the text back untouched, so the refusal texts can be compared in the Portuguese they are
// written in.
QString semTr(const QString& s) { return s; }

struct CasoTotal {
    const char* nome;
    double debito, credito;
    const char* nota;
    invoice::RecusaTotal recusa;
    // Not the opposite of recusa: a total that disagrees with the note kind is refused with grava
    // still true and a total of 0, while an empty note kind gives no refusal and grava false.
    bool grava;
    double total;
};

// The seed rows are chosen so that a wrong lookup gives a different value, and the tests rely on
// the exact agents, rates and masters. The helpers build on each other: novaTela opens and
// includes, preenche fills and calculates, emitida does both and confirms. They all work on the
// session's shared queries, so a second screen in the same test takes over the datasets of the
// first.
class InvoiceTotalTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(kAgoraInvoice);
        ts.session().constantes().ENome = u"MARIA"_s;
        ts.session().constantes().EdExterior = u"False"_s;
        // The right the deletion asks for, named by its number in the refusal text; one test takes
        // it away again.
        ts.grantRights({35});
        // Agent 1 points to agent 2 as its master, agent 2 points to itself and agent 3 has 0. An
        // invoice for agent 1 must therefore land on agent 2, and one for agent 3 finds no
        // settling agent. The e-mail carries the agent's code, which shows whose address was
        // taken.
        for (const auto& [cod, mestre, nome] : {std::tuple{1, 2, "AGENTE UM"}, {2, 2, "AGENTE DOIS"}, {3, 0, "AGENTE TRES"}})
            conn().exec(u"INSERT INTO Agente (Ag_Codigo, Ag_AgMasterCod, Ag_Nome, Ag_Fanta, Ag_End, Ag_Email) "
                        "VALUES (:c, :m, :n, :f, 'RUA', :e)"_s,
                        {{u"c"_s, cod}, {u"m"_s, mestre}, {u"n"_s, QString::fromUtf8(nome) + u" LTD"_s},
                         {u"f"_s, QString::fromUtf8(nome)}, {u"e"_s, u"ag%1@x.com"_s.arg(cod)}});
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla) VALUES (1, 'USD')"_s);
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla) VALUES (2, 'EUR')"_s);
        conn().exec(u"INSERT INTO A_Taxas (Tx_Codigo) VALUES (1)"_s);
        conn().exec(u"INSERT INTO A_Taxas (Tx_Codigo) VALUES (2)"_s);
        // Rate header 1 has only USD at 4.0; header 2 has USD at 5.25 and EUR at 6.5. Reading the
        // older header would show up as 4.0 and no euro rate.
        for (const auto& [cod, taxa, moeda, valor] : {std::tuple{1, 1, 1, 4.0}, {2, 2, 1, 5.25}, {3, 2, 2, 6.5}})
            conn().exec(u"INSERT INTO A_TaxasDet (TxDt_Codigo, TxDt_CodTaxa, TxDt_Moeda, TxDt_Taxa) VALUES (:a, :b, :c, :d)"_s,
                        {{u"a"_s, cod}, {u"b"_s, taxa}, {u"c"_s, moeda}, {u"d"_s, valor}});
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster, Mat_AgenteCod, Mat_NrMaster) "
                    "VALUES (10, '26/00010-T', 1, 'MB-10')"_s);
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster, Mat_AgenteCod) VALUES (11, '26/00011-T', 3)"_s);
    }

    TDM_Inv& inv() { return ts.session().inv(); }
    // The last number drawn, or 0 while the table has no row. Tests compare it before and after a
    // failure to prove that no number was used up.
    int contador() { return conn().scalar(u"SELECT COALESCE(MAX(Invoice), 0) FROM S_Numero"_s).toInt(); }
    int conta(const QString& sql) { return conn().scalar(sql).toInt(); }

    // The screen on a new invoice of master `master`, shown and included.
    std::unique_ptr<TF_InvoiceTotal> novaTela(int master = 10)
    {
        // The constructor takes no key, so the master's query has to be on its row before the
        // screen is shown and the invoice included.
        db::Query& m = ts.session().truck().qyMaster;
        reopen(m, u"SELECT * from S_TruckMaster where Mat_Codigo = %1"_s.arg(master));
        // The condition on a negative key leaves the dataset open without a row, ready for the
        // insert that SB_IncluirClick starts.
        reopen(inv().qyInvoice, u"SELECT * from S_Invoice where Inv_Codigo < 0"_s);
        auto t = std::make_unique<TF_InvoiceTotal>();
        t->EditParam->setText(u"truck"_s);
        t->FormShow();
        t->SB_IncluirClick();
        return t;
    }
    // Debits and credits on line 1, the note kind, the currency, calculated.
    void preenche(TF_InvoiceTotal& t, double d, double c, const QString& nota = u"DEBIT"_s)
    {
        inv().qyInvTot.fieldByName(u"It_Linha1"_s).setAsString(u"FRETE"_s);
        inv().qyInvTot.fieldByName(u"It_Debit1"_s).setAsFloat(d);
        // The credit goes to another line than the debit, so the total has to add across lines:
        // 100 on the first and 30 on the second give 70.
        inv().qyInvTot.fieldByName(u"It_Credit2"_s).setAsFloat(c);
        // Chosen before calculating, because a change of note kind sets the total back to 0. Any
        // nota other than DEBIT picks index 1, the credit note.
        t.DBRG_DebCreClick(nota == u"DEBIT"_s ? 0 : 1);
        inv().qyInvoice.fieldByName(u"Inv_Moeda"_s).setAsInteger(1);
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with an
        // invoice that has no total.
        ASSERT_TRUE(t.SB_CalcularClick());
    }
    // An issued invoice of master 10 shown in the screen; its key.
    int emitida(std::unique_ptr<TF_InvoiceTotal>& t)
    {
        // The screen goes back through the parameter because the caller must keep it alive for the
        // steps that follow. The key is read from the shared query, which stays on the invoice
        // after the confirmation.
        t = novaTela();
        preenche(*t, 100, 30);
        t->SB_ConfirmarClick();
        return inv().qyInvoice.fieldByName(u"Inv_Codigo"_s).asInteger();
    }
};

} // namespace

TEST(TotalInvoice, CasesOfTheSixteenLines)
{
    using R = invoice::RecusaTotal;
    // The sign of debit minus credit must agree with the note kind: 100 - 30 = 70 needs DEBIT and
    // 30 - 100 = -70 needs CREDIT. The opposite kind is refused with total 0. Lines below zero are
    // refused by themselves, even where the net would be positive, as with 100 against -0.01.
    const CasoTotal casos[] = {
        {"debit note", 100.00, 30.00, "DEBIT", R::Nenhuma, true, 70.00},
        {"debit note refused", 100.00, 30.00, "CREDIT", R::ValorDebit, true, 0.0},
        {"credit note", 30.00, 100.00, "CREDIT", R::Nenhuma, true, -70.00},
        {"credit refused", 30.00, 100.00, "DEBIT", R::ValorCredit, true, 0.0},
        {"all empty", 0.0, 0.0, "DEBIT", R::AmbosZero, false, 0.0},
        {"equal", 55.10, 55.10, "DEBIT", R::Iguais, false, 0.0},
        {"no note kind", 100.00, 30.00, "", R::Nenhuma, false, 0.0},
        {"cents", 0.1 + 0.2, 0.0, "DEBIT", R::Nenhuma, true, 0.30},
        {"a line below zero", -5.0, 0.0, "DEBIT", R::LinhaNegativa, false, 0.0},
        {"a credit line below zero", 100.0, -0.01, "DEBIT", R::LinhaNegativa, false, 0.0},
    };
    for (const CasoTotal& c : casos) {
        SCOPED_TRACE(c.nome);
        std::array<double, 16> d{}, k{};
        // The debit sits on the fourth line and the credit on the sixteenth, so a sum that stops
        // before the last line fails the cases with a credit.
        d[3] = c.debito;
        k[15] = c.credito;
        const invoice::TotalInvoice r = invoice::CalculaTotal(d, k, QString::fromUtf8(c.nota));
        EXPECT_EQ(r.recusa, c.recusa);
        EXPECT_EQ(r.grava, c.grava);
        // Compared in cents because 0.1 + 0.2 is not exactly 0.30 in binary.
        EXPECT_TRUE(text::sameCents(r.total, c.total)) << r.total;
    }
    // The total is the sum of the lines as stored, not rounded to cents; a
    // line of less than half a cent is stored empty and adds nothing.
    std::array<double, 16> d{}, k{};
    d[0] = 1000.005;
    d[1] = 0.004;
    k[2] = 0.25;
    invoice::TotalInvoice r = invoice::CalculaTotal(d, k, u"DEBIT"_s);
    EXPECT_EQ(r.recusa, R::Nenhuma);
    // The expected value is 999.755; keeping the 0.004 line would give 999.759. A comparison in
    // cents is too coarse to tell such values apart, hence the exact one.
    EXPECT_DOUBLE_EQ(r.total, 1000.005 - 0.25);
    // The same lines with the sides swapped must give the same amount below zero, so the dropping
    // of tiny amounts is tested on the credit side too.
    r = invoice::CalculaTotal(k, d, u"CREDIT"_s);
    EXPECT_DOUBLE_EQ(r.total, -(1000.005 - 0.25));
    EXPECT_EQ(invoice::TextoRecusa(R::LinhaNegativa, &semTr), u"Caracter não permitido"_s);
    EXPECT_EQ(invoice::TextoRecusa(R::ValorDebit, &semTr), u"ERRO:  Valor Debit"_s);
    EXPECT_EQ(invoice::TextoRecusa(R::AmbosZero, &semTr), u"Não foi possível calcular\r\rDEBIT = 0 e CREDIT = 0"_s);
    EXPECT_EQ(invoice::TextoRecusa(R::Iguais, &semTr), u"Não foi possível calcular\r\rDEBIT = CREDIT"_s);
}

TEST_F(InvoiceTotalTest, NoteKindChangeResetsTheTotalAndMinusIsRefused)
{
    auto t = novaTela();
    preenche(*t, 100, 30);
    EXPECT_DOUBLE_EQ(inv().qyInvoice.fieldByName(u"Inv_InvoiceTot"_s).asFloat(), 70.0);
    // The 70 calculated for a debit note must not survive under the other kind; the user has to
    // calculate again.
    t->DBRG_DebCreClick(1);
    EXPECT_DOUBLE_EQ(inv().qyInvoice.fieldByName(u"Inv_InvoiceTot"_s).asFloat(), 0.0);
    // True means the key is swallowed, and the message goes with it. A digit returns false and
    // passes on to the field.
    EXPECT_TRUE(t->DBEdit7KeyPress(u'-'));
    EXPECT_EQ(ts.messages().lastText(), u"Caracter não permitido"_s);
    EXPECT_FALSE(t->DBEdit7KeyPress(u'5'));

    // A line pasted below zero, past the key filter, is refused at "Calcular"
    // and at "Confirmar" with the same words, and nothing is issued.
    t->DBRG_DebCreClick(0);
    // The net would still be positive, 100 - 20 - 30 = 50, so only a check of each line can refuse
    // this.
    inv().qyInvTot.fieldByName(u"It_Debit2"_s).setAsFloat(-20);
    ts.messages().clear();
    EXPECT_FALSE(t->SB_CalcularClick());
    EXPECT_EQ(textos(), QStringList{u"Caracter não permitido"_s});
    // With a currency set, the refusal at "Confirmar" cannot come from the currency check.
    inv().qyInvoice.fieldByName(u"Inv_Moeda"_s).setAsInteger(1);
    ts.messages().clear();
    t->SB_ConfirmarClick();
    EXPECT_EQ(textos(), QStringList{u"Caracter não permitido"_s});
    EXPECT_EQ(inv().qyInvoice.state(), db::DsState::Insert);
}

// The stamps of an issued invoice read as a date and a time of day.
TEST_F(InvoiceTotalTest, TheStampReadsAsDateAndTime)
{
    std::unique_ptr<TF_InvoiceTotal> t;
    emitida(t);
    // The date and the time of day are shown in two controls, each with its own format; both
    // values come from the fixed clock.
    EXPECT_EQ(t->DBE_UsuData->text(), u"06/05/2026"_s);
    EXPECT_EQ(t->DBE_UsuHora->text(), u"09:30:15"_s);
}

TEST_F(InvoiceTotalTest, ConfirmStopsInOrderThenIssuesTheInvoice)
{
    ts.session().constantes().EdExterior = u"False"_s;
    auto t = novaTela(11); // its agent has no settling agent: no agent
    db::Query& q = inv().qyInvoice;
    t->SB_ConfirmarClick();
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Agente"_s);
    // From here each step supplies just what the last message asked for, so the next message shows
    // which check comes after it: agent, note kind, value, currency. Swapping two checks in the
    // screen breaks this test.
    q.fieldByName(u"Inv_AgenteCod"_s).setAsInteger(3);
    t->SB_ConfirmarClick();
    EXPECT_EQ(ts.messages().lastText(), u"Necessário DEBIT/CREDIT"_s);
    t->DBRG_DebCreClick(0);
    t->SB_ConfirmarClick();
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Valor"_s);
    inv().qyInvTot.fieldByName(u"It_Debit1"_s).setAsFloat(100);
    // A zero typed on the second line, to see below that it is stored as NULL and not as 0.
    inv().qyInvTot.fieldByName(u"It_Debit2"_s).setAsFloat(0);
    ASSERT_TRUE(t->SB_CalcularClick());
    t->SB_ConfirmarClick();
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Moeda"_s);
    EXPECT_EQ(contador(), 0) << "no number drawn by a refused confirm";
    q.fieldByName(u"Inv_Moeda"_s).setAsInteger(1);
    t->SB_ConfirmarClick();

    // An ASSERT, because the key and the row read next exist only if the confirmation went
    // through.
    ASSERT_EQ(q.state(), db::DsState::Browse);
    const int codigo = q.fieldByName(u"Inv_Codigo"_s).asInteger();
    auto linha = readRow(conn(), u"S_Invoice"_s, u"Inv_Codigo"_s, codigo);
    EXPECT_EQ(linha->fieldByName(u"Inv_NumeroInvoice"_s).asString(), u"26/00001"_s);
    EXPECT_EQ(linha->fieldByName(u"Inv_DataInvoice"_s).asDateTime().date(), kAgoraInvoice.date());
    EXPECT_EQ(linha->fieldByName(u"Inv_TipoRecEmi"_s).asString(), u"Emitida"_s);
    EXPECT_EQ(linha->fieldByName(u"Inv_TipoEsp"_s).asString(), u"T"_s);
    EXPECT_EQ(linha->fieldByName(u"Inv_Codpgto"_s).asInteger(), 0);
    // Checked apart from the value, so that an unset field cannot pass for the zero written on an
    // open invoice.
    EXPECT_FALSE(linha->fieldByName(u"Inv_Codpgto"_s).isNull());
    EXPECT_EQ(linha->fieldByName(u"Inv_StatusTipo"_s).asString(), u"APROVADO"_s);
    EXPECT_DOUBLE_EQ(linha->fieldByName(u"Inv_TxUSD"_s).asFloat(), 5.25) << "the newest header, first invoice too";
    EXPECT_DOUBLE_EQ(linha->fieldByName(u"Inv_TxEUR"_s).asFloat(), 6.5);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM S_InvoiceTotal WHERE It_FaturaCodigo = %1 AND It_Debit1 = 100 "
                    "AND It_Debit2 IS NULL"_s.arg(codigo)),
              1);
    // Printing, PDF, e-mail and Excel must be available once the invoice is issued.
    for (QWidget* b : std::initializer_list<QWidget*>{t->SB_Print, t->SB_PDF, t->SB_EMail1, t->SB_Excel})
        EXPECT_TRUE(b->isEnabled());
}

TEST_F(InvoiceTotalTest, TabsTheUserPicksAreLeftOnlyWhenTheTabAllows)
{
    auto t = novaTela();
    QTabWidget* abas = t->PageControl1;
    // The main tab is left only with a currency.
    abas->setCurrentWidget(t->TS_Detalhe);
    // The tab change is undone by the screen itself: the test asks for the lines tab and finds the
    // main one current again.
    EXPECT_EQ(abas->currentWidget(), t->TS_Principal);
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Moeda"_s);
    inv().qyInvoice.fieldByName(u"Inv_Moeda"_s).setAsInteger(1);
    abas->setCurrentWidget(t->TS_Detalhe);
    ASSERT_EQ(abas->currentWidget(), t->TS_Detalhe);
    // The lines are left only once their totals are accepted; a refused
    // calculation keeps the lines tab.
    abas->setCurrentWidget(t->TS_Principal);
    // The lines are still empty, so leaving the tab runs the calculation, which refuses with both
    // sums at zero.
    EXPECT_EQ(abas->currentWidget(), t->TS_Detalhe);
    EXPECT_TRUE(ts.messages().lastText().contains(u"DEBIT = 0"_s)) << ts.messages().lastText().toStdString();
    inv().qyInvTot.fieldByName(u"It_Debit1"_s).setAsFloat(100);
    t->DBRG_DebCreClick(0);
    abas->setCurrentWidget(t->TS_Principal);
    EXPECT_EQ(abas->currentWidget(), t->TS_Principal);
    // Nobody pressed "Calcular": the total of 100 comes from the calculation made on leaving the
    // tab.
    EXPECT_DOUBLE_EQ(inv().qyInvoice.fieldByName(u"Inv_InvoiceTot"_s).asFloat(), 100.0);
}

TEST_F(InvoiceTotalTest, ProfitAndMexicoStatuses)
{
    {
        // Written out instead of calling novaTela because the profit parameter has to be in place
        // before FormShow. The inner block also destroys this screen before the second one takes
        // over the same queries.
        db::Query& m = ts.session().truck().qyMaster;
        reopen(m, u"SELECT * from S_TruckMaster where Mat_Codigo = 10"_s);
        reopen(inv().qyInvoice, u"SELECT * from S_Invoice where Inv_Codigo < 0"_s);
        TF_InvoiceTotal t;
        t.EditParam->setText(u"truck"_s);
        t.EditParamProfit->setText(u"PROFIT"_s);
        t.FormShow();
        t.SB_IncluirClick();
        preenche(t, 100, 30);
        t.SB_ConfirmarClick();
        EXPECT_EQ(conn().scalar(u"SELECT Inv_StatusTipo FROM S_Invoice WHERE Inv_NumeroInvoice = '26/00001'"_s).toString(),
                  u"PROFIT"_s);
    }
    // Set before the second screen is created, and without the profit parameter, so the status of
    // the second invoice comes from the country alone. The two invoices are told apart by their
    // numbers, 26/00001 and 26/00002.
    ts.session().constantes().EdLocPais = u"Mexico"_s;
    auto t = novaTela();
    preenche(*t, 100, 30);
    ts.messages().clear();
    t->SB_ConfirmarClick();
    EXPECT_EQ(ts.messages().lastText(), u"Invoice STAND BY"_s);
    EXPECT_EQ(conn().scalar(u"SELECT Inv_StatusTipo FROM S_Invoice WHERE Inv_NumeroInvoice = '26/00002'"_s).toString(),
              u"STANDY BY"_s);
}

TEST_F(InvoiceTotalTest, AFailedLinePostLeavesNoInvoiceNoLinesAndNoNumber)
{
    auto t = novaTela();
    preenche(*t, 100, 30);
    const int antes = contador();
    // The fault hits the insert of the lines, so the header and the drawn number can only
    // disappear if they belong to the same unit as the lines.
    testsupport::injectFault(conn(), u"S_InvoiceTotal"_s, u"INSERT"_s);
    // No exception is expected out of this click, unlike the navigator's posts in later tests,
    // which do throw.
    t->SB_ConfirmarClick();
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM S_Invoice"_s), 0);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM S_InvoiceTotal"_s), 0);
    EXPECT_EQ(contador(), antes);
    EXPECT_EQ(inv().qyInvoice.state(), db::DsState::Insert) << "still to be confirmed";
    EXPECT_EQ(inv().qyInvoice.fieldByName(u"Inv_NumeroInvoice"_s).asString(), QString());
    testsupport::removeFault(conn(), u"S_InvoiceTotal"_s, u"INSERT"_s);
    // The retry uses the same screen with nothing typed again. Getting 26/00001 and the 100 on the
    // line proves that the failure used up no number and lost none of the input.
    t->SB_ConfirmarClick();
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM S_InvoiceTotal WHERE It_Debit1 = 100"_s), 1);
    EXPECT_EQ(inv().qyInvoice.fieldByName(u"Inv_NumeroInvoice"_s).asString(), u"26/00001"_s);
}

TEST_F(InvoiceTotalTest, AgentsRatesAndTheirAlterar)
{
    auto t = novaTela(10);
    db::Query& q = inv().qyInvoice;
    EXPECT_EQ(q.fieldByName(u"Inv_AgenteCod"_s).asInteger(), 2) << "the settling agent";
    // The field receives the agent's Ag_Nome, which the seed ends in LTD, and not the shorter
    // Ag_Fanta.
    EXPECT_EQ(q.fieldByName(u"Inv_AgenteFanta"_s).asString(), u"AGENTE DOIS LTD"_s);
    // A rate already set stays.
    q.fieldByName(u"Inv_TxUSD"_s).setAsFloat(3.0);
    // Only the empty rate is filled: USD keeps the 3.0 typed by hand, although the newest header
    // says 5.25, and EUR keeps 6.5.
    t->PreencheTaxas();
    EXPECT_DOUBLE_EQ(q.fieldByName(u"Inv_TxUSD"_s).asFloat(), 3.0);
    EXPECT_DOUBLE_EQ(q.fieldByName(u"Inv_TxEUR"_s).asFloat(), 6.5);
    // Agent 3 has no master agent, and given directly it is taken as it is.
    t->PoeAgente(3);
    EXPECT_EQ(q.fieldByName(u"Inv_AgenteCod"_s).asInteger(), 3);
    preenche(*t, 100, 30);
    t->SB_ConfirmarClick();
    const int codigo = q.fieldByName(u"Inv_Codigo"_s).asInteger();
    // "Alterar" of the rates on a refused invoice writes nothing.
    conn().exec(u"UPDATE S_Invoice SET Inv_StatusTipo = 'REPROVADO', Inv_TxEUR = 0 WHERE Inv_Codigo = :c"_s,
                {{u"c"_s, codigo}});
    // Reread so the screen sees the refused status. The euro rate was set to 0 because a fill
    // would then show as 6.5.
    reopen(q, u"SELECT * from S_Invoice where Inv_Codigo = %1"_s.arg(codigo));
    t->SB_PegaTaxaClick();
    EXPECT_DOUBLE_EQ(conn().scalar(u"SELECT Inv_TxEUR FROM S_Invoice"_s).toDouble(), 0.0);
}

TEST_F(InvoiceTotalTest, StatusPostStampsKeepsTheSettlementAndRefusesAStaleRow)
{
    std::unique_ptr<TF_InvoiceTotal> t;
    const int codigo = emitida(t);
    db::Query& q = inv().qyInvoice;
    reopen(q, u"SELECT * from S_Invoice where Inv_Codigo = %1"_s.arg(codigo));
    // Settled on another workstation after this screen read the row.
    auto outra = otherConnection();
    outra->exec(u"UPDATE S_Invoice SET Inv_Codpgto = 7, Inv_PgtoNome = 'Liquidada Total' WHERE Inv_Codigo = :c"_s,
                {{u"c"_s, codigo}});
    // Another minute and another user, so that a stamp written by this save differs from anything
    // written at issuing.
    ts.fixClock(kAgoraInvoice.addSecs(60));
    ts.session().constantes().ENome = u"JOSE"_s;
    // Its save from the copy read before is refused: the settlement stays
    // and the settled invoice is not changed.
    const QString obsAntes = readRow(*outra, u"S_Invoice"_s, u"Inv_Codigo"_s, codigo)->fieldByName(u"Inv_ObsUsu"_s).asString();
    t->DBNavigator1->BtnClick(ui::DBNavigator::nbEdit);
    q.fieldByName(u"Inv_Obs"_s).setAsString(u"ok"_s);
    // The settlement touched neither the observation nor its stamp, yet the post must fail: a
    // change to the settlement fields alone is enough to make the copy stale.
    EXPECT_ANY_THROW(t->DBNavigator1->BtnClick(ui::DBNavigator::nbPost));
    // A refused post can leave the dataset in edit; cancelling drops the typed values before the
    // query is opened again.
    if (q.state() != db::DsState::Browse)
        q.cancel();
    // Read through the other connection, so the check sees the stored row and not the values still
    // held by this screen.
    auto linha = readRow(*outra, u"S_Invoice"_s, u"Inv_Codigo"_s, codigo);
    EXPECT_EQ(linha->fieldByName(u"Inv_Codpgto"_s).asInteger(), 7);
    EXPECT_EQ(linha->fieldByName(u"Inv_PgtoNome"_s).asString(), u"Liquidada Total"_s);
    EXPECT_EQ(linha->fieldByName(u"Inv_ObsUsu"_s).asString(), obsAntes);
    EXPECT_EQ(linha->fieldByName(u"Inv_StatusNome"_s).asString(), QString()) << "the status did not change";

    // A copy read after the settlement saves, stamping the observation.
    reopen(q, u"SELECT * from S_Invoice where Inv_Codigo = %1"_s.arg(codigo));
    t->DBNavigator1->BtnClick(ui::DBNavigator::nbEdit);
    q.fieldByName(u"Inv_Obs"_s).setAsString(u"ok"_s);
    t->DBNavigator1->BtnClick(ui::DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().lastText(), u"Invoice 26/00001 - APROVADO"_s);
    linha = readRow(*outra, u"S_Invoice"_s, u"Inv_Codigo"_s, codigo);
    EXPECT_EQ(linha->fieldByName(u"Inv_Codpgto"_s).asInteger(), 7);
    EXPECT_EQ(linha->fieldByName(u"Inv_PgtoNome"_s).asString(), u"Liquidada Total"_s);
    EXPECT_EQ(linha->fieldByName(u"Inv_ObsUsu"_s).asString(), u"JOSE"_s);
    EXPECT_EQ(linha->fieldByName(u"Inv_StatusNome"_s).asString(), QString()) << "the status did not change";

    // A row whose observation stamp changed since it was read.
    outra->exec(u"UPDATE S_Invoice SET Inv_ObsUsu = 'OUTRO' WHERE Inv_Codigo = :c"_s, {{u"c"_s, codigo}});
    t->DBNavigator1->BtnClick(ui::DBNavigator::nbEdit);
    q.fieldByName(u"Inv_StatusTipo"_s).setAsString(u"REPROVADO"_s);
    // Here only the observation stamp differs from the copy, the opposite of the first case, and
    // that too must stop the post. The status typed here is lost and the other user's stamp stays.
    EXPECT_ANY_THROW(t->DBNavigator1->BtnClick(ui::DBNavigator::nbPost));
    linha = readRow(*outra, u"S_Invoice"_s, u"Inv_Codigo"_s, codigo);
    EXPECT_EQ(linha->fieldByName(u"Inv_StatusTipo"_s).asString(), u"APROVADO"_s);
    EXPECT_EQ(linha->fieldByName(u"Inv_ObsUsu"_s).asString(), u"OUTRO"_s);
}

TEST_F(InvoiceTotalTest, NavigatorNumbersAnUnnumberedInvoiceInItsUnit)
{
    // An invoice without a number, which the navigator's post has to supply.
    conn().exec(u"INSERT INTO S_Invoice (Inv_Codigo, Inv_CodMaster, Inv_StatusTipo, Inv_Codpgto) VALUES (50, 10, 'REPROVADO', 0)"_s);
    reopen(inv().qyInvoice, u"SELECT * from S_Invoice where Inv_Codigo = 50"_s);
    TF_InvoiceTotal t;
    t.EditParam->setText(u"truck"_s);
    t.FormShow();
    const int antes = contador();
    // The number is drawn for this post, so when the update of the invoice fails the counter must
    // go back with it.
    testsupport::injectFault(conn(), u"S_Invoice"_s, u"UPDATE"_s);
    t.DBNavigator1->BtnClick(ui::DBNavigator::nbEdit);
    EXPECT_ANY_THROW(t.DBNavigator1->BtnClick(ui::DBNavigator::nbPost));
    EXPECT_EQ(contador(), antes);
    testsupport::removeFault(conn(), u"S_Invoice"_s, u"UPDATE"_s);
    // The failed post may leave the dataset in edit or back in browse; edit is pressed again only
    // in the second case.
    if (inv().qyInvoice.state() == db::DsState::Browse)
        t.DBNavigator1->BtnClick(ui::DBNavigator::nbEdit);
    t.DBNavigator1->BtnClick(ui::DBNavigator::nbPost);
    EXPECT_EQ(conn().scalar(u"SELECT Inv_NumeroInvoice FROM S_Invoice WHERE Inv_Codigo = 50"_s).toString(), u"26/00001"_s);
}

TEST_F(InvoiceTotalTest, DeleteRightSettledClosedAndTheCopy)
{
    std::unique_ptr<TF_InvoiceTotal> t;
    const int codigo = emitida(t);
    EXPECT_EQ(t->SB_Delete->text(), u"Excluir"_s) << "the button's word in Portuguese";
    // Replaces the rights granted before, so right 35 is gone until it is granted again.
    ts.grantRights({});
    t->SB_DeleteClick();
    EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (35)"_s);
    ts.grantRights({35});
    // Written straight to the table and the screen's query is not reopened, so the refusal has to
    // come from the stored row and not from the copy on screen.
    conn().exec(u"UPDATE S_Invoice SET Inv_Codpgto = 4 WHERE Inv_Codigo = :c"_s, {{u"c"_s, codigo}});
    t->SB_DeleteClick();
    EXPECT_EQ(ts.messages().lastText(), u"Invoice Paga/Recebida"_s);
    // Settled by its name alone, as another program may store it: refused by
    // the check and by the delete's own condition.
    conn().exec(u"UPDATE S_Invoice SET Inv_Codpgto = 0, Inv_PgtoNome = 'LIQUIDADA TOTAL' WHERE Inv_Codigo = :c"_s,
                {{u"c"_s, codigo}});
    ts.messages().clear();
    t->SB_DeleteClick();
    EXPECT_EQ(textos(), QStringList{u"Invoice Paga/Recebida"_s});
    // Called directly to pass by the screen's own check: the delete has to refuse a settled
    // invoice by itself, since one can be settled between the check and the delete.
    EXPECT_THROW(ApagaInvoiceAberta(conn(), codigo, u"Invoice Paga/Recebida"_s), db::MarkRefused);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM S_Invoice"_s), 1);
    // The settlement is cleared so that the closed cost sheet is the only reason left for the next
    // refusal.
    conn().exec(u"UPDATE S_Invoice SET Inv_PgtoNome = NULL WHERE Inv_Codigo = :c"_s, {{u"c"_s, codigo}});
    conn().exec(u"INSERT INTO S_CostSheet (Cs_Codigo, Cs_CodMaster, Cs_Finaliza) VALUES (1, 10, '2026-04-30')"_s);
    t->SB_DeleteClick();
    EXPECT_EQ(ts.messages().lastText(), u"Finalização Financeira: 30/04/2026"_s);
    conn().exec(u"DELETE FROM S_CostSheet"_s);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM S_Invoice"_s), 1);

    // A failed deletion leaves no copy.
    testsupport::injectFault(conn(), u"S_Invoice"_s, u"DELETE"_s);
    t->SB_DeleteClick();
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM S_InvoiceDelete"_s), 0);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM S_Invoice"_s), 1);
    testsupport::removeFault(conn(), u"S_Invoice"_s, u"DELETE"_s);

    // The deletion asks twice, and both answers have to be queued before the click.
    ts.messages().answer(ui::mrYes);
    ts.messages().answer(ui::mrYes);
    t->SB_DeleteClick();
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM S_Invoice"_s), 0);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM S_InvoiceDelete WHERE Id_NumeroInvoice = '26/00001'"_s), 1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM S_InvoiceTotal"_s), 1) << "the lines stay";
}

TEST_F(InvoiceTotalTest, AnInvoiceOfAClosedProcessIsNotDeleted)
{
    conn().exec(u"INSERT INTO S_Invoice (Inv_Codigo, Inv_CodHouse, Inv_NumeroInvoice, Inv_Codpgto) VALUES (60, 70, '26/00060', 0)"_s);
    // This invoice has a house and no master, so its close is looked up in S_Cost_Serv by
    // Cs_CodReser and not in S_CostSheet.
    conn().exec(u"INSERT INTO S_Cost_Serv (Cs_Codigo, Cs_CodReser, Cs_Finaliza) VALUES (1, 70, '2026-04-30')"_s);
    reopen(inv().qyInvoice, u"SELECT * from S_Invoice where Inv_Codigo = 60"_s);
    TF_InvoiceTotal t;
    t.FormShow();
    t.SB_DeleteClick();
    EXPECT_EQ(ts.messages().lastText(), u"Finalização Financeira: 30/04/2026"_s);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM S_Invoice"_s), 1);
}

// The sheet an invoice hangs on closed on another workstation while this one
// asks its two questions: the close is told with its date, and the invoice,
// its lines and the absence of a copy stay as they were.
TEST_F(InvoiceTotalTest, ASheetClosedDuringTheQuestionsKeepsTheInvoice)
{
    // Both sheets exist and are open at first, so the check made before the questions finds
    // nothing to refuse.
    conn().exec(u"INSERT INTO S_CostSheet (Cs_Codigo, Cs_CodMaster) VALUES (1, 10)"_s);
    conn().exec(u"INSERT INTO S_Cost_Serv (Cs_Codigo, Cs_CodReser) VALUES (1, 70)"_s);
    struct Caso {
        const char* caso;
        const char* fecha; // the other workstation's close
        // Builds the case's invoice and its screen. It is called inside the loop, after the tables
        // are emptied, or its rows would be deleted again.
        std::function<std::unique_ptr<TF_InvoiceTotal>()> tela;
    };
    const Caso casos[] = {
        {"an invoice of a master", "UPDATE S_CostSheet SET Cs_Finaliza = :d WHERE Cs_CodMaster = 10",
         [this] {
             std::unique_ptr<TF_InvoiceTotal> t;
             emitida(t);
             return t;
         }},
        {"an invoice of a process", "UPDATE S_Cost_Serv SET Cs_Finaliza = :d WHERE Cs_CodReser = 70",
         [this] {
             conn().exec(u"INSERT INTO S_Invoice (Inv_Codigo, Inv_CodHouse, Inv_NumeroInvoice, Inv_Codpgto) "
                         u"VALUES (60, 70, '26/00060', 0)"_s);
             // One line, so that the count of lines expected after the refusal is 1 in both cases.
             conn().exec(u"INSERT INTO S_InvoiceTotal (It_Codigo, It_FaturaCodigo, It_Linha1) VALUES (60, 60, 'X')"_s);
             reopen(inv().qyInvoice, u"SELECT * from S_Invoice where Inv_Codigo = 60"_s);
             auto t = std::make_unique<TF_InvoiceTotal>();
             t->FormShow();
             return t;
         }},
    };
    testsupport::SegundaEstacao outra(ts, u"BIA"_s, {29});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        // The refused deletion leaves its invoice in place and the checks count whole tables, so
        // each case starts from empty ones and with both sheets open again.
        conn().exec(u"DELETE FROM S_Invoice"_s);
        conn().exec(u"DELETE FROM S_InvoiceTotal"_s);
        conn().exec(u"UPDATE S_CostSheet SET Cs_Finaliza = NULL"_s);
        conn().exec(u"UPDATE S_Cost_Serv SET Cs_Finaliza = NULL"_s);
        auto t = c.tela();
        ts.messages().clear();
        // The close is written while the first question is on screen, after the opening checks
        // have passed. Only a second check made after the questions can notice it.
        ui::runAtNextMessage([&] {
            outra.faz([&] { session().connection().exec(QString::fromUtf8(c.fecha), {{u"d"_s, QDate(2026, 5, 5)}}); });
        });
        t->SB_DeleteClick();
        // No answers are queued here, so the count also shows that both questions were asked and
        // let the deletion go on.
        EXPECT_EQ(ts.messages().count(), 3) << "the two questions, then the refusal";
        EXPECT_EQ(ts.messages().lastText(), u"Finalização Financeira: 05/05/2026"_s);
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM S_Invoice"_s), 1);
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM S_InvoiceTotal"_s), 1);
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM S_InvoiceDelete"_s), 0);
        // The refusal must end its unit; one left open would take in whatever this connection
        // writes next.
        EXPECT_FALSE(conn().inTransaction());
    }
}

TEST_F(InvoiceTotalTest, EmailFillsTheComposerOrAsksForTheSignature)
{
    std::unique_ptr<TF_InvoiceTotal> t;
    emitida(t);
    auto composer = testsupport::emailFalso();
    // Whether or not MARIA has a row in CadSenha, no signature is stored for her after this.
    conn().exec(u"UPDATE CadSenha SET Sen_Assina = NULL WHERE UPPER(Sen_Nome) = 'MARIA'"_s);
    t->SB_EMail1Click();
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Assinatura Para MARIA"_s);
    EXPECT_EQ(ts.screens().pending(), 0);
}

TEST_F(InvoiceTotalTest, EmailGoesToTheAgentWithTheNumberAndSignature)
{
    std::unique_ptr<TF_InvoiceTotal> t;
    emitida(t);
    conn().exec(u"INSERT INTO CadSenha (Sen_Codigo, Sen_Nome, Sen_Assina, Sen_Departamento, Sen_EMail, Sen_Telefone, "
                "Sen_Fax) VALUES (90, 'MARIA', 'Maria Silva', 'financeiro', 'maria@x.com', '11 5555', '11 6666')"_s);
    auto composer = testsupport::emailFalso();
    testsupport::Mensagem m;
    // Queued before the click, because the composer is answered while the click is still running;
    // what it was filled with is left in m.
    testsupport::respondeEmail(ts.screens(), &m, false);
    t->SB_EMail1Click();
    // Nothing pending means the queued answer was used, so the composer did open.
    EXPECT_EQ(ts.screens().pending(), 0);
    // The settling agent 2 gets the message, although the master belongs to agent 1.
    EXPECT_EQ(m.para, u"ag2@x.com;"_s);
    EXPECT_TRUE(m.assunto.endsWith(u" - Invoice Attached: 26/00001"_s)) << m.assunto.toStdString();
    EXPECT_EQ(m.param, u"agente"_s);
    EXPECT_TRUE(m.corpo.contains(u"INVOICE ATTACHED:   26/00001"_s));
    EXPECT_TRUE(m.corpo.contains(u"REGARDS,"_s));
    EXPECT_TRUE(m.corpo.contains(u"11 5555    Fax.: 11 6666"_s));
    // The body is checked by position here, counting from 0. Qt's value() gives an empty text past
    // the end, so a shorter body fails the comparison instead of stopping the run.
    EXPECT_EQ(m.corpo.value(4), u"****  PLEASE CONFIRM THIS E-MAIL ****"_s);
}

// The date line keeps its "de" in English too and ends at the year.
TEST_F(InvoiceTotalTest, TheEmailsDateLineInEnglish)
{
    std::unique_ptr<TF_InvoiceTotal> t;
    emitida(t);
    conn().exec(u"INSERT INTO CadSenha (Sen_Codigo, Sen_Nome, Sen_Assina) VALUES (90, 'MARIA', 'Maria Silva')"_s);
    ts.session().constantes().ECidade = u"Santos"_s;
    ts.session().constantes().EDataServ = u"06/05/2026"_s;
    // With this setting the weekday and the month come out in English.
    ts.session().constantes().EdTraducao = u"2"_s;
    auto composer = testsupport::emailFalso();
    testsupport::Mensagem m;
    testsupport::respondeEmail(ts.screens(), &m, false);
    t->SB_EMail1Click();
    // The third line of the body, with the city in capitals. The two spaces after the day are part
    // of the expected text.
    EXPECT_EQ(m.corpo.value(2), u"SANTOS, WEDNESDAY, 6  DE MAY DE 2026"_s);
}

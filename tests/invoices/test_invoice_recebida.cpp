// Received agent invoices on the engine under test: the value rule, the checks
// and questions of "Gravar", the approval and settlement locks, a save over a
// row changed meanwhile, the deletion, the dispute letter and its e-mail, and
// the invoice list of a master or process.
#include "support/Copias.h"
#include "support/EmailFalso.h"
#include "support/Estacao.h"
#include "support/ModuleTest.h"

#include "data/U_DM_Serv.h"
#include "invoices/BancoScreens.h"
#include "invoices/TotalInvoice.h"
#include "data/U_DM_Inv.h"
#include "invoices/U_InvoiceProcura.h"
#include "invoices/U_InvoiceRecebida.h"
#include "invoices/U_InvoiceTotal.h"
#include "platform/db/Connection.h"
#include "platform/text/Rounding.h"
#include "platform/ui/MessageStep.h"
#include "platform/report/Output.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Screens.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The session clock is frozen here, so stamps can be compared to the second: a saved invoice must
// show 06/05/2026 and 09:30:15, and the stale-save test writes a stamp five seconds later.
const QDateTime kAgoraRecebida(QDate(2026, 5, 6), QTime(9, 30, 15));

// Runs the real screens against a database seeded with three agents, one currency, two masters and
// two processes. The tests call the button handlers directly and queue answers to the questions
// beforehand, then check both the open query and the stored row.
class InvoiceRecebidaTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the steps below already use `ts` and `conn()`.
        ModuleTest::SetUp();
        ts.fixClock(kAgoraRecebida);
        ts.session().constantes().ENome = u"MARIA"_s;
        // Right 35 is the one whose absence stops a deletion; the deletion test takes it away and
        // gives it back.
        ts.grantRights({35});
        // Agent 1 settles through agent 2; agent 3 has no financial agent.
        for (const auto& [cod, mestre, nome] : {std::tuple{1, 2, "AGENTE UM"}, {2, 2, "AGENTE DOIS"}, {3, 0, "AGENTE TRES"}})
            conn().exec(u"INSERT INTO Agente (Ag_Codigo, Ag_AgMasterCod, Ag_Nome, Ag_Fanta, Ag_End) "
                        "VALUES (:c, :m, :n, :f, 'RUA')"_s,
                        {{u"c"_s, cod}, {u"m"_s, mestre}, {u"n"_s, QString::fromUtf8(nome) + u" LTD"_s},
                         {u"f"_s, QString::fromUtf8(nome)}});
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla) VALUES (1, 'USD')"_s);
        // Master 10 belongs to agent 1, so an invoice included on it must come out with agent 2,
        // the one agent 1 settles through.
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster, Mat_AgenteCod, Mat_AgenteNome, Mat_TipoParam) "
                    "VALUES (10, '26/00010-T', 1, 'AGENTE UM', 'truck')"_s);
        // Master 11 belongs to agent 3, so an inclusion on it starts with agent code 0 and meets
        // the agent check first.
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster, Mat_AgenteCod, Mat_AgenteNome, Mat_TipoParam) "
                    "VALUES (11, '26/00011-T', 3, 'AGENTE TRES', 'truck')"_s);
        // Process 20 stands alone, with master 0, so its closing is looked up by process. Process
        // 21 below hangs on master 10, and its list must resolve to that master.
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam, Sv_CodMaster) "
                    "VALUES (20, 'SV-20', 'serv', 0)"_s);
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam, Sv_CodMaster) "
                    "VALUES (21, 'TR-21', 'truck', 10)"_s);
    }

    TDM_Inv& inv() { return ts.session().inv(); }
    // Looks the field up in the invoice query at each call, so it reads whatever row is current
    // after a save or a reopen.
    db::Field campo(const char* nome) { return inv().qyInvoice.fieldByName(QString::fromUtf8(nome)); }

    // The screen on a new invoice of master `master`, shown and included.
    std::unique_ptr<TF_InvoiceRecebida> nova(int master = 10)
    {
        // The master has to be open before the inclusion, since the new invoice takes its agent
        // from it.
        reopen(ts.session().truck().qyMaster, u"SELECT * from S_TruckMaster where Mat_Codigo = %1"_s.arg(master));
        // The seeded keys are positive, so this opens the query with no rows, ready for an insert.
        reopen(inv().qyInvoice, u"SELECT * from S_Invoice where Inv_Codigo < 0"_s);
        auto t = std::make_unique<TF_InvoiceRecebida>();
        t->EditParam->setText(u"truck"_s);
        t->FormShow();
        t->SB_IncluirClick();
        return t;
    }
    // Fills the fields the save checks, except agent, date and status, which are left as the
    // inclusion set them. `nota` is the index of the radio button: 0 gives DEBIT, 1 gives CREDIT.
    void preenche(TF_InvoiceRecebida& t, const QString& numero, double valor, int nota = 0)
    {
        // The note kind must be chosen before the rest, because changing it empties the invoice
        // kind and the value.
        t.DBRG_DebCreClick(nota);
        campo("Inv_NumeroInvoice").setAsString(numero);
        campo("Inv_Moeda").setAsInteger(1);
        campo("Inv_FaturaTipo").setAsString(u"OTHERS"_s);
        campo("Inv_InvoiceTot").setAsFloat(valor);
        // Leaving the value field applies the value rule: with `nota` 0, a typed 10 becomes -10.
        t.DBEditValorExit();
    }
    // A saved received invoice of master 10, shown browsing; its key.
    int gravada(std::unique_ptr<TF_InvoiceRecebida>& t, const QString& numero = u"AG-1"_s, double valor = 50)
    {
        t = nova();
        preenche(*t, numero, valor);
        t->SB_GravarClick();
        // EXPECT is used because ASSERT can't return from a function that yields a value; the last
        // message is printed since a refused save explains itself there.
        EXPECT_EQ(inv().qyInvoice.state(), db::DsState::Browse) << ts.messages().lastText().toStdString();
        return campo("Inv_Codigo").asInteger();
    }
    // Shows the stored invoice `codigo` in a new screen.
    // The screen that showed it goes first: it closes the invoice query.
    void mostra(std::unique_ptr<TF_InvoiceRecebida>& t, int codigo)
    {
        t.reset();
        reopen(inv().qyInvoice, u"SELECT * from S_Invoice where Inv_Codigo = %1"_s.arg(codigo));
        t = std::make_unique<TF_InvoiceRecebida>();
        t->FormShow();
    }
    // Reads one value straight from the table, so a check doesn't depend on what the screen's
    // query holds. The SQL must name its key parameter `:c`.
    QVariant le(const QString& sql, int codigo) { return conn().scalar(sql, {{u"c"_s, codigo}}); }
};

} // namespace

// Needs no fixture, as the rule is a plain function of the typed value and the note kind.
TEST(ValorRecebida, RoundedHalfToEvenAndSignedByTheNoteKind)
{
    // The sign comes from the note alone: -7.5 on a CREDIT is stored as 7.50, and 10 on a DEBIT as
    // -10.00. Ties go to the even cent, so 0.125 gives 0.12 while 0.375 gives 0.38. 2.665 has no
    // exact binary form, yet it must still count as a tie and give 2.66.
    const struct {
        double digitado;
        const char* nota;
        double guardado;
    } casos[] = {
        {0.125, "CREDIT", 0.12}, {0.375, "CREDIT", 0.38}, {10, "DEBIT", -10.00},
        {-7.5, "CREDIT", 7.50},  {2.665, "DEBIT", -2.66}, {0.0, "DEBIT", 0.0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        EXPECT_TRUE(text::sameCents(invoice::ValorRecebida(c.digitado, QString::fromUtf8(c.nota)), c.guardado))
            << invoice::ValorRecebida(c.digitado, QString::fromUtf8(c.nota));
    }
    // The note kind selects the list of invoice kinds: CREDIT begins with RO, and an empty note,
    // as before any choice, offers 13 entries.
    EXPECT_EQ(invoice::TiposRecebida(u"CREDIT"_s).first(), u"RO"_s);
    EXPECT_EQ(invoice::TiposRecebida(QString()).size(), 13);
}

// A value signed for a debit, or a kind picked from the debit list, must not survive a switch to
// credit, so both have to be entered again.
TEST_F(InvoiceRecebidaTest, SwitchingTheNoteKindEmptiesTheKindAndTheValue)
{
    std::unique_ptr<TF_InvoiceRecebida> t;
    const int codigo = gravada(t, u"AG-1"_s, 10);
    // The helper saves as DEBIT, so the 10 passed in is stored as -10.
    EXPECT_TRUE(text::sameCents(le(u"SELECT Inv_InvoiceTot FROM S_Invoice WHERE Inv_Codigo = :c"_s, codigo).toDouble(), -10));
    t->SB_EditarClick();
    ASSERT_EQ(inv().qyInvoice.state(), db::DsState::Edit);
    t->DBRG_DebCreClick(1);
    EXPECT_EQ(campo("Inv_DebCre").asString(), u"CREDIT"_s);
    EXPECT_EQ(campo("Inv_FaturaTipo").asString(), QString());
    EXPECT_TRUE(text::sameCents(campo("Inv_InvoiceTot").asFloat(), 0));
    t->SB_CancelarClick();
}

// Begins with an invoice that fails every check and mends one field per save, so each message
// proves both its own check and its place in the order.
TEST_F(InvoiceRecebidaTest, SaveStopsInOrderWithEachMessage)
{
    auto t = nova(11);
    EXPECT_EQ(campo("Inv_AgenteCod").asInteger(), 0); // agent 3 has no financial agent
    // The inclusion fills the status with STAND BY; it is emptied here, like the date, so that
    // their checks have something to stop at.
    campo("Inv_StatusTipo").clear();
    campo("Inv_DataInvoice").clear();
    // The row order is the order of the checks in the save. Each correction mends just the field
    // its message names; moving a row makes the test fail.
    const struct {
        const char* esperado;
        std::function<void()> corrige;
    } passos[] = {
        {"Necessário Agente", [&] { inv().PoeAgenteInvoice(3); }},
        {"Necessário Debit / Credit", [&] { t->DBRG_DebCreClick(0); }},
        {"Necessário Data", [&] { campo("Inv_DataInvoice").setAsDate(QDate(2026, 5, 1)); }},
        {"Necessário Numero", [&] { campo("Inv_NumeroInvoice").setAsString(u"x-9"_s); }},
        {"Necessário Moeda", [&] { campo("Inv_Moeda").setAsInteger(1); }},
        {"Necessário Tipo", [&] { campo("Inv_FaturaTipo").setAsString(u"KB"_s); }},
        {"Necessário Status", [&] { campo("Inv_StatusTipo").setAsString(u"STAND BY"_s); }},
    };
    for (const auto& p : passos) {
        ts.messages().clear();
        t->SB_GravarClick();
        EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(p.esperado));
        // A refused save must leave the insert open, or the next correction would have no row to
        // write to.
        EXPECT_EQ(inv().qyInvoice.state(), db::DsState::Insert);
        p.corrige();
    }
    // A zero value asks; No keeps the edit, OK saves.
    ts.messages().clear();
    // Answers are queued before the click because the question is asked and answered inside it. No
    // value was ever typed, so the invoice passes the required fields and reaches the zero
    // question.
    ts.messages().answer(ui::mrNo);
    t->SB_GravarClick();
    EXPECT_EQ(ts.messages().lastText(), u"Confirma Valor Zero ?"_s);
    EXPECT_EQ(inv().qyInvoice.state(), db::DsState::Insert);
    ts.messages().answer(ui::mrOk);
    t->SB_GravarClick();
    ASSERT_EQ(inv().qyInvoice.state(), db::DsState::Browse);
    const int codigo = campo("Inv_Codigo").asInteger();
    // The number was typed as x-9: it is stored in capitals.
    EXPECT_EQ(le(u"SELECT Inv_NumeroInvoice FROM S_Invoice WHERE Inv_Codigo = :c"_s, codigo).toString(), u"X-9"_s);
    EXPECT_EQ(le(u"SELECT Inv_TipoEsp FROM S_Invoice WHERE Inv_Codigo = :c"_s, codigo).toString(), u"R"_s);
    EXPECT_EQ(le(u"SELECT Inv_TipoRecEmi FROM S_Invoice WHERE Inv_Codigo = :c"_s, codigo).toString(), u"Recebida"_s);
    EXPECT_EQ(le(u"SELECT Inv_Usuario FROM S_Invoice WHERE Inv_Codigo = :c"_s, codigo).toString(), u"MARIA"_s);
}

TEST_F(InvoiceRecebidaTest, ANumberAlreadyIssuedAsksAndOkSavesASecond)
{
    // The existing invoice has type T, while this screen saves type R, so the search for equal
    // numbers must not be limited to received invoices.
    conn().exec(u"INSERT INTO S_Invoice (Inv_Codigo, Inv_NumeroInvoice, Inv_TipoEsp, Inv_CodMaster) "
                "VALUES (500, 'AG-7', 'T', 10)"_s);
    auto t = nova();
    EXPECT_EQ(campo("Inv_AgenteCod").asInteger(), 2); // the master's agent settles through agent 2
    EXPECT_EQ(campo("Inv_StatusTipo").asString(), u"STAND BY"_s);
    // Typed in lower case, it must still be found equal to the stored AG-7.
    preenche(*t, u"ag-7"_s, 5);
    ts.messages().answer(ui::mrNo);
    t->SB_GravarClick();
    EXPECT_EQ(ts.messages().lastText(),
              u"Existe 1 Invoice(s) com mesmo número.\r\rDeseja Continuar e Gravar ?"_s);
    EXPECT_EQ(inv().qyInvoice.state(), db::DsState::Insert);
    // The refusal kept the insert open, so the same invoice is saved by a second click that asks
    // again.
    ts.messages().answer(ui::mrOk);
    t->SB_GravarClick();
    EXPECT_EQ(inv().qyInvoice.state(), db::DsState::Browse);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_Invoice WHERE Inv_NumeroInvoice = 'AG-7'"_s).toInt(), 2);
}

// Approval locks some fields but still lets the edit begin, whereas settlement refuses the edit
// itself.
TEST_F(InvoiceRecebidaTest, ApprovedLocksNoteKindCurrencyAndValueSettledRefusesEdit)
{
    std::unique_ptr<TF_InvoiceRecebida> t;
    const int codigo = gravada(t);
    // The status is changed in the table behind the screen's back, so the invoice is shown again
    // for the locks to see it.
    conn().exec(u"UPDATE S_Invoice SET Inv_StatusTipo = 'APROVADO' WHERE Inv_Codigo = :c"_s, {{u"c"_s, codigo}});
    mostra(t, codigo);
    t->SB_EditarClick();
    ASSERT_EQ(inv().qyInvoice.state(), db::DsState::Edit);
    // The two Enter handlers return false when the field is locked. The key handler below works
    // the other way round: true means the key was swallowed.
    EXPECT_FALSE(t->DBRG_DebCreEnter());
    EXPECT_EQ(ts.messages().lastText(), u"Invoice - Aprovado"_s);
    EXPECT_FALSE(t->DBLookupComboBox1Enter());
    EXPECT_TRUE(t->DBEditValorKeyPress(u'5'));
    EXPECT_EQ(ts.messages().lastText(), u"Status Aprovado"_s);
    // The number and the status stay open on an approved invoice, and the save must accept both.
    campo("Inv_NumeroInvoice").setAsString(u"AG-2"_s);
    campo("Inv_StatusTipo").setAsString(u"REPROVADO"_s);
    t->SB_GravarClick();
    EXPECT_EQ(le(u"SELECT Inv_NumeroInvoice FROM S_Invoice WHERE Inv_Codigo = :c"_s, codigo).toString(), u"AG-2"_s);
    // A change of status records the user who made it, here the session's MARIA.
    EXPECT_EQ(le(u"SELECT Inv_StatusNome FROM S_Invoice WHERE Inv_Codigo = :c"_s, codigo).toString(), u"MARIA"_s);

    // The screen isn't shown again after this update, so the refusal proves that starting an edit
    // looks at the stored row and not at the one loaded earlier.
    conn().exec(u"UPDATE S_Invoice SET Inv_Codpgto = 9 WHERE Inv_Codigo = :c"_s, {{u"c"_s, codigo}});
    ts.messages().clear();
    t->SB_EditarClick();
    EXPECT_EQ(ts.messages().lastText(), u"Invoice Paga/Recebida"_s);
    EXPECT_EQ(inv().qyInvoice.state(), db::DsState::Browse);
}

// The stamps of a saved invoice read as a date and a time of day.
TEST_F(InvoiceRecebidaTest, TheStampReadsAsDateAndTime)
{
    std::unique_ptr<TF_InvoiceRecebida> t;
    gravada(t);
    // Date and time are shown in separate fields, though both come from the one fixed instant.
    EXPECT_EQ(t->DBE_UsuData->text(), u"06/05/2026"_s);
    EXPECT_EQ(t->DBE_UsuHora->text(), u"09:30:15"_s);
}

TEST_F(InvoiceRecebidaTest, ASettlementMeanwhileStaysAndAStaleSaveFails)
{
    std::unique_ptr<TF_InvoiceRecebida> t;
    const int codigo = gravada(t);
    // A second connection stands for the other workstation, so its updates reach the table without
    // this screen's query knowing.
    auto outra = otherConnection();
    // Settled on another workstation after the edit began: the settlement
    // stays and the edit, begun on the open invoice, is not saved over it.
    t->SB_EditarClick();
    outra->exec(u"UPDATE S_Invoice SET Inv_Codpgto = 4, Inv_PgtoNome = 'LIQ' WHERE Inv_Codigo = :c"_s, {{u"c"_s, codigo}});
    campo("Inv_FaturaTipo").setAsString(u"KB"_s);
    ts.messages().clear();
    t->SB_GravarClick();
    EXPECT_EQ(le(u"SELECT Inv_Codpgto FROM S_Invoice WHERE Inv_Codigo = :c"_s, codigo).toInt(), 4);
    EXPECT_EQ(le(u"SELECT Inv_PgtoNome FROM S_Invoice WHERE Inv_Codigo = :c"_s, codigo).toString(), u"LIQ"_s);
    // The kind stays OTHERS although KB was typed: the save is refused whole, not merged with the
    // settlement.
    EXPECT_EQ(le(u"SELECT Inv_FaturaTipo FROM S_Invoice WHERE Inv_Codigo = :c"_s, codigo).toString(), u"OTHERS"_s);
    EXPECT_EQ(ts.messages().lastText(), testsupport::kServerError + u"Update failed"_s);
    EXPECT_EQ(campo("Inv_PgtoNome").asString(), u"LIQ"_s) << "the screen shows the row as stored";

    // Saved on another workstation after this screen read it.
    outra->exec(u"UPDATE S_Invoice SET Inv_Codpgto = 0, Inv_FaturaTipo = 'KB' WHERE Inv_Codigo = :c"_s,
                {{u"c"_s, codigo}});
    // The settlement number is back to 0 but the name LIQ remains, and the edit is still allowed.
    // It is not treated as settled by that name.
    mostra(t, codigo);
    t->SB_EditarClick();
    ASSERT_EQ(inv().qyInvoice.state(), db::DsState::Edit);
    // Only the user and the stamp change here, five seconds on, while the invoice's own data stays
    // as read. That alone must make the later save fail.
    outra->exec(u"UPDATE S_Invoice SET Inv_Usuario = 'JOSE', Inv_UsuHora = :h WHERE Inv_Codigo = :c"_s,
                {{u"c"_s, codigo}, {u"h"_s, kAgoraRecebida.addSecs(5)}});
    campo("Inv_FaturaTipo").setAsString(u"RO"_s);
    ts.messages().clear();
    t->SB_GravarClick();
    EXPECT_EQ(ts.messages().lastText(), testsupport::kServerError + u"Update failed"_s);
    EXPECT_EQ(le(u"SELECT Inv_FaturaTipo FROM S_Invoice WHERE Inv_Codigo = :c"_s, codigo).toString(), u"KB"_s);
    // A failed save ends the edit, so the user has to begin again from the stored row.
    EXPECT_EQ(inv().qyInvoice.state(), db::DsState::Browse);
}

// Each refusal is set up and then undone before the next, so every click is stopped by one cause
// alone, until the last one finds none and deletes.
TEST_F(InvoiceRecebidaTest, DeleteNeedsTheRightAnOpenSheetAndTwoAnswers)
{
    std::unique_ptr<TF_InvoiceRecebida> t;
    const int codigo = gravada(t);
    EXPECT_EQ(t->SB_Delete->text(), u"Excluir"_s) << "the button's word in Portuguese";
    // The list replaces the rights held, so an empty one removes right 35 too.
    ts.grantRights({});
    t->SB_DeleteClick();
    EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (35)"_s);
    ts.grantRights({35});

    conn().exec(u"UPDATE S_Invoice SET Inv_Codpgto = 3 WHERE Inv_Codigo = :c"_s, {{u"c"_s, codigo}});
    t->SB_DeleteClick();
    EXPECT_EQ(ts.messages().lastText(), u"Invoice Paga/Recebida"_s);
    // Settled by its name alone, as another program may store it.
    conn().exec(u"UPDATE S_Invoice SET Inv_Codpgto = 0, Inv_PgtoNome = 'Liquidada Total' WHERE Inv_Codigo = :c"_s,
                {{u"c"_s, codigo}});
    // Cleared so the next check can compare the whole list: a single message shows that the
    // refusal came before any question.
    ts.messages().clear();
    t->SB_DeleteClick();
    EXPECT_EQ(textos(), QStringList{u"Invoice Paga/Recebida"_s});
    conn().exec(u"UPDATE S_Invoice SET Inv_PgtoNome = NULL WHERE Inv_Codigo = :c"_s, {{u"c"_s, codigo}});

    // The master's cost sheet counts as closed when it carries a finishing date, and the refusal
    // shows that date.
    conn().exec(u"INSERT INTO S_CostSheet (Cs_Codigo, Cs_CodMaster, Cs_Finaliza) VALUES (1, 10, :d)"_s,
                {{u"d"_s, QDate(2026, 4, 30)}});
    t->SB_DeleteClick();
    EXPECT_EQ(ts.messages().lastText(), u"Finalização Financeira - 30/04/2026"_s);
    conn().exec(u"DELETE FROM S_CostSheet"_s);

    // One answer for each of the two questions; the second one names the invoice.
    ts.messages().answer(ui::mrOk);
    ts.messages().answer(ui::mrOk);
    t->SB_DeleteClick();
    EXPECT_EQ(ts.messages().lastText(), u"DESEJA REALMENTE EXCLUIR ?\r\rInvoice AG-1"_s);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_Invoice"_s).toInt(), 0);
}

// The master's sheet closed on another workstation while this one asks its
// two questions: the close is told with its date and the invoice stays.
TEST_F(InvoiceRecebidaTest, ASheetClosedDuringTheQuestionsKeepsTheInvoice)
{
    std::unique_ptr<TF_InvoiceRecebida> t;
    gravada(t);
    // The sheet exists without a finishing date, so the checks made before the questions let the
    // deletion through.
    conn().exec(u"INSERT INTO S_CostSheet (Cs_Codigo, Cs_CodMaster) VALUES (1, 10)"_s);
    testsupport::SegundaEstacao outra(ts, u"BIA"_s, {29});
    ts.messages().clear();
    // The closing is hooked to the first question, after the first checks have passed. Only a
    // further check after the answers can catch it.
    ui::runAtNextMessage([&] {
        outra.faz([] {
            session().connection().exec(u"UPDATE S_CostSheet SET Cs_Finaliza = :d WHERE Cs_CodMaster = 10"_s,
                                        {{u"d"_s, QDate(2026, 5, 5)}});
        });
    });
    t->SB_DeleteClick();
    EXPECT_EQ(ts.messages().count(), 3) << "the two questions, then the refusal";
    EXPECT_EQ(ts.messages().lastText(), u"Finalização Financeira - 05/05/2026"_s);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_Invoice"_s).toInt(), 1);
    // The refusal must also leave the connection without an open transaction.
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(InvoiceRecebidaTest, AnInvoiceOfAClosedProcessIsNotDeleted)
{
    // This invoice has a process and no master, so its closing is found in `S_Cost_Serv` by
    // process code, not in the master's cost sheet.
    conn().exec(u"INSERT INTO S_Invoice (Inv_Codigo, Inv_NumeroInvoice, Inv_TipoEsp, Inv_CodHouse) "
                "VALUES (600, 'P-1', 'R', 20)"_s);
    conn().exec(u"INSERT INTO S_Cost_Serv (Cs_Codigo, Cs_CodReser, Cs_Finaliza) VALUES (1, 20, :d)"_s,
                {{u"d"_s, QDate(2025, 1, 31)}});
    std::unique_ptr<TF_InvoiceRecebida> t;
    mostra(t, 600);
    t->SB_DeleteClick();
    EXPECT_EQ(ts.messages().lastText(), u"Finalização Financeira - 31/01/2025"_s);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_Invoice"_s).toInt(), 1);
}

// Follows one invoice through file name, PDF, printer and e-mail, checking the same number and
// amount along the way.
TEST_F(InvoiceRecebidaTest, TheDisputeLetterSavedPrintedAndMailed)
{
    std::unique_ptr<TF_InvoiceRecebida> t;
    const int codigo = gravada(t, u"AB.12/3"_s, 1234.5);
    mostra(t, codigo);
    // The dot and the slash are dropped from the number: AB.12/3 gives AB123.
    EXPECT_EQ(t->NomePdf(), u"Inv_AB123.pdf"_s);
    t->CB_Dispute->setChecked(false);
    t->CB_PrintObs->setChecked(false);
    const QString texto = testsupport::salvaPdf(ts, t->SB_PDF, u"Inv_AB123.pdf"_s);
    // White space is collapsed first, as text read back from a PDF may be broken anywhere. The
    // 1234.5 debit must appear negative, with a dot for thousands and a comma for cents.
    for (const QString& parte : {u"DISPUTE FORM"_s, u"AGENTE DOIS LTD"_s, u"AB.12/3"_s, u"USD -1.234,50 DEBIT"_s})
        EXPECT_TRUE(texto.simplified().contains(parte)) << parte.toStdString() << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(u"We appreciate"_s));

    const QString pasta = ts.session().settings().value("printing/testFolder").toString();
    // Cancelling the copies dialog must print nothing, so the folder is still empty after the
    // first click.
    ts.screens().add<TF_CopiasPrint>([](TF_CopiasPrint& d) {
        d.BB_Cancela->click();
        return d.result();
    });
    t->SB_PrintClick();
    EXPECT_TRUE(report::printedJobs(pasta).isEmpty());
    testsupport::respondeCopias(ts.screens(), 1);
    t->SB_PrintClick();
    const QStringList jobs = report::printedJobs(pasta);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(testsupport::pdfPages(jobs.first()).value(0).simplified().contains(u"USD -1.234,50 DEBIT"_s));


    // The e-mail goes to the invoice's agent while another master is open.
    reopen(ts.session().truck().qyMaster, u"SELECT * from S_TruckMaster where Mat_Codigo = 11"_s);
    auto composer = testsupport::emailFalso();
    testsupport::Mensagem m;
    testsupport::respondeEmail(ts.screens(), &m, false);
    t->SB_EmailClick();
    EXPECT_EQ(ts.screens().pending(), 0);
    // Master 11 belongs to AGENTE TRES; getting AGENTE DOIS shows that the recipient is taken from
    // the invoice and not from the open master.
    EXPECT_EQ(m.fanta, u"AGENTE DOIS LTD"_s);
    EXPECT_EQ(m.param, u"Fatura"_s);
    EXPECT_TRUE(m.corpo.contains(u"Ref. Invoice: AB.12/3"_s));

    // An agent's number naming another folder still proposes a bare name there.
    conn().exec(u"UPDATE S_Invoice SET Inv_NumeroInvoice = '../AB/1' WHERE Inv_Codigo = :c"_s, {{u"c"_s, codigo}});
    mostra(t, codigo);
    // With dots and slashes dropped, ../AB/1 is reduced to AB1, so no path is left in the proposed
    // name.
    EXPECT_EQ(t->NomePdf(), u"Inv_AB1.pdf"_s);
}

TEST_F(InvoiceRecebidaTest, ClosingInTheMiddleOfAnEditAsks)
{
    auto t = nova();
    ts.messages().answer(ui::mrNo);
    // No keeps the screen open with the insert untouched; Yes lets it close and discards the
    // insert, so the table stays empty.
    EXPECT_FALSE(t->FormCloseQuery());
    EXPECT_EQ(inv().qyInvoice.state(), db::DsState::Insert);
    ts.messages().answer(ui::mrYes);
    EXPECT_TRUE(t->FormCloseQuery());
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_Invoice"_s).toInt(), 0);
}

// The list of one master or process.
TEST_F(InvoiceRecebidaTest, TheListOfAMasterOrProcess)
{
    conn().exec(u"INSERT INTO S_Cost_Serv (Cs_Codigo, Cs_CodReser, Cs_Finaliza) VALUES (1, 20, :d)"_s,
                {{u"d"_s, QDate(2025, 1, 31)}});
    {
        // The block closes this first list before the second one is opened on other rows.
        TF_InvoiceProcura p;
        p.EditParam->setText(u"serv"_s);
        p.EdCodHou->setText(u"20"_s);
        p.FormShow();
        EXPECT_EQ(p.L_Inv->text(), u"0"_s);
        EXPECT_EQ(p.L_FFinan->text(), u"31/01/2025"_s);
        p.SB_InvoiceEmissaoClick();
        // With the process closed, issuing stops at a message giving the closing date.
        EXPECT_EQ(ts.messages().lastText(), u"Finalização em:  31/01/2025"_s);
        EXPECT_EQ(ts.screens().pending(), 0);
        p.SB_VisualizaClick();
        EXPECT_EQ(ts.messages().lastText(), u"Não tem Registro selecionado"_s);
    }
    // The key order is the reverse of the number order: 700 holds 25/00010 and 701 holds 25/00002.
    // Finding 25/00002 first therefore proves the list is sorted by number.
    for (const auto& [cod, numero] : {std::pair{700, "25/00010"}, {701, "25/00002"}})
        conn().exec(u"INSERT INTO S_Invoice (Inv_Codigo, Inv_NumeroInvoice, Inv_TipoEsp, Inv_CodMaster) "
                    "VALUES (:c, :n, 'T', 10)"_s,
                    {{u"c"_s, cod}, {u"n"_s, QString::fromUtf8(numero)}});
    // A trucking house through the process editor lists its master's invoices.
    TF_InvoiceProcura p;
    p.EditParam->setText(u"truck"_s);
    // This field holds a word and not a code, so the master must be found through house 21, whose
    // row points to master 10.
    p.EdCodMas->setText(u"EdCodMas"_s);
    p.EdCodHou->setText(u"21"_s);
    p.FormShow();
    EXPECT_EQ(p.Codigo(), 10);
    EXPECT_EQ(p.L_Inv->text(), u"2"_s);
    // Process 20 is closed, but master 10 has no cost sheet here, so no closing date may show.
    EXPECT_EQ(p.L_FFinan->text(), QString());
    EXPECT_EQ(inv().qyMostra.fieldByName(u"Inv_NumeroInvoice"_s).asString(), u"25/00002"_s);
}

TEST_F(InvoiceRecebidaTest, ReceivedFromTheListThenCountedByTheCaller)
{
    reopen(ts.session().truck().qyMaster, u"SELECT * from S_TruckMaster where Mat_Codigo = 10"_s);
    TF_InvoiceProcura p;
    p.EditParam->setText(u"truck"_s);
    p.EdCodMas->setText(u"10"_s);
    p.L_RefMaster->setText(u"26/00010-T"_s);
    p.FormShow();
    EXPECT_TRUE(p.Fechamento().isEmpty());
    // The queued function runs while the list waits for the screen it opened, and plays the user
    // there: include, fill, save, leave.
    ts.screens().add<TF_InvoiceRecebida>([this](TF_InvoiceRecebida& r) {
        EXPECT_EQ(r.Label2->text(), u"Ref. Master:"_s);
        EXPECT_EQ(r.Label3->text(), u"26/00010-T"_s);
        r.SB_IncluirClick();
        preenche(r, u"AG-50"_s, 12);
        r.SB_GravarClick();
        return 0;
    });
    p.SB_InvoiceRecebidaClick();
    EXPECT_EQ(ts.screens().pending(), 0);
    // The list must read its rows again once the screen returns, or the count would still be 0.
    EXPECT_EQ(p.L_Inv->text(), u"1"_s);
    // Viewing it: no inclusion.
    ts.screens().add<TF_InvoiceRecebida>([](TF_InvoiceRecebida& r) {
        // Opened to view, the screen still allows an edit but not a new invoice.
        EXPECT_FALSE(r.SB_Incluir->isEnabled());
        EXPECT_TRUE(r.SB_Editar->isEnabled());
        EXPECT_EQ(r.DBEdit1->text(), u"AG-50"_s);
        return 0;
    });
    p.SB_VisualizaClick();
    EXPECT_EQ(ts.screens().pending(), 0);
    // The editors open it by name with their parameters.
    registraTelasBanco();
    ts.screens().add<TF_InvoiceProcura>([](TF_InvoiceProcura& l) {
        EXPECT_EQ(l.Codigo(), 10);
        EXPECT_EQ(l.L_Inv->text(), u"1"_s);
        EXPECT_EQ(l.L_RefMaster->text(), u"26/00010-T"_s);
        return 0;
    });
    // Each pair names a field of the screen and the text to put in it, which must be in place
    // before the list is loaded, as the code and the count show.
    openScreen(u"TF_InvoiceProcura"_s,
               {{u"EdCodMas"_s, u"10"_s}, {u"EditParam"_s, u"truck"_s}, {u"L_RefMaster"_s, u"26/00010-T"_s}});
    EXPECT_EQ(ts.screens().pending(), 0);
}

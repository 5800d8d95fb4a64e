// A client commission slot: the process's one row made by the first save,
// the slot emptied at value 0, the approval stamp and its right, a save that
// writes only its own slot, the client and account picks, the lock of the
// master's financial close, the closing questions, and the slot's payment
// made, shown and deleted.
#include "support/CallRecorders.h"
#include "support/ModuleTest.h"

#include "data/U_DM_Fin.h"
#include "data/U_DM_Serv.h"
#include "history/History.h"
#include "platform/db/Query.h"
#include "processes/U_Reserva_Comis.h"
#include "processes/U_Reserva_ComisPgto.h"
#include "bank/U_LancaBanco.h"
#include "support/Banco.h"
#include "lookups/U_ChamaClientePre.h"
#include "platform/ui/Screens.h"
#include "registrations/U_Cliente_CC_Bco.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Fixture around the two shared queries qyServ and qyComi. All forms built by tela() work on the
// same qyComi, so an edit or a stale read left by one form is seen by the next. Process 501 starts
// without a commission row.
class ReservaComisTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(QDateTime(QDate(2026, 3, 9), QTime(8, 0)));
        ts.session().constantes().ENome = u"MARIA"_s;
        // The recorder outlives a single test, so calls left by an earlier one would spoil the
        // counts.
        history::recorder().clear();
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia) VALUES (501, '26/00501')"_s);
        // Currency 2, R$, is the one flagged local. Payments are stored in it (Sc_MdPgto1 = 2),
        // while the commissions inserted by SQL are in currency 1, US$.
        for (const auto& [codigo, sigla] : {std::pair{1, "US$"}, std::pair{2, "R$"}})
            conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Inativo, Mo_Local) VALUES (:c, :s, :i, :l)"_s,
                        {{u"c"_s, codigo}, {u"s"_s, QString::fromUtf8(sigla)}, {u"i"_s, false}, {u"l"_s, codigo == 2}});
        reopen(ts.session().serv().qyServ, u"SELECT * from S_Servico where Sv_Codigo = 501"_s);
        abreComissao();
    }

    // Reads the commission row again. Tests that write the table by SQL call this before they open
    // a form, since qyComi otherwise keeps its earlier read and a save over a changed row fails.
    void abreComissao()
    {
        reopen(ts.session().fin().qyComi, u"SELECT * from S_ServComissao where Sc_CodServico = 501"_s);
    }

    // The slot number is put in place before show(), so the form has its slot when it appears.
    std::unique_ptr<TF_Reserva_Comis> tela(int n)
    {
        auto f = std::make_unique<TF_Reserva_Comis>();
        f->ppNrComi->setText(QString::number(n));
        f->show();
        return f;
    }

    // Editar, a client, value, currency and status, then Gravar.
    void grava(TF_Reserva_Comis& f, int n, const QString& valor, const QString& status = {})
    {
        // Editar comes first because the two client fields are written straight into the query,
        // which must be in edit or insert. Value, currency and status go through the controls, so
        // the value is text with a decimal comma, as in "-10,50".
        f.SB_Editar->click();
        db::Query& q = ts.session().fin().qyComi;
        q.fieldByName(u"Sc_CliCod"_s + QString::number(n)).setAsInteger(7);
        q.fieldByName(u"Sc_CliNome"_s + QString::number(n)).setAsString(u"ACME"_s);
        f.DBE_VlrOri->setText(valor);
        f.DBLCB_MdOri->setCurrentIndex(1);
        f.DBCB_Status->setCurrentText(status);
        f.SB_Gravar->click();
    }

    QVariant coluna(const QString& c)
    {
        return conn().scalar(u"SELECT %1 FROM S_ServComissao WHERE Sc_CodServico = 501"_s.arg(c));
    }

    // Returns the texts in the order shown since the last clear. Comparing the whole list also
    // proves that no further message appeared.
    QStringList textos()
    {
        QStringList t;
        for (const ui::MessageRecorder::Shown& m : ts.messages().shown())
            t << m.text;
        return t;
    }

    // Slot 1 approved, 100.00 in US$, with the payee's bank; paid at 5.1234
    // on 08/03/2026 when `pago`.
    void comissaoAprovada(bool pago)
    {
        // The row carries JOAO as its last user, so a later stamp by MARIA can be told apart. The
        // paid amount follows from the slot: 100 x 5.1234 = 512.34. The query is reread at the end
        // so the forms see the row.
        conn().exec(u"INSERT INTO S_ServComissao (Sc_Codigo, Sc_CodServico, Sc_CliCod1, Sc_CliNome1, Sc_ValorOri1, "
                    u"Sc_MdOri1, Sc_Status1, Sc_Banco1, Sc_Usuario) VALUES (1, 501, 7, 'ACME', 100, 1, 'APROVADO', "
                    u"'341', 'JOAO')"_s);
        if (pago)
            conn().exec(u"UPDATE S_ServComissao SET Sc_TxPgto1 = 5.1234, Sc_VlrPgto1 = 512.34, Sc_MdPgto1 = 2, "
                        u"Sc_DtPgto1 = :d"_s,
                        {{u"d"_s, QDate(2026, 3, 8)}});
        abreComissao();
    }

    // The payment form of slot 1 as "Pagar" fills it for a foreign-currency
    // commission that is not paid yet.
    std::unique_ptr<TF_Reserva_ComisPgto> pagamento(const QString& moeda = u"US$"_s)
    {
        auto p = std::make_unique<TF_Reserva_ComisPgto>();
        p->L_Comis->setText(u"# 1"_s);
        p->ppNrComi->setText(u"1"_s);
        p->pMdOri->setText(moeda);
        p->show();
        return p;
    }
};

TEST_F(ReservaComisTest, FirstSaveMakesTheRowWithoutHistoryLaterSavesWriteOneAndZeroEmptiesTheSlot)
{
    // Right 38 is needed because the saves below set the status to APROVADO.
    ts.grantRights({38});
    auto f = tela(1);
    // A negative value is an ordinary one and is stored as -10.5. It is exactly 0 that empties a
    // slot.
    grava(*f, 1, u"-10,50"_s, u"APROVADO"_s);
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    EXPECT_EQ(count(conn(), u"S_ServComissao"_s), 1);
    EXPECT_EQ(coluna(u"Sc_ValorOri1"_s).toDouble(), -10.5);
    EXPECT_EQ(coluna(u"Sc_StatusUsu1"_s).toString(), u"MARIA"_s);
    EXPECT_TRUE(history::recorder().calls().empty());

    // A second form on slot 2 must write into the row that slot 1 created, so the count stays at
    // 1. This save is an update, hence the one history call, with the slot number as its
    // parameter. STAND BY leaves Sc_StatusUsu2 null, unlike the approval of slot 1.
    auto g = tela(2);
    grava(*g, 2, u"20"_s, u"STAND BY"_s);
    EXPECT_EQ(count(conn(), u"S_ServComissao"_s), 1);
    ASSERT_EQ(history::recorder().calls().size(), 1u);
    EXPECT_EQ(history::recorder().calls()[0].unit, u"U_Reserva_Comis"_s);
    EXPECT_EQ(history::recorder().calls()[0].parametro, u"2"_s);
    EXPECT_TRUE(coluna(u"Sc_StatusUsu2"_s).isNull());

    // Client, currency and status are filled in again along with the 0, so the null columns show
    // that the value decides. Slot 2 keeps its 20.
    grava(*f, 1, u"0"_s, u"APROVADO"_s);
    for (const QString& c : TF_Reserva_Comis::ColunasSlot(1))
        EXPECT_TRUE(coluna(c).isNull()) << c.toStdString();
    EXPECT_EQ(coluna(u"Sc_ValorOri2"_s).toDouble(), 20.0);
}

TEST_F(ReservaComisTest, AStatusChangeWithoutRight38IsRefusedAtSave)
{
    auto f = tela(1);
    grava(*f, 1, u"10"_s, u"APROVADO"_s);
    EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (38)"_s);
    // The refusal comes before anything is written: the process has no row yet, and none may
    // appear.
    EXPECT_EQ(count(conn(), u"S_ServComissao"_s), 0);
}

TEST_F(ReservaComisTest, ASaveFromAStaleReadFailsAndLeavesTheOtherSlot)
{
    auto f = tela(1);
    grava(*f, 1, u"10"_s);
    auto g = tela(2);
    // Another workstation saves slot 1 after this one read the row.
    auto outra = otherConnection();
    // The shared query still holds the row as slot 1 saved it, with value 10. This changes the
    // value and the user behind its back, which makes that read stale even for a save that touches
    // slot 2 alone.
    outra->exec(u"UPDATE S_ServComissao SET Sc_ValorOri1 = 55, Sc_Usuario = 'JOAO' WHERE Sc_CodServico = 501"_s);
    ts.messages().clear();
    grava(*g, 2, u"20"_s);
    EXPECT_TRUE(ts.messages().lastText().contains(u"Update failed"_s)) << ts.messages().lastText().toStdString();
    // The change is dropped and the form browses again.
    EXPECT_EQ(ts.session().fin().qyComi.state(), db::DsState::Browse);
    EXPECT_TRUE(g->SB_Editar->isEnabled());
    EXPECT_FALSE(g->SB_Gravar->isEnabled());
    EXPECT_EQ(g->StatusPanel[1]->text(), u"Visualizar"_s);
    // The other workstation's 55 survives and slot 2 stays empty, so the failed save wrote no part
    // of the row.
    EXPECT_EQ(coluna(u"Sc_ValorOri1"_s).toDouble(), 55.0);
    EXPECT_TRUE(coluna(u"Sc_ValorOri2"_s).isNull());

    // After a fresh read the same save goes through. It writes slot 2 beside the 55, which shows
    // that slot 1 is not sent back with it.
    abreComissao();
    auto h = tela(2);
    grava(*h, 2, u"20"_s);
    EXPECT_EQ(coluna(u"Sc_ValorOri1"_s).toDouble(), 55.0);
    EXPECT_EQ(coluna(u"Sc_ValorOri2"_s).toDouble(), 20.0);
}

TEST_F(ReservaComisTest, APaymentPostsTheBankDebitAndTheSlotAsOneUnit)
{
    conn().exec(u"INSERT INTO S_ServComissao (Sc_Codigo, Sc_CodServico, Sc_CliCod1, Sc_ValorOri1, Sc_MdOri1, Sc_Status1) "
                u"VALUES (1, 501, 7, 333.333, 1, 'APROVADO')"_s);
    abreComissao();
    // Runs one whole payment, with the bank entry either confirmed or closed. 333.333 x 3 =
    // 999.999 is shown as 1.000,00, and the bank form gets the rounded 1000.00, not the raw
    // product. The expectations on the form hold in all three runs; what was stored is checked by
    // the caller.
    auto paga = [&](bool posta) {
        TF_Reserva_ComisPgto p;
        p.L_Comis->setText(u"# 1"_s);
        p.ppNrComi->setText(u"1"_s);
        p.pMdOri->setText(u"US$"_s);
        p.show();
        p.DateEdit1->setText(u"09/03/2026"_s);
        p.EdTaxa->setText(u"3"_s);
        p.SB_Calcula->click();
        EXPECT_EQ(p.pTotal->text(), u"1.000,00 "_s);
        QStringList banco;
        // The handler copies the bank form's fields into banco before it acts, so they can be
        // compared after the form is gone. Both ways out return the form's own result.
        ts.screens().add<TF_LancaBanco>([&, posta](TF_LancaBanco& b) {
            banco = {b.EdValor->text(), b.EdHist->text(), b.EdRef1->text(), b.EdDTA->text()};
            if (!posta) {
                b.SB_Fechar->click();
                return b.result();
            }
            return testsupport::confirmaBanco(b);
        });
        // The bank choice is queued just for an entry that will be confirmed. An entry that is
        // closed would leave it waiting for the next run.
        if (posta)
            testsupport::escolheBanco(ts.screens());
        ts.messages().answer(ui::mrYes);
        p.SB_Efetuar->click();
        // The question offers Yes and No: an OK-only box could never go on.
        for (const auto& m : ts.messages().shown()) {
            if (m.text.startsWith(u"Dados válidos"_s)) {
                EXPECT_EQ(m.buttons, ui::Buttons::YesNo);
            }
        }
        EXPECT_EQ(banco, (QStringList{u"1000.00"_s, u"House: 26/00501 - Comissão # 1"_s, u"COMI26/00501"_s, u"PG"_s}));
    };
    // The three runs build on each other: given up at the bank form, refused by the slot update,
    // then complete. The first two must leave both the slot and CtaCorBco untouched, or the count
    // of 1 at the end would be wrong.
    paga(false);
    EXPECT_TRUE(coluna(u"Sc_DtPgto1"_s).isNull());
    EXPECT_EQ(count(conn(), u"CtaCorBco"_s), 0);
    // A slot that cannot be written (saved meanwhile elsewhere) takes the
    // bank debit back with it.
    otherConnection()->exec(u"UPDATE S_ServComissao SET Sc_Usuario = 'JOAO' WHERE Sc_Codigo = 1"_s);
    paga(true);
    EXPECT_TRUE(coluna(u"Sc_DtPgto1"_s).isNull());
    EXPECT_EQ(count(conn(), u"CtaCorBco"_s), 0);
    // Rereading takes in the change of Sc_Usuario that made the previous run fail. That column
    // alone was enough to make the read stale.
    abreComissao();
    paga(true);
    EXPECT_EQ(coluna(u"Sc_VlrPgto1"_s).toDouble(), 1000.0);
    EXPECT_EQ(count(conn(), u"CtaCorBco"_s), 1);
    ASSERT_FALSE(history::recorder().calls().empty());
    // The heading line of the memo names the slot that was paid.
    EXPECT_EQ(history::recorder().calls().back().memo.value(0), u"Pagamento # 1:"_s);
}

TEST_F(ReservaComisTest, TheClientAndAccountPicksNeedEditingAndAClientAndTakeTheTickedAccount)
{
    conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Fanta, Cl_Nome) VALUES (7, 'ACME', 'ACME SA')"_s);
    auto f = tela(1);
    f->SB_ClienteClick();
    f->SB_ContaCorrenteClick();
    EXPECT_EQ(textos(), QStringList(2, u"Tabela no modo Visualizar."_s));
    f->SB_Editar->click();
    ts.messages().clear();
    // Editing is on but no client is chosen yet, so the account pick has no owner to list accounts
    // for.
    f->SB_ContaCorrenteClick();
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Cliente"_s);

    ts.screens().add<TF_ChamaClientePre>([](TF_ChamaClientePre& c) -> int {
        EXPECT_EQ(c.windowTitle(), u"Cliente"_s);
        c.Edit1->setText(u"ACME"_s);
        c.SB_OKClick();
        return c.result();
    });
    f->SB_Cliente->click();
    EXPECT_EQ(f->DBE_CliNome->text(), u"ACME"_s);

    // Account 2 ticked and confirmed; then the chooser left without
    // confirming changes nothing.
    for (const bool confirma : {true, false}) {
        // Both passes tick an account and fill its fields; they differ in RetornoCCBco and the
        // result. The first brings bank 342 over. The second offers 349 with an empty return text,
        // and the form must still show 342 and 12345-2.
        ts.screens().add<TF_Cliente_CC_Bco>([confirma](TF_Cliente_CC_Bco& b) -> int {
            EXPECT_EQ(b.L_Cliente->text(), u"ACME"_s);
            EXPECT_EQ(b.CodClienteCCBco, 7);
            const QString sufixo = confirma ? u"2"_s : u"9"_s;
            b.EdBanco[1]->setText(u"34"_s + sufixo);
            b.EdAgencia[1]->setText(u"0001"_s);
            b.EdConta[1]->setText(u"12345-"_s + sufixo);
            b.EdBenef[1]->setText(u"ACME SA"_s);
            b.CB_Conta[1]->setChecked(true);
            b.RetornoCCBco = confirma ? u"OK"_s : QString();
            return confirma;
        });
        f->SB_ContaCorrente->click();
        EXPECT_EQ(f->DBE_Banco->text(), u"342"_s);
        EXPECT_EQ(f->DBE_Conta->text(), u"12345-2"_s);
    }
    f->DBLCB_MdOri->setCurrentIndex(1);
    // A value that is no number is refused, not taken for 0.
    f->DBE_VlrOri->setText(u"1O"_s);
    f->SB_Gravar->click();
    EXPECT_EQ(ts.messages().lastText(), u"'1O' is not a valid floating point value"_s);
    EXPECT_EQ(ts.session().fin().qyComi.state(), db::DsState::Insert);
    f->DBE_VlrOri->setText(u"10"_s);
    f->SB_Gravar->click();
    EXPECT_EQ(coluna(u"Sc_CliCod1"_s).toInt(), 7);
    EXPECT_EQ(coluna(u"Sc_CliNome1"_s).toString(), u"ACME"_s);
    EXPECT_EQ(coluna(u"Sc_Banco1"_s).toString(), u"342"_s);
    EXPECT_EQ(coluna(u"Sc_Agencia1"_s).toString(), u"0001"_s);
    EXPECT_EQ(coluna(u"Sc_Conta1"_s).toString(), u"12345-2"_s);
    EXPECT_EQ(coluna(u"Sc_Benefic1"_s).toString(), u"ACME SA"_s);
}

TEST_F(ReservaComisTest, EnteringTheStatusBoxWhileEditingNeedsRight38)
{
    struct Caso {
        bool direito, editando;
        int mensagens;
    };
    // Without the right, one message appears while editing and none while browsing. With the
    // right, editing brings none.
    for (const Caso c : {Caso{false, true, 1}, Caso{true, true, 0}, Caso{false, false, 0}}) {
        SCOPED_TRACE(std::to_string(c.direito) + std::to_string(c.editando));
        ts.grantRights(c.direito ? std::initializer_list<int>{38} : std::initializer_list<int>{});
        auto f = tela(1);
        if (c.editando)
            f->SB_Editar->click();
        ts.messages().clear();
        // Qt delivers focus events to widgets of the active window, so without this line
        // setFocus() would not run the enter handler.
        QApplication::setActiveWindow(f.get());
        f->DBCB_Status->setFocus();
        const QStringList esperado = c.mensagens ? QStringList{u"Necessário autorização. (38)"_s} : QStringList();
        EXPECT_EQ(textos(), esperado);
        // Refused, the focus goes back to the button panel.
        if (c.editando) {
            EXPECT_EQ(QApplication::focusWidget() == f->Panel1, c.mensagens > 0);
        }
        // The handler is called directly after the message list has been compared, since a refusal
        // here shows its message again. True means that the status box may be entered.
        EXPECT_EQ(f->DBCB_StatusEnter(), c.mensagens == 0);
    }
}

TEST_F(ReservaComisTest, TheMastersFinancialCloseLocksValueCurrencyAndClientButNotStatusAndBank)
{
    // The lock concerns the financial close, but both passes also change the status to APROVADO,
    // which needs right 38.
    ts.grantRights({38});
    conn().exec(u"INSERT INTO S_CostSheet (Cs_Codigo, Cs_CodMaster, Cs_Finaliza) VALUES (1, 70, :d)"_s,
                {{u"d"_s, QDate(2026, 3, 5)}});
    // 333.333 has more decimals than the form shows, so writing the displayed text back would
    // change the stored value and be noticed.
    conn().exec(u"INSERT INTO S_ServComissao (Sc_Codigo, Sc_CodServico, Sc_CliCod1, Sc_CliNome1, Sc_ValorOri1, "
                u"Sc_MdOri1) VALUES (1, 501, 7, 'ACME', 333.333, 1)"_s);
    abreComissao();
    struct Caso {
        QVariant master;
        bool travado;
    };
    // The same closed sheet of master 70 stays in the table for both passes. The process is first
    // attached to that master and then detached, so the link alone decides the lock. qyServ is
    // reopened after each change because it would still hold the old master.
    for (const Caso& c : {Caso{70, true}, Caso{QVariant(), false}}) {
        SCOPED_TRACE(c.travado);
        conn().exec(u"UPDATE S_Servico SET Sv_CodMaster = :m WHERE Sv_Codigo = 501"_s, {{u"m"_s, c.master}});
        reopen(ts.session().serv().qyServ, u"SELECT * from S_Servico where Sv_Codigo = 501"_s);
        auto f = tela(1);
        ts.messages().clear();
        f->SB_Editar->click();
        EXPECT_EQ(textos(), c.travado ? QStringList{u"Finalização Financeira:  05/03/2026\r\rSomente Status e/ou "
                                                    u"Pagamento"_s}
                                      : QStringList());
        EXPECT_EQ(f->DBE_VlrOri->isReadOnly(), c.travado);
        EXPECT_EQ(f->DBLCB_MdOri->isEnabled(), !c.travado);
        EXPECT_EQ(f->SB_Cliente->isEnabled(), !c.travado);
        EXPECT_TRUE(f->DBCB_Status->isEnabled());
        EXPECT_FALSE(f->DBE_Banco->isReadOnly());
        f->DBCB_Status->setCurrentText(u"APROVADO"_s);
        f->DBE_Banco->setText(u"341"_s);
        f->SB_Gravar->click();
        // The value shown to cents is not written back over the stored one.
        EXPECT_EQ(coluna(u"Sc_ValorOri1"_s).toDouble(), 333.333);
        EXPECT_EQ(coluna(u"Sc_Status1"_s).toString(), u"APROVADO"_s);
        EXPECT_EQ(coluna(u"Sc_Banco1"_s).toString(), u"341"_s);
        // Locked for the rest of the form's life.
        EXPECT_EQ(f->SB_Cliente->isEnabled(), !c.travado);
    }
}

TEST_F(ReservaComisTest, ClosingAPendingChangeAsksTheModeFollowsAndTheHistoryListOpens)
{
    EXPECT_EQ(tela(1)->StatusPanel[1]->text(), u"Visualizar"_s);
    // A new row first, then the stored one: No keeps the form and the
    // change, Yes drops the change and closes.
    struct Caso {
        const char* modo;
        QString pergunta;
    };
    const Caso casos[] = {{"Incluir", u"Inclusão não foi Gravada ou Cancelada.\rDeseja sair ?"_s},
                          {"Editar", u"Edição não foi Gravada ou Cancelada.\rDeseja sair ?"_s}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        auto f = tela(1);
        f->SB_Editar->click();
        EXPECT_EQ(f->StatusPanel[1]->text(), QString::fromUtf8(c.modo));
        // No must keep both the form and the pending change, which is what lets the loop ask a
        // second time. Yes then closes the form and returns the query to Browse.
        for (const int resposta : {ui::mrNo, ui::mrYes}) {
            ts.messages().answer(resposta);
            f->SB_FecharClick();
            EXPECT_EQ(ts.messages().lastText(), c.pergunta);
            EXPECT_EQ(f->isVisible(), resposta == ui::mrNo);
            EXPECT_EQ(ts.session().fin().qyComi.state() == db::DsState::Browse, resposta == ui::mrYes);
        }
        // Yes dropped the insert, so the table is still empty after the first pass. Storing a row
        // here turns the next Editar into an edit with its own question.
        if (count(conn(), u"S_ServComissao"_s) == 0)
            comissaoAprovada(false);
    }

    // Cleared so that the call at the front is the one made by the history button. It must carry
    // the process code and the unit under which the saves were recorded.
    history::recorder().clear();
    auto h = tela(1);
    h->SB_Alteracao->click();
    ASSERT_EQ(history::recorder().calls().size(), 1u);
    const history::Call& c = history::recorder().calls().front();
    EXPECT_EQ((QStringList{c.routine, c.codigo, c.unit, c.referencia}),
              (QStringList{u"MostraAlteracoesHouse"_s, u"501"_s, u"U_Reserva_Comis"_s,
                           u"Comissão Cliente - House 26/00501"_s}));
}

TEST_F(ReservaComisTest, PagarNeedsASavedBrowsedRowAndHandsOverTheStoredPayment)
{
    auto f = tela(1);
    f->SB_Pagar->click();
    EXPECT_EQ(ts.messages().lastText(), u"Não tem Registro selecionado"_s);
    // The form that saw no row is destroyed before the row is stored and reread, and a new one is
    // built on the paid slot.
    f.reset();

    comissaoAprovada(true);
    f = tela(1);
    EXPECT_EQ(f->DBE_TxPgto->text(), u"5,123400"_s);
    EXPECT_EQ(f->DBE_VlrPgto->text(), u"512,34"_s);
    EXPECT_EQ(f->DBDE_Liquid->text(), u"08/03/2026"_s);
    EXPECT_EQ(f->pMdPgto->text(), u"R$"_s);
    for (QLineEdit* e : {f->DBE_TxPgto, f->DBE_VlrPgto, f->DBDE_Liquid, f->DBE_StatusUsu})
        EXPECT_TRUE(e->isReadOnly());
    // A paid slot refuses Editar altogether: the message is shown and the shared query stays in
    // Browse.
    f->SB_Editar->click();
    EXPECT_EQ(ts.messages().lastText(), u"Comissão Liquidada"_s);
    EXPECT_EQ(ts.session().fin().qyComi.state(), db::DsState::Browse);

    // Slot 2 of the same row is unpaid, so it can be edited, and paying is then refused. It is
    // cancelled afterwards because both forms share qyComi, and the Pagar of slot 1 below needs a
    // browsed row.
    auto g = tela(2);
    g->SB_Editar->click();
    g->SB_Pagar->click();
    EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
    g->SB_Cancel->click();

    // The payment form must come filled from the stored row. Rate 5,123400 and total 512,34 are
    // what was paid, not a new calculation.
    ts.screens().add<TF_Reserva_ComisPgto>([](TF_Reserva_ComisPgto& p) -> int {
        EXPECT_EQ((QStringList{p.L_Comis->text(), p.pVlrOri->text(), p.pMdOri->text(), p.pStatus->text(),
                               p.DateEdit1->text(), p.EdTaxa->text(), p.pTotal->text()}),
                  (QStringList{u"# 1"_s, u"100,00"_s, u"US$"_s, u"APROVADO"_s, u"08/03/2026"_s, u"5,123400"_s,
                               u"512,34 "_s}));
        // Paid: only the deletion is offered.
        EXPECT_EQ((std::vector<bool>{p.SB_Calcula->isEnabled(), p.SB_Apagar->isEnabled(), p.DateEdit1->isReadOnly(),
                                     p.EdTaxa->isReadOnly()}),
                  (std::vector<bool>{false, true, true, true}));
        return 0;
    });
    f->SB_Pagar->click();
    EXPECT_EQ(ts.screens().pending(), 0);
}

TEST_F(ReservaComisTest, APaymentStoresTheCentsStampsTheRowAndWritesItsDetail)
{
    comissaoAprovada(false);
    // A commission in the local currency needs no conversion, so its rate is fixed at 1 and cannot
    // be typed.
    auto l = pagamento(u"R$"_s);
    EXPECT_EQ(l->EdTaxa->text(), u"1,000"_s);
    EXPECT_TRUE(l->EdTaxa->isReadOnly());
    EXPECT_EQ(l->L_Total->text(), u"TOTAL"_s);

    auto p = pagamento();
    EXPECT_FALSE(p->SB_Apagar->isEnabled());
    p->DateEdit1->setText(u"09/03/2026"_s);
    // A failed calculation after a good one takes the payment away again.
    for (const char* taxa : {"5,1234", "x", "5,1234"}) {
        p->EdTaxa->setText(QString::fromLatin1(taxa));
        p->SB_Calcula->click();
        EXPECT_EQ(p->SB_Efetuar->isEnabled(), taxa[0] != 'x') << taxa;
    }
    EXPECT_EQ(p->pTotal->text(), u"512,34 "_s);
    ts.screens().add<TF_LancaBanco>([](TF_LancaBanco& b) {
        EXPECT_EQ(b.Edit1->text(), u"512,34"_s);
        return testsupport::confirmaBanco(b);
    });
    testsupport::escolheBanco(ts.screens());
    ts.messages().answer(ui::mrYes);
    p->SB_Efetuar->click();
    EXPECT_EQ(coluna(u"Sc_VlrPgto1"_s).toDouble(), 512.34);
    EXPECT_EQ(coluna(u"Sc_MdPgto1"_s).toInt(), 2);
    // The row was stored under JOAO, so MARIA here proves that the payment stamps it.
    EXPECT_EQ(coluna(u"Sc_Usuario"_s).toString(), u"MARIA"_s);
    ASSERT_EQ(history::recorder().calls().size(), 1u);
    EXPECT_EQ(history::recorder().calls()[0].unit, u"U_Reserva_ComisPgtoDel"_s);
    EXPECT_EQ(history::recorder().calls()[0].memo,
              (QStringList{u"Pagamento # 1:"_s, u"Taxa: 5,123400"_s, u"Valor: 512,34"_s, u"Moeda: R$"_s,
                           u"Data: 09/03/2026"_s}));
}

TEST_F(ReservaComisTest, DeletingAPaymentNeedsRight38AndTwoYesesAndKeepsTheSlotAndTheBankEntry)
{
    comissaoAprovada(true);
    // This entry plays the debit of the payment already made. It must still be there at the end,
    // since deleting a payment does not touch the bank table.
    conn().exec(u"INSERT INTO CtaCorBco (Cc_Codigo, Cc_Valor, Cc_DebCre) VALUES (1, 512.34, 'D')"_s);
    struct Caso {
        bool direito;
        std::vector<int> respostas;
        bool apaga;
    };
    // The deleting case stands last because the others need the payment in place. Without the
    // right no question is asked, a first No ends it after one question, and the second question
    // comes only after a Yes.
    const Caso casos[] = {{false, {}, false},
                          {true, {ui::mrNo}, false},
                          {true, {ui::mrYes, ui::mrNo}, false},
                          {true, {ui::mrYes, ui::mrYes}, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respostas.size());
        ts.grantRights(c.direito ? std::initializer_list<int>{38} : std::initializer_list<int>{});
        history::recorder().clear();
        ts.messages().clear();
        auto p = pagamento();
        for (int r : c.respostas)
            ts.messages().answer(r);
        p->SB_Apagar->click();
        const QStringList perguntas{u"DESEJA EXCLUIR ?"_s, u"DESEJA REALMENTE EXCLUIR ?"_s};
        // The questions expected equal the answers queued: one answer gives the first text, two
        // give both.
        const QStringList esperado = c.direito ? perguntas.mid(0, int(c.respostas.size()))
                                               : QStringList{u"Necessário autorização. (38)"_s};
        EXPECT_EQ(textos(), esperado);
        EXPECT_EQ(coluna(u"Sc_DtPgto1"_s).isNull(), c.apaga);
        EXPECT_EQ(history::recorder().calls().size(), c.apaga ? 1u : 0u);
    }
    // The recorder is cleared at the start of a pass, so it still holds the call of the last one.
    // The memo lists rate, value, currency and date as they were before the columns were emptied.
    EXPECT_EQ(history::recorder().calls()[0].memo,
              (QStringList{u"Pagamento Cancelado # 1:"_s, u"Taxa: 5,123400"_s, u"Valor: 512,34"_s, u"Moeda: R$"_s,
                           u"Data: 08/03/2026"_s}));
    for (const char* c : {"Sc_TxPgto1", "Sc_VlrPgto1", "Sc_MdPgto1"})
        EXPECT_TRUE(coluna(QString::fromLatin1(c)).isNull()) << c;
    EXPECT_EQ(coluna(u"Sc_CliCod1"_s).toInt(), 7);
    EXPECT_EQ(coluna(u"Sc_ValorOri1"_s).toDouble(), 100.0);
    EXPECT_EQ(coluna(u"Sc_MdOri1"_s).toInt(), 1);
    EXPECT_EQ(coluna(u"Sc_Status1"_s).toString(), u"APROVADO"_s);
    EXPECT_EQ(coluna(u"Sc_Banco1"_s).toString(), u"341"_s);
    EXPECT_EQ(count(conn(), u"CtaCorBco"_s), 1);
}

} // namespace

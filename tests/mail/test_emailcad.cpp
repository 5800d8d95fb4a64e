// The contact e-mail registry of one owner, its pick list, and how the other
// areas reach the registry and the composer.
#include "support/TestSession.h"
#include "mail/MailService.h"
#include "mail/U_EMail.h"
#include "mail/U_EmailCad.h"
#include "mail/U_EmailCadProcura.h"
#include "data/U_DM_Geral.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Screens.h"
#include "data/U_DM_Cad1.h"
#include "session/U_Constantes.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using ui::DBNavigator;

namespace {

// Fixture over a logged-in session. The form is never handed a query: it works on the session's
// qyEmail, so the tests fill and inspect fields through q() while they press buttons on the form.
// A dataset state left over from one step therefore carries into the next within a test.
class EmailCadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ts.loginStores();
        // The user name and the fixed clock are what a save must stamp: MARIA in Em_Usuario, and
        // 10/05/2024 09:30:15 in the status panel.
        ts.session().constantes().ENome = u"MARIA"_s;
        ts.fixClock(QDateTime(QDate(2024, 5, 10), QTime(9, 30, 15)));
    }

    db::Connection& conn() { return ts.session().connection(); }
    db::Query& q() { return ts.session().cad1().qyEmail; }

    // The rows of owner `codigo`, opened as the registrations open them.
    void abre(int codigo)
    {
        TDM_Geral::abreEmailsDono(q(), codigo, u"Cliente"_s);
    }

    // Builds the registry as its caller would: rows opened first, then the owner's code and table
    // name put in the form's edits, then FormShow called by hand because the form is not shown on
    // screen.
    std::unique_ptr<TF_EmailCad> editor(int codigo)
    {
        abre(codigo);
        auto f = std::make_unique<TF_EmailCad>();
        f->ECodCli->setText(QString::number(codigo));
        f->ENomeTbl->setText(u"Cliente"_s);
        f->Label3->setText(u"Cliente:  ACME"_s);
        f->FormShow();
        return f;
    }

    // Presses a navigator button inside the guard, so a refused action ends as a recorded message
    // and the test goes on to look at the dataset.
    static void acao(TF_EmailCad& f, DBNavigator::Button b)
    {
        ui::runGuarded([&] { f.DBNavigator1->BtnClick(b); });
    }

    // Inserts a row with the given texts and birthday lists and tries to save it.
    void inclui(TF_EmailCad& f, const QString& email, const QString& depto, int dia, int mes)
    {
        acao(f, DBNavigator::nbInsert);
        q().fieldByName(u"Em_EMail"_s).setAsString(email);
        q().fieldByName(u"Em_Depto"_s).setAsString(depto);
        // Index 0 of both lists means nothing chosen, so an index equals the day or month number:
        // 30 and 2 pick 30 February.
        f.CB_Dia->setCurrentIndex(dia);
        f.CB_Mes->setCurrentIndex(mes);
        // Cleared just before the post, so that lastText() can only come from the save.
        ts.messages().clear();
        acao(f, DBNavigator::nbPost);
    }

    // Reads the database and not the dataset, so a row still in insert is not found and gives an
    // invalid QVariant. Existence is therefore asked with Em_Codigo. The column name is joined
    // into the SQL because a name cannot be bound; the e-mail is bound.
    QVariant coluna(const QString& email, const QString& col)
    {
        return conn().scalar(u"SELECT "_s + col + u" FROM Email WHERE Em_EMail = :e"_s, {{u"e"_s, email}});
    }

    testsupport::TestSession ts;
};

} // namespace

TEST_F(EmailCadTest, SaveChecksOwnerAndStamp)
{
    auto f = editor(5);
    // With both texts empty the e-mail is asked for first. The refused post leaves the row in
    // insert, which lets the next steps fill one field at a time and post again.
    inclui(*f, QString(), QString(), 0, 0);
    EXPECT_EQ(ts.messages().lastText(), u"Necessário E-Mail"_s);
    EXPECT_EQ(q().state(), db::DsState::Insert);
    q().fieldByName(u"Em_EMail"_s).setAsString(u"a@acme.com"_s);
    ts.messages().clear();
    acao(*f, DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Depto"_s);
    q().fieldByName(u"Em_Depto"_s).setAsString(u"COMEX"_s);
    acao(*f, DBNavigator::nbPost);
    EXPECT_EQ(q().state(), db::DsState::Browse);
    // Neither owner column was typed: the save takes them from ECodCli and ENomeTbl.
    EXPECT_EQ(coluna(u"a@acme.com"_s, u"Em_CodCliente"_s).toInt(), 5);
    EXPECT_EQ(coluna(u"a@acme.com"_s, u"Em_NomeTabela"_s).toString(), u"Cliente"_s);
    EXPECT_EQ(coluna(u"a@acme.com"_s, u"Em_Usuario"_s).toString(), u"MARIA"_s);
    EXPECT_EQ(f->StatusPanel[0]->text(), u"Alteração:  MARIA  10/05/2024  09:30:15"_s);
    EXPECT_EQ(f->StatusPanel[1]->text(), u"Visualizar"_s);

    // A second insert while inserting is refused.
    acao(*f, DBNavigator::nbInsert);
    ts.messages().clear();
    acao(*f, DBNavigator::nbInsert);
    EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
    acao(*f, DBNavigator::nbCancel);
}

TEST_F(EmailCadTest, BirthdayRules)
{
    // Taken from the system date, not from the fixture's fixed clock, because an ordinary birthday
    // is stored under the current year.
    const int ano = QDate::currentDate().year();
    struct Caso {
        const char* email;
        int dia, mes;
        QDate esperado; // invalid: none stored
    };
    // A birthday has no year of its own. 29 February goes under 2004, a leap year, so the date
    // exists; 30 February is brought down to that same day. 28 February keeps the current year,
    // and a day without a month, or a month without a day, stores nothing.
    const Caso casos[] = {
        {"d30@x.com", 30, 2, QDate(2004, 2, 29)},
        {"d29@x.com", 29, 2, QDate(2004, 2, 29)},
        {"d28@x.com", 28, 2, QDate(ano, 2, 28)},
        {"semmes@x.com", 15, 0, QDate()},
        {"semdia@x.com", 0, 3, QDate()},
    };
    auto f = editor(5);
    for (const Caso& c : casos) {
        inclui(*f, QString::fromLatin1(c.email), u"COMEX"_s, c.dia, c.mes);
        // Stops the test here, since a row left in insert would make the next insert be refused.
        ASSERT_EQ(q().state(), db::DsState::Browse) << c.email;
        EXPECT_EQ(coluna(QString::fromLatin1(c.email), u"Em_Aniversario"_s).toDate(), c.esperado) << c.email;
        // After the save the lists show what was stored, not what was picked: day 30 comes back as
        // 29, and a lone day or month goes back to 0.
        EXPECT_EQ(f->CB_Dia->currentIndex(), c.esperado.isValid() ? c.esperado.day() : 0) << c.email;
        EXPECT_EQ(f->CB_Mes->currentIndex(), c.esperado.isValid() ? c.esperado.month() : 0) << c.email;
    }
    // A day the month lacks stops the save; the row stays in insert.
    inclui(*f, u"abril@x.com"_s, u"COMEX"_s, 31, 4);
    EXPECT_EQ(ts.messages().lastText(), u"Data inválida."_s);
    EXPECT_EQ(q().state(), db::DsState::Insert);
    EXPECT_FALSE(coluna(u"abril@x.com"_s, u"Em_Codigo"_s).isValid());
    acao(*f, DBNavigator::nbCancel);

    // Clearing the month of a stored birthday clears it.
    ASSERT_TRUE(q().locate(u"Em_EMail"_s, {u"d30@x.com"_s}));
    // locate moves only the query; this call brings the day and month lists to the new row.
    f->MostraRegistro();
    acao(*f, DBNavigator::nbEdit);
    // Only the month is cleared and the day list still says 29. Half a birthday counts as none, so
    // the save empties the column and the day list as well.
    f->CB_Mes->setCurrentIndex(0);
    acao(*f, DBNavigator::nbPost);
    EXPECT_FALSE(coluna(q().fieldByName(u"Em_EMail"_s).asString(), u"Em_Aniversario"_s).toDate().isValid());
    EXPECT_EQ(f->CB_Dia->currentIndex(), 0);

    // Changing a list while browsing is refused and the lists follow the row.
    ASSERT_TRUE(q().locate(u"Em_EMail"_s, {u"d29@x.com"_s}));
    f->MostraRegistro();
    f->CB_Dia->setCurrentIndex(5);
    ts.messages().clear();
    // The handler is called directly, as if the user had changed the list. It must put back 29,
    // the day of the stored 29/02/2004.
    f->CB_AniversarioChange();
    EXPECT_EQ(ts.messages().lastText(), u"Tabela no modo Visualizar."_s);
    EXPECT_EQ(f->CB_Dia->currentIndex(), 29);
}

TEST_F(EmailCadTest, SearchMovementAndClose)
{
    auto f = editor(5);
    ts.messages().clear();
    f->BB_ProcuraClick();
    EXPECT_EQ(ts.messages().lastText(), u"Pesquisa em Branco."_s);
    EXPECT_EQ(ts.screens().pending(), 0);

    inclui(*f, u"a@acme.com"_s, u"COMEX"_s, 0, 0);
    inclui(*f, u"b@acme.com"_s, u"VENDAS"_s, 0, 0);
    abre(5);
    ts.screens().add<TF_EmailCadProcura>([](TF_EmailCadProcura& p) -> int {
        EXPECT_EQ(p.Label1->text(), u"Cliente:  ACME"_s);
        EXPECT_EQ(p.windowTitle(), u"E-Mail Procura"_s);
        p.DBGrid1->setCurrentIndex(p.DBGrid1->model()->index(1, 0));
        p.BB_OKClick();
        return p.result();
    });
    f->BB_ProcuraClick();
    EXPECT_EQ(q().fieldByName(u"Em_EMail"_s).asString(), u"b@acme.com"_s);
    // The pick list hands its choice over through this global, which must be empty again once the
    // search is done.
    EXPECT_EQ(RetornoEmailCadProcura, QString());

    ts.messages().clear();
    // The search left the query on the last row, so moving on reports the end.
    f->SB_ProximoClick();
    EXPECT_EQ(ts.messages().lastText(), u"Último Registro."_s);

    // Closing with a pending edit asks; No keeps the editor, Yes cancels.
    acao(*f, DBNavigator::nbInsert);
    // The answer is queued before the question is asked. After No the insert is still pending,
    // which is why the second call asks again.
    ts.messages().answer(ui::mrNo);
    EXPECT_FALSE(f->FormCloseQuery());
    EXPECT_EQ(ts.messages().lastText(), u"Inclusão não foi Gravada ou Cancelada.\rDeseja sair ?"_s);
    ts.messages().answer(ui::mrYes);
    EXPECT_TRUE(f->FormCloseQuery());
    EXPECT_EQ(q().state(), db::DsState::Browse);
}

// A delete asks the navigator's question first; No keeps the row.
TEST_F(EmailCadTest, DeleteAsksFirst)
{
    auto f = editor(5);
    inclui(*f, u"a@acme.com"_s, u"COMEX"_s, 0, 0);
    ts.messages().answer(ui::mrNo);
    acao(*f, DBNavigator::nbDelete);
    EXPECT_EQ(ts.messages().lastText(), u"Excluir registro?"_s);
    EXPECT_TRUE(coluna(u"a@acme.com"_s, u"Em_Codigo"_s).isValid());
    ts.messages().answer(ui::mrYes);
    acao(*f, DBNavigator::nbDelete);
    EXPECT_FALSE(coluna(u"a@acme.com"_s, u"Em_Codigo"_s).isValid());
}

// The registrations' button opens the real registry, and the help mail the
// real composer, once the mail area is installed.
TEST_F(EmailCadTest, OtherAreasOpenTheRealScreens)
{
    mail::Servico servico;
    mail::install(&servico);
    // Declared after servico, so it is destroyed first and the service is uninstalled before the
    // object goes away, even if the test returns early.
    const struct Desinstala {
        ~Desinstala() { mail::install(nullptr); }
    } desinstala;
    // The caller opens the owner's rows; AbreEmailCad receives only texts.
    abre(5);
    ts.screens().add<TF_EmailCad>([](TF_EmailCad& f) -> int {
        EXPECT_EQ(f.ECodCli->text(), u"5"_s);
        EXPECT_EQ(f.ENomeTbl->text(), u"Cliente"_s);
        EXPECT_EQ(f.windowTitle(), u"Cliente: E-Mail"_s);
        EXPECT_EQ(f.Label3->text(), u"Cliente:  ACME"_s);
        return 0;
    });
    QWidget dono;
    mail::AbreEmailCad(dono, u"5"_s, u"Cliente"_s, u"Cliente: E-Mail"_s, u"Cliente:  ACME"_s);
    // Shows that the handler really ran; otherwise its expectations would be skipped unnoticed.
    EXPECT_EQ(ts.screens().pending(), 0);

    // The composer is opened by its class name below, so the mail screens have to be registered
    // first.
    registraTelasEmail();
    ts.screens().add<TF_Email>([](TF_Email& f) -> int {
        // isHidden tells that the button itself was hidden, whereas isVisible would also be false
        // under a parent not yet shown.
        EXPECT_TRUE(f.SB_PegaOut->isHidden());
        EXPECT_TRUE(f.SB_PegaEmail->isHidden());
        EXPECT_EQ(f.EditParam->text(), u"Ajuda"_s);
        EXPECT_EQ(f.MemoPara->toPlainText(), u"suporte@exemplo.com;"_s);
        return 0;
    });
    // Every setting travels as text, including the booleans; a dotted name addresses a property of
    // a control.
    openScreen(u"TF_Email"_s, {{u"SB_PegaOut.visible"_s, u"False"_s},
                               {u"SB_PegaEmail.visible"_s, u"False"_s},
                               {u"Caption"_s, u"Dúvidas"_s},
                               {u"MemoPara"_s, u"suporte@exemplo.com;"_s},
                               {u"EditParam"_s, u"Ajuda"_s}});
    EXPECT_EQ(ts.screens().pending(), 0);
}

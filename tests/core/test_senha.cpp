// The user screen and its list: who may edit whom, the confirmation of the
// current password, passwords stored only as hashes, the checks of a save,
// the birthday in the contact row and the session fields of one's own row.
#include "support/ModuleTest.h"

#include "data/U_DM_Geral.h"
#include "platform/db/KeyGenerator.h"
#include "platform/i18n/Translator.h"
#include "platform/sys/Password.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Screens.h"
#include "session/U_Constantes.h"
#include "users/U_Senha.h"
#include "users/U_SenhaProcura.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>

using ui::DBNavigator;
using testsupport::ModuleTest;

namespace {

// SetUp stores only the hash of this text. Tests type the plain text into Edit1 to confirm an
// edit, and check it against the stored hash afterwards.
const QString kSenhaAna = QStringLiteral("SEGREDO");

// Fixture for the user screen. A test starts with ANA (code 1, the session's user) and BETO (code
// 2), a contact row for BETO alone, no rights granted, and the shared user query open on ANA.
// Tests drive the form through abre and then read the tables to see what was really saved.
class SenhaTest : public ModuleTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because the lines below already use conn() and ts.
        ModuleTest::SetUp();
        // Keys as the program draws them, so that its own inserts follow.
        ASSERT_EQ(chave(), 1);
        // Drawing keys 1 and 2 moves the generator past the two rows inserted below by hand. The
        // next draw gives 3, so a user inserted by the form or by a test does not collide with
        // them.
        ASSERT_EQ(chave(), 2);
        ASSERT_EQ(db::KeyGenerator(conn()).next(QStringLiteral("dbo.Email")), 1);
        // The hashes are static, so they are computed once per process and reused by later tests.
        // The rows themselves are written again in SetUp.
        static const QString hashAna = sys::hashPassword(kSenhaAna);
        static const QString hashBeto = sys::hashPassword(QStringLiteral("OUTRA"));
        const QString ins = QStringLiteral(
            "INSERT INTO CadSenha (SEN_Codigo, SEN_NOME, SEN_SENHA, SEN_ASSINA, Sen_Cidade, Sen_Telefone, Sen_Idioma) "
            "VALUES (:c, :n, :h, :a, 'SANTOS', '111', 1)");
        conn().exec(ins, {{QStringLiteral("c"), 1}, {QStringLiteral("n"), QStringLiteral("ANA")},
                          {QStringLiteral("h"), hashAna}, {QStringLiteral("a"), QStringLiteral("Ana Lima")}});
        conn().exec(ins, {{QStringLiteral("c"), 2}, {QStringLiteral("n"), QStringLiteral("BETO")},
                          {QStringLiteral("h"), hashBeto}, {QStringLiteral("a"), QStringLiteral("Beto Reis")}});
        // A contact row belongs to a user through Em_NomeTabela 'Senhas' plus Em_CodCliente, not
        // through its own key. This one is BETO's; ANA is left without one so that tests can cover
        // both situations.
        conn().exec(QStringLiteral("INSERT INTO Email (Em_Codigo, Em_NomeTabela, Em_CodCliente, Em_Aniversario) "
                                   "VALUES (1, 'Senhas', 2, :d)"),
                    {{QStringLiteral("d"), QDate(2025, 7, 14)}});
        // The session fields a login would have left for ANA. EDataServ is written day first: a
        // password changed in these tests gets 10 May 2025 as its change date, not 5 October.
        TF_Constantes& c = ts.session().constantes();
        c.ENome = QStringLiteral("ANA");
        c.EUsuCodigo = QStringLiteral("1");
        c.ESenha.clear();
        c.ETelefone = QStringLiteral("111");
        c.EDataServ = QStringLiteral("10/05/2025");
        c.EdTraducao = QStringLiteral("2");
        ts.session().translator().setLanguage(1);
        // The default is a user without rights. Tests that need an administrator call
        // grantRights({1}) before opening the form.
        ts.grantRights({});
        abreConsulta();
    }

    // As the dispatcher: every user by login name, on the session's user.
    void abreConsulta()
    {
        // This is the same query object that the form and the list move and that q() returns, so a
        // change of row or order in one is seen by the others. A test that inserts a user by SQL
        // calls abreConsulta again to bring the new row into the result.
        db::Query& q = ts.session().geral().qySenha;
        reopen(q, TDM_Geral::selectSenha() + QStringLiteral("\nOrder by SEN_Nome"));
        q.locate(QStringLiteral("Sen_Nome"), {QStringLiteral("ANA")}, db::LocateOptions{true, false});
    }

    // Registers the script for TF_Senha and then shows the form modally, so the script runs while
    // the form is open. An ASSERT inside a script leaves only that script; the checks after abre
    // still run.
    void abre(std::function<void(TF_Senha&)> script)
    {
        ts.screens().add<TF_Senha>([script](TF_Senha& f) {
            script(f);
            return 0;
        });
        // The form lives only inside this call. Whatever a test checks after abre is therefore
        // seen with the form already gone, and must come from the database or the session.
        TF_Senha f;
        ui::showModal(f);
    }

    // Calls the navigator's action directly, so it also reaches a button that is hidden from the
    // user. A refusal is then read from ts.messages(), and its effect on the row from estado().
    static void acao(TF_Senha& f, DBNavigator::Button b)
    {
        ui::runGuarded([&] { f.DBNavigator1->BtnClick(b); });
    }

    // A call consumes a key; it does not merely look at the next one. Call it once for a row
    // inserted by hand.
    int chave() { return db::KeyGenerator(conn()).next(QStringLiteral("dbo.CadSenha")); }
    db::Query& q() { return ts.session().geral().qySenha; }
    db::DsState estado() { return q().state(); }
    // Reads the row by a query of its own instead of q(), so a test sees what was stored and not a
    // value still pending in the form.
    std::unique_ptr<db::Query> usuario(int codigo)
    {
        return readRow(conn(), QStringLiteral("CadSenha"), QStringLiteral("SEN_Codigo"), codigo);
    }
    QString naoAutorizado() const { return QStringLiteral("Not Authorised Change"); }
};

} // namespace

// One form goes through four refused or accepted attempts in turn: editing BETO, inserting,
// editing ANA with a wrong password, and editing ANA with the right one. Only the last may change
// the table.
TEST_F(SenhaTest, UserWithoutRightOneEditsOnlyHimselfAfterConfirming)
{
    abre([this](TF_Senha& f) {
        EXPECT_FALSE(f.BB_Autorizacao->isVisibleTo(&f));
        EXPECT_FALSE(f.DBNavigator1->button(DBNavigator::nbInsert)->isVisibleTo(&f));
        EXPECT_EQ(f.StatusPanel[0]->text(), QStringLiteral("Total registered: 2"));
        EXPECT_EQ(f.DBE_Nome->text(), QStringLiteral("ANA"));
        EXPECT_TRUE(f.Ed_Senha->text().isEmpty()) << "the stored password is never shown";

        // Another user's row: refused.
        f.SB_ProximoClick();
        acao(f, DBNavigator::nbEdit);
        EXPECT_EQ(ts.messages().lastText(), naoAutorizado());
        EXPECT_EQ(estado(), db::DsState::Browse);
        // No insert, even through the navigator's action itself.
        acao(f, DBNavigator::nbInsert);
        EXPECT_EQ(estado(), db::DsState::Browse);

        // His own row: the current password first; a wrong one cancels.
        f.SB_AnteriorClick();
        acao(f, DBNavigator::nbEdit);
        EXPECT_TRUE(f.GroupBox1->isVisibleTo(&f));
        f.Edit1->setText(QStringLiteral("ERRADA"));
        // Setting the text does not move the focus, so the exit handler that checks the password
        // is called by hand.
        f.Edit1Exit();
        EXPECT_EQ(ts.messages().lastText(), naoAutorizado());
        EXPECT_EQ(estado(), db::DsState::Browse);
        // The wrong password ends the edit and hides the box, so the next attempt has to start
        // again from nbEdit.
        EXPECT_FALSE(f.GroupBox1->isVisibleTo(&f));

        acao(f, DBNavigator::nbEdit);
        f.Edit1->setText(kSenhaAna);
        f.Edit1Exit();
        EXPECT_FALSE(f.GroupBox1->isVisibleTo(&f));
        // With the right password the box goes away but the edit remains open, ready for the
        // change of telephone.
        EXPECT_EQ(estado(), db::DsState::Edit);
        f.DBE_Telefone->setText(QStringLiteral("222"));
        acao(f, DBNavigator::nbPost);
        EXPECT_EQ(estado(), db::DsState::Browse);
    });
    EXPECT_EQ(usuario(1)->fieldByName(QStringLiteral("Sen_Telefone")).asString(), QStringLiteral("222"));
    // The session follows the own row at once; it keeps no password.
    EXPECT_EQ(ts.session().constantes().ETelefone, QStringLiteral("222"));
    EXPECT_TRUE(ts.session().constantes().ESenha.isEmpty());
    // Ed_Senha stayed empty during this edit, so the save must keep the old hash.
    EXPECT_TRUE(sys::verifyPassword(usuario(1)->fieldByName(QStringLiteral("SEN_SENHA")).asString(), kSenhaAna));
}

// Saves while the confirmation is still open. The refusal drops the whole edit, so neither the
// telephone 999 nor the password TROCA reaches the table. A failed field check, by contrast,
// leaves the row in edit.
TEST_F(SenhaTest, AnOwnEditIsNotSavedWithoutTheConfirmation)
{
    abre([this](TF_Senha& f) {
        acao(f, DBNavigator::nbEdit);
        f.DBE_Telefone->setText(QStringLiteral("999"));
        f.Ed_Senha->setText(QStringLiteral("TROCA"));
        acao(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), naoAutorizado());
        EXPECT_EQ(estado(), db::DsState::Browse);
    });
    auto u = usuario(1);
    EXPECT_EQ(u->fieldByName(QStringLiteral("Sen_Telefone")).asString(), QStringLiteral("111"));
    EXPECT_TRUE(sys::verifyPassword(u->fieldByName(QStringLiteral("SEN_SENHA")).asString(), kSenhaAna));
}

TEST_F(SenhaTest, AdministratorInsertsAUserWithAHashedPasswordAndABirthday)
{
    ts.grantRights({1});
    abre([this](TF_Senha& f) {
        EXPECT_TRUE(f.BB_Autorizacao->isVisibleTo(&f));
        EXPECT_TRUE(f.DBNavigator1->button(DBNavigator::nbInsert)->isVisibleTo(&f));
        acao(f, DBNavigator::nbInsert);
        ASSERT_EQ(estado(), db::DsState::Insert);
        // The group counts from 0 and the column from 1: item 1 is stored as Sen_Idioma 2, as
        // checked further down.
        EXPECT_EQ(f.DBRG_Idioma->itemIndex(), 1) << "the inserting session's language";
        EXPECT_EQ(f.CB_Dia->currentIndex(), 0);
        // Name and password are typed in lower case on purpose. They are expected back as CARLA
        // and as a hash that verifies NOVA1, so both are upper-cased before they are stored.
        f.DBE_Nome->setText(QStringLiteral("carla"));
        f.Ed_Senha->setText(QStringLiteral("nova1"));
        f.DBCB_Cidade->setCurrentText(QStringLiteral("CAMPINAS"));
        f.DBCB_CidadeChange();
        // Index 0 of both boxes means blank, so an index equals the day or month number. This
        // picks 30 February, which is brought down to 29 February.
        f.CB_Dia->setCurrentIndex(30);
        f.CB_Mes->setCurrentIndex(2);
        acao(f, DBNavigator::nbPost);
        EXPECT_EQ(estado(), db::DsState::Browse);
        EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
        EXPECT_TRUE(f.Ed_Senha->text().isEmpty());
        // The boxes show the stored date again after the save, hence 29 and not the 30 that was
        // chosen.
        EXPECT_EQ(f.CB_Dia->currentIndex(), 29);
    });
    db::Query busca(&conn());
    busca.SQL << QStringLiteral("SELECT * from CadSenha where SEN_NOME = 'CARLA'");
    busca.open();
    ASSERT_FALSE(busca.isEmpty());
    const int codigo = busca.fieldByName(QStringLiteral("SEN_Codigo")).asInteger();
    // Codes 1 and 2 were used up in SetUp, so the form must have drawn a higher one.
    EXPECT_GT(codigo, 2);
    const QString guardada = busca.fieldByName(QStringLiteral("SEN_SENHA")).asString();
    EXPECT_TRUE(sys::isPasswordHash(guardada));
    EXPECT_TRUE(sys::verifyPassword(guardada, QStringLiteral("NOVA1")));
    EXPECT_EQ(busca.fieldByName(QStringLiteral("Sen_Idioma")).asInteger(), 2);
    EXPECT_EQ(busca.fieldByName(QStringLiteral("Sen_Cidade")).asString(), QStringLiteral("CAMPINAS"));
    // The flags must be written as false, not left null. Null is tested separately because
    // asBoolean alone might not tell the two apart.
    for (const char* f : {"Sen_Inativo", "Sen_AuthType", "Sen_HostBit", "Nivel1", "Nivel40"}) {
        EXPECT_FALSE(busca.fieldByName(QLatin1String(f)).isNull()) << f;
        EXPECT_FALSE(busca.fieldByName(QLatin1String(f)).asBoolean()) << f;
    }
    db::Query email(&conn());
    email.SQL << QStringLiteral("SELECT * from Email where Em_NomeTabela = 'Senhas' and Em_CodCliente = :c");
    email.paramByName(QStringLiteral("c")).setAsInteger(codigo);
    email.open();
    ASSERT_FALSE(email.isEmpty());
    // 29 February needs a leap year, so it is kept under 2004. Other birthdays take the current
    // year.
    EXPECT_EQ(email.fieldByName(QStringLiteral("Em_Aniversario")).asDate(), QDate(2004, 2, 29));
    EXPECT_EQ(email.fieldByName(QStringLiteral("Em_Contato")).asString(), QStringLiteral("CARLA"));
    EXPECT_EQ(email.fieldByName(QStringLiteral("Em_Cargo")).asString(), QStringLiteral("FUNCIONÁRIO"));
    // Another user's save leaves the session alone.
    EXPECT_EQ(ts.session().constantes().ENome, QStringLiteral("ANA"));
    EXPECT_EQ(ts.session().constantes().EUsuCodigo, QStringLiteral("1"));
}

TEST_F(SenhaTest, SaveChecksInOrderAndNamesAreUniqueWhateverTheirCase)
{
    ts.grantRights({1});
    conn().exec(QStringLiteral("INSERT INTO CadSenha (SEN_Codigo, SEN_NOME, Sen_Cidade) VALUES (:c, 'Dora', 'SANTOS')"),
                {{QStringLiteral("c"), chave()}});
    abreConsulta();
    // A case has a single fault and is otherwise valid, so its message points to one check. DORA
    // collides with the row stored as 'Dora', which shows that the comparison of names ignores
    // case.
    const struct {
        const char* nome;
        const char* senha;
        const char* cidade;
        const char* mensagem;
    } casos[] = {
        {"", "X1", "SANTOS", "Required Name"},
        {"EVA", "", "SANTOS", "Required Password"},
        {"EVA", "X1", "", "Required City"},
        {"DORA", "X1", "SANTOS", "This Name already Exists."},
    };
    abre([&](TF_Senha& f) {
        for (const auto& k : casos) {
            SCOPED_TRACE(k.mensagem);
            acao(f, DBNavigator::nbInsert);
            f.DBE_Nome->setText(QString::fromUtf8(k.nome));
            f.Ed_Senha->setText(QString::fromUtf8(k.senha));
            f.DBCB_Cidade->setCurrentText(QString::fromUtf8(k.cidade));
            if (*k.cidade)
                f.DBCB_CidadeChange();
            acao(f, DBNavigator::nbPost);
            EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(k.mensagem));
            // A refused save stays in Insert with the typed values, so the loop has to cancel
            // before it can start the next case.
            EXPECT_EQ(estado(), db::DsState::Insert);
            acao(f, DBNavigator::nbCancel);
        }
        // Renaming a user to another's name is refused too; keeping one's own is not.
        f.SB_PrimeiroClick();
        // The first row is ANA, the session's own user. With right 1 the save below goes through
        // without the current password being asked.
        acao(f, DBNavigator::nbEdit);
        f.DBE_Nome->setText(QStringLiteral("BETO"));
        acao(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), QStringLiteral("This Name already Exists."));
        // The refusal left the row in Edit, so the name is put back and saved without pressing
        // nbEdit again.
        f.DBE_Nome->setText(QStringLiteral("ANA"));
        ts.messages().clear();
        acao(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().count(), 0);
        EXPECT_EQ(estado(), db::DsState::Browse);
    });
    // ANA, BETO and Dora: the four cancelled inserts left nothing behind.
    EXPECT_EQ(count(conn(), QStringLiteral("CadSenha")), 3);
}

TEST_F(SenhaTest, AdministratorChangesAnotherUsersPasswordWithoutConfirmation)
{
    ts.grantRights({1});
    // Gives the rows a known old change date, so that a save that touches it can be told from one
    // that does not.
    conn().exec(QStringLiteral("UPDATE CadSenha SET Sen_Altera = :d"), {{QStringLiteral("d"), QDate(2025, 1, 2)}});
    abre([this](TF_Senha& f) {
        f.SB_ProximoClick();
        // A save without a new password leaves the change date alone.
        acao(f, DBNavigator::nbEdit);
        f.DBE_Assina->setText(QStringLiteral("Beto"));
        acao(f, DBNavigator::nbPost);
        EXPECT_EQ(usuario(2)->fieldByName(QStringLiteral("Sen_Altera")).asDate(), QDate(2025, 1, 2));
        acao(f, DBNavigator::nbEdit);
        EXPECT_FALSE(f.GroupBox1->isVisibleTo(&f));
        f.Ed_Senha->setText(QStringLiteral("NOVA"));
        f.DBE_Assina->setText(QStringLiteral("Beto R."));
        // Writing to a bound field must not refresh the unbound password box and lose what was
        // typed.
        EXPECT_EQ(f.Ed_Senha->text(), QStringLiteral("NOVA")) << "typing elsewhere keeps it";
        acao(f, DBNavigator::nbPost);
        EXPECT_EQ(estado(), db::DsState::Browse);
        // Saved again without typing: the stored password stays.
        acao(f, DBNavigator::nbEdit);
        acao(f, DBNavigator::nbPost);
    });
    auto u = usuario(2);
    EXPECT_TRUE(sys::verifyPassword(u->fieldByName(QStringLiteral("SEN_SENHA")).asString(), QStringLiteral("NOVA")));
    // The date comes from the session's EDataServ, 10/05/2025, and not from the computer's clock.
    EXPECT_EQ(u->fieldByName(QStringLiteral("Sen_Altera")).asDate(), QDate(2025, 5, 10));
    EXPECT_EQ(u->fieldByName(QStringLiteral("SEN_ASSINA")).asString(), QStringLiteral("Beto R."));
    EXPECT_EQ(ts.session().constantes().EAssinatura, QStringLiteral("EAssinatura")) << "session untouched";
}

TEST_F(SenhaTest, BirthdayBoxes)
{
    abre([this](TF_Senha& f) {
        // ANA has no contact row; BETO's birthday is 14 July.
        EXPECT_EQ(f.CB_Dia->currentIndex(), 0);
        f.SB_ProximoClick();
        EXPECT_EQ(f.CB_Dia->currentText(), QStringLiteral("14"));
        EXPECT_EQ(f.CB_Mes->currentText(), QStringLiteral("JUL"));
        // Changing a box while browsing is refused and restored.
        f.CB_Dia->setCurrentIndex(3);
        f.CB_AniversarioChange();
        EXPECT_EQ(ts.messages().lastText(), QStringLiteral("Table in View mode."));
        EXPECT_EQ(f.CB_Dia->currentText(), QStringLiteral("14"));
        f.SB_AnteriorClick();
        // Moving to a user without a contact row must blank the boxes, or BETO's 14 July would
        // seem to be ANA's.
        EXPECT_EQ(f.CB_Dia->currentIndex(), 0);
        EXPECT_EQ(f.CB_Mes->currentIndex(), 0);

        // An ordinary birthday takes its year from the computer's clock, so the expected value is
        // built the same way and not from the session's date.
        const int ano = QDate::currentDate().year();
        // The numbers are box indexes, with 0 for blank. {30, 2} gives 29 February 2004, {15, 3}
        // gives 15 March of this year, and a day without a month, or the reverse, gives no date.
        const struct { int dia, mes; QDate esperado; } casos[] = {
            {30, 2, QDate(2004, 2, 29)}, {29, 2, QDate(2004, 2, 29)}, {15, 3, QDate(ano, 3, 15)},
            {5, 0, QDate()}, {0, 5, QDate()},
        };
        for (const auto& k : casos) {
            f.CB_Dia->setCurrentIndex(k.dia);
            f.CB_Mes->setCurrentIndex(k.mes);
            const auto d = f.CalculaAniversario();
            // value_or turns an empty result into a null date, so this line cannot tell "no
            // birthday" from "invalid date". The has_value check on 31 April below covers the
            // invalid one.
            EXPECT_EQ(d.value_or(QDate()), k.esperado) << k.dia << "/" << k.mes;
        }
        EXPECT_EQ(f.CB_Dia->currentIndex(), 0) << "a day without a month is cleared";
        // Unlike 30 February, 31 April is not brought down to the last day: the result is empty
        // and the box keeps 31.
        f.CB_Dia->setCurrentIndex(31);
        f.CB_Mes->setCurrentIndex(4);
        EXPECT_FALSE(f.CalculaAniversario().has_value()) << "31 April";
        EXPECT_EQ(f.CB_Dia->currentIndex(), 31);
    });
}

// A day the month lacks is refused at the save; the edit stays for the user
// to correct it.
TEST_F(SenhaTest, BirthdayOnADayTheMonthLacksIsRefused)
{
    ts.grantRights({1});
    abre([this](TF_Senha& f) {
        f.SB_ProximoClick(); // BETO, 14 July
        acao(f, DBNavigator::nbEdit);
        f.CB_Dia->setCurrentIndex(31);
        f.CB_Mes->setCurrentIndex(4);
        acao(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), QStringLiteral("Invalid date."));
        EXPECT_EQ(estado(), db::DsState::Edit);
        EXPECT_EQ(f.CB_Dia->currentIndex(), 31);
        // Only the day is corrected; the month box still holds April, so 30 April is saved.
        f.CB_Dia->setCurrentIndex(30);
        acao(f, DBNavigator::nbPost);
        EXPECT_EQ(estado(), db::DsState::Browse);
    });
    auto e = readRow(conn(), QStringLiteral("Email"), QStringLiteral("Em_Codigo"), 1);
    // Month and day are compared apart because the stored year depends on when the test runs.
    EXPECT_EQ(e->fieldByName(QStringLiteral("Em_Aniversario")).asDate().month(), 4);
    EXPECT_EQ(e->fieldByName(QStringLiteral("Em_Aniversario")).asDate().day(), 30);
}

TEST_F(SenhaTest, SavingWithoutBirthdayWritesNoContactRowAndClearsAnExistingOne)
{
    ts.grantRights({1});
    abre([this](TF_Senha& f) {
        acao(f, DBNavigator::nbEdit); // ANA, no contact row
        acao(f, DBNavigator::nbPost);
        f.SB_ProximoClick(); // BETO, with a birthday
        acao(f, DBNavigator::nbEdit);
        // Blanking the day is enough to remove the birthday, although the month box still shows
        // July.
        f.CB_Dia->setCurrentIndex(0);
        acao(f, DBNavigator::nbPost);
    });
    // The single row is BETO's from SetUp: saving ANA added none, and clearing BETO's birthday did
    // not delete his.
    EXPECT_EQ(count(conn(), QStringLiteral("Email")), 1);
    auto e = readRow(conn(), QStringLiteral("Email"), QStringLiteral("Em_Codigo"), 1);
    EXPECT_TRUE(e->fieldByName(QStringLiteral("Em_Aniversario")).isNull());
    // SetUp left Em_Contato unset, so finding BETO here proves that the save updated the row and
    // did not just skip it.
    EXPECT_EQ(e->fieldByName(QStringLiteral("Em_Contato")).asString(), QStringLiteral("BETO"));
}

TEST_F(SenhaTest, ClosingWithAPendingChangeAsks)
{
    ts.grantRights({1});
    abre([this](TF_Senha& f) {
        f.SB_ProximoClick();
        acao(f, DBNavigator::nbEdit);
        f.DBE_Telefone->setText(QStringLiteral("555"));
        // Moving, searching and the authorisation wait for the save.
        const std::function<void()> clicks[] = {[&f] { f.SB_ProximoClick(); }, [&f] { f.BB_ProcuraClick(); },
                                                [&f] { f.BB_AutorizacaoClick(); }};
        for (const auto& click : clicks) {
            // Cleared before the click, so the message checked is the one from this click and not
            // from the previous one.
            ts.messages().clear();
            click();
            EXPECT_EQ(ts.messages().lastText(), QStringLiteral("Table in Edit or Insert Mode."));
        }
        // The answer is set before FormCloseQuery asks. No keeps the form open with the edit
        // pending; Yes gives up the change and lets it close, so the telephone remains 111.
        ts.messages().answer(ui::mrNo);
        EXPECT_FALSE(f.FormCloseQuery());
        EXPECT_EQ(estado(), db::DsState::Edit);
        ts.messages().answer(ui::mrYes);
        EXPECT_TRUE(f.FormCloseQuery());
        EXPECT_EQ(estado(), db::DsState::Browse);
    });
    EXPECT_EQ(usuario(2)->fieldByName(QStringLiteral("Sen_Telefone")).asString(), QStringLiteral("111"));
}

TEST_F(SenhaTest, AuthorisationOpensItsScreenOnTheSameRow)
{
    ts.grantRights({1});
    QString linha;
    // Stands in for the authorisation screen with an empty dialog. The factory runs when the form
    // opens that screen, so linha records the row the shared query is on at that moment.
    ScopedScreen autoriza(QStringLiteral("TF_SenhaAutoriza"), [&linha, this](QWidget* o) {
        linha = q().fieldByName(QStringLiteral("SEN_NOME")).asString();
        return std::make_unique<QDialog>(o);
    });
    abre([](TF_Senha& f) {
        f.SB_ProximoClick();
        f.BB_AutorizacaoClick();
    });
    EXPECT_EQ(linha, QStringLiteral("BETO"));
}

TEST_F(SenhaTest, ListOpensByFullNameOrdersAndLocates)
{
    // 'Aurora Dias' falls between Ana Lima and Beto Reis, while the login CARLA comes after BETO.
    // The two orders therefore differ in the row that follows ANA.
    conn().exec(QStringLiteral("INSERT INTO CadSenha (SEN_Codigo, SEN_NOME, SEN_ASSINA, Sen_Cidade, Filial) "
                               "VALUES (:c, 'CARLA', 'Aurora Dias', 'CURITIBA', 'SANTOS')"),
                {{QStringLiteral("c"), chave()}});
    abreConsulta();
    abre([this](TF_Senha& f) {
        // The list's script is registered from inside the form's script, and must be in place
        // before BB_ProcuraClick opens the list.
        ts.screens().add<TF_SenhaProcura>([this](TF_SenhaProcura& p) {
            EXPECT_EQ(q().sqlText(), TDM_Geral::selectSenha() + QStringLiteral("\nOrder by SEN_Assina"));
            EXPECT_EQ(p.RG_Ordenar->itemIndex(), 1);
            EXPECT_EQ(p.RG_Ordenar->itemText(0), QStringLiteral("User:"));
            // Yellow marks the heading of the column the list is ordered by. It is gone from
            // column 1 once the order changes to login name.
            EXPECT_EQ(p.DBGrid1->gridModel()->headerData(1, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(),
                      QColor(Qt::yellow));
            EXPECT_EQ(q().fieldByName(QStringLiteral("SEN_NOME")).asString(), QStringLiteral("ANA"));
            // ANA comes first in both orders, so the step to the next row is what shows the order:
            // CARLA by full name, BETO by login.
            q().next();
            EXPECT_EQ(q().fieldByName(QStringLiteral("SEN_NOME")).asString(), QStringLiteral("CARLA"));
            // By login name, then locating as the user types.
            p.RG_Ordenar->item(0)->click();
            EXPECT_EQ(q().sqlText(), TDM_Geral::selectSenha() + QStringLiteral("\nOrder by SEN_Nome"));
            EXPECT_FALSE(p.DBGrid1->gridModel()->headerData(1, Qt::Horizontal, Qt::BackgroundRole).isValid());
            // Two lower-case letters are enough: the search takes the start of the name and
            // ignores case.
            p.EdNome->setText(QStringLiteral("be"));
            EXPECT_EQ(q().fieldByName(QStringLiteral("SEN_NOME")).asString(), QStringLiteral("BETO"));
            // The search follows the chosen order: under the third option the same box looks in
            // the city, and CUR finds CURITIBA, CARLA's row.
            p.RG_Ordenar->item(2)->click();
            p.EdNome->setText(QStringLiteral("CUR"));
            EXPECT_EQ(q().fieldByName(QStringLiteral("SEN_NOME")).asString(), QStringLiteral("CARLA"));
            return 0;
        });
        f.BB_ProcuraClick();
        // The list moved the query it shares with the form, so the row it was left on is the one
        // the form now shows.
        EXPECT_EQ(f.DBE_Nome->text(), QStringLiteral("CARLA"));
    });
}

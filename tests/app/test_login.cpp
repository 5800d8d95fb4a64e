// The login button: credentials, inactive users, the session store and rights,
// the forced password change, the scratch folder, the login log and the build date.
#include "support/TestSession.h"

#include "app/PrimeiroAdmin.h"
#include "app/Temporarios.h"
#include "app/U_InicioSenha.h"
#include "app/Unit_Inicio.h"
#include "app/Unit_Menu.h"
#include "platform/db/Connection.h"
#include "platform/db/KeyGenerator.h"
#include "platform/sys/Password.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <gtest/gtest.h>

using testsupport::TestSession;

namespace {

// Runs the login window's button from the typed name to the end of the session and checks what
// each step leaves in the database, the session and the scratch folder. LoginTest fixes the clock
// to this day, builds the window and offers addUser to create an account and login to type and
// press. A login that succeeds goes through the password term, a forced change if one is due, the
// log row and the main window, and returns after the main window has closed. Handlers for the
// password dialog or the main window must therefore be registered before login is called. Password
// terms are set relative to this day, which keeps the edge cases independent of the real date.
const QDate kHoje(2025, 3, 15);

// Holds a session and a login window that is already shown. Tests that log in again with the same
// window show it again first, because a successful login hides it.
class LoginTest : public ::testing::Test {
protected:
    LoginTest()
    {
        // The clock is fixed before the window is created, so whatever reads the date from here on
        // sees the same day.
        ts.fixClock(QDateTime(kHoje, QTime(10, 0)));
        form = std::make_unique<TF_Inicio>();
        // The tests fill these two labels themselves. A login carries them on: this date ends up
        // in ECheckVer1 and, as 2025-04-30, in Versao.Truck, and the version text in EVersao.
        form->L_Valida->setText(QStringLiteral("30/04/2025"));
        form->L_Versao->setText(QStringLiteral("01.05.25"));
        form->show();
    }

    db::Connection& conn() { return ts.session().connection(); }
    TF_Constantes& c() { return ts.session().constantes(); }

    // The defaults describe an active Portuguese-speaking user whose password has no term. prazo
    // is a number of days, with 0 for no term, and a null altera means the password was not
    // changed yet.
    int addUser(const QString& nome, const QString& senha, int idioma = 1, bool inativo = false, int prazo = 0,
                const QVariant& altera = QVariant(), const QString& cidade = QString())
    {
        const int codigo = db::KeyGenerator(conn()).next(QStringLiteral("dbo.CadSenha"));
        // The password goes in as a hash, the same form the program stores, so a login with such a
        // user does not take the path for old clear-text passwords.
        conn().exec(QStringLiteral("INSERT INTO CadSenha (SEN_Codigo, SEN_NOME, SEN_SENHA, Sen_Idioma, Sen_Inativo, Sen_Prazo, "
                                   "Sen_Altera, Sen_Cidade) VALUES (:c, :n, :s, :i, :in, :p, :a, :ci)"),
                    {{QStringLiteral("c"), codigo}, {QStringLiteral("n"), nome}, {QStringLiteral("s"), sys::hashPassword(senha)},
                     {QStringLiteral("i"), idioma}, {QStringLiteral("in"), inativo ? 1 : 0}, {QStringLiteral("p"), prazo},
                     {QStringLiteral("a"), altera}, {QStringLiteral("ci"), cidade}});
        return codigo;
    }

    void login(const QString& nome, const QString& senha)
    {
        form->EditNome->setText(nome);
        form->EditSenha->setText(senha);
        // Calls the button's handler directly. The main window runs inside this call, so when it
        // returns after a successful login the session is already over.
        form->BB_InicioClick();
    }

    // Counts the rows of all users; a refused login or an abandoned password change must leave the
    // number as it was.
    int logRows() { return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM S_LogSenha")).toInt(); }

    TestSession ts;
    // Declared after ts and so destroyed before it: the window goes away while its session still
    // exists.
    std::unique_ptr<TF_Inicio> form;
};

} // namespace

TEST_F(LoginTest, WrongNameOrPasswordAndInactiveUsers)
{
    addUser(QStringLiteral("ANA"), QStringLiteral("SEGREDO"));
    addUser(QStringLiteral("BETO"), QStringLiteral("SENHA1"), 1, true);
    const struct { const char* nome; const char* senha; } wrong[] = {
        {"ANA", "ERRADA"}, {"NINGUEM", "SEGREDO"}, {"ANA", ""}, {"", ""}};
    for (const auto& w : wrong) {
        // Cleared on each pass, because the check below expects exactly one message for each
        // attempt.
        ts.messages().clear();
        login(QString::fromLatin1(w.nome), QString::fromLatin1(w.senha));
        ASSERT_EQ(ts.messages().count(), 1);
        // A wrong password, an unknown name and empty fields all get the same text, so the answer
        // does not tell whether the name exists.
        EXPECT_EQ(ts.messages().lastText(), QStringLiteral("Nome / Senha inválido."));
        EXPECT_EQ(ts.messages().shown().back().kind, 2);
        EXPECT_EQ(form->EditNome->text(), QString::fromLatin1(w.nome)) << "the edits keep their text";
        EXPECT_EQ(form->EditSenha->text(), QString::fromLatin1(w.senha));
    }
    ts.messages().clear();
    // The password is right here, so it is the inactive mark that stops the login. Unlike a wrong
    // password, this refusal empties both edits.
    login(QStringLiteral("BETO"), QStringLiteral("SENHA1"));
    EXPECT_EQ(ts.messages().lastText(), QStringLiteral("Usuário Inativo."));
    EXPECT_EQ(form->EditNome->text(), QString());
    EXPECT_EQ(form->EditSenha->text(), QString());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("KELMORA do Brasil"));
    EXPECT_FALSE(ts.session().terminated());
    EXPECT_EQ(logRows(), 0);
}

TEST_F(LoginTest, AValidUserFillsTheSessionWithRights)
{
    const int ana = addUser(QStringLiteral("ANA"), QStringLiteral("SEGREDO"), 2, false, 0, QVariant(), QStringLiteral("SÃO PAULO"));
    // Just Nivel3 and Nivel4 get a value. The other levels stay NULL, which gives the three cases
    // checked below: 1, 0 and NULL.
    conn().exec(QStringLiteral("INSERT INTO S_CadSenhaNivel (Codigo, CodSenha, Nivel3, Nivel4) VALUES (1, :c, 1, 0)"),
                {{QStringLiteral("c"), ana}});
    QString menuCaption, windowCaption;
    bool loginHidden = false;
    ts.screens().add<TF_Menu>([&](TF_Menu& m) {
        menuCaption = m.M_Arquivos->title();
        windowCaption = m.windowTitle();
        // This has to be read inside the handler, as the main window is open at this point and the
        // login window should already be hidden behind it.
        loginHidden = !form->isVisible() && form->windowTitle() == QStringLiteral("TRUCK");
        return 0;
    });
    // The name is typed in lower case on purpose: the row holds ANA, and the session must end up
    // with ANA too.
    login(QStringLiteral("ana"), QStringLiteral("SEGREDO"));
    EXPECT_EQ(menuCaption, QStringLiteral("Files")) << "the main window opens in the user's language";
    EXPECT_EQ(windowCaption, QStringLiteral("GRUPO TAVRO"));
    EXPECT_TRUE(loginHidden);
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    EXPECT_EQ(c().ENome, QStringLiteral("ANA"));
    EXPECT_EQ(c().EUsuCodigo, QString::number(ana));
    EXPECT_EQ(c().ESenha, QString()) << "no password kept in the session";
    // The city loses its accents on the way into the session: SÃO PAULO in the row becomes SAO
    // PAULO.
    EXPECT_EQ(c().ECidade, QStringLiteral("SAO PAULO"));
    EXPECT_EQ(c().EDataServ, QStringLiteral("15/03/2025"));
    EXPECT_EQ(c().ECheckVer1, QStringLiteral("30/04/2025"));
    EXPECT_EQ(c().EVersao, QStringLiteral("01.05.25"));
    EXPECT_EQ(c().EdTraducao, QStringLiteral("2"));
    // Rights are kept as text: 1 becomes "True", 0 becomes "False" and NULL an empty string. Code
    // that tests a right has to compare with "True", since "False" is not empty.
    EXPECT_EQ(c().E_Niv[3], QStringLiteral("True"));
    EXPECT_EQ(c().E_Niv[4], QStringLiteral("False"));
    EXPECT_EQ(c().E_Niv[5], QString()) << "NULL reads empty";
    EXPECT_EQ(form->windowTitle(), QStringLiteral("TRUCK"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(logRows(), 1);
    // This is the date of the L_Valida label, 30/04/2025, and not the day of the login,
    // 15/03/2025.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Truck FROM Versao")).toDate(), QDate(2025, 4, 30));
    EXPECT_TRUE(ts.session().terminated()) << "the session ends when the main window returns";
    EXPECT_TRUE(ts.session().hasMsg());
}

TEST_F(LoginTest, WithoutARightsRowNoRightIsHeld)
{
    addUser(QStringLiteral("ANA"), QStringLiteral("SEGREDO"));
    login(QStringLiteral("ANA"), QStringLiteral("SEGREDO"));
    for (int n : {1, 24, 100})
        EXPECT_EQ(c().E_Niv[n], QStringLiteral("E_Niv%1").arg(n));
}

TEST_F(LoginTest, TheBuildDateIsRaisedNeverLowered)
{
    addUser(QStringLiteral("ANA"), QStringLiteral("SEGREDO"));
    const struct { QVariant stored; QDate after; } cases[] = {
        {QDate(2025, 5, 20), QDate(2025, 5, 20)}, // a newer build logged in: kept
        {QDate(2025, 1, 2), QDate(2025, 4, 30)},  // older: raised
        {QVariant(), QDate(2025, 4, 30)},          // NULL: raised
    };
    for (const auto& k : cases) {
        // The table is emptied and given a single row on each pass, so that the stored date is the
        // one thing that differs between the cases.
        conn().exec(QStringLiteral("DELETE FROM Versao"));
        conn().exec(QStringLiteral("INSERT INTO Versao (Truck) VALUES (:v)"), {{QStringLiteral("v"), k.stored}});
        // The login of the previous pass hid the window.
        form->show();
        login(QStringLiteral("ANA"), QStringLiteral("SEGREDO"));
        // The login has to change the row it finds and not add a second one.
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Versao")).toInt(), 1);
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Truck FROM Versao")).toDate(), k.after);
    }
}

TEST_F(LoginTest, AnExpiredPasswordMustBeChanged)
{
    // Changed 40 days before 15 March, on 3 February, with a term of 30 days: the password was
    // good until 5 March and is ten days overdue.
    const int ana = addUser(QStringLiteral("ANA"), QStringLiteral("VELHA"), 1, false, 30, kHoje.addDays(-40));
    QStringList texts;
    ts.screens().add<TF_InicioSenha>([&](TF_InicioSenha& d) {
        EXPECT_EQ(d.GB_Senha->title(), QStringLiteral("Necessário trocar sua Senha"));
        // The order shows which check comes first. An empty new password is refused as missing
        // although it also differs from its confirmation; next comes the mismatch, and last a new
        // password equal to the old one.
        const struct { const char* a; const char* b; } refused[] = {{"", "X"}, {"NOVA1", "NOVA2"}, {"VELHA", "VELHA"}};
        for (const auto& r : refused) {
            d.EdSenha->setText(QString::fromLatin1(r.a));
            d.EdConfirma->setText(QString::fromLatin1(r.b));
            d.SB_ConfirmaClick();
            texts << ts.messages().lastText();
            // A refusal empties the confirmation, so both fields are filled again before each try.
            EXPECT_EQ(d.EdConfirma->text(), QString());
        }
        d.EdSenha->setText(QStringLiteral("NOVA1"));
        d.EdConfirma->setText(QStringLiteral("NOVA1"));
        d.SB_ConfirmaClick();
        // An empty RetornoInicioSenha is how the dialog tells that the change went through.
        EXPECT_EQ(d.RetornoInicioSenha, QString());
        return 1;
    });
    login(QStringLiteral("ANA"), QStringLiteral("VELHA"));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Necessário Nova Senha"), QStringLiteral("As Senhas não são iguais"),
                                  QStringLiteral("Necessário Senha Diferente")}));
    const QString stored = conn().scalar(QStringLiteral("SELECT SEN_SENHA FROM CadSenha WHERE SEN_Codigo = :c"),
                                         {{QStringLiteral("c"), ana}}).toString();
    // Three things are checked on the stored value: it has the form of a hash, it accepts the new
    // password and it does not contain it in clear.
    EXPECT_TRUE(sys::isPasswordHash(stored));
    EXPECT_TRUE(sys::verifyPassword(stored, QStringLiteral("NOVA1")));
    EXPECT_FALSE(stored.contains(QStringLiteral("NOVA1")));
    // The change date moves to the day of the login, so the 30 days start again from here.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Sen_Altera FROM CadSenha WHERE SEN_Codigo = :c"),
                            {{QStringLiteral("c"), ana}}).toDate(), kHoje);
    EXPECT_EQ(logRows(), 1);
}

TEST_F(LoginTest, ChangeTextsFollowTheActiveLanguage)
{
    // The term is 30 days and the change date is NULL. Such a password counts as due, so the
    // dialog opens without a date to compare.
    addUser(QStringLiteral("ANA"), QStringLiteral("VELHA"), 1, false, 30, QVariant());
    // The user's own language is 1, yet the message is expected in English: the dialog uses the
    // language active before the login, which this line sets.
    c().EdTraducao = QStringLiteral("2");
    ts.screens().add<TF_InicioSenha>([&](TF_InicioSenha& d) {
        d.SB_ConfirmaClick();
        return 0;
    });
    login(QStringLiteral("ANA"), QStringLiteral("VELHA"));
    // Looks at the first message, the one from the dialog, whatever may be shown after it.
    EXPECT_EQ(ts.messages().shown().front().text, QStringLiteral("Required New Password"))
        << "each word on its own, as far as the dictionary has it";
}

TEST_F(LoginTest, GivingUpTheChangeEndsTheProgramWithoutALogRow)
{
    addUser(QStringLiteral("ANA"), QStringLiteral("VELHA"), 1, false, 30, QVariant()); // never changed
    ts.screens().add<TF_InicioSenha>([](TF_InicioSenha& d) {
        // Closes the dialog without a new password. The login must then stop before it writes the
        // log row or opens the main window.
        d.SB_FecharClick();
        return 0;
    });
    login(QStringLiteral("ANA"), QStringLiteral("VELHA"));
    EXPECT_EQ(ts.screens().opened().count(QStringLiteral("F_InicioSenha")), 1);
    EXPECT_TRUE(ts.session().terminated());
    EXPECT_EQ(logRows(), 0);
}

// A term of 30 days from the change date is good through its 30th day: the
// login on that day goes straight on; the day after asks for a new password.
TEST_F(LoginTest, APasswordWhoseTermEndsOnTheLoginDayIsStillGood)
{
    // 30 days before 15 March is 13 February, so the 30th day of the term is the login day itself.
    // An expiry test that included that day would fail here.
    addUser(QStringLiteral("ANA"), QStringLiteral("SEGREDO"), 1, false, 30, kHoje.addDays(-30));
    login(QStringLiteral("ANA"), QStringLiteral("SEGREDO"));
    // The whole list is compared, so any other screen opened on the way would fail the test as
    // well.
    EXPECT_EQ(ts.screens().opened(), QStringList{QStringLiteral("F_Menu")}) << "no password change on the last day";
    EXPECT_EQ(logRows(), 1);
}

TEST_F(LoginTest, APasswordIsChangedTheDayAfterItsTermEnds)
{
    // One day earlier than the case above: changed on 12 February, good until 14 March, so a new
    // password is due on 15 March.
    addUser(QStringLiteral("ANA"), QStringLiteral("SEGREDO"), 1, false, 30, kHoje.addDays(-31));
    ts.screens().add<TF_InicioSenha>([](TF_InicioSenha& d) {
        d.SB_FecharClick();
        return 0;
    });
    login(QStringLiteral("ANA"), QStringLiteral("SEGREDO"));
    EXPECT_EQ(ts.screens().opened().count(QStringLiteral("F_InicioSenha")), 1);
}

TEST_F(LoginTest, APasswordWithoutTermNeverExpires)
{
    // A change date 25 years back shows that a term of 0 switches the check off, however old the
    // password is.
    addUser(QStringLiteral("ANA"), QStringLiteral("SEGREDO"), 1, false, 0, QDate(2000, 1, 1));
    login(QStringLiteral("ANA"), QStringLiteral("SEGREDO"));
    EXPECT_EQ(ts.screens().opened(), QStringList{QStringLiteral("F_Menu")}) << "no password change on the way";
    EXPECT_EQ(logRows(), 1);
}

TEST_F(LoginTest, ScratchFilesAreClearedAndNothingOutsideIsTouched)
{
    const QString work = ts.session().workFolder();
    // The scratch folder is derived from the user's name. The last two names contain path steps
    // that would lead out of the work folder if they were used as they are.
    for (const QString& user : {QStringLiteral("ANA"), QStringLiteral("../FORA"), QStringLiteral("..")}) {
        c().ENome = user;
        const QString folder = PreparaDiretorioBDE();
        ASSERT_FALSE(folder.isEmpty()) << user.toStdString();
        // The added slash matters: without it, a sibling folder whose name merely begins with the
        // work folder's name would pass too.
        EXPECT_TRUE(folder.startsWith(QDir::cleanPath(work) + QLatin1Char('/')));
        // Fills the whole range that is cleared: numbers 1 to 1500 with two extensions each, 3000
        // files.
        for (int n = 1; n <= 1500; ++n)
            for (const char* ext : {".DB", ".MB"}) {
                QFile f(folder + QStringLiteral("/Del%1").arg(n) + QLatin1String(ext));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            }
        // The first number past the range. It must survive, which pins the upper bound at 1500.
        QFile keep(folder + QStringLiteral("/Del1501.DB"));
        ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
        keep.close();
        // A file of the same name outside the scratch folder, and a link to it inside.
        QFile outside(work + QStringLiteral("/../Del1.DB"));
        ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
        outside.close();
        // The real Del2.MB makes way for a link of that name, so the clean-up meets a link where
        // it expects one of its files.
        QFile::remove(folder + QStringLiteral("/Del2.MB"));
        ASSERT_TRUE(QFile::link(outside.fileName(), folder + QStringLiteral("/Del2.MB")));
        // 3000 files less the one replaced by the link makes 2999: the link is not counted, and
        // the file it points to must still exist afterwards.
        EXPECT_EQ(ApagaTemporarios(), 2999);
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Del1501.DB")));
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Del1500.MB")));
        EXPECT_TRUE(QFile::exists(outside.fileName()));
        // Removes the link and then its target, so that the next user name starts without
        // leftovers.
        QFile::remove(folder + QStringLiteral("/Del2.MB"));
        QFile::remove(outside.fileName());
    }
}

TEST_F(LoginTest, TheLoginClearsTheUsersLeftoverFilesBeforeTheMainWindow)
{
    addUser(QStringLiteral("ANA"), QStringLiteral("SEGREDO"));
    // For a plain name the scratch folder is the name itself below the work folder. The test
    // creates it beforehand, as if an earlier session had left it full.
    const QString folder = ts.session().workFolder() + QStringLiteral("/ANA");
    QDir().mkpath(folder);
    for (int n = 1; n <= 1500; ++n)
        for (const char* ext : {".DB", ".MB"}) {
            QFile f(folder + QStringLiteral("/Del%1").arg(n) + QLatin1String(ext));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    login(QStringLiteral("ANA"), QStringLiteral("SEGREDO"));
    // Nothing but numbered scratch files was put there, so an empty list means that the login
    // cleared them all.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST_F(LoginTest, AFailureAfterTheWindowIsHiddenEndsTheProgram)
{
    addUser(QStringLiteral("ANA"), QStringLiteral("SEGREDO"));
    // Without this table the step that raises the build date fails. The log row is already written
    // by then, which is why one stamped logout is expected below.
    conn().exec(QStringLiteral("DROP TABLE Versao"));
    login(QStringLiteral("ANA"), QStringLiteral("SEGREDO"));
    ASSERT_EQ(ts.messages().count(), 1);
    EXPECT_EQ(ts.messages().shown().back().kind, 1);
    // With the login window hidden and no main window open, the user would have nothing left to
    // click; the program has to end.
    EXPECT_TRUE(ts.session().terminated());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM S_LogSenha WHERE LS_DataOUT IS NOT NULL")).toInt(), 1)
        << "the logout is stamped";
}

TEST_F(LoginTest, TheLogoutKeepsTheTimeOfTheWayOut)
{
    addUser(QStringLiteral("ANA"), QStringLiteral("SEGREDO"));
    // Gives an invalid time while the row is not stamped. It has no WHERE clause and reads the
    // first row, so it suits a table with a single log row.
    auto horaSaida = [this] {
        db::Query q(&conn());
        q.SQL << QStringLiteral("SELECT LS_DataOUT, LS_HoraOUT FROM S_LogSenha");
        q.open();
        return q.fieldByName(QStringLiteral("LS_DataOUT")).isNull()
            ? QTime()
            : q.fieldByName(QStringLiteral("LS_HoraOUT")).asDateTime().time();
    };
    // The exit dialog stamps at 10:00; the program ends a while later.
    ts.screens().add<TF_Menu>([&](TF_Menu&) {
        // Stamps at 10:05 while the main window is open, then moves the clock to 10:30. The login
        // handler's own stamp at the end comes later and must leave the earlier time alone.
        ts.fixClock(QDateTime(kHoje, QTime(10, 5)));
        GravaSaidaLogSenha();
        ts.fixClock(QDateTime(kHoje, QTime(10, 30)));
        return 0;
    });
    login(QStringLiteral("ANA"), QStringLiteral("SEGREDO"));
    EXPECT_EQ(horaSaida(), QTime(10, 5));

    // A session that ended without stamping is stamped as the program ends.
    conn().exec(QStringLiteral("UPDATE S_LogSenha SET LS_DataOUT = NULL, LS_HoraOUT = NULL"));
    TF_Inicio again;
    again.L_Valida->setText(QStringLiteral("30/04/2025"));
    again.show();
    // This main window closes without stamping, so the stamp has to come from the end of the login
    // handler.
    ts.screens().add<TF_Menu>([](TF_Menu&) { return 0; });
    again.EditNome->setText(QStringLiteral("ANA"));
    again.EditSenha->setText(QStringLiteral("SEGREDO"));
    again.BB_InicioClick();
    EXPECT_EQ(logRows(), 2);
    // One open row out of two: the closing stamp goes to the row of its own session and not to
    // every row without a logout.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM S_LogSenha WHERE LS_DataOUT IS NULL")).toInt(), 1)
        << "the first row stays as it was; the second session's row is stamped";
}

TEST_F(LoginTest, EscapeDoesNotCloseTheLoginWindow)
{
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent straight to the window, so the result does not depend on which edit has the focus.
    QCoreApplication::sendEvent(form.get(), &esc);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(ts.session().terminated());
    EXPECT_EQ(ts.messages().count(), 0);
}

TEST_F(LoginTest, FirstAdministratorOfAnEmptyDatabase)
{
    // Returns the generated password in clear, and this is the one chance to get it: the database
    // keeps a hash. With a user already present the function returns an empty string and creates
    // nothing.
    const QString password = CriaPrimeiroAdministrador();
    ASSERT_EQ(password.size(), 8);
    EXPECT_EQ(CriaPrimeiroAdministrador(), QString()) << "only once";
    EXPECT_FALSE(conn().scalar(QStringLiteral("SELECT SEN_SENHA FROM CadSenha")).toString().contains(password));
    bool changed = false;
    // The test would leave changed at false if the login went on without opening this dialog.
    ts.screens().add<TF_InicioSenha>([&](TF_InicioSenha& d) {
        d.EdSenha->setText(QStringLiteral("MINHA1"));
        d.EdConfirma->setText(QStringLiteral("MINHA1"));
        d.SB_ConfirmaClick();
        changed = d.RetornoInicioSenha.isEmpty();
        return 1;
    });
    login(QStringLiteral("ADMIN"), password);
    EXPECT_TRUE(changed) << "the one-time password must be changed at once";
    // Samples of the levels, including both ends of the range from 1 to 100; the first
    // administrator gets a rights row with these set.
    for (int n : {1, 7, 24, 100})
        EXPECT_EQ(c().E_Niv[n], QStringLiteral("True"));
}

// The first administrator belongs to "DIRETO", which no branch restriction
// narrows: the port is made when the database has none and taken when it
// has; the login carries it into the session.
TEST_F(LoginTest, TheFirstAdministratorSeesEveryBranch)
{
    // Declared outside the loop because the login below uses the password of the last pass; the
    // earlier one went with its user.
    QString senha;
    for (const bool portoExiste : {false, true}) {
        SCOPED_TRACE(portoExiste ? "port exists" : "new port");
        // Users must be gone before each pass, since the function does nothing once one exists.
        // The ports go too, so that each pass decides whether DIRETO is there.
        conn().exec(QStringLiteral("DELETE FROM S_CadSenhaNivel"));
        conn().exec(QStringLiteral("DELETE FROM CadSenha"));
        conn().exec(QStringLiteral("DELETE FROM Portos"));
        // Another port is present in both passes, so taking whatever port comes first would be
        // noticed.
        conn().exec(QStringLiteral("INSERT INTO Portos (Po_Codigo, Po_Nome) VALUES (40, 'SANTOS')"));
        if (portoExiste)
            conn().exec(QStringLiteral("INSERT INTO Portos (Po_Codigo, Po_Nome) VALUES (41, 'DIRETO')"));
        senha = CriaPrimeiroAdministrador();
        ASSERT_EQ(senha.size(), 8);
        const QVariant porto = conn().scalar(QStringLiteral("SELECT Po_Codigo FROM Portos WHERE Po_Nome = 'DIRETO'"));
        ASSERT_TRUE(porto.isValid() && !porto.isNull());
        if (portoExiste) {
            EXPECT_EQ(porto.toInt(), 41);
        } else {
            // A new port needs a key of its own and must not share 40 with SANTOS.
            EXPECT_NE(porto.toInt(), 40);
        }
        // Holds for both passes: the port is created once when it is absent and not doubled when
        // it is present.
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Portos WHERE Po_Nome = 'DIRETO'")).toInt(), 1);
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Filial FROM CadSenha")).toString(), QStringLiteral("DIRETO"));
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT FilialCod FROM CadSenha")).toInt(), porto.toInt());
    }
    ts.screens().add<TF_InicioSenha>([](TF_InicioSenha& d) {
        d.EdSenha->setText(QStringLiteral("MINHA1"));
        d.EdConfirma->setText(QStringLiteral("MINHA1"));
        d.SB_ConfirmaClick();
        return 1;
    });
    login(QStringLiteral("ADMIN"), senha);
    EXPECT_EQ(c().EFilialNome, QStringLiteral("DIRETO"));
    // The database is in the state of the second pass, where DIRETO existed with code 41. The
    // session keeps the code as text.
    EXPECT_EQ(c().EFilialCod, QStringLiteral("41"));
}

TEST_F(LoginTest, AClearTextPasswordOfAnOlderProgramIsHashedAtItsFirstUse)
{
    // Kept in lower case: the older program's server compared it without regard to case.
    conn().exec(QStringLiteral("INSERT INTO CadSenha (SEN_Codigo, SEN_NOME, SEN_SENHA, Sen_Prazo) VALUES (50, 'VELHO', 'abc', 0)"));
    // ABD differs from the stored abc in its last letter, so ignoring case must not make the
    // comparison any looser than that.
    login(QStringLiteral("VELHO"), QStringLiteral("ABD"));
    EXPECT_EQ(ts.messages().lastText(), QStringLiteral("Nome / Senha inválido."));
    form->show();
    login(QStringLiteral("VELHO"), QStringLiteral("ABC"));
    const QString stored = conn().scalar(QStringLiteral("SELECT SEN_SENHA FROM CadSenha WHERE SEN_Codigo = 50")).toString();
    EXPECT_TRUE(sys::isPasswordHash(stored));
    // The new hash fits the password as typed, ABC, and not necessarily the lower-case text that
    // was stored before.
    EXPECT_TRUE(sys::verifyPassword(stored, QStringLiteral("ABC")));
}

// The unknown user's hash is a hash of the parameters new passwords get, so
// checking against it costs what checking a real one does, and nothing typed
// matches it.
TEST(LoginHash, TheUnknownUsersHashHasThePasswordsParameters)
{
    // Takes the fields 1 to 3 between the dollar signs, counting from 0: a$b$c$d$e gives b$c$d.
    // The later fields are left out of the comparison.
    const auto parametros = [](const QString& h) { return h.section(QLatin1Char('$'), 1, 3); };
    EXPECT_EQ(parametros(sys::unknownUserHash()), parametros(sys::hashPassword(QStringLiteral("X"))));
    EXPECT_TRUE(sys::isPasswordHash(sys::unknownUserHash()));
    // The empty password is among the samples, since an empty field can be submitted as well.
    for (const char* typed : {"", "ADMIN", "SENHA"})
        EXPECT_FALSE(sys::verifyPassword(sys::unknownUserHash(), QString::fromLatin1(typed)));
}

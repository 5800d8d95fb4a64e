// The exit dialog, the about box and the developer's test form.
#include "support/TestSession.h"

#include "app/About.h"
#include "app/U_EndTeste.h"
#include "app/Unit_Fim.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/i18n/Translator.h"
#include "platform/text/Format.h"
#include "platform/text/Rounding.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QDate>
#include <cmath>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QToolButton>
#include <gtest/gtest.h>

using testsupport::TestSession;

namespace {

// Opens small windows without a person at the screen and checks both what they show and what they
// leave in the session and the database. A test first prepares the state the window reads (log
// row, version text, clock, settings), then registers a handler that plays the user, and after
// that opens the window with ui::showModal. The exit tests read the logout back from S_LogSenha,
// so they call loggedIn first to have a row to stamp. The last two tests need no session and call
// the number functions directly.
std::string str(const QString& s)
{
    return s.toStdString();
}

// Each test gets its own fixture object and so its own TestSession: recorded messages and
// registered handlers do not pass from one test to the next.
class ShellFormTest : public ::testing::Test {
protected:
    ShellFormTest() { ts.loginStores(); }
    db::Connection& conn() { return ts.session().connection(); }
    TF_Constantes& c() { return ts.session().constantes(); }

    // The login's log row of this session.
    void loggedIn(int code)
    {
        // LS_DataOUT and LS_HoraOUT are left out of the insert, so the row counts as still open
        // until the exit dialog stamps it.
        conn().exec(QStringLiteral("INSERT INTO S_LogSenha (LS_Codigo, LS_DataIN, LS_LogKelmora) VALUES (:c, :d, 'ANA')"),
                    {{QStringLiteral("c"), code}, {QStringLiteral("d"), QDate(2025, 4, 15)}});
        // The session holds one log code, as text. A second call replaces it: after loggedIn(55)
        // and loggedIn(56) the exit dialog works on row 56.
        c().ECodLogSen = QString::number(code);
    }

    // LS_DataOUT and LS_HoraOUT of a log row (invalid when not stamped).
    std::pair<QDate, QTime> logout(int code)
    {
        db::Query q(&conn());
        q.SQL << QStringLiteral("SELECT * from S_LogSenha where LS_Codigo = :c");
        q.paramByName(QStringLiteral("c")).setAsInteger(code);
        q.open();
        // The empty pair holds an invalid QDate and an invalid QTime, which compare equal to
        // QDate() and QTime(). That is how the tests assert "not stamped".
        if (q.fieldByName(QStringLiteral("LS_DataOUT")).isNull())
            return {};
        return {q.fieldByName(QStringLiteral("LS_DataOUT")).asDate(),
                q.fieldByName(QStringLiteral("LS_HoraOUT")).asDateTime().time()};
    }

    TestSession ts;
};

// As the main window opens the exit dialog.
int abreFim(TF_fim& f)
{
    // The caller fills the version label, not the dialog itself, and reads EVersao at this moment.
    // A test that checks the label must set EVersao before it calls abreFim.
    f.LabVersao->setText(Tr(QStringLiteral("Versão")) + QStringLiteral(": ") + session().constantes().EVersao);
    return ui::showModal(f);
}

} // namespace

// ---------------------------------------------------------------- exit

TEST_F(ShellFormTest, ExitSairStampsTheLogoutAndEndsTheProgram)
{
    loggedIn(55);
    loggedIn(56); // the session's own row is the last one logged
    c().EVersao = QStringLiteral("01.05.25");
    ts.fixClock(QDateTime(QDate(2025, 4, 15), QTime(18, 2, 7)));
    // The handler has to be in place before abreFim, because it runs while the dialog is shown
    // modally. Its checks see the dialog as the user would.
    ts.screens().add<TF_fim>([](TF_fim& f) {
        EXPECT_EQ(str(f.windowTitle()), "");
        // Without a close button in the title bar, the ways out are the two buttons and Escape.
        EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(str(f.LabVersao->text()), "Versão: 01.05.25");
        EXPECT_EQ(str(f.SB_Encerrar->text()), "Sair");
        EXPECT_EQ(str(f.SB_Continuar->text()), "Continuar");
        f.SB_Encerrar->click();
        EXPECT_FALSE(f.isVisible());
        return f.result();
    });
    TF_fim f;
    EXPECT_EQ(abreFim(f), QDialog::Accepted);
    EXPECT_TRUE(ts.session().terminated());
    EXPECT_EQ(logout(56), std::make_pair(QDate(2025, 4, 15), QTime(18, 2, 7)));
    EXPECT_EQ(logout(55), std::make_pair(QDate(), QTime())) << "only the session's own row";
    EXPECT_EQ(ts.messages().count(), 0);
}

// Opens the dialog three times in one session: Continuar, Escape, then Sair. The last step proves
// that the two refusals left the session able to find and stamp its log row.
TEST_F(ShellFormTest, ExitContinuarChangesNothingAndALaterSairStamps)
{
    loggedIn(70);
    c().ENome = QStringLiteral("ANA");
    ts.fixClock(QDateTime(QDate(2025, 4, 15), QTime(11, 0, 0)));
    ts.screens().add<TF_fim>([](TF_fim& f) {
        f.SB_Continuar->click();
        EXPECT_FALSE(f.isVisible());
        return f.result();
    });
    {
        TF_fim f;
        EXPECT_EQ(abreFim(f), QDialog::Rejected);
    }
    EXPECT_FALSE(ts.session().terminated());
    EXPECT_EQ(logout(70), std::make_pair(QDate(), QTime()));
    // The log code must survive a refusal, since the later Sair looks for row 70 through it.
    EXPECT_EQ(c().ECodLogSen, QStringLiteral("70"));
    EXPECT_EQ(c().ENome, QStringLiteral("ANA"));

    // Escape is "Continuar" too.
    ts.screens().add<TF_fim>([](TF_fim& f) {
        // Qt's QDialog answers Escape by calling reject(), so calling it directly stands for the
        // key press.
        f.reject();
        return f.result();
    });
    {
        TF_fim f;
        abreFim(f);
    }
    EXPECT_FALSE(ts.session().terminated());

    ts.fixClock(QDateTime(QDate(2025, 4, 15), QTime(17, 45, 30)));
    ts.screens().add<TF_fim>([](TF_fim& f) {
        f.SB_Encerrar->click();
        return f.result();
    });
    TF_fim f;
    abreFim(f);
    EXPECT_TRUE(ts.session().terminated());
    EXPECT_EQ(logout(70), std::make_pair(QDate(2025, 4, 15), QTime(17, 45, 30)));
}

TEST_F(ShellFormTest, ExitEndsEvenWhenTheLogoutCannotBeWritten)
{
    loggedIn(80);
    // The session still has its log code, but the table behind it is gone, so the logout stamp
    // fails in the database and not for want of a code.
    conn().exec(QStringLiteral("DROP TABLE S_LogSenha"));
    ts.screens().add<TF_fim>([](TF_fim& f) {
        f.SB_Encerrar->click();
        return f.result();
    });
    TF_fim f;
    abreFim(f);
    // Ending the program must not depend on the stamp: the user would otherwise be unable to leave
    // while the database fails.
    EXPECT_TRUE(ts.session().terminated());
    ASSERT_EQ(ts.messages().count(), 1) << "the failure is reported";
    EXPECT_EQ(ts.messages().shown().back().kind, 1);
}

TEST_F(ShellFormTest, ExitShowsTheMakersSupportContacts)
{
    ts.session().settings().setValue(QStringLiteral("maker/contacts"),
                                     QStringList{QStringLiteral("Tel: 11 5555-0000"), QStringLiteral("suporte@example.com")});
    TF_fim f;
    // The contacts come from a string list and are joined with a line break, one contact to a
    // line.
    EXPECT_EQ(str(f.L_Suporte->text()), "Tel: 11 5555-0000\nsuporte@example.com");
    EXPECT_EQ(str(f.Image1->text()), "KELMORA do Brasil");
    ts.session().settings().remove(QStringLiteral("maker/contacts"));
    TF_fim g;
    // The form is not shown here, so isVisible() would be false for every child. isHidden() is
    // true just for a widget that was hidden explicitly, which is what has to be proved.
    EXPECT_TRUE(g.GB_Suporte->isHidden()) << "no contacts configured: no empty group";
}

// ---------------------------------------------------------------- about box

TEST_F(ShellFormTest, AboutBoxTexts)
{
    c().EVersao = QStringLiteral("01.05.25");
    // The server's date at login differs from the workstation's today.
    const QDate server = QDate::currentDate().addDays(-3);
    // EDataServ is kept as text. Setting it three days back makes a box that shows the same date
    // in both labels fail.
    c().EDataServ = text::formatDate(server);
    ts.session().settings().setValue(QStringLiteral("maker/contacts"), QStringList{QStringLiteral("www.example.com")});
    ts.screens().add<TAboutBox>([&](TAboutBox& f) {
        EXPECT_EQ(str(f.windowTitle()), "KELMORA do Brasil");
        EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(str(f.Label13->text()), "01.05.25");
        EXPECT_EQ(f.Label10->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(f.Label5->text(), server.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_NE(f.Label10->text(), f.Label5->text());
        EXPECT_EQ(str(f.Label7->text()), "Trucking");
        EXPECT_EQ(str(f.Comments->text()), "Software:");
        EXPECT_EQ(str(f.Label3->text()), "Exportação e Importação");
        EXPECT_EQ(str(f.L_Fabricante->text()), "KELMORA do Brasil");
        EXPECT_EQ(str(f.L_Contatos->text()), "www.example.com");
        EXPECT_EQ(str(f.SpeedButton1->text()), "Fechar");
        f.SpeedButton1->click();
        EXPECT_FALSE(f.isVisible());
        return 0;
    });
    TAboutBox f;
    ui::showModal(f);
    EXPECT_EQ(ts.messages().count(), 0);
}

TEST_F(ShellFormTest, AboutBoxCaptionsFollowTheLanguage)
{
    // The translator's 1 is English, while a user row holds 2 for English: the two numberings are
    // one apart.
    ts.session().translator().setLanguage(1);
    TAboutBox f;
    EXPECT_EQ(str(f.Comments->text()), "Software:");
    EXPECT_EQ(str(f.Label3->text()), "Export and Import");
    EXPECT_EQ(str(f.SpeedButton1->text()), "Close");
    // The form was built in English and is not rebuilt, so this checks that existing captions are
    // translated again when the language changes.
    ts.session().translator().setLanguage(2);
    EXPECT_EQ(str(f.Label3->text()), "Exportación e Importación");
}

// ---------------------------------------------------------------- test form

TEST_F(ShellFormTest, TestFormRoundAndTrunc)
{
    // Both results keep at most two decimals and drop trailing zeros. 1,005 lies between 1,00 and
    // 1,01; the expected result is the even neighbour, printed as 1.
    const struct { const char* typed; const char* round; const char* trunc; } cases[] = {
        {"2,5", "2,5", "2,5"},
        {"1,239", "1,24", "1,23"},
        {"0,125", "0,12", "0,12"},   // the half goes to the even neighbour
        {"0,135", "0,14", "0,13"},   // ... which here is above
        {"-1,239", "-1,24", "-1,23"}, // truncation goes towards zero
        {"1,23", "1,23", "1,23"},     // stored just below 1,23, still 1,23
        {"1,005", "1", "1"},
        {" 3 ", "3", "3"},
        {"123456,789", "123456,79", "123456,78"},
        {"2.5", "", ""},   // a full stop is no decimal point
        {"1.234", "", ""}, // nor is a thousands separator read
        {"abc", "", ""},
        {"", "", ""},
        {"1,2,3", "", ""},
    };
    TF_EndTeste f;
    for (const auto& k : cases) {
        // Results of an earlier number must go when the next one is no number.
        f.Edit2->setText(QStringLiteral("old"));
        f.Edit3->setText(QStringLiteral("old"));
        f.Edit1->setText(QString::fromUtf8(k.typed));
        // Both buttons read Edit1. The first writes its result to Edit2, the second to Edit3, so
        // neither may rely on the other having been clicked.
        f.SpeedButton1->click();
        f.SpeedButton2->click();
        EXPECT_EQ(str(f.Edit2->text()), k.round) << k.typed;
        EXPECT_EQ(str(f.Edit3->text()), k.trunc) << k.typed;
    }
    EXPECT_EQ(ts.messages().count(), 0) << "nothing is shown, not even for text that is no number";
}

TEST_F(ShellFormTest, TestFormLayout)
{
    TF_EndTeste f;
    EXPECT_EQ(str(f.windowTitle()), "Teste - Manutenção");
    EXPECT_EQ(str(f.SpeedButton1->text()), "Round");
    EXPECT_EQ(str(f.SpeedButton2->text()), "Trunc");
    EXPECT_EQ(str(f.GroupBox1->title()), "Idioma");
    EXPECT_TRUE(f.RadioButton1->isChecked());
    EXPECT_EQ(str(f.RadioButton1->text()), "Português");
    EXPECT_EQ(str(f.RadioButton2->text()), "Espanhol");
    EXPECT_EQ(str(f.RadioButton3->text()), "Inglês");
    EXPECT_EQ(f.ProgressBar1->minimum(), 0);
    EXPECT_EQ(f.ProgressBar1->maximum(), 100);
    // The language buttons are for show: the session language stays.
    f.RadioButton3->click();
    EXPECT_EQ(c().EdTraducao, QStringLiteral("1"));
}

TEST(TestFormFormat, ShortestGeneralForm)
{
    // Whole numbers carry no decimals, the exponent has a capital E and no plus sign, and
    // 123456789012.34 keeps all its 14 digits instead of being cut to a shorter precision.
    const struct { double v; const char* text; } cases[] = {
        {2.5, "2,5"}, {1.24, "1,24"}, {0.12, "0,12"}, {3, "3"}, {0, "0"}, {-1.23, "-1,23"},
        {1e20, "1E20"}, {1.5e-7, "1,5E-7"}, {123456789012.34, "123456789012,34"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(str(TF_EndTeste::formatoGeral(k.v)), k.text) << k.v;
}

TEST(Truncation, TowardZeroSeeingThroughBinary)
{
    // 0.29 is the telling case: times 100 it gives 28.999999999999996 in binary, so plainly
    // dropping the fraction would yield 0.28 instead of 0.29.
    const struct { double v; int decimals; double cut; } cases[] = {
        {1.239, 2, 1.23}, {-1.239, 2, -1.23}, {0.125, 2, 0.12}, {1.23, 2, 1.23}, {0.29, 2, 0.29},
        {2.675, 2, 2.67}, {1.999, 2, 1.99}, {-0.001, 2, 0.0}, {1234.5678, 0, 1234}, {1.2, 3, 1.2},
    };
    for (const auto& k : cases)
        EXPECT_EQ(text::truncateTowardZero(k.v, k.decimals), k.cut) << k.v << " / " << k.decimals;
    // -0.0 == 0.0 holds in C++, so the table's row for -0.001 cannot tell them apart; the sign bit
    // can.
    EXPECT_EQ(std::signbit(text::truncateTowardZero(-0.001, 2)), false) << "no negative zero";
}

// Start-up: the login window's show handler, the no-connection state, "Sair",
// the single-copy guard, the session store and the live language switch.
#include "support/TestSession.h"

#include "app/Startup.h"
#include "app/Unit_Inicio.h"
#include "data/U_DM_Central.h"
#include "platform/i18n/Translator.h"
#include "platform/sys/Sys.h"
#include "platform/text/Format.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Msg.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QThread>
#include <gtest/gtest.h>

#include <unistd.h>

using testsupport::TestSession;

// Drives the login window and the start-up helpers around it directly, without a full program
// start. A TestSession supplies the session, the recorded boxes and, where a test fixes it, the
// clock. The window does its work in show(), not in its constructor: only then do the data modules
// exist and the date line is filled. Settings and clock must therefore be set before show(). The
// copy guards go by window titles, so the lifetime and the title of a TF_Inicio decide what they
// find.
TEST(LoginWindow, ShowsTheServerDateAndBuildsTheSession)
{
    TestSession ts;
    // 14:07 must come out as 02:07 PM in the date line.
    ts.fixClock(QDateTime(QDate(2025, 3, 15), QTime(14, 7, 0)));
    TF_Inicio f;
    EXPECT_FALSE(ts.session().hasDataModules());
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("KELMORA do Brasil"));
    EXPECT_EQ(f.EditData->text(), QStringLiteral(" sábado, 15  março  2025,  02:07 PM"));
    EXPECT_TRUE(f.BB_Inicio->isEnabled());
    EXPECT_TRUE(ts.session().hasDataModules());
    EXPECT_EQ(ts.session().constantes().EdTraducao, QStringLiteral("1"));
    EXPECT_EQ(f.L_Nome->text(), QStringLiteral("Usuário:"));
    EXPECT_EQ(f.EditNome->maxLength(), 8);
}

// Covers the edges of the 12-hour clock: hour 0 is written as 12 AM, hour 12 as 12 PM, and 9 gets
// a leading zero, while the day does not, as in "6  janeiro".
TEST(LoginWindow, ServerDateFormat)
{
    const struct { QDateTime at; const char* text; } cases[] = {
        {QDateTime(QDate(2025, 12, 31), QTime(0, 5)), " quarta-feira, 31  dezembro  2025,  12:05 AM"},
        {QDateTime(QDate(2025, 1, 6), QTime(12, 0)), " segunda-feira, 6  janeiro  2025,  12:00 PM"},
        {QDateTime(QDate(2025, 4, 30), QTime(9, 59)), " quarta-feira, 30  abril  2025,  09:59 AM"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TF_Inicio::formatServerDate(c.at, QStringLiteral("pt_BR")), QString::fromUtf8(c.text));
}

TEST(LoginWindow, WithoutAServerOnlySairWorks)
{
    TestSession ts(false);
    // Changed before show(), which is where the connection state is decided. The engine is set as
    // well, so the test fails to connect in the same way whatever engine the run uses.
    QSettings& s = ts.session().settings();
    s.setValue(QStringLiteral("database/engine"), QStringLiteral("postgres"));
    s.setValue(QStringLiteral("database/host"), QStringLiteral("127.0.0.1"));
    s.setValue(QStringLiteral("database/port"), 1); // nothing listens there
    TF_Inicio f;
    f.show();
    EXPECT_EQ(f.EditData->text(), QStringLiteral("Computador sem conexão com o servidor."));
    EXPECT_TRUE(f.EditData->styleSheet().contains(QStringLiteral("red")));
    EXPECT_FALSE(f.BB_Inicio->isEnabled());
    // The two images exclude each other; without a server it is Image2 that remains.
    EXPECT_FALSE(f.Image2->isHidden());
    EXPECT_TRUE(f.Image1->isHidden());

    // The answer is queued before the click because the click asks at once. Here 7 is No and 6 is
    // Yes.
    ts.messages().answer(7);
    f.BB_SairClick();
    EXPECT_FALSE(ts.session().terminated()) << "No keeps the program running";
    ts.messages().answer(6);
    f.BB_SairClick();
    EXPECT_TRUE(ts.session().terminated());
    // Both clicks asked, so answering No does not spare the user the question next time.
    ASSERT_EQ(ts.messages().count(), 2);
    EXPECT_EQ(ts.messages().lastText(), QStringLiteral("Confirma que deseja fechar a sessão ?"));
    EXPECT_EQ(ts.messages().shown().back().kind, 3);
    EXPECT_EQ(ts.messages().shown().back().buttons, ui::Buttons::YesNo);
}

TEST(LoginWindow, FocusHintsInTheStatusBar)
{
    TestSession ts;
    TF_Inicio f;
    f.show();
    f.activateWindow();
    const struct { QWidget* w; const char* hint; } cases[] = {
        {f.EditSenha, "Digite sua Senha."}, {f.BB_Inicio, "Iniciar sistema."}, {f.EditNome, "Digite o Nome."}};
    for (const auto& c : cases) {
        // The event is sent straight to the widget, so the hint does not depend on the window
        // system giving this window the focus.
        QFocusEvent in(QEvent::FocusIn);
        QCoreApplication::sendEvent(c.w, &in);
        EXPECT_EQ(f.StatusPanel0->text(), QString::fromUtf8(c.hint));
    }
}

TEST(SingleCopy, AWaitingLoginWindowRefusesASecondStart)
{
    TestSession ts;
    // No login window exists yet, so there is nothing to refuse and no box.
    EXPECT_FALSE(refuseSecondCopy());
    {
        // The block sets the window's lifetime; its token must be gone after the closing brace.
        TF_Inicio f;
        EXPECT_TRUE(refuseSecondCopy());
        EXPECT_EQ(ts.messages().lastText(), QStringLiteral("VOCÊ JÁ TEM UMA CÓPIA ABERTA.\r\rExportação & Importação.\r\rKELMORA do Brasil.\r"));
        EXPECT_EQ(ts.messages().shown().back().kind, 0);
        // Logged in: the window is captioned "TRUCK" and no longer blocks a start.
        f.setWindowTitle(QStringLiteral("TRUCK"));
        // The guard looks for the title of a waiting window. The token follows the change of
        // title, so it is now found under "TRUCK".
        EXPECT_FALSE(refuseSecondCopy());
        EXPECT_TRUE(sys::WindowToken::exists(QStringLiteral("TF_Inicio"), QStringLiteral("TRUCK")));
    }
    EXPECT_FALSE(sys::WindowToken::exists(QStringLiteral("TF_Inicio"), QStringLiteral("TRUCK")));
    // One box for one refusal: the two starts that were let through showed nothing.
    EXPECT_EQ(ts.messages().count(), 1);
}

TEST(SingleCopy, AWindowCarryingTheInstanceTagEndsTheLogin)
{
    TestSession ts;
    EXPECT_FALSE(refuseCopyInUse());
    // Stands for the window of another copy, although it is in the same process, because the guard
    // goes by the title.
    TF_Inicio other;
    other.setWindowTitle(ts.session().constantes().EdOneCopy);
    EXPECT_TRUE(refuseCopyInUse());
    EXPECT_EQ(ts.messages().lastText(), QStringLiteral("VOCÊ JÁ TEM UMA CÓPIA EM USO.\r\rTruckTAVROBRASIL"));
    EXPECT_EQ(ts.messages().shown().back().kind, 1);
    // A refusal here also ends the session, so the login cannot go on.
    EXPECT_TRUE(ts.session().terminated());
}

TEST(SingleCopy, TheTokenLivesInAFolderOfTheUsersOwn)
{
    // A null value means the variable was unset, and the end of the test restores exactly that.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir runtime; // made open to its owner only
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    // Asked for after the variable is set, because the name is built from the runtime folder.
    const QString name = sys::WindowToken::socketName(QStringLiteral("TF_Inicio"), QStringLiteral("KELMORA do Brasil"));
    // The slash keeps out a neighbouring folder whose name only begins the same way.
    EXPECT_TRUE(name.startsWith(runtime.path() + QLatin1Char('/'))) << name.toStdString();
    {
        // The token ends with this block, while the variable still names the folder it was
        // announced in.
        sys::WindowToken token;
        token.announce(QStringLiteral("TF_Inicio"), QStringLiteral("KELMORA do Brasil"));
        EXPECT_TRUE(QFileInfo::exists(name));
        EXPECT_TRUE(sys::WindowToken::exists(QStringLiteral("TF_Inicio"), QStringLiteral("KELMORA do Brasil")));
    }
    // Without a runtime folder: one of the user's, closed to everybody else.
    qunsetenv("XDG_RUNTIME_DIR");
    const QFileInfo fallback(sys::runtimeFolder());
    EXPECT_TRUE(fallback.isDir());
    EXPECT_EQ(fallback.ownerId(), ::geteuid());
    // Leaves only the six bits for group and others, none of which may be set: 0700 passes, 0750
    // does not.
    EXPECT_EQ(fallback.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    if (saved.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved);
}

TEST(SessionStore, DesignTextsFieldsByNameAndInstallationSettings)
{
    TestSession ts(false);
    // Written before createConstantes(), which fills the store: EdLocPais takes the setting, while
    // EdLocSigla has none here and keeps its design text.
    ts.session().settings().setValue(QStringLiteral("installation/EdLocPais"), QStringLiteral("Chile"));
    ts.session().createConstantes();
    TF_Constantes& c = ts.session().constantes();
    EXPECT_EQ(c.EdLocPais, QStringLiteral("Chile"));
    EXPECT_EQ(c.EdLocSigla, QStringLiteral("R$"));
    EXPECT_EQ(c.EdOneCopy, QStringLiteral("TruckTAVROBRASIL"));
    EXPECT_EQ(c.ECodLogSen, QStringLiteral("0"));
    // This field's design text is its own name, so reading the name back means that no value has
    // been set.
    EXPECT_EQ(c.value(QStringLiteral("E_Niv24")), QStringLiteral("E_Niv24"));
    EXPECT_TRUE(c.setValue(QStringLiteral("E_Niv24"), QStringLiteral("True")));
    // The name and the array reach the same field: the digits after E_Niv are the index, so
    // E_Niv24 is E_Niv[24].
    EXPECT_EQ(c.E_Niv[24], QStringLiteral("True"));
    // An index outside the known fields gives null, just like an unknown name.
    EXPECT_EQ(c.field(QStringLiteral("E_Niv101")), nullptr);
    EXPECT_EQ(c.field(QStringLiteral("Nada")), nullptr);
}

TEST(SessionStore, ServerClockReadings)
{
    TestSession ts;
    PegaDataServidor();
    const QDateTime first = ts.session().constantes().AgoraServidor;
    // Longer than a second, so the two readings differ even if the clock is read in whole seconds.
    QThread::msleep(1100);
    PegaDataServidor();
    EXPECT_NE(ts.session().constantes().AgoraServidor, first);
    // Date and time must come from the same reading, or they could disagree around midnight.
    EXPECT_EQ(ts.session().constantes().HojeServidor, ts.session().constantes().AgoraServidor.date());

    ts.fixClock(QDateTime(QDate(2025, 3, 15), QTime(23, 59, 59)));
    PegaDataServidor();
    EXPECT_EQ(ts.session().constantes().HojeServidor, QDate(2025, 3, 15));
    EXPECT_EQ(ts.session().constantes().AgoraServidor.time(), QTime(23, 59, 59));
}

TEST(Language, TranslatesEveryOpenFormAndKeepsTheFormats)
{
    TestSession ts;
    ts.loginStores();
    // Built before the switches, so its button must be back in Portuguese after the whole round.
    TF_Inicio f;
    TF_Msg& msg = ts.session().msg();
    // The order matters: "9" follows "3" and must leave the Spanish texts standing, and "1" comes
    // last to return to Portuguese.
    const struct { const char* code; const char* inativo; const char* visualizar; } cases[] = {
        {"2", "Inactive user.", "View"},
        {"3", "Usuario Inactivo.", "Ver"},
        {"9", "Usuario Inactivo.", "Ver"}, // not a language: nothing changes
        {"1", "Usuário Inativo.", "Visualizar"},
    };
    for (const auto& c : cases) {
        ts.session().constantes().EdTraducao = QString::fromLatin1(c.code);
        // Setting EdTraducao only stores the code; this call is what changes the texts.
        AplicaIdioma();
        EXPECT_EQ(Tr(QStringLiteral("Usuário Inativo.")), QString::fromUtf8(c.inativo)) << c.code;
        // A text without a translation comes back as it was given, in every language.
        EXPECT_EQ(Tr(QStringLiteral("Nome / Senha inválido.")), QStringLiteral("Nome / Senha inválido.")) << "no entry";
        EXPECT_EQ(TF_Msg::caption(msg.Ms_Visualizar), QString::fromUtf8(c.visualizar)) << c.code;
        // Dates and amounts stay Brazilian in every language, both in the program's own functions
        // and in the default QLocale.
        EXPECT_EQ(text::formatDate(QDate(2025, 12, 31)), QStringLiteral("31/12/2025"));
        EXPECT_EQ(text::formatAmount(1234.56), QStringLiteral("1.234,56"));
        EXPECT_EQ(QLocale().toString(1234.56, 'f', 2), QStringLiteral("1.234,56"));
        EXPECT_EQ(QLocale().toString(QDate(2025, 12, 31), QLocale::ShortFormat), QStringLiteral("31/12/2025"));
    }
    EXPECT_EQ(f.BB_Sair->text(), QStringLiteral("Sair"));
}

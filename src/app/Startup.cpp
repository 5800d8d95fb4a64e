#include "Startup.h"

#include "app/PrimeiroAdmin.h"
#include "app/U_Splash.h"
#include "app/Unit_Inicio.h"
#include "app/Version.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "platform/sys/Sys.h"
#include "registrations/RegistrationScreens.h"
#include "users/UserScreens.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HintPause.h"
#include "platform/ui/MessageDlg.h"

#include <QApplication>
#include <QLabel>
#include <cstdio>

QString copiaAbertaText()
{
    // Not translated: no session language exists yet.
    return QStringLiteral("VOCÊ JÁ TEM UMA CÓPIA ABERTA.\r\rExportação & Importação.\r\rKELMORA do Brasil.\r");
}

bool refuseSecondCopy()
{
    if (!sys::WindowToken::exists(QStringLiteral("TF_Inicio"), QStringLiteral("KELMORA do Brasil")))
        return false;
    ui::MessageDlg().execute(copiaAbertaText(), ui::mkWarning, 1);
    return true;
}

bool refuseCopyInUse()
{
    const QString tag = session().constantes().EdOneCopy;
    if (!sys::WindowToken::exists(QStringLiteral("TF_Inicio"), tag))
        return false;
    ui::MessageDlg().execute(Tr(QStringLiteral("VOCÊ JÁ TEM UMA CÓPIA EM USO.")) + QStringLiteral("\r\r") + tag,
                             ui::mkError, PegaIdioma());
    session().Terminate();
    return true;
}

int runProgram(QApplication& app)
{
    // 1. A copy still waiting at its login window: refuse before any window exists.
    if (refuseSecondCopy())
        return 0;
    Session s(sys::settingsFile());
    // The registration screens the menu opens by class name.
    registraCadastros();
    // The user administration screens.
    registraTelasSenha();
    ui::currentLanguageIndex = [] {
        Session* cur = Session::current();
        return cur ? PegaIdioma() : 1;
    };
    // 2. The work folder; a failure is not reported.
    sys::makeFolder(s.workFolder());
    // 4. The splash, painted before anything slow happens.
    TF_Splash splash;
    splash.L_Versao->setText(QStringLiteral(TRUCK_VERSAO));
    splash.L_Valida->setText(QStringLiteral(TRUCK_BUILD_DATE));
    splash.show();
    app.processEvents();
    // 6-7. The login window, then the central data module (with the session).
    TF_Inicio F_Inicio;
    // 8.
    F_Inicio.L_Versao->setText(splash.L_Versao->text());
    F_Inicio.L_Valida->setText(splash.L_Valida->text());
    F_Inicio.I_Bandei->setPixmap(splash.Bandeira->pixmap());
    // 9. Its show handler builds the modules and reads the server's date.
    F_Inicio.show();
    // An empty database gets its first administrator; the password is shown once.
    if (s.connection().isOpen()) {
        ui::runGuarded([] {
            const QString password = CriaPrimeiroAdministrador();
            if (!password.isEmpty()) {
                std::printf("Primeiro acesso: usuário ADMIN, senha %s (a troca é pedida no primeiro login).\n",
                            password.toUtf8().constData());
                std::fflush(stdout);
            }
        });
    }
    // 10.
    splash.close();
    // 11. Hints stay up for 15 seconds.
    ui::installHintPause(app, 15000);
    // 12.
    if (s.terminated())
        return 0;
    return app.exec();
}

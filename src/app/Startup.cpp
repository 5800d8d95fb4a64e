#include "Startup.h"

#include "app/AppScreens.h"
#include "app/PrimeiroAdmin.h"
#include "app/U_Splash.h"
#include "app/Unit_Inicio.h"
#include "app/Version.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "platform/db/Connection.h"
#include "platform/sys/Sys.h"
#include "mail/MailService.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HintPause.h"
#include "platform/ui/MessageDlg.h"

#include <QApplication>
#include <QLabel>
#include <QSettings>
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

QString settingsProblem(const QString& path)
{
    QString file = path;
    QString problem;
    const QString earlier = path == sys::settingsFile() ? sys::earlierSettingsFile() : QString();
    if (!earlier.isEmpty()) {
        file = earlier;
        problem = QStringLiteral("não é mais lido; as configurações ficam em %1 (mova o arquivo para lá)").arg(path);
    } else {
        problem = sys::settingsFileProblem(path);
        if (problem.isEmpty()) {
            QSettings s(path, QSettings::IniFormat);
            problem = db::ConnectionSettings::problemIn(s);
        }
    }
    if (problem.isEmpty())
        return {};
    return QStringLiteral("O arquivo de configuração %1 não pode ser usado: %2.\r\rO programa não foi iniciado e nada foi criado.")
        .arg(file, problem);
}

ProgramStart::ProgramStart(QString settingsPath)
    : path_(std::move(settingsPath)), previous_(Session::current()), previousLanguage_(ui::currentLanguageIndex)
{
}

ProgramStart::~ProgramStart()
{
    // The login window and the splash go before the session they use.
    inicio_.reset();
    splash_.reset();
    if (history_)
        history::install(nullptr);
    if (attachments_)
        attachments::install(nullptr);
    if (mail_)
        mail::install(nullptr);
    if (nfparametro_)
        nfparametro::install(nullptr);
    session_.reset();
    Session::setCurrent(previous_);
    ui::currentLanguageIndex = previousLanguage_;
}

bool ProgramStart::run()
{
    const QString problem = settingsProblem(path_);
    if (!problem.isEmpty()) {
        sys::logProblem(problem);
        ui::MessageDlg().execute(problem, ui::mkError, 1);
        return false;
    }
    session_ = std::make_unique<Session>(path_);
    Session::setCurrent(session_.get());
    Session& s = *session_;
    // The change history writes its own rows from now on.
    history_ = std::make_unique<history::Servico>();
    history::install(history_.get());
    // So do the attachments of records.
    attachments_ = std::make_unique<attachments::Servico>();
    attachments::install(attachments_.get());
    // The e-mail composer and the Nota Fiscal series.
    mail_ = std::make_unique<mail::Servico>();
    mail::install(mail_.get());
    nfparametro_ = std::make_unique<nfparametro::Servico>();
    nfparametro::install(nfparametro_.get());
    // Every area's screens the menu and the other screens open by class name.
    registerProgramScreens();
    ui::currentLanguageIndex = [] {
        Session* cur = Session::current();
        return cur ? PegaIdioma() : 1;
    };
    // 2. The work folder; a failure is not reported.
    sys::makeFolder(s.workFolder());
    // 4. The splash, painted before anything slow happens.
    splash_ = std::make_unique<TF_Splash>();
    splash_->L_Versao->setText(QStringLiteral(TRUCK_VERSAO));
    splash_->L_Valida->setText(QStringLiteral(TRUCK_BUILD_DATE));
    splash_->show();
    QApplication::processEvents();
    // 6-7. The login window, then the central data module (with the session).
    inicio_ = std::make_unique<TF_Inicio>();
    // 8.
    inicio_->L_Versao->setText(splash_->L_Versao->text());
    inicio_->L_Valida->setText(splash_->L_Valida->text());
    inicio_->I_Bandei->setPixmap(splash_->Bandeira->pixmap());
    // 9. Its show handler builds the modules, connects and reads the server's date.
    inicio_->show();
    // 10.
    splash_->close();
    // Only a database that was reached and whose schema is in place gets its
    // first administrator: anything else would end in the engine's own error.
    if (s.connected())
        ui::runGuarded([] { primeiroAcesso(); });
    return true;
}

void primeiroAcesso()
{
    const QString password = CriaPrimeiroAdministrador();
    if (password.isEmpty())
        return;
    const QString text =
        QStringLiteral("Primeiro acesso: usuário ADMIN, senha %1 (a troca é pedida no primeiro login).").arg(password);
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
    ui::MessageDlg().execute(text, ui::mkInformation, 1);
}

int migrateCommand(const QString& settingsPath)
{
    const QString problem = settingsProblem(settingsPath);
    if (!problem.isEmpty()) {
        sys::logProblem(problem);
        return 2;
    }
    Session* previous = Session::current();
    int status = 0;
    {
        Session s(settingsPath);
        Session::setCurrent(&s);
        try {
            const QStringList applied = s.migrate();
            std::printf("%s\n", QStringLiteral("%1: esquema na versão %2; %3 itens aplicados.")
                                    .arg(s.connection().settings().describe())
                                    .arg(s.schemaVersion())
                                    .arg(applied.size())
                                    .toUtf8()
                                    .constData());
            std::fflush(stdout);
        } catch (const db::DbError& e) {
            sys::logProblem(e.message());
            status = 1;
        }
    }
    Session::setCurrent(previous);
    return status;
}

int runProgram(QApplication& app)
{
    // 1. A copy still waiting at its login window: refuse before any window exists.
    if (refuseSecondCopy())
        return 0;
    ProgramStart start(sys::settingsFile());
    if (!start.run())
        return 1;
    // 11. Hints stay up for 15 seconds.
    ui::installHintPause(app, 15000);
    // 12.
    if (start.session()->terminated())
        return 0;
    return app.exec();
}

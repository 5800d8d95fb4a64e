#pragma once
// The program's start: one copy per desktop session waiting at its login
// window, the settings, the work folder, the splash, the login window, the
// first administrator of an empty database and the message loop.
#include <QString>

#include "attachments/AttachmentService.h"
#include "billing/NFParametro.h"
#include "history/HistoryService.h"
#include "mail/MailService.h"

#include <functional>
#include <memory>

class QApplication;
class Session;
class TF_Inicio;
class TF_Splash;

// The refusal shown when a copy already waits at its login window.
QString copiaAbertaText();
// True (after the refusal box) when another copy waits at its login window.
bool refuseSecondCopy();
// The second test, run by the login button: a window captioned with the
// installation's instance tag ends the program after an error box.
bool refuseCopyInUse();

// Why the settings file at `path` cannot be used, as the start shows it (the
// file and the problem); "" when it can. A file the program cannot read or
// parse, or whose [database] section names an unknown engine or key, stops
// the start: going on would open (or create) another database than the one
// meant, and the user would work in it without knowing.
QString settingsProblem(const QString& path);

// The start up to the message loop, with the settings file at `path`.
class ProgramStart {
public:
    explicit ProgramStart(QString settingsPath);
    ~ProgramStart();
    ProgramStart(const ProgramStart&) = delete;
    ProgramStart& operator=(const ProgramStart&) = delete;

    // False when the settings cannot be used: a box (also on standard error
    // and in the log) said which file and why, and nothing was created.
    // Otherwise the login window is shown, connected or in its no-connection
    // state, and the first administrator of an empty database has been made.
    bool run();
    Session* session() { return session_.get(); }
    TF_Inicio* login() { return inicio_.get(); }

private:
    QString path_;
    Session* previous_ = nullptr;
    // The language hook before the start, given back with the session.
    std::function<int()> previousLanguage_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<history::Servico> history_;
    std::unique_ptr<attachments::Servico> attachments_;
    std::unique_ptr<mail::Servico> mail_;
    std::unique_ptr<nfparametro::Servico> nfparametro_;
    std::unique_ptr<TF_Splash> splash_;
    std::unique_ptr<TF_Inicio> inicio_;
};

// On a database the start reached and found without users: creates ADMIN and
// prints its one-time password and shows it in a box (a program started from
// a desktop menu has no terminal). Nothing when users exist.
void primeiroAcesso();

// The migrate option ("truck --migrate"): brings the schema of the settings'
// database up to this program's layouts with the role the settings name, and
// reports on standard output (problems on standard error and in the log).
// Returns the exit status: 0 done, 1 the database failed, 2 bad settings.
int migrateCommand(const QString& settingsPath);

int runProgram(QApplication& app);

// The start before the login: settings that cannot be used stop it, a
// database that cannot be reached says why, the schema is migrated only when
// it is behind and only by a role that may change it, the first
// administrator's password is shown once, and the SQLite file is its owner's.
#include "support/CallRecorders.h"
#include "support/FileAccess.h"
#include "support/TestDb.h"
#include "support/TestSession.h"

#include "app/Startup.h"
#include "app/U_InicioSenha.h"
#include "app/Unit_Inicio.h"
#include "app/Unit_Menu.h"
#include "attachments/AttachmentService.h"
#include "history/HistoryService.h"
#include "mail/MailService.h"
#include "platform/ui/Screens.h"
#include "session/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/KeyGenerator.h"
#include "platform/db/Migrator.h"
#include "platform/sys/Password.h"
#include "platform/sys/Sys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <sys/stat.h>

using testsupport::usingPostgres;

namespace {

// Runs whole program starts in one process and checks what each leaves behind: boxes, the login
// window, the log, the session and the database. A test writes a settings file, calls start(),
// then reads the ProgramStart kept in `program`. A start that returns true may still have no
// connection, so tests that need the database also check connected(). Recorded boxes add up over
// the starts of a test unless it clears them. Tests about PostgreSQL skip themselves on another
// engine.
const QString kSemConexao = QStringLiteral("Computador sem conexão com o servidor.");

// The mask 07777 keeps the setuid, setgid and sticky bits, so a stray one makes the comparison
// fail. A path that cannot be examined gives -1, which no expected mode can equal.
int modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// One program start after another on a settings file of the test's own, with
// the log written under the test's folder and every box recorded.
class StartTest : public ::testing::Test {
protected:
    // A null QByteArray means the variable was not set at all; the destructor needs that to tell
    // "unset" from "set but empty".
    StartTest() : savedState_(qgetenv("XDG_STATE_HOME"))
    {
        // Has to happen before the first start, because log() looks for the file under this
        // folder.
        qputenv("XDG_STATE_HOME", dir.filePath(QStringLiteral("state")).toUtf8());
        ini = dir.filePath(QStringLiteral("truck.ini"));
    }
    ~StartTest() override
    {
        // The program ends here, while XDG_STATE_HOME still points into the test's folder and the
        // recorder and the screen script still exist. Members are destroyed only after this body.
        program.reset();
        if (savedState_.isNull())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", savedState_);
    }

    // The bytes are written as given, so a test can store text that is not valid UTF-8. An empty
    // path means `ini`. A failed ASSERT leaves only this helper; the calling test goes on.
    void writeIni(const QByteArray& text, const QString& path = QString())
    {
        QFile f(path.isEmpty() ? ini : path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    // A settings file for `db` (as TestDatabase writes it) with the work folder
    // in the test's folder; `changes` then override [database] keys.
    QString iniFor(const testsupport::TestDatabase& db, const QString& name,
                   const std::vector<std::pair<QString, QVariant>>& changes = {})
    {
        const QString path = dir.filePath(name);
        // The database's own settings are written first, so that a key in `changes` replaces the
        // one already there.
        db.writeSettings(path);
        QSettings s(path, QSettings::IniFormat);
        s.setValue(QStringLiteral("paths/work"), dir.filePath(QStringLiteral("work")));
        for (const auto& c : changes)
            s.setValue(QStringLiteral("database/") + c.first, c.second);
        // Puts the keys on disk before the path is handed out, since the program opens the file by
        // itself.
        s.sync();
        return path;
    }

    // The old program is destroyed before the new one is built. Assigning without the reset would
    // construct the second while the first was still alive. The result is that of run(), and the
    // object stays in `program` even after a refused start, so that its session can be examined.
    bool start(const QString& path = QString())
    {
        program.reset();
        program = std::make_unique<ProgramStart>(path.isEmpty() ? ini : path);
        return program->run();
    }

    // Call it only after a start that returned true, as the pointer is not checked. Do not keep
    // the reference over another start(), which replaces the program.
    TF_Inicio& login() { return *program->login(); }

    // A log that is missing or cannot be opened reads as empty text: a check that it contains
    // something then fails, while a check that it lacks something passes.
    QString log()
    {
        QFile f(dir.filePath(QStringLiteral("state/truck/truck.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // The start reached no database: the login window says so, and why.
    void expectNoConnection(const QString& cause)
    {
        EXPECT_EQ(login().EditData->text(), kSemConexao);
        EXPECT_FALSE(login().BB_Inicio->isEnabled());
        // isHidden() looks at the label's own hide flag, so the answer does not depend on the
        // window being on the screen, as isVisible() would.
        EXPECT_FALSE(login().L_Causa->isHidden());
        // The cause is matched as a part of the label, so a caller may give only the beginning or
        // the piece that stays the same everywhere.
        EXPECT_TRUE(login().L_Causa->text().contains(cause)) << login().L_Causa->text().toStdString();
        EXPECT_TRUE(log().contains(login().L_Causa->text())) << "the same line is logged";
        // A session exists even without a connection; only a start refused for its settings leaves
        // none.
        EXPECT_FALSE(program->session()->connected());
    }

    // Declared first and so destroyed last: the members below are gone before the folder is
    // removed.
    QTemporaryDir dir;
    QString ini;
    ui::MessageRecorder messages;
    ui::ModalScript screens;
    // Null until the first start(); at most one program exists at a time.
    std::unique_ptr<ProgramStart> program;

private:
    QByteArray savedState_;
};

// Each case puts something unusable at the settings path and expects the same outcome: run()
// returns false, one error box names the cause, the log repeats it, and neither a session nor a
// database file appears.
TEST_F(StartTest, SettingsThatCannotBeUsedStopTheStartAndCreateNothing)
{
    const QString dbFile = dir.filePath(QStringLiteral("data/truck.db"));
    // Gives several cases a database path inside the test's folder, so a start that wrongly went
    // on would leave a file the test can see.
    const QByteArray fileLine = "file=" + dbFile.toUtf8() + "\n";
    // Text writes `content` to the path, Folder makes a directory there, and Unreadable writes the
    // file and then takes away all its permissions.
    enum Kind { Text, Folder, Unreadable };
    const struct {
        const char* what;
        Kind kind;
        // One case holds zero bytes and therefore passes its length, since a plain C string would
        // end at the first zero. In the binary case the literal is split before "ELF" because the
        // E would otherwise be read as part of the hex escape.
        QByteArray content;
        const char* problem;
    } cases[] = {
        {"not text", Text, QByteArray("\xff\xfe[\x00d\x00", 6), "não é um texto UTF-8"},
        {"binary bytes", Text, QByteArray("\x7f" "ELF\x02\x01\x01", 7) + "\n", "a linha 1 contém caracteres que não são texto"},
        {"prose", Text, "[database]\nengine sqlite\n", "a linha 2 não é uma seção [nome], um comentário nem chave=valor"},
        {"an unknown engine", Text, "[database]\nengine=postgress\n" + fileLine, "engine=postgress não é um banco conhecido"},
        {"a misspelt key", Text, "[database]\nengin=postgres\n" + fileLine, "a chave \"engin\" da seção [database] não existe"},
        {"a key outside a section", Text, "engine=sqlite\n[database]\n" + fileLine,
         "a chave \"engine\" da linha 1 está fora de uma seção"},
        {"a port that is none", Text, "[database]\nport=cinco\n" + fileLine, "port=cinco não é uma porta"},
        {"a TLS mode that is none", Text, "[database]\nengine=postgres\nsslmode=verify\n", "sslmode=verify não é um modo conhecido"},
        {"a folder", Folder, {}, "é uma pasta, não um arquivo"},
        {"a file nobody may read", Unreadable, "[database]\n" + fileLine, "não pode ser lido"},
    };
    // Some cases name no database file, so a start that went on might use the default one. That
    // file may exist already on the machine running the tests; the check is therefore that its
    // presence has not changed.
    const bool defaultThere = QFile::exists(sys::defaultDatabaseFile());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case may have left a file or a folder at this path. The first call removes
        // a file and the second a folder; the one that does not fit does nothing.
        QFile::remove(ini);
        QDir(ini).removeRecursively();
        if (c.kind == Folder)
            QDir().mkpath(ini);
        else
            writeIni(c.content);
        // Makes the count of one below apply to this case alone.
        messages.clear();
        {
            // Lives just for the permission change and the start; the checks and the next case's
            // clean-up run without it.
            testsupport::OwnerPermissionsOnly asOwner;
            if (c.kind == Unreadable)
                QFile::setPermissions(ini, QFileDevice::Permissions());
            EXPECT_FALSE(start());
        }
        ASSERT_EQ(messages.count(), 1);
        const QString text = messages.lastText();
        EXPECT_EQ(messages.shown().back().kind, ui::mkError);
        EXPECT_TRUE(text.startsWith(QStringLiteral("O arquivo de configuração %1 não pode ser usado: ").arg(ini))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.problem))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("O programa não foi iniciado e nada foi criado."))) << text.toStdString();
        EXPECT_TRUE(log().contains(QString::fromUtf8(c.problem)));
        EXPECT_EQ(program->session(), nullptr);
        EXPECT_FALSE(QFile::exists(dbFile));
        EXPECT_EQ(QFile::exists(sys::defaultDatabaseFile()), defaultThere);
    }
}

TEST_F(StartTest, ASettingsFileWhereEarlierVersionsLookedIsRefusedUntilMoved)
{
    // The paths below are worked out from the default place, which does not apply when the
    // variable names the file.
    if (!qEnvironmentVariableIsEmpty("TRUCK_SETTINGS"))
        GTEST_SKIP() << "the settings file is named by TRUCK_SETTINGS";
    const QString now = sys::settingsFile();
    // The earlier place is a "truck" folder beside the present file: for settings in /x it is
    // /x/truck/truck.ini.
    const QString earlier = QFileInfo(now).absolutePath() + QStringLiteral("/truck/truck.ini");
    // The test works in the real settings folder, not in `dir`. A settings file already there
    // would change the answer, so the test stops before it writes anything.
    ASSERT_FALSE(QFile::exists(now));
    QDir().mkpath(QFileInfo(earlier).absolutePath());
    writeIni("[database]\nengine=postgres\n", earlier);
    const QString text = settingsProblem(now);
    // The file lies outside the test's folder, so nothing else would remove it, and the last check
    // needs it gone.
    QFile::remove(earlier);
    EXPECT_EQ(text, QStringLiteral("O arquivo de configuração %1 não pode ser usado: não é mais lido; as configurações "
                                   "ficam em %2 (mova o arquivo para lá).\r\rO programa não foi iniciado e nada foi criado.")
                        .arg(earlier, now));
    // An empty text means there is no objection: having no settings file in either place is
    // allowed.
    EXPECT_EQ(settingsProblem(now), QString());
}

// In contrast to unusable settings, an unusable database file lets the start return true. The
// login window opens in its no-connection state and carries the cause, and no box is shown.
TEST_F(StartTest, ASqliteFileThatCannotBeUsedShowsWhyAtTheLoginWindow)
{
    const QString locked = dir.filePath(QStringLiteral("locked"));
    QDir().mkpath(locked);
    // Read and execute without write: the folder can be entered, but no file can be created in it.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString readOnly = dir.filePath(QStringLiteral("readonly.db"));
    {
        // The block closes the connection before the file is made read-only. A table is created so
        // that the file is a real database and the only obstacle is its permissions.
        db::Connection c;
        db::ConnectionSettings s;
        s.file = readOnly;
        c.open(s);
        c.exec(QStringLiteral("CREATE TABLE t (a INTEGER)"));
    }
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
    const QString garbage = dir.filePath(QStringLiteral("garbage.db"));
    // The content has to be something other than a database; an empty file would not do, because
    // SQLite takes one for a new database.
    writeIni(QByteArray(4096, 'x'), garbage);
    const QString folder = dir.filePath(QStringLiteral("folder.db"));
    QDir().mkpath(folder);
    const struct {
        const char* what;
        QString file;
        // The first two causes are worded by the program, the last two are SQLite's own messages.
        const char* why;
    } cases[] = {
        {"a folder that cannot be written", locked + QStringLiteral("/truck.db"),
         "não foi possível criar o arquivo do banco: Permission denied"},
        {"a read-only database", readOnly, "o arquivo do banco só pode ser lido, não gravado"},
        {"a file that is not a database", garbage, "file is not a database"},
        {"a folder in the file's place", folder, "unable to open database file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeIni("[database]\nengine=sqlite\nfile=" + c.file.toUtf8() + "\n[paths]\nwork=" + dir.filePath(QStringLiteral("work")).toUtf8() + "\n");
        messages.clear();
        {
            testsupport::OwnerPermissionsOnly asOwner;
            ASSERT_TRUE(start());
        }
        // Both values go in through one arg() call, so a percent sign in the path or the cause is
        // not taken for a place marker.
        expectNoConnection(QStringLiteral("SQLite %1: %2").arg(c.file, QString::fromUtf8(c.why)));
        EXPECT_EQ(messages.count(), 0) << "no engine error box: " << messages.lastText().toStdString();
    }
}

// Two starts on one database. The messages are not cleared between them, so a count that stays at
// 1 proves that the second start showed no box.
TEST_F(StartTest, TheFirstStartShowsTheOneTimePasswordOnce)
{
    testsupport::TestDatabase db;
    const QString path = iniFor(db, QStringLiteral("first.ini"));
    ASSERT_TRUE(start(path));
    EXPECT_TRUE(login().BB_Inicio->isEnabled());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.shown().back().kind, ui::mkInformation);
    // Captures the password from the box, the only place the test can get it. It must be eight
    // characters from A to Z and 2 to 9, so a 0 or a 1 in it fails the match.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Primeiro acesso: usuário ADMIN, senha ([A-Z2-9]{8}) \\(a troca é pedida no primeiro login\\)\\.$"))
            .match(messages.lastText());
    ASSERT_TRUE(m.hasMatch()) << messages.lastText().toStdString();
    const QString stored = program->session()->connection().scalar(QStringLiteral("SELECT SEN_SENHA FROM CadSenha WHERE SEN_NOME = 'ADMIN'")).toString();
    // Compares through verifyPassword(), not as text, so the test does not depend on the form in
    // which the password is stored.
    EXPECT_TRUE(sys::verifyPassword(stored, m.captured(1)));
    EXPECT_FALSE(log().contains(m.captured(1))) << "a password never goes to the log";

    ASSERT_TRUE(start(path));
    EXPECT_EQ(messages.count(), 1) << "the next start shows nothing";
}

TEST_F(StartTest, TheChangeHistoryWritesItsOwnRowsOnlyWhileTheProgramRuns)
{
    testsupport::TestDatabase db;
    ASSERT_TRUE(start(iniFor(db, QStringLiteral("history.ini"))));
    // The cast gives null for any other implementation, so this proves that the start put the real
    // service in place.
    EXPECT_NE(dynamic_cast<history::Servico*>(&history::service()), nullptr);
    // Destroying the program is what gives the recorder back; the next line compares addresses, so
    // it must be the same object.
    program.reset();
    EXPECT_EQ(&history::service(), &history::recorder()) << "later sessions in the same process see the call recorder";
}

// The same contract as for the history service: the real one from the start on, the recorder again
// once the program is destroyed.
TEST_F(StartTest, TheAttachmentsScreenOpensOnlyWhileTheProgramRuns)
{
    testsupport::TestDatabase db;
    ASSERT_TRUE(start(iniFor(db, QStringLiteral("attachments.ini"))));
    EXPECT_NE(dynamic_cast<attachments::Servico*>(&attachments::service()), nullptr);
    program.reset();
    EXPECT_EQ(&attachments::service(), &attachments::recorder()) << "later sessions in the same process see the call recorder";
}

TEST_F(StartTest, TheMailScreensAreTheRealOnesOnlyWhileTheProgramRuns)
{
    testsupport::TestDatabase db;
    ASSERT_TRUE(start(iniFor(db, QStringLiteral("mail.ini"))));
    EXPECT_NE(dynamic_cast<mail::Servico*>(&mail::service()), nullptr);
    // The mail start also registers a form under this name. The test checks that only while the
    // program runs and says nothing about the registration afterwards.
    EXPECT_TRUE(isScreenRegistered(QStringLiteral("TF_Email")));
    program.reset();
    EXPECT_EQ(&mail::service(), &mail::recorder());
}

TEST_F(StartTest, ANewSqliteFileIsOpenToItsOwnerOnly)
{
    const QString folder = dir.filePath(QStringLiteral("new/data"));
    const QString file = folder + QStringLiteral("/truck.db");
    // With no mask, the modes below can come only from what the code asks for; under a mask of 077
    // even a request for 0666 would pass. The mask belongs to the whole process, so it is put back
    // after the block.
    const mode_t saved = ::umask(0);
    {
        db::Connection c;
        db::ConnectionSettings s;
        s.file = file;
        c.open(s);
        c.exec(QStringLiteral("CREATE TABLE t (a INTEGER)"));
        c.exec(QStringLiteral("INSERT INTO t VALUES (1)"));
        // Checked while the connection is open, because SQLite removes the -wal and -shm files
        // when the last connection closes normally.
        for (const QString& f : {file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm")})
            EXPECT_EQ(modeOf(f), 0600) << f.toStdString();
    }
    ::umask(saved);
    // Neither level existed before open(), so both were made by it and both must be closed to
    // others, not just the innermost.
    EXPECT_EQ(modeOf(folder), 0700);
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("new"))), 0700);
}

// Each start is a new session on the same database.
TEST_F(StartTest, TheSchemaIsMigratedOnlyWhenItIsBehind)
{
    testsupport::TestSession ts; // the first start: nothing recorded, so it migrates
    db::Connection& c = ts.session().connection();
    const int version = ts.session().schemaVersion();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT version FROM truck_version")).toInt(), version);
    // This index is the sign of a migration: each case drops it, and it comes back only if the
    // start migrates.
    const QString index = QStringLiteral("ix_cadsenha_sen_nome");
    // On PostgreSQL the search is limited to the current schema, since another schema may hold an
    // index of the same name.
    auto indexThere = [&] {
        return c.scalar(c.engine() == db::Engine::PostgreSQL
                            ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = :i AND schemaname = current_schema()")
                            : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = :i"),
                        {{QStringLiteral("i"), index}}).toInt() == 1;
    };
    // With V as the program's number, V + 1 is left alone, V - 1 is migrated, and V with other
    // layouts is migrated too: the number alone does not decide.
    const struct {
        const char* what;
        QString record; // how the database's record is set before the start
        bool migrates;
    } cases[] = {
        {"up to date", QString(), false},
        {"recorded by a newer program", QStringLiteral("UPDATE truck_version SET version = version + 1"), false},
        {"an older number", QStringLiteral("UPDATE truck_version SET version = %1 - 1").arg(version), true},
        {"other layouts under the same number", QStringLiteral("UPDATE truck_version SET version = %1, layouts = 'antes'").arg(version), true},
    };
    // Goes up by 1000 per case to stay above the counter left by the case before. After key 1000
    // the generator gives 1001; key 2000 then forces it up again, to 2001.
    int key = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        c.exec(QStringLiteral("DROP INDEX ") + index);
        if (!k.record.isEmpty())
            c.exec(k.record);
        // A row saved by another program with a key of its own.
        key += 1000;
        // The name is the key as text, so no two added rows share a name and the unique index can
        // be built again.
        c.exec(QStringLiteral("INSERT INTO CadSenha (SEN_Codigo, SEN_NOME) VALUES (:k, :n)"),
               {{QStringLiteral("k"), key}, {QStringLiteral("n"), QString::number(key)}});
        // The new session plays the next start, while `c` stays open on the first one and sees the
        // result from outside.
        Session next(ts.settingsFile());
        next.ensureConnected();
        EXPECT_EQ(indexThere(), k.migrates);
        EXPECT_EQ(db::KeyGenerator(next.connection()).next(QStringLiteral("dbo.CadSenha")), key + 1)
            << "the counters are raised at every start";
        // The next case begins with DROP INDEX, which needs the index to exist; a case that did
        // not migrate has left it missing.
        if (!indexThere())
            c.exec(QStringLiteral("CREATE UNIQUE INDEX %1 ON CadSenha (SEN_NOME)").arg(index));
        // Restores the number for the next case. The layouts are not restored here; the case that
        // changes them is the last.
        c.exec(QStringLiteral("UPDATE truck_version SET version = %1").arg(version));
    }
}

TEST_F(StartTest, AnUnreachableServerShowsWhyWithoutThePassword)
{
    if (!usingPostgres())
        GTEST_SKIP() << "a PostgreSQL server";
    testsupport::TestDatabase db;
    const db::ConnectionSettings s = db.settings();
    const struct {
        const char* what;
        std::vector<std::pair<QString, QVariant>> changes;
        // For the second case this is only the beginning, because the rest depends on whether the
        // server offers TLS; the check after the loop covers it.
        QString cause;
    } cases[] = {
        {"a closed port", {{QStringLiteral("port"), 1}, {QStringLiteral("password"), QStringLiteral("Segredo-77")}},
         QStringLiteral("PostgreSQL %1@%2:1/%3: connection to server at \"%2\", port 1 failed: Connection refused")
             .arg(s.user, s.host, s.database)},
        // Refused by libpq whether or not the server offers TLS.
        {"a server that cannot be verified",
         {{QStringLiteral("sslmode"), QStringLiteral("verify-full")}, {QStringLiteral("sslrootcert"), dir.filePath(QStringLiteral("no ca.pem"))}},
         QStringLiteral("PostgreSQL %1@%2:%3/%4: connection to server at ").arg(s.user, s.host).arg(s.port).arg(s.database)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(start(iniFor(db, QStringLiteral("pg.ini"), c.changes)));
        expectNoConnection(c.cause);
        // Looks for the first part of the password, so a shortened copy in the log is caught as
        // well.
        EXPECT_FALSE(log().contains(QStringLiteral("Segredo")));
    }
    // The login window is still that of the last case. A server without TLS gives the first
    // ending, one with TLS the missing certificate file. That file's name contains a space, so the
    // second text also shows that the path arrived whole.
    const QString tls = login().L_Causa->text();
    EXPECT_TRUE(tls.endsWith(QStringLiteral("server does not support SSL, but SSL was required"))
                || tls.contains(QStringLiteral("root certificate file \"%1\" does not exist").arg(dir.filePath(QStringLiteral("no ca.pem")))))
        << tls.toStdString();
}

TEST_F(StartTest, TheServerIsVerifiedAgainstTheAuthorityTheSettingsName)
{
    const QString tls = qEnvironmentVariable("TRUCK_TEST_PG_TLS");
    if (!usingPostgres() || tls.isEmpty())
        GTEST_SKIP() << "a PostgreSQL server offering TLS, with its authority in TRUCK_TEST_PG_TLS";
    testsupport::TestDatabase db;
    // The same server is tried with two authorities. The refusal of the second shows that the
    // certificate is really checked and the connection not merely encrypted.
    const struct {
        const char* authority;
        bool connects;
    } cases[] = {{"ca.pem", true}, {"other-ca.pem", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.authority);
        ASSERT_TRUE(start(iniFor(db, QStringLiteral("tls.ini"),
                                 {{QStringLiteral("sslmode"), QStringLiteral("verify-full")},
                                  {QStringLiteral("sslrootcert"), tls + QLatin1Char('/') + QLatin1String(c.authority)}})));
        if (!c.connects) {
            expectNoConnection(QStringLiteral("certificate verify failed"));
            // There is no connection to question in this case, so the checks below are left out.
            continue;
        }
        ASSERT_TRUE(program->session()->connected()) << login().L_Causa->text().toStdString();
        // Asks the server about this very connection, so the answer is the server's view and not
        // the client's settings.
        EXPECT_TRUE(program->session()->connection().scalar(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()")).toBool());
    }
}

// Two roles of an office: one owns the schema, the other may only read and
// write rows, with the privileges the README gives it.
class OfficeRoles {
public:
    OfficeRoles()
    {
        // Roles belong to the whole server, so runs side by side need names of their own. Id128
        // gives hex digits without braces or hyphens, and the first 12 can stand in SQL without
        // quotes.
        const QString tag = QUuid::createUuid().toString(QUuid::Id128).left(12);
        owner = QStringLiteral("t_own_") + tag;
        data = QStringLiteral("t_dat_") + tag;
        schema = QStringLiteral("t_off_") + tag;
        admin.open(db.settings());
        // The order counts: the roles come before the schema that one of them owns, and the schema
        // before the grants on it. Default privileges cover only what the owner creates later, so
        // the tables must be made afterwards and by that role.
        for (const QString& sql : {
                 QStringLiteral("CREATE ROLE %1 LOGIN").arg(owner),
                 QStringLiteral("CREATE ROLE %1 LOGIN").arg(data),
                 QStringLiteral("CREATE SCHEMA %1 AUTHORIZATION %2").arg(schema, owner),
                 QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(schema, data),
                 QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %1 IN SCHEMA %2 GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO %3").arg(owner, schema, data),
                 QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %1 IN SCHEMA %2 GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO %3").arg(owner, schema, data)})
            admin.exec(sql);
    }
    ~OfficeRoles()
    {
        // PostgreSQL refuses to drop a role that still owns something or is named in a grant, so
        // the schema and the remaining privileges go first.
        for (const QString& sql : {QStringLiteral("DROP SCHEMA %1 CASCADE").arg(schema),
                                   QStringLiteral("DROP OWNED BY %1, %2").arg(owner, data),
                                   QStringLiteral("DROP ROLE %1").arg(owner), QStringLiteral("DROP ROLE %1").arg(data)})
            admin.tryWork([&] { admin.exec(sql); });
    }

    // Declared before `admin`, so the connection is closed before the database object goes.
    testsupport::TestDatabase db;
    db::Connection admin;
    QString owner, data, schema;
};

TEST_F(StartTest, ADataOnlyRoleWorksOnAnUpToDateSchemaAndAnOwnerMigrates)
{
    if (!usingPostgres())
        GTEST_SKIP() << "PostgreSQL roles";
    OfficeRoles roles;
    // The two files lead to the same database and schema and differ only in the user.
    const QString ownerIni = iniFor(roles.db, QStringLiteral("owner.ini"),
                                    {{QStringLiteral("user"), roles.owner}, {QStringLiteral("schema"), roles.schema}});
    const QString dataIni = iniFor(roles.db, QStringLiteral("data.ini"),
                                   {{QStringLiteral("user"), roles.data}, {QStringLiteral("schema"), roles.schema}});
    // Both refusals below end with this text; only the description of the recorded version before
    // it differs.
    const QString mustMigrate = QStringLiteral("e o usuário \"%1\" só pode ler e gravar dados. Um administrador deve iniciar "
                                               "o programa uma vez com um usuário dono do esquema, ou executar \"truck --migrate\" "
                                               "com esse usuário.").arg(roles.data);

    ASSERT_TRUE(start(dataIni));
    expectNoConnection(QStringLiteral("o esquema do banco está desatualizado (sem versão registrada; este programa usa a %1) ")
                           .arg(program->session()->schemaVersion()) + mustMigrate);
    EXPECT_EQ(messages.count(), 0);

    // Must follow the refused start, which needs a schema without a recorded version, and precede
    // the data role's next one, which needs the owner's tables.
    ASSERT_TRUE(start(ownerIni));
    EXPECT_TRUE(program->session()->connected());
    ASSERT_EQ(messages.count(), 1) << "the owner's first start makes the administrator";
    // Takes the eight characters after "senha ": from "senha K7M2P9QX (a troca" it keeps K7M2P9QX.
    const QString password = messages.lastText().section(QStringLiteral("senha "), 1).left(8);

    // The data role starts, logs in (changing the one-time password) and works.
    ASSERT_TRUE(start(dataIni));
    ASSERT_TRUE(program->session()->connected()) << login().L_Causa->text().toStdString();
    EXPECT_TRUE(login().BB_Inicio->isEnabled());
    // Both screens are scripted before the login click, because they open inside that call. This
    // one fills in the new password twice and confirms it.
    screens.add<TF_InicioSenha>([](TF_InicioSenha& d) {
        d.EdSenha->setText(QStringLiteral("NOVA1"));
        d.EdConfirma->setText(QStringLiteral("NOVA1"));
        d.SB_ConfirmaClick();
        return 1;
    });
    bool menuOpened = false;
    screens.add<TF_Menu>([&](TF_Menu&) {
        menuOpened = true;
        return 0;
    });
    login().EditNome->setText(QStringLiteral("ADMIN"));
    login().EditSenha->setText(password);
    login().BB_InicioClick();
    EXPECT_TRUE(menuOpened);
    // Still only the box of the owner's start: neither the data role's start nor its login added
    // one.
    EXPECT_EQ(messages.count(), 1) << messages.lastText().toStdString();
    // The row is counted over the data role's own connection, which shows that the role can use
    // tables made by the owner.
    db::Connection& c = program->session()->connection();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM S_LogSenha")).toInt(), 1) << "the login was logged";

    // A schema behind the program: the data role is told what to do; the
    // migrate option refuses it and runs with the owner.
    roles.admin.exec(QStringLiteral("UPDATE %1.truck_version SET layouts = 'antes'").arg(roles.schema));
    ASSERT_TRUE(start(dataIni));
    // %1 stands for both numbers, as they are equal; only the layouts set the schema behind.
    expectNoConnection(QStringLiteral("(versão registrada %1 com outras tabelas; este programa usa a %1) ")
                           .arg(program->session()->schemaVersion()) + mustMigrate);
    // The data role is tried first, while the schema is still behind. The result is 1 for the
    // refusal and 0 for the owner's migration.
    EXPECT_EQ(migrateCommand(dataIni), 1);
    EXPECT_TRUE(log().contains(QStringLiteral("o usuário \"%1\" não pode alterar o esquema").arg(roles.data)));
    EXPECT_EQ(migrateCommand(ownerIni), 0);
    // The settings refused above now connect, as only the schema has changed.
    ASSERT_TRUE(start(dataIni));
    EXPECT_TRUE(program->session()->connected()) << login().L_Causa->text().toStdString();
}

} // namespace

/*
 * Builds and tears down the state of a working session and opens its database on demand. The
 * constructor gathers the layouts, makes the central module and hands the forms and data modules
 * small functions that find the current session when called. ensureConnected and migrate both go
 * through onConnection, which turns a database failure into one line and a closed connection. The
 * stores are made on first use, while the data modules exist only after createDataModules.
 */
#include "Session.h"

#include "company/U_Endereco.h"
#include "data/SessionLink.h"
#include "data/U_DM_Cad1.h"
#include "data/U_DM_Central.h"
#include "data/U_DM_Fin.h"
#include "data/U_DM_Geral.h"
#include "data/U_DM_Inv.h"
#include "data/U_DM_Relat.h"
#include "data/U_DM_Serv.h"
#include "data/U_DM_Truck.h"
#include "data/UpdateColumnsCheck.h"
#include "platform/db/Mark.h"
#include "platform/db/Migrator.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Form.h"
#include "session/Schema.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStandardPaths>
#include <utility>

namespace {
Session* g_current = nullptr;
}

Session::Session(const QString& settingsPath)
    : enderecoVars_(std::make_unique<EnderecoVars>()),
      endereco(*enderecoVars_),
      settings_(std::make_unique<QSettings>(settingsPath, QSettings::IniFormat)),
      catalog_(std::make_unique<db::Catalog>())
{
    // The layouts must be in the catalog before the connection receives its pointer below and
    // before a Migrator compares the database with them.
    declareSchema(*catalog_);
    // Only the first session makes itself current. A second one built while it lives stays in the
    // background until setCurrent names it.
    if (!g_current)
        g_current = this;
    central_ = std::make_unique<TDM_Central>();
    central_->Database1.setCatalog(catalog_.get());
    // The screens reach the translator and the user's language through the
    // current session.
    ui::formTranslator = []() -> i18n::Translator* { return g_current ? &g_current->translator() : nullptr; };
    ui::formLanguage = [] { return PegaIdioma(); };
    // The data modules reach the session through their link.
    data::SessionLink& link = data::link();
    // These functions capture nothing and call session() each time, so they follow setCurrent and
    // do not tie the link to this object.
    link.central = []() -> TDM_Central& { return session().central(); };
    link.catalog = []() -> const db::Catalog& { return session().catalog(); };
    link.message = [](const char* name, const QString& portuguese) {
        Session& s = session();
        // hasMsg is asked first because msg() would create the store. Before login, or for a name
        // without a label, the Portuguese text goes through the translator instead.
        if (s.hasMsg())
            if (const auto* label = s.msg().findChild<QLabel*>(QLatin1String(name)))
                return TF_Msg::caption(label);
        return Tr(portuguese);
    };
    link.languageCode = [] { return session().constantes().EdTraducao; };
    link.stamp = [] {
        // This must come before the fields are read: it refreshes HojeServidor and AgoraServidor,
        // so each stamp costs one query and carries the server's clock, not the workstation's.
        PegaDataServidor();
        const TF_Constantes& k = session().constantes();
        return db::MarkStamp{k.ENome, k.HojeServidor, k.AgoraServidor};
    };
}

Session::~Session()
{
    // Screens and modules go before the connection they use.
    relat_.reset(); inv_.reset(); truck_.reset(); serv_.reset(); geral_.reset(); fin_.reset(); cad1_.reset();
    msg_.reset();
    funcao_.reset();
    central_.reset();
    // Cleared last, so that session() still answers while the modules above are being destroyed.
    // If another session has been made current meanwhile, it stays so.
    if (g_current == this)
        g_current = nullptr;
}

Session* Session::current() { return g_current; }
void Session::setCurrent(Session* s) { g_current = s; }

Session& session()
{
    // A session must exist before this is called. The assertion checks that in debug builds only;
    // code that may run without one uses Session::current() and tests for null.
    Q_ASSERT(g_current);
    return *g_current;
}

QString Tr(const QString& portuguese)
{
    return session().translator().tr(portuguese);
}

const db::Catalog& Session::catalog() const { return *catalog_; }
db::Connection& Session::connection() { return central_->Database1; }
i18n::Translator& Session::translator() { return central_->IvT; }

namespace {

// One line for the login window, the terminal and the log.
QString startProblem(const db::ConnectionSettings& cs, const QString& error)
{
    // simplified() turns line breaks and runs of spaces into single spaces, which keeps the result
    // on one line. An empty password is skipped because replacing an empty string would insert the
    // asterisks between all the characters.
    QString why = error.simplified();
    if (!cs.password.isEmpty())
        why.replace(cs.password, QStringLiteral("***"));
    return cs.describe() + QStringLiteral(": ") + why;
}

// Runs `work` on the session's connection as the settings give it; a failure
// closes the connection and becomes one start-up problem line.
template <class Work>
void onConnection(db::Connection& c, const db::ConnectionSettings& cs, Work work)
{
    try {
        c.open(cs);
        work();
    } catch (const db::DbError& e) {
        // Closing also covers a failure inside work, after the open succeeded, so the next
        // ensureConnected starts from the beginning and does not go on with a half-checked
        // connection.
        c.close();
        throw db::DbError(startProblem(cs, e.message()));
    }
}

} // namespace

int Session::schemaVersion() const
{
    return catalog_->version();
}

void Session::ensureConnected()
{
    db::Connection& c = connection();
    // Both tests are needed: connected_ says that the schema check once passed, isOpen that the
    // connection has not been closed since, for example by a failed migrate().
    if (connected_ && c.isOpen()) {
        // One the server ended opens again, with the settings it had.
        c.reconnectIfLost();
        return;
    }
    const db::ConnectionSettings cs = db::ConnectionSettings::fromSettings(*settings_, sys::defaultDatabaseFile());
    onConnection(c, cs, [&] {
        db::Migrator m(c, *catalog_);
        if (m.state() == db::SchemaState::Behind) {
            if (!m.mayChangeSchema()) {
                // Tells three cases apart. With a program at 27, a recorded 0 means no version, 27
                // means the same number with different layouts, and 25 is simply reported as 25.
                const int recorded = m.recordedVersion();
                const QString which = recorded == 0 ? QStringLiteral("sem versão registrada")
                    : recorded == catalog_->version()   ? QStringLiteral("versão registrada %1 com outras tabelas").arg(recorded)
                                                        : QStringLiteral("versão registrada %1").arg(recorded);
                throw db::DbError(QStringLiteral("o esquema do banco está desatualizado (%1; este programa usa a %2) e o "
                                                 "usuário \"%3\" só pode ler e gravar dados. Um administrador deve iniciar "
                                                 "o programa uma vez com um usuário dono do esquema, ou executar "
                                                 "\"truck --migrate\" com esse usuário.")
                                      .arg(which).arg(catalog_->version()).arg(cs.user));
            }
            // The returns here leave only the lambda, so connected_ is still set after
            // onConnection.
            m.run();
            return;
        }
        // Reads the flag and clears it in one step, so skipCounterCheckOnce spares a single
        // connection and later ones align the counters again.
        if (std::exchange(countersAligned_, false))
            return;
        // Keys may have arrived from elsewhere since the last start; a role
        // without the right to move the counters still works, and says so.
        QString why;
        // A failure here is logged and not thrown, so the connection stays open and the session
        // starts.
        if (!c.tryWork([&] { m.alignCounters(); }, &why))
            sys::logProblem(startProblem(cs, QStringLiteral("os contadores de chave não foram conferidos: ") + why));
    });
    connected_ = true;
}

QStringList Session::migrate()
{
    db::Connection& c = connection();
    const db::ConnectionSettings cs = db::ConnectionSettings::fromSettings(*settings_, sys::defaultDatabaseFile());
    QStringList applied;
    onConnection(c, cs, [&] {
        db::Migrator m(c, *catalog_);
        // Unlike ensureConnected, this does not look at the schema's state first, so a user
        // without the right is refused even when nothing is behind. Thrown inside onConnection,
        // the refusal also closes the connection and gains the description of the database.
        if (!m.mayChangeSchema())
            throw db::DbError(QStringLiteral("o usuário \"%1\" não pode alterar o esquema; a migração precisa de um "
                                             "usuário dono do esquema.").arg(cs.user));
        applied = m.run();
    });
    connected_ = true;
    return applied;
}

std::vector<TDataModule*> Session::dataModules()
{
    // The pointers are null before createDataModules and are still owned by the session; a second
    // createDataModules leaves an earlier list dangling.
    return {cad1_.get(), fin_.get(), geral_.get(), serv_.get(), truck_.get(), inv_.get(), relat_.get()};
}

void checkUpdateColumns(Session& s)
{
    checkUpdateColumns(s.dataModules());
}

void Session::createDataModules()
{
    // relat_ must stay last, since hasDataModules tests it alone to say that all seven exist.
    cad1_ = std::make_unique<TDM_Cad1>();
    fin_ = std::make_unique<TDM_Fin>();
    geral_ = std::make_unique<TDM_Geral>();
    serv_ = std::make_unique<TDM_Serv>();
    truck_ = std::make_unique<TDM_Truck>();
    inv_ = std::make_unique<TDM_Inv>();
    relat_ = std::make_unique<TDM_Relat>();
}

TF_Constantes& Session::constantes()
{
    if (!constantes_)
        createConstantes();
    return *constantes_;
}

void Session::createConstantes()
{
    // Called again, this replaces the store: earlier references become invalid and the values
    // return to the defaults and the settings file.
    constantes_ = std::make_unique<TF_Constantes>(settings_.get());
}

TF_Funcao& Session::funcao()
{
    if (!funcao_)
        createFuncao();
    return *funcao_;
}

void Session::createFuncao()
{
    funcao_ = std::make_unique<TF_Funcao>();
}

TF_Msg& Session::msg()
{
    if (!msg_)
        createMsg();
    return *msg_;
}

void Session::createMsg()
{
    msg_ = std::make_unique<TF_Msg>();
}

QString Session::workFolder()
{
    return settings_->value(QStringLiteral("paths/work"),
                            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                                + QStringLiteral("/truck/Temp/Truck")).toString();
}

QString Session::regionalLocale()
{
    return settings_->value(QStringLiteral("regional/locale"), QStringLiteral("pt_BR")).toString();
}

void Session::Terminate()
{
    // The flag is set before quit(), which does nothing when no event loop is running yet and
    // otherwise returns to the caller. Code that goes on afterwards can ask terminated().
    terminated_ = true;
    QCoreApplication::quit();
}

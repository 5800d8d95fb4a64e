/*
 * Guards a document series with a lock kept in its NFParametro row. Claiming, releasing and moving
 * the number on are conditional UPDATEs, and where the outcome matters the count of rows written
 * tells whether the condition held. The order is prende, then ultimoNumero, then avanca with the
 * new number, or solta when none was used. Claims and releases commit their own unit; avanca
 * leaves the commit to its caller.
 */
#include "trucking/SerieCTRC.h"

#include "platform/db/Connection.h"
#include "platform/db/Errors.h"

using namespace Qt::StringLiterals;

namespace serie {

namespace {

bool postgres(db::Connection& c) { return c.engine() == db::Engine::PostgreSQL; }

// The holder recorded with a lock: this connection's server process.
QString processo(db::Connection& c) { return postgres(c) ? u"pg_backend_pid()"_s : u"NULL"_s; }

// The lock held through this very connection (SQLite keeps no process).
QString pelaConexao(db::Connection& c) { return postgres(c) ? u" AND NFP_LockPid = pg_backend_pid()"_s : QString(); }

} // namespace

bool prende(db::Connection& c, int codigo, const QString& usuario)
{
    db::Transaction unit(c);
    // The test for a free series sits in the UPDATE itself, not in a SELECT before it, so two
    // claims cannot both find it free. The claimant's name is not compared: a second claim by the
    // holder also fails while the lock stands.
    QString livre = u"(NFP_Lock IS NULL OR NFP_Lock = ''"_s;
    if (postgres(c)) {
        // The server's list of its processes is read once per transaction:
        // read it afresh, so a holder that has just gone counts as gone.
        c.scalar(u"SELECT pg_stat_clear_snapshot()"_s);
        // A lock with no pid does not count as abandoned; on PostgreSQL only libera clears it.
        livre += u" OR (NFP_LockPid IS NOT NULL AND NOT EXISTS "
                 "(SELECT 1 FROM pg_stat_activity a WHERE a.pid = NFParametro.NFP_LockPid))"_s;
    }
    livre += u')';
    const int linhas = c.exec(u"UPDATE NFParametro SET NFP_Lock = :ppUsu, NFP_LockPid = "_s + processo(c)
                                  + u" WHERE NFP_Codigo = :ppCod AND "_s + livre,
                              {{u"ppUsu"_s, usuario}, {u"ppCod"_s, codigo}});
    unit.commit();
    return linhas == 1;
}

QString detentor(db::Connection& c, int codigo)
{
    return c.scalar(u"SELECT NFP_Lock FROM NFParametro WHERE NFP_Codigo = :ppCod"_s, {{u"ppCod"_s, codigo}}).toString();
}

int ultimoNumero(db::Connection& c, int codigo)
{
    return c.scalar(u"SELECT NFP_NumNF FROM NFParametro WHERE NFP_Codigo = :ppCod"_s, {{u"ppCod"_s, codigo}}).toInt();
}

void solta(db::Connection& c, int codigo, const QString& usuario)
{
    db::Transaction unit(c);
    c.exec(u"UPDATE NFParametro SET NFP_Lock = NULL, NFP_LockPid = NULL "
           "WHERE NFP_Codigo = :ppCod AND NFP_Lock = :ppUsu"_s
               + pelaConexao(c),
           {{u"ppUsu"_s, usuario}, {u"ppCod"_s, codigo}});
    unit.commit();
}

bool libera(db::Connection& c, int codigo, const QString& detentor)
{
    db::Transaction unit(c);
    // If the lock has passed to another name since the user was told, no row matches and the
    // result is false.
    const int linhas = c.exec(u"UPDATE NFParametro SET NFP_Lock = NULL, NFP_LockPid = NULL "
                              "WHERE NFP_Codigo = :ppCod AND NFP_Lock = :ppUsu"_s,
                              {{u"ppUsu"_s, detentor}, {u"ppCod"_s, codigo}});
    unit.commit();
    return linhas == 1;
}

void soltaAoIniciar(db::Connection& c, const QString& usuario)
{
    if (postgres(c) || usuario.isEmpty())
        return;
    db::Transaction unit(c);
    c.exec(u"UPDATE NFParametro SET NFP_Lock = NULL, NFP_LockPid = NULL WHERE NFP_Lock = :ppUsu"_s,
           {{u"ppUsu"_s, usuario}});
    unit.commit();
}

void avanca(db::Connection& c, int codigo, int numero, const QString& usuario)
{
    // Number and lock change in one statement, so nobody sees the series free with the old number
    // still in it.
    const int linhas = c.exec(u"UPDATE NFParametro SET NFP_NumNF = :ppNum, NFP_Lock = NULL, NFP_LockPid = NULL "
                              "WHERE NFP_Codigo = :ppCod AND NFP_Lock = :ppUsu"_s
                                  + pelaConexao(c),
                              {{u"ppNum"_s, numero}, {u"ppUsu"_s, usuario}, {u"ppCod"_s, codigo}});
    if (linhas != 1)
        throw db::DbError(u"Update failed"_s);
}

} // namespace serie

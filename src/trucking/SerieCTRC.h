#pragma once
// The "CTRC" document series of a branch as the waybill numbering uses it:
// one row of NFParametro holding the last number issued and the name of the
// user numbering with it. Away from any screen, on any connection, so two
// workstations can be set against each other.
//
// A lock outlives a workstation that stops while holding it, so it is tied
// to something that ends with the holder: on PostgreSQL the holder's server
// process (its pid is kept with the lock, and a pid the server no longer
// runs frees the series for the next claim); on SQLite the holder's program,
// whose locks go when the same user starts it again (soltaAoIniciar).
#include <QString>

namespace db {
class Connection;
}

namespace serie {

// Claims series `codigo` for `usuario` with one statement that writes the
// lock only where it is empty or its holder's connection is gone, committed
// at once so every other workstation sees it. True when this call took it.
bool prende(db::Connection& c, int codigo, const QString& usuario);

// Who holds the series now; empty when it is free.
QString detentor(db::Connection& c, int codigo);

// The last number issued, as the server holds it now.
int ultimoNumero(db::Connection& c, int codigo);

// Frees the series while `usuario` holds it through this connection,
// committed at once.
void solta(db::Connection& c, int codigo, const QString& usuario);

// Frees the series while `detentor` (whoever the user was told holds it)
// still does, whatever connection took it: an administrator's release,
// committed at once. True when it was freed.
bool libera(db::Connection& c, int codigo, const QString& detentor);

// At the program's start, once `usuario` is logged in: on SQLite the series
// this user still holds are freed (a running program of the user holds none
// yet); on PostgreSQL nothing, the claim itself judges the holder's process.
void soltaAoIniciar(db::Connection& c, const QString& usuario);

// Inside the caller's unit: the last number becomes `numero` and the lock is
// cleared, only while `usuario` holds the series through this connection;
// any other outcome than one row written is the update error "Update failed".
void avanca(db::Connection& c, int codigo, int numero, const QString& usuario);

} // namespace serie

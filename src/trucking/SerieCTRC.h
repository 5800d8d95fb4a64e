#pragma once
// The "CTRC" document series of a branch as the waybill numbering uses it:
// one row of NFParametro holding the last number issued and the name of the
// user numbering with it. Away from any screen, on any connection, so two
// workstations can be set against each other.
#include <QString>

namespace db {
class Connection;
}

namespace serie {

// Claims series `codigo` for `usuario` with one statement that writes the
// lock only where it is still empty, committed at once so every other
// workstation sees it. True when this call took it.
bool prende(db::Connection& c, int codigo, const QString& usuario);

// Who holds the series now; empty when it is free.
QString detentor(db::Connection& c, int codigo);

// The last number issued, as the server holds it now.
int ultimoNumero(db::Connection& c, int codigo);

// Frees the series while `usuario` holds it, committed at once.
void solta(db::Connection& c, int codigo, const QString& usuario);

// Inside the caller's unit: the last number becomes `numero` and the lock is
// cleared, only while `usuario` holds the series; any other outcome than one
// row written is the update error "Update failed".
void avanca(db::Connection& c, int codigo, int numero, const QString& usuario);

} // namespace serie

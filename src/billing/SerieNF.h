#pragma once
// The Nota Fiscal series of a branch as the issuing screen works it through
// TDM_Fin.qyNFPar: opened by its key, claimed for the user, its next number
// reserved, then advanced at the save or released when the issuing ends
// without one. The claim is one conditional statement on the server, so of
// two workstations taking the series at once only one holds it; the advance
// and the release write only the number and the lock, and only while this
// user holds the series, so nothing read earlier is ever written back.
#include <QString>

namespace ui {
class MessageDlg;
}

namespace serienf {

// Opens TDM_Fin.qyNFPar on series `codigo` ("SELECT * from NFParametro"
// "where NFP_Codigo = :ppCod").
void AbreSerieNF(int codigo);

// The lock test and claim on the series AbreSerieNF opened, decided on the
// server: a free series, or one whose holder's connection is gone, is taken.
// A series held by anyone else alive (the user's own name included) shows,
// untranslated, "N.F. para " + `filial` + " esta sendo emitida", two line
// breaks, "por " + the holder; TDM_Fin.qyNFPar, qyNFGer and qyMostra are
// then closed and nothing is changed, unless the user holds right 1 and has
// the series released (LiberaSerie) and then claims it. A server error
// shows the data module's box and closes the series query. True when this
// user now holds the series: the query then shows its row as stored.
bool PrendeSerieNF(ui::MessageDlg& md, const QString& filial);

// Told that `detentor` holds series `codigo`, a user holding right 1 is
// asked "Confirma Liberar Série ?"; Yes frees the series while that holder
// still has it. True when it was freed; anyone else is asked nothing.
bool LiberaSerie(ui::MessageDlg& md, int codigo, const QString& detentor);

// The number of the Nota Fiscal being issued: the series' last number on the
// server (empty counts as 0) plus one.
int ReservaNumeroNF();

// Inside the caller's unit, with the header and lines of Nota Fiscal
// `numero`: the series' last number becomes `numero` and the lock is
// cleared, only while this user holds it through this connection (a holder
// taken over or released meanwhile no longer does); otherwise the update error
// "Update failed". The query is left as it was read; re-read it with
// AbreSerieNF after the unit commits.
void AvancaSerieNF(int numero);

// When the series query is open: clears the lock while this user holds it
// (nothing else is written), committed at once, and closes the query. A
// server error shows the data module's box; the query is closed anyway.
void SoltaSerieNF();

} // namespace serienf

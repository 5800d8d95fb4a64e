#pragma once
// What undoing or restoring a receipt writes on the charges it covered: the
// received marks of its slots on the process's charges row
// (TDM_Serv.qyAdicional) and of the open-ended lines carrying its code
// (S_AdicionalNew through TDM_Serv.qyAdcNew), and the cancellation of the
// receipt itself (TDM_Serv.qyRecibo). The receipt is always the current row
// of TDM_Serv.qyRecibo and the charges row the current row of
// TDM_Serv.qyAdicional, as the receipt list leaves them.

#include <QString>

namespace db {
class Connection;
}

// Whether receipt `codRecibo` went into a bank deposit: a BancoRecibo row of
// this program's kind "S" names it.
bool ReciboConsolidado(db::Connection& conn, int codRecibo);

// The slots the receipt covers (its local value is not 0) lose their local
// amount and received date and time on the charges row, each only while it
// still carries this receipt's marks (its local value, received the day it
// was issued); the rate stays. The cached charges row takes the row as
// stored.
void EstornaTaxasRecibo();

// The open-ended lines carrying the receipt's code lose the receipt and
// received columns; the rate stays. One statement.
void EstornaConceitosRecibo();

// Cancels the current receipt: the receipt's total 0 with the cancel stamp
// (the user and the server clock as PegaDataServidor last read it), written
// only while the receipt is not cancelled, then the slot marks and the line
// marks, in one unit, so a write the server refuses leaves the receipt and
// every mark as they were. A receipt cancelled meanwhile throws
// db::MarkRefused(`recusa`) with nothing written; one consolidated meanwhile,
// for a user without the right to cancel consolidated receipts, is refused
// with that right's message after the rollback (db::SilentAbort). The list's
// copy of the receipt takes the row as stored.
void CancelaRecibo(const QString& recusa);

// Puts the receipt's rate, local value and issuing stamp back on the slots it
// covers, as its issuing wrote them, where the slot is unreceived or still
// this receipt's; the open-ended lines are not touched. One unit.
void RegravaDatasPgto();

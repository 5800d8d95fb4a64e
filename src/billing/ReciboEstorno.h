#pragma once
// What undoing or restoring a receipt writes on the charges it covered: the
// received marks of its slots on the process's charges row
// (TDM_Serv.qyAdicional) and of the open-ended lines carrying its code
// (S_AdicionalNew through TDM_Serv.qyAdcNew), and the cancellation of the
// receipt itself (TDM_Serv.qyRecibo). The receipt is always the current row
// of TDM_Serv.qyRecibo and the charges row the current row of
// TDM_Serv.qyAdicional, as the receipt list leaves them.

namespace db {
class Connection;
}

// Whether receipt `codRecibo` went into a bank deposit: a BancoRecibo row of
// this program's kind "S" names it.
bool ReciboConsolidado(db::Connection& conn, int codRecibo);

// The slots the receipt covers (its local value is not 0) lose their local
// amount and received date and time on the charges row; the rate stays. One
// post.
void EstornaTaxasRecibo();

// The open-ended lines carrying the receipt's code lose the receipt and
// received columns; the rate stays. Each line posted; qyAdcNew closed after.
void EstornaConceitosRecibo();

// Cancels the current receipt: the slot marks, the line marks and the
// receipt's total 0 with the cancel stamp (the user and the server clock as
// PegaDataServidor last read it) in one unit, so a write the server refuses
// leaves the receipt and every mark as they were.
void CancelaRecibo();

// Puts the receipt's rate, local value and issuing stamp back on the slots it
// covers, as its issuing wrote them; the open-ended lines are not touched. One
// post.
void RegravaDatasPgto();

#pragma once
// The invoice data module: agent invoices issued and received, their lines,
// settlements with their means of payment, the copies of deleted invoices, and
// the general queries the invoice lists, reports and settlements write into.
#include "data/DataModule.h"

namespace db { class Catalog; }

class TDM_Inv : public TDataModule {
    Q_OBJECT
public:
    TDM_Inv();

    // The table layouts this module owns.
    static void declareLayouts(db::Catalog& catalog);

    // Invoices. The settlement and its cancellation own Inv_Codpgto and
    // Inv_PgtoNome: a modify leaves them out, an insert writes them.
    db::Query qyInvoice;
    db::UpdateSql upInvoice;
    db::DataSource DS_Invoice;
    QString ModoInvoice;

    // The sixteen lines of an issued invoice, one row per invoice; a zero
    // amount is stored as NULL.
    db::Query qyInvTot;
    db::UpdateSql upInvTot;
    db::DataSource DS_InvTot;
    QString ModoInvTot;

    // Settlements.
    db::Query qyInvPgto;
    db::UpdateSql upInvPgto;
    db::DataSource DS_InvPgto;
    QString ModoInvPgto;

    // The means of payment of a settlement.
    db::Query qyInvMPg;
    db::UpdateSql upInvMPg;
    db::DataSource DS_InvMPg;
    QString ModoInvMPg;

    // Copies of deleted invoices.
    db::Query qyInvDel;
    db::UpdateSql upInvDel;
    db::DataSource DS_InvDel;
    QString ModoInvDel;

    // Details of received invoices; no screen reads or writes them.
    db::Query qyInvReDet;
    db::UpdateSql upInvReDet;
    db::DataSource DS_InvReDet;
    QString ModoInvReDet;

    // Read-only lists whose statements the screens write: the invoices of one
    // master or process, and the report and settlement lists.
    db::Query qyMostra;
    db::DataSource DS_Mostra;
    db::Query qyInvRelat;
    db::DataSource DS_InvRelat;
    // Scratch query with cached updates and no statement.
    db::Query qyBusca;

    // Writes the copy of the invoice current in `invoice` (a query over
    // S_Invoice) into S_InvoiceDelete through qyInvDel, stamped with the
    // logged-in user and the server's date and time. The caller runs the copy
    // and the invoice's delete in one unit.
    void CopiaInvoiceApagada(db::Query& invoice);

    // The financial agent of agent `codigo` (its Ag_AgMasterCod), 0 when none.
    int AgenteFinanceiro(int codigo);
    // Fills the agent columns of qyInvoice's current row from agent `codigo`;
    // the two name columns crosswise (the documents address the agent by its
    // full name). An unknown agent changes nothing; false then.
    bool PoeAgenteInvoice(int codigo);
};

// The close date of the result sheet an agent invoice hangs on: its master's
// (S_CostSheet) when `master` is above 0, else its process's (S_Cost_Serv);
// a null date while that sheet is open or there is none.
QDate FechamentoFolhaInvoice(int master, int processo);

// Whether agent invoice `codigo` is settled as the database holds it: a
// settlement points at it, or its payment name reads "Liquidada Total"
// (another program may store the name alone).
bool InvoiceLiquidada(db::Connection& c, int codigo);

// Deletes agent invoice `codigo` on `c`, inside the caller's unit, only while
// it is unsettled and the result sheet it hangs on is not closed, both read
// where the row goes: a settlement or a close that came after the screen
// read them keeps the invoice. Otherwise db::MarkRefused(`recusa`) and the
// caller's unit rolls back.
void ApagaInvoiceAberta(db::Connection& c, int codigo, const QString& recusa);

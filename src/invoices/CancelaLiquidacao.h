#pragma once
// Taking one invoice out of its settlement: the invoice open again, its share
// of the settlement's bank movement moved back, and the settlement row gone
// with its last invoice, all in one unit behind a lock on the settlement row.
#include <QString>

namespace db { class Connection; }

namespace liquidacao {

struct Cancelamento {
    int pagamento = 0; // Ipg_Codigo
    int invoice = 0;   // Inv_Codigo
    QString usuario;   // who cancels: the reversal's stamp
};

struct Desfecho {
    bool ok = false;
    int restantes = 0;      // invoices still in the settlement
    int estorno = 0;        // Cc_Codigo of the reversal; 0 when none was due
    double valorEstorno = 0; // what the reversal moved the balance by
    QString mensagem;       // why nothing changed
};

// What the balance moves by to give back `parte`, the signed amount a
// settlement moved it by for one invoice (its total times the rate): the
// opposite, rounded to cents, halves to even.
double valorEstorno(double parte);

// Runs the cancellation on `c` in one unit (joining one open there). Any
// failure, or an invoice no longer in this settlement, rolls everything
// back: `ok` false and `mensagem` says to redo. Database errors other than
// the refusal go on to the caller.
Desfecho CancelaInvoice(db::Connection& c, const Cancelamento& p);

} // namespace liquidacao

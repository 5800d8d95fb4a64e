#pragma once
// A movement on a bank account and the balance change that goes with it.
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace db { class Connection; class Query; }

namespace banco {

// What the entry dialog writes from its fields: the amount ("PG": the shown
// two-decimal amount `mostrado`, its dots grouping thousands, negated;
// otherwise `valor` as given) rounded to cents, halves to even; the
// movement "C" above zero, otherwise "D" with the absolute amount. None when
// the amount it takes is no number.
struct Lancamento {
    double valor = 0;  // signed: what the balance moves by
    QString debCre;    // "C" or "D"
    double absoluto = 0; // Cc_Valor
};
std::optional<Lancamento> lancamento(const QString& dta, const QString& valor, const QString& mostrado);

// One movement to write, its amount signed.
struct Movimento {
    int banco = 0;
    QDate data;
    QString cheque;     // Cc_DiaHora
    QString historico;
    QString favorecido; // Cc_CompFavorecido
    QString ref1, ref2, ref3;
    QString consolidar; // Cc_Consolidar: the consolidation number that booked it
    double valor = 0;
};

// A movement a bank dialog wrote, handed back to its caller: the movement as
// the dialog handed it to GravaMovimento, its key and the account it went to
// as the account list showed it.
struct Lancado {
    Movimento movimento;
    int codigo = 0; // Cc_Codigo
    QString nome;    // Bc_Nome
    QString agencia; // Bc_Agencia
    QString conta;   // Bc_Conta
};

// Writes `m` through TDM_Fin.qyCcBco and moves the account's balance by the
// same amount rounded to cents, in one unit (joining the caller's when one
// is open): a failure leaves neither. TDM_Fin.qyCcBco stays on the movement
// written. The movement's key.
int GravaMovimento(const Movimento& m);

// Who writes a movement and when, as its stamp records it.
struct Carimbo {
    QString usuario;
    QDate hoje;
    QDateTime agora;
};

// The same on connection `c`, with a query and key of its own, for a routine
// that runs on a connection it is handed (a second workstation's, in the
// tests). Joins the unit open on `c`. The movement's key.
int GravaMovimento(db::Connection& c, const Movimento& m, const Carimbo& carimbo);

} // namespace banco

// Moves account `banco`'s balance by `valor` on the session's connection, in
// one unit (joining the caller's): one statement that adds on the server, so
// two workstations posting at once both count.
void AtualizaSaldoBanco(int banco, double valor);

#pragma once
// The database side of a billing notice: the currency prerequisites, the
// class rate, the client's city, the free advances of a process and storing
// a calculated notice with its lines and advances in one unit.
#include "billing/CalculoCobranca.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace cobranca {

// The local currency's code into `*codigo`; "" or the message to show:
// "Necessário Moeda Nacional - <country>".
QString PegaMoedaLocal(db::Connection& conn, int* codigo);
// The dollar's code; "" or "Necessário Moeda US$".
QString PegaMoedaDolar(db::Connection& conn, int* codigo);

// An original-currency notice abroad is in one currency, the dollar, the
// euro or the local one. `moedasSlots` are the currencies of the ticked
// slots in order, `moedasLinhas` those of the chosen lines. Returns the
// messages to show, one box each; none when the notice may be stored.
QStringList ConfereMoedaOriginal(db::Connection& conn, const QList<int>& moedasSlots, const QList<int>& moedasLinhas);

// The fourteen slots of the charges row `codAdicional` as the database holds
// them now (after the rate change), those of `marcados` ticked.
Slots LeSlots(db::Connection& conn, int codAdicional, const std::array<bool, slot::Count + 1>& marcados);

// The value-added tax rate of a charge class (To_Imp1; 0 when none).
double AliquotaClasse(db::Connection& conn, int classe);
// Cl_Cidade of a client.
QString CidadeCliente(db::Connection& conn, int cliente);

// The free advances of a process (not consumed by a notice): their keys and
// local amounts, and their sum.
struct Saldo {
    std::vector<Escolha::Adiantamento> adiantamentos;
    double total = 0;
};
Saldo SaldoAdiantamento(db::Connection& conn, int codServico);

// What storing a notice gave.
struct Gravacao {
    bool ok = false;
    int codigo = 0;   // Cob_Codigo
    QString numero;   // Cob_Numero
    QString mensagem; // on a failure: "Problema na atualização." / "Necessário
                      // Refazer."
};

// Stores the notice in one unit: the process row is held while the notice's
// ordinal is counted, the slots it bills are checked to be on no live notice
// and not received, its lines and its advances to be still free; the row is
// inserted with its key, the lines marked and the advances linked. Any
// conflict or failure rolls everything back.
Gravacao GravaCobranca(db::Connection& conn, const Nota& nota);

// A cancelled notice's advances become free again (each stamped).
void LiberaAdiantamentos(db::Connection& conn, int codCobra);

// A notice as the database holds it now: the guards of its Nota Fiscal and
// of its cancellation are decided from this, inside the writing unit, never
// from a list read when the screen opened.
struct EstadoAviso {
    bool existe = false;
    bool cancelado = false;   // Cob_Status "CANCELADO"
    bool notaFiscal = false;  // a Nota Fiscal not cancelled is issued for it
    bool recebido = false;    // a slot it bills, or one of its lines, received
};
EstadoAviso LeEstadoAviso(db::Connection& conn, int codCobra);

// Holds the process row to the end of the caller's unit, so that a notice,
// a receipt or the delete of the process of another workstation waits here
// and then reads what this one wrote. False when the process is gone.
bool TravaProcesso(db::Connection& conn, int codServico);

// Holds the notice row to the end of the caller's unit, so that a second
// workstation issuing its Nota Fiscal or cancelling it waits here and then
// reads what this one wrote.
void TravaAviso(db::Connection& conn, int codCobra);

// The cancellation of a notice in the caller's unit: the status written by
// one conditional statement (not yet cancelled, no live Nota Fiscal, nothing
// received; stamped), then its advances and lines freed. Throws
// db::MarkRefused ("Update failed") when the notice no longer may go; the
// caller reads LeEstadoAviso for the refusal to show.
void CancelaAviso(db::Connection& conn, int codCobra);

} // namespace cobranca

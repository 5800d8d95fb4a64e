#pragma once
// The reads both P/L details make the same way: a statement read row by row,
// the 14 money slots of a row, the agent invoices with their settlement and
// the Nota Fiscal figures, each for a master or a process by the column
// named.
#include "results/CalculoPL.h"

#include <QStringList>

#include <functional>

namespace db {
class Connection;
class Query;
} // namespace db

namespace pl {

// Opened on `c` with :pp1 bound to `codigo` when the text has it, read row by
// row with `linha`, closed.
void le(db::Connection& c, const QStringList& sql, int codigo, const std::function<void(db::Query&)>& linha);

// "SELECT", the slot columns for n = 1 .. 14 (each column a pattern with %1),
// the closing columns.
QStringList slots14(const QStringList& colunas, const QString& fim);

// The 14 slots of one row by its prefix: value, paid local value, currency,
// side.
void poeSlots(db::Query& q, const QString& prefixo, std::vector<Linha>& linhas);

// The invoices whose `coluna` (Inv_CodMaster or Inv_CodHouse) is `codigo`,
// joined with their settlement.
void leInvoices(db::Connection& c, const QString& coluna, int codigo, std::vector<Invoice>& invoices);
// The same invoices for a batch's keys (":lista") in `coluna`, by key then
// invoice, the key read last; `invoiceLida` takes one of its rows.
QStringList sqlInvoicesDoLote(const QString& coluna);
Invoice invoiceLida(db::Query& q);

// The Nota Fiscal payments, latest emission date and balance of the notices whose
// process matches `condicao` (Sv_CodMaster or Sv_Codigo) = `codigo`: two
// statements.
void leNotaFiscal(db::Connection& c, const QString& condicao, int codigo, NotaFiscal& nf);
// The same two statements for the rows `onde` picks, the column `chave` read
// last when given and `fim` closing them (a batch groups by its key), and
// what each of their rows sets.
QStringList sqlRecebidoNF(const QString& onde, const QString& chave = {}, const QString& fim = {});
QStringList sqlSaldoNF(const QString& onde, const QString& chave = {}, const QString& fim = {});
void poeRecebidoNF(db::Query& q, NotaFiscal& nf);
void poeSaldoNF(db::Query& q, NotaFiscal& nf);

// A batch's statements over ":lista" in `chave`, its column read last and
// its rows in the key's then the table's own order: the 14 slots of
// `prefixo` as value, paid local value, currency, side (poeSlotsEmOrdem from
// column 0; the key is column kChaveDosSlots); the open-ended rows as value,
// `pago`, currency, side (linhaLida).
constexpr int kChaveDosSlots = 56;
QStringList sqlSlotsDoLote(const QString& tabela, const QString& prefixo, const QString& chave);
QStringList sqlNovasDoLote(const QString& tabela, const QString& prefixo, const QString& pago, const QString& chave);
Linha linhaLida(db::Query& q);

// The 14 slots of a row read by position from column `primeira` on, each as
// value, paid local value, currency, side; those of no value left out.
void poeSlotsEmOrdem(db::Query& q, int primeira, std::vector<Linha>& linhas);

// The latest daily rate of every registered currency (one unit in local
// currency): the newest rate header of each currency and its first rate
// there. One statement, whatever the master.
void leTaxaDia(db::Connection& c, QHash<int, double>& taxaDia);

} // namespace pl

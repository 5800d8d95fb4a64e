#pragma once
// Consolidation of receipts against bank deposits: the receipts waiting for
// it (the session's tmp_RecBco), the deposits of one consolidation (the
// session's tmp_Deposito), the comparison of both totals, and the
// consolidation itself as one unit.
#include "platform/db/Mark.h"
#include "platform/db/Sql.h"
#include "platform/text/Format.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace db { class TableLayout; }

namespace consolida {

const db::TableLayout& LayoutRecBco();
const db::TableLayout& LayoutDeposito();

// "Tipo 2:": at the counter, by deposit into the account, or both.
enum class Recebimento { Balcao, DepCC, Ambos };

struct Totais {
    int qte = 0;
    double total = 0;
};

// Drops and builds tmp_RecBco from the receipts paid from `de` to `ate` of
// the kind asked for, with a non-zero total and never consolidated under
// kind "S", in one statement on the server. The count and sum found.
Totais MontaRecBco(const QDate& de, const QDate& ate, Recebimento tipo);
// The one statement that fills tmp_RecBco, its values put into `valores`.
QString InsereRecBcoSql(const QDate& de, const QDate& ate, Recebimento tipo, db::ParamList& valores);
// The count and sum of what tmp_RecBco holds now.
Totais SomaRecBco();
// The list of tmp_RecBco in the order of "Ordenar:" (0 "Recibo", 1 "Valor",
// 2 "Conhec.", 3 "Tipo"; anything else the first).
QStringList ListaRecBco(int ordem);

// A receipt chosen in the list, as tmp_RecBco holds it.
struct Recibo {
    int codigo = 0;
    QString numero;
    double valor = 0;
    QString tipo;
    QString house;
    int codHouse = 0;
};

// A deposit of the consolidation; `ctaCor` is the unidentified movement it
// was picked from, 0 for a typed one.
struct Deposito {
    int linha = 0;
    int banco = 0;
    QDate data;
    double valor = 0;
    int ctaCor = 0;
};

// Empties the deposits (drops and creates tmp_Deposito).
void CriaDeposito();
// The deposits in their shown order (date, then amount).
std::vector<Deposito> LeDepositos();
// Adds one with the next line number; the line given.
int IncluiDeposito(int banco, const QDate& data, double valor, int ctaCor = 0);
bool DepositoJaLancado(int ctaCor);
void RemoveDeposito(int linha);

// An amount typed for a deposit, read as every amount box reads it
// (text::readTypedAmount, two decimals at most); none when it is refused
// (`recusa`, when given, says why: Amount for a zero) or is 0,00.
std::optional<double> ValorDeposito(const QString& texto, text::AmountTyped* recusa = nullptr);

// The sums as the panels show them ("###,##0.00").
QString DuasCasas(double v);
// Both totals agree when they show the same text with two decimals.
bool TotaisConferem(double recibos, double depositos);
// Receipts minus deposits, rounded to cents, halves to even.
double Diferenca(double recibos, double depositos);
double SomaRecibos(const std::vector<Recibo>& r);
double SomaDepositos(const std::vector<Deposito>& d);

// "25/00042 Serv": the year's two digits, the sequence padded to five.
QString NumeroConsolidacao(const QString& ano, qint64 seq);

// The mark that takes a receipt for a consolidation (db::holdMark): the row
// held only while it is as listed (not cancelled, the listed total in cents,
// not consolidated yet); nothing of it is written.
db::Mark MarcaTomaRecibo(const Recibo& r);
// Only the receipt's values of that mark, whose condition is the same for
// every receipt: what a unit taking many binds to the statement it compiled
// once.
db::ParamList ValoresTomaRecibo(const Recibo& r);

// Consolidates `recibos` against `depositos` on account `banco` in one unit:
// each receipt taken only while it is as listed (not cancelled, the listed
// total, not consolidated yet; else db::MarkRefused in the receipt's words),
// the number drawn, one BancoRecibo row per receipt, the picked deposits
// re-marked only where still unidentified, the typed ones booked as credits
// that raise the balance on the server. Any failure rolls all of it back
// (the number included) and is thrown. The number given.
QString Consolida(int banco, const std::vector<Recibo>& recibos, const std::vector<Deposito>& depositos);
// Takes the consolidated receipts out of tmp_RecBco.
void TiraConsolidados(const std::vector<Recibo>& recibos);

} // namespace consolida

#pragma once
// The money rules of a receipt, free of any screen: what was received, the
// rounding difference and the total; the amount in words by installation
// country; the received marks a saved receipt leaves on the charges and on
// the notice's open-ended lines, written only where still unreceived; and the
// proposed PDF file names.
#include "platform/text/Extenso.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <vector>

namespace db {
class Connection;
class Query;
} // namespace db

namespace recibo {

// Rounded to cents, halves to the even cent (10.125 -> 10.12, 10.375 -> 10.38).
double r2(double v);

// What the advances and the withholdings take from the billed value. The
// withholdings are stored negative, so they count with their sign: a positive
// tax (an I.C.M.S. added to the notice) adds to what the client pays instead
// of being taken for a deduction. Held in Rc_Retencao.
double Retencao(double adianta, double imposto);

struct Calculo {
    double recebido = 0;  // Rc_VlRecibo
    double arredonda = 0; // Rc_Arredonda
    double total = 0;     // Rc_VlTotal
    double retencao = 0;  // Rc_Retencao
};

// From the partial value P, the advances A, the withholdings I (as stored)
// and what came in by cheque and in cash: R = r2(cheque + cash), N =
// Retencao(r2(A), r2(I)), D = r2(P) - R - N, rounding -D, total r2(P) - D - N
// (which is R). A rounding of -0 is 0.
Calculo Calcula(double parcial, double adianta, double imposto, double cheque, double dinheiro);

// The words of abs(total) by the installation country: pesos for
// "Argentina" and "Chile", reais anywhere else.
text::Extenso Componente(const QString& pais);
QString PorExtenso(double total, const QString& pais);

// The proposed file of a receipt: "Rec_Expo_" + the number when it has one,
// else "Rec_House_" + the process reference, + ".pdf". Blanks, commas,
// hyphens, full stops and slashes go, and so does anything else that could
// name another folder or is not allowed in a file name.
QString NomeArquivo(const QString& numero, const QString& referencia);

// An open-ended line of a notice, as the receipt lists, prints and marks it.
struct LinhaAberta {
    int codigo = 0;
    QString nome;
    double valor = 0;
    int moeda = 0;
    double taxa = 0;   // Adn_PgTaxa, set by the notice
    double pgReal = 0; // received local value (0 while unreceived)
    QDate pgData;      // the day it was received; invalid while unreceived
    double real() const { return r2(valor * taxa); }
};
// The open-ended lines of notice `codCobra`, in the order of their keys.
std::vector<LinhaAberta> LinhasDaCobranca(db::Connection& c, int codCobra);

// One covered slot of a receipt.
struct SlotRecebido {
    int n = 0;
    double taxa = 0;
    double real = 0;
};

// The received marks of a saved receipt.
struct Baixa {
    int codAdicional = 0; // the process's S_Adicional row
    int codCobra = 0;     // the notice whose open-ended lines the receipt takes
    int codRecibo = 0;
    QString nrRecibo;
    int moedaLocal = 0;   // Rc_TotalMD
    QString usuario;      // who issues it: with hoje and agora, the rows' stamp
    QDate hoje;
    QDateTime agora;
    std::vector<SlotRecebido> cobertos;
};

// Writes the marks on the covered slots (date, time, rate, local value) and
// on every open-ended line of the notice (the receipt's code and number, the
// value times the rate to cents, the local currency, date and time), each
// only where it is still unreceived, and stamps every row it marks. Answers false, having written what it
// could, when any of them was received meanwhile: the caller's unit must then
// roll back. Runs inside the caller's unit.
bool BaixaRecebidos(db::Connection& c, const Baixa& b);

// A receipt is cancelled when its cancel stamp (Rc_CancUsu) is set. A
// receipt the user confirmed with a total of 0 carries Rc_ValorZero and is a
// live receipt like any other; a total of 0 without either is how older rows
// recorded a cancellation, and they keep reading as cancelled.
// The condition over S_Recibo's columns, for a WHERE clause:
QString CanceladoSql();
// The same for the current row of a query holding those columns.
bool Cancelado(db::Query& rc);

// How a receipt was paid, for the lists that filter by it: into the bank
// account (Rc_DepCC true) or at the counter, which a receipt whose flag was
// never set was too. `parametro` names the boolean true bound beside it.
QString DepositoSql(const QString& parametro);
QString BalcaoSql(const QString& parametro);

// After a mark written beside it (stamp included), a query of this session
// holding row `codigo` of `tabela` takes the row as the table now holds it,
// so its own next save is not refused as stale. Nothing when the query is
// closed or does not hold the row.
void TomaLinhaGravada(db::Query& q, const QString& tabela, const QString& chave, int codigo);

} // namespace recibo

#pragma once
// The payment of a client commission slot, without screens: the checks of
// "Calcular" and the value paid in local currency.
#include <QDate>
#include <QString>

namespace comissao {

// What the payment form holds between "Calcular" and "Efetuar Pagamento".
struct Pagamento {
    double taxa = 0;
    double valor = 0; // local currency, rounded to cents once: stored and posted alike
    QDate data;
};

// The first failed check's message, in this order: slot already paid, status
// not "APROVADO", date text not a date, rate text not a number (decimal
// comma), date after the server's today. Empty when the payment may go on;
// then `saida` holds the rate and date read.
QString ValidaPagamento(const QDate& pago, const QString& status, const QString& data, const QString& taxa,
                        const QDate& hoje, Pagamento* saida);

// value x rate, rounded to cents.
double CalculaComissao(double valorOri, double taxa);

} // namespace comissao

#pragma once
// What has really been paid and received for a trucking master, in local
// currency, beside what is still open: the master's and its houses' costs,
// its houses' charges, its agent invoices and its houses' client
// commissions. Only the lines the master's own side settles count (COLLECT on
// an import master, PREPAID on an export or national one). No database and
// no screen: the P/L detail and the period report read the rows, call
// calcula() and show or keep the totals.
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace pl {

// One cost or charge line: its value in its own currency, the local value
// paid or received (0 while open), the currency code and the side as stored.
struct Linha {
    double valor = 0;
    double pago = 0;
    int moeda = 0;
    QString lado;
};

// One agent invoice of the master with its settlement, if any.
struct Invoice {
    double total = 0;
    int moeda = 0;
    QString numero;
    QDate pagamento;       // Ipg_DtPagamento; empty while unsettled
    double taxaPagamento = 0; // Ipg_TaxaMoeda
};

// One client commission slot.
struct Comissao {
    double valor = 0;
    int moeda = 0;
    double pago = 0;
    QDate pagamento;
};

// The Nota Fiscal figures of the master's houses: the payments received, the
// date of the latest and the balance still due.
struct NotaFiscal {
    double recebido = 0;
    QDate emissao;
    double saldo = 0;
};

struct Entrada {
    QString expImp;     // "imp", "exp" or "nac", compared exactly
    int moedaLocal = 0; // 0 when none is registered
    int moedaDolar = 0;
    std::vector<Linha> master; // master slots and rows, then the houses' costs
    std::vector<Linha> houses; // the houses' charge slots and rows
    int qtdeHouses = 0;
    std::vector<Invoice> invoices;
    std::vector<Comissao> comissoes;
    // The latest daily rate of each currency (one unit in local currency);
    // a currency without one values at 0.
    QHash<int, double> taxaDia;
    bool notaFiscal = false; // the installation takes receipts from the Nota Fiscal payments
    NotaFiscal nf;
};

// The figures a master's and a process's P/L have alike.
struct TotaisComuns {
    double MasOriLoc = 0, MasOriUsd = 0, MasOriOutras = 0;
    double MasAbeLoc = 0, MasAbeUsd = 0, MasAbeOutras = 0;
    double MasPago = 0;
    double HouOriLoc = 0, HouOriUsd = 0, HouOriOutras = 0;
    double HouAbeLoc = 0, HouAbeUsd = 0, HouAbeOutras = 0;
    double HouRecebido = 0;
    double InvOriUsd = 0, InvOriOutras = 0, InvAbeUsd = 0, InvAbeOutras = 0;
    double InvLiquidada = 0;
    double Resultado = 0;
    QString Situacao; // "Parcial" or empty
};

struct TotaisPL : TotaisComuns {
    double ComOriLoc = 0, ComOriUsd = 0, ComOriOutras = 0;
    double ComAbeLoc = 0, ComAbeUsd = 0, ComAbeOutras = 0;
    double ComPaga = 0;
    double AbertoTaxaDia = 0;
    int QtdeHouses = 0;
    int QtdeInvoices = 0;
};

struct Resposta {
    TotaisPL totais;
    // The lines of the invoices without payment rate and of the Nota Fiscal
    // balance, in that order.
    QStringList memo;
};

// Translates one fixed word or phrase; the screen passes the dictionary.
using Traduz = std::function<QString(const QString&)>;

// The whole calculation; amounts are added unrounded.
Resposta calcula(const Entrada& e, const Traduz& tr = {});

// The lines the screen adds after the calculation's own, one per group with
// an open amount: master, house, invoice, commission.
QStringList linhasEmAberto(const TotaisPL& t, const Traduz& tr = {});
// The same without the commissions, which a process's P/L does not have.
QStringList linhasEmAberto(const TotaisComuns& t, const Traduz& tr = {});

// The three amounts of a group (original or open, of the costs, the charges
// or the commissions), chosen by a line's currency.
struct Grupo {
    double& loc;
    double& usd;
    double& outras;
    double& de(int moeda, int moedaLocal, int moedaDolar) const
    {
        if (moeda == moedaLocal)
            return loc;
        if (moeda == moedaDolar)
            return usd;
        return outras;
    }
};

// The agent invoices: the original by dollar or any other currency; an
// unsettled one open and "Parcial", one dated without a payment rate an
// error line in `memo` and "Parcial" without entering the open amounts; a
// dated one with a rate settled at rate times total. `aberta` is told of
// every invoice left unsettled.
void somaInvoices(const std::vector<Invoice>& invoices, int moedaDolar, TotaisComuns& t, QStringList& memo,
                  const Traduz& tr, const std::function<void(const Invoice&)>& aberta = {});

// The Nota Fiscal step: from a Nota Fiscal of 2020 on what was received is the
// Nota Fiscal payments; a balance still due adds its memo line.
void recebimentoNotaFiscal(const NotaFiscal& nf, double& recebido, QStringList& memo);

// The result is shown blue from zero up and red below, judged on its cents.
bool resultadoAzul(double resultado);

} // namespace pl

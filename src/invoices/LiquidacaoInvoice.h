#pragma once
// Settling agent invoices in full: the search for the open invoices, the
// rules of choosing them, the forecast and the local amount, and the writing
// of one settlement. The screens TF_InvoicePgtoPre, TF_InvoicePgtoProcura and
// TF_InvoicePgtoEfetuaT gather what the user chose and call these.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

namespace db {
class Query;
class TableLayout;
} // namespace db

namespace liquidacao {

// The lines of a status item and their values, shared by the settlement's
// search and the invoice report. An approved invoice may carry no status
// at all (NULL or empty) or the profit mark; issued invoices are stored
// "STANDY BY", received ones "STAND BY".
struct LinhasStatus {
    QStringList sql;
    std::vector<std::pair<QString, QVariant>> valores;
};
LinhasStatus StatusAprovado();
LinhasStatus StatusStandBy();

// The filter of the search, as the filter screen's groups give it (item
// indexes of its radio groups).
enum class FiltroPgto { Numero = 0, Periodo = 1, AgenteFinanceiro = 2, RefMaster = 3 };

struct PesquisaPgto {
    FiltroPgto filtro = FiltroPgto::Periodo;
    QString valor;     // the typed number or reference (a prefix)
    QDate inicio, fim; // the period (Periodo, AgenteFinanceiro)
    int agente = 0;    // the financial agent (AgenteFinanceiro)
    int nota = 0;      // "Ambos", "Debito", "Credito"
    int status = 0;    // "Todos", "Aprovado", "Reprovado", "Stand By", "Bacen"
    int tipoA = 0;     // "Todos", "Expo", "Impo", "Agente"
    int tipoB = 0;     // "Ambos", "Truck", "Serviço"
    int tipoC = 0;     // "Ambos", "Emitida", "Recebida"
    int ordem = 1;     // "Invoice", "Data Invoice", "Ref Master", "Agente"
};

// Writes the statement of the open invoices `p` asks for into `q` (closed
// first) and binds its values; every line is fixed, every value bound. The
// number and reference filters ignore the dates; no branch restricts it.
void MontaPesquisaPgto(db::Query& q, const PesquisaPgto& p);

// One row of the list as the choice reads it.
struct LinhaPgto {
    int codigo = 0;
    QString tipoRecEmi; // "Emitida" or "Recebida"
    QString status;     // Inv_StatusTipo
    QString sigla;      // Mo_Sigla
};

// Why the row cannot join the choice, in the order the rules are tried; the
// empty text when it can. `moedaFixa` is the currency code of the choice,
// "Md" while none is fixed; `escolhidos` the keys chosen, as text.
QString RecusaEscolhaPgto(const LinhaPgto& linha, const QString& moedaFixa, const QStringList& escolhidos);

// The forecast of the choice: the totals added with their signs, in order.
double PrevisaoPgto(const std::vector<double>& totais);

// The local-currency amount of a settlement: the signed total times the rate,
// unrounded (the bank entry rounds the movement it writes to cents).
double ValorLocalPgto(double total, double taxa);

// The session's list of means of payment of the settlement form (tmp_InvMeioPg).
const db::TableLayout& LayoutInvMeioPg();

// An invoice as the choice listed it: what the settlement pays it for.
struct InvoiceListada {
    int codigo = 0;
    double total = 0;   // Inv_InvoiceTot, signed
    int moeda = 0;      // Inv_Moeda
    QString debCre;     // Inv_DebCre
    QString tipoRecEmi; // "Emitida" or "Recebida"
};

// One settlement to write.
struct LiquidacaoPgto {
    QDate data;
    QString obs;
    double valor = 0; // signed total, in the invoices' currency
    double taxa = 0;
    int moeda = 0;    // Mo_Codigo
    int codCtaCor = 0; // the bank movement posted with it; 0 abroad
    std::vector<InvoiceListada> invoices;
};

// The refusal of a settlement, or of its cancellation, that found its
// invoices changed since they were read: the user is told to do it again.
QString MensagemRefazer();

// Writes the payment row (stamped), marks every invoice "Liquidada Total"
// with its key and copies the rows of tmp_InvMeioPg, in one unit (joining
// the caller's). Each invoice is marked only while it is still as listed:
// open, of the listed total, currency, note kind and origin, and a received
// one still approved; anything else throws db::MarkRefused (MensagemRefazer)
// and the unit rolls back. The key of the payment row.
int GravaLiquidacaoPgto(const LiquidacaoPgto& l);

} // namespace liquidacao

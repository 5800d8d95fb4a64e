/*
 * Builds and runs the SQL behind the P/L figures, in two styles. For a single code, le() runs a
 * statement bound to :pp1 and its callback picks fields by name. For a batch, the sql... functions
 * only return text over :lista, and the caller runs it and hands each row to a reader such as
 * linhaLida() or poeSlotsEmOrdem(). Those readers go by column position, so a statement's column
 * order and its reader must change together.
 */
#include "results/LeituraPL.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

using namespace Qt::StringLiterals;

namespace pl {

namespace {

// A MAX of a date column comes back as the engine keeps it.
QDate comoData(db::Query& q, const QString& campo)
{
    const QDate d = q.fieldByName(campo).asDate();
    if (d.isValid())
        return d;
    // The text may carry a time after the date; its first ten characters, yyyy-MM-dd, are what the
    // ISO parse needs. Text in another form gives an invalid QDate.
    return QDate::fromString(q.fieldByName(campo).asString().left(10), Qt::ISODate);
}

} // namespace

void le(db::Connection& c, const QStringList& sql, int codigo, const std::function<void(db::Query&)>& linha)
{
    db::Query q;
    q.setConnection(&c);
    q.cachedUpdates = false;
    q.SQL = sql;
    // Statements without the parameter, such as the one in leTaxaDia(), pass a codigo that is not
    // used.
    if (sql.join(u' ').contains(u":pp1"_s))
        q.paramByName(u"pp1"_s).setAsInteger(codigo);
    q.open();
    // The loop does the advancing, so `linha` must read the current row and not move the query.
    for (; !q.eof(); q.next())
        linha(q);
    q.close();
}

QStringList slots14(const QStringList& colunas, const QString& fim)
{
    QStringList sql{u"SELECT"_s};
    for (int n = 1; n <= 14; ++n) {
        QStringList linha;
        // Each column ends in a comma, the last slot's too, so `fim` has to begin with one more
        // column. For n = 3 the pattern Adc_Tx%1Md becomes "Adc_Tx3Md,".
        for (const QString& c : colunas)
            linha << c.arg(n) + u","_s;
        sql << linha.join(u' ');
    }
    sql << fim;
    return sql;
}

void poeSlots(db::Query& q, const QString& prefixo, std::vector<Linha>& linhas)
{
    for (int n = 1; n <= 14; ++n) {
        const QString tx = prefixo + u"_Tx"_s + QString::number(n);
        // Adds all 14 slots, those of no value too, so a slot's place in the row can be told from
        // its position; poeSlotsEmOrdem() drops the empty ones.
        linhas.push_back({q.fieldByName(tx + u"VlrOri"_s).asFloat(), q.fieldByName(tx + u"Reais"_s).asFloat(),
                          q.fieldByName(tx + u"Md"_s).asInteger(), q.fieldByName(tx + u"Pgto"_s).asString()});
    }
}

void leInvoices(db::Connection& c, const QString& coluna, int codigo, std::vector<Invoice>& invoices)
{
    // The column comes from the two callers' fixed names.
    le(c,
       {u"SELECT"_s, u"Inv_Codigo, Inv_InvoiceTot, Inv_Moeda, Inv_NumeroInvoice,"_s,
        u"Inv_StatusTipo, Inv_TipoRecEmi, Ipg_DtPagamento,"_s, u"Ipg_TaxaMoeda, Inv_CodPgto FROM S_Invoice"_s,
        u"LEFT OUTER JOIN S_InvoicePgto"_s, u"ON S_Invoice.Inv_CodPgto = S_InvoicePgto.Ipg_Codigo"_s,
        u"where "_s + coluna + u" = :pp1"_s, u"Order by Inv_Codigo"_s},
       codigo, [&](db::Query& q) {
           invoices.push_back({q.fieldByName(u"Inv_InvoiceTot"_s).asFloat(), q.fieldByName(u"Inv_Moeda"_s).asInteger(),
                               q.fieldByName(u"Inv_NumeroInvoice"_s).asString(),
                               q.fieldByName(u"Ipg_DtPagamento"_s).asDate(), q.fieldByName(u"Ipg_TaxaMoeda"_s).asFloat()});
       });
}

QStringList sqlInvoicesDoLote(const QString& coluna)
{
    // The column comes from the two callers' fixed names.
    return {u"SELECT Inv_InvoiceTot, Inv_Moeda, Inv_NumeroInvoice, Ipg_DtPagamento, Ipg_TaxaMoeda,"_s,
            coluna + u" FROM S_Invoice"_s, u"LEFT OUTER JOIN S_InvoicePgto"_s,
            u"ON S_Invoice.Inv_CodPgto = S_InvoicePgto.Ipg_Codigo"_s, u"where "_s + coluna + u" IN (:lista)"_s,
            u"Order by "_s + coluna + u", Inv_Codigo"_s};
}

Invoice invoiceLida(db::Query& q)
{
    // Follows the SELECT of sqlInvoicesDoLote(), where the key comes after these as column 5.
    return {q.field(0).asFloat(), q.field(1).asInteger(), q.field(2).asString(), q.field(3).asDate(),
            q.field(4).asFloat()};
}

namespace {

QStringList sqlNotaFiscal(const QString& colunas, bool pagamentos, const QString& onde, const QString& chave,
                          const QString& fim)
{
    // A `chave` stands beside an aggregate, so `fim` must then group by it.
    QStringList sql{u"SELECT "_s + colunas + (chave.isEmpty() ? QString() : u", "_s + chave) + u" from S_Cobranca"_s,
                    u"LEFT OUTER JOIN NFGeral     ON Cob_Codigo = NF_CodServico"_s};
    // This join repeats a note once for each of its payments. The balance is therefore summed
    // without it: a note with a balance of 100 and two payments would otherwise count as 200.
    if (pagamentos)
        sql << u"LEFT OUTER JOIN NFGeralPgto ON NF_Codigo = NFPg_CodNF"_s;
    sql << u"LEFT OUTER JOIN S_Adicional ON Cob_CodServico = Adc_CodServ"_s
        << u"LEFT OUTER JOIN S_Servico   ON Cob_CodServico = Sv_Codigo"_s << onde;
    if (!fim.isEmpty())
        sql << fim;
    return sql;
}

} // namespace

QStringList sqlRecebidoNF(const QString& onde, const QString& chave, const QString& fim)
{
    return sqlNotaFiscal(u"SUM(NFPg_ValorPg_NF)ValorREC, MAX(NF_Emissao)Emissao"_s, true, onde, chave, fim);
}

QStringList sqlSaldoNF(const QString& onde, const QString& chave, const QString& fim)
{
    return sqlNotaFiscal(u"SUM(NF_SaldoPgto)SaldoNF"_s, false, onde, chave, fim);
}

void poeRecebidoNF(db::Query& q, NotaFiscal& nf)
{
    // Sets rather than adds, so a key is expected to give one row.
    nf.recebido = q.fieldByName(u"ValorREC"_s).asFloat();
    nf.emissao = comoData(q, u"Emissao"_s);
}

void poeSaldoNF(db::Query& q, NotaFiscal& nf)
{
    nf.saldo = q.fieldByName(u"SaldoNF"_s).asFloat();
}

void leNotaFiscal(db::Connection& c, const QString& condicao, int codigo, NotaFiscal& nf)
{
    const QString onde = u"where "_s + condicao + u" = :pp1"_s;
    // With no grouping an aggregate returns exactly one row even when nothing matches, so each
    // callback runs once and nf is always set.
    le(c, sqlRecebidoNF(onde), codigo, [&](db::Query& q) { poeRecebidoNF(q, nf); });
    le(c, sqlSaldoNF(onde), codigo, [&](db::Query& q) { poeSaldoNF(q, nf); });
}

namespace {

QStringList doLote(const QString& tabela, const QString& prefixo, const QString& chave)
{
    // Keeps a key's rows together, lowest code first; the batch readers that take only the first
    // slot row of a key rely on this order.
    return {u"from "_s + tabela, u"where "_s + chave + u" IN (:lista)"_s,
            u"Order by "_s + chave + u", "_s + prefixo + u"_Codigo"_s};
}

} // namespace

QStringList sqlSlotsDoLote(const QString& tabela, const QString& prefixo, const QString& chave)
{
    // The %1 is left open here for slots14() to fill. Four columns for each of 14 slots put the
    // key at column 56, which is kChaveDosSlots.
    const QString tx = prefixo + u"_Tx%1"_s;
    return slots14({tx + u"VlrOri"_s, tx + u"Reais"_s, tx + u"Md"_s, tx + u"Pgto"_s}, chave)
        + doLote(tabela, prefixo, chave);
}

QStringList sqlNovasDoLote(const QString& tabela, const QString& prefixo, const QString& pago, const QString& chave)
{
    return QStringList{u"SELECT "_s + prefixo + u"_Valor, "_s + pago + u", "_s + prefixo + u"_Moeda, "_s + prefixo
                       + u"_PpCc, "_s + chave}
        + doLote(tabela, prefixo, chave);
}

Linha linhaLida(db::Query& q)
{
    return {q.field(0).asFloat(), q.field(1).asFloat(), q.field(2).asInteger(), q.field(3).asString()};
}

void poeSlotsEmOrdem(db::Query& q, int primeira, std::vector<Linha>& linhas)
{
    // Four columns a slot: from column 0, the third slot is read at 8 to 11 and the last at 52 to
    // 55, just before the key.
    for (int n = 0, i = primeira; n < 14; ++n, i += 4) {
        // A slot of no value counts for nothing in either P/L (the line rule
        // skips it): most of a row's slots are empty, and their other
        // columns are not read.
        const double valor = q.field(i).asFloat();
        if (valor != 0)
            linhas.push_back({valor, q.field(i + 1).asFloat(), q.field(i + 2).asInteger(), q.field(i + 3).asString()});
    }
}

void leTaxaDia(db::Connection& c, QHash<int, double>& taxaDia)
{
    le(c,
       {u"SELECT TxDt_Moeda, TxDt_Taxa, Mo_Codigo from A_TaxasDet"_s, u"LEFT OUTER JOIN A_Moeda ON TxDt_Moeda = Mo_Codigo"_s,
        u"where TxDt_CodTaxa = (SELECT MAX(x.TxDt_CodTaxa) from A_TaxasDet x"_s,
        u"                      where x.TxDt_Moeda = A_TaxasDet.TxDt_Moeda)"_s,
        u"Order by TxDt_Codigo"_s},
       0, [&](db::Query& q) {
           const int moeda = q.fieldByName(u"TxDt_Moeda"_s).asInteger();
           // The outer join leaves Mo_Codigo null for a currency that is not registered. Rows come
           // by TxDt_Codigo, so when the newest header holds two rates for a currency the lower
           // code wins; an entry already in taxaDia is kept too.
           if (q.fieldByName(u"Mo_Codigo"_s).isNull() || taxaDia.contains(moeda))
               return;
           taxaDia.insert(moeda, q.fieldByName(u"TxDt_Taxa"_s).asFloat());
       });
}

} // namespace pl

/*
 * Adds up what a master has settled in local currency and what is still open, and words the open
 * groups for display. calcula() feeds costs, charges, invoices and commissions in turn into one
 * totals object, through currency groups that refer straight to its fields. The Nota Fiscal step
 * may then replace the amount received, so the result is taken last.
 */
#include "results/CalculoPL.h"

#include "platform/db/Sql.h"
#include "platform/text/Format.h"
#include "platform/text/Rounding.h"

using namespace Qt::StringLiterals;

namespace pl {

namespace {

QString traduz(const Traduz& tr, const QString& texto)
{
    // Calling an empty std::function throws, and an empty one is the default, so without a
    // translator the text stays as it is.
    return tr ? tr(texto) : texto;
}

double valorDoDia(const Entrada& e, double valor, int moeda)
{
    // A currency missing from taxaDia adds 0 here although its amount still shows as open; the
    // local currency gets no exception.
    const auto it = e.taxaDia.constFind(moeda);
    return it == e.taxaDia.constEnd() ? 0 : valor * it.value();
}

// Only the side the master itself settles counts, compared exactly.
bool conta(const Entrada& e, const Linha& l)
{
    if (l.valor == 0)
        return false;
    // Any other expImp, or a side in another case, lets no line through.
    return (l.lado == u"COLLECT"_s && e.expImp == u"imp"_s)
           || (l.lado == u"PREPAID"_s && (e.expImp == u"exp"_s || e.expImp == u"nac"_s));
}

// The line rule: the original by currency; a paid line adds its local
// value, an open one its value to the open amounts and its daily-rate value,
// with `sinal`, to AbertoTaxaDia.
void soma(const Entrada& e, const Linha& l, const Grupo& original, const Grupo& aberto, double& pago, double sinal,
          TotaisPL& t)
{
    if (!conta(e, l))
        return;
    original.de(l.moeda, e.moedaLocal, e.moedaDolar) += l.valor;
    // A non-zero pago closes the whole line: value 100 with 380 paid adds 380 to `pago` and
    // nothing to the open amounts.
    if (l.pago != 0) {
        pago += l.pago;
        return;
    }
    aberto.de(l.moeda, e.moedaLocal, e.moedaDolar) += l.valor;
    // Master costs come with -1 and house charges with 1: at a rate of 5, an open cost of 100 and
    // an open charge of 200 leave -500 + 1000 = 500.
    t.AbertoTaxaDia += sinal * valorDoDia(e, l.valor, l.moeda);
    t.Situacao = u"Parcial"_s;
}

} // namespace

Resposta calcula(const Entrada& e, const Traduz& tr)
{
    Resposta r;
    TotaisPL& t = r.totais;
    // The groups hold references into r.totais, so adding through them fills the answer itself.
    const Grupo masOri{t.MasOriLoc, t.MasOriUsd, t.MasOriOutras};
    const Grupo masAbe{t.MasAbeLoc, t.MasAbeUsd, t.MasAbeOutras};
    const Grupo houOri{t.HouOriLoc, t.HouOriUsd, t.HouOriOutras};
    const Grupo houAbe{t.HouAbeLoc, t.HouAbeUsd, t.HouAbeOutras};
    for (const Linha& l : e.master)
        soma(e, l, masOri, masAbe, t.MasPago, -1, t);
    t.QtdeHouses = e.qtdeHouses;
    for (const Linha& l : e.houses)
        soma(e, l, houOri, houAbe, t.HouRecebido, 1, t);

    t.QtdeInvoices = int(e.invoices.size());
    // AbertoTaxaDia is not among the common totals somaInvoices() knows, so the callback adds it,
    // for dated invoices without a rate too.
    somaInvoices(e.invoices, e.moedaDolar, t, r.memo, tr,
                 [&](const Invoice& i) { t.AbertoTaxaDia += valorDoDia(e, i.total, i.moeda); });

    const Grupo comOri{t.ComOriLoc, t.ComOriUsd, t.ComOriOutras};
    const Grupo comAbe{t.ComAbeLoc, t.ComAbeUsd, t.ComAbeOutras};
    for (const Comissao& c : e.comissoes) {
        if (c.valor == 0)
            continue;
        comOri.de(c.moeda, e.moedaLocal, e.moedaDolar) += c.valor;
        // Paid only with a value and a set date, as the commission's own
        // screen reads it: a value without a date (or on the empty date) is
        // still open there, and may be paid again, so it is open here too.
        if (c.pago != 0 && db::dateSet(c.pagamento)) {
            t.ComPaga += c.pago;
        } else {
            comAbe.de(c.moeda, e.moedaLocal, e.moedaDolar) += c.valor;
            t.Situacao = u"Parcial"_s;
        }
    }

    // Must follow the house lines, whose sum it may overwrite, and precede the result, which reads
    // it.
    if (e.notaFiscal)
        recebimentoNotaFiscal(e.nf, t.HouRecebido, r.memo);

    t.Resultado = t.HouRecebido + t.InvLiquidada - t.MasPago - t.ComPaga;
    return r;
}

void somaInvoices(const std::vector<Invoice>& invoices, int moedaDolar, TotaisComuns& t, QStringList& memo,
                  const Traduz& tr, const std::function<void(const Invoice&)>& aberta)
{
    for (const Invoice& i : invoices) {
        if (i.total == 0)
            continue;
        const bool dolar = i.moeda == moedaDolar;
        (dolar ? t.InvOriUsd : t.InvOriOutras) += i.total;
        // A rate of 0 or below counts as no settlement. A total of 200 at rate 5 gives 1000, which
        // is added only if the invoice is dated.
        const double liquidado = i.taxaPagamento > 0 ? i.taxaPagamento * i.total : 0;
        const bool datada = db::dateSet(i.pagamento);
        if (liquidado == 0) {
            if (datada)
                memo << u"ERRO: Invoice "_s + i.numero + u" "_s + traduz(tr, u"Não tem taxa de pagamento"_s);
            else
                (dolar ? t.InvAbeUsd : t.InvAbeOutras) += i.total;
            if (aberta)
                aberta(i);
            t.Situacao = u"Parcial"_s;
        } else if (datada) {
            t.InvLiquidada += liquidado;
        }
        // A payment rate without a payment date: the original only.
    }
}

void recebimentoNotaFiscal(const NotaFiscal& nf, double& recebido, QStringList& memo)
{
    // The payments replace the sum of the house lines; without a date, or with one before 2020,
    // that sum stands.
    if (db::dateSet(nf.emissao) && nf.emissao.year() > 2019)
        recebido = nf.recebido;
    if (nf.saldo > 0)
        memo << u"HOUSE Recebimento em Aberto R$ "_s + text::formatFloat(u"###,###,##0.00"_s, nf.saldo);
}

QStringList linhasEmAberto(const TotaisComuns& t, const Traduz& tr)
{
    const QString parcial = traduz(tr, u"Parcial"_s);
    const QString aberto = traduz(tr, u"em Aberto"_s);
    QStringList linhas;
    // The amounts decide, not Situacao: an invoice dated without a rate makes the master "Parcial"
    // but adds no line here.
    if (t.MasAbeLoc != 0 || t.MasAbeUsd != 0 || t.MasAbeOutras != 0)
        linhas << parcial + u": Master "_s + aberto;
    if (t.HouAbeLoc != 0 || t.HouAbeUsd != 0 || t.HouAbeOutras != 0)
        linhas << parcial + u": House "_s + aberto;
    if (t.InvAbeUsd != 0 || t.InvAbeOutras != 0)
        linhas << parcial + u": Invoice "_s + aberto;
    return linhas;
}

QStringList linhasEmAberto(const TotaisPL& t, const Traduz& tr)
{
    // The cast selects the overload for the common totals; without it this function would call
    // itself endlessly.
    QStringList linhas = linhasEmAberto(static_cast<const TotaisComuns&>(t), tr);
    if (t.ComAbeLoc != 0 || t.ComAbeUsd != 0 || t.ComAbeOutras != 0)
        linhas << traduz(tr, u"Parcial"_s) + u": "_s + traduz(tr, u"Comissão"_s) + u" "_s + traduz(tr, u"em Aberto"_s);
    return linhas;
}

bool resultadoAzul(double resultado)
{
    // -0.004 rounds to zero and is blue, -0.01 is red.
    return text::roundHalfEven(resultado, 2) >= 0;
}

} // namespace pl

#include "processes/ComissaoPagamento.h"

#include "platform/db/Sql.h"
#include "platform/text/Format.h"
#include "platform/text/Rounding.h"
#include "session/Session.h"

using namespace Qt::StringLiterals;

namespace comissao {

QString ValidaPagamento(const QDate& pago, const QString& status, const QString& data, const QString& taxa,
                        const QDate& hoje, Pagamento* saida)
{
    // Paid as the screen shows it: a set date, never the empty or zero date.
    if (db::dateSet(pago))
        return Tr(u"Comissão"_s) + u" "_s + Tr(u"Liquidada"_s);
    if (status != u"APROVADO"_s)
        return Tr(u"Necessário"_s) + u" "_s + Tr(u"Aprovado"_s);
    const QDate dia = text::parseDate(data);
    if (!dia.isValid())
        return Tr(u"Data inválida."_s);
    double t = 0;
    if (!text::parseAmount(taxa, &t))
        return Tr(u"Taxa"_s) + u" "_s + Tr(u"inválida"_s);
    if (dia > hoje)
        return Tr(u"Data Pgto"_s) + u" "_s + Tr(u"maior que"_s) + u" "_s + Tr(u"Hoje"_s);
    if (saida) {
        saida->taxa = t;
        saida->data = dia;
    }
    return {};
}

// The bank is debited the amount shown with two decimals: the slot keeps the
// same figure, so the commission and the bank never differ by a fraction.
double CalculaComissao(double valorOri, double taxa) { return text::roundHalfEven(valorOri * taxa, 2); }

} // namespace comissao

/*
 * Computes the totals of a quotation's goods, its rounded ad valorem and the text line of its
 * charges per currency. SomaItensCotacao adds the plain figures itself and leaves the FOB and CIF
 * columns to somaColuna, which takes member pointers so that one rule serves both. The functions
 * keep no state between calls; only TotaisMoeda accumulates, and it must be filled before
 * MontaTotalTaxas reads it.
 */
#include "quotations/CalculoCotacao.h"

#include "platform/text/Format.h"
#include "platform/text/Rounding.h"

using namespace Qt::StringLiterals;

namespace cotacao {

namespace {

// One value column: the reference is looked for over all the lines first, so
// a line with a value and no currency counts as differing wherever it stands.
SomaMoeda somaColuna(const std::vector<ItemCotacao>& itens, double ItemCotacao::*valor, int ItemCotacao::*moeda,
                     std::vector<bool>& difere)
{
    SomaMoeda s;
    bool fixada = false;
    for (const ItemCotacao& i : itens)
        if (i.*valor != 0 && i.*moeda != 0) {
            s.moeda = i.*moeda;
            fixada = true;
            break;
        }
    bool misturada = false;
    // Sized to the items even when nothing differs, because the caller indexes it by line.
    difere.assign(itens.size(), false);
    for (std::size_t k = 0; k < itens.size(); ++k) {
        const ItemCotacao& i = itens[k];
        if (i.*valor == 0)
            continue;
        // Values of 100 in currency 1, 50 in 2 and 30 in 1 give a sum of 130, mark the second line
        // and make the sum unusable.
        if (i.*moeda != s.moeda) {
            difere[k] = true;
            misturada = true;
        } else {
            s.soma += i.*valor;
        }
    }
    // If no valued line has a currency, the reference stays 0 and the values are summed, but
    // `fixada` keeps the result unusable.
    s.usavel = fixada && !misturada;
    return s;
}

} // namespace

TotaisCotacao SomaItensCotacao(const std::vector<ItemCotacao>& itens)
{
    TotaisCotacao t;
    for (const ItemCotacao& i : itens) {
        ++t.itens;
        t.volumes += i.volume;
        t.pesoBruto += i.pesoBruto;
        t.pesoLiquido += i.pesoLiquido;
        t.cubagem += i.cubagem;
        if (!i.fatura.trimmed().isEmpty())
            t.notas += i.fatura + u"/"_s;
    }
    std::vector<bool> fob, cif;
    t.fob = somaColuna(itens, &ItemCotacao::valorFOB, &ItemCotacao::moedaFOB, fob);
    t.cif = somaColuna(itens, &ItemCotacao::valorCIF, &ItemCotacao::moedaCIF, cif);
    for (std::size_t k = 0; k < itens.size(); ++k) {
        if (fob[k])
            t.diferentes << u"FOB"_s;
        if (cif[k])
            t.diferentes << u"CIF"_s;
    }
    return t;
}

advalorem::Resultado CalculaAdValorem(const std::vector<advalorem::Item>& itens, double porcentagem)
{
    advalorem::Resultado r = advalorem::Calcula(itens, porcentagem);
    // On a failure the result goes back untouched, for the caller to read `falha`.
    if (r.falha == advalorem::Falha::Nenhuma)
        r.valor = text::roundHalfEven(r.valor, 2);
    return r;
}

void TotaisMoeda::AcumulaTotalMoeda(const QString& moeda, double valor)
{
    // The match is exact, so codes differing only in case get separate totals.
    for (Total& t : totais)
        if (t.moeda == moeda) {
            t.valor += valor;
            return;
        }
    totais.push_back({moeda, valor});
}

QString MontaTotalTaxas(const TotaisMoeda& totais, const QString& taxas, const QString& estimativa)
{
    QString lista;
    for (std::size_t i = 0; i < totais.totais.size(); ++i) {
        const TotaisMoeda::Total& t = totais.totais[i];
        lista += u" "_s + t.moeda + u" "_s + text::formatFloat(u"###,###,##0.00"_s, t.valor);
        if (i + 1 < totais.totais.size())
            lista += u"   /   "_s;
    }
    // Empty only when there are no totals; a total of 0 is still listed.
    if (lista.isEmpty())
        return QString();
    // Only the letters A to Z go to lower case, as the line was always written.
    QString minusculas = estimativa;
    for (QChar& c : minusculas)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return u"Total "_s + taxas + u" "_s + u" ("_s + minusculas + u"): "_s + u" "_s + lista;
}

} // namespace cotacao

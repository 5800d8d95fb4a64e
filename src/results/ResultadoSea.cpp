/*
 * Sums a sea house's sales and costs in dollars, lists a master's costs, and takes the listed
 * costs off the sea total. somaHouse checks the rates before it lets ConverteUSDSea divide by
 * them. listaMaster hands resultadoFinal indexes, so both must be given the same vector of costs.
 */
#include "results/ResultadoSea.h"

using namespace Qt::StringLiterals;

namespace resultado::sea {

namespace {

const QString kDolar = u"US$"_s;
const QString kEuro = u"EUR"_s;

// In an installation whose own sign is the dollar's, the sea-import program
// leaves local amounts without a sign: the local sign then counts as empty.
QString siglaLocalSea(const QString& siglaLocal)
{
    return siglaLocal == kDolar ? QString() : siglaLocal;
}

} // namespace

double ConverteUSDSea(const QString& sigla, double valor, const Taxas& taxas, const QString& siglaLocal)
{
    // 100 euros at 6.00, with the dollar at 5.00, give 120 dollars.
    if (sigla == kEuro)
        return valor * taxas.euro / taxas.dolar;
    if (sigla == kDolar)
        return valor;
    // Where the local sign is "US$", an amount without a sign lands here and is divided; where it
    // is "R$", one without a sign gives 0.
    if (sigla == siglaLocalSea(siglaLocal))
        return valor / taxas.dolar;
    return 0;
}

bool precisaDolar(const QString& sigla, const QString& siglaLocal)
{
    // Mirrors the branches of ConverteUSDSea that divide: one added there must be added here, or
    // somaHouse would let a zero rate through.
    return sigla == kEuro || (sigla != kDolar && sigla == siglaLocalSea(siglaLocal));
}

Soma somaHouse(const House& h, const Taxas& taxas, const QString& siglaLocal)
{
    Soma s;
    // Written as a negation so that a NaN rate is refused too. A house with only dollar amounts
    // needs no rate and is still summed.
    if (!(taxas.dolar > 0))
        for (const auto* valores : {&h.vendas, &h.custos})
            for (const Valor& v : *valores)
                if (v.valor != 0 && precisaDolar(v.sigla, siglaLocal)) {
                    s.semDolar = true;
                    return s;
                }
    if (!(taxas.euro > 0))
        for (const auto* valores : {&h.vendas, &h.custos})
            for (const Valor& v : *valores)
                if (v.valor != 0 && v.sigla == kEuro) {
                    s.semEuro = true;
                    return s;
                }
    const auto soma = [&](const std::vector<Valor>& valores) {
        double total = 0;
        for (const Valor& v : valores)
            if (v.valor != 0)
                total += ConverteUSDSea(v.sigla, v.valor, taxas, siglaLocal);
        return total;
    };
    s.vendas = soma(h.vendas);
    s.custos = soma(h.custos);
    return s;
}

Master listaMaster(const std::vector<CustoMaster>& custos)
{
    Master m;
    QString lembrada;
    for (int i = 0; i < int(custos.size()); ++i) {
        const CustoMaster& c = custos[std::size_t(i)];
        // Checked before the value: a zero slot in another currency also
        // mixes them.
        if (!lembrada.isEmpty() && !c.sigla.isEmpty() && c.sigla != lembrada)
            m.misturado = true;
        // A zero slot is compared with the remembered sign but never becomes it.
        if (c.valor == 0)
            continue;
        lembrada = c.sigla;
        m.total += c.valor;
        m.listados.push_back(i);
    }
    // Only the total is dropped; the list stays, since resultadoFinal converts each cost by its
    // own currency.
    if (m.misturado)
        m.total = 0;
    return m;
}

bool resultadoFinal(double totalSea, const std::vector<CustoMaster>& custos, const Master& master,
                    const resultado::Taxas& taxas, int moedaDolar, double& final)
{
    const auto temTaxa = [&taxas](int moeda) {
        const double* t = resultado::taxaDe(taxas, moeda);
        return t && *t > 0;
    };
    // On every false return `final` keeps the caller's value.
    if (master.listados.empty() || !temTaxa(moedaDolar))
        return false;
    double total = 0;
    for (int i : master.listados) {
        const CustoMaster& c = custos[std::size_t(i)];
        if (!temTaxa(c.moeda))
            return false;
        double dolares = 0;
        resultado::converte(taxas, moedaDolar, {c.valor, c.moeda, {}, c.nome}, dolares);
        total += dolares;
    }
    final = totalSea - total;
    return true;
}

} // namespace resultado::sea

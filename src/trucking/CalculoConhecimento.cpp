/*
 * Turns a waybill's charge slots, CIF value and typed amounts into its freight, tax and total, and
 * builds the texts and goods sums that go with them. calcula fills the freight and toll fields and
 * hands the same Resultado to recalculaImpostos, which can also run alone after the ticks change
 * and leaves those fields untouched. The functions keep no state between calls.
 */
#include "CalculoConhecimento.h"

#include "platform/text/Rounding.h"

namespace conhecimento {

namespace {

double centavos(double v)
{
    return text::roundBinaryHalfEven(v, 2);
}

// Sum of the ticked taxas from `primeiro` (1-based), each rounded to cents
// before it is added.
double somaMarcados(const Entrada& e, int primeiro)
{
    double soma = 0;
    for (int n = primeiro; n <= Slots; ++n) {
        const Slot& s = e.taxas[size_t(n - 1)];
        if (s.marcado)
            soma = soma + centavos(s.valor);
    }
    return soma;
}

} // namespace

bool marcavel(const Slot& s)
{
    return !s.nome.isEmpty() && s.valor != 0.0;
}

bool moedasDiferentes(const std::array<Slot, Slots>& taxas)
{
    // 0 means that no currency has been seen yet. It cannot clash with a real code, because codes
    // of 0 or less are skipped below. Ticked codes 0, 2, 2, 5 give true at the 5.
    int referencia = 0;
    for (const Slot& s : taxas) {
        if (!s.marcado || s.moeda <= 0)
            continue;
        if (referencia == 0)
            referencia = s.moeda;
        else if (s.moeda != referencia)
            return true;
    }
    return false;
}

bool aliquotaValida(double aliquota)
{
    return aliquota < 100.0;
}

// The rate must be below 100, so aliquotaValida belongs before the call: at 100 the divisor is 0.
// With 100.00 in slot 1 and 50.00 in slot 4 ticked at 12 %, s is 150, base 170.4545, icms 20.45,
// baseCalc 170.45 and outros 70.45.
void recalculaImpostos(const Entrada& e, Resultado& r)
{
    const double s = somaMarcados(e, 1);
    // Grossed up by the rate itself: at 12 % this is the divisor 0.88.
    const long double divisor = 1.0L - static_cast<long double>(e.aliquota) / 100.0L;
    const double base = static_cast<double>(s / divisor);
    // Taken from the unrounded base, so the rounding of baseCalc does not feed into the tax.
    const double icms = centavos(static_cast<double>(static_cast<long double>(e.aliquota) / 100.0L * base));
    r.baseCalc = icms != 0.0 ? centavos(base) : 0.0;
    r.icms = icms;
    // Slots 1 to 3 are left out here though they count in the base when ticked. The ICMS reaches
    // the total through this sum alone.
    r.outros = centavos(somaMarcados(e, 4) + icms);

    double total = 0;
    for (const double parcela : {r.fretePeso, r.freteValor, e.secCat, e.empilha, e.descCarga, r.pedagio.value_or(0.0),
                                 e.seguro, e.branco, r.outros, e.despacho})
        total = total + parcela;
    r.total = centavos(total);
}

double adValorem(double porcentagem, double valorCIF)
{
    return static_cast<double>(static_cast<long double>(porcentagem) * valorCIF / 100.0L);
}

Resultado calcula(const Entrada& e)
{
    Resultado r;
    const Slot& pedagio = e.taxas[2];
    if (pedagio.marcado)
        r.pedagio = pedagio.valor;
    r.fretePeso = e.taxas[0].valor;
    r.freteValor = adValorem(e.adValoremPorc, e.valorCIF);
    // Runs last because the total reads the freight and the toll already set in r.
    recalculaImpostos(e, r);
    return r;
}

QString local(const QString& porto, const QString& terminal)
{
    const QString texto = porto + QStringLiteral(" / ") + terminal;
    return texto == QLatin1String(" / ") ? QString() : texto;
}

QString juntaLinhas(const QStringList& valores)
{
    return valores.join(QLatin1Char('/'));
}

QString motorista(const QString& nome, const QString& rg, const QString& cnh)
{
    QString texto = nome;
    if (!rg.isEmpty())
        texto += QStringLiteral("/RG ") + rg;
    if (!cnh.isEmpty())
        texto += QStringLiteral("/CNH ") + cnh;
    return texto;
}

QString veiculo(const QString& descricao, const QString& placa)
{
    return QLatin1Char('[') + descricao + (placa.isEmpty() ? QString() : QLatin1Char('/') + placa) + QLatin1Char(']');
}

TotaisMercadoria somaMercadorias(const std::vector<Mercadoria>& linhas)
{
    TotaisMercadoria t;
    double soma = 0;
    QString moeda;
    bool diferentes = false;
    QStringList especies, marcas;
    for (const Mercadoria& m : linhas) {
        if (m.valorCIF != 0.0 && !diferentes) {
            // The first valued row with a currency fixes it; valued rows
            // before it count as matching.
            if (moeda.isEmpty())
                moeda = m.moedaCIF;
            if (m.moedaCIF != moeda) {
                diferentes = true;
                soma = 0;
            } else {
                soma += m.valorCIF;
            }
        }
        t.peso += m.pesoBruto;
        t.volumes += m.volume;
        especies << m.especie;
        marcas << m.marcas;
    }
    // Stays empty on mixed currencies; with no valued row it is 0, not empty.
    if (!diferentes)
        t.valor = soma;
    t.especies = juntaLinhas(especies);
    t.marcas = juntaLinhas(marcas);
    return t;
}

} // namespace conhecimento

/*
 * Converts every money line of a master and its houses into the result currency, gathers the
 * amounts in buckets by kind and side, and derives the sheet's columns and the profit or loss from
 * them. calcula() runs one Calculo, which first checks the result currency and the lines' rates,
 * then sums the master, then the houses, and writes the totals last. The order matters because the
 * conversion itself counts a line without a rate as 0. A stop at any step returns its reason and
 * message with the totals at their defaults.
 */
#include "results/CalculoResultado.h"

#include "platform/text/Rounding.h"

using namespace Qt::StringLiterals;

namespace resultado {

bool prepaid(const QString& lado)
{
    return lado == u"PREPAID"_s;
}

std::vector<std::pair<QString, double>> Totais::colunas() const
{
    return {
        {u"Cs_MaFrete"_s, MaFrete},   {u"Cs_MaAdVal"_s, MaAdVal},   {u"Cs_MaPedag"_s, MaPedag},
        {u"Cs_MaOutros"_s, MaOutros}, {u"Cs_MaTotais"_s, MaTotais}, {u"Cs_HoFrete"_s, HoFrete},
        {u"Cs_HoAdVal"_s, HoAdVal},   {u"Cs_HoPedag"_s, HoPedag},   {u"Cs_HoOutros"_s, HoOutros},
        {u"Cs_HoTotais"_s, HoTotais}, {u"Cs_Comissao"_s, Comissao}, {u"Cs_CcFrete"_s, CcFrete},
        {u"Cs_CcAdVal"_s, CcAdVal},   {u"Cs_CcPedag"_s, CcPedag},   {u"Cs_CcOutros"_s, CcOutros},
        {u"Cs_CcTotais"_s, CcTotais}, {u"Cs_PpFrete"_s, PpFrete},   {u"Cs_PpAdVal"_s, PpAdVal},
        {u"Cs_PpPedag"_s, PpPedag},   {u"Cs_PpOutros"_s, PpOutros}, {u"Cs_PpTotais"_s, PpTotais},
        {u"Cs_Cuba"_s, Cuba},
    };
}

namespace {

// A pair of buckets, one per side.
struct Balde {
    double pp = 0;
    double cc = 0;
    void soma(const QString& lado, double v) { (prepaid(lado) ? pp : cc) += v; }
    double total() const { return pp + cc; }
};

// Every non-zero line that will be converted must have its rate, or the
// sheet would count it as 0 without a word: the first one without stops.
QString confereLinhas(const Entrada& e, const QString& prefixo, const std::vector<Linha>& linhas)
{
    // Lines already in the result currency are exempt because converte() takes them without
    // looking up a rate. A missing rate of the result currency itself is not reported here but by
    // Calculo::soma().
    for (const Linha& l : linhas)
        if (l.valor != 0 && l.moeda != e.moedaResultado && !taxaDe(e.taxas, l.moeda))
            return prefixo + u"  Não há taxa para moeda ("_s + e.siglas.value(l.moeda) + u") - "_s + l.nome;
    return {};
}

// One run of the calculation. The buckets only grow and are never reset, so an object serves for a
// single executa(), and the input it refers to must outlive it.
class Calculo {
public:
    explicit Calculo(const Entrada& e) : e_(e) {}

    Resposta executa();

private:
    bool soma(const std::vector<Linha>& linhas, Balde& balde);
    bool somaCustoMaster();
    bool somaHouses();
    void gravaTotais();

    const Entrada& e_;
    Resposta r_;
    Balde maFrete_, maAdVal_, maPedag_, maOutros_;
    // There is no toll bucket for the houses: their toll goes to hoOutros_, and the HoPedag column
    // carries hoCusto_ instead.
    Balde hoFrete_, hoAdVal_, hoOutros_, hoCusto_;
    double comissao_ = 0;
    int houses_ = 0;
    double cubagem_ = 0;
};

bool Calculo::soma(const std::vector<Linha>& linhas, Balde& balde)
{
    for (const Linha& l : linhas) {
        double convertido = 0;
        // Fails only when a non-zero line in another currency meets a result currency without a
        // rate; a sheet wholly in the result currency needs no rates at all.
        if (l.valor != 0 && !ConverteMoedaResultado(e_, l, convertido)) {
            r_.parada = Parada::SemTaxaResultado;
            r_.mensagem = u"Não há taxa para moeda do Resultado "_s + e_.siglas.value(e_.moedaResultado);
            return false;
        }
        balde.soma(l.lado, convertido);
    }
    return true;
}

bool Calculo::somaCustoMaster()
{
    Balde* const porSlot[] = {&maFrete_, &maAdVal_, &maPedag_};
    // Each slot goes to soma() as a list of one, so the stop is handled in one place. Index 2
    // lands in maPedag_, index 3 and above in maOutros_; the test also keeps porSlot within its
    // three entries.
    for (size_t i = 0; i < e_.custosMaster.size(); ++i)
        if (!soma({e_.custosMaster[i]}, i < 3 ? *porSlot[i] : maOutros_))
            return false;
    return soma(e_.custosMasterNovos, maOutros_);
}

bool Calculo::somaHouses()
{
    Balde* const porSlot[] = {&hoFrete_, &hoAdVal_};
    for (const House& h : e_.houses) {
        cubagem_ += h.cubagem;
        ++houses_;
        // A house's toll (slot 3) is one of its other charges.
        for (size_t i = 0; i < h.taxas.size(); ++i)
            if (!soma({h.taxas[i]}, i < 2 ? *porSlot[i] : hoOutros_))
                return false;
        if (!soma(h.taxasNovas, hoOutros_))
            return false;
        // Commissions have no side: both halves go to the one total.
        Balde comissoes;
        if (!soma(h.comissoes, comissoes))
            return false;
        comissao_ += comissoes.total();
        // Slot and open-ended costs share one bucket, kept apart from the charges because it is
        // subtracted later.
        if (!soma(h.custos, hoCusto_) || !soma(h.custosNovos, hoCusto_))
            return false;
    }
    return true;
}

void Calculo::gravaTotais()
{
    // Reads the buckets as they stand, so both sums must have succeeded first. Nothing is rounded
    // here.
    Totais& t = r_.totais;
    t.MaFrete = maFrete_.total();
    t.MaAdVal = maAdVal_.total();
    t.MaPedag = maPedag_.total();
    t.MaOutros = maOutros_.total();
    t.MaTotais = maFrete_.pp + maFrete_.cc + maAdVal_.pp + maAdVal_.cc + maPedag_.pp + maPedag_.cc + maOutros_.pp
                 + maOutros_.cc;
    t.HoFrete = hoFrete_.total();
    t.HoAdVal = hoAdVal_.total();
    // House costs show as a negative amount: costs of 300 give -300, and with freight 1000, ad
    // valorem 50 and others 100 HoTotais is 850.
    t.HoPedag = -hoCusto_.total();
    t.HoOutros = hoOutros_.total();
    t.HoTotais = hoFrete_.pp + hoAdVal_.pp - hoCusto_.pp + hoOutros_.pp + hoFrete_.cc + hoAdVal_.cc - hoCusto_.cc
                 + hoOutros_.cc;
    t.Comissao = comissao_;
    // Each side: the houses less the master; its third column holds that
    // side's costs, the house costs with the master's toll, negative.
    t.CcFrete = hoFrete_.cc - maFrete_.cc;
    t.CcAdVal = hoAdVal_.cc - maAdVal_.cc;
    // With house costs of 100 and a master toll of 40 on this side, the column holds -140.
    t.CcPedag = -(hoCusto_.cc + maPedag_.cc);
    t.CcOutros = hoOutros_.cc - maOutros_.cc;
    t.CcTotais = t.CcFrete + t.CcAdVal + t.CcPedag + t.CcOutros;
    t.PpFrete = hoFrete_.pp - maFrete_.pp;
    t.PpAdVal = hoAdVal_.pp - maAdVal_.pp;
    t.PpPedag = -(hoCusto_.pp + maPedag_.pp);
    t.PpOutros = hoOutros_.pp - maOutros_.pp;
    // PpTotais and CcTotais together equal HoTotais less MaTotais; the commissions have no side
    // and come off only in ResultValor.
    t.PpTotais = t.PpFrete + t.PpAdVal + t.PpPedag + t.PpOutros;
    t.Houses = houses_;
    t.Cuba = cubagem_;
    t.ResultValor = t.HoTotais - t.MaTotais - t.Comissao;
    // Judged on the unrounded value: 0.004 is "LUCRO" although corResultado() shows it black, and
    // exactly 0 is "PREJUÍZO".
    t.ResultTipo = t.ResultValor > 0 ? u"LUCRO"_s : u"PREJUÍZO"_s;
}

Resposta Calculo::executa()
{
    if (e_.moedaResultado <= 0) {
        r_.parada = Parada::SemMoedaResultado;
        r_.mensagem = u"Necessário Moeda"_s;
        return r_;
    }
    // Both checks run while the list is built, but the master's warning comes first and wins.
    for (const QString& aviso : {ConfereTaxasMaster(e_), ConfereTaxasHouses(e_)})
        if (!aviso.isEmpty()) {
            r_.parada = Parada::SemTaxaLinha;
            r_.mensagem = aviso;
            return r_;
        }
    // A stop in the master's sum skips the houses; soma() has already set the reason and the
    // message.
    if (!somaCustoMaster() || !somaHouses()) {
        r_.totais = Totais{};
        return r_;
    }
    gravaTotais();
    return r_;
}

} // namespace

QString ConfereTaxasMaster(const Entrada& e)
{
    const QString prefixo = u"MASTER:"_s;
    QString aviso = confereLinhas(e, prefixo, e.custosMaster);
    return aviso.isEmpty() ? confereLinhas(e, prefixo, e.custosMasterNovos) : aviso;
}

QString ConfereTaxasHouses(const Entrada& e)
{
    const QString prefixo = u"HOUSE:"_s;
    // Goes house by house in the order somaHouses() adds the lines, so the warning names the first
    // line at fault in that order.
    for (const House& h : e.houses)
        for (const auto* linhas : {&h.taxas, &h.taxasNovas, &h.comissoes, &h.custos, &h.custosNovos}) {
            const QString aviso = confereLinhas(e, prefixo, *linhas);
            if (!aviso.isEmpty())
                return aviso;
        }
    return {};
}

const double* taxaDe(const Taxas& taxas, int moeda)
{
    // The first row of the currency decides even when its rate is unusable: a later row with a
    // good rate is not tried. The pointer returned leads into `taxas` and lasts only while that
    // list is unchanged.
    for (const auto& [m, taxa] : taxas)
        if (m == moeda)
            return text::usableRate(taxa) ? &taxa : nullptr;
    return nullptr;
}

bool converte(const Taxas& taxas, int moedaResultado, const Linha& l, double& convertido)
{
    if (l.moeda == moedaResultado) {
        convertido = l.valor;
        return true;
    }
    const double* taxa = taxaDe(taxas, l.moeda);
    // 100 at a rate of 5.5 is 550 in local currency, and with a result rate of 5 becomes 110.
    convertido = taxa ? l.valor * *taxa : 0;
    const double* taxaResultado = taxaDe(taxas, moedaResultado);
    // On false `convertido` holds the local value or 0, not an amount in the result currency.
    if (!taxaResultado)
        return false;
    convertido = convertido / *taxaResultado;
    return true;
}

bool ConverteMoedaResultado(const Entrada& e, const Linha& l, double& convertido)
{
    return converte(e.taxas, e.moedaResultado, l, convertido);
}

Resposta calcula(const Entrada& e)
{
    return Calculo(e).executa();
}

Cor corResultado(double valor)
{
    // Rounding first makes 0.004 and -0.004 black, as the amount reads 0.00 in cents.
    const double centavos = text::roundHalfEven(valor, 2);
    if (centavos > 0)
        return Cor::Azul;
    if (centavos < 0)
        return Cor::Vermelho;
    return Cor::Preto;
}

} // namespace resultado

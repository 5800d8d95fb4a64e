/*
 * Works out the result of a process in one pass: calcula() builds a short-lived Calculo, whose
 * executa() takes the costs, then the charges, through lado(). For each side confere() looks over
 * both lists before soma() adds converted values, so a missing line rate stops the work before
 * that side is summed. The methods share the answer r_: the step that fails sets its parada and
 * mensagem and returns false, and executa() then returns r_ with the totals still at zero.
 */
#include "results/CalculoResultadoServ.h"

using namespace Qt::StringLiterals;

namespace resultado::serv {

QString rotulo(double valor)
{
    switch (corResultado(valor)) {
    case Cor::Azul:
        return u"LUCRO"_s;
    case Cor::Vermelho:
        return u"PREJUÍZO"_s;
    case Cor::Preto:
        break;
    }
    return {};
}

namespace {

struct Lado {
    double pp = 0;
    double cc = 0;
};

class Calculo {
public:
    Calculo(const Entrada& e, Modo modo) : e_(e), modo_(modo) {}
    Resposta executa();

private:
    // A side: its label, whether its slot row exists, the notice when not.
    bool lado(const QString& rotulo, bool temSlots, const QString& semSlots, const std::vector<Linha>& fixas,
              const std::vector<Linha>& novas, Lado& soma);
    bool confere(const QString& rotulo, const std::vector<Linha>& linhas);
    bool soma(const std::vector<Linha>& linhas, Lado& lado);

    // Held by reference, so a Calculo must not outlive its Entrada.
    const Entrada& e_;
    const Modo modo_;
    Resposta r_;
};

bool Calculo::confere(const QString& rotulo, const std::vector<Linha>& linhas)
{
    // An amount without a currency stops here too, as on the master sheet:
    // counted as 0 it would change the result without a word.
    for (const Linha& l : linhas)
        if (l.valor != 0 && l.moeda != e_.moedaResultado && !taxaDe(e_.cambio, l.moeda)) {
            r_.parada = Parada::SemTaxaLinha;
            r_.mensagem = rotulo + u"  "_s + e_.traduz(u"Necessário"_s) + u" "_s + e_.traduz(u"Taxa"_s) + u" "_s
                          + e_.traduz(u"Moeda"_s) + u" ("_s + e_.siglas.value(l.moeda) + u") - "_s + l.nome;
            return false;
        }
    return true;
}

bool Calculo::soma(const std::vector<Linha>& linhas, Lado& lado)
{
    for (const Linha& l : linhas) {
        if (l.valor == 0)
            continue;
        double convertido = 0;
        // confere() has already passed the line's own currency, so a failure here is reported
        // against the result currency.
        if (!converte(e_.cambio, e_.moedaResultado, l, convertido)) {
            r_.parada = Parada::SemTaxaResultado;
            // Shown as stored, as the master sheet shows it.
            r_.mensagem = u"Não há taxa para moeda do Resultado "_s + e_.siglas.value(e_.moedaResultado);
            return false;
        }
        (prepaid(l.lado) ? lado.pp : lado.cc) += convertido;
    }
    return true;
}

bool Calculo::lado(const QString& rotulo, bool temSlots, const QString& semSlots, const std::vector<Linha>& fixas,
                   const std::vector<Linha>& novas, Lado& total)
{
    static const std::vector<Linha> nenhuma;
    // Without the slot row the slots given are ignored, but the open-ended rows still count.
    const std::vector<Linha>& linhas = temSlots ? fixas : nenhuma;
    if (!temSlots && modo_ == Modo::Calcular)
        r_.avisos.push_back(semSlots);
    return confere(rotulo, linhas) && confere(rotulo, novas) && soma(linhas, total) && soma(novas, total);
}

Resposta Calculo::executa()
{
    if (modo_ == Modo::Calcular && e_.moedaResultado <= 0) {
        r_.parada = Parada::SemMoedaResultado;
        r_.mensagem = e_.traduz(u"Necessário"_s) + u" "_s + e_.traduz(u"Escolher"_s).toLower() + u" "_s
                      + e_.traduz(u"Moeda"_s);
        return r_;
    }
    Lado custo, receita;
    if (!lado(u"MASTER:"_s, e_.temCustos, u"Master não tem Custos cadastrados."_s, e_.custos, e_.custosNovos, custo)
        || !lado(u"HOUSE:"_s, e_.temTaxas, u"House não tem Taxas cadastrados."_s, e_.taxas, e_.taxasNovas, receita))
        return r_;
    Totais& t = r_.totais;
    // Charges less costs, on each side and overall: costs of 100 pp and 50 cc against charges of
    // 180 pp and 40 cc give PpTotais 80, CcTotais -10 and ResultValor 220 - 150 = 70, which is
    // also PpTotais + CcTotais.
    t.MaTotais = custo.pp + custo.cc;
    t.HoTotais = receita.pp + receita.cc;
    t.CcTotais = receita.cc - custo.cc;
    t.PpTotais = receita.pp - custo.pp;
    t.ResultValor = t.HoTotais - t.MaTotais;
    t.ResultTipo = rotulo(t.ResultValor);
    return r_;
}

} // namespace

Resposta calcula(const Entrada& e, Modo modo)
{
    return Calculo(e, modo).executa();
}

} // namespace resultado::serv

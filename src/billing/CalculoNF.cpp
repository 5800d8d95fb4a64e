#include "billing/CalculoNF.h"

#include "calendar/U_Periodo.h"
#include "company/U_EndFuncoes.h"
#include "platform/text/CheckDigits.h"

using namespace Qt::StringLiterals;

namespace calculonf {

Linhas montaLinhas(const std::vector<SlotCobranca>& entradas)
{
    Linhas r;
    for (const SlotCobranca& s : entradas) {
        if (s.reais == 0)
            continue;
        Linha l;
        l.seq = int(r.linhas.size()) + 1;
        l.descricao = TiraAcentos(s.nome);
        l.tributavel = s.tributavel;
        l.valor = s.reais;
        l.original = s.original;
        l.moeda = s.moeda;
        l.taxa = s.taxa;
        // A fixed name is not a class: its code stays out, its account does not.
        l.codClasse = s.fixo ? QString() : s.codClasse;
        l.conta = s.conta;
        (l.tributavel ? r.tribSim : r.tribNao) += l.valor;
        r.linhas.push_back(l);
    }
    return r;
}

Totais totaliza(const QString& filial, double tribNao, double tribSim, const std::array<double, Impostos>& impostos,
                double adiantamento)
{
    Totais t;
    t.bruto = SomaTotalNF(filial, tribNao, tribSim, impostos[SS], impostos[IR], impostos[CS], impostos[PC],
                          impostos[OT]);
    t.total = t.bruto - adiantamento;
    return t;
}

Documento confereCNPJ(const QString& digitado)
{
    Documento d;
    const QString n = TiraPontuacao(digitado);
    if (n.isEmpty()) {
        d.vazio = true;
        return d;
    }
    d.texto = n.mid(0, 2) + u"."_s + n.mid(2, 3) + u"."_s + n.mid(5, 3) + u"/"_s + n.mid(8, 4) + u"-"_s + n.mid(12, 2);
    // Digits beyond the fourteenth are not in the rebuilt text: the typed
    // number must not pass for a shorter one.
    d.valido = n.size() == 14 && text::validCnpj(d.texto);
    return d;
}

Documento confereCPF(const QString& digitado)
{
    Documento d;
    QString n = TiraPontuacao(digitado);
    if (n.isEmpty()) {
        d.vazio = true;
        return d;
    }
    if (n.size() < 11)
        n = QString(11 - n.size(), u'0') + n;
    d.texto = n.mid(0, 3) + u"."_s + n.mid(3, 3) + u"."_s + n.mid(6, 3) + u"-"_s + n.mid(9, 2);
    // Digits beyond the eleventh are not in the rebuilt text: the typed
    // number must not pass for a shorter one.
    d.valido = n.size() == 11 && text::validCpf(d.texto);
    return d;
}

bool paisBrasil(const QString& pais)
{
    return pais == u"BRASIL"_s || pais == u"BRAZIL"_s || pais == u"Brasil"_s || pais == u"Brazil"_s;
}

} // namespace calculonf

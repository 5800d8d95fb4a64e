/*
 * Turns the charges chosen for a billing notice into its amounts. `montaNota` leads: it works out
 * the VAT for a client abroad, copies the marked slots and the lines, adds the tax groups and the
 * advances, and closes with `total`. Mode 0 converts to local currency through the rates; any
 * other mode keeps the original amounts. The rounding differs from step to step and decides the
 * cents, so the helpers are not interchangeable.
 */
#include "billing/CalculoCobranca.h"

#include "billing/CalculoDeducao.h"
#include "platform/text/Format.h"
#include "platform/text/Rounding.h"
#include "session/Session.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace cobranca {

double reaisSlot(double taxa, double valor)
{
    return text::roundHalfAway(100 * taxa * valor, 0) / 100;
}

double reaisLinha(double valor, double taxa)
{
    return text::roundHalfEven(valor * taxa, 2);
}

// Each line is rounded before it is summed, so the total matches the lines as shown; the last
// rounding only removes binary residue.
double totalLinhas(const Linhas& linhas)
{
    double t = 0;
    for (const Linha& l : linhas)
        t += reaisLinha(l.valor, l.taxa);
    return text::roundHalfEven(t, 2);
}

QString textoSemTaxa(const QString& nomeSlot)
{
    return nomeSlot + u" "_s + Tr(u"Não tem"_s) + u" "_s + Tr(u"Taxa"_s);
}

Bruto somaBruto(const Slots& taxas, bool comLinhas, const Linhas& linhas)
{
    Bruto b;
    for (int n = 1; n <= slot::Count; ++n) {
        const SlotEscolhido& s = taxas[size_t(n)];
        if (!s.marcado)
            continue;
        // The first marked slot without a positive rate ends the sum: `semTaxa` holds its number
        // and `valor` just the part added before it.
        if (!(s.taxa > 0)) {
            b.semTaxa = n;
            return b;
        }
        b.valor += reaisSlot(s.taxa, s.valor);
    }
    if (comLinhas)
        b.valor += totalLinhas(linhas);
    b.valor = text::roundHalfEven(b.valor, 2);
    return b;
}

Iva calculaIva(int modo, const Slots& taxas, bool comLinhas, const Linhas& linhas, const TaxaDaClasse& aliquota)
{
    Iva r;
    double imposto = 0;
    // One slot or line of `valor` at `taxa`, taxed at `aliq` percent.
    auto soma = [&](double valor, double taxa, double aliq) {
        // The rate reported is that of the last slot or line taxed.
        r.aliquota = aliq;
        if (modo == 0) {
            // `c` is in whole cents: 100 at rate 5 and 21 percent gives c = 50000, base 500 and
            // tax 105. The other mode does not round per item.
            const double c = text::roundHalfEven(100 * taxa * valor, 0);
            r.base += c / 100;
            imposto += c * aliq / 100 / 100;
        } else {
            r.base += taxa * valor;
            imposto += taxa * aliq * valor / 100;
        }
    };
    for (int n = 1; n <= slot::Count; ++n) {
        const SlotEscolhido& s = taxas[size_t(n)];
        if (!s.marcado || s.classe <= 0)
            continue;
        // Without a rate function everything counts as untaxed.
        const double aliq = aliquota ? aliquota(s.classe) : 0;
        if (aliq == 0)
            continue;
        r.trib[size_t(n)] = true;
        // An original-currency notice carries the slot at its original amount.
        soma(s.valor, modo == 0 ? s.taxa : 1, aliq);
    }
    if (comLinhas)
        for (const Linha& l : linhas) {
            const double aliq = aliquota ? aliquota(l.classe) : 0;
            if (aliq != 0)
                soma(l.valor, l.taxa, aliq);
        }
    r.valor = text::roundHalfEven(imposto, 2);
    return r;
}

double aliquotaISS(const QString& cidade)
{
    return deducao::aliquota(1, cidade);
}

double total(double parcial, double adianta, double ss, double cs, double ir, double ot, double linhas)
{
    // Only the advances are subtracted; taxes are added with the sign they carry, so one that
    // lowers the total must come in negative. 1000 less 200 advanced, plus a tax of -50, gives
    // 750.
    return text::roundHalfEven(parcial - adianta + ss + cs + ir + ot + linhas, 2);
}

Nota montaNota(const Escolha& e)
{
    Nota nota;
    nota.codServico = e.codServico;
    nota.referencia = e.referencia;
    nota.filialCod = e.filialCod;
    nota.filialNome = e.filialNome;
    nota.usuario = e.usuario;
    nota.status = e.modo == 0 ? u"Calculado"_s : u"Original"_s;
    nota.vencimento = text::parseDate(e.vencimento);

    const bool original = e.modo != 0;
    Iva iva;
    // Must precede the slot loop, which reads the `trib` flags set here.
    if (e.exterior)
        iva = calculaIva(e.modo, e.taxas, e.comLinhas, e.linhas, e.aliquotaClasse);

    double parcial = 0;
    for (int n = 1; n <= slot::Count; ++n) {
        const SlotEscolhido& s = e.taxas[size_t(n)];
        if (!s.marcado)
            continue;
        SlotNota& c = nota.taxas[size_t(n)];
        c.cobrado = true;
        c.orig = s.valor;
        c.moeda = s.moeda;
        // In mode 0 a marked slot without a positive rate is still listed as charged, but adds
        // nothing to the partial sum.
        if (!original && s.taxa > 0) {
            c.comReais = true;
            c.reais = reaisSlot(s.taxa, s.valor);
            c.taxa = s.taxa;
            c.trib = e.exterior ? iva.trib[size_t(n)] : e.tribDeducao[size_t(n)];
        } else if (original && e.exterior) {
            c.comReais = true;
            c.reais = s.valor;
            c.taxa = 1;
            c.trib = iva.trib[size_t(n)];
            nota.totalMd = s.moeda;
        }
        parcial += c.reais;
    }
    nota.parcial = text::roundHalfEven(parcial, 2);

    if (e.comLinhas) {
        // A copy, so setting the rate to 1 leaves the caller's lines alone and makes `totalLinhas`
        // below add the original amounts.
        for (Linha l : e.linhas) {
            if (original)
                l.taxa = 1;
            nota.linhas.push_back(l);
            // Abroad an original-currency notice is in the currency of its lines.
            if (original && e.exterior)
                nota.totalMd = l.moeda;
        }
    }

    if (!e.exterior) {
        // An original-currency notice is never calculated: it carries the
        // groups' names and rates with zero amounts and bases.
        auto grupo = [&](const QString& nome, double aliquota, int g) {
            Imposto i{nome, aliquota, 0, 0};
            if (!original) {
                i.base = e.deducoes[size_t(g)].base;
                i.valor = text::roundHalfEven(e.deducoes[size_t(g)].valor, 2);
            }
            return i;
        };
        // The number is both the group asked of `deducao` and the index into `deducoes`; 4 is not
        // used here.
        nota.ss = grupo(u"I.S.S."_s, aliquotaISS(e.cidadeCliente), 1);
        nota.ir = grupo(u"I.R.R.F."_s, deducao::aliquota(2, e.cidadeCliente), 2);
        nota.cs = grupo(u"PIS/COFINS"_s, deducao::aliquota(3, e.cidadeCliente), 3);
        nota.ot = grupo(u"I.C.M.S."_s, deducao::aliquota(5, e.cidadeCliente), 5);
    } else {
        // Rate and base are shown without sign, while the amount keeps its own because it enters
        // the total.
        nota.cs = {u"I.V.A."_s, std::abs(iva.aliquota), std::abs(iva.base), iva.valor};
    }

    // Advances lower only a calculated notice; in the other mode `adianta` adds nothing to the
    // total.
    if (!original) {
        nota.totalMd = e.moedaLocal;
        double adianta = 0;
        for (const Escolha::Adiantamento& a : e.adiantamentos) {
            adianta += a.valor;
            nota.adiantamentos.push_back(a.codigo);
        }
        nota.adianta = adianta;
    }

    // Uses `nota.linhas`, whose rates are already adjusted, and not `e.linhas`.
    nota.total = total(nota.parcial, nota.adianta, nota.ss.valor, nota.cs.valor, nota.ir.valor, nota.ot.valor,
                       e.comLinhas ? totalLinhas(nota.linhas) : 0);
    return nota;
}

Aviso ConfereSelecao(bool algoEscolhido, const QString& vencimento, const QString& conceitos)
{
    // With nothing chosen the due date is not looked at. The flag is true for the warning worded
    // as a question, and a default `Aviso` means no objection.
    if (!algoEscolhido)
        return {Tr(u"Necessário"_s) + u" "_s + conceitos, false};
    if (!text::parseDate(vencimento).isValid())
        return {Tr(u"Não tem"_s) + u" "_s + Tr(u"Data"_s) + u" "_s + Tr(u"Vencimento"_s) + u"\r\r"_s
                    + Tr(u"Deseja Continuar ?"_s),
                true};
    return {};
}

double reaisAdiantamento(double taxa, double valorOrig)
{
    return taxa * valorOrig;
}

bool saldoAceita(double livre, double novo)
{
    // Compared in whole cents: 0.3 free against -(0.1 + 0.2) is 30 - 30 = 0 and accepted, while
    // the raw sum falls just below zero.
    return text::toCents(livre) + text::toCents(novo) >= 0;
}

} // namespace cobranca

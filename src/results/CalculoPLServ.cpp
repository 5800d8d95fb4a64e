#include "results/CalculoPLServ.h"

#include "platform/text/Rounding.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace pl::serv {

namespace {

// The line rule of a process: a line of value 0 is skipped; the original by
// currency; a paid line adds `paga(p)` to `pago`, an open one its value to
// the open amounts.
void soma(const Entrada& e, const Linha& l, const Grupo& original, const Grupo& aberto, double& pago,
          double (*paga)(double), TotaisComuns& t)
{
    if (l.valor == 0)
        return;
    original.de(l.moeda, e.moedaLocal, e.moedaDolar) += l.valor;
    if (l.pago != 0) {
        pago += paga(l.pago);
        return;
    }
    aberto.de(l.moeda, e.moedaLocal, e.moedaDolar) += l.valor;
    t.Situacao = u"Parcial"_s;
}

double emCentavos(double v)
{
    return text::roundHalfEven(v, 2);
}

double comoEsta(double v)
{
    return v;
}

} // namespace

Resposta calcula(const Entrada& e, const Traduz& tr)
{
    Resposta r;
    TotaisPLServ& t = r.totais;
    const Grupo masOri{t.MasOriLoc, t.MasOriUsd, t.MasOriOutras};
    const Grupo masAbe{t.MasAbeLoc, t.MasAbeUsd, t.MasAbeOutras};
    const Grupo houOri{t.HouOriLoc, t.HouOriUsd, t.HouOriOutras};
    const Grupo houAbe{t.HouAbeLoc, t.HouAbeUsd, t.HouAbeOutras};
    for (const Linha& l : e.custos)
        soma(e, l, masOri, masAbe, t.MasPago, emCentavos, t);
    for (const Linha& l : e.adicionais)
        soma(e, l, houOri, houAbe, t.HouRecebido, comoEsta, t);
    somaInvoices(e.invoices, e.moedaDolar, t, r.memo, tr);

    // What the receipts kept back comes off what was received. Only when
    // they kept something back are the process's advances added, and of
    // those only the ones no receipt consumed count as advances here: the
    // consumed ones are already in what was kept back.
    double retido = 0;
    double consumido = 0;
    for (const Recibo& rc : e.recibos) {
        if (rc.total == 0)
            continue;
        retido += rc.retencao;
        consumido += std::fabs(rc.adianta);
    }
    t.HouRecebido -= retido;
    if (!text::sameCents(retido, 0)) {
        t.HouRecebido += e.adiantamentos;
        t.RetencaoAdiantamento = retido + (e.adiantamentos - consumido);
    }

    if (e.notaFiscal)
        recebimentoNotaFiscal(e.nf, t.HouRecebido, r.memo);

    t.Resultado = t.HouRecebido - t.MasPago;
    if (e.somaLiquidadas)
        t.Resultado += t.InvLiquidada;
    return r;
}

} // namespace pl::serv

#include "billing/ConceitosCobranca.h"

#include "platform/text/Rounding.h"

namespace conceitos {

double TaxaInicial(const LinhaCarregada& linha, bool original)
{
    if (linha.cobrada || linha.recebida)
        return linha.taxa;
    if (linha.pagoReal == 0 && (linha.moedaLocal || original))
        return 1;
    return linha.taxa;
}

double SomaNewConceito(const std::vector<LinhaEscolhida>& linhas)
{
    // Whole cents per line, as each line is shown and billed.
    qint64 centavos = 0;
    for (const LinhaEscolhida& l : linhas)
        centavos += qint64(text::roundHalfEven(l.valor * 100 * l.taxa, 0));
    return double(centavos) / 100;
}

} // namespace conceitos

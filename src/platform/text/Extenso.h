#pragma once
// An amount of money in words, as the receipts spell their total: in reais
// (Portuguese, the component TExtenso) or in pesos (Spanish, TExtPeso). The
// absolute value is spelled, to the cent; the sign never is. Zero reads
// "zero reais" / "cero pesos".
//
//   824.86 reais: "oitocentos e vinte e quatro reais e oitenta e seis centavos"
//   1,000,000 reais: "um milhão de reais"
//   1 peso: "un peso"; 21.01 pesos: "veintiún pesos con un centavo"
#include <QString>

namespace text {

enum class Extenso {
    TExtenso, // reais, centavos
    TExtPeso, // pesos, centavos
};

// Amounts up to 999,999,999,999.99 (the cents rounded half to even).
QString extenso(double valor, Extenso componente);

} // namespace text

#pragma once
// An amount of money in words, as the receipts spell their total: in reais
// (Portuguese, the component TExtenso) or in pesos (Spanish, TExtPeso). The
// absolute value is spelled, to the cent; the sign never is. Zero reads
// "zero reais" / "cero pesos".
//
//   824.86 reais: "oitocentos e vinte e quatro reais e oitenta e seis centavos"
//   1,000,000 reais: "um milhão de reais"
//   1 peso: "un peso"; 21.01 pesos: "veintiún pesos con un centavo"
//   2.5e12 reais: "dois trilhões e quinhentos bilhões de reais"
//   2.5e12 pesos: "dos billones quinientos mil millones de pesos"
#include <QString>

namespace text {

enum class Extenso {
    TExtenso, // reais, centavos
    TExtPeso, // pesos, centavos
};

// The words reach below 10^18: Portuguese up to "quatrilhões", Spanish (the
// long scale) up to "billones" (10^12) counted to 999,999. The cents are
// rounded half to even. An amount at or beyond the limit, or no number at
// all, has no words (an empty text); no number field takes one (fields refuse
// magnitudes beyond 10^15).
constexpr double kMaiorExtenso = 1e18;
QString extenso(double valor, Extenso componente);

} // namespace text

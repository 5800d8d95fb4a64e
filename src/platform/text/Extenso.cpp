/*
 * Spells an amount of money in words. The entry point picks a table of words by component, rounds
 * the absolute value to cents, splits it into a whole part and cents, spells both with the same
 * number function and puts the nouns and joining words between them. The Portuguese speller cuts
 * the number into groups of three digits, the Spanish one into groups of six, and each rests on a
 * helper for numbers below a thousand. The number spellers give an empty text for zero, so their
 * callers deal with zero first.
 */
#include "platform/text/Extenso.h"

#include "platform/text/Rounding.h"

#include <QStringList>

#include <cmath>
#include <iterator>

namespace text {

namespace {

// ---- Portuguese -------------------------------------------------------

QString ptAte999(int n)
{
    // The index is the number itself. The empty entries in the three tables only hold places: for
    // n from 0 to 999 the branches below never read them.
    static const char* const unidades[] = {"",          "um",        "dois",      "três",     "quatro",
                                           "cinco",     "seis",      "sete",      "oito",     "nove",
                                           "dez",       "onze",      "doze",      "treze",    "catorze",
                                           "quinze",    "dezesseis", "dezessete", "dezoito",  "dezenove"};
    static const char* const dezenas[] = {"", "", "vinte", "trinta", "quarenta", "cinquenta", "sessenta",
                                          "setenta", "oitenta", "noventa"};
    static const char* const centenas[] = {"",           "cento",      "duzentos",  "trezentos",
                                           "quatrocentos", "quinhentos", "seiscentos", "setecentos",
                                           "oitocentos", "novecentos"};
    // Only the exact hundred is "cem"; 101 takes "cento" from the table and becomes "cento e um".
    if (n == 100)
        return QStringLiteral("cem");
    QStringList partes;
    if (n >= 100)
        partes << QString::fromUtf8(centenas[n / 100]);
    const int resto = n % 100;
    // Numbers below 20 are one word, so the rest is split into tens and units only from 20 on: 45
    // gives "quarenta" and "cinco", 17 gives "dezessete" alone.
    if (resto >= 20) {
        partes << QString::fromUtf8(dezenas[resto / 10]);
        if (resto % 10)
            partes << QString::fromUtf8(unidades[resto % 10]);
    } else if (resto > 0) {
        partes << QString::fromUtf8(unidades[resto]);
    }
    return partes.join(QStringLiteral(" e "));
}

// Needs 0 <= n < 10^18: the top group is taken modulo 1000, so higher digits would vanish without
// notice. The limit checked in extenso keeps n in range.
QString ptNumero(qint64 n)
{
    struct Grupo {
        qint64 valor;
        const char* singular;
        const char* plural;
    };
    // Highest group first. 2,500,000 fills them as 0, 0, 0, 2, 500, 0. The null names mark the
    // units group, which is spelled without a scale word.
    const Grupo grupos[] = {{(n / 1000000000000000) % 1000, "quatrilhão", "quatrilhões"},
                            {(n / 1000000000000) % 1000, "trilhão", "trilhões"},
                            {(n / 1000000000) % 1000, "bilhão", "bilhões"},
                            {(n / 1000000) % 1000, "milhão", "milhões"},
                            {(n / 1000) % 1000, "mil", "mil"},
                            {n % 1000, nullptr, nullptr}};
    constexpr int nGrupos = int(std::size(grupos));
    constexpr int milhares = nGrupos - 2;
    QStringList partes;
    int ultimo = -1;
    // The last group that isn't zero decides where an "e" goes, and it need not be the units. For
    // 2.5e12 it is the billions group with 500, a round hundred, hence "dois trilhões e quinhentos
    // bilhões".
    for (int i = 0; i < nGrupos; ++i)
        if (grupos[i].valor)
            ultimo = i;
    for (int i = 0; i < nGrupos; ++i) {
        const Grupo& g = grupos[i];
        if (!g.valor)
            continue;
        QString texto;
        if (g.singular && g.valor == 1 && i == milhares)
            texto = QStringLiteral("mil"); // "mil", never "um mil"
        else if (g.singular)
            texto = ptAte999(int(g.valor)) + QLatin1Char(' ') + QString::fromUtf8(g.valor == 1 ? g.singular : g.plural);
        else
            texto = ptAte999(int(g.valor));
        // The last group joins with "e" when it is below a hundred or a
        // round hundred: "mil e cem", "mil e cinquenta", "mil duzentos e ...".
        if (!partes.isEmpty() && i == ultimo && (g.valor < 100 || g.valor % 100 == 0))
            partes.last() += QStringLiteral(" e ") + texto;
        else
            partes << texto;
    }
    return partes.join(QLatin1Char(' '));
}

// ---- Spanish ----------------------------------------------------------

// `apocope`: "uno" before a noun reads "un" ("veintiún pesos").
QString esAte999(int n, bool apocope)
{
    // Spanish writes the twenties as one word, so this table runs to 29 and the split into tens
    // and units starts at 30.
    static const char* const unidades[] = {
        "",           "uno",         "dos",        "tres",        "cuatro",     "cinco",
        "seis",       "siete",       "ocho",       "nueve",       "diez",       "once",
        "doce",       "trece",       "catorce",    "quince",      "dieciséis",  "diecisiete",
        "dieciocho",  "diecinueve",  "veinte",     "veintiuno",   "veintidós",  "veintitrés",
        "veinticuatro", "veinticinco", "veintiséis", "veintisiete", "veintiocho", "veintinueve"};
    static const char* const dezenas[] = {"", "", "", "treinta", "cuarenta", "cincuenta", "sesenta",
                                          "setenta", "ochenta", "noventa"};
    static const char* const centenas[] = {"",             "ciento",      "doscientos",  "trescientos",
                                           "cuatrocientos", "quinientos", "seiscientos", "setecientos",
                                           "ochocientos",  "novecientos"};
    if (n == 100)
        return QStringLiteral("cien");
    QStringList partes;
    if (n >= 100)
        partes << QString::fromUtf8(centenas[n / 100]);
    const int resto = n % 100;
    QString fim;
    // "y" stands only between tens and units; the hundreds join with a blank: 145 is "ciento
    // cuarenta y cinco".
    if (resto >= 30) {
        fim = QString::fromUtf8(dezenas[resto / 10]);
        if (resto % 10)
            fim += QStringLiteral(" y ") + QString::fromUtf8(unidades[resto % 10]);
    } else if (resto > 0) {
        fim = QString::fromUtf8(unidades[resto]);
    }
    // 21 gains an accent when shortened, so it is tested before the general ending. The others
    // just lose the last letter: "treinta y uno" becomes "treinta y un".
    if (apocope) {
        if (fim == QLatin1String("veintiuno"))
            fim = QStringLiteral("veintiún");
        else if (fim.endsWith(QLatin1String("uno")))
            fim.chop(1);
    }
    if (!fim.isEmpty())
        partes << fim;
    return partes.join(QLatin1Char(' '));
}

// Below a million.
QString esAteMilhao(qint64 n, bool apocope)
{
    // Thousands are shortened whatever `apocope` says, because "mil" follows them: 21,000 is
    // "veintiún mil". One thousand is plain "mil", without "un".
    const int milhares = int(n / 1000);
    const int resto = int(n % 1000);
    QStringList partes;
    if (milhares == 1)
        partes << QStringLiteral("mil");
    else if (milhares > 1)
        partes << esAte999(milhares, true) + QStringLiteral(" mil");
    if (resto)
        partes << esAte999(resto, apocope);
    return partes.join(QLatin1Char(' '));
}

QString esNumero(qint64 n)
{
    // The long scale: a thousand millions is "mil millones" and a million
    // millions "un billón"; the millions and the billions each count up to
    // 999,999.
    struct Grupo {
        qint64 valor;
        const char* singular;
        const char* plural;
    };
    // The plurals carry their leading blank, while the singulars are whole phrases. 2.5e12 splits
    // into 2 and 500,000: "dos billones" and "quinientos mil millones".
    const Grupo grupos[] = {{n / 1000000000000, "un billón", " billones"},
                            {n / 1000000 % 1000000, "un millón", " millones"}};
    QStringList partes;
    for (const Grupo& g : grupos) {
        if (g.valor == 1)
            partes << QString::fromUtf8(g.singular);
        else if (g.valor > 1)
            partes << esAteMilhao(g.valor, true) + QString::fromUtf8(g.plural);
    }
    // Shortened here too, since the caller puts a noun, pesos or centavos, right after the number.
    if (const qint64 resto = n % 1000000)
        partes << esAteMilhao(resto, true);
    return partes.join(QLatin1Char(' '));
}

// What sets one currency apart from the other. The texts are UTF-8 literals, and `juntaCentavos`
// brings its own blanks on both sides.
struct Palavras {
    QString (*numero)(qint64);
    const char* zero;
    const char* singular;
    const char* plural;
    const char* centavo;
    const char* centavos;
    const char* juntaCentavos;
};

// The tables are static, so the returned reference outlives the call.
const Palavras& palavras(Extenso c)
{
    static const Palavras reais{ptNumero, "zero reais", "real", "reais", "centavo", "centavos", " e "};
    static const Palavras pesos{esNumero, "cero pesos", "peso", "pesos", "centavo", "centavos", " con "};
    return c == Extenso::TExtPeso ? pesos : reais;
}

} // namespace

QString extenso(double valor, Extenso componente)
{
    const Palavras& p = palavras(componente);
    // Rounding comes before the limit and the split, so both work on the amount that is spelled:
    // -0.004 becomes 0 and reads "zero reais".
    const double arredondado = roundHalfEven(std::fabs(valor), 2);
    // Written as a negated "less than" because comparisons with NaN are false: NaN lands here with
    // the amounts too large. This also keeps the conversion to qint64 below in range.
    if (!(arredondado < kMaiorExtenso)) // beyond the words, or no number at all
        return QString();
    // The whole part and the cents apart: the amount times 100 would lose
    // the cents of a large amount, while its fraction is exact.
    const double parteInteira = std::floor(arredondado);
    qint64 inteiro = qint64(parteInteira);
    // Rounded, not cut off: 0.29 * 100 gives 28.999999999999996, which a plain conversion would
    // turn into 28 cents.
    int centavos = int(std::lround((arredondado - parteInteira) * 100.0));
    // Carries a full hundred into the whole part, so the cents stay between 0 and 99.
    if (centavos == 100) {
        ++inteiro;
        centavos = 0;
    }
    if (inteiro == 0 && centavos == 0)
        return QString::fromUtf8(p.zero);
    QString texto;
    if (inteiro > 0) {
        texto = p.numero(inteiro);
        // Whole millions take "de": "um milhão de reais", "dos millones de pesos".
        const bool milhoesRedondos = inteiro >= 1000000 && inteiro % 1000000 == 0;
        // Only exact multiples of a million take "de": 1,000,001 reads "um milhão e um reais".
        texto += milhoesRedondos ? QStringLiteral(" de ") + QString::fromUtf8(p.plural)
                                 : QLatin1Char(' ') + QString::fromUtf8(inteiro == 1 ? p.singular : p.plural);
    }
    if (centavos > 0) {
        // Below one unit there is nothing to join, so 0.50 reads just "cinquenta centavos".
        if (!texto.isEmpty())
            texto += QString::fromUtf8(p.juntaCentavos);
        texto += p.numero(centavos) + QLatin1Char(' ') + QString::fromUtf8(centavos == 1 ? p.centavo : p.centavos);
    }
    return texto;
}

} // namespace text

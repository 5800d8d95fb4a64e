#include "platform/text/Extenso.h"

#include "platform/text/Rounding.h"

#include <QStringList>

#include <cmath>

namespace text {

namespace {

// ---- Portuguese -------------------------------------------------------

QString ptAte999(int n)
{
    static const char* const unidades[] = {"",          "um",        "dois",      "três",     "quatro",
                                           "cinco",     "seis",      "sete",      "oito",     "nove",
                                           "dez",       "onze",      "doze",      "treze",    "catorze",
                                           "quinze",    "dezesseis", "dezessete", "dezoito",  "dezenove"};
    static const char* const dezenas[] = {"", "", "vinte", "trinta", "quarenta", "cinquenta", "sessenta",
                                          "setenta", "oitenta", "noventa"};
    static const char* const centenas[] = {"",           "cento",      "duzentos",  "trezentos",
                                           "quatrocentos", "quinhentos", "seiscentos", "setecentos",
                                           "oitocentos", "novecentos"};
    if (n == 100)
        return QStringLiteral("cem");
    QStringList partes;
    if (n >= 100)
        partes << QString::fromUtf8(centenas[n / 100]);
    const int resto = n % 100;
    if (resto >= 20) {
        partes << QString::fromUtf8(dezenas[resto / 10]);
        if (resto % 10)
            partes << QString::fromUtf8(unidades[resto % 10]);
    } else if (resto > 0) {
        partes << QString::fromUtf8(unidades[resto]);
    }
    return partes.join(QStringLiteral(" e "));
}

QString ptNumero(qint64 n)
{
    struct Grupo {
        qint64 valor;
        const char* singular;
        const char* plural;
    };
    const Grupo grupos[] = {{(n / 1000000000) % 1000, "bilhão", "bilhões"},
                            {(n / 1000000) % 1000, "milhão", "milhões"},
                            {(n / 1000) % 1000, "mil", "mil"},
                            {n % 1000, nullptr, nullptr}};
    QStringList partes;
    int ultimo = -1;
    for (int i = 0; i < 4; ++i)
        if (grupos[i].valor)
            ultimo = i;
    for (int i = 0; i < 4; ++i) {
        const Grupo& g = grupos[i];
        if (!g.valor)
            continue;
        QString texto;
        if (g.singular && g.valor == 1 && i == 2)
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
    if (resto >= 30) {
        fim = QString::fromUtf8(dezenas[resto / 10]);
        if (resto % 10)
            fim += QStringLiteral(" y ") + QString::fromUtf8(unidades[resto % 10]);
    } else if (resto > 0) {
        fim = QString::fromUtf8(unidades[resto]);
    }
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
    // A thousand millions is "mil millones": the millions count up to 999,999.
    const qint64 milhoes = n / 1000000;
    const qint64 resto = n % 1000000;
    QStringList partes;
    if (milhoes == 1)
        partes << QStringLiteral("un millón");
    else if (milhoes > 1)
        partes << esAteMilhao(milhoes, true) + QStringLiteral(" millones");
    if (resto)
        partes << esAteMilhao(resto, true);
    return partes.join(QLatin1Char(' '));
}

struct Palavras {
    QString (*numero)(qint64);
    const char* zero;
    const char* singular;
    const char* plural;
    const char* centavo;
    const char* centavos;
    const char* juntaCentavos;
};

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
    const qint64 centavosTotal = qint64(std::llround(roundHalfEven(std::fabs(valor), 2) * 100.0));
    const qint64 inteiro = centavosTotal / 100;
    const int centavos = int(centavosTotal % 100);
    if (inteiro == 0 && centavos == 0)
        return QString::fromUtf8(p.zero);
    QString texto;
    if (inteiro > 0) {
        texto = p.numero(inteiro);
        // Whole millions take "de": "um milhão de reais", "dos millones de pesos".
        const bool milhoesRedondos = inteiro >= 1000000 && inteiro % 1000000 == 0;
        texto += milhoesRedondos ? QStringLiteral(" de ") + QString::fromUtf8(p.plural)
                                 : QLatin1Char(' ') + QString::fromUtf8(inteiro == 1 ? p.singular : p.plural);
    }
    if (centavos > 0) {
        if (!texto.isEmpty())
            texto += QString::fromUtf8(p.juntaCentavos);
        texto += p.numero(centavos) + QLatin1Char(' ') + QString::fromUtf8(centavos == 1 ? p.centavo : p.centavos);
    }
    return texto;
}

} // namespace text

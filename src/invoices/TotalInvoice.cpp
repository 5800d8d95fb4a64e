/*
 * Works out an invoice's signed total, from one typed amount or from sixteen debit and sixteen
 * credit lines, and words the reasons for refusing one. The two paths use opposite signs:
 * ValorRecebida makes a credit positive and a debit negative, while CalculaTotal does the reverse.
 */
#include "invoices/TotalInvoice.h"

#include "platform/text/Rounding.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace invoice {

// The kind decides the sign whatever was typed: -10 under "CREDIT" gives 10. With any other kind
// the typed sign stays.
double ValorRecebida(double digitado, const QString& debCre)
{
    const double v = text::roundHalfEven(digitado, 2);
    if (debCre == u"CREDIT"_s)
        return std::fabs(v);
    if (debCre == u"DEBIT"_s)
        return -std::fabs(v);
    return v;
}

// Any kind other than the two known ones gets a list of its own, which mixes entries of both.
QStringList TiposRecebida(const QString& debCre)
{
    if (debCre == u"DEBIT"_s)
        return {u"FRETE PURO"_s, u"DIF. M-AWB E H-AWB"_s, u"AWB - PROFIT SHARE"_s, u"AWB + HAND. OU PROFIT"_s,
                u"AWB + EX-WORKS"_s, u"EX-WORKS"_s, u"INCENTIVE"_s, u"KB"_s, u"ANULAÇÃO"_s, u"OTHERS"_s};
    if (debCre == u"CREDIT"_s)
        return {u"RO"_s, u"ANULAÇÃO"_s, u"HANDLING"_s, u"PROFIT SHARE"_s, u"OTHERS"_s};
    return {u"FRETE PURO"_s, u"DIF. MB/L E HB/L"_s, u"HB/L - PROFIT SHARE"_s, u"HB/L + HAND. OU PROFIT"_s,
            u"HB/L + EX-WORKS"_s, u"EX-WORKS"_s, u"KB"_s, u"ANULAÇÃO"_s, u"HANDLING"_s, u"PROFIT SHARE"_s,
            u"RO"_s, u"INCENTIVE"_s, u"OTHERS"_s};
}

// The general refusals come first and leave grava unset. After them, debits of 100 and credits of
// 30 give 70 under "DEBIT" and ValorDebit under "CREDIT"; the reverse amounts give -70 under
// "CREDIT". Any other kind sets neither a total nor a refusal.
TotalInvoice CalculaTotal(const std::array<double, 16>& debitos, const std::array<double, 16>& creditos,
                          const QString& debCre)
{
    TotalInvoice r;
    if (TemLinhaNegativa(debitos, creditos)) {
        r.recusa = RecusaTotal::LinhaNegativa;
        return r;
    }
    // A line of zero cents is stored empty, so it adds nothing.
    const auto soma = [](const std::array<double, 16>& linhas) {
        double s = 0.0;
        for (double v : linhas)
            if (!text::sameCents(v, 0.0))
                s += v;
        return s;
    };
    const double d = soma(debitos), c = soma(creditos);
    if (text::sameCents(d, 0.0) && text::sameCents(c, 0.0)) {
        r.recusa = RecusaTotal::AmbosZero;
        return r;
    }
    if (text::sameCents(d, c)) {
        r.recusa = RecusaTotal::Iguais;
        return r;
    }
    if (debCre == u"DEBIT"_s) {
        // Set before the sides are compared, so it holds even when the result is a refusal.
        r.grava = true;
        if (text::toCents(d) < text::toCents(c))
            r.recusa = RecusaTotal::ValorCredit;
        else
            r.total = d - c;
    } else if (debCre == u"CREDIT"_s) {
        r.grava = true;
        if (text::toCents(c) < text::toCents(d))
            r.recusa = RecusaTotal::ValorDebit;
        else
            r.total = -(c - d);
    }
    return r;
}

bool TemLinhaNegativa(const std::array<double, 16>& debitos, const std::array<double, 16>& creditos)
{
    for (const auto* linhas : {&debitos, &creditos})
        for (double v : *linhas)
            if (text::toCents(v) < 0)
                return true;
    return false;
}

// The caller supplies the translation. Nenhuma gives an empty text.
QString TextoRecusa(RecusaTotal recusa, QString (*tr)(const QString&))
{
    const QString naoCalcula = u"Não foi possível calcular"_s + u"\r\r"_s;
    switch (recusa) {
    case RecusaTotal::AmbosZero:
        return naoCalcula + u"DEBIT = 0 "_s + tr(u"e"_s) + u" CREDIT = 0"_s;
    case RecusaTotal::Iguais:
        return naoCalcula + u"DEBIT = CREDIT"_s;
    case RecusaTotal::ValorCredit:
        return tr(u"Erro"_s).toUpper() + u":  "_s + tr(u"Valor"_s) + u" Credit"_s;
    case RecusaTotal::ValorDebit:
        return tr(u"Erro"_s).toUpper() + u":  "_s + tr(u"Valor"_s) + u" Debit"_s;
    case RecusaTotal::LinhaNegativa:
        return tr(u"Caracter não permitido"_s);
    case RecusaTotal::Nenhuma:
        break;
    }
    return {};
}

} // namespace invoice

#include "platform/text/CheckDigits.h"

#include <vector>

namespace text {

namespace {

// The digits of the number, or nothing when it holds a character other than a
// digit or the usual punctuation, or a count other than `length`.
std::vector<int> digitsOf(const QString& s, int length)
{
    std::vector<int> digits;
    for (const QChar c : s) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.push_back(c.unicode() - '0');
        else if (c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('/')
                 && c != QLatin1Char(' '))
            return {};
    }
    if (int(digits.size()) != length)
        return {};
    bool allEqual = true;
    for (int d : digits)
        allEqual = allEqual && d == digits.front();
    if (allEqual)
        return {};
    return digits;
}

// Modulo 11 check digit of the first `count` digits, weighted by `weights`.
int checkDigit(const std::vector<int>& digits, const int* weights, int count)
{
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += digits[size_t(i)] * weights[i];
    const int rest = sum % 11;
    return rest < 2 ? 0 : 11 - rest;
}

} // namespace

bool validCpf(const QString& digitsOrFormatted)
{
    const std::vector<int> d = digitsOf(digitsOrFormatted, 11);
    if (d.empty())
        return false;
    static const int first[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int second[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    return checkDigit(d, first, 9) == d[9] && checkDigit(d, second, 10) == d[10];
}

bool validCnpj(const QString& digitsOrFormatted)
{
    const std::vector<int> d = digitsOf(digitsOrFormatted, 14);
    if (d.empty())
        return false;
    static const int first[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int second[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    return checkDigit(d, first, 12) == d[12] && checkDigit(d, second, 13) == d[13];
}

} // namespace text

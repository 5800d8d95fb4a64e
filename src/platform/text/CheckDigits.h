#pragma once
// The Brazilian check digits of a person's CPF and a company's CNPJ. Every
// screen and routine that accepts either number asks here, so the program has
// one rule for them.
#include <QString>

namespace text {

// True when the text holds exactly 11 (CPF) or 14 (CNPJ) digits whose two last
// digits are the check digits of the others. Dots, hyphens, slashes and blanks
// are ignored wherever they stand; any other character, a wrong count of
// digits, or a number of one repeated digit (111.111.111-11, which passes the
// arithmetic but is never issued) makes the number invalid.
bool validCpf(const QString& digitsOrFormatted);
bool validCnpj(const QString& digitsOrFormatted);

} // namespace text

#pragma once
// What an amount box says when it refuses a typed text, and the keys every
// number box reads alike. Every box reads a typed amount with
// text::parseAmount (text::readTypedAmount for a box that shows a number of
// decimals, text::readTypedRate for a rate); the refusals tell what to type,
// in the user's language.
#include "platform/text/Format.h"

#include <QString>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace ui {

// "Digite o valor na forma 1.234,56." with the form of a box showing
// `decimals` places (-1: the everyday two).
QString amountFormHint(int decimals);

// "Digite o valor na forma 1234." for a box of whole numbers.
QString wholeNumberHint();

// What to type instead of a text refused for `why`, `typed` being that text:
// amountFormHint; for more decimals than the box shows, "Este campo aceita no
// máximo 2 casas decimais." before it; for dots read as thousands in a rate,
// "Use a vírgula como separador decimal. Digite o valor na forma 5,125."; for
// an amount beyond the largest, "Este campo aceita no máximo
// 9.999.999.999.999,99.".
QString typedAmountHint(text::AmountTyped why, int decimals, const QString& typed = {});

// Why a typed text was refused in a box with no words of its own:
// "Valor inválido." before typedAmountHint for a text that is no amount (or
// dots for a comma), the hint alone otherwise.
QString amountRefusedText(text::AmountTyped why, int decimals, const QString& typed = {});

// The numeric keypad's decimal key, whatever the keyboard layout sends for it
// ("." or ","): in a number box it types the decimal comma, as the key
// follows the locale in a spreadsheet.
bool isKeypadDecimal(const QKeyEvent& event);
// Sends `box` the decimal comma in place of the keypad's decimal key; false
// (nothing sent) for any other key.
bool typeKeypadDecimal(QWidget& box, const QKeyEvent& event);

// A plain box a screen reads an amount or a rate from: its keypad decimal key
// types the comma (the bound boxes do so themselves).
void typesAmounts(QLineEdit* box);

} // namespace ui

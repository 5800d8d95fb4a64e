#pragma once
// What an amount box says when it refuses a typed text. Every box reads a
// typed amount with text::parseAmount (text::readTypedAmount for a box that
// shows a number of decimals); the refusals tell what to type, in the
// user's language.
#include "platform/text/Format.h"

#include <QString>

namespace ui {

// "Digite o valor na forma 1.234,56." with the form of a box showing
// `decimals` places (-1: the everyday two).
QString amountFormHint(int decimals);

// Why a typed text was refused, then amountFormHint: "Valor inválido." for a
// text that is no amount, "Este campo aceita no máximo 2 casas decimais."
// for one with more decimals than the box shows.
QString amountRefusedText(text::AmountTyped why, int decimals);

} // namespace ui

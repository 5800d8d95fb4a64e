#pragma once
// The two rounding rules money is computed with. Each call site names the rule
// its amount follows: the program's own rounding, or the database server's
// ROUND (never the database's ROUND itself: the engines round halves
// differently).
//
// Both see through binary representation: 2.675 is stored as
// 2.67499999999999982236431605997495353221893310546875, yet it is the half
// its author typed, so a value within a hair of a half (1e-9 of the last kept
// unit, or a few units in the last place of the scaled value for large ones,
// never more than an eighth of a unit) counts as the half.
#include <QtGlobal>

namespace text {

// The program's own rounding: halves go to the even neighbour
// (2.5 -> 2, 3.5 -> 4, 0.125 -> 0.12 at 2 decimals).
double roundHalfEven(double v, int decimals);

// The database server's ROUND: halves go away from zero
// (2.5 -> 3, -2.5 -> -3, 0.125 -> 0.13 at 2 decimals).
double roundHalfAway(double v, int decimals);

// The processor's own rounding, applied to the binary value as it stands:
// halves to even only where the scaled value is an exact half in binary
// (0.125 -> 0.12 and 0.375 -> 0.38 at 2 decimals, but 1.015, stored just
// below the half, -> 1.01). The waybill's freight and tax are computed so.
double roundBinaryHalfEven(double v, int decimals);

// Cut to `decimals` places towards zero (1.239 -> 1.23, -1.239 -> -1.23 at 2
// decimals), seeing through binary representation as above: 1.23 is stored
// as 1.229999999999999982236431605997495353221893310546875 and still cuts
// to 1.23.
double truncateTowardZero(double v, int decimals);

// The amount in whole cents, halves away from zero.
qint64 toCents(double v);

// Amounts are compared in rounded cents, never with == on raw doubles.
bool sameCents(double a, double b);

// The largest magnitude an amount or rate takes. Amounts are doubles summed,
// rounded, shown and spelled in cents, and a double gives back only 15
// significant digits as they were typed: thirteen whole digits and the cents.
// Beyond this a typed "98765432109876,54" would come back with other cents.
constexpr double kLargestAmount = 9999999999999.99;

// A rate converts only when it is a number above zero and within
// kLargestAmount: a zero, negative, infinite or NaN rate, or one so large
// that no amount it converts fits a money field (another program may store
// any of them), counts as no rate at all.
bool usableRate(double rate);

} // namespace text

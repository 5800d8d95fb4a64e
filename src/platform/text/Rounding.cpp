#include "platform/text/Rounding.h"

#include <algorithm>
#include <cmath>

namespace text {

namespace {

enum class Halves { ToEven, AwayFromZero };

// Past 2^52 a double holds no fraction to round.
constexpr double wholeLimit = 4503599627370496.0;

double powerOfTen(int decimals)
{
    return std::pow(10.0, decimals);
}

// How far a scaled value may lie from a whole or half unit and still be that
// unit or half as typed. A decimal typed and scaled lands within one unit in
// the last place of the exact figure; sums and products of a few such
// figures within a few more. So: 1e-9 of a unit, or relative 1e-13 for large
// values, but never more than four units in the last place of the scaled
// value, nor more than an eighth of a unit, so that a large amount's true
// fraction (0, .25, .33 of a cent) is never taken for a half.
double hair(double scaled)
{
    const double ulp = std::nextafter(scaled, INFINITY) - scaled;
    return std::fmax(1e-9, std::min({scaled * 1e-13, 4 * ulp, 0.125}));
}

// `v` rounded to a whole number of 10^-decimals units; returns that number of
// units (a whole double), or NaN where `v` cannot be rounded (NaN, infinite,
// or too large to have a fraction at that scale).
double roundedUnits(double v, int decimals, Halves halves)
{
    const double scale = powerOfTen(decimals);
    const double scaled = std::fabs(v) * scale;
    if (!std::isfinite(scaled) || scaled >= wholeLimit)
        return std::nan("");

    const double whole = std::floor(scaled);
    // The fraction of the value as stored, not of its product rounded to a
    // double: near 2^52 units the product keeps only halves or quarters of a
    // unit, so 45035996273704.95 would read as a half of a cent.
    const double fraction = (scaled - whole) + std::fma(std::fabs(v), scale, -scaled);
    const double tolerance = hair(scaled);

    double units;
    if (std::fabs(fraction - 0.5) <= tolerance) {
        if (halves == Halves::AwayFromZero)
            units = whole + 1;
        else
            units = std::fmod(whole, 2.0) == 0.0 ? whole : whole + 1;
    } else {
        units = fraction < 0.5 ? whole : whole + 1;
    }
    return v < 0 ? -units : units;
}

double roundWith(double v, int decimals, Halves halves)
{
    const double units = roundedUnits(v, decimals, halves);
    if (std::isnan(units))
        return v;
    // Dividing a whole number by an exact power of ten gives the double
    // nearest to the decimal result (multiplying by 0.01 would not); "+ 0.0"
    // turns -0 into 0.
    if (decimals >= 0)
        return units / powerOfTen(decimals) + 0.0;
    return units * powerOfTen(-decimals) + 0.0;
}

} // namespace

double roundHalfEven(double v, int decimals)
{
    return roundWith(v, decimals, Halves::ToEven);
}

double roundHalfAway(double v, int decimals)
{
    return roundWith(v, decimals, Halves::AwayFromZero);
}

double roundBinaryHalfEven(double v, int decimals)
{
    // Scaled in extended precision, so the product is the binary value's own.
    const long double scale = std::pow(10.0L, decimals);
    const long double scaled = static_cast<long double>(v) * scale;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= wholeLimit)
        return v;
    return static_cast<double>(std::nearbyint(scaled) / scale) + 0.0;
}

double truncateTowardZero(double v, int decimals)
{
    const double scaled = std::fabs(v) * powerOfTen(decimals);
    if (!std::isfinite(scaled) || scaled >= wholeLimit)
        return v;
    double units = std::floor(scaled);
    // Within a hair below the next whole unit is that unit as typed.
    if (units + 1 - scaled <= hair(scaled))
        units += 1;
    if (v < 0)
        units = -units;
    if (decimals >= 0)
        return units / powerOfTen(decimals) + 0.0;
    return units * powerOfTen(-decimals) + 0.0;
}

qint64 toCents(double v)
{
    const double units = roundedUnits(v, 2, Halves::AwayFromZero);
    if (!std::isnan(units))
        return qint64(units);
    // Beyond 2^52 cents the value is whole already; NaN and infinities have
    // no cents (and no amount in the program is either).
    const double cents = v * 100.0;
    if (!std::isfinite(cents) || std::fabs(cents) >= 9.2e18)
        return 0;
    return qint64(cents);
}

bool sameCents(double a, double b)
{
    // Most amounts compared are equal or plainly cents apart, and are told
    // so without rounding them: two cents apart, no rounding brings them
    // together (below the magnitudes toCents gives up on).
    if (a == b)
        return true;
    if (std::fabs(a) < 1e15 && std::fabs(b) < 1e15 && std::fabs(a - b) >= 0.02)
        return false;
    return toCents(a) == toCents(b);
}

bool usableRate(double rate)
{
    return std::isfinite(rate) && rate > 0 && rate <= kLargestAmount;
}

} // namespace text

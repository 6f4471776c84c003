#pragma once

#include <QtGlobal>

#include <cmath>

namespace tesmi {

// Nearest whole number, halves to the even neighbour (2.5 → 2, 3.5 → 4).
inline int RoundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value)); // the default rounding mode is to-nearest-even
}

// numerator / denominator (denominator > 0) to the nearest whole number, halves
// to the even neighbour, exactly: no binary fraction puts a half a hair off.
inline qint64 DivideHalfEven(qint64 numerator, qint64 denominator)
{
    if (numerator < 0)
        return -DivideHalfEven(-numerator, denominator);
    const qint64 quotient = numerator / denominator;
    const qint64 twiceRest = 2 * (numerator % denominator);
    const bool up = twiceRest > denominator || (twiceRest == denominator && quotient % 2 != 0);
    return quotient + (up ? 1 : 0);
}

} // namespace tesmi

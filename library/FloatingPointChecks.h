#pragma once

// The numeric classes raise the runtime's floating-point errors where the original runtime tested the
// processor's status after a step: C++ carries on with an infinity or a NaN instead. Not part of the
// library's interface.

#include <cmath>

#include "platform/Error.h"

namespace vxUtilities21::detail {

// Runtime error 5, raised for an invalid operation such as the square root of a negative number.
inline constexpr int InvalidProcedureCall = 5;

// The value itself; an infinity or NaN (an overflow or invalid operation upstream) raises 6 "Overflow".
inline double Finite(double value) {
    if (!std::isfinite(value)) {
        platform::Raise(platform::ErrorNumber::Overflow);
    }
    return value;
}

// Checked division: a zero divisor raises 11 (0 / 0 raises 6), an overflowing quotient 6.
inline double Quotient(double numerator, double denominator) {
    return Finite(platform::Divide(numerator, denominator));
}

// A negative argument raises 5, a NaN 6.
inline double SquareRoot(double value) {
    if (value < 0.0) {
        platform::Raise(InvalidProcedureCall);
    }
    return Finite(std::sqrt(value));
}

}  // namespace vxUtilities21::detail

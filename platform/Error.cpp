/*
 * Turns error numbers into fixed texts, throws them as Error, and checks division and narrowing to
 * float before they are carried out. Divide and ToSingle report through Raise, which looks the
 * text up by number and here leaves the source empty.
 */
#include "platform/Error.h"

#include <cmath>
#include <limits>

namespace platform {

std::string ErrorDescription(int number) {
    switch (number) {
        case ErrorNumber::Overflow: return "Overflow";
        case ErrorNumber::SubscriptOutOfRange: return "Subscript out of range";
        case ErrorNumber::DivisionByZero: return "Division by zero";
        case ErrorNumber::TypeMismatch: return "Type mismatch";
        case ErrorNumber::FileNotFound: return "File not found";
        case ErrorNumber::InputPastEndOfFile: return "Input past end of file";
        case ErrorNumber::PathFileAccessError: return "Path/File access error";
        case ErrorNumber::PathNotFound: return "Path not found";
        case 5: return "Invalid procedure call or argument";
        case 7: return "Out of memory";
        case 52: return "Bad file name or number";
        case 57: return "Device I/O error";
        case 70: return "Permission denied";
        case 380: return "Invalid property value";
        // Any unlisted number ends here, so 429 gets this general text.
        default: return "Application-defined or object-defined error";
    }
}

std::string ErrorDescription(const std::exception& error) {
    // The pointer form of the cast gives nullptr for other exception types instead of throwing.
    const auto* raised = dynamic_cast<const Error*>(&error);
    return raised != nullptr ? raised->description : error.what();
}

void Raise(int number, const std::string& source) { throw Error(number, source, ErrorDescription(number)); }

void RaiseFrom(const Error& error, const std::string& source) {
    // The description is carried over, not looked up again, so a text that differs from the
    // standard one survives.
    throw Error(error.number, source, error.description);
}

double Divide(double numerator, double denominator) {
    // Negative zero compares equal to 0.0 and is caught too.
    if (denominator == 0.0) {
        // 5 / 0 raises 11, while 0 / 0 and NaN / 0 raise 6.
        Raise(numerator == 0.0 || std::isnan(numerator) ? ErrorNumber::Overflow : ErrorNumber::DivisionByZero);
    }
    return numerator / denominator;
}

float ToSingle(double value) {
    // NaN needs its own test because every > comparison with it is false; infinities fail the
    // magnitude test.
    if (std::isnan(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        Raise(ErrorNumber::Overflow);
    }
    return static_cast<float>(value);
}

}  // namespace platform

#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// The error that the original runtime raised: a number, the procedure that raised it (or passed it on)
// and a description. Messages that end in "Error was " show `description`.
class Error : public std::runtime_error {
public:
    Error(int number, std::string source, std::string description)
        : std::runtime_error(description),
          number(number),
          source(std::move(source)),
          description(std::move(description)) {}

    int number;
    std::string source;
    std::string description;
};

// The runtime's own error numbers and texts that the system relies on.
namespace ErrorNumber {
constexpr int Overflow = 6;
constexpr int SubscriptOutOfRange = 9;
constexpr int DivisionByZero = 11;
constexpr int TypeMismatch = 13;
constexpr int FileNotFound = 53;
constexpr int InputPastEndOfFile = 62;
constexpr int PathFileAccessError = 75;
constexpr int PathNotFound = 76;
}  // namespace ErrorNumber

std::string ErrorDescription(int number);

// What a message shows after "Error was ": the description of a raised Error, else what() of any other
// exception.
std::string ErrorDescription(const std::exception& error);

// Raises the runtime error `number` with its standard description.
[[noreturn]] void Raise(int number, const std::string& source = "");

// Re-raises `error` with a new source, keeping number and description, as a procedure does that names itself
// as the source of what failed inside it.
[[noreturn]] void RaiseFrom(const Error& error, const std::string& source);

// Runs a step that continues past errors: any exception it throws is passed over without a message.
// Tells whether the step ran to its end.
template <class Step>
bool PassOver(Step&& step) {
    try {
        step();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Checked 64-bit division: a zero divisor raises 11 "Division by zero" (0 / 0 raises 6 "Overflow"), as the
// runtime did where C++ would give an infinity or NaN.
double Divide(double numerator, double denominator);

// Stores a 64-bit result in a 32-bit float; a magnitude that does not fit raises 6 "Overflow".
float ToSingle(double value);

}  // namespace platform

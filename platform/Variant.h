#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace platform {

// A tagged value: empty, or a number, a flag or a text, together with its kind. Numbers keep the width they
// were made with, because their text form depends on it (7 significant digits for 32-bit, 15 for 64-bit).
class Variant {
public:
    enum class Kind { Empty, Integer, Single, Double, Boolean, Text };

    Variant() = default;
    Variant(int32_t value) : value_(value) {}
    Variant(float value) : value_(value) {}
    Variant(double value) : value_(value) {}
    Variant(bool value) : value_(value) {}
    Variant(std::string value) : value_(std::move(value)) {}
    Variant(const char* value) : value_(std::string(value)) {}

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool IsEmpty() const { return kind() == Kind::Empty; }
    bool IsNumber() const;
    bool IsText() const { return kind() == Kind::Text; }

    // The value as a 64-bit number: empty is 0, a flag is -1 or 0, a text must read whole as a number
    // ("." decimal separator) or the runtime's 13 "Type mismatch" is raised.
    double ToDouble() const;

    // The value's text: "" when empty, number text for numbers, "True"/"False" for flags.
    std::string ToText() const;

    bool operator==(const Variant& other) const = default;

private:
    std::variant<std::monostate, int32_t, float, double, bool, std::string> value_;
};

}  // namespace platform

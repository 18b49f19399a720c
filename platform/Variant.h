#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A tagged value: empty, or a number, a flag or a text, together with its kind. Numbers keep the width they
// were made with, because their text form depends on it (7 significant digits for 32-bit, 15 for 64-bit).
//
// Tables hold millions of these, nearly all numbers or empty: a value is 16 bytes, its kind and an 8-byte
// payload, and a text lives apart from it. All-zero bytes are the empty value, so a table's fresh zeroed
// storage holds empty values without a write (see ZeroBytesAreDefault in Tables.h).
class Variant {
  public:
    enum class Kind { Empty, Integer, Single, Double, Boolean, Text };
    static constexpr bool ZeroBytesAreDefault = true;

    Variant() = default;
    Variant(int32_t value) : kind_(Kind::Integer) { payload_.integer = value; }
    Variant(float value) : kind_(Kind::Single) { payload_.single = value; }
    Variant(double value) : kind_(Kind::Double) { payload_.number = value; }
    Variant(bool value) : kind_(Kind::Boolean) { payload_.flag = value; }
    Variant(std::string value) : kind_(Kind::Text) { payload_.text = new std::string(std::move(value)); }
    Variant(const char* value) : Variant(std::string(value)) {}

    Variant(const Variant& other);
    Variant(Variant&& other) noexcept : payload_(other.payload_), kind_(other.kind_) {
        other.kind_ = Kind::Empty;
        other.payload_.number = 0;
    }
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept;
    ~Variant() { Release(); }

    Kind kind() const { return kind_; }
    bool IsEmpty() const { return kind() == Kind::Empty; }
    bool IsNumber() const;
    bool IsText() const { return kind() == Kind::Text; }

    // The value as a 64-bit number: empty is 0, a flag is -1 or 0, a text must read whole as a number
    // ("." decimal separator) or the runtime's 13 "Type mismatch" is raised.
    double ToDouble() const;

    // The value's text: "" when empty, number text for numbers, "True"/"False" for flags.
    std::string ToText() const;

    // Same kind and same value (a NaN equals nothing).
    bool operator==(const Variant& other) const;

  private:
    void Release() noexcept {
        if (kind_ == Kind::Text) {
            delete payload_.text;
        }
    }

    // The 64-bit member first: value-initialised, the whole payload is zero.
    union Payload {
        double number;
        int32_t integer;
        float single;
        bool flag;
        std::string* text;  // owned
    };
    Payload payload_{};
    Kind kind_ = Kind::Empty;
};

}  // namespace platform

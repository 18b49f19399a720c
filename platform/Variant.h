#pragma once

#include <bit>
#include <cstdint>
#include <string>

namespace platform {

// A tagged value: empty, or a number, a flag or a text, together with its kind. Numbers keep the width they
// were made with, because their text form depends on it (7 significant digits for 32-bit, 15 for 64-bit).
//
// Tables hold millions of these, nearly all numbers or empty, so a value is one 64-bit word (a NaN box):
// a 64-bit number is its own bits, and every other kind lives in the payload of negative quiet NaNs that
// no arithmetic makes (top 15 bits all ones). Those are told apart by their 16th bit: a text, owned and
// living apart, by its address in the low 48 bits; the other kinds by their kind's number in bits 32-47
// and their value (a 32-bit number's exact bits, an integer, a flag) in the low 32. A 64-bit number whose
// bits fall among them is a NaN, and is kept as the processor's own negative quiet NaN: still a NaN of
// the same sign, reading and comparing as before; only its payload, which nothing shows, is dropped.
//
// The word is stored XOR the empty value's word, so all-zero bytes are the empty value and a table's fresh
// zeroed storage holds empty values without a write (see ZeroBytesAreDefault in Tables.h). Stored, a
// 64-bit number is every word from 2^49 up, a text is 2^48 plus its address, and any other kind is its
// kind's number times 2^32 plus its value.
class Variant {
  public:
    enum class Kind { Empty, Integer, Single, Double, Boolean, Text };
    static constexpr bool ZeroBytesAreDefault = true;

    Variant() = default;
    Variant(int32_t value) : stored_(Tagged(Kind::Integer, static_cast<uint32_t>(value))) {}
    Variant(float value) : stored_(Tagged(Kind::Single, std::bit_cast<uint32_t>(value))) {}
    Variant(double value) : stored_(StoredNumber(value)) {}
    Variant(bool value) : stored_(Tagged(Kind::Boolean, value ? 1 : 0)) {}
    Variant(std::string value);
    Variant(const char* value) : Variant(std::string(value)) {}

    Variant(const Variant& other);
    Variant(Variant&& other) noexcept : stored_(other.stored_) { other.stored_ = 0; }
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept;
    ~Variant() { Release(); }

    Kind kind() const {
        if (stored_ >= FirstNumber) {
            return Kind::Double;
        }
        if (stored_ >= TextTag) {
            return Kind::Text;
        }
        return static_cast<Kind>(stored_ >> 32);
    }
    bool IsEmpty() const { return stored_ == 0; }
    bool IsNumber() const;
    bool IsText() const { return kind() == Kind::Text; }

    // The value as a 64-bit number: empty is 0, a flag is -1 or 0, a text must read whole as a number
    // ("." decimal separator) or the runtime's 13 "Type mismatch" is raised.
    double ToDouble() const {
        if (stored_ >= FirstNumber) {
            return std::bit_cast<double>(stored_ ^ EmptyWord);
        }
        return OtherToDouble();
    }

    // The value's text: "" when empty, number text for numbers, "True"/"False" for flags.
    std::string ToText() const;

    // Same kind and same value (a NaN equals nothing).
    bool operator==(const Variant& other) const;

  private:
    // The empty value's word; every word is stored XOR it.
    static constexpr uint64_t EmptyWord = 0xFFFE'0000'0000'0000;
    static constexpr uint64_t FirstNumber = uint64_t{1} << 49;
    static constexpr uint64_t TextTag = uint64_t{1} << 48;
    static constexpr uint64_t AddressMask = TextTag - 1;
    // The processor's default NaN (negative, quiet): what a NaN among the tags is kept as.
    static constexpr uint64_t TagNaNReplacement = 0xFFF8'0000'0000'0000;

    static constexpr uint64_t Tagged(Kind kind, uint32_t value) {
        return (static_cast<uint64_t>(kind) << 32) | value;
    }
    static uint64_t StoredNumber(double value) {
        uint64_t word = std::bit_cast<uint64_t>(value);
        if ((word & EmptyWord) == EmptyWord) {
            word = TagNaNReplacement;
        }
        return word ^ EmptyWord;
    }
    // The owned text's address stored, or std::bad_alloc (after giving the text back) where an address
    // would not fit in 48 bits.
    static uint64_t StoredText(std::string* text);
    const std::string& Text() const {
        return *reinterpret_cast<const std::string*>(static_cast<uintptr_t>(stored_ & AddressMask));
    }
    uint32_t Low() const { return static_cast<uint32_t>(stored_); }
    double OtherToDouble() const;

    void Release() noexcept {
        if (stored_ >= TextTag && stored_ < FirstNumber) {
            delete &Text();
        }
    }

    uint64_t stored_ = 0;
};

}  // namespace platform

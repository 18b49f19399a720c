/*
 * Builds, copies, compares and converts a value held in one 64-bit word. A text is the only kind
 * that owns memory: its word holds a heap string's address, so copying duplicates the string,
 * moving hands the address over and leaves the source empty, and the inline destructor frees it.
 * Conversions pick the kind first, then decode the low 32 bits, the whole word or the string.
 */
#include "platform/Variant.h"

#include <new>

#include "platform/Error.h"
#include "platform/NumberText.h"

namespace platform {

static_assert(sizeof(Variant) == 8, "a table of tagged values costs 8 bytes an element");
static_assert(sizeof(void*) <= 8, "a text's address is kept in a 64-bit word");
static_assert(static_cast<int>(Variant::Kind::Empty) == 0, "all-zero bytes are the empty value");

// User-space addresses of x86-64 and AArch64 Linux are below 2^48 (unless a program asks the kernel for
// more); one that is not, as a tagged pointer would be, is refused rather than cut.
uint64_t Variant::StoredText(std::string* text) {
    const auto address = reinterpret_cast<uintptr_t>(text);
    // Takes ownership of the string even on failure. Address 0x7F0000001000 is stored as
    // 0x17F0000001000; a higher bit would run into the tag and change the kind.
    if ((static_cast<uint64_t>(address) & ~AddressMask) != 0) {
        delete text;
        throw std::bad_alloc();
    }
    return TextTag | static_cast<uint64_t>(address);
}

Variant::Variant(std::string value) : stored_(StoredText(new std::string(std::move(value)))) {}

// For a text, the copied word is the other value's address until the new string replaces it. If
// that allocation throws, no destructor runs, so the other's string is not freed.
Variant::Variant(const Variant& other) : stored_(other.stored_) {
    if (other.IsText()) {
        stored_ = StoredText(new std::string(other.Text()));
    }
}

Variant& Variant::operator=(const Variant& other) {
    if (this != &other) {
        // Copying first leaves this value unchanged when the allocation throws.
        Variant copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept {
    if (this != &other) {
        Release();
        stored_ = other.stored_;
        // Zero is the empty value, so just one of the two frees the string.
        other.stored_ = 0;
    }
    return *this;
}

bool Variant::IsNumber() const {
    const Kind k = kind();
    return k == Kind::Integer || k == Kind::Single || k == Kind::Double;
}

double Variant::OtherToDouble() const {
    switch (kind()) {
        case Kind::Empty:
            return 0.0;
        case Kind::Integer:
            // The cast restores the sign: low word 0xFFFFFFFF reads as -1.
            return static_cast<int32_t>(Low());
        case Kind::Single:
            return std::bit_cast<float>(Low());
        case Kind::Double:
            return std::bit_cast<double>(stored_ ^ EmptyWord);
        case Kind::Boolean:
            return Low() != 0 ? -1.0 : 0.0;
        case Kind::Text: {
            double number = 0.0;
            if (!StrictNumber(Text(), number)) {
                Raise(ErrorNumber::TypeMismatch);
            }
            return number;
        }
    }
    return 0.0;
}

std::string Variant::ToText() const {
    switch (kind()) {
        case Kind::Empty:
            return "";
        case Kind::Integer:
            return std::to_string(static_cast<int32_t>(Low()));
        case Kind::Single:
            return NumberText(std::bit_cast<float>(Low()));
        case Kind::Double:
            return NumberText(std::bit_cast<double>(stored_ ^ EmptyWord));
        case Kind::Boolean:
            return Low() != 0 ? "True" : "False";
        case Kind::Text:
            return Text();
    }
    return "";
}

bool Variant::operator==(const Variant& other) const {
    const Kind k = kind();
    // Kinds are not converted: Integer 1 differs from Double 1.0.
    if (k != other.kind()) {
        return false;
    }
    switch (k) {
        case Kind::Empty:
            return true;
        case Kind::Integer:
        case Kind::Boolean:
            return Low() == other.Low();
        case Kind::Single:
            // Compared as floats, not bits, so 0.0 equals -0.0 and a NaN differs even from itself.
            return std::bit_cast<float>(Low()) == std::bit_cast<float>(other.Low());
        case Kind::Double:
            return ToDouble() == other.ToDouble();
        case Kind::Text:
            return Text() == other.Text();
    }
    return false;
}

}  // namespace platform

#include "platform/Variant.h"

#include "platform/Error.h"
#include "platform/NumberText.h"

namespace platform {

static_assert(sizeof(Variant) == 16, "a table of tagged values costs 16 bytes an element");
static_assert(static_cast<int>(Variant::Kind::Empty) == 0, "all-zero bytes are the empty value");

Variant::Variant(const Variant& other) : payload_(other.payload_), kind_(other.kind_) {
    if (kind_ == Kind::Text) {
        payload_.text = new std::string(*other.payload_.text);
    }
}

Variant& Variant::operator=(const Variant& other) {
    if (this != &other) {
        Variant copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept {
    if (this != &other) {
        Release();
        payload_ = other.payload_;
        kind_ = other.kind_;
        other.kind_ = Kind::Empty;
        other.payload_.number = 0;
    }
    return *this;
}

bool Variant::IsNumber() const {
    const Kind k = kind();
    return k == Kind::Integer || k == Kind::Single || k == Kind::Double;
}

double Variant::ToDouble() const {
    switch (kind()) {
        case Kind::Empty:
            return 0.0;
        case Kind::Integer:
            return payload_.integer;
        case Kind::Single:
            return payload_.single;
        case Kind::Double:
            return payload_.number;
        case Kind::Boolean:
            return payload_.flag ? -1.0 : 0.0;
        case Kind::Text: {
            double number = 0.0;
            if (!StrictNumber(*payload_.text, number)) {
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
            return std::to_string(payload_.integer);
        case Kind::Single:
            return NumberText(payload_.single);
        case Kind::Double:
            return NumberText(payload_.number);
        case Kind::Boolean:
            return payload_.flag ? "True" : "False";
        case Kind::Text:
            return *payload_.text;
    }
    return "";
}

bool Variant::operator==(const Variant& other) const {
    if (kind_ != other.kind_) {
        return false;
    }
    switch (kind_) {
        case Kind::Empty:
            return true;
        case Kind::Integer:
            return payload_.integer == other.payload_.integer;
        case Kind::Single:
            return payload_.single == other.payload_.single;
        case Kind::Double:
            return payload_.number == other.payload_.number;
        case Kind::Boolean:
            return payload_.flag == other.payload_.flag;
        case Kind::Text:
            return *payload_.text == *other.payload_.text;
    }
    return false;
}

}  // namespace platform

/*
 * Converts a tagged value to a number or a text by switching on its kind. The kind is the index of
 * the alternative held, so the order of Kind must match that of the variant's types, or std::get
 * would throw. A text becomes a number only through StrictNumber.
 */
#include "platform/Variant.h"

#include "platform/Error.h"
#include "platform/NumberText.h"

namespace platform {

bool Variant::IsNumber() const {
    const Kind k = kind();
    return k == Kind::Integer || k == Kind::Single || k == Kind::Double;
}

double Variant::ToDouble() const {
    switch (kind()) {
        case Kind::Empty: return 0.0;
        case Kind::Integer: return std::get<int32_t>(value_);
        case Kind::Single: return std::get<float>(value_);
        case Kind::Double: return std::get<double>(value_);
        case Kind::Boolean: return std::get<bool>(value_) ? -1.0 : 0.0;
        case Kind::Text: {
            double number = 0.0;
            if (!StrictNumber(std::get<std::string>(value_), number)) {
                Raise(ErrorNumber::TypeMismatch);
            }
            return number;
        }
    }
    // Each present Kind leaves inside the switch; one added without a case would read as 0.
    return 0.0;
}

std::string Variant::ToText() const {
    switch (kind()) {
        case Kind::Empty: return "";
        case Kind::Integer: return std::to_string(std::get<int32_t>(value_));
        case Kind::Single: return NumberText(std::get<float>(value_));
        case Kind::Double: return NumberText(std::get<double>(value_));
        case Kind::Boolean: return std::get<bool>(value_) ? "True" : "False";
        case Kind::Text: return std::get<std::string>(value_);
    }
    return "";
}

}  // namespace platform

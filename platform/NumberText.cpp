#include "platform/NumberText.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <string>

namespace platform {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the number at the start of `text` (after the caller skipped blanks), in the form
// sign? digits* ("." digits*)? (exponent sign? digits+)?, with at least one mantissa digit; 0 when none.
// `exponentLetterD` tells whether the exponent was written with "D", which from_chars does not know.
size_t NumberLength(std::string_view text, bool& exponentLetterD) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return 0;
    }
    exponentLetterD = false;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        if (j < text.size() && IsDigit(text[j])) {
            exponentLetterD = text[i] == 'D' || text[i] == 'd';
            while (j < text.size() && IsDigit(text[j])) {
                ++j;
            }
            i = j;
        }
    }
    return i;
}

// The power of ten of the leading non-zero digit of a number of the form above, exponent included (the
// exponent saturates, so no exponent text can overflow the count); 0 for a zero mantissa. Tells an
// underflow (negative) from an overflow where from_chars reports only "out of range".
long long DecimalOrder(std::string_view number) {
    size_t i = number.empty() || IsDigit(number[0]) || number[0] == '.' ? 0 : 1;
    const size_t integerStart = i;
    while (i < number.size() && IsDigit(number[i])) {
        ++i;
    }
    const std::string_view integerDigits = number.substr(integerStart, i - integerStart);
    std::string_view fractionDigits;
    if (i < number.size() && number[i] == '.') {
        const size_t fractionStart = ++i;
        while (i < number.size() && IsDigit(number[i])) {
            ++i;
        }
        fractionDigits = number.substr(fractionStart, i - fractionStart);
    }
    long long order = 0;
    if (const size_t k = integerDigits.find_first_not_of('0'); k != std::string_view::npos) {
        order = static_cast<long long>(integerDigits.size() - k) - 1;
    } else if (const size_t f = fractionDigits.find_first_not_of('0'); f != std::string_view::npos) {
        order = -static_cast<long long>(f) - 1;
    } else {
        return 0;
    }
    long long exponent = 0;
    bool negativeExponent = false;
    if (i < number.size()) {
        ++i;  // the exponent letter
        if (i < number.size() && (number[i] == '+' || number[i] == '-')) {
            negativeExponent = number[i] == '-';
            ++i;
        }
        for (; i < number.size() && IsDigit(number[i]); ++i) {
            exponent = std::min(exponent * 10 + (number[i] - '0'), 1'000'000'000LL);
        }
    }
    return order + (negativeExponent ? -exponent : exponent);
}

// Up to 18 digits fit a 64-bit integer whatever they are, and their powers of ten are doubles exactly.
constexpr int ShortDecimalDigits = 18;
constexpr double ExactPowersOfTen[ShortDecimalDigits + 1] = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

// A number of the form digits* ("." digits*)?, without a sign or an exponent, of at most 18 digits whose
// value without the point is at most 2^53: the digits and the power of ten are then doubles exactly, and one
// division, rounded to the nearest (halves to even) as every floating-point operation is, gives the double
// nearest to the number, the one from_chars gives. Where the number ends; nullptr for any other text, which
// from_chars reads.
const char* ExactShortDecimal(const char* first, const char* last, double& value) {
    uint64_t digits = 0;
    int count = 0;
    int decimals = 0;
    const char* at = first;
    for (; at != last && IsDigit(*at) && count <= ShortDecimalDigits; ++at, ++count) {
        digits = digits * 10 + static_cast<uint64_t>(*at - '0');
    }
    if (at != last && *at == '.') {
        for (++at; at != last && IsDigit(*at) && count <= ShortDecimalDigits; ++at, ++count, ++decimals) {
            digits = digits * 10 + static_cast<uint64_t>(*at - '0');
        }
    }
    constexpr uint64_t ExactIntegers = uint64_t{1} << 53;
    if (count == 0 || count > ShortDecimalDigits || digits > ExactIntegers ||
        (at != last && (*at == 'E' || *at == 'e' || *at == 'D' || *at == 'd' || IsDigit(*at)))) {
        return nullptr;
    }
    value = static_cast<double>(digits) / ExactPowersOfTen[decimals];
    return at;
}

// Converts a number of the form above; false when it lies beyond the 64-bit range.
bool ConvertNumber(std::string_view number, bool exponentLetterD, double& value) {
    std::string text(number);
    if (!text.empty() && text[0] == '+') {
        text.erase(0, 1);
    }
    if (exponentLetterD) {
        for (char& c : text) {
            if (c == 'D' || c == 'd') {
                c = 'E';
            }
        }
    }
    double result = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves `result` untouched here. Underflow reads as 0, as the runtime's conversion did;
        // overflow has no value.
        if (DecimalOrder(text) < 0) {
            value = 0.0;
            return true;
        }
        return false;
    }
    if (error != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    value = result;
    return true;
}

// "%.<digits>G" without the locale: the exponent letter upper case, at least two exponent digits, and no
// negative zero. NaN and infinities, which the system's own values never are, read "NaN", "Inf", "-Inf".
std::string GeneralText(double value, int digits) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Inf" : "Inf";
    }
    if (value == 0.0) {
        return "0";
    }
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    std::string text(buffer, result.ptr);
    for (char& c : text) {
        if (c == 'e') {
            c = 'E';
        }
    }
    return text;
}

std::string WithSeparator(std::string text, char separator) {
    if (separator != '.') {
        for (char& c : text) {
            if (c == '.') {
                c = separator;
            }
        }
    }
    return text;
}

// Str-like form: a blank for values >= 0, and ".5" rather than "0.5".
std::string BlankSigned(std::string text) {
    const bool negative = !text.empty() && text[0] == '-';
    std::string digits = negative ? text.substr(1) : text;
    if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.') {
        digits.erase(0, 1);
    }
    return (negative ? "-" : " ") + digits;
}

// Every digit of a 32-bit float's exact binary value: a mantissa below 2^24 times 2^-149 at the least is
// m x 5^149 / 10^149, which has at most 112 significant digits.
constexpr int ExactSingleDigits = 112;

// Rounds the first `significantDigits` digits of a value (as "%.<digits>E" gives them) to the pattern's
// decimals, halves away from zero, and lays it out with at least the pattern's integer digits. With
// ExactSingleDigits for a 32-bit float, that is its exact value, rounded once.
std::string PatternFromDecimalText(double value, int significantDigits, std::string_view pattern) {
    if (!std::isfinite(value)) {
        return GeneralText(value, 15);
    }
    const size_t point = pattern.find('.');
    const std::string_view integerPart = pattern.substr(0, point);
    const std::string_view decimalPart = point == std::string_view::npos ? "" : pattern.substr(point + 1);
    const int leastIntegerDigits = static_cast<int>(std::count(integerPart.begin(), integerPart.end(), '0'));
    const int decimals = static_cast<int>(std::count(decimalPart.begin(), decimalPart.end(), '0'));

    // The value's first significant digits, in plain scientific form.
    char buffer[ExactSingleDigits + 16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, significantDigits - 1);
    const std::string scientific(buffer, result.ptr);
    const size_t exponentAt = scientific.find('e');
    std::string mantissa;
    for (size_t i = 0; i < exponentAt; ++i) {
        if (scientific[i] != '.') {
            mantissa += scientific[i];
        }
    }
    const int exponent = std::stoi(scientific.substr(exponentAt + 1));

    // digits[k] is the digit of weight 10^(exponent - k). Shift into a fixed layout: integer digits, then
    // decimals digits, then the rest, which decides the rounding.
    std::string integerDigits;
    std::string fractionDigits;
    for (int k = 0; k < static_cast<int>(mantissa.size()); ++k) {
        const int weight = exponent - k;
        if (weight >= 0) {
            integerDigits += mantissa[static_cast<size_t>(k)];
        }
    }
    if (exponent < 0) {
        fractionDigits.assign(static_cast<size_t>(-exponent - 1), '0');
        fractionDigits += mantissa;
    } else {
        for (size_t k = static_cast<size_t>(exponent) + 1; k < mantissa.size(); ++k) {
            fractionDigits += mantissa[k];
        }
        if (integerDigits.size() < static_cast<size_t>(exponent) + 1) {
            integerDigits.append(static_cast<size_t>(exponent) + 1 - integerDigits.size(), '0');
        }
    }
    if (fractionDigits.size() < static_cast<size_t>(decimals) + 1) {
        fractionDigits.append(static_cast<size_t>(decimals) + 1 - fractionDigits.size(), '0');
    }
    const bool roundUp = fractionDigits[static_cast<size_t>(decimals)] >= '5';
    std::string kept = integerDigits + fractionDigits.substr(0, static_cast<size_t>(decimals));
    if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<size_t>(i)] == '9') {
            kept[static_cast<size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++kept[static_cast<size_t>(i)];
        } else {
            kept.insert(kept.begin(), '1');
        }
    }
    std::string integerText = kept.substr(0, kept.size() - static_cast<size_t>(decimals));
    const std::string decimalText = kept.substr(kept.size() - static_cast<size_t>(decimals));
    const size_t firstNonZero = integerText.find_first_not_of('0');
    integerText = firstNonZero == std::string::npos ? "" : integerText.substr(firstNonZero);
    if (static_cast<int>(integerText.size()) < leastIntegerDigits) {
        integerText.insert(0, static_cast<size_t>(leastIntegerDigits) - integerText.size(), '0');
    }
    const bool isZero = kept.find_first_not_of('0') == std::string::npos;
    std::string text = (value < 0 && !isZero) ? "-" : "";
    text += integerText;
    if (decimals > 0) {
        text += "." + decimalText;
    }
    if (text.empty() || text == "-") {
        text += "0";
    }
    return text;
}

}  // namespace

double LeadingNumber(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) {
        ++start;
    }
    const std::string_view rest = text.substr(start);
    bool exponentLetterD = false;
    const size_t length = NumberLength(rest, exponentLetterD);
    double value = 0.0;
    if (length == 0 || !ConvertNumber(rest.substr(0, length), exponentLetterD, value)) {
        return 0.0;
    }
    return value;
}

const char* LeadingCellNumber(const char* first, const char* last, double& value) {
    const auto isCellEnd = [](char c) { return c == '\t' || c == '\r' || c == '\n'; };
    // The one blank a cell can hold: a TAB, CR or LF would have ended it.
    const char* at = first;
    while (at != last && *at == ' ') {
        ++at;
    }
    // The plain form: an optional "-", then a digit or ".". A short number is converted exactly here; any
    // other by from_chars, which reads the form LeadingNumber takes, but also reads "inf" and "nan", which
    // are no numbers here, and stops before a "D" exponent, which it does not know. A "+" sign, a "D"
    // exponent, a number beyond the range and a cell that holds no number are left to LeadingNumber.
    const char* mantissa = at != last && *at == '-' ? at + 1 : at;
    if (mantissa != last && (IsDigit(*mantissa) || *mantissa == '.')) {
        if (const char* end = ExactShortDecimal(mantissa, last, value)) {
            if (mantissa != at) {
                value = -value;
            }
            while (end != last && !isCellEnd(*end)) {
                ++end;
            }
            return end;
        }
        double number = 0.0;
        const auto [end, error] = std::from_chars(at, last, number);
        if (error == std::errc() && (end == last || (*end != 'D' && *end != 'd'))) {
            value = number;
            const char* cellEnd = end;
            while (cellEnd != last && !isCellEnd(*cellEnd)) {
                ++cellEnd;
            }
            return cellEnd;
        }
    }
    const char* cellEnd = at;
    while (cellEnd != last && !isCellEnd(*cellEnd)) {
        ++cellEnd;
    }
    value = LeadingNumber(std::string_view(first, static_cast<size_t>(cellEnd - first)));
    return cellEnd;
}

bool StrictNumber(std::string_view text, double& number) {
    bool overflow = false;
    return StrictNumber(text, number, overflow);
}

bool StrictNumber(std::string_view text, double& number, bool& overflow) {
    overflow = false;
    size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) {
        ++start;
    }
    size_t end = text.size();
    while (end > start && IsBlank(text[end - 1])) {
        --end;
    }
    const std::string_view body = text.substr(start, end - start);
    bool exponentLetterD = false;
    const size_t length = NumberLength(body, exponentLetterD);
    if (length == 0 || length != body.size()) {
        return false;
    }
    // The text has the form of a number, so a conversion that fails can only have overflowed.
    overflow = !ConvertNumber(body, exponentLetterD, number);
    return !overflow;
}

std::string NumberText(double value) {
    return GeneralText(value, 15);
}
std::string NumberText(float value) {
    return GeneralText(static_cast<double>(value), 7);
}

char LocaleDecimalSeparator() {
    const std::lconv* conventions = std::localeconv();
    if (conventions == nullptr || conventions->decimal_point == nullptr ||
        conventions->decimal_point[0] == '\0') {
        return '.';
    }
    return conventions->decimal_point[0];
}

std::string LocaleNumberText(double value) {
    return WithSeparator(NumberText(value), LocaleDecimalSeparator());
}
std::string LocaleNumberText(float value) {
    return WithSeparator(NumberText(value), LocaleDecimalSeparator());
}

std::string BlankSignedNumberText(double value) {
    return BlankSigned(NumberText(value));
}
std::string BlankSignedNumberText(float value) {
    return BlankSigned(NumberText(value));
}

std::string PatternText(double value, std::string_view pattern) {
    return PatternFromDecimalText(value, 15, pattern);
}
std::string PatternText(float value, std::string_view pattern) {
    return PatternFromDecimalText(static_cast<double>(value), ExactSingleDigits, pattern);
}

}  // namespace platform

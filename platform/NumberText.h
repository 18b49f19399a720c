#pragma once

#include <string>
#include <string_view>

namespace platform {

// The number at the start of a text: leading blanks (space, TAB, CR, LF) skipped, an optional sign, digits
// with "." as the decimal separator whatever the locale, an optional exponent ("E" or "D", either case).
// 0 when the text does not start with a number, or when the number is beyond the 64-bit range. Never fails.
double LeadingNumber(std::string_view text);

// LeadingNumber of a table cell read where it stands: the cell is the text from `first` up to the first TAB,
// CR or LF, or up to `last`; the cell's end (that TAB, CR or LF, or `last`) is returned. A number of the
// plain form is converted straight from the bytes, anything else as LeadingNumber converts it, so the value
// is always LeadingNumber's.
const char* LeadingCellNumber(const char* first, const char* last, double& value);

// The whole text (blanks around it allowed) read strictly as a number with "." as the decimal separator:
// false when anything else is in it, or it is empty. Used where the system converts a text strictly.
bool StrictNumber(std::string_view text, double& number);
// As above; `overflow` tells a number beyond the 64-bit range from a text that is no number. A magnitude
// below the range, with or without an exponent, is the number 0.
bool StrictNumber(std::string_view text, double& number, bool& overflow);

// The shortest decimal text, "." as the separator, no leading blank: 15 significant digits at most for a
// 64-bit float, 7 for a 32-bit one, exponent form for very large or small magnitudes ("1E-05", "1E+15").
std::string NumberText(double value);
std::string NumberText(float value);

// As NumberText, with the decimal separator of the process's locale (LC_NUMERIC).
std::string LocaleNumberText(double value);
std::string LocaleNumberText(float value);

// As NumberText, with a leading blank for values >= 0 and no 0 before the point of a value between -1 and 1:
// " 1", "-2", " .5", "-.25".
std::string BlankSignedNumberText(double value);
std::string BlankSignedNumberText(float value);

// `value` rounded (halves away from zero) to the pattern's decimals, "." as the separator: a 64-bit value
// from its 15-digit text, a 32-bit one from its exact binary value (rounded once). The "0"s before
// the pattern's point give the least number of integer digits (none for a pattern that starts with "."),
// those after it the exact number of decimals: "0", "0.0", "0.00", "0.000", ".0", ".000".
std::string PatternText(double value, std::string_view pattern);
std::string PatternText(float value, std::string_view pattern);

// The process locale's decimal separator (from LC_NUMERIC), "." when it has none.
char LocaleDecimalSeparator();

}  // namespace platform

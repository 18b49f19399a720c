// The readers of number texts: the leading number of a text, the strict number, and the settings store's
// conversions. A text that reads strictly as a number reads as the same number in every reader, the
// store's included (with "," in place of "." too, since the store reads either separator); the texts the
// system writes for a number read back as that number to the digits written.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/Error.h"
#include "platform/NumberText.h"
#include "platform/SettingsStore.h"

namespace {

bool Near(double a, double b, double relative) {
    return std::fabs(a - b) <= relative * std::fabs(b) + std::numeric_limits<double>::min();
}

std::string Shown(std::string_view text) {
    std::string shown;
    for (const char c : text.substr(0, 80)) {
        shown += c >= 0x20 && c < 0x7F ? std::string(1, c) : "?";
    }
    return "\"" + shown + (text.size() > 80 ? "...\"" : "\"");
}

// The store takes blanks and TABs around a number, but no line ends, and no "D" exponent.
bool StoreCanRead(std::string_view text) {
    return text.find_first_of("\r\ndD") == std::string_view::npos;
}

// A text that reads strictly as `number` must read as it in the store too.
void CheckStored(std::string_view text, std::string_view original, double number) {
    try {
        const double stored = platform::StoredNumber(text);
        fuzz::Check(stored == number, "the store reads " + Shown(original) + " as " +
                                          platform::NumberText(stored) + ", not " +
                                          platform::NumberText(number));
    } catch (const platform::Error& error) {
        fuzz::Fail("the store refuses " + Shown(original) + " (error " + std::to_string(error.number) + ")");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Prepare(size);
    const std::string text(reinterpret_cast<const char*>(data), size);

    const double leading = platform::LeadingNumber(text);
    fuzz::Check(std::isfinite(leading), "the leading number of " + Shown(text) + " is not finite");
    // As a table cell read where it stands: the leading number of the text up to its first TAB or line
    // break, to the bit.
    {
        const size_t cellEnd = std::min(text.find_first_of("\t\r\n"), text.size());
        const double literal = platform::LeadingNumber(std::string_view(text).substr(0, cellEnd));
        double cell = 0;
        const char* end = platform::LeadingCellNumber(text.data(), text.data() + text.size(), cell);
        fuzz::Check(
            std::bit_cast<uint64_t>(cell) == std::bit_cast<uint64_t>(literal) && end == text.data() + cellEnd,
            "the cell " + Shown(text) + " reads otherwise in place");
    }
    double strict = 0;
    if (platform::StrictNumber(text, strict)) {
        fuzz::Check(std::isfinite(strict) && strict == leading,
                    "the strict and the leading number of " + Shown(text) + " differ");
        if (StoreCanRead(text)) {
            CheckStored(text, text, strict);
        }
    }
    // Written under a locale whose separator is ",", read under one whose separator is ".".
    if (std::count(text.begin(), text.end(), ',') == 1 && text.find('.') == std::string::npos) {
        std::string withPoint = text;
        std::replace(withPoint.begin(), withPoint.end(), ',', '.');
        double number = 0;
        if (platform::StrictNumber(withPoint, number) && StoreCanRead(text)) {
            CheckStored(text, text, number);
        }
    }
    try {
        platform::StoredSingle(text);
        platform::StoredWholeNumber(text);
        platform::StoredFlag(text);
    } catch (const platform::Error&) {
        // Not a number for the store: the caller keeps its default.
    }

    // What the system writes reads back to the digits it wrote.
    if (std::fabs(leading) <= 1e300) {
        const std::string written = platform::NumberText(leading);
        double back = 0;
        fuzz::Check(platform::StrictNumber(written, back) && Near(back, leading, 1e-14),
                    "the text " + written + " of " + Shown(text) + " reads back otherwise");
        for (const char* pattern : {"0", "0.0", "0.000", ".00", "00.0000"}) {
            platform::PatternText(leading, pattern);
        }
        platform::BlankSignedNumberText(leading);
    }
    if (std::fabs(leading) <= 3e38) {
        const float single = platform::ToSingle(leading);
        const std::string written = platform::NumberText(single);
        fuzz::Check(Near(platform::LeadingNumber(written), single, 1e-6),
                    "the text " + written + " of " + Shown(text) + " reads back otherwise");
        const std::string stored = platform::SingleText(single);
        try {
            fuzz::Check(Near(platform::StoredSingle(stored), single, 1e-6),
                        "the stored text " + stored + " of " + Shown(text) + " reads back otherwise");
        } catch (const platform::Error& error) {
            fuzz::Fail("the store refuses its own text " + stored + " (error " +
                       std::to_string(error.number) + ")");
        }
        for (const char* pattern : {"0", "0.0", "0.000", ".00"}) {
            platform::PatternText(single, pattern);
        }
    }
    return 0;
}

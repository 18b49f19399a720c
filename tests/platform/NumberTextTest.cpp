#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace {

using platform::BlankSignedNumberText;
using platform::LeadingCellNumber;
using platform::LeadingNumber;
using platform::LocaleNumberText;
using platform::NumberText;
using platform::PatternText;
using platform::StrictNumber;

// The significant digits decide where the exponent form starts: 15 for a double, so 1e15 is the
// first power of ten written with one, and 7 for a float, so 1e7 is. Below 0.0001 both switch to
// an exponent. Cutting to 15 digits also hides binary noise: 0.1 + 0.2 is slightly above 0.3 but
// reads 0.3. Negative zero loses its sign.
TEST(NumberText, WritesGeneralFormWithUpperCaseTwoDigitExponents) {
    const struct {
        double value;
        const char* text;
    } doubles[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456.789, "123456.789"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-0.000012345, "-1.2345E-05"},
        {100000000000000.0, "100000000000000"},
        {1e15, "1E+15"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {1e100, "1E+100"},
        {-1e-300, "-1E-300"},
        {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
    };
    for (const auto& c : doubles) {
        EXPECT_EQ(NumberText(c.value), c.text) << c.text;
    }
    const struct {
        float value;
        const char* text;
    } floats[] = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {1.0f / 3.0f, "0.3333333"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {1234567.0f, "1234567"},
        {1e7f, "1E+07"},
        {12345678.0f, "1.234568E+07"},
        {1e15f, "1E+15"},
        {std::numeric_limits<float>::max(), "3.402823E+38"},
    };
    for (const auto& c : floats) {
        EXPECT_EQ(NumberText(c.value), c.text) << c.text;
    }
}

// The C library's "%G" in the "C" locale is the reference for the general form.
TEST(NumberText, AgreesWithPrintfGeneralFormAcrossMagnitudes) {
    // A fixed seed repeats the same values on each run, so a mismatch can be reproduced.
    std::mt19937_64 generator(20240611);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    // Reaches down into the subnormal doubles, while the upper end stays below 10 * 1e300 and
    // cannot overflow.
    std::uniform_int_distribution<int> exponent(-320, 300);
    char reference[64];
    for (int n = 0; n < 20000; ++n) {
        const double value = mantissa(generator) * std::pow(10.0, exponent(generator));
        // Tiny products can round to zero, and for a negative zero printf writes "-0" where
        // NumberText writes "0".
        if (value == 0.0) {
            continue;
        }
        std::snprintf(reference, sizeof reference, "%.15G", value);
        // ASSERT stops at the first difference instead of reporting thousands of similar ones.
        ASSERT_EQ(NumberText(value), reference) << reference;
        const float single = static_cast<float>(value);
        // Much of the double range does not fit a float: such values become zero or infinite in
        // the cast and have no general form to compare.
        if (single == 0.0f || std::isinf(single)) {
            continue;
        }
        std::snprintf(reference, sizeof reference, "%.7G", static_cast<double>(single));
        ASSERT_EQ(NumberText(single), reference) << reference;
    }
}

// Patterns have no effect on these values, and the blank that stands for a plus sign is still
// written before Inf.
TEST(NumberText, NonFiniteValuesGetTextsInsteadOfFailing) {
    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(NumberText(nan), "NaN");
    EXPECT_EQ(NumberText(infinity), "Inf");
    EXPECT_EQ(NumberText(-static_cast<float>(infinity)), "-Inf");
    EXPECT_EQ(BlankSignedNumberText(infinity), " Inf");
    EXPECT_EQ(PatternText(nan, "0.00"), "NaN");
    EXPECT_EQ(PatternText(-infinity, "0.00"), "-Inf");
    EXPECT_EQ(LocaleNumberText(nan), "NaN");
}

// The first character is a blank or a minus. The zero before the point is dropped for values below
// 1 in size, so 0.5 gives " .5", but a plain zero keeps its digit. Texts with an exponent have no
// leading zero to drop.
TEST(BlankSignedNumberText, BlankForNonNegativeAndNoZeroBeforeThePoint) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.0, " 1"},    {-2.0, "-2"},        {0.5, " .5"},     {-0.5, "-.5"},
        {0.0, " 0"},    {-0.0, " 0"},        {-0.25, "-.25"},  {12.5, " 12.5"},
        {-1.5, "-1.5"}, {0.00001, " 1E-05"}, {1e15, " 1E+15"}, {-0.000012, "-1.2E-05"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BlankSignedNumberText(c.value), c.text) << c.text;
    }
    EXPECT_EQ(BlankSignedNumberText(0.1f), " .1");
    EXPECT_EQ(BlankSignedNumberText(-0.3f), "-.3");
    EXPECT_EQ(BlankSignedNumberText(1.0f / 3.0f), " .3333333");
}

TEST(PatternText, RoundsToThePatternsDecimalsAndIntegerDigits) {
    const char* patterns[] = {"0", "0.0", "0.00", "0.000", ".0", ".000"};
    const struct {
        double value;
        const char* texts[6];
    } cases[] = {
        {0.0, {"0", "0.0", "0.00", "0.000", ".0", ".000"}},
        {0.125, {"0", "0.1", "0.13", "0.125", ".1", ".125"}},
        {2.675, {"3", "2.7", "2.68", "2.675", "2.7", "2.675"}},
        {1.005, {"1", "1.0", "1.01", "1.005", "1.0", "1.005"}},
        {0.5, {"1", "0.5", "0.50", "0.500", ".5", ".500"}},
        {-2.5, {"-3", "-2.5", "-2.50", "-2.500", "-2.5", "-2.500"}},
        {-0.04, {"0", "0.0", "-0.04", "-0.040", ".0", "-.040"}},
        {-0.0005, {"0", "0.0", "0.00", "-0.001", ".0", "-.001"}},
        {9.9996, {"10", "10.0", "10.00", "10.000", "10.0", "10.000"}},
        {1234.5, {"1235", "1234.5", "1234.50", "1234.500", "1234.5", "1234.500"}},
        {1e-20, {"0", "0.0", "0.00", "0.000", ".0", ".000"}},
        {1e20,
         {"100000000000000000000", "100000000000000000000.0", "100000000000000000000.00",
          "100000000000000000000.000", "100000000000000000000.0", "100000000000000000000.000"}},
    };
    for (const auto& c : cases) {
        for (int p = 0; p < 6; ++p) {
            EXPECT_EQ(PatternText(c.value, patterns[p]), c.texts[p]) << c.value << " " << patterns[p];
        }
    }
    EXPECT_EQ(PatternText(-0.3f, ".0"), "-.3");
    EXPECT_EQ(PatternText(-0.0f, "0.0"), "0.0");
}

// A 32-bit value rounds once, from its own binary value: its 7-digit text would round a second time.
TEST(PatternText, ASingleRoundsItsOwnValueNotItsSevenDigitText) {
    const struct {
        float value;
        const char* pattern;
        const char* text;
    } cases[] = {
        {2.50549984f, "0.000", "2.505"},  // 7 digits: 2.5055
        {33.5499992f, "0.0", "33.5"},     // 7 digits: 33.55
        {-33.5499992f, "0.0", "-33.5"},
        {2.675f, "0.00", "2.67"},  // 2.67499995...
        {1.005f, "0.00", "1.00"},  // 1.00499999...
        {0.35f, ".0", ".3"},       // 0.34999999...
        {0.15f, ".0", ".2"},       // 0.15000000596...
        {0.125f, "0.00", "0.13"},  // a true half rounds away from zero
        {-2.5f, "0", "-3"},
        {16777216.0f, "0", "16777216"},
        {123456792.0f, "0.0", "123456792.0"},
        {1e-30f, "0.000", "0.000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PatternText(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
    }
}

// printf's "%.*f" rounds the exact binary value too; it differs only on exact halves, which it sends to
// even and PatternText away from zero.
TEST(PatternText, ASingleAgreesWithPrintfFixedFormOutsideExactHalves) {
    std::mt19937 generator(20270102);
    std::uniform_real_distribution<float> magnitude(-1000.0f, 1000.0f);
    const char* patterns[] = {"0", "0.0", "0.00", "0.000"};
    char reference[64];
    char exact[256];
    for (int n = 0; n < 50000; ++n) {
        const float value = magnitude(generator) / static_cast<float>(1 << (n % 12));
        const int decimals = n % 4;
        std::snprintf(exact, sizeof exact, "%.160f", static_cast<double>(value));
        const std::string digits = std::string(exact).substr(std::string(exact).find('.') + 1);
        if (digits.find_first_not_of('0', static_cast<size_t>(decimals) + 1) == std::string::npos &&
            digits[static_cast<size_t>(decimals)] == '5') {
            continue;
        }
        std::snprintf(reference, sizeof reference, "%.*f", decimals, static_cast<double>(value));
        std::string expected = reference;
        if (expected.find_first_not_of("-0.") == std::string::npos && expected[0] == '-') {
            expected.erase(0, 1);  // no "-0.00"
        }
        ASSERT_EQ(PatternText(value, patterns[decimals]), expected) << exact;
    }
}

// Every k/100 + 0.005 lies on a half of the second decimal in decimal text, whatever its binary value: a
// 64-bit value rounds on its 15-digit text.
TEST(PatternText, DecimalHalvesOfADoubleRoundAwayFromZero) {
    for (int k = -1000; k <= 1000; ++k) {
        const int cents = k >= 0 ? k + 1 : k;
        const int whole = std::abs(cents);
        char expected[32];
        std::snprintf(expected, sizeof expected, "%s%d.%02d", cents < 0 ? "-" : "", whole / 100, whole % 100);
        const double value = (2.0 * k + 1.0) / 200.0;
        ASSERT_EQ(PatternText(value, "0.00"), expected) << value;
    }
}

TEST(LeadingNumber, ReadsTheNumberAtTheStartAndNeverFails) {
    // Long enough to push the digits far beyond the range of a double before the exponent brings
    // them back.
    const std::string manyZeros(400, '0');
    // Reading stops at the first character that cannot continue the number, so 1.2.3 gives 1.2 and
    // 1,5 gives 1. An exponent without digits is left out: 1e+ gives 1. D works as an exponent
    // letter like E. Blanks may stand before the number but not between sign and digits. In the
    // last two rows digits and exponent must be taken together: 1e400 * 1e-300 = 1e100, and 1e-401
    // * 1e300 = 1e-101, although the digits alone do not fit a double.
    const struct {
        std::string text;
        double number;
    } cases[] = {
        {" 12.5abc", 12.5},
        {"\t\r\n 7", 7.0},
        {"-3e2", -300.0},
        {"abc", 0.0},
        {"", 0.0},
        {"   ", 0.0},
        {"+.5", 0.5},
        {"-.25", -0.25},
        {"5.", 5.0},
        {"1.2.3", 1.2},
        {"1,5", 1.0},
        {"1E", 1.0},
        {"1e+", 1.0},
        {"1e-x", 1.0},
        {"2D3", 2000.0},
        {"2d-1", 0.2},
        {"00012", 12.0},
        {"- 1", 0.0},
        {".", 0.0},
        {"-", 0.0},
        {"+-1", 0.0},
        {"0x10", 0.0},
        {"inf", 0.0},
        {"nan", 0.0},
        {"1E+308", 1e308},
        // Beyond the 64-bit range: 0, whichever way it overflows.
        {"1E400", 0.0},
        {"-1E400", 0.0},
        {"1E-400", 0.0},
        {"1e99999999999999999999", 0.0},
        {"-1e-99999999999999999999", 0.0},
        {"1" + manyZeros + "E-300", 1e100},
        {"0." + manyZeros + "1E+300", 1e-101},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LeadingNumber(c.text), c.number) << c.text;
    }
}

// A table cell's number, read where it stands, against LeadingNumber of the cell's own text (the text up to
// the first TAB, CR or LF): the same value to the bit, and the cell's end.
struct CellReading {
    double value;
    size_t end;
};
CellReading ReadCell(std::string_view text) {
    double value = -12345.0;
    const char* end = LeadingCellNumber(text.data(), text.data() + text.size(), value);
    return {value, static_cast<size_t>(end - text.data())};
}
void ExpectCellAsLeadingNumber(std::string_view text) {
    const size_t cellEnd = std::min(text.find_first_of("\t\r\n"), text.size());
    const double literal = LeadingNumber(text.substr(0, cellEnd));
    const CellReading cell = ReadCell(text);
    EXPECT_EQ(std::bit_cast<uint64_t>(cell.value), std::bit_cast<uint64_t>(literal))
        << "\"" << text << "\": " << NumberText(cell.value) << " against " << NumberText(literal);
    EXPECT_EQ(cell.end, cellEnd) << "\"" << text << "\"";
}

TEST(LeadingCellNumber, ReadsEveryAwkwardCellAsLeadingNumberDoes) {
    const std::string manyDigits(300, '7');
    const struct {
        std::string text;
        double number;
        size_t end;
    } cases[] = {
        {"12.5", 12.5, 4},
        {"12.5\t3", 12.5, 4},
        {"12.5\r\n3", 12.5, 4},
        {"12.5\n", 12.5, 4},
        {"12.5\r", 12.5, 4},
        {"  -3e2  \t", -300.0, 8},
        {"", 0.0, 0},
        {"\t1", 0.0, 0},
        {"   ", 0.0, 3},
        {"+.5\t", 0.5, 3},
        {" +7", 7.0, 3},
        {"-.25", -0.25, 4},
        {"5.", 5.0, 2},
        {".5", 0.5, 2},
        {"-0", -0.0, 2},
        {"1.2.3\t", 1.2, 5},
        {"1,5\t", 1.0, 3},
        {"1 2\t", 1.0, 3},
        {"12abc\t4", 12.0, 5},
        {"1E\t", 1.0, 2},
        {"1e+\t", 1.0, 3},
        {"1e-x", 1.0, 4},
        {"2D3\t", 2000.0, 3},
        {"-2d-1\t", -0.2, 5},
        {"2.5D\t", 2.5, 4},
        {"1E2D3\t", 100.0, 5},
        {"00012", 12.0, 5},
        {"- 1", 0.0, 3},
        {".", 0.0, 1},
        {"-.", 0.0, 2},
        {".e5", 0.0, 3},
        {"-", 0.0, 1},
        {"--1", 0.0, 3},
        {"+-1", 0.0, 3},
        {"0x10", 0.0, 4},
        {"inf\t", 0.0, 3},
        {"-inf\t", 0.0, 4},
        {"infinity", 0.0, 8},
        {"nan\t", 0.0, 3},
        {"-nan(1)\t", 0.0, 7},
        {"1E+308", 1e308, 6},
        {"1.7976931348623157e308", std::numeric_limits<double>::max(), 22},
        {"1.7976931348623158e308", std::numeric_limits<double>::max(), 22},
        // Beyond the 64-bit range: 0, whichever way it overflows.
        {"1.7976931348623159e308\t", 0.0, 22},
        {"1E400", 0.0, 5},
        {"-1E400\t2", 0.0, 6},
        {"1E-400", 0.0, 6},
        {"1e99999999999999999999", 0.0, 22},
        {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min(), 23},
        {"2.2250738585072011e-308", 2.2250738585072011e-308, 23},
        {"3.4028235e38", 3.4028235e38, 12},
        {"3.4028236e38", 3.4028236e38, 12},
        {"1.4e-45", 1.4e-45, 7},
        // Around the most digits a double holds exactly, and 18 and 19 digits with or without a point.
        {"9007199254740992", 9007199254740992.0, 16},
        {"9007199254740993", 9007199254740992.0, 16},
        {"9007199254740995\t", 9007199254740996.0, 16},
        {"-9007199254740993", -9007199254740992.0, 17},
        {"0.9007199254740993", 0.9007199254740993, 18},
        {"900719925474099.25", 900719925474099.25, 18},
        {"123456789012345678", 123456789012345678.0, 18},
        {"1234567890123456789", 1234567890123456789.0, 19},
        {"0.00000000000000001", 1e-17, 19},
        {"0.000000000000000001", 1e-18, 20},
        {"000000000000000001.5", 1.5, 20},
        {"12345678.901234567\t", 12345678.901234567, 18},
        {manyDigits, 7.7777777777777777e299, manyDigits.size()},
        {"0." + manyDigits + "E+3", 7000.0 / 9, manyDigits.size() + 5},
    };
    for (const auto& c : cases) {
        if (std::isfinite(c.number) && std::fabs(c.number) < 1e300) {
            EXPECT_EQ(ReadCell(c.text).value, c.number) << "\"" << c.text << "\"";
        }
        EXPECT_EQ(ReadCell(c.text).end, c.end) << "\"" << c.text << "\"";
        ExpectCellAsLeadingNumber(c.text);
    }
    EXPECT_TRUE(std::signbit(ReadCell("-0").value));
}

// Number texts of every shape the grammar allows and of many it refuses: signs, blanks, digits, exponents
// of either letter, junk after the number, and each way a cell can end.
std::string RandomNumberText(std::mt19937& generator) {
    const auto pick = [&](auto const& choices) {
        return choices[std::uniform_int_distribution<size_t>(0, std::size(choices) - 1)(generator)];
    };
    const auto digits = [&](int most) {
        std::string text;
        const int count = std::uniform_int_distribution<int>(0, most)(generator);
        for (int i = 0; i < count; ++i) {
            text += static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(generator));
        }
        return text;
    };
    static const char* const blanks[] = {"", "", "", " ", "  "};
    static const char* const signs[] = {"", "", "", "-", "-", "+", "--", "+-", " -"};
    static const char* const zeros[] = {"", "", "", "0", "000"};
    static const char* const letters[] = {"e", "E", "e", "E", "d", "D"};
    static const char* const exponentSigns[] = {"", "+", "-", "-"};
    static const char* const limits[] = {"38", "39", "45", "46", "307", "308", "309", "323", "324", "325"};
    static const char* const junk[] = {"", "", "", "", "x", "e", "E", "d", ".", "5", " ", ",", "+", "inf"};
    static const char* const ends[] = {"", "\t", "\t7", "\r", "\n", "\r\n"};
    static const char* const words[] = {"inf", "nan", "infinity", "nan(2)", "0x1p3", ""};

    std::string text = pick(blanks);
    text += pick(signs);
    if (std::uniform_int_distribution<int>(0, 40)(generator) == 0) {
        text += pick(words);
    } else {
        text += pick(zeros) + digits(std::uniform_int_distribution<int>(0, 3)(generator) == 0 ? 30 : 8);
        if (std::uniform_int_distribution<int>(0, 2)(generator) != 0) {
            text += "." + digits(std::uniform_int_distribution<int>(0, 3)(generator) == 0 ? 30 : 8);
        }
        if (std::uniform_int_distribution<int>(0, 1)(generator) == 0) {
            text += pick(letters);
            text += pick(exponentSigns);
            switch (std::uniform_int_distribution<int>(0, 3)(generator)) {
                case 0:
                    text += pick(limits);
                    break;
                case 1:
                    text += digits(22);
                    break;
                default:
                    text += digits(3);
            }
        }
    }
    text += pick(junk);
    text += pick(ends);
    return text;
}

TEST(LeadingCellNumber, AgreesWithLeadingNumberOnRandomNumberTexts) {
    std::mt19937 generator(20270103);
    for (int i = 0; i < 300000; ++i) {
        ExpectCellAsLeadingNumber(RandomNumberText(generator));
        if (HasFailure()) {
            return;
        }
    }
    // Digits near the most that a double holds exactly (2^53) and near the most a 64-bit integer holds,
    // with the point anywhere among them and zeros in front.
    std::mt19937_64 wide(20270106);
    for (int i = 0; i < 200000 && !HasFailure(); ++i) {
        const uint64_t around = i % 3 == 0   ? uint64_t{1} << 53
                                : i % 3 == 1 ? uint64_t{999999999999999999}
                                             : wide() % 1000000000000000000;
        const uint64_t digits = around - 3000 + wide() % 6000;
        std::string text = std::string(wide() % 4, '0') + std::to_string(digits);
        const size_t point = wide() % (text.size() + 2);
        if (point <= text.size()) {
            text.insert(point, ".");
        }
        ExpectCellAsLeadingNumber((wide() % 2 == 0 ? "-" : "") + text + (wide() % 2 == 0 ? "\t" : ""));
    }
}

// Texts a program writes for doubles and singles: shortest and long forms, denormals, the range's limits,
// and the decimal halves between neighbouring doubles (exact, and a trace either side), where a conversion
// that rounds twice would differ from one that rounds once, halves to even.
TEST(LeadingCellNumber, AgreesWithLeadingNumberOnWrittenValuesAndRoundingBoundaries) {
    std::mt19937_64 generator(20270104);
    char buffer[1200];
    const auto check = [&](const char* format, auto value) {
        std::snprintf(buffer, sizeof buffer, format, value);
        ExpectCellAsLeadingNumber(buffer);
    };
    for (int i = 0; i < 100000 && !HasFailure(); ++i) {
        // Any finite double, by its bits: every magnitude, denormals included.
        double value = std::bit_cast<double>(generator());
        if (!std::isfinite(value)) {
            value = std::numeric_limits<double>::max();
        }
        check("%.17g", value);
        check("%.15G", value);
        check("%.16e", value);
        const float single = std::bit_cast<float>(static_cast<uint32_t>(generator()));
        if (std::isfinite(single)) {
            check("%.9g", static_cast<double>(single));
            check("%.7G", static_cast<double>(single));
        }
        // Halfway between a double of a common magnitude and its upper neighbour, and the long doubles
        // either side of that half, written exactly: the half needs 54 bits, which a long double holds, and
        // 120 digits write every digit of these magnitudes.
        const double near = std::ldexp(std::uniform_real_distribution<double>(0.5, 1.0)(generator),
                                       std::uniform_int_distribution<int>(-60, 60)(generator));
        const long double half =
            static_cast<long double>(near) +
            (static_cast<long double>(std::nextafter(near, 2 * near)) - static_cast<long double>(near)) / 2;
        for (const long double boundary :
             {half, std::nextafter(half, 0.0L), std::nextafter(half, 2 * half)}) {
            std::snprintf(buffer, sizeof buffer, i % 2 == 0 ? "%.120Le" : "-%.120Le", boundary);
            ExpectCellAsLeadingNumber(buffer);
        }
    }
    for (const double limit :
         {std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
          std::numeric_limits<double>::denorm_min(), static_cast<double>(std::numeric_limits<float>::max()),
          static_cast<double>(std::numeric_limits<float>::min()),
          static_cast<double>(std::numeric_limits<float>::denorm_min())}) {
        for (const double value : {limit, std::nextafter(limit, 0.0), std::nextafter(limit, 1e308)}) {
            for (const char* format : {"%.17g", "%.15G", "%.9g", "%.7G", "%.3g", "-%.17g", "-%.21e"}) {
                check(format, value);
            }
        }
    }
}

// Blanks and line ends around the number are allowed, other leftovers are not. The two ends of the
// range differ: 1E-400 is accepted as 0, while 1E400 is refused. LeadingNumber gives 0 for both.
TEST(StrictNumber, AcceptsOnlyAWholeNumberText) {
    const struct {
        const char* text;
        double number;
    } accepted[] = {
        {"12.5", 12.5},  {" 12.5 ", 12.5}, {"\t-3E2\r\n", -300.0}, {"+.5", 0.5}, {"5.", 5.0},
        {"1D3", 1000.0}, {"007", 7.0},     {"1E-400", 0.0},        {"-0", 0.0},  {"1.5e+2", 150.0},
    };
    for (const auto& c : accepted) {
        // Differs from each expected number, so a result of 0 shows that the output was really
        // written.
        double number = -1.0;
        EXPECT_TRUE(StrictNumber(c.text, number)) << c.text;
        EXPECT_EQ(number, c.number) << c.text;
    }
    const char* refused[] = {"",    "   ",  "abc", "12abc", "1.2.3",  "1E",
                             "1e+", "1 2",  "- 1", "inf",   "nan",    ".",
                             "1,5", "0x10", "+-1", "1E400", "-1E400", "1e99999999999999999999"};
    for (const char* text : refused) {
        // A refused text must leave the caller's value as it was.
        double number = 42.0;
        EXPECT_FALSE(StrictNumber(text, number)) << text;
        EXPECT_EQ(number, 42.0) << text;
    }
}

// The process locale (Qt sets it from the user's) must not change the texts the program reads back.
TEST(NumberText, KeepsThePointUnderACommaLocaleWhileLocaleTextUsesTheComma) {
    // setlocale returns null and changes nothing if the locale is not installed; the test is then
    // skipped, not failed.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        std::setlocale(LC_ALL, "C");
        GTEST_SKIP() << "no German locale installed";
    }
    // All results are collected first and compared after the locale is back to "C". The locale
    // belongs to the whole process, so it should be changed for as short a time as possible.
    const char separator = platform::LocaleDecimalSeparator();
    const std::string number = NumberText(1.5);
    const std::string single = NumberText(0.25f);
    const std::string blankSigned = BlankSignedNumberText(-0.5);
    const std::string pattern = PatternText(2.675, "0.00");
    const double leading = LeadingNumber("2.5");
    // The comma ends the number even under this locale, so 2 is read and not 2.5.
    const double leadingComma = LeadingNumber("2,5");
    double strict = 0.0;
    const bool strictPoint = StrictNumber("3.25", strict);
    const std::string localeText = LocaleNumberText(1.5);
    // A text without a decimal separator is the same in both locales.
    const std::string localeSingle = LocaleNumberText(0.00001f);
    std::setlocale(LC_ALL, "C");

    EXPECT_EQ(separator, ',');
    EXPECT_EQ(number, "1.5");
    EXPECT_EQ(single, "0.25");
    EXPECT_EQ(blankSigned, "-.5");
    EXPECT_EQ(pattern, "2.68");
    EXPECT_EQ(leading, 2.5);
    EXPECT_EQ(leadingComma, 2.0);
    EXPECT_TRUE(strictPoint);
    EXPECT_EQ(strict, 3.25);
    EXPECT_EQ(localeText, "1,5");
    EXPECT_EQ(localeSingle, "1E-05");
    // The separator follows the switch back, so it is read from the current locale and not kept
    // from an earlier call.
    EXPECT_EQ(platform::LocaleDecimalSeparator(), '.');
    EXPECT_EQ(LocaleNumberText(1.5), "1.5");
}

}  // namespace

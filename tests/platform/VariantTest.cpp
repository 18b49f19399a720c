/*
 * Checks an 8-byte tagged value that can be empty, an integer, a single, a double, a Boolean or a
 * text. Cases() builds a table of values with the kind, text and number expected of them, and
 * ExpectReadsAs compares a value with its row. The first test sends the rows through copies,
 * moves, assignments and table cells; the second compares all pairs. The last looks at the bytes
 * themselves, because a zeroed table counts as a table of empty values.
 */
#include "platform/Variant.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/Error.h"
#include "platform/NumberText.h"
#include "platform/Tables.h"

namespace {

using platform::Variant;
using Kind = Variant::Kind;

// Kind and content share these 8 bytes, so tags and numbers compete for the same bit patterns.
// Many of the NaN cases below exist for that reason.
static_assert(sizeof(Variant) == 8, "a cell of a table of tagged values is 8 bytes");

// Builds a number from its exact bits, the way to get a NaN with a chosen sign and payload.
double DoubleOf(uint64_t bits) {
    return std::bit_cast<double>(bits);
}
float SingleOf(uint32_t bits) {
    return std::bit_cast<float>(bits);
}

// One value as it is made, and what it must read as wherever it is held.
struct Case {
    const char* name;
    Variant value;
    Kind kind;
    // What ToText must give; for numbers it is taken from platform::NumberText, so the two have to
    // agree.
    std::string text;
    // ToDouble's bits; a NaN whose payload cannot be kept only keeps its sign (`exact` false).
    double number;
    bool exact = true;
    // When set, the number above is not looked at.
    bool raises = false;  // ToDouble raises 13 "Type mismatch"
};

std::vector<Case> Cases() {
    const auto flt = std::numeric_limits<float>();
    const auto dbl = std::numeric_limits<double>();
    std::vector<Case> cases;
    const auto single = [&](const char* name, float value) {
        cases.push_back({name, Variant(value), Kind::Single, platform::NumberText(value), double(value)});
    };
    const auto number = [&](const char* name, double value, bool exact = true) {
        cases.push_back({name, Variant(value), Kind::Double, platform::NumberText(value), value, exact});
    };
    cases.push_back({"empty", Variant(), Kind::Empty, "", 0.0});
    // Includes both ends of the int32_t range, where a slip in sign extension or in masking off
    // the tag would show.
    for (const int32_t value : {0, 1, -1, 42, INT32_MIN, INT32_MAX}) {
        cases.push_back({"integer", Variant(value), Kind::Integer, std::to_string(value), double(value)});
    }
    // True reads as -1 as a number, not 1.
    cases.push_back({"true", Variant(true), Kind::Boolean, "True", -1.0});
    cases.push_back({"false", Variant(false), Kind::Boolean, "False", 0.0});

    single("single 0", 0.0f);
    single("single -0", -0.0f);
    single("single 0.1", 0.1f);
    single("single denormal", flt.denorm_min());
    single("single -denormal", -flt.denorm_min());
    single("single max", flt.max());
    single("single lowest", flt.lowest());
    single("single inf", flt.infinity());
    single("single -inf", -flt.infinity());
    single("single quiet NaN", flt.quiet_NaN());
    single("single NaN with payload", SingleOf(0x7FC12345));
    single("single signalling NaN", SingleOf(0x7F800001));
    // Widened to double, this would have the bits 0xFFFFFFFFE0000000, which fall among the tags.
    // Held as a single it must keep its kind and payload; the same number stored as a double,
    // further down, keeps just its sign.
    single("single negative NaN, every bit set", SingleOf(0xFFFFFFFF));

    number("double 0", 0.0);
    number("double -0", -0.0);
    number("double 0.1", 0.1);
    number("double 1e300", 1e300);
    number("double denormal", dbl.denorm_min());
    number("double -denormal", -dbl.denorm_min());
    number("double max", dbl.max());
    number("double lowest", dbl.lowest());
    number("double inf", dbl.infinity());
    number("double -inf", -dbl.infinity());
    number("double quiet NaN", dbl.quiet_NaN());
    number("double signalling NaN", DoubleOf(0x7FF0'0000'0000'0001));
    number("double NaN, every payload bit", DoubleOf(0x7FFF'FFFF'FFFF'FFFF));
    number("double default negative NaN", DoubleOf(0xFFF8'0000'0000'0000));
    number("double negative signalling NaN", DoubleOf(0xFFF0'0000'0000'0001));
    // The highest bit pattern below 0xFFFE000000000000, where the tags begin, so its payload must
    // still come back unchanged.
    number("double negative NaN below the tags", DoubleOf(0xFFFD'FFFF'FFFF'FFFF));
    // Negative quiet NaNs whose bits are the tags' own: still a negative NaN, never another kind.
    number("double NaN with the empty value's bits", DoubleOf(0xFFFE'0000'0000'0000), false);
    number("double NaN with an integer's bits", DoubleOf(0xFFFE'0001'0000'0007), false);
    number("double NaN with a text's bits", DoubleOf(0xFFFF'0000'0000'1230), false);
    number("double NaN, every bit set", DoubleOf(0xFFFF'FFFF'FFFF'FFFF), false);
    number("double float NaN widened", double(SingleOf(0xFFFFFFFF)), false);

    // An empty text is a text, not the empty value: it raises error 13 when read as a number,
    // whereas the empty value reads as 0.
    cases.push_back({"empty text", Variant(""), Kind::Text, "", 0.0, true, true});
    cases.push_back({"number text", Variant("42.5"), Kind::Text, "42.5", 42.5});
    cases.push_back({"word", Variant("x"), Kind::Text, "x", 0.0, true, true});
    // Far too long for the value's own 8 bytes, so copies and moves have to deal with storage
    // outside it.
    const std::string longText(100000, 'q');
    cases.push_back({"long text", Variant(longText), Kind::Text, longText, 0.0, true, true});
    // The length is given because the text must keep the part after the NUL.
    const std::string withNul("a\0b", 3);
    cases.push_back({"text with a NUL", Variant(withNul), Kind::Text, withNul, 0.0, true, true});
    return cases;
}

bool IsNaN(const Case& c) {
    // Judges by the expected number of the row rather than by the value under test.
    return (c.kind == Kind::Double || c.kind == Kind::Single) && std::isnan(c.number);
}

// Kind, text and number of `value` are those of the case.
void ExpectReadsAs(const Variant& value, const Case& c) {
    EXPECT_EQ(value.kind(), c.kind);
    EXPECT_EQ(value.IsEmpty(), c.kind == Kind::Empty);
    EXPECT_EQ(value.IsText(), c.kind == Kind::Text);
    EXPECT_EQ(value.IsNumber(), c.kind == Kind::Integer || c.kind == Kind::Single || c.kind == Kind::Double);
    EXPECT_EQ(value.ToText(), c.text);
    if (c.raises) {
        try {
            (void)value.ToDouble();
            ADD_FAILURE() << "no error";
        } catch (const platform::Error& error) {
            EXPECT_EQ(error.number, 13);
        }
        return;
    }
    const double number = value.ToDouble();
    if (c.exact) {
        // Comparing bits tells -0 from 0 and one NaN payload from another, which == on doubles
        // cannot do.
        EXPECT_EQ(std::bit_cast<uint64_t>(number), std::bit_cast<uint64_t>(c.number));
    } else {
        EXPECT_TRUE(std::isnan(number));
        EXPECT_EQ(std::signbit(number), std::signbit(c.number));
    }
    // A NaN equals nothing, not even itself; everything else equals its copy.
    EXPECT_EQ(value == value, !IsNaN(c));
}

TEST(TaggedValue, EveryKindKeepsItsKindAndExactValueThroughCopiesMovesAndTables) {
    const std::vector<Case> cases = Cases();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectReadsAs(c.value, c);

        Variant copy(c.value);
        ExpectReadsAs(copy, c);
        Variant moved(std::move(copy));
        ExpectReadsAs(moved, c);
        // The source must end up empty, whatever kind it held, so that a moved text has a single
        // owner.
        EXPECT_TRUE(copy.IsEmpty());  // NOLINT(bugprone-use-after-move): a moved-from value is empty

        // Starts as a text, so the assignment has to replace a value that owns storage as well as
        // take the new one.
        Variant assigned("an old text");
        assigned = moved;
        ExpectReadsAs(assigned, c);
        ExpectReadsAs(moved, c);
        Variant& alias = assigned;
        // Assigning a value to itself must not release its text before copying it. The move from
        // itself below must likewise keep the value, although a move otherwise leaves its source
        // empty.
        assigned = alias;
        ExpectReadsAs(assigned, c);
        assigned = std::move(alias);
        ExpectReadsAs(assigned, c);

        Variant moveAssigned(1.5);
        moveAssigned = std::move(assigned);
        ExpectReadsAs(moveAssigned, c);
        moveAssigned = Variant(int32_t{3});
        EXPECT_EQ(moveAssigned.kind(), Kind::Integer);

        // Written into a table over other values and read back, then the table copied.
        platform::Table2<Variant> table(0, 1, 0, 2);
        table(1, 1) = Variant("was here");
        table(1, 1) = c.value;
        table(0, 2) = Variant(c.value);
        ExpectReadsAs(table(1, 1), c);
        ExpectReadsAs(table(0, 2), c);
        const platform::Table2<Variant> copied = table;
        ExpectReadsAs(copied(1, 1), c);
        EXPECT_TRUE(copied(0, 0).IsEmpty());
    }
}

TEST(TaggedValue, EqualOnlyInKindAndValue) {
    const std::vector<Case> cases = Cases();
    for (size_t a = 0; a < cases.size(); ++a) {
        for (size_t b = 0; b < cases.size(); ++b) {
            const Case& left = cases[a];
            const Case& right = cases[b];
            // The kind is compared first, so values of different kinds are unequal even when their
            // numbers agree, as with the empty value and integer 0. A NaN is unequal to
            // everything, including itself in the pairs where both indices are the same.
            bool equal = left.kind == right.kind && !IsNaN(left) && !IsNaN(right);
            if (equal && left.kind == Kind::Text) {
                equal = left.text == right.text;
            } else if (equal && left.kind != Kind::Empty) {
                equal = left.number == right.number;  // +0 equals -0
            }
            EXPECT_EQ(left.value == right.value, equal) << left.name << " == " << right.name;
        }
    }
    // One and the same number in every width is four different values.
    EXPECT_FALSE(Variant(int32_t{1}) == Variant(1.0f));
    EXPECT_FALSE(Variant(1.0f) == Variant(1.0));
    EXPECT_FALSE(Variant(int32_t{0}) == Variant());
    EXPECT_FALSE(Variant(false) == Variant(int32_t{0}));
    EXPECT_FALSE(Variant("") == Variant());
}

TEST(TaggedValue, AllZeroBytesAreTheEmptyValueAndAZeroedTableNeedsNoWrites) {
    static_assert(Variant::ZeroBytesAreDefault);
    const Variant empty;
    // Starts at 1 so that the zero checked below can come only from the copied bytes.
    uint64_t bytes = 1;
    std::memcpy(&bytes, static_cast<const void*>(&empty), sizeof bytes);
    EXPECT_EQ(bytes, 0u);
    // A number 0 and a NaN with the empty value's own bits are not empty.
    for (const Variant& value : {Variant(0.0), Variant(-0.0), Variant(DoubleOf(0xFFFE'0000'0000'0000))}) {
        std::memcpy(&bytes, static_cast<const void*>(&value), sizeof bytes);
        // The plain bits of 0.0 are all zero, the pattern reserved for the empty value. A double
        // therefore cannot be stored with its bits unchanged, and this checks that 0.0 does not
        // collide with it.
        EXPECT_NE(bytes, 0u);
        EXPECT_FALSE(value.IsEmpty());
    }
    // Ten times 100001 cells, about 8 MB. The first and the last are read without having been
    // written, which works only if zeroed memory already holds valid empty values.
    platform::Table2<Variant> table(0, 9, 0, 100000);
    EXPECT_TRUE(table(0, 0).IsEmpty());
    EXPECT_TRUE(table(9, 100000).IsEmpty());
    EXPECT_EQ(table(5, 5).ToDouble(), 0.0);
}

}  // namespace

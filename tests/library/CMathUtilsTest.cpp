/*
 * Checks the number and array helpers: tolerant comparison, interval search, packing of two words,
 * range checks with messages, and copying or comparing arrays of one to three dimensions. Many
 * tests run a table of cases and preset the output argument with a marker such as -99 or
 * "untouched", which shows whether the call wrote to it. Arrays carry their own lower bounds, so
 * indexes and comparisons depend on the bounds as well as the elements. Failures are reported in
 * two ways, by a false result or by a raised error, and the tests fix which one applies.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/CMathUtils.h"
#include "library/Main.h"
#include "library/Object.h"

using namespace vxUtilities21;
using platform::Table;
using platform::Variant;

namespace {

// The upper bound is lower + size - 1, so four values from 2 occupy indexes 2 to 5.
Table<double> TableOf(int lower, std::vector<double> values) {
    Table<double> table(lower, lower + static_cast<int>(values.size()) - 1);
    for (size_t i = 0; i < values.size(); ++i) {
        table(lower + static_cast<int>(i)) = values[i];
    }
    return table;
}

}  // namespace

TEST(CMathUtils, NumbersAreEqualAllowsExactlyTheToleranceOfItsDecimals) {
    CMathUtils utilities;
    // The tolerance is 10 to the power of minus the decimals, limit included: with 0 decimals it
    // is 1, so 1 equals 2 but not 2.001; with 2 it is 0.01, so 0.1 equals 0.11 but not 0.12.
    EXPECT_TRUE(utilities.NumbersAreEqual(1, 1.5, 0));
    EXPECT_TRUE(utilities.NumbersAreEqual(1, 2, 0)) << "a difference equal to the tolerance is equal";
    EXPECT_FALSE(utilities.NumbersAreEqual(1, 2.001, 0));
    EXPECT_TRUE(utilities.NumbersAreEqual(0.1, 0.11, 2));
    EXPECT_FALSE(utilities.NumbersAreEqual(0.1, 0.12, 2));
    // Text that reads as a number is converted before comparing; other text raises a type mismatch
    // instead of giving false.
    EXPECT_TRUE(utilities.NumbersAreEqual(Variant("2.5"), 2.5, 6));
    try {
        utilities.NumbersAreEqual(Variant("abc"), 1, 0);
        FAIL() << "no error raised";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.number, platform::ErrorNumber::TypeMismatch);
    }
}

TEST(CMathUtils, ArrayLocateFindsTheIntervalInRisingAndFallingTables) {
    CMathUtils utilities;
    const Table<double> rising = TableOf(0, {0, 10, 20, 30});
    const Table<double> falling = TableOf(0, {30, 20, 10, 0});
    const Table<double> risingFromTwo = TableOf(2, {0, 10, 20, 30});
    // The index is that of the interval's first element, counted in the table's own bounds. In the
    // rising table 10 lies on a border and goes to the earlier interval, 0, while 30 goes to the
    // last one, 2. With a lower bound of 2, the value 25 lies between elements 4 and 5 and gives
    // 4.
    const struct {
        const Table<double>* table;
        double x;
        bool found;
        int index;
    } cases[] = {
        {&rising, 0, true, 0},         {&rising, 10, true, 0},  {&rising, 15, true, 1},
        {&rising, 25, true, 2},        {&rising, 30, true, 2},  {&falling, 25, true, 0},
        {&falling, 30, true, 0},       {&falling, 15, true, 1}, {&falling, 0, true, 2},
        {&risingFromTwo, 25, true, 4},
    };
    for (const auto& test : cases) {
        int32_t index = -99;
        EXPECT_EQ(utilities.ArrayLocate(*test.table, test.x, index), test.found) << test.x;
        EXPECT_EQ(index, test.index) << test.x;
    }
    for (const double outside : {40.0, -5.0}) {
        int32_t index = -99;
        EXPECT_FALSE(utilities.ArrayLocate(rising, outside, index)) << outside;
        EXPECT_FALSE(utilities.ArrayLocate(falling, outside, index)) << outside;
    }
}

TEST(CMathUtils, ArrayLocateRaisesForBoundsBelowZeroAndForOneEqualElement) {
    CMathUtils utilities;
    int32_t index = 7;
    try {
        utilities.ArrayLocate(TableOf(-1, {0, 1, 2}), 1, index);
        FAIL() << "no error raised";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.number, -2147220991);
        EXPECT_EQ(error.number, eErrMathUtilInvalidArrayLimts);
        EXPECT_EQ(error.source, "vxUtilities21MathUtils.ArrayLocate");
        EXPECT_EQ(error.description, "One or more array bounds are below 0");
    }
    // The bounds are checked before the index is written, so the caller's value survives the
    // error.
    EXPECT_EQ(index, 7);
    try {
        // One element makes no interval. A value equal to it raises a subscript error, while a
        // different value gives false and sets the index to the lower bound, here 3.
        utilities.ArrayLocate(TableOf(0, {5}), 5, index);
        FAIL() << "no error raised";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.number, platform::ErrorNumber::SubscriptOutOfRange);
    }
    EXPECT_FALSE(utilities.ArrayLocate(TableOf(3, {5}), 6, index));
    EXPECT_EQ(index, 3);
}

TEST(CMathUtils, DWordWordsRoundTripAtTheExtremes) {
    CMathUtils utilities;
    // Words are signed 16-bit values. The list takes both ends of the range and the values around
    // zero, where a negative low word could disturb the high word.
    const int32_t words[] = {-32768, -1, 0, 1, 339, 7740, 32767};
    for (const int32_t high : words) {
        for (const int32_t low : words) {
            const int32_t packed = utilities.DWordMake(high, low);
            EXPECT_EQ(utilities.DWordGetHighWord(packed), high) << high << " " << low;
            EXPECT_EQ(utilities.DWordGetLowWord(packed), low) << high << " " << low;
        }
    }
    // 65535 has its low 16 bits set and its high ones clear, so the low word reads as -1.
    EXPECT_EQ(utilities.DWordGetLowWord(65535), -1);
    EXPECT_EQ(utilities.DWordGetHighWord(-1), -1);
    EXPECT_EQ(utilities.DWordMake(-1, -1), -1);
    EXPECT_EQ(utilities.DWordMake(-32768, 0), INT32_MIN);
    // High word 0x7FFF and low word 0xFFFF join to 0x7FFFFFFF, the largest 32-bit value.
    EXPECT_EQ(utilities.DWordMake(32767, -1), INT32_MAX);
    // Either word outside -32768 to 32767 raises an overflow. 40000 is refused too, although it
    // would fit in 16 unsigned bits.
    for (const auto& [high, low] : {std::pair{40000, 0}, {0, 40000}, {-32769, 0}, {0, -32769}}) {
        try {
            utilities.DWordMake(high, low);
            ADD_FAILURE() << "no overflow for " << high << " " << low;
        } catch (const platform::Error& error) {
            EXPECT_EQ(error.number, platform::ErrorNumber::Overflow);
        }
    }
}

TEST(CMathUtils, IsInBoundsWritesTheReasonOnlyOnFailure) {
    CMathUtils utilities;
    const struct {
        Variant value;
        // 1 means greater, 2 less, 4 between and 16 not equal. Adding 8 to the first three lets
        // the limit itself pass, so 9 accepts 10 against 10. Other values, such as 8 alone, 3 or
        // 5, check nothing and pass. The wording for 9 and 10 is the same as for 1 and 2. Positive
        // limits mostly carry a leading space in the sign's place, which explains the double
        // spaces, and -0.5 is written as -.5.
        int32_t mode;
        Variant first;
        Variant second;
        const char* message;  // nullptr: the check passes
    } cases[] = {
        {int32_t{10}, 1, int32_t{10}, {}, "Speed must be greater than  10"},
        {int32_t{10}, 9, int32_t{10}, {}, nullptr},
        {9.5, 9, int32_t{10}, {}, "Speed must be greater than  10"},
        {int32_t{10}, 2, int32_t{10}, {}, "Speed must be less than  10"},
        {int32_t{10}, 10, int32_t{10}, {}, nullptr},
        {10.5, 10, int32_t{10}, {}, "Speed must be less than  10"},
        {-0.25, 1, -0.5, {}, nullptr},
        {-0.75, 1, -0.5, {}, "Speed must be greater than -.5"},
        {int32_t{10}, 4, int32_t{10}, int32_t{12}, "Speed must be greater than  10 and less than  12"},
        {int32_t{11}, 4, int32_t{10}, int32_t{12}, nullptr},
        {int32_t{3}, 12, int32_t{5}, int32_t{10}, "Speed must be equal to or between  5 and 10"},
        {int32_t{10}, 12, int32_t{5}, int32_t{10}, nullptr},
        {2.5, 16, 2.5, {}, "Speed must not equal 2.5"},
        {Variant(""), 16, Variant(""), {}, "Speed must not be empty "},
        {Variant("abc"), 16, Variant("abc"), {}, "Speed must not equal abc"},
        {Variant("abd"), 16, Variant("abc"), {}, nullptr},
        {int32_t{1}, 8, int32_t{100}, {}, nullptr},
        {int32_t{1}, 3, int32_t{100}, {}, nullptr},
        {int32_t{1}, 5, int32_t{100}, int32_t{200}, nullptr},
    };
    for (const auto& test : cases) {
        std::string message = "untouched";
        const bool passed =
            utilities.IsInBounds(test.value, "Speed", message, test.mode, test.first, test.second);
        EXPECT_EQ(passed, test.message == nullptr) << test.mode << " " << test.value.ToText();
        // On success the message keeps its old text, so callers must go by the result and not by
        // whether the message is empty.
        EXPECT_EQ(message, test.message ? test.message : "untouched")
            << test.mode << " " << test.value.ToText();
    }
}

TEST(CMathUtils, ArrayIsMonotonic1DNamesTheDirectionThatFailed) {
    CMathUtils utilities;
    std::string message = "untouched";
    EXPECT_TRUE(utilities.ArrayIsMonotonic1D(TableOf(0, {0, 1, 2}), emsPositive, "FRH", message));
    EXPECT_EQ(message, "untouched");
    // The order must be strict: the repeated 1 is enough to fail.
    EXPECT_FALSE(utilities.ArrayIsMonotonic1D(TableOf(0, {0, 1, 1}), emsPositive, "FRH", message));
    EXPECT_EQ(message, "FRH must be monotonic positive");
    EXPECT_FALSE(utilities.ArrayIsMonotonic1D(TableOf(0, {0, 1, 2}), emsNegative, "RRH", message));
    EXPECT_EQ(message, "RRH must be monotonic negative");
    EXPECT_TRUE(utilities.ArrayIsMonotonic1D(TableOf(0, {2, 1, 0}), emsNegative, "RRH"));
    // With one element or none there is no pair to compare, so the check passes.
    EXPECT_TRUE(utilities.ArrayIsMonotonic1D(TableOf(0, {2}), emsPositive, "RRH"));
    EXPECT_TRUE(utilities.ArrayIsMonotonic1D(Table<double>(0, -1), emsPositive, "RRH"));
    // A direction that is neither positive nor negative passes whatever the elements are.
    EXPECT_TRUE(utilities.ArrayIsMonotonic1D(TableOf(0, {2, 1, 0}), static_cast<EMonotonicScale>(5), "RRH"));
}

TEST(CMathUtils, ArraysAreEqualComparesBoundsAndElements) {
    CMathUtils utilities;
    const Table<double> four = TableOf(0, {1, 2, 3, 4});
    // The third argument is the number of dimensions, the optional fourth the decimals of the
    // tolerance. 4 and 4.4 count as equal by default, but not with one decimal, where only 0.1 is
    // allowed.
    EXPECT_TRUE(utilities.ArraysAreEqual(four, TableOf(0, {1, 2, 3, 4.4}), 1));
    EXPECT_FALSE(utilities.ArraysAreEqual(four, TableOf(0, {1, 2, 3, 4.4}), 1, 1));
    EXPECT_FALSE(utilities.ArraysAreEqual(four, TableOf(1, {1, 2, 3, 4}), 1)) << "lower bounds differ";
    EXPECT_FALSE(utilities.ArraysAreEqual(four, TableOf(0, {1, 2, 3}), 1)) << "second shorter";
    EXPECT_FALSE(utilities.ArraysAreEqual(TableOf(0, {1, 2, 3}), four, 1)) << "second longer";
    // The result is true even though bounds, length and values all differ, so callers must pass 1,
    // 2 or 3 for a real comparison.
    EXPECT_TRUE(utilities.ArraysAreEqual(four, TableOf(5, {9}), 4)) << "an unknown order compares nothing";
    EXPECT_FALSE(utilities.ArraysAreEqual(four, four, 2)) << "a 1-D array has no second dimension";

    platform::Table2<double> square(0, 1, 0, 1);
    platform::Table2<Variant> other(0, 1, 0, 1);
    for (int i = 0; i <= 1; ++i) {
        for (int j = 0; j <= 1; ++j) {
            // Gives 0, 1, 10 and 11, so swapped indexes would show up as a difference.
            square(i, j) = i * 10 + j;
            other(i, j) = Variant(i * 10 + j);
        }
    }
    EXPECT_TRUE(utilities.ArraysAreEqual(square, other, 2));
    // 13 against 11 differs by 2, which is more than the default tolerance allows.
    other(1, 1) = Variant(13);
    EXPECT_FALSE(utilities.ArraysAreEqual(square, other, 2));
    other(1, 1) = Variant("not a number");
    // Here unreadable text makes the arrays unequal, whereas NumbersAreEqual raises an error for
    // it.
    EXPECT_FALSE(utilities.ArraysAreEqual(square, other, 2)) << "errors inside give false";

    Table3<double> cube(1, 1, 1);
    Table3<double> same(1, 1, 1);
    EXPECT_TRUE(utilities.ArraysAreEqual(cube, same, 3));
    same(1, 1, 1) = 2;
    EXPECT_FALSE(utilities.ArraysAreEqual(cube, same, 3));
    EXPECT_FALSE(utilities.ArraysAreEqual(cube, Table3<double>(1, 1, 2), 3));
}

TEST(CMathUtils, CopyArraysTakeTheSourceBoundsOrOneElementWhenEmpty) {
    CMathUtils utilities;
    Table<double> target = TableOf(0, {7, 7, 7});
    // An empty source doesn't leave the target empty or unchanged: it becomes a single zero at
    // index 0. The copies for two and three dimensions do the same.
    utilities.CopyArray1D(target, Table<Variant>());
    EXPECT_EQ(target, TableOf(0, {0}));

    Table<Variant> source(2, 4);
    source(2) = Variant(int32_t{1});
    source(3) = Variant("2.5");
    source(4) = Variant(3.0f);
    // The target drops its old bounds 0 to 2 and takes 2 to 4, and each element is converted to
    // double from its own kind: integer, text or float.
    utilities.CopyArray1D(target, source);
    EXPECT_EQ(target, TableOf(2, {1, 2.5, 3}));
    source(3) = Variant("x");
    EXPECT_THROW(utilities.CopyArray1D(target, source), platform::Error);

    platform::Table2<double> table;
    utilities.CopyArray2D(table, platform::Table2<int>());
    EXPECT_EQ(table, platform::Table2<double>(0, 0, 0, 0));
    // Rows run from 1 to 2 and columns from -1 to 0, so a copy that assumed bounds from zero would
    // be caught.
    platform::Table2<int> whole(1, 2, -1, 0);
    whole(2, -1) = 5;
    utilities.CopyArray2D(table, whole);
    EXPECT_EQ(table.LowerBound(2), -1);
    EXPECT_EQ(table(2, -1), 5.0);

    Table3<double> cube;
    utilities.CopyArray3D(cube, Table3<float>());
    EXPECT_EQ(cube, Table3<double>(0, 0, 0));
    Table3<float> pages(1, 2, 3);
    // 0.5 is exact in both float and double, so the copy can be compared without a tolerance.
    pages(1, 2, 3) = 0.5f;
    utilities.CopyArray3D(cube, pages);
    EXPECT_EQ(cube.UpperBound(3), 3);
    EXPECT_EQ(cube(1, 2, 3), 0.5);
}

TEST(CMathUtils, SelfTestsPassAndTheClassIsSharedByMain) {
    CMathUtils utilities;
    std::vector<std::string> failed;
    // Names of failed checks are added to the list, so an empty list means that the self test
    // passed.
    utilities.SelfTest_Main(failed);
    EXPECT_EQ(failed, std::vector<std::string>{});
    EXPECT_EQ(CreateObject("vxUtilities21.CMathUtils")->ClassName(), "CMathUtils");
    Main main;
    EXPECT_EQ(main.LibMathUtils(), main.LibMathUtils());
}

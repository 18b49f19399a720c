/*
 * Checks means, variances, RMS and extremes against values worked out by hand, on tables whose
 * lower bound is not necessarily zero. Values builds the input tables, and ErrorNumberOf turns a
 * raised platform::Error into a number that can be compared. The edge cases separate three kinds
 * of small input: one element, an allocated table without elements, and a table that was never
 * allocated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "library/CStatistics.h"
#include "library/Object.h"

using namespace vxUtilities21;

namespace {

// The upper bound is lower + count - 1, so Values(5, six numbers) runs from 5 to 10.
platform::Table<double> Values(int lower, std::initializer_list<double> values) {
    platform::Table<double> table(lower, lower + static_cast<int>(values.size()) - 1);
    int i = lower;
    for (double value : values) {
        table(i++) = value;
    }
    return table;
}

// Gives 0 when the call raises nothing. Exceptions of other types pass through and fail the test.
int ErrorNumberOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const platform::Error& error) {
        return error.number;
    }
    return 0;
}

}  // namespace

TEST(CStatistics, DescribesASmallTable) {
    CStatistics statistics;
    const platform::Table<double> a = Values(0, {0.9, 1.3, 1.4, 1.2, 0.8, 1.0});
    // Sum of squares about the mean 1.1: 0.04 + 0.04 + 0.09 + 0.01 + 0.09 + 0.01 = 0.28.
    EXPECT_NEAR(statistics.ArithmeticMean(a), 1.1, 1e-15);
    // The sample form divides by n - 1 = 5, the population form below by n = 6.
    EXPECT_NEAR(statistics.Variance(a), 0.28 / 5, 1e-15);
    EXPECT_NEAR(statistics.VariancePop(a), 0.28 / 6, 1e-15);
    EXPECT_NEAR(statistics.StandardDeviation(a), std::sqrt(0.28 / 5), 1e-15);
    EXPECT_NEAR(statistics.StandardDeviationPop(a), std::sqrt(0.28 / 6), 1e-15);
    // The squares of the values themselves add up to 0.81 + 1.69 + 1.96 + 1.44 + 0.64 + 1 = 7.54.
    EXPECT_NEAR(statistics.RMS(a), std::sqrt(7.54 / 6), 1e-15);
    int32_t index = -1;
    EXPECT_EQ(statistics.Minimum(a, &index), 0.8);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(statistics.Maximum(a, &index), 1.4);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(statistics.Maximum(a), 1.4) << "the index is optional";

    const platform::Table<double> counts = Values(0, {1, 2, 3, 4});
    // The mean is 2.5 and the squared deviations 2.25 + 0.25 + 0.25 + 2.25 add up to 5, which
    // gives 5/3 for the sample and 5/4 for the population.
    EXPECT_NEAR(statistics.Variance(counts), 5.0 / 3, 1e-15);
    EXPECT_EQ(statistics.VariancePop(counts), 1.25);
    EXPECT_EQ(statistics.RMS(Values(0, {3, -4})), std::sqrt(12.5));
}

TEST(CStatistics, ExtremesReportTheFirstOccurrenceAndAnyLowerBound) {
    CStatistics statistics;
    int32_t index = 0;
    // The value 7 stands at 2 and 3; a tie keeps the earlier position.
    EXPECT_EQ(statistics.Maximum(Values(1, {3, 7, 7, 1}), &index), 7);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(statistics.Minimum(Values(0, {2, 1, 1}), &index), 1);
    EXPECT_EQ(index, 1);

    const platform::Table<double> shifted = Values(5, {0.9, 1.3, 1.4, 1.2, 0.8, 1.0});
    const platform::Table<double> plain = Values(0, {0.9, 1.3, 1.4, 1.2, 0.8, 1.0});
    EXPECT_EQ(statistics.ArithmeticMean(shifted), statistics.ArithmeticMean(plain));
    EXPECT_EQ(statistics.Variance(shifted), statistics.Variance(plain));
    EXPECT_EQ(statistics.RMS(shifted), statistics.RMS(plain));
    EXPECT_EQ(statistics.Minimum(shifted, &index), 0.8);
    // Positions count from the table's own lower bound: 0.8 is the fifth element, so 5 + 4 = 9.
    EXPECT_EQ(index, 9);
}

TEST(CStatistics, OneElementAndEmptyTables) {
    CStatistics statistics;
    const platform::Table<double> one = Values(3, {-2.5});
    int32_t index = 0;
    EXPECT_EQ(statistics.ArithmeticMean(one), -2.5);
    EXPECT_EQ(statistics.Minimum(one, &index), -2.5);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(statistics.Maximum(one), -2.5);
    // With one element n - 1 is 0, so the sample form needs a result that does not come from the
    // division.
    EXPECT_EQ(statistics.Variance(one), 0);
    EXPECT_EQ(statistics.VariancePop(one), 0);
    EXPECT_EQ(statistics.StandardDeviation(one), 0);
    EXPECT_EQ(statistics.StandardDeviationPop(one), 0);
    EXPECT_EQ(statistics.RMS(one), 2.5);

    // Bounds 0 to -1 make a table that is allocated but holds nothing. Its mean, variances and RMS
    // are 0, while an extreme has no value to return and raises.
    const platform::Table<double> empty(0, -1);
    EXPECT_EQ(statistics.ArithmeticMean(empty), 0);
    EXPECT_EQ(statistics.Variance(empty), 0);
    EXPECT_EQ(statistics.VariancePop(empty), 0);
    EXPECT_EQ(statistics.RMS(empty), 0);
    // A marker that shows whether the raising calls below write to the index.
    index = 42;
    EXPECT_EQ(ErrorNumberOf([&] { statistics.Maximum(empty, &index); }), 9);
    EXPECT_EQ(ErrorNumberOf([&] { statistics.Minimum(empty, &index); }), 9);
    EXPECT_EQ(index, 42);
    EXPECT_EQ(ErrorNumberOf([&] { statistics.ArithmeticMean(platform::Table<double>()); }), 9)
        << "a table never allocated has no bounds";
}

TEST(CStatistics, TheRunningMeanDoesNotOverflowButSquaresDo) {
    CStatistics statistics;
    const platform::Table<double> huge = Values(0, {1.5e308, 1.5e308, 1.5e308});
    // The plain sum, 4.5e308, would exceed the largest double, about 1.8e308, so the mean cannot
    // be formed from it. The tolerance is wide because neighbouring doubles here lie about 2e292
    // apart.
    EXPECT_NEAR(statistics.ArithmeticMean(huge), 1.5e308, 1e294);
    EXPECT_EQ(ErrorNumberOf([&] { statistics.RMS(huge); }), 6);
    // The mean is 0, but each squared deviation would be 1e400.
    EXPECT_EQ(ErrorNumberOf([&] { statistics.Variance(Values(0, {1e200, -1e200})); }), 6);
}

TEST(CStatistics, SelfTestPassesAndIsCreatableByName) {
    const auto statistics = CreateObjectAs<CStatistics>("CStatistics");
    std::vector<std::string> failed;
    statistics->SelfTest_Main(failed);
    EXPECT_TRUE(failed.empty());
}

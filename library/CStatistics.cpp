/*
 * Computes mean, extremes, spread and root mean square in plain passes over a table's bounds.
 * ArithmeticMean feeds VarianceWithDivisor, which Variance and VariancePop call with different
 * divisors, and the two standard deviations take the root of those results. Running sums pass
 * through Finite, so an overflow raises at the step where it arises. The statistics read no member
 * state; SelfTest_Main alone fills and uses mathUtils_.
 */
#include "library/CStatistics.h"

#include <functional>

#include "library/CMathUtils.h"
#include "library/FloatingPointChecks.h"

namespace vxUtilities21 {

using detail::Finite;
using detail::Quotient;
using detail::SquareRoot;

namespace {

// Widened to 64 bits before subtracting, so bounds far apart cannot overflow; an upper bound one
// below the lower gives 0.
int64_t Count(const platform::Table<double>& values) {
    return int64_t{values.UpperBound()} - values.LowerBound() + 1;
}

}  // namespace

double CStatistics::ArithmeticMean(const platform::Table<double>& arVals) {
    double mean = 0.0;
    double k = 0.0;
    for (int i = arVals.LowerBound(); i <= arVals.UpperBound(); ++i) {
        // With k values already averaged, the new mean is x / (k + 1) + k * (mean / (k + 1)): for
        // 2 and 4 that is 2, then 4 / 2 + 1 * (2 / 2) = 3. Dividing before multiplying keeps the
        // steps in range for values near the largest double.
        mean = Finite(Finite(arVals(i) / (k + 1.0)) + k * (mean / (k + 1.0)));
        k += 1.0;
    }
    return mean;
}

double CStatistics::Maximum(const platform::Table<double>& arValues, int32_t* anMaxIndex) {
    int index = arValues.LowerBound();
    // A table without elements raises here, before anMaxIndex is written.
    double largest = arValues(index);
    for (int i = index + 1; i <= arValues.UpperBound(); ++i) {
        // Strictly greater, so a later equal value does not move the index: 1, 5, 5 from bound 0
        // gives index 1.
        if (arValues(i) > largest) {
            largest = arValues(i);
            index = i;
        }
    }
    if (anMaxIndex != nullptr) {
        *anMaxIndex = index;
    }
    return largest;
}

double CStatistics::Minimum(const platform::Table<double>& arValues, int32_t* anMinIndex) {
    int index = arValues.LowerBound();
    double smallest = arValues(index);
    for (int i = index + 1; i <= arValues.UpperBound(); ++i) {
        if (arValues(i) < smallest) {
            smallest = arValues(i);
            index = i;
        }
    }
    if (anMinIndex != nullptr) {
        *anMinIndex = index;
    }
    return smallest;
}

double CStatistics::StandardDeviation(const platform::Table<double>& arValues) {
    // The variance is 0 or a sum of squares over a positive divisor, so the root never gets a
    // negative number.
    const double variance = Variance(arValues);
    return variance == 0.0 ? 0.0 : SquareRoot(variance);
}

double CStatistics::StandardDeviationPop(const platform::Table<double>& arValues) {
    const double variance = VariancePop(arValues);
    return variance == 0.0 ? 0.0 : SquareRoot(variance);
}

double CStatistics::Variance(const platform::Table<double>& arValues) {
    return VarianceWithDivisor(arValues, false);
}

double CStatistics::VariancePop(const platform::Table<double>& arValues) {
    return VarianceWithDivisor(arValues, true);
}

double CStatistics::RMS(const platform::Table<double>& arValues) {
    double sum = 0.0;
    for (int i = arValues.LowerBound(); i <= arValues.UpperBound(); ++i) {
        // Checked after each addition, so squares whose sum exceeds a double raise 6 even where
        // their mean would fit. For 3 and 4 the sum is 25, the mean square 12.5 and the result
        // about 3.54.
        sum = Finite(sum + arValues(i) * arValues(i));
    }
    const int64_t count = Count(arValues);
    const double meanSquare = count > 0 ? sum / static_cast<double>(count) : 0.0;
    return meanSquare > 0.0 ? SquareRoot(meanSquare) : meanSquare;
}

double CStatistics::VarianceWithDivisor(const platform::Table<double>& values, bool population) {
    const double mean = ArithmeticMean(values);
    double sum = 0.0;
    for (int i = values.LowerBound(); i <= values.UpperBound(); ++i) {
        const double deviation = Finite(mean - values(i));
        sum = Finite(sum + deviation * deviation);
    }
    // For 1 and 3 the squared deviations sum to 2: the sample divisor 1 gives 2, the population
    // divisor 2 gives 1. A single element has sample divisor 0 and gets 0 instead of a division
    // error.
    const int64_t divisor = population ? Count(values) : Count(values) - 1;
    return divisor > 0 ? Quotient(sum, static_cast<double>(divisor)) : 0.0;
}

void CStatistics::SelfTest_Main(std::vector<std::string>& failedTests) {
    if (!mathUtils_) {
        mathUtils_ = std::make_shared<CMathUtils>();
    }
    platform::Table<double> a(0, 5);
    const double sample[] = {0.9, 1.3, 1.4, 1.2, 0.8, 1.0};
    for (int i = 0; i <= 5; ++i) {
        a(i) = sample[i];
    }
    platform::Table<double> b(0, 0);
    b(0) = 1;
    const platform::Table<double> z(0, 0);

    CStatistics statistics;
    using Statistic = std::function<double(const platform::Table<double>&)>;
    // Wraps a member function as a Statistic. The wrapper refers to the local statistics object,
    // so it must not outlive this call.
    const auto member = [&statistics](double (CStatistics::*statistic)(const platform::Table<double>&)) {
        return Statistic([&statistics, statistic](const platform::Table<double>& values) {
            return (statistics.*statistic)(values);
        });
    };
    // Minimum and Maximum take a second parameter, and its default is not part of a member
    // pointer's type, so they need lambdas of their own.
    const Statistic minimum = [&statistics](const platform::Table<double>& values) {
        return statistics.Minimum(values);
    };
    const Statistic maximum = [&statistics](const platform::Table<double>& values) {
        return statistics.Maximum(values);
    };
    struct Check {
        Statistic statistic;
        const platform::Table<double>* data;
        double expected;
        const char* name;
    };
    // The samples in a have mean 1.1 and squared deviations that sum to 0.28: 0.28 / 5 = 0.056,
    // and 0.28 / 6 is 0.047 when rounded.
    const Check checks[] = {
        {member(&CStatistics::ArithmeticMean), &z, 0, "Mean"},
        {member(&CStatistics::ArithmeticMean), &a, 1.1, "Mean"},
        {member(&CStatistics::ArithmeticMean), &b, 1, "Mean"},
        {member(&CStatistics::Variance), &a, 0.056, "Variance"},
        {member(&CStatistics::Variance), &b, 0, "Variance"},
        {member(&CStatistics::StandardDeviation), &a, 0.237, "StdDev"},
        {member(&CStatistics::StandardDeviation), &b, 0, "StdDev"},
        {member(&CStatistics::VariancePop), &a, 0.047, "Variance"},
        {member(&CStatistics::StandardDeviationPop), &a, 0.216, "StdDev"},
        {member(&CStatistics::StandardDeviationPop), &b, 0, "StdDev"},
        {member(&CStatistics::RMS), &a, 1.121, "RMS"},
        {minimum, &a, 0.8, "Min"},
        {minimum, &b, 1, "Min"},
        {maximum, &a, 1.4, "Max"},
        {maximum, &b, 1, "Max"},
    };
    for (const Check& check : checks) {
        bool passed = false;
        try {
            // A platform::Error leaves passed false, so it counts as a failed check and the loop
            // goes on.
            passed = mathUtils_->NumbersAreEqual(check.statistic(*check.data), check.expected, 3);
        } catch (const platform::Error&) {
        }
        if (!passed) {
            failedTests.push_back(check.name);
        }
    }
}

}  // namespace vxUtilities21

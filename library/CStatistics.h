#pragma once

// Descriptive statistics of a one-dimensional table of 64-bit floats with any lower bound: mean, extremes
// with their index, sample and population variance and standard deviation, root mean square. An overflow
// raises 6 "Overflow"; a table that was never allocated raises 9.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "library/Object.h"
#include "platform/Tables.h"

namespace vxUtilities21 {

class CMathUtils;

class CStatistics : public Object {
  public:
    std::string ClassName() const override { return "CStatistics"; }

    // A running mean, so large values do not overflow a sum; 0 for a table without elements.
    double ArithmeticMean(const platform::Table<double>& arVals);
    // The first occurrence of the largest value, its index in `anMaxIndex`. No elements raises 9.
    double Maximum(const platform::Table<double>& arValues, int32_t* anMaxIndex = nullptr);
    double Minimum(const platform::Table<double>& arValues, int32_t* anMinIndex = nullptr);
    double StandardDeviation(const platform::Table<double>& arValues);
    double StandardDeviationPop(const platform::Table<double>& arValues);
    // Divisor n - 1; 0 for fewer than two elements.
    double Variance(const platform::Table<double>& arValues);
    // Divisor n; 0 without elements.
    double VariancePop(const platform::Table<double>& arValues);
    double RMS(const platform::Table<double>& arValues);

    // Adds "Mean", "Variance", "StdDev", "RMS", "Min" or "Max" for every check that fails, so a name can
    // stand more than once.
    void SelfTest_Main(std::vector<std::string>& failedTests);

  private:
    double VarianceWithDivisor(const platform::Table<double>& values, bool population);

    // Made on first use by the self-test; the members never need it.
    std::shared_ptr<CMathUtils> mathUtils_;
};

}  // namespace vxUtilities21

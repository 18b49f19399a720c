#pragma once

// Values between tabulated points and least-squares polynomial fits: linear interpolation in a 1-D table,
// clipped or extrapolated outside it; the 1-D fit by polynomials orthonormal over the data points and its
// evaluation; the 2-D fit of z = f(x, y) over every term x^a y^b with a + b up to the order, and its
// evaluation. An overflow raises 6 "Overflow", a zero divisor 11 "Division by zero", an index outside a
// table 9 "Subscript out of range".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "library/Enumerations.h"
#include "library/Object.h"
#include "platform/Tables.h"

namespace vxUtilities21 {

class CMathUtils;

class CInterpolate : public Object {
  public:
    CInterpolate();
    std::string ClassName() const override { return "CInterpolate"; }

    // Over the table's whole index range. The x values run strictly up or strictly down.
    double OneDLinearInterpolate(EOutOfBoundsBehaviour aeOutOfBoundsBehaviour,
                                 const platform::Table<double>& arXVals,
                                 const platform::Table<double>& arYVals, double arX);
    // y at `arXVal` on the line through the two points. Two points with the same x raise 380 "X values are
    // coincident", unless they are one point and `arXVal` is its x.
    double OneDLinearInterpolateFromPoints(double arX1, double arX2, double arY1, double arY2, double arXVal);
    // Least squares of order `anFitOrder`. `arCoeffs` gets indices 1 to the number of points, element i the
    // coefficient of x^(i - 1) (the elements beyond the order are 0). `arStdDev` takes the residuals'
    // standard deviation with divisor n - 1 whatever the order. `arY` must hold `arX`'s indices. More
    // coefficients than points raise 9, fewer distinct x values than coefficients 11; the outputs change
    // only when the fit succeeds.
    void OneDPolynomialFit(const platform::Table<double>& arX, const platform::Table<double>& arY,
                           int32_t anFitOrder, platform::Table<double>& arCoeffs, double* arStdDev = nullptr);
    // The sum of arCoeffs(i) x^(i - 1) for i = 1 to the upper bound; element 0 is not used.
    double OneDPolynomialInterpolate(double arX, const platform::Table<double>& arCoeffs);
    // The data are read at indices 0 to the upper bound of `arXData`. `arCoeffs` gets indices 0 to the order
    // in both dimensions, element (b, a) the coefficient of x^a y^b (0 where a + b exceeds the order).
    // Fewer points than terms, or points that do not determine every term, raise 11 instead of giving
    // numbers from a singular system. The outputs change only when the fit succeeds.
    void TwoDPolynomialFit(const platform::Table<double>& arXData, const platform::Table<double>& arYData,
                           const platform::Table<double>& arZData, int32_t anFitOrder,
                           platform::Table2<double>& arCoeffs, double* arRMSDeviation = nullptr);
    // The order is the upper bound of the first dimension of `arCoeffs`.
    double TwoDPolynomialInterpolate(double arX, double arY, const platform::Table2<double>& arCoeffs);

    // Holds the ArrayLocate of every table look-up; a client may replace it. Without one, the table
    // interpolation raises 91.
    std::shared_ptr<CMathUtils> moUtils;

    // The x values of the table are searched over the whole table; the two bounds choose only the end
    // segments used outside it. A behaviour other than clip or extrapolate gives 0 outside the table.
    double OneDLinearInterpolateWithBounds(EOutOfBoundsBehaviour aeOutOfBoundsBehaviour,
                                           const platform::Table<double>& arXVals,
                                           const platform::Table<double>& arYVals, double arX,
                                           int32_t anLowerBound, int32_t anUpperBound);

    // Runs "TwoD", "OneDLinearInterpolate" and "OneDFit"; each adds its name when it fails ("OneDFit" once
    // for each of its two fits).
    void SelfTest_Main(std::vector<std::string>& failedTests);

  private:
    double TwoDPolynomialRMSDeviation(const platform::Table<double>& xData,
                                      const platform::Table<double>& yData,
                                      const platform::Table<double>& zData,
                                      const platform::Table2<double>& coefficients);

    bool SelfTest_TwoD();
    bool SelfTest_OneDLinearInterpolate();
    int SelfTest_OneDFitMisses();
};

}  // namespace vxUtilities21

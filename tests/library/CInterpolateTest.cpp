/*
 * Tests CInterpolate's table look-ups and its polynomial fits in one and two variables. Look-ups
 * are compared with hand-worked values; the fits are compared with exact polynomials or with a
 * separate least-squares solver in long double. A fit writes a coefficient table, which the
 * matching interpolate method then evaluates, so the tests also pin down the layout the two share:
 * powers of x from element 1 in one dimension, (y power, x power) from 0 in two. Failing calls
 * have to raise a platform::Error and leave the caller's outputs as they were.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

#include "library/CInterpolate.h"
#include "library/CMathUtils.h"
#include "library/Object.h"

using namespace vxUtilities21;

namespace {

// Builds a table whose first index is the caller's choice, to show that results do not hang on the
// base. Lower bound 1 with four values gives the indices 1 to 4.
platform::Table<double> Values(int lower, std::initializer_list<double> values) {
    platform::Table<double> table(lower, lower + static_cast<int>(values.size()) - 1);
    int i = lower;
    for (double value : values) {
        table(i++) = value;
    }
    return table;
}

// The same for values computed at run time, with indices from 0. An empty vector gives the bounds
// 0 to -1, a table of no elements.
platform::Table<double> Values(const std::vector<double>& values) {
    platform::Table<double> table(0, static_cast<int>(values.size()) - 1);
    for (size_t i = 0; i < values.size(); ++i) {
        table(static_cast<int>(i)) = values[i];
    }
    return table;
}

// Returns the whole error, so a test can check source and description besides the number. If
// nothing is thrown the number is 0, which then fails the comparison with the expected one.
platform::Error ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const platform::Error& error) {
        return error;
    }
    return platform::Error(0, "", "no error raised");
}

// The least-squares solution of the design matrix (one row per point) for the values, by the normal
// equations in long double with Gauss-Jordan elimination: an independent oracle for small, well-posed fits.
std::vector<long double> LeastSquares(const std::vector<std::vector<long double>>& design,
                                      const std::vector<long double>& values) {
    // The design needs at least one row, since its width is read from the first.
    const size_t terms = design.front().size();
    // Each row holds the coefficients of one normal equation, with the right-hand side in the
    // extra last column.
    std::vector<std::vector<long double>> system(terms, std::vector<long double>(terms + 1, 0));
    for (size_t row = 0; row < design.size(); ++row) {
        for (size_t i = 0; i < terms; ++i) {
            for (size_t j = 0; j < terms; ++j) {
                // Summed point by point, this gives the design's transpose times itself, while the
                // last column gathers the transpose times the values.
                system[i][j] += design[row][i] * design[row][j];
            }
            system[i][terms] += design[row][i] * values[row];
        }
    }
    for (size_t k = 0; k < terms; ++k) {
        // The largest remaining entry in column k becomes the pivot. This keeps the factors small,
        // which limits rounding, and avoids dividing by a zero that happens to stand on the
        // diagonal.
        size_t pivot = k;
        for (size_t r = k + 1; r < terms; ++r) {
            if (std::fabs(system[r][k]) > std::fabs(system[pivot][k])) {
                pivot = r;
            }
        }
        std::swap(system[k], system[pivot]);
        // Rows above the pivot are cleared as well as those below, so the matrix ends up diagonal
        // and needs no back substitution.
        for (size_t r = 0; r < terms; ++r) {
            if (r != k) {
                // Taken before the inner loop, which overwrites system[r][k] in its first step.
                const long double factor = system[r][k] / system[k][k];
                // Columns left of k can be skipped, because earlier rounds have already made them
                // zero in the pivot row.
                for (size_t c = k; c <= terms; ++c) {
                    system[r][c] -= factor * system[k][c];
                }
            }
        }
    }
    std::vector<long double> solution(terms);
    for (size_t k = 0; k < terms; ++k) {
        // The diagonal entry is a divisor, so the design's columns must be independent of each
        // other.
        solution[k] = system[k][terms] / system[k][k];
    }
    return solution;
}

// Lays out one row 1, x, x^2 and so on per point; for x = 2 and order 2 it is 1, 2, 4. Element i
// of the result belongs to x^i, whereas the class under test keeps that coefficient at index i +
// 1.
std::vector<long double> PolynomialLeastSquares(const std::vector<double>& x, const std::vector<double>& y,
                                                int order) {
    std::vector<std::vector<long double>> design;
    for (double xi : x) {
        std::vector<long double> row;
        for (int power = 0; power <= order; ++power) {
            row.push_back(std::pow(static_cast<long double>(xi), power));
        }
        design.push_back(row);
    }
    return LeastSquares(design, std::vector<long double>(y.begin(), y.end()));
}

}  // namespace

TEST(CInterpolate, TablesRisingAndFallingInsideAndOutside) {
    CInterpolate interpolate;
    // Both tables share the same y values, so the falling one is a mirrored curve: 2.2 belongs to
    // x = 1 in the first and to x = 3 in the second.
    const platform::Table<double> rising = Values(0, {1, 2, 3});
    const platform::Table<double> falling = Values(0, {3, 2, 1});
    const platform::Table<double> y = Values(0, {2.2, 10.5, 30.5});
    struct Case {
        // A pointer instead of a copy, so that the failure message can tell the two tables apart
        // by address.
        const platform::Table<double>* x;
        EOutOfBoundsBehaviour behaviour;
        double at;
        double expected;
    };
    // Clipping keeps the nearest end value, while extrapolation extends the end segment. Rising at
    // 0 gives 2.2 - 8.3 = -6.1, and falling at 0 extends the segment from 10.5 to 30.5 by 20 to
    // reach 50.5. Falling at 2.5 lies halfway between 2.2 and 10.5, hence 6.35.
    const Case cases[] = {
        {&rising, eInterpClip, 1, 2.2},          {&rising, eInterpClip, 2, 10.5},
        {&rising, eInterpClip, 3, 30.5},         {&rising, eInterpClip, 2.5, 20.5},
        {&rising, eInterpClip, -1, 2.2},         {&rising, eInterpClip, 4, 30.5},
        {&rising, eInterpExtrapolate, 0, -6.1},  {&rising, eInterpExtrapolate, -1, -14.4},
        {&rising, eInterpExtrapolate, 4, 50.5},  {&falling, eInterpClip, 3, 2.2},
        {&falling, eInterpClip, 1, 30.5},        {&falling, eInterpClip, 2.5, 6.35},
        {&falling, eInterpClip, -1, 30.5},       {&falling, eInterpClip, 4, 2.2},
        {&falling, eInterpExtrapolate, 0, 50.5}, {&falling, eInterpExtrapolate, -1, 70.5},
        {&falling, eInterpExtrapolate, 4, -6.1},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(interpolate.OneDLinearInterpolate(c.behaviour, *c.x, y, c.at), c.expected, 1e-12)
            << (c.x == &rising ? "rising " : "falling ") << c.behaviour << " at " << c.at;
    }
    // A tabulated x gives its y to the last bit.
    for (int i = 0; i <= 2; ++i) {
        EXPECT_EQ(interpolate.OneDLinearInterpolate(eInterpClip, rising, y, rising(i)), y(i));
    }
    // A behaviour that is neither of the two named ones gives 0 outside the table. Inside, it
    // makes no difference, as the next check shows.
    EXPECT_EQ(interpolate.OneDLinearInterpolate(static_cast<EOutOfBoundsBehaviour>(2), rising, y, 7), 0);
    EXPECT_NEAR(interpolate.OneDLinearInterpolate(static_cast<EOutOfBoundsBehaviour>(2), rising, y, 1.5),
                6.35, 1e-15);
}

TEST(CInterpolate, NarrowBoundsChooseOnlyTheEndSegments) {
    CInterpolate interpolate;
    const platform::Table<double> x = Values(0, {0, 1, 2, 3, 4});
    const platform::Table<double> y = Values(0, {0, 10, 30, 60, 100});
    // Inside the whole table the bounds play no part.
    EXPECT_EQ(interpolate.OneDLinearInterpolateWithBounds(eInterpClip, x, y, 3.5, 1, 2), 80);
    // Beyond it, the segments at the given bounds are extended, or their end values kept.
    EXPECT_EQ(interpolate.OneDLinearInterpolateWithBounds(eInterpExtrapolate, x, y, 5, 1, 3), 120);
    EXPECT_EQ(interpolate.OneDLinearInterpolateWithBounds(eInterpExtrapolate, x, y, -1, 1, 3), -30);
    // Clipping returns y at the given bound, 60 at index 3, and not the table's last value of 100.
    EXPECT_EQ(interpolate.OneDLinearInterpolateWithBounds(eInterpClip, x, y, 5, 1, 3), 60);
    EXPECT_EQ(interpolate.OneDLinearInterpolateWithBounds(eInterpClip, x, y, -1, 1, 3), 10);
}

TEST(CInterpolate, CoincidentPointsRaise380) {
    CInterpolate interpolate;
    // The arguments are both x values, both y values and then the x wanted. Two identical points
    // are accepted when that x is theirs, as there is only one possible answer.
    EXPECT_EQ(interpolate.OneDLinearInterpolateFromPoints(1, 1, 5, 5, 1), 5);
    EXPECT_EQ(interpolate.OneDLinearInterpolateFromPoints(0, 2, 1, 5, 0.5), 2);
    // Three ways to have no defined slope: one x with two different y values, identical points
    // asked for at another x, and a table whose first two x values are equal when extrapolation
    // needs its first segment.
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { interpolate.OneDLinearInterpolateFromPoints(1, 1, 5, 6, 1); },
             [&] { interpolate.OneDLinearInterpolateFromPoints(1, 1, 5, 5, 2); },
             [&] {
                 interpolate.OneDLinearInterpolate(eInterpExtrapolate, Values(0, {1, 1, 2}),
                                                   Values(0, {0, 1, 2}), 0);
             }}) {
        const platform::Error error = ErrorOf(call);
        EXPECT_EQ(error.number, 380);
        // The source names CMathUtils, although the call was made on CInterpolate: the error
        // passes through unchanged.
        EXPECT_EQ(error.source, "vxUtilities21.CMathUtils.OneDLinearInterpolateFromPoints");
        EXPECT_EQ(error.description, "X values are coincident");
    }
}

TEST(CInterpolate, TableLookUpGoesThroughItsMathUtils) {
    CInterpolate interpolate;
    // A new object already has its helper. The member is public and can be swapped, which the rest
    // of this test makes use of.
    ASSERT_TRUE(interpolate.moUtils);
    const platform::Table<double> y = Values(0, {2.2, 10.5, 30.5});
    // The x wanted lies inside the table, so it is the lower bound of -1 that is rejected.
    EXPECT_EQ(ErrorOf([&] {
                  interpolate.OneDLinearInterpolate(eInterpClip, Values(-1, {1, 2, 3}), y, 2);
              }).number,
              eErrMathUtilInvalidArrayLimts);
    interpolate.moUtils = std::make_shared<CMathUtils>();
    EXPECT_EQ(interpolate.OneDLinearInterpolate(eInterpClip, Values(0, {1, 2, 3}), y, 2), 10.5);
    // With the helper gone, the look-up raises error 91 as a normal platform::Error, which callers
    // can catch.
    interpolate.moUtils.reset();
    EXPECT_EQ(ErrorOf([&] {
                  interpolate.OneDLinearInterpolate(eInterpClip, Values(0, {1, 2, 3}), y, 2);
              }).number,
              91);
}

TEST(CInterpolate, OneDFitMatchesIndependentLeastSquares) {
    CInterpolate interpolate;
    struct Case {
        std::vector<double> x;
        std::vector<double> y;
        int order;
        double tolerance;
    };
    std::vector<Case> cases;
    {
        // A cubic through exact data is recovered.
        Case cubic{{}, {}, 3, 1e-10};
        // Eight points for four coefficients, so the fit is overdetermined but has no residual.
        for (int i = -3; i <= 4; ++i) {
            cubic.x.push_back(i);
            cubic.y.push_back(1 - 2.0 * i + 0.5 * i * i + 0.25 * i * i * i);
        }
        cases.push_back(cubic);
    }
    for (int order : {0, 1, 2, 4}) {
        // Scattered data no polynomial meets.
        Case noisy{{}, {}, order, 1e-9};
        // The sine term scatters the points around a parabola in a repeatable way, so there are
        // residuals at every order tried and the deviation is really tested.
        for (int i = 0; i < 12; ++i) {
            const double x = 0.35 * i - 1.2;
            noisy.x.push_back(x);
            noisy.y.push_back(2 + 3 * x - x * x + 0.3 * std::sin(7.0 * i));
        }
        cases.push_back(noisy);
    }
    cases.push_back({{1, 2, 3, 4}, {0, 5, 15, 80}, 2, 1e-12});

    for (const Case& c : cases) {
        const std::vector<long double> expected = PolynomialLeastSquares(c.x, c.y, c.order);
        platform::Table<double> coefficients;
        // A deviation cannot be negative, so -1 would show that the fit never wrote it.
        double stdDev = -1;
        interpolate.OneDPolynomialFit(Values(c.x), Values(c.y), c.order, coefficients, &stdDev);
        ASSERT_EQ(coefficients.LowerBound(), 1);
        // The table has one element per point, not one per coefficient. With 12 points and order
        // 2, elements 1 to 3 hold the polynomial and 4 to 12 are zero.
        ASSERT_EQ(coefficients.UpperBound(), static_cast<int>(c.x.size())) << "sized to the points";
        // Residuals are taken from the solver's own polynomial, not from the fitted coefficients,
        // so the deviation is checked independently of them.
        long double squares = 0;
        for (size_t i = 0; i < c.x.size(); ++i) {
            long double fitted = 0;
            for (size_t power = 0; power < expected.size(); ++power) {
                fitted += expected[power] * std::pow(static_cast<long double>(c.x[i]), power);
            }
            squares += (fitted - c.y[i]) * (fitted - c.y[i]);
        }
        for (int i = 1; i <= coefficients.UpperBound(); ++i) {
            const double oracle =
                i <= c.order + 1 ? static_cast<double>(expected[static_cast<size_t>(i - 1)]) : 0;
            EXPECT_NEAR(coefficients(i), oracle, c.tolerance) << "order " << c.order << " coefficient " << i;
        }
        // The divisor is n - 1 whatever the order.
        const double oracleDeviation = std::sqrt(static_cast<double>(squares) / (c.x.size() - 1.0));
        EXPECT_NEAR(stdDev, oracleDeviation, 1e-9) << "order " << c.order;
    }
}

TEST(CInterpolate, OneDFitOfTheWorkedExample) {
    CInterpolate interpolate;
    // The input tables may start at 0 or at 1. The coefficients start at 1 in both cases, so
    // element 4 is the unused last one.
    for (int lower : {0, 1}) {
        platform::Table<double> coefficients;
        double stdDev = 0;
        interpolate.OneDPolynomialFit(Values(lower, {1, 2, 3, 4}), Values(lower, {0, 5, 15, 80}), 2,
                                      coefficients, &stdDev);
        EXPECT_NEAR(interpolate.OneDPolynomialInterpolate(2.5, coefficients), 6.25, 1e-12);
        // The third difference of the values is 80 - 45 + 15 - 0 = 50. A parabola cannot follow
        // it, which leaves residuals in the ratio -1, 3, -3, 1 with a sum of squares of 50*50/20 =
        // 125. That is divided by 4 - 1.
        EXPECT_NEAR(stdDev, std::sqrt(125.0 / 3), 1e-12);
        EXPECT_EQ(coefficients(4), 0);
    }
    platform::Table<double> line;
    double stdDev = 1;
    // The points lie exactly on 1 + 2x, so the deviation has to drop from its preset 1 to nearly
    // 0.
    interpolate.OneDPolynomialFit(Values(0, {0, 1, 2, 3, 4}), Values(0, {1, 3, 5, 7, 9}), 1, line, &stdDev);
    EXPECT_NEAR(line(1), 1, 1e-14);
    EXPECT_NEAR(line(2), 2, 1e-14);
    EXPECT_NEAR(stdDev, 0, 1e-14);
}

TEST(CInterpolate, OneDPolynomialIsSummedFromElementOne) {
    CInterpolate interpolate;
    // Element 0 exists here but must be ignored, or the 99 would appear in the sums. The constant
    // is element 1, as in the tables a fit produces.
    platform::Table<double> coefficients = Values(0, {99, 1, -2, 0.5});
    EXPECT_EQ(interpolate.OneDPolynomialInterpolate(0, coefficients), 1);
    // Term by term: 1, then -2*2 = -4, then 0.5*4 = 2.
    EXPECT_EQ(interpolate.OneDPolynomialInterpolate(2, coefficients), 1 - 4 + 2);
    EXPECT_EQ(interpolate.OneDPolynomialInterpolate(-1, coefficients), 1 + 2 + 0.5);
    // The square of 1e200 is too large for a double, which is raised as an overflow.
    EXPECT_EQ(ErrorOf([&] { interpolate.OneDPolynomialInterpolate(1e200, coefficients); }).number, 6);
}

TEST(CInterpolate, OneDFitFailuresLeaveTheOutputs) {
    CInterpolate interpolate;
    // One element with index 0, a shape no successful fit leaves behind, since those start at 1.
    // All the failing calls below share it, so the checks at the end cover every one of them.
    platform::Table<double> coefficients = Values(0, {7});
    double stdDev = 7;
    // More coefficients than points; a y table shorter than x; no points (a norm of 0); one point, whose
    // spread has no divisor.
    EXPECT_EQ(
        ErrorOf([&] {
            interpolate.OneDPolynomialFit(Values(0, {1, 2}), Values(0, {1, 2}), 2, coefficients, &stdDev);
        }).number,
        9);
    EXPECT_EQ(
        ErrorOf([&] {
            interpolate.OneDPolynomialFit(Values(0, {1, 2, 3}), Values(0, {1, 2}), 1, coefficients, &stdDev);
        }).number,
        9);
    EXPECT_EQ(ErrorOf([&] {
                  // Order -1 asks for no coefficients at all, so the check for more coefficients
                  // than points does not step in first.
                  interpolate.OneDPolynomialFit(platform::Table<double>(0, -1),
                                                platform::Table<double>(0, -1), -1, coefficients, &stdDev);
              }).number,
              11);
    EXPECT_EQ(ErrorOf([&] {
                  interpolate.OneDPolynomialFit(Values(0, {4}), Values(0, {5}), 0, coefficients, &stdDev);
              }).number,
              6);
    // Fewer distinct x values than coefficients: a polynomial that vanishes at every point, not rounding
    // noise blown up into coefficients of 1e15.
    for (const auto& [x, order] : {std::pair{Values(0, {1.1, 1.1, 1.1, 2.3, 2.3}), 2},
                                   std::pair{Values(0, {3.7, 3.7, 3.7, 3.7, 3.7}), 1}}) {
        // The loop variables are structured bindings, which C++17 does not let a lambda capture
        // directly, so they are captured under new names.
        const platform::Error error = ErrorOf([&, &x = x, order = order] {
            interpolate.OneDPolynomialFit(x, Values(0, {1, 2, 3, 4, 5}), order, coefficients, &stdDev);
        });
        EXPECT_EQ(error.number, 11) << order;
        EXPECT_EQ(error.source, "vxUtilities21.CInterpolate.OneDPolynomialFit");
    }
    // The upper bound shows that the table was not even resized, not only that its value survived.
    EXPECT_EQ(coefficients.UpperBound(), 0);
    EXPECT_EQ(coefficients(0), 7);
    EXPECT_EQ(stdDev, 7);
}

namespace {

// Points of the surface z = 1 + 2x - 3x^2 + 0.5y + xy - 0.25y^2 on a 5 x 4 grid.
struct Surface {
    platform::Table<double> x{0, 19}, y{0, 19}, z{0, 19};
    static double At(double x, double y) { return 1 + 2 * x - 3 * x * x + 0.5 * y + x * y - 0.25 * y * y; }
    Surface() {
        int i = 0;
        // Five x values from -2 to 2 and four y values from 0 to 1.5, with y changing fastest.
        // Index 9, for instance, is x = 0 and y = 0.5.
        for (int gx = -2; gx <= 2; ++gx) {
            for (int gy = 0; gy <= 3; ++gy) {
                x(i) = gx;
                y(i) = 0.5 * gy;
                z(i) = At(x(i), y(i));
                ++i;
            }
        }
    }
};

}  // namespace

TEST(CInterpolate, TwoDFitRecoversAnExactSurface) {
    CInterpolate interpolate;
    const Surface surface;
    platform::Table2<double> coefficients;
    double rms = -1;
    interpolate.TwoDPolynomialFit(surface.x, surface.y, surface.z, 2, coefficients, &rms);
    ASSERT_EQ(coefficients.LowerBound(1), 0);
    ASSERT_EQ(coefficients.UpperBound(1), 2);
    ASSERT_EQ(coefficients.UpperBound(2), 2);
    // Element (y power, x power).
    const double expected[3][3] = {{1, 2, -3}, {0.5, 1, 0}, {-0.25, 0, 0}};
    for (int b = 0; b <= 2; ++b) {
        for (int a = 0; a <= 2; ++a) {
            EXPECT_NEAR(coefficients(b, a), expected[b][a], 1e-11) << b << ", " << a;
        }
    }
    // Order 2 limits the sum of both powers. Elements above that limit are not fitted but set to
    // 0, so they can be compared exactly.
    EXPECT_EQ(coefficients(1, 2), 0);
    EXPECT_EQ(coefficients(2, 2), 0);
    EXPECT_NEAR(rms, 0, 1e-12);
    // A point off the grid. The arguments are x and then y, the reverse of the order in which the
    // coefficients are indexed.
    EXPECT_NEAR(interpolate.TwoDPolynomialInterpolate(0.3, 1.7, coefficients), Surface::At(0.3, 1.7), 1e-12);

    // A higher order than the surface needs gives 0 for the extra terms.
    interpolate.TwoDPolynomialFit(surface.x, surface.y, surface.z, 3, coefficients, &rms);
    // The four distinct y values are just enough to determine a y^3 term. The table left over from
    // the order 2 fit has to grow for this one.
    EXPECT_NEAR(interpolate.TwoDPolynomialInterpolate(-1.5, 0.25, coefficients), Surface::At(-1.5, 0.25),
                1e-10);
    // This term is fitted, unlike those beyond the order, so it is only close to zero.
    EXPECT_NEAR(coefficients(0, 3), 0, 1e-10);
    EXPECT_NEAR(rms, 0, 1e-10);

    // The plane z = 1 + 2x + 3y.
    platform::Table<double> z(0, 19);
    for (int i = 0; i <= 19; ++i) {
        z(i) = 1 + 2 * surface.x(i) + 3 * surface.y(i);
    }
    interpolate.TwoDPolynomialFit(surface.x, surface.y, z, 1, coefficients, &rms);
    EXPECT_NEAR(coefficients(0, 0), 1, 1e-13);
    // The slope in x is at (0, 1) and that in y at (1, 0). The different values 2 and 3 would
    // reveal a swap.
    EXPECT_NEAR(coefficients(0, 1), 2, 1e-13);
    EXPECT_NEAR(coefficients(1, 0), 3, 1e-13);
    EXPECT_EQ(coefficients(1, 1), 0);
    EXPECT_NEAR(rms, 0, 1e-13);
}

TEST(CInterpolate, TwoDFitMatchesIndependentLeastSquares) {
    CInterpolate interpolate;
    platform::Table<double> x(0, 29), y(0, 29), z(0, 29);
    std::vector<std::vector<long double>> design;
    std::vector<long double> values;
    for (int i = 0; i <= 29; ++i) {
        // Different frequencies keep the points off any common line, and the surface is no
        // polynomial, so residuals remain.
        x(i) = std::cos(1.3 * i) * 2;
        y(i) = std::sin(0.7 * i) + 0.1 * i;
        z(i) = std::exp(0.3 * x(i)) * std::cos(y(i));
        // Term order: y power outer, x power inner.
        design.push_back({1, x(i), x(i) * x(i), y(i), x(i) * y(i), y(i) * y(i)});
        values.push_back(z(i));
    }
    const std::vector<long double> expected = LeastSquares(design, values);
    platform::Table2<double> coefficients;
    double rms = 0;
    interpolate.TwoDPolynomialFit(x, y, z, 2, coefficients, &rms);
    // Lists the (y power, x power) pair for each design column, so that the solver's flat result
    // can be matched with the two-dimensional table. Both orders must be changed together.
    const int powers[6][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {2, 0}};
    long double squares = 0;
    for (int i = 0; i <= 29; ++i) {
        long double fitted = 0;
        for (size_t t = 0; t < 6; ++t) {
            fitted += expected[t] * design[static_cast<size_t>(i)][t];
        }
        squares += (fitted - values[static_cast<size_t>(i)]) * (fitted - values[static_cast<size_t>(i)]);
    }
    for (size_t t = 0; t < 6; ++t) {
        EXPECT_NEAR(coefficients(powers[t][0], powers[t][1]), static_cast<double>(expected[t]), 1e-10) << t;
    }
    // The divisor here is the number of points, 30, whereas the one-dimensional fit divides by one
    // less than that.
    EXPECT_NEAR(rms, std::sqrt(static_cast<double>(squares) / 30), 1e-12);
}

TEST(CInterpolate, TwoDFitTakesDataOfAnyScale) {
    // Order 6 on a 9 x 9 grid: powers up to x^12 make the normal equations span many decades, yet the fit is
    // sound and must not be taken for a singular one.
    CInterpolate interpolate;
    double deviations[2] = {0, 0};
    // The second pass stretches x and y by 1000. With x up to 1300, the sums then hold x^12 of
    // about 2.3e37, so a fixed threshold for a singular system would not suit both passes.
    const double spans[2] = {1, 1000};
    for (int s = 0; s < 2; ++s) {
        platform::Table<double> x(0, 80), y(0, 80), z(0, 80);
        int k = 0;
        for (int i = 0; i <= 8; ++i) {
            for (int j = 0; j <= 8; ++j) {
                x(k) = spans[s] * (0.3 + i / 8.0);
                y(k) = spans[s] * j / 8.0;
                // z depends only on the unstretched position, so both passes describe the same
                // surface and should fit it equally well.
                z(k) = std::cos(x(k) / spans[s]) + std::sin(2 * y(k) / spans[s]);
                ++k;
            }
        }
        platform::Table2<double> coefficients;
        interpolate.TwoDPolynomialFit(x, y, z, 6, coefficients, &deviations[s]);
        // The point lies between grid points; 2*0.41 gives the 0.82 in the expected value.
        EXPECT_NEAR(interpolate.TwoDPolynomialInterpolate(spans[s] * 0.77, spans[s] * 0.41, coefficients),
                    std::cos(0.77) + std::sin(0.82), 1e-5)
            << spans[s];
    }
    EXPECT_LT(deviations[0], 1e-6);
    // The deviation is measured in z, which is not stretched, so it must not change with the scale
    // of x and y.
    EXPECT_NEAR(deviations[1], deviations[0], 1e-8);
}

TEST(CInterpolate, TwoDFitOfOrderZeroGivesTheMean) {
    CInterpolate interpolate;
    const platform::Table<double> x = Values(0, {1, 2, 3, 4});
    const platform::Table<double> z = Values(0, {2, 4, 4, 6});
    platform::Table2<double> coefficients;
    double rms = 0;
    // Using x for y as well puts all points on one line. That does no harm at order 0, where the
    // constant is the only term.
    interpolate.TwoDPolynomialFit(x, x, z, 0, coefficients, &rms);
    ASSERT_EQ(coefficients.UpperBound(1), 0);
    ASSERT_EQ(coefficients.UpperBound(2), 0);
    EXPECT_EQ(coefficients(0, 0), 4);
    // The residuals are -2, 0, 0 and 2, so the mean square is 8/4 = 2. Dividing by one point less
    // would give 8/3.
    EXPECT_EQ(rms, std::sqrt(2.0));
    // With no powers of x to form, even 1e300 causes no overflow.
    EXPECT_EQ(interpolate.TwoDPolynomialInterpolate(1e300, -7, coefficients), 4);
}

TEST(CInterpolate, TwoDFitRaisesForPointsThatDoNotDetermineEveryTerm) {
    CInterpolate interpolate;
    const Surface surface;
    platform::Table<double> onDiagonal(0, 19), onSlantedLine(0, 19), constant(0, 19);
    for (int i = 0; i <= 19; ++i) {
        onDiagonal(i) = surface.x(i);
        // Rounding in this product means that y depends on x only almost exactly, yet the fit
        // still has to recognise the dependence.
        onSlantedLine(i) = 0.1 * surface.x(i) + 0.3;
        constant(i) = 0.7;
    }
    struct Case {
        const char* what;
        const platform::Table<double>* x;
        const platform::Table<double>* y;
        int order;
    };
    // Order 2 in two variables has six terms: 1, x, x^2, y, xy and y^2. Five points cannot fix
    // them.
    const platform::Table<double> fivePoints = Values(0, {0, 1, 2, 3, 4});
    // In the other cases there are enough points, but some terms are multiples or sums of others.
    // On y = x the two slopes cannot be told apart, and at a constant x of 0.7 the x term is just
    // 0.7 times the constant one.
    const Case cases[] = {
        {"fewer points than terms", &fivePoints, &fivePoints, 2},
        {"all points on y = x", &surface.x, &onDiagonal, 1},
        {"all points on a slanted line", &surface.x, &onSlantedLine, 2},
        {"all points at one x", &constant, &surface.y, 1},
    };
    for (const Case& c : cases) {
        platform::Table2<double> coefficients(0, 0, 0, 0);
        // Markers for the table and the deviation, set anew for each case, so that a write before
        // the error is noticed.
        coefficients(0, 0) = 9;
        double rms = 9;
        const platform::Error error = ErrorOf(
            [&] { interpolate.TwoDPolynomialFit(*c.x, *c.y, surface.z, c.order, coefficients, &rms); });
        EXPECT_EQ(error.number, 11) << c.what;
        EXPECT_EQ(error.source, "vxUtilities21.CInterpolate.TwoDPolynomialFit") << c.what;
        EXPECT_EQ(coefficients(0, 0), 9) << c.what;
        EXPECT_EQ(rms, 9) << c.what;
    }
    platform::Table2<double> coefficients;
    // The deviation argument is optional and left out here.
    EXPECT_EQ(ErrorOf([&] {
                  interpolate.TwoDPolynomialFit(surface.x, Values(0, {1, 2}), surface.z, 1, coefficients);
              }).number,
              9)
        << "a y table shorter than x";
    // The error for overflow must win over the one for a singular system: squaring 1e200 already
    // exceeds a double while the sums are being formed.
    EXPECT_EQ(ErrorOf([&] {
                  interpolate.TwoDPolynomialFit(Values(0, {1e200, 2e200, 3e200, 4e200}),
                                                Values(0, {1, 2, 3, 4}), Values(0, {1, 2, 3, 4}), 1,
                                                coefficients);
              }).number,
              6)
        << "power sums that overflow";
}

TEST(CInterpolate, SelfTestPassesAndIsCreatableByName) {
    const auto interpolate = CreateObjectAs<CInterpolate>("vxUtilities21.CInterpolate");
    std::vector<std::string> failed;
    // The class's own checks collect the names of what failed in the list instead of throwing, so
    // an empty list means success.
    interpolate->SelfTest_Main(failed);
    EXPECT_TRUE(failed.empty()) << (failed.empty() ? "" : failed.front());
}

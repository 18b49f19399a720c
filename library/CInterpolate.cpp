/*
 * Reads values between tabulated points and fits polynomials by least squares in one or two
 * variables. Table look-ups go from a search for the enclosing segment to a straight line through
 * two points, with clipping or extrapolation when the search finds none. The 1-D fit builds
 * orthonormal polynomials and converts them to power coefficients as it goes; the 2-D fit sums
 * powers, solves the normal equations by elimination and then evaluates its own result to measure
 * the deviation. Both fits work in local tables and hand over coefficients last, in the layout the
 * matching evaluation method reads. Arithmetic passes through checks that turn overflow and zero
 * divisors into errors.
 */
#include "library/CInterpolate.h"

#include <cmath>
#include <utility>

#include "library/CMathUtils.h"
#include "library/FloatingPointChecks.h"

namespace vxUtilities21 {

using detail::Finite;
using detail::Quotient;
using detail::SquareRoot;

namespace {

// Raised for two points that share an x value but do not count as one point.
constexpr int InvalidPropertyValue = 380;
constexpr int ObjectVariableNotSet = 91;

// A pivot (or a new polynomial's norm) at most this fraction of the magnitudes it was computed from is
// rounding noise left by points that do not determine every term: in exact arithmetic it is 0. Such noise
// stays below 1e-15; sound fits up to order 7 keep their pivots above 1e-11.
constexpr double Negligible = 1e-14;

// Shared exit of both fits when the data cannot determine all coefficients. It reports the
// division by zero that solving such a system would amount to, with the failing method named in
// the source text.
[[noreturn]] void RaiseSingular(const char* member) {
    throw platform::Error(platform::ErrorNumber::DivisionByZero,
                          std::string(LibraryTitle) + ".CInterpolate." + member,
                          platform::ErrorDescription(platform::ErrorNumber::DivisionByZero));
}

}  // namespace

// Supplies a working locator from the start, so table look-ups need no set-up by the client.
CInterpolate::CInterpolate() : moUtils(std::make_shared<CMathUtils>()) {}

double CInterpolate::OneDLinearInterpolate(EOutOfBoundsBehaviour aeOutOfBoundsBehaviour,
                                           const platform::Table<double>& arXVals,
                                           const platform::Table<double>& arYVals, double arX) {
    // Passing the table's own bounds makes the first and last segments of the table the ones used
    // outside it.
    return OneDLinearInterpolateWithBounds(aeOutOfBoundsBehaviour, arXVals, arYVals, arX,
                                           arXVals.LowerBound(), arXVals.UpperBound());
}

double CInterpolate::OneDLinearInterpolateFromPoints(double arX1, double arX2, double arY1, double arY2,
                                                     double arXVal) {
    const double dx = Finite(arX2 - arX1);
    const double dy = Finite(arY2 - arY1);
    if (dx != 0.0) {
        // The line is anchored at the first point, so asking for arX1 gives arY1 without rounding.
        // With points (2, 10.5) and (3, 30.5), x = 2.5 gives 10.5 + 20 / 1 * 0.5 = 20.5.
        return Finite(arY1 + Quotient(dy, dx) * Finite(arXVal - arX1));
    }
    // A coincident pair still has a definite answer when both points are the same and the request
    // is for exactly that x. Any other request would need a slope that does not exist.
    if (dy == 0.0 && arXVal == arX1) {
        return arY1;
    }
    throw platform::Error(InvalidPropertyValue,
                          std::string(LibraryTitle) + ".CMathUtils.OneDLinearInterpolateFromPoints",
                          "X values are coincident");
}

void CInterpolate::OneDPolynomialFit(const platform::Table<double>& arX, const platform::Table<double>& arY,
                                     int32_t anFitOrder, platform::Table<double>& arCoeffs,
                                     double* arStdDev) {
    const int lower = arX.LowerBound();
    const int n = arX.UpperBound() - lower + 1;
    // Widened before adding 1, so the largest 32-bit order cannot wrap round and slip past the
    // check against n.
    const int64_t terms = int64_t{anFitOrder} + 1;
    if (terms > n) {
        // More coefficients than points: the coefficient table of n elements cannot take them, and the
        // recurrence would only have produced rounding noise for the extra ones.
        platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
    }
    const int m = static_cast<int>(terms);
    // Orthonormal polynomials over the points by the three-term recurrence; S holds the power-basis
    // coefficients of the previous polynomial, C those of the current one, A the fit's.
    platform::Table<double> S(0, m), C(0, m), A(0, m);
    platform::Table<double> previous(0, n), P(0, n), fitted(0, n);
    platform::Table<double> coefficients(1, n);
    // These two map the 1-based numbering used below to the caller's own lower bound, which is
    // taken from arX for both tables.
    const auto x = [&](int i) { return arX(lower + i - 1); };
    const auto y = [&](int i) { return arY(lower + i - 1); };

    // The first polynomial is the constant 1 / sqrt(n), whose squares sum to 1 over the points.
    // Alpha becomes the mean of x and b the projection of y on the constant. For x = 1, 2, 3, 4
    // and y = 0, 5, 15, 80: norm = 2, P = 0.5, alpha = 2.5, b = 50, and A(1) = 50 * 0.5 = 25, the
    // mean of y.
    double norm = SquareRoot(n);
    double alpha = 0.0;
    double b = 0.0;
    for (int i = 1; i <= n; ++i) {
        P(i) = Quotient(1.0, norm);
        alpha = Finite(alpha + P(i) * P(i) * x(i));
        b = Finite(b + P(i) * y(i));
    }
    C(1) = Quotient(1.0, norm);
    A(1) = Finite(b * C(1));
    for (int i = 1; i <= n; ++i) {
        fitted(i) = Finite(b * P(i));
    }

    double stdDev = 0.0;
    for (int k = 2; k <= m; ++k) {
        // The recurrence needs the norm and alpha of the polynomial before this one, so both are
        // saved before the pass overwrites them. In the first pass beta is sqrt(n), but it
        // multiplies only zeros in previous and S.
        const double beta = norm;
        const double a = alpha;
        double sumOfSquares = 0.0;
        double termSquares = 0.0;
        for (int i = 1; i <= n; ++i) {
            // The next polynomial before scaling: (x - a) times the current one, less beta times
            // the one before. Subtracting these two parts is enough to make it orthogonal to all
            // earlier ones. For x = 1 to 4 the first pass gives -0.75, -0.25, 0.25, 0.75. q must
            // be computed before previous and P shift along.
            const double q = Finite((x(i) - a) * P(i) - beta * previous(i));
            // Sums the squares of the two parts separately, before they cancel, as the yardstick
            // for judging whether the norm below is only rounding noise.
            termSquares = Finite(termSquares + (x(i) - a) * P(i) * (x(i) - a) * P(i) +
                                 beta * previous(i) * beta * previous(i));
            previous(i) = P(i);
            P(i) = q;
            sumOfSquares = Finite(sumOfSquares + q * q);
        }
        norm = SquareRoot(sumOfSquares);
        // Fewer distinct x values than coefficients: the new polynomial vanishes at every point, and what is
        // left is rounding noise that would blow the coefficients up.
        if (!(norm > Negligible * SquareRoot(termSquares))) {
            RaiseSingular("OneDPolynomialFit");
        }
        alpha = 0.0;
        b = 0.0;
        for (int i = 1; i <= n; ++i) {
            // Scaling to norm 1 comes first, because alpha and b are right only for the normalised
            // polynomial.
            P(i) = Quotient(P(i), norm);
            alpha = Finite(alpha + P(i) * P(i) * x(i));
            b = Finite(b + y(i) * P(i));
        }
        // Applies the same recurrence to the power coefficients. Multiplying by x moves C(j - 1)
        // up to place j, so j must run downwards: going upwards would read a C(j - 1) that this
        // pass had already replaced. The constant term has nothing below it to receive.
        for (int j = k; j >= 1; --j) {
            const double t = Finite((j == 1 ? 0.0 : C(j - 1)) - a * C(j) - beta * S(j));
            S(j) = C(j);
            C(j) = Quotient(t, norm);
        }
        double residuals = 0.0;
        for (int i = 1; i <= n; ++i) {
            // Because the polynomials are orthonormal, a higher order only adds b times the new
            // one; the projections found earlier stay valid. For the sample points above, the
            // second pass turns the constant 25 into -37.5 + 25 x, with fitted values -12.5, 12.5,
            // 37.5 and 62.5.
            fitted(i) = Finite(fitted(i) + b * P(i));
            residuals = Finite(residuals + (fitted(i) - y(i)) * (fitted(i) - y(i)));
        }
        for (int i = 1; i <= m; ++i) {
            // C is still 0 above index k, so running to m changes only the terms reached so far.
            A(i) = Finite(A(i) + b * C(i));
            coefficients(i) = A(i);
        }
        // Recomputed in each pass; the value left by the last pass belongs to the full order.
        stdDev = SquareRoot(Quotient(residuals, n - 1.0));
    }
    // Order 0 never enters the loop above, so the mean of y and the spread around it are stored
    // here.
    if (m == 1) {
        coefficients(1) = A(1);
        double spread = 0.0;
        for (int i = 1; i <= n; ++i) {
            spread = Finite(spread + (y(i) - A(1)) * (y(i) - A(1)));
        }
        stdDev = SquareRoot(Quotient(spread, n - 1.0));
    }
    // Comes after the last step that can raise, which is what keeps the caller's outputs intact on
    // failure.
    arCoeffs = std::move(coefficients);
    if (arStdDev != nullptr) {
        *arStdDev = stdDev;
    }
}

double CInterpolate::OneDPolynomialInterpolate(double arX, const platform::Table<double>& arCoeffs) {
    double sum = 0.0;
    for (int i = 1; i <= arCoeffs.UpperBound(); ++i) {
        // At arX = 0 the first power is pow(0, 0) = 1, so the constant term survives. The power is
        // checked before it is multiplied, so an overflowing power raises even where its
        // coefficient is 0.
        sum = Finite(sum + Finite(std::pow(arX, i - 1)) * arCoeffs(i));
    }
    return sum;
}

void CInterpolate::TwoDPolynomialFit(const platform::Table<double>& arXData,
                                     const platform::Table<double>& arYData,
                                     const platform::Table<double>& arZData, int32_t anFitOrder,
                                     platform::Table2<double>& arCoeffs, double* arRMSDeviation) {
    const int K = anFitOrder;
    const int n = arXData.UpperBound() + 1;
    if (K < 0) {
        platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
    }
    // The number of pairs (a, b) with a + b up to K, for example 4 * 5 / 2 = 10 for order 3. The
    // product is formed in 64 bits because it can exceed 32 bits for large orders. Once n has been
    // found large enough, T fits an int and K is small enough for the index arithmetic below.
    const int64_t termCount = (int64_t{K} + 1) * (int64_t{K} + 2) / 2;
    if (n < termCount) {
        RaiseSingular("TwoDPolynomialFit");
    }
    const int T = static_cast<int>(termCount);

    // Power sums, first index the y power + 1, second the x power + 1.
    platform::Table2<double> Sxy(1, 2 * K + 2, 1, 2 * K + 2);
    platform::Table2<double> Szxy(1, K + 1, 1, K + 1);
    platform::Table<double> powers(1, 2 * K + 2);
    double sz = 0.0;
    for (int point = 0; point < n; ++point) {
        sz += arZData(point);
    }
    if (K > 0) {
        for (int point = 0; point < n; ++point) {
            const double x = arXData(point);
            const double y = arYData(point);
            const double z = arZData(point);
            double v = 1.0;
            powers(1) = 1.0;
            // The first row needs only powers of x: powers(j) becomes x^(j - 1), up to x^(2K),
            // since a product of two terms can reach total degree 2K. The sums with z stop at
            // degree K.
            for (int j = 2; j <= 2 * K + 1; ++j) {
                v *= x;
                powers(j) = v;
                if (j <= K + 1) {
                    Szxy(1, j) += v * z;
                }
                Sxy(1, j) += v;
            }
            for (int i = 2; i <= 2 * K + 1; ++i) {
                // Each pass multiplies the stored products by y once more, so powers(j) holds x^(j
                // - 1) y^(i - 1). The shrinking range keeps the total degree at 2K or below;
                // elements beyond that triangle stay 0 and are not used by the equations.
                for (int j = 1; j <= 2 * K + 2 - i; ++j) {
                    powers(j) *= y;
                    Sxy(i, j) += powers(j);
                }
                if (i <= K + 1) {
                    for (int j = 1; j <= K + 2 - i; ++j) {
                        Szxy(i, j) += z * powers(j);
                    }
                }
            }
        }
    }
    // The loops above skip the element for x^0 y^0, so the point count and the plain sum of z go
    // in here. This has to precede the check below, which also covers sz.
    Sxy(1, 1) = n;
    Szxy(1, 1) = sz;
    // An infinity or NaN never turns finite again under sums and products, so one look after the
    // accumulation finds any overflow in it.
    for (int i = 1; i <= 2 * K + 2; ++i) {
        for (int j = 1; j <= 2 * K + 2; ++j) {
            Finite(Sxy(i, j));
        }
    }
    for (int i = 1; i <= K + 1; ++i) {
        for (int j = 1; j <= K + 1; ++j) {
            Finite(Szxy(i, j));
        }
    }

    // Normal equations in term order: the y power b outer, the x power a inner.
    struct Term {
        int b, a;
    };
    std::vector<Term> order;
    // For order 2 this gives 1, x, x^2, y, x y, y^2. The same list later maps each solution back
    // to its coefficient, so matrix and result agree on the order.
    for (int b = 0; b <= K; ++b) {
        for (int a = 0; a <= K - b; ++a) {
            order.push_back({b, a});
        }
    }
    platform::Table2<double> A(1, T, 1, T + 1);
    for (int r = 1; r <= T; ++r) {
        const Term row = order[static_cast<size_t>(r - 1)];
        A(r, T + 1) = Szxy(row.b + 1, row.a + 1);
        for (int c = 1; c <= T; ++c) {
            const Term column = order[static_cast<size_t>(c - 1)];
            // The element is the sum over the points of row term times column term, so the
            // exponents add. For row x y and column y^2 it is the sum of x y^3, held in Sxy(4, 2).
            // The right-hand side sits in column T + 1 and takes part in every row operation.
            A(r, c) = Sxy(row.b + column.b + 1, row.a + column.a + 1);
        }
    }
    // A pivot is measured against the root of the two diagonal elements of its row and column as the
    // normal equations had them, which makes the measure blind to the scale of the data and of each term.
    platform::Table<double> rootOfDiagonal(1, T);
    // Records which original equation each row holds after exchanges. Columns are never exchanged,
    // so checkPivot needs this mapping for the row only.
    std::vector<int> origin(static_cast<size_t>(T) + 1);
    for (int r = 1; r <= T; ++r) {
        rootOfDiagonal(r) = std::sqrt(A(r, r));
        origin[static_cast<size_t>(r)] = r;
    }
    const auto checkPivot = [&](int k) {
        const double scale = rootOfDiagonal(origin[static_cast<size_t>(k)]) * rootOfDiagonal(k);
        // Written as a negated "greater than" so that a NaN, or a pivot and scale that are both 0,
        // also counts as singular. The latter happens when, say, all x values are 0.
        if (!(std::fabs(A(k, k)) > Negligible * scale)) {
            RaiseSingular("TwoDPolynomialFit");
        }
    };

    platform::Table<double> solution(1, T);
    if (K == 0) {
        checkPivot(1);
        solution(1) = Quotient(A(1, 2), A(1, 1));
    } else {
        platform::Table<double> multiplier(1, T);
        for (int k = 1; k <= T - 1; ++k) {
            // Takes the largest element in the column as pivot, which keeps every multiplier at
            // magnitude 1 or below and limits the growth of rounding errors.
            int pivotRow = k;
            for (int r = k + 1; r <= T; ++r) {
                if (std::fabs(A(r, k)) > std::fabs(A(pivotRow, k))) {
                    pivotRow = r;
                }
            }
            if (pivotRow != k) {
                // Columns left of k are no longer read, so exchanging from k onwards is enough.
                for (int c = k; c <= T + 1; ++c) {
                    std::swap(A(k, c), A(pivotRow, c));
                }
                std::swap(origin[static_cast<size_t>(k)], origin[static_cast<size_t>(pivotRow)]);
            }
            checkPivot(k);
            for (int r = k + 1; r <= T; ++r) {
                multiplier(r) = Finite(-A(r, k) / A(k, k));
            }
            // Column k below the pivot is not cleared: it is never read again.
            for (int c = k + 1; c <= T + 1; ++c) {
                for (int r = k + 1; r <= T; ++r) {
                    A(r, c) = Finite(A(k, c) * multiplier(r) + A(r, c));
                }
            }
        }
        // The elimination loop ends at T - 1, so the last pivot has not been tested yet.
        checkPivot(T);
        solution(T) = Quotient(A(T, T + 1), A(T, T));
        // Back substitution from the last unknown up: each row needs the solutions with higher
        // indices, which are already known.
        for (int t = T - 1; t >= 1; --t) {
            double sum = 0.0;
            for (int c = t + 1; c <= T; ++c) {
                sum += A(t, c) * solution(c);
            }
            solution(t) = Quotient(Finite(A(t, T + 1) - sum), A(t, t));
        }
    }

    platform::Table2<double> coefficients(0, K, 0, K);
    for (int t = 1; t <= T; ++t) {
        const Term term = order[static_cast<size_t>(t - 1)];
        // Elements with a + b above K are left at 0.
        coefficients(term.b, term.a) = solution(t);
    }
    // Evaluated on the local coefficients first, because this too can raise and must do so before
    // arCoeffs is replaced.
    const double deviation = TwoDPolynomialRMSDeviation(arXData, arYData, arZData, coefficients);
    arCoeffs = std::move(coefficients);
    if (arRMSDeviation != nullptr) {
        *arRMSDeviation = deviation;
    }
}

double CInterpolate::TwoDPolynomialInterpolate(double arX, double arY,
                                               const platform::Table2<double>& arCoeffs) {
    const int K = arCoeffs.UpperBound(1);
    if (K == 0) {
        return arCoeffs(0, 0);
    }
    // q(a + 1) holds x^a, and then x^a y^b as b rises.
    platform::Table<double> q(1, K + 1);
    q(1) = 1.0;
    double sum = 0.0;
    double v = 1.0;
    for (int a = 1; a <= K; ++a) {
        v *= arX;
        q(a + 1) = v;
        sum += v * arCoeffs(0, a);
    }
    for (int b = 1; b <= K; ++b) {
        // Each pass raises the y power by one and drops the highest x power, keeping a + b within
        // K. With K = 2, x = 2 and y = 3, q starts as 1, 2, 4; the first pass gives y = 3 and x y
        // = 6, the second y^2 = 9.
        for (int j = 1; j <= K + 1 - b; ++j) {
            q(j) *= arY;
            sum += arCoeffs(b, j - 1) * q(j);
        }
    }
    // The constant is left out of both loops and added here. One check is enough, since an
    // infinity or NaN in the sum cannot become finite again.
    return Finite(sum + arCoeffs(0, 0));
}

double CInterpolate::TwoDPolynomialRMSDeviation(const platform::Table<double>& xData,
                                                const platform::Table<double>& yData,
                                                const platform::Table<double>& zData,
                                                const platform::Table2<double>& coefficients) {
    double sum = 0.0;
    for (int i = xData.LowerBound(); i <= xData.UpperBound(); ++i) {
        const double miss = Finite(zData(i) - TwoDPolynomialInterpolate(xData(i), yData(i), coefficients));
        sum = Finite(sum + miss * miss);
    }
    // The divisor is the full number of points, unlike the n - 1 of the 1-D fit. Converting to
    // double first avoids integer overflow for extreme bounds.
    const double count = static_cast<double>(xData.UpperBound()) - xData.LowerBound() + 1;
    return SquareRoot(Quotient(sum, count));
}

double CInterpolate::OneDLinearInterpolateWithBounds(EOutOfBoundsBehaviour aeOutOfBoundsBehaviour,
                                                     const platform::Table<double>& arXVals,
                                                     const platform::Table<double>& arYVals, double arX,
                                                     int32_t anLowerBound, int32_t anUpperBound) {
    if (!moUtils) {
        throw platform::Error(ObjectVariableNotSet, "", "Object variable or With block variable not set");
    }
    int32_t i = 0;
    const bool found = moUtils->ArrayLocate(arXVals, arX, i);
    const int lower = anLowerBound;
    const int upper = anUpperBound;
    // The direction comes from the two bounds alone, so a table that is not strictly ordered would
    // give a misleading answer here.
    const bool up = arXVals(lower) < arXVals(upper);
    if (found) {
        return OneDLinearInterpolateFromPoints(arXVals(i), arXVals(i + 1), arYVals(i), arYVals(i + 1), arX);
    }
    if (aeOutOfBoundsBehaviour == eInterpClip) {
        // Reached only for an x outside the table, so in a falling table being above the last x
        // means being beyond the first one. With x values 3, 2, 1, a request for 4 takes the first
        // y and a request for -1 the last.
        const bool beforeLower = (up && arX < arXVals(lower)) || (!up && arX > arXVals(upper));
        return beforeLower ? arYVals(lower) : arYVals(upper);
    }
    if (aeOutOfBoundsBehaviour == eInterpExtrapolate) {
        if ((up && arX < arXVals(lower)) || (!up && arX > arXVals(lower))) {
            return OneDLinearInterpolateFromPoints(arXVals(lower), arXVals(lower + 1), arYVals(lower),
                                                   arYVals(lower + 1), arX);
        }
        // Anchored at the last point, with the neighbour before it giving the slope. For x = 1, 2,
        // 3 and y = 2.2, 10.5, 30.5, a request for 4 gives 30.5 + 20 * 1 = 50.5.
        return OneDLinearInterpolateFromPoints(arXVals(upper), arXVals(upper - 1), arYVals(upper),
                                               arYVals(upper - 1), arX);
    }
    return 0.0;
}

void CInterpolate::SelfTest_Main(std::vector<std::string>& failedTests) {
    // Turns a platform error inside a test into a plain failure, so the remaining tests still run.
    const auto passes = [](auto&& test) {
        try {
            return test();
        } catch (const platform::Error&) {
            return false;
        }
    };
    if (!passes([this] { return SelfTest_TwoD(); })) {
        failedTests.push_back("TwoD");
    }
    if (!passes([this] { return SelfTest_OneDLinearInterpolate(); })) {
        failedTests.push_back("OneDLinearInterpolate");
    }
    // Starts at the worst case: if the fit raises, the assignment never happens and both fits
    // count as failed.
    int misses = 2;
    try {
        misses = SelfTest_OneDFitMisses();
    } catch (const platform::Error&) {
    }
    for (int miss = 0; miss < misses; ++miss) {
        failedTests.push_back("OneDFit");
    }
}

bool CInterpolate::SelfTest_TwoD() {
    const double pi = 4 * std::atan(1.0);
    // An 11 by 11 grid gives 121 points, indices 0 to 120, far more than the 10 terms of order 3.
    platform::Table<double> x(0, 120), y(0, 120), z(0, 120);
    int i = 0;
    for (int gridX = -5; gridX <= 5; ++gridX) {
        for (int gridY = -5; gridY <= 5; ++gridY) {
            x(i) = gridX;
            y(i) = gridY;
            z(i) = -std::cos(3 * pi * gridX / 10) * std::cos(pi * gridY / 10);
            ++i;
        }
    }
    platform::Table2<double> coefficients;
    TwoDPolynomialFit(x, y, z, 3, coefficients);
    // The stored value is the fit's to the last digit where it was first computed; another order of
    // rounding moves the last bits, so the comparison allows 1e-13.
    return std::fabs(TwoDPolynomialInterpolate(1.1, 2.2, coefficients) - -0.00590613907411203) <= 1e-13;
}

bool CInterpolate::SelfTest_OneDLinearInterpolate() {
    platform::Table<double> up(0, 2), down(0, 2), values(0, 2);
    const double xs[] = {1, 2, 3};
    const double ys[] = {2.2, 10.5, 30.5};
    for (int i = 0; i <= 2; ++i) {
        up(i) = xs[i];
        // The falling table reverses only the x values and shares the y values, so x = 1 belongs
        // to 30.5 there and x = 3 to 2.2.
        down(i) = xs[2 - i];
        values(i) = ys[i];
    }
    // A tolerance of 0 asks for the value to the last bit; -4 for NumbersAreEqual with 4 places.
    struct Case {
        const platform::Table<double>* table;
        EOutOfBoundsBehaviour behaviour;
        double x;
        double expected;
        double tolerance;
    };
    constexpr double FourPlaces = -4;
    const Case cases[] = {
        {&up, eInterpExtrapolate, 1, 2.2, 0},
        {&up, eInterpExtrapolate, 2, 10.5, 0},
        {&up, eInterpExtrapolate, 3, 30.5, 0},
        {&up, eInterpExtrapolate, 2.5, 20.5, 0},
        {&up, eInterpExtrapolate, 0, -6.1, FourPlaces},
        {&up, eInterpExtrapolate, -1, -14.4, 0.0000001},
        {&up, eInterpExtrapolate, 4, 50.5, 0.0000001},
        {&up, eInterpClip, -1, 2.2, 0},
        {&up, eInterpClip, 4, 30.5, 0},
        {&down, eInterpExtrapolate, 1, 30.5, 0},
        {&down, eInterpExtrapolate, 2, 10.5, 0},
        {&down, eInterpExtrapolate, 3, 2.2, 0},
        {&down, eInterpExtrapolate, 2.5, 6.35, FourPlaces},
        {&down, eInterpExtrapolate, 0, 50.5, FourPlaces},
        {&down, eInterpExtrapolate, -1, 70.5, FourPlaces},
        {&down, eInterpExtrapolate, 4, -6.1, FourPlaces},
        {&down, eInterpClip, -1, 30.5, FourPlaces},
        {&down, eInterpClip, 4, 2.2, FourPlaces},
    };
    // Used only for comparing results; the look-ups under test go through moUtils, including one a
    // client has put there.
    CMathUtils mathUtils;
    for (const Case& check : cases) {
        const double result = OneDLinearInterpolate(check.behaviour, *check.table, values, check.x);
        const bool equal =
            check.tolerance < 0
                ? mathUtils.NumbersAreEqual(result, check.expected, static_cast<int32_t>(-check.tolerance))
                : std::fabs(result - check.expected) <= check.tolerance;
        if (!equal) {
            return false;
        }
    }
    return true;
}

int CInterpolate::SelfTest_OneDFitMisses() {
    int misses = 0;
    const double xs[] = {1, 2, 3, 4};
    const double ys[] = {0, 5, 15, 80};
    // The same data at lower bounds 0 and 1 must give the same fit, which tests the mapping from
    // the caller's indices.
    for (int lower : {0, 1}) {
        platform::Table<double> x(lower, lower + 3), y(lower, lower + 3), coefficients;
        for (int i = 0; i < 4; ++i) {
            x(lower + i) = xs[i];
            y(lower + i) = ys[i];
        }
        OneDPolynomialFit(x, y, 2, coefficients);
        // 37.5 - 50 x + 15 x^2 at 2.5. The recurrence's rounding leaves the last bits of the exact 6.25.
        if (std::fabs(OneDPolynomialInterpolate(2.5, coefficients) - 6.25) > 1e-12) {
            ++misses;
        }
    }
    return misses;
}

}  // namespace vxUtilities21

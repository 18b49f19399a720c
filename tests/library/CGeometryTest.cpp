/*
 * Checks CGeometry's vector, angle, matrix and line routines against results that can be worked
 * out by hand. Most routines write to reference arguments, so the tests often fill these with
 * marker values first and then look at whether a call wrote them. Matrices are 1-based
 * platform::Table2 objects that BuildTransformationMatrix fills and TransformPoint then applies to
 * a point. Failing calls are run through a helper that reduces the thrown platform::Error to its
 * number. Exact comparison is used where the arithmetic yields exact doubles, a tolerance
 * elsewhere.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "library/CGeometry.h"
#include "library/Object.h"

using namespace vxUtilities21;

namespace {

// Runs the call and hands back the number of the platform::Error it throws, or 0 if it returns
// normally. An exception of another type is not caught here and fails the test.
int ErrorNumberOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const platform::Error& error) {
        return error.number;
    }
    return 0;
}

struct Vector {
    double x = 0, y = 0, z = 0;
};

}  // namespace

TEST(CGeometry, VectorSumDifferenceAndProducts) {
    CGeometry geometry;
    Vector r;
    geometry.VectorAdd3d(1, 2, 3, 4, 5, 6, r.x, r.y, r.z);
    EXPECT_EQ((std::array{r.x, r.y, r.z}), (std::array{5.0, 7.0, 9.0}));
    geometry.VectorSubtract3d(1, 2, 3, 4, 6, 8, r.x, r.y, r.z);
    EXPECT_EQ((std::array{r.x, r.y, r.z}), (std::array{-3.0, -4.0, -5.0}));
    geometry.VectorCrossProduct3d(1, 0, 0, 0, 1, 0, r.x, r.y, r.z);
    EXPECT_EQ((std::array{r.x, r.y, r.z}), (std::array{0.0, 0.0, 1.0})) << "x cross y is z";
    // By components: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6 and 1*5 - 2*4 = -3.
    geometry.VectorCrossProduct3d(1, 2, 3, 4, 5, 6, r.x, r.y, r.z);
    EXPECT_EQ((std::array{r.x, r.y, r.z}), (std::array{-3.0, 6.0, -3.0}));
    double dot = 0;
    geometry.VectorDotProduct3d(1, 2, 3, 4, -5, 6, dot);
    EXPECT_EQ(dot, 12);
    EXPECT_EQ(geometry.VectorMagnitude3d(2, 3, 6), 7);
    EXPECT_EQ(geometry.VectorMagnitude3d(0, 0, 0), 0);
    // The length is 5, so the parts are 3/5 and 4/5.
    geometry.UnitVector3d(0, 3, 4, r.x, r.y, r.z);
    EXPECT_EQ((std::array{r.x, r.y, r.z}), (std::array{0.0, 0.6, 0.8}));
    // The nines prove that the call writes the zeros itself. A vector of no length gives a zero
    // vector, not a division by zero.
    r = {9, 9, 9};
    geometry.UnitVector3d(0, 0, 0, r.x, r.y, r.z);
    EXPECT_EQ((std::array{r.x, r.y, r.z}), (std::array{0.0, 0.0, 0.0}));
}

TEST(CGeometry, AnglesComeOutInDegreesThroughTheTrigonometryPi) {
    CGeometry geometry;
    // The routine converts with 3.141592654, which exceeds pi by a ratio of about 1.3e-10, so a
    // right angle comes out about 1.2e-8 degrees short of 90. A more exact pi in the library would
    // break these two exact comparisons.
    EXPECT_EQ(geometry.AngleBetweenLines(0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0), 89.99999998824835);
    // The direction of each line counts: opposite lines give 180 degrees, not 0.
    EXPECT_EQ(geometry.AngleBetweenLines(0, 0, 0, 0, 2, 0, 0, 0, 0, 0, -2, 0), 179.9999999764967);
    EXPECT_NEAR(geometry.AngleBetweenLines(0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 2, 0), 63.434948822922, 1e-6);
    // The dot product is -1 + 4 + 4 = 7 and both lengths are 3, hence the cosine 7/9.
    EXPECT_NEAR(geometry.AngleBetweenVectors(-1, 2, 2, 1, 2, 2), std::acos(7.0 / 9) * 180 / M_PI, 1e-6);
    // Identical lines whose cosine rounds past 1 still give 0.
    EXPECT_EQ(geometry.AngleBetweenLines(0, 0, 0, 1.1234567, 1.1234567, 1.1234567, 0, 0, 0, 1.1234567,
                                         1.1234567, 1.1234567),
              0);
    // Here the cosine rounds just below 1: a tiny angle, as the self-test's three places allow.
    EXPECT_NEAR(geometry.AngleBetweenLines(0, 0, 0, 2.1, 1, 1, 0, 0, 0, 2.1, 1, 1), 0, 1e-5);
    EXPECT_EQ(geometry.AngleBetweenLines(1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0), 0) << "a line of no length";
}

TEST(CGeometry, RotationMatrixAndTransformedPoints) {
    CGeometry geometry;
    // Dimensioned differently on purpose, so that the bounds checked below must come from
    // BuildTransformationMatrix.
    platform::Table2<double> matrix(0, 7, 0, 7);
    geometry.BuildTransformationMatrix(0, 0, 0, matrix);
    ASSERT_EQ(matrix.LowerBound(1), 1);
    ASSERT_EQ(matrix.UpperBound(1), 3);
    ASSERT_EQ(matrix.LowerBound(2), 1);
    ASSERT_EQ(matrix.UpperBound(2), 3);
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            EXPECT_EQ(matrix(i, j), i == j ? 1 : 0) << i << ", " << j;
        }
    }
    Vector p;
    geometry.TransformPoint(1.5, -2.5, 3.5, matrix, p.x, p.y, p.z);
    EXPECT_EQ((std::array{p.x, p.y, p.z}), (std::array{1.5, -2.5, 3.5}));

    const double radiansPerDegree = 3.141592654 / 180;
    struct Case {
        double angles[3];
        double point[3];
        double expected[3];
    };
    // Angles are in degrees about x, y and z, and the turns are applied in that order. For 30, 30,
    // 0 the x turn takes (100, 200, 0) to (100, 173.2, 100); the y turn then gives x = 86.6 + 50
    // and z = -50 + 86.6. The case with 45 about y and z fixes the order of those two: z first
    // would give (50, 70.7, -50).
    const Case cases[] = {
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},  // z turns x towards y
        {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},  // x turns y towards z
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},  // y turns z towards x
        {{0, 90, 0}, {100, 0, 0}, {0, 0, -100}},
        {{30, 30, 0}, {100, 200, 0}, {136.6025, 173.2051, 36.6025}},
        {{0, 45, 45}, {100, 0, 0}, {50, 50, -70.7107}},
        {{0, 1, 0}, {100, 0, 0}, {100 * std::cos(radiansPerDegree), 0, -100 * std::sin(radiansPerDegree)}},
    };
    for (const Case& c : cases) {
        // The same matrix is reused, so each build has to replace all that the previous case left
        // in it.
        geometry.BuildTransformationMatrix(c.angles[0], c.angles[1], c.angles[2], matrix);
        geometry.TransformPoint(c.point[0], c.point[1], c.point[2], matrix, p.x, p.y, p.z);
        EXPECT_NEAR(p.x, c.expected[0], 1e-4) << c.angles[0] << " " << c.angles[1] << " " << c.angles[2];
        EXPECT_NEAR(p.y, c.expected[1], 1e-4) << c.angles[0] << " " << c.angles[1] << " " << c.angles[2];
        EXPECT_NEAR(p.z, c.expected[2], 1e-4) << c.angles[0] << " " << c.angles[1] << " " << c.angles[2];
    }

    // The third row is missing, so the transform fails with a subscript error. The point must then
    // keep its old value in full, not just in the coordinates not yet computed.
    platform::Table2<double> small(1, 2, 1, 3);
    p = {4, 5, 6};
    EXPECT_EQ(ErrorNumberOf([&] { geometry.TransformPoint(1, 2, 3, small, p.x, p.y, p.z); }), 9);
    EXPECT_EQ((std::array{p.x, p.y, p.z}), (std::array{4.0, 5.0, 6.0}));
}

TEST(CGeometry, MatrixProductTakesItsShapeFromTheFactors) {
    CGeometry geometry;
    // A 2 x 3 table times a 3 x 2 table gives 2 x 2. The first element is 1*1 + 2*3 + 3*5 = 22.
    platform::Table2<double> a(1, 2, 1, 3);
    platform::Table2<double> b(1, 3, 1, 2);
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 2; ++j) {
            // One pair of loops fills both tables, so the indices of a are swapped: i runs over
            // its three columns.
            a(j, i) = 3 * (j - 1) + i;  // rows (1, 2, 3), (4, 5, 6)
            b(i, j) = 2 * (i - 1) + j;  // rows (1, 2), (3, 4), (5, 6)
        }
    }
    platform::Table2<double> product(0, 9, 0, 9);
    geometry.MatrixMultiply(a, b, product);
    ASSERT_EQ(product.LowerBound(1), 1);
    ASSERT_EQ(product.UpperBound(1), 2);
    ASSERT_EQ(product.LowerBound(2), 1);
    ASSERT_EQ(product.UpperBound(2), 2);
    EXPECT_EQ(product(1, 1), 22);
    EXPECT_EQ(product(1, 2), 28);
    EXPECT_EQ(product(2, 1), 49);
    EXPECT_EQ(product(2, 2), 64);

    // The result may be one of the factors.
    platform::Table2<double> square(1, 2, 1, 2);
    square(1, 1) = 1, square(1, 2) = 2, square(2, 1) = 3, square(2, 2) = 4;
    // Writing straight into the result would spoil the factors: with 7 already stored in (1, 1),
    // element (1, 2) would become 7*2 + 2*4 = 22 instead of 10.
    geometry.MatrixMultiply(square, square, square);
    EXPECT_EQ(square(1, 1), 7);
    EXPECT_EQ(square(1, 2), 10);
    EXPECT_EQ(square(2, 1), 15);
    EXPECT_EQ(square(2, 2), 22);

    // The factor a has three columns but only two rows, so it cannot be multiplied by itself. The
    // result table must keep its old content after the error.
    platform::Table2<double> kept(1, 1, 1, 1);
    kept(1, 1) = 5;
    EXPECT_EQ(ErrorNumberOf([&] { geometry.MatrixMultiply(a, a, kept); }), 9) << "B has too few rows";
    EXPECT_EQ(kept(1, 1), 5);
}

TEST(CGeometry, PerpendicularFootAndLineDistance) {
    CGeometry geometry;
    Vector foot;
    geometry.IntersectNormalPointToLine(0, 0, 0, 10, 0, 0, 3, 4, 0, foot.x, foot.y, foot.z);
    EXPECT_EQ((std::array{foot.x, foot.y, foot.z}), (std::array{3.0, 0.0, 0.0}));
    // The negative t puts the foot before the first point, so the two points define an endless
    // line, not a segment.
    geometry.IntersectNormalPointToLine(1, 1, 1, 3, 0, 4, 1, 2, 1, foot.x, foot.y, foot.z);
    // t = (0, 1, 0).(2, -1, 3) / 14 = -1/14.
    EXPECT_NEAR(foot.x, 1 - 2.0 / 14, 1e-15);
    EXPECT_NEAR(foot.y, 1 + 1.0 / 14, 1e-15);
    EXPECT_NEAR(foot.z, 1 - 3.0 / 14, 1e-15);

    // A point far from a short line: the law of cosines would lose every digit here.
    geometry.IntersectNormalPointToLine(0, 0, 0, 1e-4, 0, 0, 5e-5, 1e6, 0, foot.x, foot.y, foot.z);
    // The squared lengths are about 1e12 and 1e-8, twenty decades apart, while a double holds
    // about sixteen digits.
    EXPECT_NEAR(foot.x, 5e-5, 1e-18);
    EXPECT_EQ(foot.y, 0);

    foot = {7, 8, 9};
    // Two equal points give no direction and a squared length of 0 to divide by. The error must
    // come before the foot is written.
    EXPECT_EQ(ErrorNumberOf([&] {
                  geometry.IntersectNormalPointToLine(2, 2, 2, 2, 2, 2, 0, 0, 0, foot.x, foot.y, foot.z);
              }),
              6);
    EXPECT_EQ((std::array{foot.x, foot.y, foot.z}), (std::array{7.0, 8.0, 9.0}));

    // The offset (0, 1, 0) has squared length 1, of which 1/14 lies along the line, leaving 13/14.
    EXPECT_NEAR(geometry.LineDistanceToPoint(1, 1, 1, 3, 0, 4, 1, 2, 1), std::sqrt(13.0 / 14), 1e-15);
    EXPECT_EQ(geometry.LineDistanceToPoint(0, 0, 0, 10, 0, 0, 3, 4, 0), 4);
    // Unlike the foot, the distance to a line of no length raises nothing and is 0, although the
    // point is 9 away from it.
    EXPECT_EQ(geometry.LineDistanceToPoint(1, 1, 1, 1, 1, 1, 5, -3, 8), 0);
}

TEST(CGeometry, OverflowRaisesTheRuntimeError) {
    CGeometry geometry;
    double dot = 3;
    // The product 1e400 is beyond the range of a double, about 1.8e308. It is reported as error 6,
    // not returned as infinity.
    EXPECT_EQ(ErrorNumberOf([&] { geometry.VectorDotProduct3d(1e200, 0, 0, 1e200, 0, 0, dot); }), 6);
    EXPECT_EQ(dot, 3);
    // The length itself would fit in a double, but its square does not, and that is enough to
    // raise the error.
    EXPECT_EQ(ErrorNumberOf([&] { geometry.VectorMagnitude3d(1e200, 0, 0); }), 6);
}

TEST(CGeometry, SelfTestPassesAndIsCreatableByName) {
    const auto geometry = CreateObjectAs<CGeometry>("CGeometry");
    std::vector<std::string> failed;
    geometry->SelfTest_Main(failed);
    // The first failure is printed only if there is one, because front() on an empty vector is
    // undefined.
    EXPECT_TRUE(failed.empty()) << (failed.empty() ? "" : failed.front());
}

/*
 * Checks inverse functions, unit conversions and polar coordinates against a pi of 15 digits
 * instead of the full-precision one. Many comparisons are exact, so the expected values are built
 * from the same shortened constants. The later tests cover the limits of the number range:
 * arguments beyond 1, quotients too large for a double, and values that are not finite, which
 * raise an error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "library/CTrigonometry.h"
#include "library/Object.h"

using namespace vxUtilities21;

namespace {

// Exactly half of ClassPi below. The two must stay in step with the value the class works with,
// since the tests compare them with EXPECT_EQ.
constexpr double ClassHalfPi = 1.570796326794895;
constexpr double ClassPi = 3.14159265358979;

// Returns 0 if nothing was raised, so a missing error shows up as 0 against the expected number.
int ErrorNumberOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const platform::Error& error) {
        return error.number;
    }
    return 0;
}

}  // namespace

TEST(CTrigonometry, UsesItsOwnPiEverywhere) {
    CTrigonometry trigonometry;
    EXPECT_EQ(trigonometry.ArcSin(1), ClassHalfPi);
    EXPECT_EQ(trigonometry.ArcCos(0), ClassHalfPi);
    EXPECT_NE(trigonometry.ArcCos(0), std::acos(0.0)) << "not the full-precision half pi";
    EXPECT_EQ(trigonometry.ArcCos(-1), ClassPi);
    EXPECT_EQ(trigonometry.Pi(), platform::Variant(ClassPi));
    EXPECT_EQ(trigonometry.Pi().kind(), platform::Variant::Kind::Double);
    // Exact only because the division uses the same pi as the argument; the full-precision pi
    // would not be sure to give 180.
    EXPECT_EQ(trigonometry.Degrees(ClassPi), 180);
    EXPECT_EQ(trigonometry.Radians(180), ClassPi);
    EXPECT_NEAR(trigonometry.Radians(trigonometry.Degrees(0.7)), 0.7, 1e-15);
}

TEST(CTrigonometry, InverseFunctionsTakeValuesBeyondOneAsTheLimits) {
    CTrigonometry trigonometry;
    EXPECT_EQ(trigonometry.ArcSin(2), ClassHalfPi);
    EXPECT_EQ(trigonometry.ArcSin(-1), -ClassHalfPi);
    EXPECT_EQ(trigonometry.ArcCos(-3), ClassPi);
    EXPECT_EQ(trigonometry.ArcCos(1.5), 0);
    EXPECT_EQ(trigonometry.ArcSin(0), 0);
    EXPECT_NEAR(trigonometry.ArcSin(0.5), 0.523598775598299, 1e-15);
    EXPECT_NEAR(trigonometry.ArcCos(0.5), 1.047197551196597, 1e-14);
    // Near -1 the arcsine is so steep that a tiny rounding difference in the argument grows in the
    // result, hence the wider tolerance.
    EXPECT_NEAR(trigonometry.ArcSin(-0.9999999), std::asin(-0.9999999), 1e-12);
}

// The argument order is the reverse of std::atan2, which takes y first. Swapping the two would
// still pass for (1, 1) and (0, 0) but not for the other rows.
TEST(CTrigonometry, ArcTan2TakesXFirstAndCoversEveryQuadrant) {
    CTrigonometry trigonometry;
    struct Case {
        double x, y, expected;
    };
    // For negative x a half turn is added when y is zero or above and taken off when y is below:
    // (-1, 1) gives -0.785 + 3.142 = 2.356. The negative x axis itself therefore gives +pi, and
    // the origin gives 0.
    const Case cases[] = {
        {0, 0, 0},
        {0, 5, ClassHalfPi},
        {0, -5, -ClassHalfPi},
        {1, 1, std::atan(1.0)},
        {-1, 1, std::atan(-1.0) + ClassPi},
        {-1, 0, ClassPi},
        {-1, -1, std::atan(1.0) - ClassPi},
        {1, -1, -std::atan(1.0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trigonometry.ArcTan2(c.x, c.y), c.expected) << c.x << ", " << c.y;
    }
    EXPECT_NEAR(trigonometry.ArcTan2(-1, 1), 2.35619449019234, 1e-14);
    EXPECT_NEAR(trigonometry.ArcTan2(-1, -1), -2.35619449019234, 1e-14);
}

TEST(CTrigonometry, ArcTan2OfAnOverflowingQuotientGivesTheQuarterTurn) {
    CTrigonometry trigonometry;
    // y / x would be 1e600, beyond a double. The angle then depends on the sign of y alone, as the
    // rows with negative x show.
    EXPECT_EQ(trigonometry.ArcTan2(1e-300, 1e300), ClassHalfPi);
    EXPECT_EQ(trigonometry.ArcTan2(1e-300, -1e300), -ClassHalfPi);
    EXPECT_EQ(trigonometry.ArcTan2(-1e-300, 1e300), ClassHalfPi);
    EXPECT_EQ(trigonometry.ArcTan2(-1e-300, -1e300), -ClassHalfPi);
}

TEST(CTrigonometry, PolarConversionsRoundTripInAllFourQuadrants) {
    CTrigonometry trigonometry;
    // One point in each quadrant and two on the axes, where the angle comes from a special case.
    const double points[][2] = {{3, 4}, {-3, 4}, {-3, -4}, {3, -4}, {0, 2}, {-2, 0}};
    for (const auto& point : points) {
        double angle = 0, radius = 0, x = 0, y = 0;
        trigonometry.XYToPolar(point[0], point[1], angle, radius);
        EXPECT_NEAR(radius, std::hypot(point[0], point[1]), 1e-15);
        // The range is open at -pi and closed at pi; the point (-2, 0) lies on the closed end.
        EXPECT_GT(angle, -ClassPi);
        EXPECT_LE(angle, ClassPi);
        trigonometry.PolarToXY(angle, radius, x, y);
        EXPECT_NEAR(x, point[0], 1e-12) << point[0] << ", " << point[1];
        EXPECT_NEAR(y, point[1], 1e-12) << point[0] << ", " << point[1];
    }
    double angle = 0, radius = 0;
    trigonometry.XYToPolar(-3, 4, angle, radius);
    EXPECT_EQ(radius, 5);
    // Second quadrant: atan(-4/3) = -0.927, plus pi gives 2.214.
    EXPECT_NEAR(angle, 2.21429743558818, 1e-14);
}

TEST(CTrigonometry, ValuesThatAreNotFiniteRaiseOverflowAndKeepTheOutputs) {
    CTrigonometry trigonometry;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(ErrorNumberOf([&] { trigonometry.ArcSin(nan); }), 6);
    EXPECT_EQ(ErrorNumberOf([&] { trigonometry.ArcCos(inf); }), 6);
    EXPECT_EQ(ErrorNumberOf([&] { trigonometry.ArcTan2(nan, 1); }), 6);
    // 1e307 degrees per radian factor 57.3 makes about 5.7e308, above the largest double.
    EXPECT_EQ(ErrorNumberOf([&] { trigonometry.Degrees(1e307); }), 6);
    // Start values that must survive: results may be stored only once both are known to be finite.
    double x = 7, y = 8;
    EXPECT_EQ(ErrorNumberOf([&] { trigonometry.PolarToXY(0, inf, x, y); }), 6);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    double angle = 7, radius = 8;
    // Both inputs are finite, but their squares would be 1e400.
    EXPECT_EQ(ErrorNumberOf([&] { trigonometry.XYToPolar(1e200, 1e200, angle, radius); }), 6);
    EXPECT_EQ(angle, 7);
    EXPECT_EQ(radius, 8);
}

TEST(CTrigonometry, SelfTestPassesAndIsCreatableByName) {
    const auto trigonometry = CreateObjectAs<CTrigonometry>("vxUtilities21.CTrigonometry");
    std::vector<std::string> failed;
    trigonometry->SelfTest_Main(failed);
    EXPECT_TRUE(failed.empty());
}

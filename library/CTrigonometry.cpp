/*
 * Derives arc sine and arc cosine from the arc tangent, and converts between degrees and radians
 * and between polar and rectangular coordinates. ArcSin and ArcCos share TangentOfSine, and
 * XYToPolar takes its angle from ArcTan2. Arguments and results pass through Finite where an
 * infinity or NaN could slip through. The calculations keep no state; mathUtils_ serves the
 * self-test alone.
 */
#include "library/CTrigonometry.h"

#include <cmath>

#include "library/CMathUtils.h"
#include "library/FloatingPointChecks.h"

namespace vxUtilities21 {

using detail::Finite;
using detail::Quotient;
using detail::SquareRoot;

namespace {

double Sign(double value) {
    return value > 0.0 ? 1.0 : (value < 0.0 ? -1.0 : 0.0);
}

// v / sqrt(1 - v v) for |v| < 1; the divisor is never 0 there.
double TangentOfSine(double value) {
    // A sine v has the cosine sqrt(1 - v v), so this is its tangent: 0.5 / 0.8660 = 0.5774, whose
    // arc tangent is 0.5236.
    return Quotient(value, SquareRoot(Finite(1.0 - value * value)));
}

}  // namespace

double CTrigonometry::ArcCos(double arValue) {
    // Checked first, because the clamp below would otherwise accept an infinity as 1 or -1.
    Finite(arValue);
    if (std::fabs(arValue) >= 1.0) {
        return HalfPi - Sign(arValue) * HalfPi;
    }
    return HalfPi - std::atan(TangentOfSine(arValue));
}

double CTrigonometry::ArcSin(double arValue) {
    Finite(arValue);
    if (std::fabs(arValue) >= 1.0) {
        return Sign(arValue) * HalfPi;
    }
    return std::atan(TangentOfSine(arValue));
}

double CTrigonometry::ArcTan2(double arX, double arY) {
    Finite(arX);
    Finite(arY);
    // Handled before the division; Sign gives 0 for a zero arY, so the origin has angle 0.
    if (arX == 0.0) {
        return Sign(arY) * HalfPi;
    }
    // A quotient too large for a double points straight up or down: the arc tangent's limit, not an error.
    const double quotient = arY / arX;
    const double angle = std::isinf(quotient) ? Sign(quotient) * HalfPi : std::atan(quotient);
    if (arX > 0.0) {
        return angle;
    }
    // The arc tangent covers just the right half-plane, so points on the left are turned by pi.
    // For (-1, 1) the quotient -1 gives -pi/4, and adding pi gives 3 pi/4; (-1, -1) gives pi/4 -
    // pi = -3 pi/4.
    return arY >= 0.0 ? angle + ClassPi : angle - ClassPi;
}

double CTrigonometry::Degrees(double arRadians) {
    return Finite(180.0 / ClassPi * arRadians);
}

platform::Variant CTrigonometry::Pi() {
    return platform::Variant(ClassPi);
}

void CTrigonometry::PolarToXY(double arRadians, double arRradius, double& arX, double& arY) {
    // Both results are computed before either output is assigned, so an error leaves both
    // unchanged.
    const double x = Finite(std::cos(Finite(arRadians)) * arRradius);
    const double y = Finite(arRradius * std::sin(arRadians));
    arX = x;
    arY = y;
}

double CTrigonometry::Radians(double arDegrees) {
    return Finite(ClassPi / 180.0 * arDegrees);
}

void CTrigonometry::XYToPolar(double arX, double arY, double& arRadians, double& arRadius) {
    const double angle = ArcTan2(arX, arY);
    // The squares must fit a double too: an arX of 1e200 raises 6.
    const double radius = SquareRoot(Finite(arX * arX + arY * arY));
    arRadians = angle;
    arRadius = radius;
}

void CTrigonometry::SelfTest_Main(std::vector<std::string>& failedTests) {
    struct Case {
        double argument;
        double expected;
    };
    static constexpr Case cases[] = {
        {-0.5, -0.523598775598299}, {0, 0}, {0.5, 0.523598775598299}, {1, 1.5707963267949}};
    if (!mathUtils_) {
        mathUtils_ = std::make_shared<CMathUtils>();
    }
    CTrigonometry trigonometry;
    for (const Case& check : cases) {
        bool passed = false;
        try {
            passed = mathUtils_->NumbersAreEqual(trigonometry.ArcSin(check.argument), check.expected, 13);
        } catch (const platform::Error&) {
        }
        if (!passed) {
            failedTests.push_back("ArcSin");
        }
    }
}

}  // namespace vxUtilities21

#pragma once

// Inverse trigonometric functions built on the plain arc tangent and the square root, degrees and radians,
// and polar coordinates. Every member uses the class's own pi, 3.14159265358979 (15 significant digits), so
// ArcCos(0) is 1.570796326794895 and not the full-precision half pi. Angles are radians unless a name says
// degrees. A value that is not finite raises 6 "Overflow"; outputs then keep their earlier values.

#include <memory>
#include <string>
#include <vector>

#include "library/Object.h"
#include "platform/Variant.h"

namespace vxUtilities21 {

class CMathUtils;

class CTrigonometry : public Object {
  public:
    static constexpr double ClassPi = 3.14159265358979;
    static constexpr double HalfPi = ClassPi / 2;

    std::string ClassName() const override { return "CTrigonometry"; }

    // 0 to pi; values beyond +-1 count as +-1.
    double ArcCos(double arValue);
    // -pi/2 to pi/2; values beyond +-1 count as +-1.
    double ArcSin(double arValue);
    // The angle of the point (x, y), x first: greater than -pi and up to pi; (0, 0) gives 0.
    double ArcTan2(double arX, double arY);
    double Degrees(double arRadians);
    // The class's pi as a tagged 64-bit float.
    platform::Variant Pi();
    void PolarToXY(double arRadians, double arRradius, double& arX, double& arY);
    double Radians(double arDegrees);
    void XYToPolar(double arX, double arY, double& arRadians, double& arRadius);

    // Adds "ArcSin" once for each of the four arc-sine checks that fails.
    void SelfTest_Main(std::vector<std::string>& failedTests);

  private:
    // Made on first use by the self-test; the members never need it.
    std::shared_ptr<CMathUtils> mathUtils_;
};

}  // namespace vxUtilities21

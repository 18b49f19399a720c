#pragma once

// Three-dimensional vectors and rotations: sum, difference, dot and cross product, length and unit vector,
// angles in degrees between lines and vectors, the rotation matrix of three angles, matrix product, the
// rotated point, the foot of the perpendicular from a point to a line and the point's distance from it.
// A point or vector is three separate numbers; results come back in the reference arguments. Matrices are
// 2-D tables indexed from 1, row first. An overflow raises 6 "Overflow", a matrix too small for the elements
// read raises 9; outputs then keep their earlier values.

#include <string>
#include <vector>

#include "library/Object.h"
#include "platform/Tables.h"

namespace vxUtilities21 {

class CGeometry : public Object {
  public:
    // Radians per degree for the class's own conversions: 3.141592654 / 180, pi to ten digits. Angles also
    // pass through CTrigonometry's pi, so a right angle comes out as 89.99999998824835.
    static constexpr double RadiansPerDegree = 0.017453292522222223;

    std::string ClassName() const override { return "CGeometry"; }

    // 0 when either line has no length.
    double AngleBetweenLines(double arLine1Point1X, double arLine1Point1Y, double arLine1Point1Z,
                             double arLine1Point2X, double arLine1Point2Y, double arLine1Point2Z,
                             double arLine2Point1X, double arLine2Point1Y, double arLine2Point1Z,
                             double arLine2Point2X, double arLine2Point2Y, double arLine2Point2Z);
    double AngleBetweenVectors(double arVector1X, double arVector1Y, double arVector1Z, double arVector2X,
                               double arVector2Y, double arVector2Z);
    // Rz(z) Ry(y) Rx(x) of right-handed rotations by angles in degrees, rows and columns 1 to 3.
    void BuildTransformationMatrix(double arDegX, double arDegY, double arDegZ,
                                   platform::Table2<double>& aaRotMatrix);
    // The foot of the perpendicular from the point to the line through its two points. Two equal line
    // points raise 6 (no direction to project on).
    void IntersectNormalPointToLine(double arLine1X, double arLine1Y, double arLine1Z, double arLine2X,
                                    double arLine2Y, double arLine2Z, double arPointX, double arPointY,
                                    double arPointZ, double& arInterX, double& arInterY, double& arInterZ);
    // 0 when the two line points coincide.
    double LineDistanceToPoint(double arLine1X, double arLine1Y, double arLine1Z, double arLine2X,
                               double arLine2Y, double arLine2Z, double arPointX, double arPointY,
                               double arPointZ);
    // Rows 1 to A's upper row bound, columns 1 to B's upper column bound; index 0 is never read.
    void MatrixMultiply(const platform::Table2<double>& aaMatrixA, const platform::Table2<double>& aaMatrixB,
                        platform::Table2<double>& aaMatrixResult);
    void TransformPoint(double arOriginalPointX, double arOriginalPointY, double arOriginalPointZ,
                        const platform::Table2<double>& aaRotMatrix, double& arNewPointX, double& arNewPointY,
                        double& arNewPointZ);
    // (0, 0, 0) for the zero vector.
    void UnitVector3d(double arVectorX, double arVectorY, double arVectorZ, double& arUnitX, double& arUnitY,
                      double& arUnitZ);
    void VectorAdd3d(double arVector1X, double arVector1Y, double arVector1Z, double arVector2X,
                     double arVector2Y, double arVector2Z, double& arResultX, double& arResultY,
                     double& arResultZ);
    void VectorCrossProduct3d(double arVector1X, double arVector1Y, double arVector1Z, double arVector2X,
                              double arVector2Y, double arVector2Z, double& arResultX, double& arResultY,
                              double& arResultZ);
    void VectorDotProduct3d(double arVector1X, double arVector1Y, double arVector1Z, double arVector2X,
                            double arVector2Y, double arVector2Z, double& arResult);
    double VectorMagnitude3d(double arVectorX, double arVectorY, double arVectorZ);
    void VectorSubtract3d(double arVector1X, double arVector1Y, double arVector1Z, double arVector2X,
                          double arVector2Y, double arVector2Z, double& arResultX, double& arResultY,
                          double& arResultZ);

    // Adds "SelfTest_LineDistanceToPoint", "SelfTest_MatrixMultiplication", "SelfTest_TransformPoint" and
    // "SelfTest_AngleBetweenLines", each once at most.
    void SelfTest_Main(std::vector<std::string>& failedTests);

  private:
    bool SelfTest_LineDistanceToPoint();
    bool SelfTest_MatrixMultiplication();
    bool SelfTest_TransformPoint();
    bool SelfTest_AngleBetweenLines();
};

}  // namespace vxUtilities21

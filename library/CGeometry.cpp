/*
 * Computes with 3-D vectors, lines and rotation matrices, building the larger operations from a
 * few small vector functions. Angles, distances and perpendicular feet first turn their points
 * into differences and then work on dot products, cross products and lengths. Rotation takes two
 * steps: BuildTransformationMatrix fills a 3 by 3 table, and TransformPoint applies it to a point.
 * The class declares no data members, so everything travels through arguments and the matrix is
 * the only thing that must be prepared by an earlier call. The checks by Finite and Quotient come
 * before result arguments are written, which is how a raised error leaves them alone.
 */
#include "library/CGeometry.h"

#include <cmath>

#include "library/CMathUtils.h"
#include "library/CTrigonometry.h"
#include "library/FloatingPointChecks.h"

namespace vxUtilities21 {

using detail::Finite;
using detail::Quotient;

// The cosine is the dot product of the two directions divided by the product of their lengths, so
// the position of the lines does not count. Directions (1, 0, 0) and (1, 2, 0) have dot product 1
// and lengths 1 and 2.236, which gives 0.447 and about 63.43 degrees. Point order does count:
// swapping the ends of one line turns an angle w into 180 - w.
double CGeometry::AngleBetweenLines(double arLine1Point1X, double arLine1Point1Y, double arLine1Point1Z,
                                    double arLine1Point2X, double arLine1Point2Y, double arLine1Point2Z,
                                    double arLine2Point1X, double arLine2Point1Y, double arLine2Point1Z,
                                    double arLine2Point2X, double arLine2Point2Y, double arLine2Point2Z) {
    double d1x = 0, d1y = 0, d1z = 0, d2x = 0, d2y = 0, d2z = 0, dot = 0;
    // Second point minus first, so the direction runs from the line's first point to its second.
    VectorSubtract3d(arLine1Point2X, arLine1Point2Y, arLine1Point2Z, arLine1Point1X, arLine1Point1Y,
                     arLine1Point1Z, d1x, d1y, d1z);
    VectorSubtract3d(arLine2Point2X, arLine2Point2Y, arLine2Point2Z, arLine2Point1X, arLine2Point1Y,
                     arLine2Point1Z, d2x, d2y, d2z);
    VectorDotProduct3d(d1x, d1y, d1z, d2x, d2y, d2z, dot);
    const double lengths = Finite(VectorMagnitude3d(d1x, d1y, d1z) * VectorMagnitude3d(d2x, d2y, d2z));
    // Must come before the division, which would be 0 / 0 for a line without length. A product of
    // lengths that underflows to zero ends here as well.
    if (!(lengths > 0.0)) {
        return 0.0;
    }
    // Rounding can push the cosine just past 1 or -1; ArcCos takes those as 1 and -1.
    CTrigonometry trigonometry;
    // ArcCos gives radians; the division turns them into degrees. The angle carries no sense of
    // rotation, so exchanging the two lines gives the same result.
    return Finite(trigonometry.ArcCos(Quotient(dot, lengths)) / RadiansPerDegree);
}

// Treats both vectors as lines starting at the origin, so a zero vector gives 0 just as a line
// without length does.
double CGeometry::AngleBetweenVectors(double arVector1X, double arVector1Y, double arVector1Z,
                                      double arVector2X, double arVector2Y, double arVector2Z) {
    return AngleBetweenLines(0, 0, 0, arVector1X, arVector1Y, arVector1Z, 0, 0, 0, arVector2X, arVector2Y,
                             arVector2Z);
}

// Writes out the product of the three axis rotations element by element instead of multiplying
// matrices. A column vector to its right is turned about x first, then y, then z, with the axes
// staying fixed. With 90 for z and 0 for the others the first column is about (0, 1, 0), so +x
// goes to +y.
void CGeometry::BuildTransformationMatrix(double arDegX, double arDegY, double arDegZ,
                                          platform::Table2<double>& aaRotMatrix) {
    // The angles are checked before ReDim touches the table, so an angle that is not finite leaves
    // the caller's matrix as it was. The entries below combine only sines and cosines and cannot
    // overflow.
    const double a = Finite(arDegX * RadiansPerDegree);
    const double b = Finite(arDegY * RadiansPerDegree);
    const double c = Finite(arDegZ * RadiansPerDegree);
    const double sx = std::sin(a), cx = std::cos(a);
    const double sy = std::sin(b), cy = std::cos(b);
    const double sz = std::sin(c), cz = std::cos(c);
    aaRotMatrix.ReDim(1, 3, 1, 3);
    aaRotMatrix(1, 1) = cz * cy;
    aaRotMatrix(1, 2) = cz * sy * sx - sz * cx;
    aaRotMatrix(1, 3) = cz * sy * cx + sx * sz;
    aaRotMatrix(2, 1) = cy * sz;
    aaRotMatrix(2, 2) = sx * sy * sz + cz * cx;
    aaRotMatrix(2, 3) = cx * sy * sz - cz * sx;
    // The z angle is absent from the third row because the turn about z comes last and leaves the
    // z coordinate alone.
    aaRotMatrix(3, 1) = -sy;
    aaRotMatrix(3, 2) = cy * sx;
    aaRotMatrix(3, 3) = cy * cx;
}

// For the line (0, 0, 0) to (10, 0, 0) and the point (3, 4, 0), along is 30 and lengthSquared is
// 100, so t is 0.3 and the foot is (3, 0, 0).
void CGeometry::IntersectNormalPointToLine(double arLine1X, double arLine1Y, double arLine1Z, double arLine2X,
                                           double arLine2Y, double arLine2Z, double arPointX, double arPointY,
                                           double arPointZ, double& arInterX, double& arInterY,
                                           double& arInterZ) {
    // Projection of P - A on B - A. The distances of the law of cosines give the same point in exact
    // arithmetic but cancel badly when P lies far from the line compared with the line's length.
    double abx = 0, aby = 0, abz = 0, apx = 0, apy = 0, apz = 0, along = 0, lengthSquared = 0;
    VectorSubtract3d(arLine2X, arLine2Y, arLine2Z, arLine1X, arLine1Y, arLine1Z, abx, aby, abz);
    VectorSubtract3d(arPointX, arPointY, arPointZ, arLine1X, arLine1Y, arLine1Z, apx, apy, apz);
    VectorDotProduct3d(apx, apy, apz, abx, aby, abz, along);
    VectorDotProduct3d(abx, aby, abz, abx, aby, abz, lengthSquared);
    // t is 0 at the first line point and 1 at the second. It is not clamped, so the foot may lie
    // beyond either point. For equal line points lengthSquared is 0, and this is the step that
    // raises.
    const double t = Quotient(along, lengthSquared);
    // All three coordinates are computed before the first is stored; otherwise an overflow in z
    // would leave a new x and y beside an old z.
    const double x = Finite(arLine1X + t * abx);
    const double y = Finite(arLine1Y + t * aby);
    const double z = Finite(arLine1Z + t * abz);
    arInterX = x;
    arInterY = y;
    arInterZ = z;
}

// The cross product of a vector with a unit vector is as long as the vector's part at right angles
// to it, which is the distance to the line. For the line (1, 1, 1) to (3, 0, 4) and the point (1,
// 2, 1), the cross product is (-3, 0, 2) / sqrt(14), so the distance is sqrt(13 / 14), about
// 0.964.
double CGeometry::LineDistanceToPoint(double arLine1X, double arLine1Y, double arLine1Z, double arLine2X,
                                      double arLine2Y, double arLine2Z, double arPointX, double arPointY,
                                      double arPointZ) {
    double dx = 0, dy = 0, dz = 0, ux = 0, uy = 0, uz = 0, wx = 0, wy = 0, wz = 0, cx = 0, cy = 0, cz = 0;
    // The direction runs from the second point to the first. Its sign does not matter, as only the
    // length of the cross product is used.
    VectorSubtract3d(arLine1X, arLine1Y, arLine1Z, arLine2X, arLine2Y, arLine2Z, dx, dy, dz);
    // Coinciding line points give a zero unit vector here, which makes the cross product and the
    // distance 0 without a special case.
    UnitVector3d(dx, dy, dz, ux, uy, uz);
    VectorSubtract3d(arPointX, arPointY, arPointZ, arLine1X, arLine1Y, arLine1Z, wx, wy, wz);
    VectorCrossProduct3d(wx, wy, wz, ux, uy, uz, cx, cy, cz);
    return VectorMagnitude3d(cx, cy, cz);
}

// Element (i, j) is row i of A times column j of B. The summing length comes from A's columns
// alone, so B needs at least as many rows; rows of B beyond that are not read.
void CGeometry::MatrixMultiply(const platform::Table2<double>& aaMatrixA,
                               const platform::Table2<double>& aaMatrixB,
                               platform::Table2<double>& aaMatrixResult) {
    const int rows = aaMatrixA.UpperBound(1);
    const int inner = aaMatrixA.UpperBound(2);
    const int columns = aaMatrixB.UpperBound(2);
    // Built apart, so a result that is also one of the factors is not cleared before it is read.
    platform::Table2<double> product(1, rows, 1, columns);
    for (int i = 1; i <= rows; ++i) {
        for (int j = 1; j <= columns; ++j) {
            double sum = 0.0;
            for (int k = 1; k <= inner; ++k) {
                // Checked at each step, so an overflow stops the work while the caller's result
                // table is still untouched.
                sum = Finite(sum + aaMatrixA(i, k) * aaMatrixB(k, j));
            }
            product(i, j) = sum;
        }
    }
    aaMatrixResult = std::move(product);
}

// Multiplies the matrix by the point as a column vector. Only rows and columns 1 to 3 are read, so
// there is no translation part.
void CGeometry::TransformPoint(double arOriginalPointX, double arOriginalPointY, double arOriginalPointZ,
                               const platform::Table2<double>& aaRotMatrix, double& arNewPointX,
                               double& arNewPointY, double& arNewPointZ) {
    // The point is held in an array indexed from 0 while the matrix counts from 1, hence the
    // column - 1 and row - 1 below.
    const double p[] = {arOriginalPointX, arOriginalPointY, arOriginalPointZ};
    double rotated[3] = {0, 0, 0};
    for (int row = 1; row <= 3; ++row) {
        double sum = 0.0;
        for (int column = 1; column <= 3; ++column) {
            sum += aaRotMatrix(row, column) * p[column - 1];
        }
        // One check per row is enough: once a partial sum is infinite or not a number, adding
        // further terms cannot make it finite again.
        rotated[row - 1] = Finite(sum);
    }
    arNewPointX = rotated[0];
    arNewPointY = rotated[1];
    arNewPointZ = rotated[2];
}

// Divides each component by the length, so (3, 0, 4) with length 5 becomes (0.6, 0, 0.8).
void CGeometry::UnitVector3d(double arVectorX, double arVectorY, double arVectorZ, double& arUnitX,
                             double& arUnitY, double& arUnitZ) {
    const double length = VectorMagnitude3d(arVectorX, arVectorY, arVectorZ);
    // An exact comparison is right here, since only a length of exactly zero makes the division
    // impossible.
    if (length == 0.0) {
        arUnitX = 0.0;
        arUnitY = 0.0;
        arUnitZ = 0.0;
        return;
    }
    const double x = Quotient(arVectorX, length);
    const double y = Quotient(arVectorY, length);
    const double z = Quotient(arVectorZ, length);
    arUnitX = x;
    arUnitY = y;
    arUnitZ = z;
}

// Each component has its own check because two finite numbers can have a sum that is not, such as
// 1e308 + 1e308.
void CGeometry::VectorAdd3d(double arVector1X, double arVector1Y, double arVector1Z, double arVector2X,
                            double arVector2Y, double arVector2Z, double& arResultX, double& arResultY,
                            double& arResultZ) {
    const double x = Finite(arVector1X + arVector2X);
    const double y = Finite(arVector1Y + arVector2Y);
    const double z = Finite(arVector1Z + arVector2Z);
    arResultX = x;
    arResultY = y;
    arResultZ = z;
}

// Right-handed: (1, 0, 0) times (0, 1, 0) gives (0, 0, 1). Exchanging the two vectors reverses the
// sign of the result.
void CGeometry::VectorCrossProduct3d(double arVector1X, double arVector1Y, double arVector1Z,
                                     double arVector2X, double arVector2Y, double arVector2Z,
                                     double& arResultX, double& arResultY, double& arResultZ) {
    const double x = Finite(arVector1Y * arVector2Z - arVector1Z * arVector2Y);
    const double y = Finite(arVector1Z * arVector2X - arVector1X * arVector2Z);
    const double z = Finite(arVector1X * arVector2Y - arVector1Y * arVector2X);
    arResultX = x;
    arResultY = y;
    arResultZ = z;
}

void CGeometry::VectorDotProduct3d(double arVector1X, double arVector1Y, double arVector1Z, double arVector2X,
                                   double arVector2Y, double arVector2Z, double& arResult) {
    arResult = Finite(arVector1X * arVector2X + arVector1Y * arVector2Y + arVector1Z * arVector2Z);
}

// The squares limit the range: components around 1e200 overflow in the sum although their length
// would fit a double, and components around 1e-200 underflow to a length of 0. UnitVector3d and
// AngleBetweenLines then handle such a tiny vector as a zero vector.
double CGeometry::VectorMagnitude3d(double arVectorX, double arVectorY, double arVectorZ) {
    const double sum = Finite(arVectorX * arVectorX + arVectorY * arVectorY + arVectorZ * arVectorZ);
    return sum == 0.0 ? 0.0 : std::sqrt(sum);
}

// First vector minus second, so callers that want the direction from P to Q pass Q first.
void CGeometry::VectorSubtract3d(double arVector1X, double arVector1Y, double arVector1Z, double arVector2X,
                                 double arVector2Y, double arVector2Z, double& arResultX, double& arResultY,
                                 double& arResultZ) {
    const double x = Finite(arVector1X - arVector2X);
    const double y = Finite(arVector1Y - arVector2Y);
    const double z = Finite(arVector1Z - arVector2Z);
    arResultX = x;
    arResultY = y;
    arResultZ = z;
}

// Runs the tests in table order and appends the names of those that fail. The list is not cleared
// first, so entries from other classes' tests can stay in it.
void CGeometry::SelfTest_Main(std::vector<std::string>& failedTests) {
    struct Test {
        bool (CGeometry::*run)();
        const char* name;
    };
    static constexpr Test tests[] = {
        {&CGeometry::SelfTest_LineDistanceToPoint, "SelfTest_LineDistanceToPoint"},
        {&CGeometry::SelfTest_MatrixMultiplication, "SelfTest_MatrixMultiplication"},
        {&CGeometry::SelfTest_TransformPoint, "SelfTest_TransformPoint"},
        {&CGeometry::SelfTest_AngleBetweenLines, "SelfTest_AngleBetweenLines"},
    };
    for (const Test& test : tests) {
        bool passed = false;
        // A raised platform error leaves passed at false, so it counts as a failure of that test
        // and the remaining tests still run. Exceptions of other types are not caught.
        try {
            passed = (this->*test.run)();
        } catch (const platform::Error&) {
        }
        if (!passed) {
            failedTests.push_back(test.name);
        }
    }
}

bool CGeometry::SelfTest_LineDistanceToPoint() {
    const double distance = LineDistanceToPoint(1, 1, 1, 3, 0, 4, 1, 2, 1);
    return std::fabs(distance - std::sqrt(13.0 / 14.0)) <= 0.00001;
}

// a holds 1 to 9 and b holds 1 to 6, both row by row. The first element of the product is 1 * 1 +
// 2 * 3 + 3 * 5 = 22.
bool CGeometry::SelfTest_MatrixMultiplication() {
    platform::Table2<double> a(1, 3, 1, 3);
    platform::Table2<double> b(1, 3, 1, 2);
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            a(i, j) = 3 * (i - 1) + j;
        }
        for (int j = 1; j <= 2; ++j) {
            b(i, j) = 2 * (i - 1) + j;
        }
    }
    platform::Table2<double> product;
    MatrixMultiply(a, b, product);
    const double expected[3][2] = {{22, 28}, {49, 64}, {76, 100}};
    // The bounds are tested before the elements, so a result of the wrong size fails without being
    // indexed.
    if (product.UpperBound(1) != 3 || product.UpperBound(2) != 2) {
        return false;
    }
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 2; ++j) {
            // Exact comparison works because small whole numbers and their products are
            // represented exactly in a double.
            if (product(i, j) != expected[i - 1][j - 1]) {
                return false;
            }
        }
    }
    return true;
}

bool CGeometry::SelfTest_TransformPoint() {
    // A coordinate marked exact must come out to the last bit, the others within 0.001.
    struct Case {
        double angles[3];
        double point[3];
        double expected[3];
        bool exact[3];
    };
    // Uses the same degree conversion as the matrix, so the expected values share its rounding of
    // pi.
    const double cos1 = 100 * std::cos(RadiansPerDegree);
    const double sin1 = 100 * std::sin(RadiansPerDegree);
    const Case cases[] = {
        {{0, 0, 0}, {100, 0, 0}, {100, 0, 0}, {true, true, true}},
        {{1, 0, 0}, {100, 0, 0}, {100, 0, 0}, {true, true, true}},
        {{0, 0, 1}, {100, 0, 0}, {cos1, sin1, 0}, {false, false, true}},
        {{0, 45, 45}, {100, 0, 0}, {50, 50, -70.7106}, {}},
        {{0, 0, 0}, {100, 200, 0}, {100, 200, 0}, {true, true, true}},
        {{1, 0, 0}, {100, 200, 0}, {100, 199.9695, 3.4905}, {}},
        {{30, 30, 0}, {100, 200, 0}, {136.6025, 173.2051, 36.6025}, {}},
        {{90, 90, 90}, {100, 0, 0}, {0, 0, -100}, {}},
        {{90, 90, 90}, {0, 100, 0}, {0, 100, 0}, {}},
        {{90, 90, 90}, {0, 0, 100}, {100, 0, 0}, {}},
        // A positive rotation about y takes +x towards -z.
        {{0, 1, 0}, {100, 0, 0}, {cos1, 0, -sin1}, {}},
        {{1, 1, 0}, {100, 0, 0}, {cos1, 0, -sin1}, {}},
        {{0, 1, 0}, {100, 200, 0}, {cos1, 200, -sin1}, {}},
    };
    platform::Table2<double> matrix;
    for (const Case& check : cases) {
        BuildTransformationMatrix(check.angles[0], check.angles[1], check.angles[2], matrix);
        double result[3] = {0, 0, 0};
        TransformPoint(check.point[0], check.point[1], check.point[2], matrix, result[0], result[1],
                       result[2]);
        for (int axis = 0; axis < 3; ++axis) {
            const double miss = std::fabs(result[axis] - check.expected[axis]);
            // An exact coordinate fails on any miss at all, the others from 0.001 upwards. An
            // empty brace list in the table marks all three as not exact.
            if (check.exact[axis] ? miss != 0 : miss >= 0.001) {
                return false;
            }
        }
    }
    // Four quarter turns about every axis bring the point back.
    BuildTransformationMatrix(90, 90, 90, matrix);
    double point[3] = {100, 200, 300};
    // With 90 for all three angles the matrix reduces to a single quarter turn about y. The point
    // goes to (300, 200, -100), (-100, 200, -300), (-300, 200, 100) and back. The same variables
    // can be input and output because TransformPoint takes the point by value.
    for (int turn = 0; turn < 4; ++turn) {
        TransformPoint(point[0], point[1], point[2], matrix, point[0], point[1], point[2]);
    }
    const double start[3] = {100, 200, 300};
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(point[axis] - start[axis]) >= 0.001) {
            return false;
        }
    }
    return true;
}

bool CGeometry::SelfTest_AngleBetweenLines() {
    struct Case {
        double line1[6];
        double line2[6];
        double expected;
    };
    // Each line is its first point followed by its second. Some lines start away from the origin
    // to show that only the direction counts, and the cases with 0.001 probe both sides of 90
    // degrees and the region close to 180.
    static constexpr Case cases[] = {
        {{0, 0, 0, 1, 0, 0}, {0, 0, 0, 1, 2, 0}, 63.434},
        {{0, 0, 0, 1, 2, 0}, {0, 0, 0, 1, 0, 0}, 63.434},
        {{0, 0, 0, 1, 1, 0}, {0, 0, 0, 1, 1, 1}, 35.264},
        {{1, 1, 3, 2, 2, 3}, {0, 0, 2, 1, 1, 3}, 35.264},
        {{0, 0, 2, 1, 1, 2}, {0, 0, 2, 1, 1, 3}, 35.264},
        {{1, 0, 0, 0, 2, 2}, {0, 0, 0, 1, 2, 2}, 38.942},
        {{0, 0, 0, 0, 1, 0}, {0, 0, 0, 1, 0, 0}, 90},
        {{0, 0, 0, 0, 1, 0}, {0, 0, 0, 1, 0.001, 0}, 89.942},
        {{0, 0, 0, 0, 1, 0}, {0, 0, 0, 1, -0.001, 0}, 90.057},
        {{0, 0, 0, 0, 1, 0}, {0, 0, 0, 1, -1, 0}, 135},
        {{0, 0, 0, 0, 1, 0}, {0, 0, 0, 0.001, -1, 0}, 179.942},
        {{0, 0, 0, 0, 1, 0}, {0, 0, 0, -0.001, -1, 0}, 179.942},
        {{0, 0, 0, 0, 2, 0}, {0, 0, 0, 0, -2, 0}, 180},
        {{0, 0, 0, 1.1234567, 1.1234567, 1.1234567}, {0, 0, 0, 1.1234567, 1.1234567, 1.1234567}, 0},
        {{0, 0, 0, 2.1, 1, 1}, {0, 0, 0, 2.1, 1, 1}, 0},
    };
    CMathUtils mathUtils;
    for (const Case& check : cases) {
        const double* p = check.line1;
        const double* q = check.line2;
        const double angle =
            AngleBetweenLines(p[0], p[1], p[2], p[3], p[4], p[5], q[0], q[1], q[2], q[3], q[4], q[5]);
        // The angles carry the rounding of pi, so a right angle is not exactly 90 and a plain ==
        // would fail.
        if (!mathUtils.NumbersAreEqual(angle, check.expected, 3)) {
            return false;
        }
    }
    // The same directions as the 38.942 case in the table, where the line from (1, 0, 0) to (0, 2,
    // 2) gives (-1, 2, 2).
    return mathUtils.NumbersAreEqual(AngleBetweenVectors(-1, 2, 2, 1, 2, 2), 38.942, 3);
}

}  // namespace vxUtilities21

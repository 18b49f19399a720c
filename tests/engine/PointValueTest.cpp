// Point location in a dataset's mesh: the angle routines, the containment test, the plane through a
// triangle, the value at a point, and the indexed locator checked against the full scan.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/Data.h"
#include "engine/EXTEND.h"
#include "engine/MContour.h"
#include "platform/Error.h"
#include "platform/UserInterface.h"

namespace {

using EXTEND::Patch;

int ErrorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const platform::Error& error) {
        return error.number;
    }
    return 0;
}

TEST(PointLocation, AnglesComeFromTheApproximateArcSine) {
    EXPECT_NEAR(EXTEND::ArcSin(1), 1.5676341, 1e-7) << "not a quarter turn";
    EXPECT_NEAR(EXTEND::ArcSin(0.5f), 0.5235959, 1e-7);
    EXPECT_EQ(EXTEND::ArcSin(0), 0);
    EXPECT_EQ(ErrorNumberOf([] { EXTEND::ArcSin(1.1f); }), 5);

    const struct {
        float dx, dy;
        float angle;
    } axes[] = {{1, 0, 0}, {0, 1, 1.5676341f}, {-1, 0, 3.1415926f}, {0, -1, 4.7155511f}, {2, 0, 0}};
    for (const auto& axis : axes) {
        EXPECT_FLOAT_EQ(EXTEND::Angle(axis.dx, axis.dy), axis.angle) << axis.dx << ", " << axis.dy;
    }
    EXPECT_NEAR(EXTEND::Angle(1, 1), 0.785398, 1e-5);
    EXPECT_NEAR(EXTEND::Angle(-1, -1), 3.1415926 + 0.785398, 1e-5);
    EXPECT_EQ(ErrorNumberOf([] { EXTEND::Angle(0, 0); }), platform::ErrorNumber::Overflow);
}

TEST(PointLocation, SubtendedAngleIncludesBothEndsOfTheHalfTurn) {
    const struct {
        float x1, y1, x2, y2;
        bool anticlockwise;
    } cases[] = {
        {1, 0, 3, 0, true},   // on the ray to point 1
        {1, 0, -1, 0, true},  // exactly half a turn on
        {1, 0, 0, 1, true},
        {1, 0, 0, -1, false},
        {1, 0, 1, -0.001f, false},
        {0, -1, 1, 0, true},  // a lower reference wraps past the full turn
        {0, -1, -1, 0, false},
        {0, -1, 0, -2, true},
        // The approximate angles make the half turn from straight down a little wider than straight up.
        {0, -1, 0, 1, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EXTEND::Angle_subtended_is_acw(c.x1 + 5, c.y1 + 7, 5, 7, c.x2 + 5, c.y2 + 7),
                  c.anticlockwise)
            << "(" << c.x1 << ", " << c.y1 << ") then (" << c.x2 << ", " << c.y2 << ")";
    }
}

TEST(PointLocation, InPatchHoldsVerticesAndEdgesWhateverTheVertexOrder) {
    const struct {
        float u, v;
        bool inside;
    } points[] = {
        {0, 0, true},   {10, 0, true},      {0, 10, true},   // vertices
        {5, 0, true},   {0, 5, true},       {5, 5, true},    // on each edge
        {3, 3, true},   {1, 8.5f, true},                     // inside
        {6, 6, false},  {5.01f, 5, false},  {9, 9, false},   // past the long edge, inside the box
        {-1, 5, false}, {5, -0.01f, false}, {11, 0, false},  // outside the box
    };
    const Patch orders[][2] = {
        {{0, 0, 10, 0}, {0, 0, 0, 10}},
        {{0, 10, 0, 0}, {0, 0, 10, 0}},
        {{0, 0, 0, 10}, {0, 10, 0, 0}},
    };
    for (const auto& order : orders) {
        for (const auto& point : points) {
            Patch u = order[0];
            Patch v = order[1];
            u[0] = point.u;
            v[0] = point.v;
            EXPECT_EQ(EXTEND::In_patch(u, v), point.inside) << point.u << ", " << point.v;
        }
    }
}

TEST(PointLocation, InterpolatePatchFollowsThePlaneInAnyVertexOrder) {
    const auto plane = [](float u, float v) { return 1 + 2 * u + 3 * v; };
    // Orders that start with a vertex level with vertex 3, or give a zero determinant, are reordered.
    const float triangles[][6] = {
        {0, 0, 10, 0, 0, 10},
        {0, 0, 10, 10, 10, 0},
        {10, 0, 0, 10, 0, 0},
        {2, 1, 7, 9, 13, 4},
    };
    for (const auto& t : triangles) {
        Patch u{2, t[0], t[2], t[4]};
        Patch v{3, t[1], t[3], t[5]};
        Patch z{0, plane(t[0], t[1]), plane(t[2], t[3]), plane(t[4], t[5])};
        std::string message = "untouched";
        EXTEND::Interpolate_patch(u, v, z, message);
        EXPECT_NEAR(z[0], plane(2, 3), 1e-4);
        EXPECT_EQ(message, "untouched");
    }
}

TEST(PointLocation, InterpolatePatchReportsASingularityAndFailsOnASlantedLine) {
    std::string message;
    Patch z{-7, 1, 2, 3};
    EXTEND::Interpolate_patch({5, 5, 5, 5}, {4, 0, 10, 30}, z, message);
    EXPECT_EQ(message, "Extension failed with singularity");
    EXPECT_EQ(z[0], -7) << "Z(0) is left alone";

    message.clear();
    EXTEND::Interpolate_patch({1, 0, 2, 5}, {7, 7, 7, 7}, z, message);
    EXPECT_EQ(message, "Extension failed with singularity");

    // A vertex match needs no plane, so even a singular triangle answers there.
    message.clear();
    EXTEND::Interpolate_patch({5, 5, 5, 5}, {10, 0, 10, 30}, z, message);
    EXPECT_EQ(z[0], 2);
    EXPECT_EQ(message, "");

    const int number = ErrorNumberOf([&] {
        Patch slanted{0, 1, 2, 3};
        EXTEND::Interpolate_patch({1.5f, 1, 2, 3}, {1.5f, 1, 2, 3}, slanted, message);
    });
    EXPECT_TRUE(number == platform::ErrorNumber::DivisionByZero || number == platform::ErrorNumber::Overflow)
        << number;
}

// A dataset with only what the point routines read: points (FRH, RRH), triangle rows and channel values.
struct MeshPoint {
    float frh, rrh, value;
};
DataSet MeshDataSet(const std::vector<MeshPoint>& points, const std::vector<std::array<int, 3>>& rows,
                    int extraZeroRows = 0) {
    DataSet dataSet;
    const int n = static_cast<int>(points.size());
    dataSet.Map.NumPoints = n;
    dataSet.Map.Points.ReDim(0, n);
    dataSet.Values.ReDim(0, LastValueRow, 0, n);
    for (int p = 1; p <= n; ++p) {
        const MeshPoint& point = points[static_cast<size_t>(p - 1)];
        dataSet.Map.Points(p) = MapPoint{point.frh, point.rrh};
        dataSet.Values(Drag, p) = point.value;
        dataSet.Values(FrontRideHeightRow, p) = point.frh;
        dataSet.Values(RearRideHeightRow, p) = point.rrh;
    }
    const int count = static_cast<int>(rows.size());
    dataSet.Map.NumTriangles = count;
    dataSet.Map.Triangles.ReDim(0, count + extraZeroRows, 0, 3);
    for (int t = 1; t <= count; ++t) {
        for (int j = 1; j <= 3; ++j) {
            dataSet.Map.Triangles(t, j) = rows[static_cast<size_t>(t - 1)][static_cast<size_t>(j - 1)];
        }
    }
    return dataSet;
}

// Both ways of asking must agree, to the bit.
void ExpectValueAt(const DataSet& dataSet, float frh, float rrh, bool found, float value) {
    float literal = 42;
    float indexed = 42;
    EXPECT_EQ(MContour::GetValueAtPoint(dataSet, frh, rrh, Drag, literal), found) << frh << ", " << rrh;
    EXPECT_EQ(MContour::PointLocator(dataSet).GetValueAtPoint(frh, rrh, Drag, indexed), found);
    EXPECT_FLOAT_EQ(literal, found ? value : 42) << frh << ", " << rrh;
    EXPECT_EQ(std::memcmp(&literal, &indexed, sizeof(float)), 0) << frh << ", " << rrh;
}

TEST(ValueAtPoint, InterpolatesInTheTriangleAndLeavesTheValueOutsideTheMesh) {
    // Value = FRH + 2 RRH on a square of two triangles, 20..30 mm FRH by 40..60 mm RRH.
    const DataSet square =
        MeshDataSet({{20, 40, 100}, {30, 40, 110}, {20, 60, 140}, {30, 60, 150}}, {{1, 2, 4}, {1, 4, 3}});
    ExpectValueAt(square, 30, 40, true, 110);  // a vertex, no plane needed
    ExpectValueAt(square, 25, 50, true, 125);  // on the shared edge
    ExpectValueAt(square, 22, 55, true, 132);
    ExpectValueAt(square, 28, 45, true, 118);
    ExpectValueAt(square, 25, 40, true, 105);  // on the perimeter
    ExpectValueAt(square, 30.5f, 50, false, 0);
    ExpectValueAt(square, 25, 39.99f, false, 0);
    ExpectValueAt(square, 0, 0, false, 0);
    ExpectValueAt(square, NAN, 50, false, 0);
    ExpectValueAt(DataSet{}, 25, 50, false, 0);
}

TEST(ValueAtPoint, TheFirstContainingRowWins) {
    // Two copies of one triangle with different values: whichever row comes first answers.
    const std::vector<MeshPoint> points = {{0, 0, 1}, {10, 0, 1}, {0, 10, 1},
                                           {0, 0, 9}, {10, 0, 9}, {0, 10, 9}};
    ExpectValueAt(MeshDataSet(points, {{1, 2, 3}, {4, 5, 6}}), 2, 2, true, 1);
    ExpectValueAt(MeshDataSet(points, {{4, 5, 6}, {1, 2, 3}}), 2, 2, true, 9);
}

TEST(ValueAtPoint, OriginMatchesTheZeroRowsBeyondTheTriangleCount) {
    const std::vector<MeshPoint> points = {{20, 40, 5}, {30, 40, 6}, {20, 60, 7}};
    ExpectValueAt(MeshDataSet(points, {{1, 2, 3}}, 2), 0, 0, true, 0);
    ExpectValueAt(MeshDataSet(points, {{1, 2, 3}}, 2), 0.5f, 0, false, 0);
    ExpectValueAt(MeshDataSet(points, {{1, 2, 3}}, 0), 0, 0, false, 0);
}

TEST(ValueAtPoint, ATriangleOnOneRideHeightAnswersZero) {
    // Three equal RRH: the approximate angles let the point in, and the plane reports its singularity.
    const DataSet line = MeshDataSet({{0, 5, 3}, {10, 5, 4}, {30, 5, 8}}, {{1, 2, 3}});
    ExpectValueAt(line, 20, 5, true, 0);
}

TEST(ValueAtPoint, AFailingRowEndsTheSearchWithFalse) {
    // Row 1 repeats a vertex, so its angles fail; row 2 would hold the point.
    const std::vector<MeshPoint> points = {{0, 0, 1}, {10, 0, 1}, {0, 10, 1}};
    ExpectValueAt(MeshDataSet(points, {{2, 2, 3}, {1, 2, 3}}), 2, 2, false, 0);
    ExpectValueAt(MeshDataSet(points, {{1, 2, 3}, {2, 2, 3}}), 2, 2, true, 1);
    // A row naming a point the dataset does not have.
    ExpectValueAt(MeshDataSet(points, {{1, 2, 7}, {1, 2, 3}}), 2, 2, false, 0);
}

class PointLocatorAgrees : public testing::Test {
  protected:
    platform::RecordingUserInterface ui_;
    platform::ScopedUserInterface scoped_{ui_};
};

TEST_F(PointLocatorAgrees, WithTheFullScanOnRandomAndGriddedMeshes) {
    std::mt19937 random(5);
    for (const bool gridded : {false, true}) {
        DataSet dataSet;
        const int n = gridded ? 400 : 600;
        dataSet.Source.NumPoints = n;
        dataSet.Source.TriangulationFactor = 0.1f;
        dataSet.Values.ReDim(0, LastValueRow, 0, n);
        std::uniform_real_distribution<float> frh(10, 60);
        std::uniform_real_distribution<float> rrh(20, 120);
        for (int p = 1; p <= n; ++p) {
            dataSet.Values(FrontRideHeightRow, p) = gridded ? 10 + 2.5f * float((p - 1) % 20) : frh(random);
            dataSet.Values(RearRideHeightRow, p) = gridded ? 20 + 5 * float((p - 1) / 20) : rrh(random);
            dataSet.Values(Drag, p) = std::uniform_real_distribution<float>(0, 1)(random);
        }
        Data::TriangulateDataSet(dataSet);
        ASSERT_GT(dataSet.Map.NumTriangles, 100);
        const MContour::PointLocator locator(dataSet);
        std::uniform_real_distribution<float> frhQuery(5, 65);
        std::uniform_real_distribution<float> rrhQuery(15, 125);
        int found = 0;
        for (int q = 0; q < 4000; ++q) {
            float x = frhQuery(random);
            float y = rrhQuery(random);
            if (q % 4 == 1) {  // exactly on a measured point
                const int p = 1 + q % n;
                x = dataSet.Values(FrontRideHeightRow, p);
                y = dataSet.Values(RearRideHeightRow, p);
            } else if (q % 4 == 2 && gridded) {  // on the grid's lines
                x = 10 + 2.5f * float(q % 21);
            } else if (q % 1000 == 3) {  // the zero rows beyond the mesh's triangles
                x = 0;
                y = 0;
            }
            float literal = -1;
            float indexed = -1;
            const bool literalFound = MContour::GetValueAtPoint(dataSet, x, y, Drag, literal);
            ASSERT_EQ(locator.GetValueAtPoint(x, y, Drag, indexed), literalFound) << x << ", " << y;
            ASSERT_EQ(std::memcmp(&literal, &indexed, sizeof(float)), 0) << x << ", " << y;
            found += literalFound ? 1 : 0;
        }
        EXPECT_GT(found, 1000);
    }
}

}  // namespace

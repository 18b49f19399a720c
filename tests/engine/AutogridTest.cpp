/*
 * Runs the triangulation from jittered, normalised points through point insertion to hull
 * trimming, and checks the two tables it leaves: workPoints with the coordinates and vertices with
 * three point numbers per row. Point and row numbers start at 1, and the three numbers after the
 * last real point belong to the super-triangle, so rows that are real triangles have to be told
 * apart from leftover hull rows and from trimmed rows marked -1. Some tests run the whole chain
 * through the support helpers, others call a single stage on tables filled by hand. The stages
 * report failures as messages instead of throwing, so a recording user interface collects them for
 * the tests to compare.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "MeshTestSupport.h"
#include "engine/MAutogrid.h"
#include "engine/MainWindowLink.h"
#include "platform/DrawingSurface.h"
#include "platform/UserInterface.h"

namespace {

// Twice the signed area of the row's triangle in workPoints coordinates, positive when its
// vertices run anticlockwise. For (0,0), (1,0), (0,1) it gives 1 * 1 - 0 * 0 = 1, and swapping two
// vertices gives -1. The row must name existing rows of workPoints, so callers test IsMeshRow
// first.
double Cross(const Triangulation& mesh, int32_t row) {
    const auto x = [&](int column) { return mesh.workPoints(mesh.vertices(row, column), 1); };
    const auto y = [&](int column) { return mesh.workPoints(mesh.vertices(row, column), 2); };
    return (x(2) - x(1)) * (y(3) - y(1)) - (x(3) - x(1)) * (y(2) - y(1));
}

int MeshTriangleCount(const Triangulation& mesh) {
    int count = 0;
    for (int32_t k = 1; k <= mesh.count; ++k) {
        count += IsMeshRow(mesh, k) ? 1 : 0;
    }
    return count;
}

class AutogridTest : public testing::Test {
  protected:
    // Declared before scoped, which takes a reference to it: members are destroyed in reverse
    // order, so the recorder outlives its registration.
    platform::RecordingUserInterface ui;
    platform::ScopedUserInterface scoped{ui};
};

// The row count follows 1 + 2N, here 1 + 2 * 3 = 7. The lone triangle has all three sides on the
// hull, so it has to survive even the strictest factor of 1.
TEST_F(AutogridTest, ThreePointsGiveSevenRowsWithOneAnticlockwiseMeshTriangle) {
    for (const double factor : {0.0, 0.1, 1.0}) {
        const Triangulation mesh = Triangulated({{0, 0}, {10, 0}, {0, 10}}, factor);
        EXPECT_EQ(mesh.count, 7);
        int meshRows = 0;
        for (int32_t k = 1; k <= 7; ++k) {
            if (IsMeshRow(mesh, k)) {
                ++meshRows;
                EXPECT_GT(Cross(mesh, k), 0);
            } else {
                // The other six rows begin with a super-triangle vertex, numbered 4 to 6. A row
                // marked as trimmed would hold -1 and fail this check as well.
                EXPECT_GT(mesh.vertices(k, 1), 3) << "row " << k;
            }
        }
        EXPECT_EQ(meshRows, 1) << "factor " << factor;
    }
    EXPECT_TRUE(ui.messages.empty());
}

// Recomputes the preparation independently, with the extremes taken from the points before the
// jitter. The jitter is scaled by each axis's own range, and since the extremes ignore it, a
// prepared coordinate may fall slightly outside 0 to 1.
TEST_F(AutogridTest, PreparationShiftsEveryPointByTheRepeatableJitterAndNormalises) {
    const Points points = RandomPoints(40, 11);
    double minX = points[0].first, maxX = minX, minY = points[0].second, maxY = minY;
    for (const auto& [x, y] : points) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    Triangulation mesh = Prepared(points);
    MAutogrid::PreprocessData(mesh.pointCount, mesh.workPoints);
    // Resetting gives the sequence that PreprocessData used. Two numbers are drawn per point,
    // first for column 1 and then for column 2; another order would shift the values of all later
    // points.
    MAutogrid::JitterGenerator generator;
    generator.Reset();
    for (int32_t i = 1; i <= mesh.pointCount; ++i) {
        const double r1 = generator.Next();
        const double r2 = generator.Next();
        const auto& [x, y] = points[static_cast<size_t>(i - 1)];
        // Compared without tolerance, so the expression has to keep the same order of
        // floating-point operations as the preparation.
        EXPECT_EQ(mesh.workPoints(i, 1), (x + (r1 - 0.5) * ((maxX - minX) / 100000) - minX) / (maxX - minX));
        EXPECT_EQ(mesh.workPoints(i, 2), (y + (r2 - 0.5) * ((maxY - minY) / 100000) - minY) / (maxY - minY));
    }
    // The super-triangle in normalised units. Its long side is the line x + y = 4, while the
    // farthest corner of the unit square has x + y = 2, so the prepared points lie well within it.
    const double super[3][2] = {{-1, -1}, {5, -1}, {-1, 5}};
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(mesh.workPoints(mesh.pointCount + 1 + v, 1), super[v][0]);
        EXPECT_EQ(mesh.workPoints(mesh.pointCount + 1 + v, 2), super[v][1]);
    }

    // A table without the super-triangle's rows fails there, with every point prepared before.
    Table2<double> short_(0, 4, 0, 2);
    for (int32_t i = 1; i <= 4; ++i) {
        short_(i, 1) = points[static_cast<size_t>(i)].first;
        short_(i, 2) = points[static_cast<size_t>(i)].second;
    }
    // The table ends at row 4 = N, so the first super-triangle row, 5, is already out of range.
    // The failure is reported as a message and control returns here.
    MAutogrid::PreprocessData(4, short_);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "There was an error in PreprocessData\r\rError was Subscript out of range");
    for (int32_t i = 1; i <= 4; ++i) {
        // Allows -0.0001 to 1.0001, because the jitter can push an extreme point just past the
        // unit range. Unprepared ride heights would be far outside it.
        EXPECT_LE(std::abs(short_(i, 1) - 0.5), 0.5001) << i;
        EXPECT_LE(std::abs(short_(i, 2) - 0.5), 0.5001) << i;
    }
}

// Calls the insertion stage alone. A single point has no extent to normalise by, so its
// coordinates and the super-triangle in rows 2 to 4 are written by hand.
TEST_F(AutogridTest, FirstPointReplacesTheSuperTriangleByThree) {
    Triangulation mesh = Prepared({{0.3, 0.6}});
    mesh.workPoints(1, 1) = 0.3;  // already normalised
    const double super[3][2] = {{-1, -1}, {5, -1}, {-1, 5}};
    for (int v = 0; v < 3; ++v) {
        mesh.workPoints(2 + v, 1) = super[v][0];
        mesh.workPoints(2 + v, 2) = super[v][1];
    }
    Table2<double> circles(0, 4, 0, 3);
    MAutogrid::NaturalNeighbourSort(1, mesh.workPoints, circles, mesh.vertices, mesh.count);
    EXPECT_EQ(mesh.count, 3);
    // Each row joins one side of the super-triangle (2, 3, 4) to the new point 1, leaving out
    // vertex 2, then 3, then 4. The new point comes last, and the row of the super-triangle itself
    // is gone.
    const std::array<std::array<int32_t, 3>, 3> rows{{{3, 4, 1}, {2, 4, 1}, {2, 3, 1}}};
    for (int32_t k = 1; k <= 3; ++k) {
        for (int c = 1; c <= 3; ++c) {
            EXPECT_EQ(mesh.vertices(k, c), rows[static_cast<size_t>(k - 1)][static_cast<size_t>(c - 1)]);
        }
    }
}

// Insertion begins with one triangle; a point that removes m triangles leaves a cavity with m + 2
// sides, each of which becomes a new triangle, a net gain of two. So 4, 50 and 300 points give 9,
// 101 and 601 rows. Equal tables on the second run also require the jitter to restart for each
// triangulation.
TEST_F(AutogridTest, EveryPointAddsTwoRowsAndTheSamePointsGiveTheSameRows) {
    for (const int n : {4, 50, 300}) {
        const Points points = RandomPoints(n, 7u + static_cast<uint32_t>(n));
        const Triangulation first = Triangulated(points, 0.1);
        const Triangulation second = Triangulated(points, 0.1);
        EXPECT_EQ(first.count, 1 + 2 * n);
        EXPECT_EQ(first.vertices, second.vertices);
        EXPECT_EQ(first.workPoints, second.workPoints);
    }
    EXPECT_TRUE(ui.messages.empty());
}

// The Delaunay condition, checked by brute force against all points. Factor 0 switches trimming
// off, so the hull triangles are tested too.
TEST_F(AutogridTest, NoPointLiesInsideTheCircleOfAMeshTriangle) {
    for (const uint32_t seed : {1u, 2u, 3u}) {
        const Triangulation mesh = Triangulated(RandomPoints(250, seed), 0.0);
        for (int32_t k = 1; k <= mesh.count; ++k) {
            if (!IsMeshRow(mesh, k)) {
                continue;
            }
            const auto& w = mesh.workPoints;
            const double ax = w(mesh.vertices(k, 1), 1), ay = w(mesh.vertices(k, 1), 2);
            const double bx = w(mesh.vertices(k, 2), 1), by = w(mesh.vertices(k, 2), 2);
            const double cx = w(mesh.vertices(k, 3), 1), cy = w(mesh.vertices(k, 3), 2);
            // Four times the signed area of the triangle, the common divisor of the circumcentre
            // formulas that follow. It would be zero for three points in line.
            const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
            const double ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) +
                               (cx * cx + cy * cy) * (ay - by)) /
                              d;
            const double uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) +
                               (cx * cx + cy * cy) * (bx - ax)) /
                              d;
            const double radius = std::hypot(ax - ux, ay - uy);
            for (int32_t i = 1; i <= mesh.pointCount; ++i) {
                // The triangle's own vertices are not skipped. They lie on the circle, and
                // rounding may put them slightly inside, hence the relative tolerance.
                EXPECT_GE(std::hypot(w(i, 1) - ux, w(i, 2) - uy), radius * (1 - 1e-9))
                    << "point " << i << " in row " << k;
            }
        }
    }
}

// The four corners of a grid cell lie on one circle, so exact coordinates leave the choice of
// diagonal open; the repeatable jitter settles it the same way in both runs. The 7 by 13 grid has
// 6 * 12 = 72 cells, hence 144 triangles.
TEST_F(AutogridTest, RegularGridTriangulatesIntoItsCells) {
    const Points grid = GridPoints(7, 13);
    const Triangulation mesh = Triangulated(grid, 0.1);
    const Triangulation again = Triangulated(grid, 0.1);
    EXPECT_EQ(mesh.vertices, again.vertices);
    EXPECT_EQ(mesh.count, 1 + 2 * 7 * 13);
    // The thin slivers that the jitter makes along the straight sides are trimmed; the cells stay.
    EXPECT_EQ(MeshTriangleCount(mesh), 2 * 6 * 12);
    // The cells together fill the normalised unit square. One lost cell triangle would take away
    // 1/144, about 0.007, far more than the tolerance that covers jitter and trimmed slivers.
    double area = 0;
    for (int32_t k = 1; k <= mesh.count; ++k) {
        if (IsMeshRow(mesh, k)) {
            EXPECT_GT(Cross(mesh, k), 0);
            area += Cross(mesh, k) / 2;
        }
    }
    EXPECT_NEAR(area, 1.0, 1e-4);
    EXPECT_TRUE(ui.messages.empty());
}

// Jitter and normalisation both use the range of each axis, so stretching an axis leaves the
// normalised points the same but for rounding, and with them the rows and the trimming.
TEST_F(AutogridTest, FactorZeroTrimsNothingAndScalingAnAxisChangesNoRow) {
    const Points points = RandomPoints(200, 11);
    const Triangulation untrimmed = Triangulated(points, 0.0);
    for (int32_t k = 1; k <= untrimmed.count; ++k) {
        // Looks at all rows, including those that name super-triangle vertices, because -1 in
        // column 1 is the mark of trimming.
        EXPECT_NE(untrimmed.vertices(k, 1), -1);
    }
    const Triangulation trimmed = Triangulated(points, 0.1);
    Points scaled = points;
    for (auto& point : scaled) {
        point.first *= 3.7;
        point.second *= 0.25;
    }
    EXPECT_LT(MeshTriangleCount(trimmed), MeshTriangleCount(untrimmed));
    EXPECT_EQ(Triangulated(scaled, 0.1).vertices, trimmed.vertices);
}

// A hand-made mesh for the trimming: triangles of real points, and one row (N + 1, a, b) for each hull edge
// (a, b) as the insertion leaves it.
struct HandMesh {
    Points points;  // already normalised
    // Point numbers from 1, listed anticlockwise.
    std::vector<std::array<int32_t, 3>> triangles;
    std::vector<std::array<int32_t, 2>> hull;
};

// The status of each of the hand mesh's triangles after TrimHull.
std::vector<int32_t> TrimmedStatus(const HandMesh& hand, double factor) {
    const auto n = static_cast<int32_t>(hand.points.size());
    // The three extra rows keep the table in the shape the pipeline uses, with the
    // super-triangle's places after the points; the hand meshes leave them unfilled.
    Table2<double> work(0, n + 3, 0, 2);
    for (int32_t i = 1; i <= n; ++i) {
        work(i, 1) = hand.points[static_cast<size_t>(i - 1)].first;
        work(i, 2) = hand.points[static_cast<size_t>(i - 1)].second;
    }
    const auto rows = static_cast<int32_t>(hand.triangles.size() + hand.hull.size());
    // Four rows per point leave room for the triangles and hull rows: the four-point mesh uses 2 +
    // 4 = 6 of 16.
    Table2<int32_t> vertices(0, 4 * n, 0, 3);
    Table2<double> circles(0, 4 * n, 0, 3);
    int32_t row = 0;
    for (const auto& triangle : hand.triangles) {
        ++row;
        for (int c = 0; c < 3; ++c) {
            vertices(row, c + 1) = triangle[static_cast<size_t>(c)];
        }
        const double ax = work(triangle[0], 1), ay = work(triangle[0], 2);
        const double bx = work(triangle[1], 1), by = work(triangle[1], 2);
        const double cx = work(triangle[2], 1), cy = work(triangle[2], 2);
        const double a = std::hypot(bx - cx, by - cy), b = std::hypot(ax - cx, ay - cy),
                     c = std::hypot(ax - bx, ay - by);
        const double area = MAutogrid::TriangleArea(ax, ay, bx, by, cx, cy);
        // Column 3 holds the squared circumradius, from R = abc / (4 * area). Sides of 1 give an
        // area of 0.433 and R = 0.577, so about 0.333 is stored. Squaring also makes the sign of
        // the area irrelevant.
        circles(row, 3) = std::pow(a * b * c / (4 * area), 2);
    }
    for (const auto& edge : hand.hull) {
        ++row;
        vertices(row, 1) = n + 1;
        vertices(row, 2) = edge[0];
        vertices(row, 3) = edge[1];
    }
    MAutogrid::TrimHull(n, work, factor, rows, vertices, circles);
    std::vector<int32_t> status;
    // The triangles were written before the hull rows, so they occupy rows 1 to triangles.size().
    // A kept triangle still shows its first vertex number, a trimmed one -1.
    for (size_t k = 1; k <= hand.triangles.size(); ++k) {
        status.push_back(vertices(static_cast<int32_t>(k), 1));
    }
    return status;
}

TEST_F(AutogridTest, TrimmingKeepsEarsAndPieSlicesAndRemovesSingleHullEdgeTriangles) {
    // Two equilateral triangles side by side: each holds two hull edges.
    const HandMesh ears{{{0, 0}, {1, 0}, {0.5, 0.866}, {1.5, 0.866}},
                        {{1, 2, 3}, {2, 4, 3}},
                        {{1, 2}, {2, 4}, {4, 3}, {3, 1}}};
    // An equilateral triangle whose two upper sides are shared with ears.
    const HandMesh equilateral{{{0, 0}, {1, 0}, {0.5, 0.866}, {1.5, 0.866}, {-0.5, 0.866}},
                               {{1, 2, 3}, {2, 4, 3}, {3, 5, 1}},
                               {{1, 2}, {2, 4}, {4, 3}, {3, 5}, {5, 1}}};
    // A narrow wedge standing on a short hull edge.
    const HandMesh pieSlice{{{0, 0}, {0.1, 0}, {0.05, 2}, {1, 1}, {-1, 1}},
                            {{1, 2, 3}, {2, 4, 3}, {3, 5, 1}},
                            {{1, 2}, {2, 4}, {4, 3}, {3, 5}, {5, 1}}};
    // A flat triangle on the hull, and under it another whose long side it shares: peeled in one walk.
    const HandMesh strip{{{0, 0}, {1, 0}, {0.5, 0.04}, {0.25, 0.05}, {0.5, 1}},
                         {{1, 2, 3}, {1, 3, 4}, {3, 2, 5}, {4, 3, 5}, {1, 4, 5}},
                         {{1, 2}, {2, 5}, {5, 1}}};
    // The mesh is held by reference, so the hand meshes above must outlive the table of cases.
    struct Case {
        const char* name;
        const HandMesh& mesh;
        double factor;
        std::vector<int32_t> status;
    };
    // In the strip, removing triangle 1-2-3 puts side 1-3 on the hull, which makes the flat
    // triangle 1-3-4 the next to go. After that, triangles 3-2-5 and 1-4-5 hold two hull sides
    // each and 4-3-5 is not thin, so the walk ends there. The equilateral pair of cases pins the
    // limit between 0.99 and 1.
    const Case cases[] = {
        {"ears, factor 1", ears, 1.0, {1, 2}},
        {"equilateral, factor 1", equilateral, 1.0, {-1, 2, 3}},
        {"equilateral, factor 0.99", equilateral, 0.99, {1, 2, 3}},
        {"equilateral, factor 0", equilateral, 0.0, {1, 2, 3}},
        {"pie slice, factor 0.5", pieSlice, 0.5, {1, 2, 3}},
        {"strip, factor 0.1", strip, 0.1, {-1, -1, 3, 4, 1}},
        {"strip, factor 0", strip, 0.0, {1, 1, 3, 4, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrimmedStatus(c.mesh, c.factor), c.status) << c.name;
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(AutogridTest, MeshIsDrawnInBlueAndTheUntrimmedHullInBlack) {
    platform::RecordingDrawingSurface picture;
    RecordingMainWindow window;
    window.picture = &picture;
    InstallMainWindow(&window);
    const Triangulation mesh = Triangulated(GridPoints(4, 5), 0.1);
    // The window is a local object reached through a global pointer, so it is unregistered as soon
    // as the drawing is done.
    InstallMainWindow(nullptr);

    const auto lines = picture.OperationsOf(platform::RecordingDrawingSurface::Kind::Line);
    int blue = 0;
    int black = 0;
    for (const auto& line : lines) {
        blue += line.value == platform::RGB(0, 0, 255) ? 1 : 0;
        black += line.value == 0 ? 1 : 0;
        for (const double coordinate : {line.x1, line.y1, line.x2, line.y2}) {
            EXPECT_GE(coordinate, 0.0);
            EXPECT_LE(coordinate, 0.99);
        }
    }
    // Each mesh triangle draws its own three sides, so a side shared by two triangles appears
    // twice.
    EXPECT_EQ(blue, 3 * MeshTriangleCount(mesh));
    EXPECT_EQ(blue + black, static_cast<int>(lines.size()));
    EXPECT_GE(black, 2 * (3 + 4));
    // The first blue line runs from vertex 3 to vertex 1 of the first mesh row.
    int32_t first = 1;
    while (!IsMeshRow(mesh, first)) {
        ++first;
    }
    // Normalised coordinates are moved by a margin of 0.05 and scaled by 0.9, so 0 to 1 becomes
    // 0.045 to 0.945; drawY also flips the axis. The factor has to stay a float literal: 0.9 as a
    // double differs by more than EXPECT_DOUBLE_EQ accepts.
    const auto drawX = [&](int column) {
        return (mesh.workPoints(mesh.vertices(first, column), 1) + 0.05) * 0.9f;
    };
    const auto drawY = [&](int column) {
        return -(mesh.workPoints(mesh.vertices(first, column), 2) - 1.05) * 0.9f;
    };
    EXPECT_DOUBLE_EQ(lines[0].x1, drawX(3));
    EXPECT_DOUBLE_EQ(lines[0].y1, drawY(3));
    EXPECT_DOUBLE_EQ(lines[0].x2, drawX(1));
    EXPECT_DOUBLE_EQ(lines[0].y2, drawY(1));
}

// Inputs the dataset editor lets through: each ends in the named messages and leaves no mesh triangle
// that is not one; nothing crashes or hangs.
TEST_F(AutogridTest, BadPointSetsEndInMessagesNotCrashes) {
    const double nan = std::nan("");
    const double infinity = INFINITY;
    const std::string preprocess = "There was an error in PreprocessData\r\rError was ";
    const std::string insertion = "There was an error in NaturalNeighbourSort\r\rError was ";
    const std::string trimming = "There was an error in RemoveThinTriangles\r\rError was ";
    struct Case {
        const char* name;
        Points points;
        std::vector<std::string> messages;
    };
    // A stage that fails does not stop the later ones, so one bad set can give up to three
    // messages in stage order. With a single FRH or RRH, one axis has no range and normalising
    // divides zero by zero. Repeated points pass because each gets its own jitter, whereas
    // collinear points get as far as trimming.
    const Case cases[] = {
        {"no points", {}, {insertion + "Subscript out of range", trimming + "Subscript out of range"}},
        {"one point", {{20, 40}}, {preprocess + "Overflow", insertion + "Overflow", trimming + "Overflow"}},
        {"two points", {{20, 40}, {30, 60}}, {trimming + "Overflow"}},
        {"one FRH",
         {{20, 40}, {20, 60}, {20, 80}},
         {preprocess + "Overflow", insertion + "Overflow", trimming + "Overflow"}},
        {"one RRH",
         {{20, 40}, {30, 40}, {50, 40}},
         {preprocess + "Overflow", insertion + "Overflow", trimming + "Overflow"}},
        {"NaN",
         {{20, 40}, {nan, 60}, {50, 40}},
         {preprocess + "Point 2 has a ride height that is not a number", insertion + "Overflow",
          trimming + "Overflow"}},
        {"infinite",
         {{20, 40}, {30, 60}, {50, -infinity}},
         {preprocess + "Point 3 has a ride height that is not a number", insertion + "Overflow",
          trimming + "Overflow"}},
        {"repeated", {{20, 40}, {30, 60}, {20, 40}, {50, 40}, {30, 60}}, {}},
        {"collinear", {{10, 20}, {20, 40}, {30, 60}, {40, 80}, {50, 100}}, {trimming + "Overflow"}},
    };
    for (const Case& c : cases) {
        // The recorder is shared by all cases and would otherwise carry earlier messages over.
        ui.messages.clear();
        const Triangulation mesh = Triangulated(c.points, 0.1);
        std::vector<std::string> texts;
        for (const auto& message : ui.messages) {
            texts.push_back(message.text);
            EXPECT_EQ(message.icon, platform::MessageIcon::None);
        }
        EXPECT_EQ(texts, c.messages) << c.name;
        for (int32_t k = 1; k <= mesh.count; ++k) {
            if (IsMeshRow(mesh, k)) {
                for (int col = 1; col <= 3; ++col) {
                    // A mesh row must name real points. With no points the upper bound is 0, so
                    // there any mesh row would fail.
                    EXPECT_GE(mesh.vertices(k, col), 1) << c.name;
                    EXPECT_LE(mesh.vertices(k, col), mesh.pointCount) << c.name;
                }
            }
        }
    }
}

}  // namespace

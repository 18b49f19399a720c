#include "engine/MAutogrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "engine/MainWindowLink.h"
#include "platform/DrawingSurface.h"
#include "platform/Error.h"
#include "platform/UserInterface.h"

namespace MAutogrid {

double DrawWindowMin = -0.05;
double DrawWindowMax = 1.05;
float DrawScale = 0.9f;
FallbackProbe Probe;

namespace {

constexpr int32_t MeshColour = platform::RGB(0, 0, 255);
constexpr int32_t HullColour = platform::RGB(0, 0, 0);

// The super-triangle that holds the unit square, and the circle of its row that holds every point.
constexpr double SuperTriangle[3][2] = {{-1, -1}, {5, -1}, {-1, 5}};
constexpr double SuperCircleRadiusSquared = 1e37;
// Close to 3 sqrt(3) / 4, the area of an equilateral triangle of circumradius 1; the literal is the rule.
constexpr double EquilateralAreaOnUnitCircle = 1.29904;

// >= 0 when (x, y) lies inside the circle or on it. The order of the terms is part of the result.
inline double InCircle(double centreX, double centreY, double radiusSquared, double x, double y) {
    return radiusSquared - (x - centreX) * (x - centreX) - (y - centreY) * (y - centreY);
}

// Twice the signed area of (1, 2, 3): positive when anticlockwise (x right, y up).
inline double Cross(double x1, double y1, double x2, double y2, double x3, double y3) {
    return (x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1);
}

// A quotient that fails as the runtime's division fails, without a call on the way that succeeds.
inline double Quotient(double numerator, double denominator) {
    return denominator != 0 ? numerator / denominator : platform::Divide(numerator, denominator);
}

struct Circle {
    double x;
    double y;
    double radiusSquared;
};

// The circle through the new point (xi, yi) and the two ends of a cavity edge. An edge in line with the
// point has no such circle, and the division fails as the runtime's would.
inline Circle CircleThrough(double xi, double yi, double x1, double y1, double x2, double y2) {
    const double a1 = x1 - xi;
    const double b1 = y1 - yi;
    const double c1 = (xi + x1) * a1 / 2 + (yi + y1) * b1 / 2;
    const double a2 = x2 - xi;
    const double b2 = y2 - yi;
    const double c2 = (xi + x2) * a2 / 2 + (yi + y2) * b2 / 2;
    const double det = a1 * b2 - a2 * b1;
    Circle circle{};
    circle.x = Quotient(c1 * b2 - c2 * b1, det);
    circle.y = Quotient(a1 * c2 - a2 * c1, det);
    circle.radiusSquared = (xi - circle.x) * (xi - circle.x) + (yi - circle.y) * (yi - circle.y);
    return circle;
}

// A point that is not a number would fall in no circle and leave two empty rows behind.
inline void CheckInsertable(int32_t point, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        throw platform::Error(5, "MAutogrid.NaturalNeighbourSort",
                              "Point " + std::to_string(point) + " has a ride height that is not a number");
    }
}

// Rows the trimming's hull-edge table can need: every hull edge belongs to its own row of the triangle
// table, and each removal of one of the at most TriangleCount mesh triangles adds two.
inline int32_t HullEdgeRows(int32_t pointCount, int32_t triangleCount) {
    const int64_t designed = 4 * static_cast<int64_t>(pointCount);
    const int64_t needed = 3 * static_cast<int64_t>(triangleCount);
    const int64_t rows = designed > needed ? designed : needed;
    if (rows > INT32_MAX) {
        platform::Raise(platform::ErrorNumber::Overflow);
    }
    return static_cast<int32_t>(rows);
}

// A removed hull triangle's apex (the vertex off the hull edge E1-E2) and its two other vertices, in the
// order in which their inner edges join the hull.
struct Opened {
    int32_t apex;
    int32_t first;
    int32_t second;
};

inline Opened OpenTriangle(int32_t e1, int32_t e2, int32_t a, int32_t b, int32_t c) {
    if (a != e1 && a != e2) {
        return {a, b, c};
    }
    if (b != e1 && b != e2) {
        return {b, a, c};
    }
    return {c, b, a};
}

// A side length as the pie-slice test takes it: 32-bit ends, the root taken in 64 bits, held in 32.
inline float SingleLength(float dx, float dy) {
    return platform::ToSingle(std::pow(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy, 0.5));
}

// Normalised coordinates on the plot picture: the window -0.05..1.05 onto 0..0.99, y downwards.
inline double DrawX(double x) {
    return (x - DrawWindowMin) * DrawScale;
}
inline double DrawY(double y) {
    return -(y - DrawWindowMax) * DrawScale;
}

void ShowFailure(const std::string& procedure, const std::string& description) {
    platform::MsgBox("There was an error in " + procedure + "\r\rError was " + description);
}

// Runs one step that catches its own failures: the message names the step, and the step ends there.
template <class Work>
void Guarded(const std::string& procedure, Work&& work) {
    try {
        work();
    } catch (const platform::Error& error) {
        ShowFailure(procedure, error.description);
    } catch (const std::exception& error) {
        ShowFailure(procedure, error.what());
    }
}

// The insertion's large tables, which it reads at scattered places: zeroed blocks, the large ones in pages
// of 2 MiB where the system offers them, so that a read seldom also misses the address translation. Blocks
// come zeroed, which is where every table of the insertion starts.
template <class T>
using LargeVector = platform::TableStorage<T>;

bool HasVertex(const Table2<int32_t>& vertices, int32_t row, int32_t vertex) {
    return vertices(row, 1) == vertex || vertices(row, 2) == vertex || vertices(row, 3) == vertex;
}

}  // namespace

void PreprocessData(int32_t PointCount, Table2<double>& WorkPoints) {
    Guarded("PreprocessData", [&] {
        const int32_t n = PointCount;
        // Rows 1..N + 3 and columns 1 and 2 there: the table's checks are made once. Otherwise each is made
        // where it falls.
        const bool checkedOnce = n >= 1 && WorkPoints.IsAllocated() && WorkPoints.LowerBound(1) <= 1 &&
                                 WorkPoints.UpperBound(1) >= n + 3 && WorkPoints.LowerBound(2) <= 1 &&
                                 WorkPoints.UpperBound(2) >= 2;
        const auto point = [&](int32_t i, int c) -> double& {
            return checkedOnce ? WorkPoints.at(i, c) : WorkPoints(i, c);
        };
        double smallestX = WorkPoints(1, 1);
        double largestX = smallestX;
        double smallestY = WorkPoints(1, 2);
        double largestY = smallestY;
        for (int32_t i = 1; i <= n; ++i) {
            const double x = point(i, 1);
            const double y = point(i, 2);
            // A coordinate that is not a number would pass every comparison unseen and spoil the mesh.
            if (!std::isfinite(x) || !std::isfinite(y)) {
                throw platform::Error(
                    5, "MAutogrid.PreprocessData",
                    "Point " + std::to_string(i) + " has a ride height that is not a number");
            }
            if (x < smallestX) {
                smallestX = x;
            }
            if (x > largestX) {
                largestX = x;
            }
            if (y < smallestY) {
                smallestY = y;
            }
            if (y > largestY) {
                largestY = y;
            }
        }
        const double rangeX = largestX - smallestX;
        const double rangeY = largestY - smallestY;
        if (!std::isfinite(rangeX) || !std::isfinite(rangeY)) {
            platform::Raise(platform::ErrorNumber::Overflow);
        }

        JitterGenerator generator;
        generator.Reset();
        for (int32_t i = 1; i <= n; ++i) {
            const double r1 = generator.Next();
            const double r2 = generator.Next();
            const double x = point(i, 1) + (r1 - 0.5) * (rangeX / 100000);
            const double y = point(i, 2) + (r2 - 0.5) * (rangeY / 100000);
            point(i, 1) = Quotient(x - smallestX, rangeX);
            point(i, 2) = Quotient(y - smallestY, rangeY);
        }

        WorkPoints(n + 1, 1) = SuperTriangle[0][0];
        WorkPoints(n + 1, 2) = SuperTriangle[0][1];
        WorkPoints(n + 2, 1) = SuperTriangle[1][0];
        WorkPoints(n + 2, 2) = SuperTriangle[1][1];
        WorkPoints(n + 3, 1) = SuperTriangle[2][0];
        WorkPoints(n + 3, 2) = SuperTriangle[2][1];
        DrawWindowMin = -0.05;
        DrawWindowMax = 1.05;
        DrawScale = 0.9f;
    });
}

void NaturalNeighbourSort(int32_t PointCount, const Table2<double>& WorkPoints, Table2<double>& Circles,
                          Table2<int32_t>& TriangleVertices, int32_t& TriangleCount) {
    Guarded("NaturalNeighbourSort", [&] {
        const int32_t n = PointCount;
        const int32_t highestRow = TriangleVertices.UpperBound(1);
        Table2<int32_t> cavityEdges(0, highestRow, 0, 2);
        Table<int32_t> freeSlots(0, highestRow);

        TriangleVertices(1, 1) = n + 1;
        TriangleVertices(1, 2) = n + 2;
        TriangleVertices(1, 3) = n + 3;
        Circles(1, 1) = 0;
        Circles(1, 2) = 0;
        Circles(1, 3) = SuperCircleRadiusSquared;
        for (int32_t j = 1; j <= highestRow; ++j) {
            freeSlots(j) = j;
        }
        TriangleCount = 1;
        int32_t freeTop = 2;

        for (int32_t i = 1; i <= n; ++i) {
            const double xi = WorkPoints(i, 1);
            const double yi = WorkPoints(i, 2);
            CheckInsertable(i, xi, yi);
            int32_t edgeCount = 0;
            const auto addOrDrop = [&](int32_t first, int32_t second) {
                for (int32_t m = 1; m <= edgeCount; ++m) {
                    if (cavityEdges(m, 1) == first && cavityEdges(m, 2) == second) {
                        cavityEdges(m, 1) = cavityEdges(edgeCount, 1);
                        cavityEdges(m, 2) = cavityEdges(edgeCount, 2);
                        --edgeCount;
                        return;
                    }
                }
                ++edgeCount;
                cavityEdges(edgeCount, 1) = first;
                cavityEdges(edgeCount, 2) = second;
            };

            const int32_t trianglesInUse = TriangleCount;
            for (int32_t t = 1; t <= trianglesInUse; ++t) {
                if (InCircle(Circles(t, 1), Circles(t, 2), Circles(t, 3), xi, yi) >= 0) {
                    --freeTop;
                    freeSlots(freeTop) = t;
                    addOrDrop(TriangleVertices(t, 2), TriangleVertices(t, 3));
                    addOrDrop(TriangleVertices(t, 1), TriangleVertices(t, 3));
                    addOrDrop(TriangleVertices(t, 1), TriangleVertices(t, 2));
                }
            }

            for (int32_t m = 1; m <= edgeCount; ++m) {
                const int32_t e1 = cavityEdges(m, 1);
                const int32_t e2 = cavityEdges(m, 2);
                const Circle circle = CircleThrough(xi, yi, WorkPoints(e1, 1), WorkPoints(e1, 2),
                                                    WorkPoints(e2, 1), WorkPoints(e2, 2));
                const int32_t slot = freeSlots(freeTop);
                Circles(slot, 1) = circle.x;
                Circles(slot, 2) = circle.y;
                Circles(slot, 3) = circle.radiusSquared;
                TriangleVertices(slot, 1) = e1;
                TriangleVertices(slot, 2) = e2;
                TriangleVertices(slot, 3) = i;
                ++freeTop;
            }
            TriangleCount += 2;
        }

        for (int32_t k = 1; k <= TriangleCount; ++k) {
            if (TriangleVertices(k, 1) <= n) {
                const int32_t a = TriangleVertices(k, 1);
                const int32_t b = TriangleVertices(k, 2);
                const int32_t c = TriangleVertices(k, 3);
                if (Cross(WorkPoints(a, 1), WorkPoints(a, 2), WorkPoints(b, 1), WorkPoints(b, 2),
                          WorkPoints(c, 1), WorkPoints(c, 2)) < 0) {
                    TriangleVertices(k, 2) = c;
                    TriangleVertices(k, 3) = b;
                }
            }
        }
    });
}

void TrimHull(int32_t PointCount, const Table2<double>& WorkPoints, double TriangulationFactor,
              int32_t TriangleCount, Table2<int32_t>& TriangleVertices, const Table2<double>& Circles) {
    Table2<int32_t> hullEdges(0, HullEdgeRows(PointCount, TriangleCount), 0, 3);
    int32_t hullEdgeCount = 0;
    FindHullEdges(PointCount, TriangleCount, TriangleVertices, hullEdgeCount, hullEdges);
    for (int32_t k = 1; k <= hullEdgeCount; ++k) {
        int32_t triangle = 0;
        if (FindTriangleWithEdge(hullEdges(k, 1), hullEdges(k, 2), PointCount, TriangleCount,
                                 TriangleVertices, triangle)) {
            hullEdges(k, 3) = triangle;
        }
    }
    RemoveThinTriangles(hullEdgeCount, hullEdges, PointCount, WorkPoints, TriangleCount, TriangleVertices,
                        Circles, TriangulationFactor);
}

void FindHullEdges(int32_t PointCount, int32_t TriangleCount, const Table2<int32_t>& TriangleVertices,
                   int32_t& HullEdgeCount, Table2<int32_t>& HullEdges) {
    HullEdgeCount = 0;
    for (int32_t k = 1; k <= TriangleCount; ++k) {
        if (TriangleVertices(k, 1) > PointCount && TriangleVertices(k, 2) <= PointCount &&
            TriangleVertices(k, 3) <= PointCount) {
            ++HullEdgeCount;
            HullEdges(HullEdgeCount, 1) = TriangleVertices(k, 2);
            HullEdges(HullEdgeCount, 2) = TriangleVertices(k, 3);
        }
    }
}

bool FindTriangleWithEdge(int32_t V1, int32_t V2, int32_t PointCount, int32_t TriangleCount,
                          const Table2<int32_t>& TriangleVertices, int32_t& Triangle) {
    if (TriangleCount < 1) {
        return false;
    }
    for (int32_t k = 1; k <= TriangleCount; ++k) {
        const int32_t status = TriangleVertices(k, 1);
        if (status > PointCount || status < 0) {
            continue;
        }
        if (HasVertex(TriangleVertices, k, V1) && HasVertex(TriangleVertices, k, V2)) {
            Triangle = k;
            return true;
        }
    }
    return false;
}

void RemoveThinTriangles(int32_t& HullEdgeCount, Table2<int32_t>& HullEdges, int32_t PointCount,
                         const Table2<double>& WorkPoints, int32_t TriangleCount,
                         Table2<int32_t>& TriangleVertices, const Table2<double>& Circles,
                         double TriangulationFactor) {
    Guarded("RemoveThinTriangles", [&] {
        // Set by successful searches only: an exposed edge that no mesh triangle holds keeps the last one.
        int32_t found = 0;
        int32_t k = 0;
        do {
            ++k;
            const int32_t t = HullEdges(k, 3);
            if (TriangleVertices(t, 1) < 0) {
                continue;
            }
            const int32_t a = TriangleVertices(t, 1);
            const int32_t b = TriangleVertices(t, 2);
            const int32_t c = TriangleVertices(t, 3);
            if (!IsThinTriangle(WorkPoints(a, 1), WorkPoints(a, 2), WorkPoints(b, 1), WorkPoints(b, 2),
                                WorkPoints(c, 1), WorkPoints(c, 2), Circles(t, 3), TriangulationFactor)) {
                continue;
            }
            if (IsPieSlice(HullEdges(k, 1), HullEdges(k, 2), a, b, c, WorkPoints)) {
                continue;
            }
            int32_t rowsOfTriangle = 0;
            for (int32_t m = 1; m <= HullEdgeCount; ++m) {
                if (HullEdges(m, 3) == t) {
                    ++rowsOfTriangle;
                }
            }
            if (rowsOfTriangle != 1) {
                continue;
            }

            TriangleVertices(t, 1) = -1;
            const Opened opened = OpenTriangle(HullEdges(k, 1), HullEdges(k, 2), a, b, c);
            HullEdges(k, 1) = -1;
            HullEdges(k, 2) = -1;
            for (const int32_t other : {opened.first, opened.second}) {
                FindTriangleWithEdge(opened.apex, other, PointCount, TriangleCount, TriangleVertices, found);
                ++HullEdgeCount;
                HullEdges(HullEdgeCount, 1) = opened.apex;
                HullEdges(HullEdgeCount, 2) = other;
                HullEdges(HullEdgeCount, 3) = found;
            }
        } while (k != HullEdgeCount);
    });
}

bool IsThinTriangle(double x1, double y1, double x2, double y2, double x3, double y3, double RadiusSquared,
                    double TriangulationFactor) {
    const double ratio =
        platform::Divide(TriangleArea(x1, y1, x2, y2, x3, y3), RadiusSquared * EquilateralAreaOnUnitCircle);
    return ratio < TriangulationFactor;
}

double TriangleArea(double x1, double y1, double x2, double y2, double x3, double y3) {
    return std::fabs(((x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1)) / 2);
}

bool IsPieSlice(int32_t E1, int32_t E2, int32_t A, int32_t B, int32_t C, const Table2<double>& WorkPoints) {
    try {
        int32_t apex = 0;
        for (const int32_t vertex : {A, B, C}) {
            if (vertex != E1 && vertex != E2) {
                apex = vertex;
                break;
            }
        }
        const float x1 = platform::ToSingle(WorkPoints(E1, 1));
        const float y1 = platform::ToSingle(WorkPoints(E1, 2));
        const float x2 = platform::ToSingle(WorkPoints(E2, 1));
        const float y2 = platform::ToSingle(WorkPoints(E2, 2));
        const float xApex = platform::ToSingle(WorkPoints(apex, 1));
        const float yApex = platform::ToSingle(WorkPoints(apex, 2));
        const float hullEdge = SingleLength(x2 - x1, y2 - y1);
        const float firstSide = SingleLength(xApex - x1, yApex - y1);
        const float secondSide = SingleLength(xApex - x2, yApex - y2);
        return hullEdge < firstSide && hullEdge < secondSide;
    } catch (const platform::Error& error) {
        throw platform::Error(error.number, "MAutogrid.IsPieSlice", error.description + "\rError re-raised");
    }
}

void DrawTriangulation(platform::DrawingSurface* Picture, int32_t PointCount, int32_t TriangleCount,
                       const Table2<int32_t>& TriangleVertices, const Table2<double>& WorkPoints) {
    if (Picture == nullptr) {
        return;
    }
    const auto drawX = [&](int32_t vertex) { return DrawX(WorkPoints(vertex, 1)); };
    const auto drawY = [&](int32_t vertex) { return DrawY(WorkPoints(vertex, 2)); };
    for (int32_t k = 1; k <= TriangleCount; ++k) {
        const int32_t status = TriangleVertices(k, 1);
        if (status < 1 || status > PointCount) {
            continue;
        }
        const int32_t v1 = TriangleVertices(k, 1);
        const int32_t v2 = TriangleVertices(k, 2);
        const int32_t v3 = TriangleVertices(k, 3);
        Picture->Line(drawX(v3), drawY(v3), drawX(v1), drawY(v1), MeshColour);
        Picture->Line(drawX(v1), drawY(v1), drawX(v2), drawY(v2), MeshColour);
        Picture->Line(drawX(v2), drawY(v2), drawX(v3), drawY(v3), MeshColour);
    }
}

void DrawHullEdges(int32_t PointCount, const Table2<int32_t>& TriangleVertices,
                   const Table2<double>& WorkPoints, platform::DrawingSurface* Picture) {
    if (Picture == nullptr) {
        return;
    }
    Table2<int32_t> hullEdges(0, 4 * PointCount, 0, 3);
    int32_t hullEdgeCount = 0;
    FindHullEdges(PointCount, TriangleVertices.UpperBound(1), TriangleVertices, hullEdgeCount, hullEdges);
    for (int32_t k = 1; k <= hullEdgeCount; ++k) {
        const int32_t from = hullEdges(k, 1);
        const int32_t to = hullEdges(k, 2);
        Picture->Line(DrawX(WorkPoints(from, 1)), DrawY(WorkPoints(from, 2)), DrawX(WorkPoints(to, 1)),
                      DrawY(WorkPoints(to, 2)), HullColour);
    }
}

void LiteralAutogrid(int32_t PointCount, Table2<double>& WorkPoints, double TriangulationFactor,
                     int32_t& TriangleCount, Table2<int32_t>& TriangleVertices) {
    Table2<double> circles(0, TriangleCount, 0, 3);
    PreprocessData(PointCount, WorkPoints);
    NaturalNeighbourSort(PointCount, WorkPoints, circles, TriangleVertices, TriangleCount);
    TrimHull(PointCount, WorkPoints, TriangulationFactor, TriangleCount, TriangleVertices, circles);
    DrawTriangulation(MainWindow().PlotPicture(), PointCount, TriangleCount, TriangleVertices, WorkPoints);
    DrawHullEdges(PointCount, TriangleVertices, WorkPoints, MainWindow().PlotPicture());
}

namespace {

// The program's path to the same rows. Besides the rows and circles of the step-by-step procedures it
// keeps, for every triangle row, the rows across its three sides (side j lies opposite column j + 1; -1
// where the super-triangle ends), and grids of the point inserted last in each cell. The rows
// live in the mesh's own slots while the points go in and are written to the triangle table at the end.
// A new point is located by walking from a nearby triangle to one whose circle holds it, its cavity (the
// triangles whose circle holds it) is gathered over neighbours, and the cavity's triangles are then
// processed in ascending row order exactly as the full scan would, so rows, vertex order and circles come
// out the same.
//
// The walk and the gathering rely on the mesh being a proper triangulation. Whenever a cavity is not a
// proper star (k triangles with k + 2 boundary edges that close into one ring), that point is inserted by
// the full scan; when even that cavity is no star, every later point is too, and the trimming falls back
// to the table searches.
//
// While the mesh stays proper the rows' stack of the step-by-step insertion needs no table: a point's k
// cavity rows are pushed in ascending order and popped again from the highest, and its two further
// triangles take the two rows after the count, which no push has reached yet. The stack is made the first
// time a point is not a proper star, and from then on kept as the step-by-step insertion keeps it.
class FastMesh {
  public:
    FastMesh(int32_t pointCount, const Table2<double>& workPoints, Table2<int32_t>& triangleVertices)
        : n_(pointCount),
          rows_(2 * static_cast<size_t>(pointCount) + 2),
          vertices_(&triangleVertices.at(0, 0)),
          points_(static_cast<size_t>(pointCount) + 4),
          slots_(rows_) {
        for (int32_t i = 0; i <= n_ + 3; ++i) {
            points_[static_cast<size_t>(i)] =
                Point{workPoints.at(i, 1), workPoints.at(i, 2), 0, 1, 0, {0, 0}};
        }
        slots_[0] = Slot{};
        // Grids of 1, 4, 16 ... cells, the finest with about one point a cell once all are in.
        for (int32_t size = 1; grids_.empty() || static_cast<int64_t>(size) * size <= pointCount; size *= 2) {
            grids_.push_back(
                {size, LargeVector<int32_t>(static_cast<size_t>(size) * static_cast<size_t>(size))});
        }
    }

    // True when every point went in and the neighbour table still describes the mesh; the table then goes
    // to neighbours, when asked for.
    bool Insert(int32_t& triangleCount, RowNeighbours* neighbours) {
        Slot& super = slots_[1];
        super = Slot{};
        super.v[0] = n_ + 1;
        super.v[1] = n_ + 2;
        super.v[2] = n_ + 3;
        super.circle[0] = 0;
        super.circle[1] = 0;
        super.circle[2] = SuperCircleRadiusSquared;
        super.across[0] = super.across[1] = super.across[2] = -1;
        super.turn = Turn(n_ + 1, n_ + 2, n_ + 3);
        triangleCount = 1;
        freeTop_ = 2;

        try {
            InsertPoints(triangleCount);
        } catch (...) {
            WriteRows(0, nullptr);
            throw;
        }
        WriteRows(triangleCount, degraded_ ? nullptr : neighbours);
        return !degraded_;
    }

    void InsertPoints(int32_t& triangleCount) {
        // The points come in no order in the plane, so while one goes in, what the next ones need is
        // fetched, one dependent step per point: the grid cell of the point eight ahead; the point found in
        // the cell of the point seven ahead; that point's row, where the walk of the point six ahead starts;
        // the rows around that row and its corners, for the point five ahead; and a step of the walks of
        // the four points after this one, each into a row asked for a point before, whose surroundings it
        // asks for in turn. The walk of the point two ahead is mostly done by then: the rows around its end
        // that lie in the cavity have the cavity's next ring around them, asked for now. A walk not done in
        // time goes on when its point goes in, and the gathering fetches the rest of the cavity's
        // surroundings as it finds the cavity.
        constexpr int32_t Depth = 8;
        constexpr int32_t Walking = Depth - 4;  // the points whose walks are under way
        constexpr int32_t Ringed = 2;           // the point whose cavity's next ring is asked for
        Cell ahead[Depth];  // the cells of the points i .. i + 7, from i + 1 on once shifted
        for (int32_t k = 0; k < Depth; ++k) {
            ahead[k] = k < n_ ? FinestCell(X(k + 1), Y(k + 1)) : Cell{0, 0};
        }
        int32_t nearAhead = 0;                         // for the point seven ahead
        int32_t walkAt[8] = {1, 1, 1, 1, 1, 1, 1, 1};  // for the point i and the six after it, at i % 8
        for (int32_t i = 1; i <= n_; ++i) {
            const double x = X(i);
            const double y = Y(i);
            const Cell cell = ahead[0];
            for (int32_t k = 0; k + 1 < Depth; ++k) {
                ahead[k] = ahead[k + 1];
            }
            if (!degraded_) {
                for (int32_t k = 1; k <= Walking && i + k <= n_; ++k) {
                    int32_t& row = walkAt[(i + k) & 7];
                    if (WalkStep(row, X(i + k), Y(i + k)) && k == Ringed) {
                        for (const int32_t w : slots_[static_cast<size_t>(row)].across) {
                            if (w >= 0 &&
                                InCircleOf(slots_[static_cast<size_t>(w)], X(i + k), Y(i + k)) >= 0) {
                                FetchAround(slots_[static_cast<size_t>(w)]);
                            }
                        }
                    }
                }
                if (i + Depth - 3 <= n_) {
                    FetchAround(slots_[static_cast<size_t>(walkAt[(i + Depth - 3) & 7])]);
                }
                if (i + Depth - 2 <= n_) {
                    walkAt[(i + Depth - 2) & 7] = points_[static_cast<size_t>(nearAhead)].row;
                    __builtin_prefetch(&slots_[static_cast<size_t>(walkAt[(i + Depth - 2) & 7])]);
                }
                if (i + Depth - 1 <= n_) {
                    nearAhead = NearPoint(ahead[Depth - 2]);
                    __builtin_prefetch(&points_[static_cast<size_t>(nearAhead)]);
                }
            }
            if (i + Depth <= n_) {
                ahead[Depth - 1] = FinestCell(X(i + Depth), Y(i + Depth));
                __builtin_prefetch(&grids_.back().lastPoint[CellIndex(grids_.size() - 1, ahead[Depth - 1])]);
            }
            // Each point takes the two rows after the count, never touched before: those of the point four
            // ahead are asked for, to be written.
            const size_t fresh = static_cast<size_t>(triangleCount) + 9;
            if (fresh + 1 < rows_) {
                __builtin_prefetch(&slots_[fresh], 1);
                __builtin_prefetch(&slots_[fresh + 1], 1);
            }
            const bool scanned = (Probe.scanEvery > 0 && i % Probe.scanEvery == 0) || i == Probe.degradeAt;
            bool star = !degraded_ && !scanned && Gather(walkAt[i & 7], x, y, triangleCount);
            if (star) {
                BuildEdgeList();
                star = IsProperStar(false);
            }
            if (!star) {
                Scan(x, y, triangleCount);
                BuildEdgeList();
                star = !degraded_ && i != Probe.degradeAt && IsProperStar(true);
            }
            if (!star) {
                CommitLiteral(i, x, y, triangleCount);
                continue;
            }
            CommitStar(i, x, y, triangleCount);
            // The finest cell always takes the point; a coarser one only while empty, as it serves only
            // until the cells below it fill, and any point in it will do, its row being kept current. A
            // cell in use has every cell above it in use, so the climb ends at the first one.
            for (size_t level = grids_.size(); level-- > 0;) {
                int32_t& last = grids_[level].lastPoint[CellIndex(level, cell)];
                const bool wasEmpty = last == 0;
                if (wasEmpty || level == grids_.size() - 1) {
                    last = i;
                }
                if (!wasEmpty) {
                    break;
                }
            }
        }
    }

    // The rows the insertion wrote, into the triangle table, and the orientation pass over rows
    // 1..orientedRows: real triangles end anticlockwise. Written there as they change, each would cost a
    // fetch of one more line of scattered memory per new triangle. The rows across their sides go to
    // neighbours when given, rows 0..orientedRows. The rows' own slots are only read, so that their lines
    // need not go back to memory: a row turned round keeps its sides in the insertion's order there.
    void WriteRows(int32_t orientedRows, RowNeighbours* neighbours) {
        orientedRows_ = orientedRows;
        int32_t* across = nullptr;
        if (neighbours != nullptr) {
            AllocateFresh(*neighbours, 3 * (static_cast<size_t>(orientedRows) + 1));
            across = neighbours->data();
            std::fill(across, across + 3, -1);
        }
        for (size_t k = 0; k <= static_cast<size_t>(highestMade_); ++k) {
            const Slot& slot = slots_[k];
            if (slot.v[0] == 0) {
                continue;
            }
            // Which way a row turns goes either way at random: no branch on it.
            const bool turned = IsTurned(static_cast<int32_t>(k));
            int32_t* row = Row(static_cast<int32_t>(k));
            row[1] = slot.v[0];
            row[2] = turned ? slot.v[2] : slot.v[1];
            row[3] = turned ? slot.v[1] : slot.v[2];
            if (across != nullptr && k <= static_cast<size_t>(orientedRows)) {
                across[3 * k] = slot.across[0];
                across[3 * k + 1] = turned ? slot.across[2] : slot.across[1];
                across[3 * k + 2] = turned ? slot.across[1] : slot.across[2];
            }
        }
    }

    // Whether the orientation pass turned row k round, swapping its columns 2 and 3.
    bool IsTurned(int32_t k) const {
        const Slot& slot = slots_[static_cast<size_t>(k)];
        return (k >= 1) & (k <= orientedRows_) & (slot.v[0] <= n_) & (slot.turn < 0);
    }

    // The row across the side of row k opposite its column c + 1 (0..2), as the row was written.
    int32_t AcrossColumn(int32_t k, int c) const {
        return slots_[static_cast<size_t>(k)].across[c == 0 || !IsTurned(k) ? c : 3 - c];
    }

    // The circle table as the step-by-step trimming reads it.
    Table2<double> CircleTable(int32_t highestRow) const {
        Table2<double> table(0, highestRow, 0, 3);
        for (int32_t k = 0; k <= highestRow && k <= highestMade_; ++k) {
            for (int c = 0; c < 3; ++c) {
                table.at(k, c + 1) = slots_[static_cast<size_t>(k)].circle[c];
            }
        }
        return table;
    }

    void Trim(double factor, int32_t triangleCount, int32_t tableRows, const Table2<double>& workPoints) {
        std::vector<int32_t> first, second, holder;  // hull-edge rows from 1; row 0 unused
        first.push_back(0);
        second.push_back(0);
        holder.push_back(0);
        LargeVector<int32_t> rowsOfTriangle(rows_);
        for (int32_t k = 1; k <= triangleCount; ++k) {
            const int32_t* row = Row(k);
            if (row[1] > n_ && row[2] <= n_ && row[3] <= n_) {
                // The mesh triangle on the inner side of the super-triangle's row.
                const int32_t inner = AcrossColumn(k, 0);
                const int32_t found = IsSearchable(inner) ? inner : 0;
                first.push_back(row[2]);
                second.push_back(row[3]);
                holder.push_back(found);
                ++rowsOfTriangle[static_cast<size_t>(found)];
            }
        }
        int32_t hullEdgeCount = static_cast<int32_t>(first.size()) - 1;
        const auto edgeRow = [&](int32_t k) {
            if (k > tableRows) {
                platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
            }
            if (static_cast<size_t>(k) >= first.size()) {
                first.resize(static_cast<size_t>(k) + 1, 0);
                second.resize(static_cast<size_t>(k) + 1, 0);
                holder.resize(static_cast<size_t>(k) + 1, 0);
            }
            return static_cast<size_t>(k);
        };

        Guarded("RemoveThinTriangles", [&] {
            int32_t found = 0;
            int32_t k = 0;
            do {
                ++k;
                const size_t e = edgeRow(k);
                const int32_t t = holder[e];
                int32_t* row = Row(t);
                if (row[1] < 0) {
                    continue;
                }
                const int32_t a = row[1];
                const int32_t b = row[2];
                const int32_t c = row[3];
                if (!IsThinTriangle(CheckedX(a), CheckedY(a), CheckedX(b), CheckedY(b), CheckedX(c),
                                    CheckedY(c), slots_[static_cast<size_t>(t)].circle[2], factor)) {
                    continue;
                }
                if (IsPieSlice(first[e], second[e], a, b, c, workPoints)) {
                    continue;
                }
                if (rowsOfTriangle[static_cast<size_t>(t)] != 1) {
                    continue;
                }
                row[1] = -1;
                const Opened opened = OpenTriangle(first[e], second[e], a, b, c);
                first[e] = -1;
                second[e] = -1;
                const int32_t columns[3] = {a, b, c};
                for (const int32_t other : {opened.first, opened.second}) {
                    // The edge (apex, other) lies opposite the third vertex of t.
                    int j = 0;
                    while (columns[j] == opened.apex || columns[j] == other) {
                        ++j;
                    }
                    const int32_t inner = AcrossColumn(t, j);
                    if (IsSearchable(inner)) {
                        found = inner;
                    }
                    ++hullEdgeCount;
                    const size_t added = edgeRow(hullEdgeCount);
                    first[added] = opened.apex;
                    second[added] = other;
                    holder[added] = found;
                    ++rowsOfTriangle[static_cast<size_t>(found)];
                }
            } while (k != hullEdgeCount);
        });
    }

    void Draw(platform::DrawingSurface* picture, int32_t triangleCount, int32_t highestRow) const {
        if (picture == nullptr) {
            return;
        }
        for (int32_t k = 1; k <= triangleCount; ++k) {
            const int32_t* row = Row(k);
            if (row[1] < 1 || row[1] > n_) {
                continue;
            }
            const int32_t v1 = row[1], v2 = row[2], v3 = row[3];
            picture->Line(DrawX(X(v3)), DrawY(Y(v3)), DrawX(X(v1)), DrawY(Y(v1)), MeshColour);
            picture->Line(DrawX(X(v1)), DrawY(Y(v1)), DrawX(X(v2)), DrawY(Y(v2)), MeshColour);
            picture->Line(DrawX(X(v2)), DrawY(Y(v2)), DrawX(X(v3)), DrawY(Y(v3)), MeshColour);
        }
        for (int32_t k = 1; k <= highestRow; ++k) {
            const int32_t* row = Row(k);
            if (row[1] > n_ && row[2] <= n_ && row[3] <= n_) {
                picture->Line(DrawX(X(row[2])), DrawY(Y(row[2])), DrawX(X(row[3])), DrawY(Y(row[3])),
                              HullColour);
            }
        }
    }

  private:
    // A point's coordinates, a row that has it for a corner (while the mesh is proper; row 1, the
    // super-triangle's, until it is inserted), and the (at most two) cavity edges that end there, valid
    // while stamp is the star test's.
    struct alignas(32) Point {
        double x;
        double y;
        uint32_t stamp;
        int32_t row;
        int16_t edges;
        int16_t edge[2];
    };
    static_assert(sizeof(Point) == 32);

    // Everything the insertion reads of one row, in one cache line: the rows are reused in the order they
    // are freed, so neighbours in the plane lie anywhere in memory and each row touched costs one fetch.
    // A row is made all zero, so that its mark is older than any gathering's, and the rest is set as the row
    // is filled.
    struct alignas(64) Slot {
        double circle[3];  // centre x, centre y, radius squared
        int32_t v[3];      // the row's columns 1..3 while the points go in
        int32_t across[3];
        uint32_t mark;  // 2 x stamp of the last gathering that tested the row, + 1 when it took it
        int8_t turn;    // sign of the corners' turn: +1 anticlockwise, -1 clockwise, 0 flat or not a number
        uint16_t listed[3];  // while in a cavity: where each side's edge stands in the edge list
    };
    static_assert(sizeof(Slot) == 64);

    // One entry of the cavity's edge list, and the side of the cavity row it came from.
    struct CavityEdge {
        int32_t e1;
        int32_t e2;
        int32_t row;
        int32_t side;     // across index in that row
        int32_t outside;  // the row across it, -1 at the super-triangle's own sides
    };
    // Cavities larger than this are listed by comparing vertices: a list place must fit its row's slot.
    static constexpr size_t MaxListedCavity = 20000;
    // Cavities up to this many rows are sorted by insertion, and beyond the second count, whose square
    // would outgrow a sort's k log k, by comparing.
    static constexpr size_t SmallCavity = 16;
    static constexpr size_t LargeCavity = 256;

    static uint64_t OrderedKey(int32_t a, int32_t b) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
    }

    int32_t* Row(int32_t k) { return vertices_ + 4 * static_cast<ptrdiff_t>(k); }
    const int32_t* Row(int32_t k) const { return vertices_ + 4 * static_cast<ptrdiff_t>(k); }
    double X(int32_t v) const { return points_[static_cast<size_t>(v)].x; }
    double Y(int32_t v) const { return points_[static_cast<size_t>(v)].y; }
    double CheckedX(int32_t v) const {
        CheckVertex(v);
        return X(v);
    }
    double CheckedY(int32_t v) const {
        CheckVertex(v);
        return Y(v);
    }
    void CheckVertex(int32_t v) const {
        if (v < 0 || v > n_ + 3) {
            platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
        }
    }
    // A row the trimming's edge search would accept: in use, not trimmed, not touching the super-triangle.
    bool IsSearchable(int32_t k) const { return k >= 1 && Row(k)[1] >= 0 && Row(k)[1] <= n_; }
    double InCircleOf(const Slot& slot, double x, double y) const {
        return InCircle(slot.circle[0], slot.circle[1], slot.circle[2], x, y);
    }
    // The orientation as the step-by-step orientation pass computes it.
    int8_t Turn(int32_t a, int32_t b, int32_t c) const {
        const double turn = Cross(X(a), Y(a), X(b), Y(b), X(c), Y(c));
        return static_cast<int8_t>(static_cast<int>(turn > 0) - static_cast<int>(turn < 0));
    }
    bool InCavity(int32_t t) const { return slots_[static_cast<size_t>(t)].mark == 2 * stamp_ + 1; }

    struct Grid {
        int32_t size;
        LargeVector<int32_t> lastPoint;  // per cell, the point inserted last there; 0 while none
    };

    // A point's column and row in the finest grid; grid level l (2^l cells a side) holds it in the cell
    // of the coordinates shifted right by the levels between.
    struct Cell {
        uint32_t x;
        uint32_t y;
    };
    Cell FinestCell(double x, double y) const {
        const int32_t size = grids_.back().size;
        const auto clamp = [&](double u) {
            const double scaled = u * size;
            if (!(scaled >= 0)) {
                return 0u;
            }
            const auto cell = static_cast<uint32_t>(scaled >= size ? size - 1 : static_cast<int32_t>(scaled));
            return cell;
        };
        return {clamp(x), clamp(y)};
    }
    size_t CellIndex(size_t level, Cell cell) const {
        const auto shift = static_cast<uint32_t>(grids_.size() - 1 - level);
        return (static_cast<size_t>(cell.y >> shift) << level) + (cell.x >> shift);
    }

    // A point near the one in the cell, to start the walk from one of its rows: the point inserted last in
    // the finest cell around it that holds one, so the walk is short whatever the order of the points.
    // Point 0 when there is none; its row is the super-triangle's.
    int32_t NearPoint(Cell cell) const {
        for (size_t level = grids_.size(); level-- > 0;) {
            const int32_t point = grids_[level].lastPoint[CellIndex(level, cell)];
            if (point != 0) {
                return point;
            }
        }
        return 0;
    }

    // The row across the first side of a row that is not flat whose far side (x, y) lies on; the row
    // itself when (x, y) lies inside it or on its border, -1 where that side is the super-triangle's.
    int32_t Facing(const Slot& slot, int32_t row, double x, double y) const {
        for (int j = 0; j < 3; ++j) {
            const int32_t a = slot.v[(j + 1) % 3];
            const int32_t b = slot.v[(j + 2) % 3];
            const double side = Cross(X(a), Y(a), X(b), Y(b), x, y);
            if (slot.turn > 0 ? side < 0 : side > 0) {
                return slot.across[j];
            }
        }
        return row;
    }

    // Walks towards (x, y) across the side that faces it, until a row whose circle holds the point: that
    // row belongs to the cavity, and the gathering starts there. -1 when the walk leaves the mesh, meets a
    // flat row or goes on for longer than the mesh is.
    int32_t Locate(int32_t t, double x, double y, int32_t triangleCount) const {
        for (int32_t step = 0; step <= triangleCount + 8; ++step) {
            const Slot& slot = slots_[static_cast<size_t>(t)];
            if (InCircleOf(slot, x, y) >= 0) {
                return t;
            }
            for (const int32_t neighbour : slot.across) {
                if (neighbour >= 0) {
                    __builtin_prefetch(&slots_[static_cast<size_t>(neighbour)]);
                }
            }
            if (slot.turn == 0) {
                return -1;
            }
            const int32_t next = Facing(slot, t, x, y);
            // Inside the row, or on its border, yet outside its circle: round-off the gathering cannot
            // vouch for.
            if (next == t || next < 0) {
                return -1;
            }
            t = next;
        }
        return -1;
    }

    // One step of a walk under way, taken a few points before its own: from a row whose circle holds the
    // point the walk goes no further; from any other it goes across the side that faces the point, and asks
    // for what the next step reads of the row there, the row itself having been asked for a step before.
    // True when the walk has ended.
    bool WalkStep(int32_t& row, double x, double y) const {
        const Slot& slot = slots_[static_cast<size_t>(row)];
        if (InCircleOf(slot, x, y) >= 0) {
            return true;
        }
        if (slot.turn == 0) {
            return false;
        }
        const int32_t next = Facing(slot, row, x, y);
        if (next >= 0 && next != row) {
            row = next;
            FetchAround(slots_[static_cast<size_t>(row)]);
        }
        return false;
    }

    // Asks for the rows across the row's sides and for its corners, which are read soon.
    void FetchAround(const Slot& slot) const {
        for (int j = 0; j < 3; ++j) {
            if (slot.across[j] >= 0) {
                __builtin_prefetch(&slots_[static_cast<size_t>(slot.across[j])]);
            }
            __builtin_prefetch(&points_[static_cast<size_t>(slot.v[j])]);
        }
    }

    // The cavity by a search over neighbours from a row whose circle holds the point, in ascending rows.
    bool Gather(int32_t startRow, double x, double y, int32_t triangleCount) {
        const int32_t start = Locate(startRow, x, y, triangleCount);
        if (start < 0) {
            return false;
        }
        ++stamp_;
        const uint32_t tested = 2 * stamp_;
        cavity_.clear();
        slots_[static_cast<size_t>(start)].mark = tested + 1;
        cavity_.push_back(start);
        // Breadth first, the cavity list doubling as the queue.
        for (size_t q = 0; q < cavity_.size(); ++q) {
            const int32_t t = cavity_[q];
            for (const int32_t w : slots_[static_cast<size_t>(t)].across) {
                if (w < 0) {
                    continue;
                }
                Slot& neighbour = slots_[static_cast<size_t>(w)];
                if ((neighbour.mark | 1) == tested + 1) {
                    continue;
                }
                const bool inside = InCircleOf(neighbour, x, y) >= 0;
                neighbour.mark = tested + (inside ? 1 : 0);
                if (inside) {
                    // Its corners are read by the star test, and the rows around it by this search.
                    FetchAround(neighbour);
                    cavity_.push_back(w);
                }
            }
        }
        SortCavity();
        return true;
    }

    // The cavity's rows, each listed once, in ascending order. The search finds them in no order at all. A
    // handful is sorted in place; a larger cavity (the long fan along the hull's front when the points come
    // in row by row: some forty rows a point) would cost an insertion sort, or any sort by comparing, a
    // mispredicted branch for nearly every step, so each row goes straight to its place, the count of rows
    // below it, counted without branching. Rows are distinct, so both ways give the same order.
    void SortCavity() {
        const size_t count = cavity_.size();
        if (count <= SmallCavity) {
            for (size_t k = 1; k < count; ++k) {
                const int32_t row = cavity_[k];
                size_t m = k;
                for (; m > 0 && cavity_[m - 1] > row; --m) {
                    cavity_[m] = cavity_[m - 1];
                }
                cavity_[m] = row;
            }
            return;
        }
        if (count > LargeCavity) {
            std::sort(cavity_.begin(), cavity_.end());
            return;
        }
        sorted_.resize(count);
        const int32_t* rows = cavity_.data();
        for (size_t k = 0; k < count; ++k) {
            const int32_t row = rows[k];
            uint32_t below = 0;
            for (size_t m = 0; m < count; ++m) {
                below += static_cast<uint32_t>(rows[m] < row);
            }
            sorted_[below] = row;
        }
        cavity_.swap(sorted_);
    }

    // The cavity as the step-by-step insertion finds it: every row in use whose circle holds the point.
    void Scan(double x, double y, int32_t triangleCount) {
        ++stamp_;
        cavity_.clear();
        for (int32_t t = 1; t <= triangleCount; ++t) {
            Slot& slot = slots_[static_cast<size_t>(t)];
            if (InCircleOf(slot, x, y) >= 0) {
                slot.mark = 2 * stamp_ + 1;
                cavity_.push_back(t);
            }
        }
    }

    // The cavity's edge list as the step-by-step insertion builds it: the rows in ascending order, their
    // sides (2, 3), (1, 3), (1, 2); an edge already listed is dropped by moving the last entry into its
    // place, anything else is appended. On a proper mesh an edge is listed already exactly when it is a side
    // between two cavity rows whose other row came first (both rows name it with the same vertex order,
    // oldest first), so the list is built from the neighbour table without comparing vertices: each listed
    // side keeps its place in its row, and the row across finds the entry there.
    void BuildEdgeList() {
        if (degraded_ || cavity_.size() > MaxListedCavity) {
            BuildEdgeListByVertices();
            return;
        }
        edges_.clear();
        for (const int32_t t : cavity_) {
            Slot& slot = slots_[static_cast<size_t>(t)];
            for (int32_t j = 0; j < 3; ++j) {
                const int32_t w = slot.across[j];
                if (w >= 0 && w < t && InCavity(w)) {
                    const Slot& earlier = slots_[static_cast<size_t>(w)];
                    const int32_t back = earlier.across[0] == t ? 0 : earlier.across[1] == t ? 1 : 2;
                    const size_t at = earlier.listed[back];
                    edges_[at] = edges_.back();
                    edges_.pop_back();
                    if (at < edges_.size()) {
                        slots_[static_cast<size_t>(edges_[at].row)].listed[edges_[at].side] =
                            static_cast<uint16_t>(at);
                    }
                    continue;
                }
                const int32_t a = j == 0 ? slot.v[1] : slot.v[0];
                const int32_t b = j == 2 ? slot.v[1] : slot.v[2];
                slot.listed[j] = static_cast<uint16_t>(edges_.size());
                edges_.push_back({a, b, t, j, w});
            }
        }
    }

    // The same list by comparing vertex pairs, for a mesh whose neighbour table may no longer hold.
    // The searches over these few entries compare all of them without branching on the outcome, which goes
    // either way at random and so would mispredict.
    void BuildEdgeListByVertices() {
        edges_.clear();
        edgeKeys_.clear();
        const auto addOrDrop = [&](int32_t a, int32_t b, int32_t row, int32_t side) {
            const uint64_t key = OrderedKey(a, b);
            // Entries never repeat an ordered pair, so the match is unique.
            size_t found = edgeKeys_.size();
            for (size_t m = 0; m < edgeKeys_.size(); ++m) {
                found = edgeKeys_[m] == key ? m : found;
            }
            if (found != edgeKeys_.size()) {
                edges_[found] = edges_.back();
                edges_.pop_back();
                edgeKeys_[found] = edgeKeys_.back();
                edgeKeys_.pop_back();
                return;
            }
            edges_.push_back({a, b, row, side, slots_[static_cast<size_t>(row)].across[side]});
            edgeKeys_.push_back(key);
        };
        for (const int32_t t : cavity_) {
            const int32_t* v = slots_[static_cast<size_t>(t)].v;
            addOrDrop(v[1], v[2], t, 0);
            addOrDrop(v[0], v[2], t, 1);
            addOrDrop(v[0], v[1], t, 2);
        }
    }

    // k cavity rows, joined over their sides, whose k + 2 listed edges each face a row outside and close
    // into one ring, every end on exactly two of them. On a proper mesh the list holds exactly the sides
    // that face out of the cavity (a side shared by two cavity rows is listed twice with the same vertex
    // order, oldest first, and dropped), so the count rules out holes and inner vertices, and the ring
    // rules out a border that touches itself. A cavity found by the gathering is joined already.
    bool IsProperStar(bool checkJoined) {
        // A ring longer than its ends can number is left to the step-by-step insertion.
        if (edges_.size() != cavity_.size() + 2 || edges_.size() > INT16_MAX) {
            return false;
        }
        ++pointStamp_;
        size_t ends = 0;
        const size_t count = edges_.size();
        for (size_t m = 0; m < count; ++m) {
            const CavityEdge& edge = edges_[m];
            if (edge.outside >= 0 && InCavity(edge.outside)) {
                return false;
            }
            // Whether an end was met before goes either way at random: no branch on it.
            for (const int32_t v : {edge.e1, edge.e2}) {
                Point& point = points_[static_cast<size_t>(v)];
                const auto met = static_cast<int32_t>(point.stamp == pointStamp_);
                point.stamp = pointStamp_;
                const int32_t before = point.edges & -met;
                ends += static_cast<size_t>(1 - met);
                if (before == 2) {
                    return false;
                }
                point.edge[before] = static_cast<int16_t>(m);
                point.edges = static_cast<int16_t>(before + 1);
            }
        }
        if (ends != count) {
            return false;
        }
        return !checkJoined || IsJoined();
    }

    // Every cavity row reached from the first over sides between cavity rows.
    bool IsJoined() {
        const uint32_t reached = 2 * stamp_ + 2;  // no gathering has used it yet: the next stamp's "tested"
        size_t count = 1;
        pending_.clear();
        pending_.push_back(cavity_.front());
        slots_[static_cast<size_t>(cavity_.front())].mark = reached;
        while (!pending_.empty()) {
            const int32_t t = pending_.back();
            pending_.pop_back();
            for (const int32_t w : slots_[static_cast<size_t>(t)].across) {
                if (w >= 0 && InCavity(w)) {
                    slots_[static_cast<size_t>(w)].mark = reached;
                    pending_.push_back(w);
                    ++count;
                }
            }
        }
        // Back to "in the cavity" for the commit's checks.
        for (const int32_t t : cavity_) {
            slots_[static_cast<size_t>(t)].mark = 2 * stamp_ + 1;
        }
        return count == cavity_.size();
    }

    // A proper star: its rows, circles and the links across every side.
    void CommitStar(int32_t i, double x, double y, int32_t& triangleCount) {
        const size_t k = cavity_.size();
        const size_t count = edges_.size();
        // The two new rows start empty, so that a row this commit fails to fill is no row.
        slots_[static_cast<size_t>(triangleCount) + 1] = Slot{};
        slots_[static_cast<size_t>(triangleCount) + 2] = Slot{};
        highestMade_ = triangleCount + 2;
        created_.resize(count);
        for (size_t m = 0; m < count; ++m) {
            created_[m] = m < k ? cavity_[k - 1 - m] : triangleCount + 1 + static_cast<int32_t>(m - k);
        }
        for (size_t m = 0; m < count; ++m) {
            const CavityEdge& edge = edges_[m];
            const int32_t e1 = edge.e1;
            const int32_t e2 = edge.e2;
            const Circle circle = CircleThrough(x, y, X(e1), Y(e1), X(e2), Y(e2));
            Slot& stored = slots_[static_cast<size_t>(created_[m])];
            stored.circle[0] = circle.x;
            stored.circle[1] = circle.y;
            stored.circle[2] = circle.radiusSquared;
            stored.v[0] = e1;
            stored.v[1] = e2;
            stored.v[2] = i;
            stored.turn = Turn(e1, e2, i);
            // Across (e2, i) and (e1, i): the other new triangles at e2 and at e1.
            const Point& atSecond = points_[static_cast<size_t>(e2)];
            const Point& atFirst = points_[static_cast<size_t>(e1)];
            stored.across[0] =
                created_[static_cast<size_t>(atSecond.edge[atSecond.edge[0] == int32_t(m) ? 1 : 0])];
            stored.across[1] =
                created_[static_cast<size_t>(atFirst.edge[atFirst.edge[0] == int32_t(m) ? 1 : 0])];
            // The rows that had the edge's ends for corners may be gone: the new one has them.
            points_[static_cast<size_t>(e1)].row = created_[m];
            points_[static_cast<size_t>(e2)].row = created_[m];
            stored.across[2] = edge.outside;
            if (edge.outside >= 0) {
                // The side of the row outside that faces the cavity lies opposite its corner off the edge.
                Slot& outer = slots_[static_cast<size_t>(edge.outside)];
                const int on0 = (outer.v[0] == e1) | (outer.v[0] == e2);
                const int on1 = (outer.v[1] == e1) | (outer.v[1] == e2);
                outer.across[on0 * (1 + on1)] = created_[m];
            }
        }
        points_[static_cast<size_t>(i)].row = created_.back();
        triangleCount += 2;
        freeTop_ = triangleCount + 1;
    }

    // A cavity that is no proper star, inserted as the step-by-step insertion does, rows' stack and all;
    // the neighbour table no longer describes the mesh after it.
    void CommitLiteral(int32_t i, double x, double y, int32_t& triangleCount) {
        if (!degraded_) {
            degraded_ = true;
            freeSlots_.resize(4 * static_cast<size_t>(n_) + 1);
            for (size_t j = 0; j < freeSlots_.size(); ++j) {
                freeSlots_[j] = static_cast<int32_t>(j);
            }
        }
        for (const int32_t t : cavity_) {
            if (freeTop_ < 1) {
                platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
            }
            --freeTop_;
            freeSlots_[static_cast<size_t>(freeTop_)] = t;
        }
        for (const CavityEdge& edge : edges_) {
            const Circle circle = CircleThrough(x, y, X(edge.e1), Y(edge.e1), X(edge.e2), Y(edge.e2));
            if (static_cast<size_t>(freeTop_) >= freeSlots_.size()) {
                platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
            }
            const int32_t slot = freeSlots_[static_cast<size_t>(freeTop_)];
            if (static_cast<size_t>(slot) >= slots_.size()) {
                slots_.resize(static_cast<size_t>(slot) + 1);
            }
            for (; highestMade_ < slot; ++highestMade_) {
                slots_[static_cast<size_t>(highestMade_) + 1] = Slot{};
            }
            Slot& stored = slots_[static_cast<size_t>(slot)];
            stored.circle[0] = circle.x;
            stored.circle[1] = circle.y;
            stored.circle[2] = circle.radiusSquared;
            stored.v[0] = edge.e1;
            stored.v[1] = edge.e2;
            stored.v[2] = i;
            stored.turn = Turn(edge.e1, edge.e2, i);
            ++freeTop_;
        }
        triangleCount += 2;
    }

    int32_t n_;
    size_t rows_;  // triangle rows 0..2N + 1
    int32_t* vertices_;
    // Every point and row is written in full before it is read: their tables start unset.
    platform::UnsetStorage<Point> points_;
    uint32_t pointStamp_ = 0;
    platform::UnsetStorage<Slot> slots_;
    int32_t highestMade_ = 1;         // rows from here on were never made
    std::vector<int32_t> freeSlots_;  // the rows' stack, once the mesh is no longer proper
    int32_t freeTop_ = 2;
    int32_t orientedRows_ = 0;  // the rows the orientation pass went over
    uint32_t stamp_ = 0;
    bool degraded_ = false;
    std::vector<Grid> grids_;
    std::vector<int32_t> cavity_;
    std::vector<int32_t> sorted_;  // SortCavity's other buffer
    std::vector<int32_t> pending_;
    std::vector<CavityEdge> edges_;
    std::vector<uint64_t> edgeKeys_;  // edges_ as OrderedKey
    std::vector<int32_t> created_;
};

// What the fast path needs: the tables in the layout the dataset processing makes, and points that the
// preparation has normalised inside the super-triangle.
bool FitsFastPath(int32_t n, const Table2<double>& workPoints, const Table2<int32_t>& vertices,
                  int32_t rowsOnEntry) {
    if (n < 1 || n > (INT32_MAX - 8) / 4 || rowsOnEntry != 4 * n) {
        return false;
    }
    if (!workPoints.IsAllocated() || workPoints.LowerBound(1) != 0 || workPoints.UpperBound(1) < n + 3 ||
        workPoints.LowerBound(2) > 1 || workPoints.UpperBound(2) < 2) {
        return false;
    }
    if (!vertices.IsAllocated() || vertices.LowerBound(1) != 0 || vertices.UpperBound(1) != 4 * n ||
        vertices.LowerBound(2) != 0 || vertices.UpperBound(2) != 3) {
        return false;
    }
    for (int v = 0; v < 3; ++v) {
        if (workPoints.at(n + 1 + v, 1) != SuperTriangle[v][0] ||
            workPoints.at(n + 1 + v, 2) != SuperTriangle[v][1]) {
            return false;
        }
    }
    for (int32_t i = 0; i <= n; ++i) {
        const double x = workPoints.at(i, 1);
        const double y = workPoints.at(i, 2);
        if (!(x >= -0.5 && x <= 1.5 && y >= -0.5 && y <= 1.5)) {
            return false;
        }
    }
    return true;
}

// Autogrid, with the rows across every row's sides to neighbours when it is given and they are known.
void Triangulate(int32_t PointCount, Table2<double>& WorkPoints, double TriangulationFactor,
                 int32_t& TriangleCount, Table2<int32_t>& TriangleVertices, RowNeighbours* neighbours) {
    if (neighbours != nullptr) {
        RowNeighbours().swap(*neighbours);
    }
    const int32_t rowsOnEntry = TriangleCount;
    if (rowsOnEntry < -1) {
        platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
    }
    PreprocessData(PointCount, WorkPoints);
    if (!FitsFastPath(PointCount, WorkPoints, TriangleVertices, rowsOnEntry)) {
        Table2<double> circles(0, rowsOnEntry, 0, 3);
        NaturalNeighbourSort(PointCount, WorkPoints, circles, TriangleVertices, TriangleCount);
        TrimHull(PointCount, WorkPoints, TriangulationFactor, TriangleCount, TriangleVertices, circles);
        DrawTriangulation(MainWindow().PlotPicture(), PointCount, TriangleCount, TriangleVertices,
                          WorkPoints);
        DrawHullEdges(PointCount, TriangleVertices, WorkPoints, MainWindow().PlotPicture());
        return;
    }

    FastMesh mesh(PointCount, WorkPoints, TriangleVertices);
    bool described = false;
    Guarded("NaturalNeighbourSort", [&] { described = mesh.Insert(TriangleCount, neighbours); });
    if (described) {
        mesh.Trim(TriangulationFactor, TriangleCount, HullEdgeRows(PointCount, TriangleCount), WorkPoints);
    } else {
        if (neighbours != nullptr) {
            RowNeighbours().swap(*neighbours);
        }
        TrimHull(PointCount, WorkPoints, TriangulationFactor, TriangleCount, TriangleVertices,
                 mesh.CircleTable(rowsOnEntry));
    }
    mesh.Draw(MainWindow().PlotPicture(), TriangleCount, TriangleVertices.UpperBound(1));
}

}  // namespace

void Autogrid(int32_t PointCount, Table2<double>& WorkPoints, double TriangulationFactor,
              int32_t& TriangleCount, Table2<int32_t>& TriangleVertices) {
    Triangulate(PointCount, WorkPoints, TriangulationFactor, TriangleCount, TriangleVertices, nullptr);
}

void Autogrid(int32_t PointCount, Table2<double>& WorkPoints, double TriangulationFactor,
              int32_t& TriangleCount, Table2<int32_t>& TriangleVertices, RowNeighbours& Neighbours) {
    Triangulate(PointCount, WorkPoints, TriangulationFactor, TriangleCount, TriangleVertices, &Neighbours);
}

}  // namespace MAutogrid

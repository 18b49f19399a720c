#include "engine/MAutogrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/MainWindowLink.h"
#include "platform/DrawingSurface.h"
#include "platform/Error.h"
#include "platform/UserInterface.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace MAutogrid {

double DrawWindowMin = -0.05;
double DrawWindowMax = 1.05;
float DrawScale = 0.9f;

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
    circle.x = platform::Divide(c1 * b2 - c2 * b1, det);
    circle.y = platform::Divide(a1 * c2 - a2 * c1, det);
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

// Storage for the insertion's large tables, which it reads at scattered places: in pages of 2 MiB where
// the system offers them, so that a read seldom also misses the address translation.
template <class T>
struct LargePageAllocator {
    using value_type = T;
    static constexpr size_t PageBytes = size_t{2} << 20;

    LargePageAllocator() = default;
    template <class U>
    LargePageAllocator(const LargePageAllocator<U>&) {}

    T* allocate(size_t count) {
        const size_t bytes = count * sizeof(T);
        if (bytes < PageBytes) {
            return static_cast<T*>(::operator new (bytes, std::align_val_t{alignof(T)}));
        }
        const size_t rounded = (bytes + PageBytes - 1) / PageBytes * PageBytes;
        void* memory = std::aligned_alloc(PageBytes, rounded);
        if (memory == nullptr) {
            throw std::bad_alloc();
        }
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        madvise(memory, rounded, MADV_HUGEPAGE);
#endif
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, size_t count) {
        if (count * sizeof(T) < PageBytes) {
            ::operator delete (memory, std::align_val_t{alignof(T)});
        } else {
            std::free(memory);
        }
    }
    template <class U>
    bool operator==(const LargePageAllocator<U>&) const {
        return true;
    }
};

template <class T>
using LargeVector = std::vector<T, LargePageAllocator<T>>;

bool HasVertex(const Table2<int32_t>& vertices, int32_t row, int32_t vertex) {
    return vertices(row, 1) == vertex || vertices(row, 2) == vertex || vertices(row, 3) == vertex;
}

}  // namespace

void PreprocessData(int32_t PointCount, Table2<double>& WorkPoints) {
    Guarded("PreprocessData", [&] {
        const int32_t n = PointCount;
        // A coordinate that is not a number would pass every comparison below unseen and spoil the mesh.
        for (int32_t i = 1; i <= n; ++i) {
            if (!std::isfinite(WorkPoints(i, 1)) || !std::isfinite(WorkPoints(i, 2))) {
                throw platform::Error(
                    5, "MAutogrid.PreprocessData",
                    "Point " + std::to_string(i) + " has a ride height that is not a number");
            }
        }
        double smallestX = WorkPoints(1, 1);
        double largestX = smallestX;
        double smallestY = WorkPoints(1, 2);
        double largestY = smallestY;
        for (int32_t i = 1; i <= n; ++i) {
            const double x = WorkPoints(i, 1);
            const double y = WorkPoints(i, 2);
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
            double x = WorkPoints(i, 1) + (r1 - 0.5) * (rangeX / 100000);
            double y = WorkPoints(i, 2) + (r2 - 0.5) * (rangeY / 100000);
            x = platform::Divide(x - smallestX, rangeX);
            WorkPoints(i, 1) = x;
            y = platform::Divide(y - smallestY, rangeY);
            WorkPoints(i, 2) = y;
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
// where the super-triangle ends), and grids of a row near the point inserted last in each cell. The rows
// live in the mesh's own slots while the points go in and are written to the triangle table at the end.
// A new point is located by walking from a nearby triangle, its cavity (the triangles whose circle holds
// it) is gathered over neighbours, and the cavity's triangles are then processed in ascending row order
// exactly as the full scan would, so rows, vertex order and circles come out the same.
//
// The walk and the gathering rely on the mesh being a proper triangulation. Whenever a cavity is not a
// proper star (k triangles with k + 2 boundary edges that close into one ring), that point is inserted by
// the full scan; when even that cavity is no star, every later point is too, and the trimming falls back
// to the table searches.
class FastMesh {
  public:
    FastMesh(int32_t pointCount, const Table2<double>& workPoints, Table2<int32_t>& triangleVertices)
        : n_(pointCount),
          rows_(2 * static_cast<size_t>(pointCount) + 2),
          vertices_(&triangleVertices.at(0, 0)),
          points_(static_cast<size_t>(pointCount) + 4),
          slots_(rows_),
          freeSlots_(4 * static_cast<size_t>(pointCount) + 1) {
        for (int32_t i = 0; i <= n_ + 3; ++i) {
            points_[static_cast<size_t>(i)].x = workPoints.at(i, 1);
            points_[static_cast<size_t>(i)].y = workPoints.at(i, 2);
        }
        // Grids of 1, 4, 16 ... cells, the finest with about two points a cell once all are in.
        for (int32_t size = 1; grids_.empty() || 2 * static_cast<int64_t>(size) * size <= pointCount;
             size *= 2) {
            grids_.push_back(
                {size, LargeVector<int32_t>(static_cast<size_t>(size) * static_cast<size_t>(size), 0)});
        }
    }

    // True when every point went in and the neighbour table still describes the mesh.
    bool Insert(int32_t& triangleCount) {
        int32_t* row1 = Row(1);
        row1[1] = n_ + 1;
        row1[2] = n_ + 2;
        row1[3] = n_ + 3;
        Slot& super = slots_[1];
        super.v[0] = n_ + 1;
        super.v[1] = n_ + 2;
        super.v[2] = n_ + 3;
        super.circle[0] = 0;
        super.circle[1] = 0;
        super.circle[2] = SuperCircleRadiusSquared;
        for (size_t j = 0; j < freeSlots_.size(); ++j) {
            freeSlots_[j] = static_cast<int32_t>(j);
        }
        triangleCount = 1;
        freeTop_ = 2;

        try {
            InsertPoints(triangleCount);
        } catch (...) {
            WriteRows();
            throw;
        }
        WriteRows();

        for (int32_t k = 1; k <= triangleCount; ++k) {
            int32_t* row = Row(k);
            if (row[1] <= n_ && Cross(X(row[1]), Y(row[1]), X(row[2]), Y(row[2]), X(row[3]), Y(row[3])) < 0) {
                std::swap(row[2], row[3]);
                std::swap(Across(k)[1], Across(k)[2]);
            }
        }
        return !degraded_;
    }

    void InsertPoints(int32_t& triangleCount) {
        for (int32_t i = 1; i <= n_; ++i) {
            const double x = X(i);
            const double y = Y(i);
            // The points come in no order in the plane, so the grid cell and the first row of the walk of
            // the next points are fetched while this one goes in.
            if (i + 2 <= n_) {
                __builtin_prefetch(&grids_.back().lastRow[CellOf(grids_.back(), X(i + 2), Y(i + 2))]);
            }
            if (i + 1 <= n_) {
                __builtin_prefetch(&slots_[static_cast<size_t>(StartRow(X(i + 1), Y(i + 1)))]);
            }
            bool inserted = false;
            if (!degraded_ && Gather(x, y, triangleCount)) {
                BuildEdgeList();
                if (IsProperStar()) {
                    Commit(i, x, y, true, triangleCount);
                    inserted = true;
                }
            }
            if (!inserted) {
                Scan(x, y, triangleCount);
                BuildEdgeList();
                const bool proper = !degraded_ && IsProperStar();
                Commit(i, x, y, proper, triangleCount);
                degraded_ = degraded_ || !proper;
            }
        }
    }

    // The rows the insertion wrote, into the triangle table: written there as they change, each would cost
    // a fetch of one more line of scattered memory per new triangle.
    void WriteRows() {
        for (size_t k = 0; k < slots_.size(); ++k) {
            const Slot& slot = slots_[k];
            if (slot.v[0] != 0) {
                int32_t* row = Row(static_cast<int32_t>(k));
                row[1] = slot.v[0];
                row[2] = slot.v[1];
                row[3] = slot.v[2];
            }
        }
    }

    // The circle table as the step-by-step trimming reads it.
    Table2<double> CircleTable(int32_t highestRow) const {
        Table2<double> table(0, highestRow, 0, 3);
        for (int32_t k = 0; k <= highestRow && static_cast<size_t>(k) < slots_.size(); ++k) {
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
        std::vector<int32_t> rowsOfTriangle(rows_, 0);
        for (int32_t k = 1; k <= triangleCount; ++k) {
            const int32_t* row = Row(k);
            if (row[1] > n_ && row[2] <= n_ && row[3] <= n_) {
                // The mesh triangle on the inner side of the super-triangle's row.
                const int32_t inner = Across(k)[0];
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
                    const int32_t inner = Across(t)[j];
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
    // A point's coordinates, and what the star test finds at it: the boundary sides and the edges of the
    // cavity that end there (the first two of each), valid while stamp is the test's.
    struct alignas(64) Point {
        double x = 0;
        double y = 0;
        int32_t stamp = 0;
        int32_t sides = 0;
        int32_t side[2] = {0, 0};
        int32_t edges = 0;
        int32_t edge[2] = {0, 0};
    };

    // Everything the insertion reads of one row, in one cache line: the rows are reused in the order they
    // are freed, so neighbours in the plane lie anywhere in memory and each row touched costs one fetch.
    struct alignas(64) Slot {
        double circle[3] = {0, 0, 0};  // centre x, centre y, radius squared
        int32_t v[3] = {0, 0, 0};      // the row's columns 1..3 while the points go in
        int32_t across[3] = {-1, -1, -1};
        int32_t tested = 0;    // stamp of the last cavity search that tested the row
        int32_t inCavity = 0;  // stamp of the last cavity that took it
    };

    static uint64_t OrderedKey(int32_t a, int32_t b) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
    }

    int32_t* Across(int32_t k) { return slots_[static_cast<size_t>(k)].across; }
    const int32_t* Across(int32_t k) const { return slots_[static_cast<size_t>(k)].across; }

    struct BoundarySide {
        int32_t a;
        int32_t b;
        int32_t outside;  // the row across, -1 at the super-triangle's own sides
    };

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
    double InCircleOf(int32_t t, double x, double y) const {
        const double* circle = slots_[static_cast<size_t>(t)].circle;
        return InCircle(circle[0], circle[1], circle[2], x, y);
    }

    struct Grid {
        int32_t size;
        LargeVector<int32_t> lastRow;  // per cell, a row at the point inserted last there; 0 while none
    };

    static size_t CellOf(const Grid& grid, double x, double y) {
        const auto clamp = [&](double u) {
            const double scaled = u * grid.size;
            if (!(scaled >= 0)) {
                return 0;
            }
            const auto cell = static_cast<int32_t>(scaled);
            return cell >= grid.size ? grid.size - 1 : cell;
        };
        return static_cast<size_t>(clamp(y)) * static_cast<size_t>(grid.size) + static_cast<size_t>(clamp(x));
    }

    // A row to start the walk from: near a point inserted in the finest cell around (x, y) that holds one,
    // so the walk is short whatever the order of the points.
    int32_t StartRow(double x, double y) const {
        for (auto grid = grids_.rbegin(); grid != grids_.rend(); ++grid) {
            const int32_t row = grid->lastRow[CellOf(*grid, x, y)];
            if (row != 0) {
                return row;
            }
        }
        return 1;
    }

    // Walks towards (x, y) across the side that faces it; the row that holds it, or -1.
    int32_t Locate(double x, double y, int32_t triangleCount) const {
        int32_t t = StartRow(x, y);
        for (int32_t step = 0; step <= triangleCount + 8; ++step) {
            const Slot& slot = slots_[static_cast<size_t>(t)];
            for (const int32_t neighbour : slot.across) {
                if (neighbour >= 0) {
                    __builtin_prefetch(&slots_[static_cast<size_t>(neighbour)]);
                }
            }
            const int32_t v[3] = {slot.v[0], slot.v[1], slot.v[2]};
            const double turn = Cross(X(v[0]), Y(v[0]), X(v[1]), Y(v[1]), X(v[2]), Y(v[2]));
            if (!(turn != 0)) {
                return -1;
            }
            int32_t next = t;
            for (int j = 0; j < 3; ++j) {
                const int32_t a = v[(j + 1) % 3];
                const int32_t b = v[(j + 2) % 3];
                const double side = Cross(X(a), Y(a), X(b), Y(b), x, y);
                if (turn > 0 ? side < 0 : side > 0) {
                    next = slot.across[j];
                    break;
                }
            }
            if (next == t) {
                return t;
            }
            if (next < 0) {
                return -1;
            }
            t = next;
        }
        return -1;
    }

    // The cavity by a search over neighbours from the triangle that holds the point.
    bool Gather(double x, double y, int32_t triangleCount) {
        const int32_t start = Locate(x, y, triangleCount);
        if (start < 0 || !(InCircleOf(start, x, y) >= 0)) {
            return false;
        }
        ++stamp_;
        cavity_.clear();
        pending_.clear();
        slots_[static_cast<size_t>(start)].tested = stamp_;
        slots_[static_cast<size_t>(start)].inCavity = stamp_;
        cavity_.push_back(start);
        pending_.push_back(start);
        while (!pending_.empty()) {
            const int32_t t = pending_.back();
            pending_.pop_back();
            for (size_t j = 0; j < 3; ++j) {
                const int32_t w = slots_[static_cast<size_t>(t)].across[j];
                if (w < 0 || slots_[static_cast<size_t>(w)].tested == stamp_) {
                    continue;
                }
                slots_[static_cast<size_t>(w)].tested = stamp_;
                if (InCircleOf(w, x, y) >= 0) {
                    slots_[static_cast<size_t>(w)].inCavity = stamp_;
                    cavity_.push_back(w);
                    pending_.push_back(w);
                }
            }
        }
        std::sort(cavity_.begin(), cavity_.end());
        return true;
    }

    // The cavity as the step-by-step insertion finds it: every row in use whose circle holds the point.
    void Scan(double x, double y, int32_t triangleCount) {
        ++stamp_;
        cavity_.clear();
        for (int32_t t = 1; t <= triangleCount; ++t) {
            if (InCircleOf(t, x, y) >= 0) {
                slots_[static_cast<size_t>(t)].inCavity = stamp_;
                cavity_.push_back(t);
            }
        }
    }

    // The cavity's edge list, built as the step-by-step insertion builds it (a shared edge is dropped by
    // moving the last entry into its place), so the new triangles come in the same order.
    // The searches over these few entries compare all of them without branching on the outcome, which goes
    // either way at random and so would mispredict.
    void BuildEdgeList() {
        edges_.clear();
        edgeKeys_.clear();
        const auto addOrDrop = [&](int32_t a, int32_t b) {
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
            edges_.emplace_back(a, b);
            edgeKeys_.push_back(key);
        };
        for (const int32_t t : cavity_) {
            const int32_t* v = slots_[static_cast<size_t>(t)].v;
            addOrDrop(v[1], v[2]);
            addOrDrop(v[0], v[2]);
            addOrDrop(v[0], v[1]);
        }
    }

    // k cavity triangles whose k + 2 boundary sides are the edge list and meet two at every vertex.
    bool IsProperStar() {
        boundary_.clear();
        for (const int32_t t : cavity_) {
            const Slot& slot = slots_[static_cast<size_t>(t)];
            for (size_t j = 0; j < 3; ++j) {
                const int32_t w = slot.across[j];
                if (w < 0 || slots_[static_cast<size_t>(w)].inCavity != stamp_) {
                    boundary_.push_back({slot.v[(j + 1) % 3], slot.v[(j + 2) % 3], w});
                }
            }
        }
        if (boundary_.size() != cavity_.size() + 2 || edges_.size() != boundary_.size()) {
            return false;
        }
        outside_.assign(edges_.size(), -1);
        // The sides and edges at every vertex, to compare each edge with the sides at one of its ends only.
        ++pointStamp_;
        const auto touch = [&](int32_t v) -> Point& {
            Point& point = points_[static_cast<size_t>(v)];
            if (point.stamp != pointStamp_) {
                point.stamp = pointStamp_;
                point.sides = 0;
                point.edges = 0;
            }
            return point;
        };
        const auto note = [](int32_t& count, int32_t* items, int32_t item) {
            if (count < 2) {
                items[count] = item;
            }
            ++count;
        };
        for (size_t q = 0; q < boundary_.size(); ++q) {
            const BoundarySide& side = boundary_[q];
            Point& a = touch(side.a);
            note(a.sides, a.side, static_cast<int32_t>(q));
            if (side.b != side.a) {
                Point& b = touch(side.b);
                note(b.sides, b.side, static_cast<int32_t>(q));
            }
        }
        for (size_t m = 0; m < edges_.size(); ++m) {
            const auto [e1, e2] = edges_[m];
            Point& first = touch(e1);
            note(first.edges, first.edge, static_cast<int32_t>(m));
            Point& second = touch(e2);
            note(second.edges, second.edge, static_cast<int32_t>(m));
        }
        bool proper = true;
        ringOfEdges_ = true;
        for (size_t m = 0; m < edges_.size(); ++m) {
            const auto [e1, e2] = edges_[m];
            const Point& first = points_[static_cast<size_t>(e1)];
            const Point& second = points_[static_cast<size_t>(e2)];
            ringOfEdges_ = ringOfEdges_ && first.edges == 2 && second.edges == 2;
            if (first.sides != 2 || second.sides != 2) {
                proper = false;
                continue;
            }
            int matches = 0;
            for (const int32_t q : first.side) {
                const BoundarySide& side = boundary_[static_cast<size_t>(q)];
                if ((side.a == e1 && side.b == e2) || (side.a == e2 && side.b == e1)) {
                    ++matches;
                    outside_[m] = side.outside;
                }
            }
            proper = proper && matches == 1;
        }
        return proper;
    }

    void Commit(int32_t i, double x, double y, bool proper, int32_t& triangleCount) {
        // Only an insertion that was no proper star can leave the rows' stack out of step with the count;
        // there the table bounds are those of the step-by-step insertion.
        for (const int32_t t : cavity_) {
            if (freeTop_ < 1) {
                platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
            }
            --freeTop_;
            freeSlots_[static_cast<size_t>(freeTop_)] = t;
        }
        created_.clear();
        for (const auto& [e1, e2] : edges_) {
            const Circle circle = CircleThrough(x, y, X(e1), Y(e1), X(e2), Y(e2));
            if (static_cast<size_t>(freeTop_) >= freeSlots_.size()) {
                platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
            }
            const int32_t slot = freeSlots_[static_cast<size_t>(freeTop_)];
            if (static_cast<size_t>(slot) >= slots_.size()) {
                slots_.resize(static_cast<size_t>(slot) + 1);
            }
            Slot& stored = slots_[static_cast<size_t>(slot)];
            stored.circle[0] = circle.x;
            stored.circle[1] = circle.y;
            stored.circle[2] = circle.radiusSquared;
            stored.v[0] = e1;
            stored.v[1] = e2;
            stored.v[2] = i;
            ++freeTop_;
            created_.push_back(slot);
        }
        triangleCount += 2;
        if (!proper) {
            return;
        }

        for (size_t m = 0; m < created_.size(); ++m) {
            const int32_t slot = created_[m];
            const auto [e1, e2] = edges_[m];
            int32_t* sides = Across(slot);
            const int32_t outside = outside_[m];
            sides[2] = outside;
            if (outside >= 0) {
                Slot& outer = slots_[static_cast<size_t>(outside)];
                for (size_t j = 0; j < 3; ++j) {
                    if (outer.v[j] != e1 && outer.v[j] != e2) {
                        outer.across[j] = slot;
                    }
                }
            }
            // Across (e2, i) and (e1, i): the other new triangles at e2 and at e1.
            if (ringOfEdges_) {
                const Point& atSecond = points_[static_cast<size_t>(e2)];
                const Point& atFirst = points_[static_cast<size_t>(e1)];
                sides[0] =
                    created_[static_cast<size_t>(atSecond.edge[atSecond.edge[0] == int32_t(m) ? 1 : 0])];
                sides[1] = created_[static_cast<size_t>(atFirst.edge[atFirst.edge[0] == int32_t(m) ? 1 : 0])];
                continue;
            }
            int32_t atE2 = sides[0];
            int32_t atE1 = sides[1];
            for (size_t other = 0; other < created_.size(); ++other) {
                const auto [f1, f2] = edges_[other];
                const bool another = other != m;
                atE2 = (another & ((f1 == e2) | (f2 == e2))) ? created_[other] : atE2;
                atE1 = (another & ((f1 == e1) | (f2 == e1))) ? created_[other] : atE1;
            }
            sides[0] = atE2;
            sides[1] = atE1;
        }
        // Any row of the new point will do: a row is reused only inside a later cavity, which keeps it near.
        // The finest cell always takes it; a coarser one only while empty, as it serves only until the cells
        // below it fill. A cell in use has every cell above it in use, so the climb ends at the first one.
        for (auto grid = grids_.rbegin(); grid != grids_.rend(); ++grid) {
            int32_t& cell = grid->lastRow[CellOf(*grid, x, y)];
            const bool wasEmpty = cell == 0;
            if (wasEmpty || grid == grids_.rbegin()) {
                cell = created_.back();
            }
            if (!wasEmpty) {
                break;
            }
        }
    }

    int32_t n_;
    size_t rows_;  // triangle rows 0..2N + 1
    int32_t* vertices_;
    LargeVector<Point> points_;
    int32_t pointStamp_ = 0;
    bool ringOfEdges_ = false;  // every end of the edge list's edges is on exactly two of them
    LargeVector<Slot> slots_;
    std::vector<int32_t> freeSlots_;
    int32_t freeTop_ = 2;
    int32_t stamp_ = 0;
    bool degraded_ = false;
    std::vector<Grid> grids_;
    std::vector<int32_t> cavity_;
    std::vector<int32_t> pending_;
    std::vector<std::pair<int32_t, int32_t>> edges_;
    std::vector<uint64_t> edgeKeys_;  // edges_ as OrderedKey
    std::vector<BoundarySide> boundary_;
    std::vector<int32_t> outside_;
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

}  // namespace

void Autogrid(int32_t PointCount, Table2<double>& WorkPoints, double TriangulationFactor,
              int32_t& TriangleCount, Table2<int32_t>& TriangleVertices) {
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
    Guarded("NaturalNeighbourSort", [&] { described = mesh.Insert(TriangleCount); });
    if (described) {
        mesh.Trim(TriangulationFactor, TriangleCount, HullEdgeRows(PointCount, TriangleCount), WorkPoints);
    } else {
        TrimHull(PointCount, WorkPoints, TriangulationFactor, TriangleCount, TriangleVertices,
                 mesh.CircleTable(rowsOnEntry));
    }
    mesh.Draw(MainWindow().PlotPicture(), TriangleCount, TriangleVertices.UpperBound(1));
}

}  // namespace MAutogrid

// turned_triangles [POINTS...] (default 300000 1000000): processes the benchmarks' random map at each size,
// with little and with much noise on its channels, and tells how many mesh triangles come out turned over (or
// flat) in true coordinates, the points having been triangulated with their tiny repeatable shift; whether
// queries inside the hull around those triangles, and over the whole map, still find a triangle; and whether
// the contours stay continuous: every segment end inside the map meets a segment end of the triangle across
// its side, the perimeter being the only place a line may end. Exits 1 when a query or a contour fails.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <span>
#include <tuple>
#include <vector>

#include "bench/RandomDataSet.h"
#include "engine/Data.h"
#include "engine/GLOBALS.h"
#include "engine/MContour.h"
#include "engine/TriangleGrid.h"

namespace {

struct Corners {
    std::array<int32_t, 3> vertex;
    std::array<double, 3> x;  // FRH
    std::array<double, 3> y;  // RRH
};

Corners CornersOf(const MapInfo& map, int32_t t) {
    Corners corners{};
    for (size_t j = 0; j < 3; ++j) {
        corners.vertex[j] = static_cast<int32_t>(map.Triangles(t, static_cast<int>(j) + 1));
        const MapPoint& point = map.Points(corners.vertex[j]);
        corners.x[j] = point.X;
        corners.y[j] = point.Y;
    }
    return corners;
}

// Twice the signed area; the differences and products of single-precision inputs are exact in double.
double Turn(const Corners& c) {
    return (c.x[1] - c.x[0]) * (c.y[2] - c.y[0]) - (c.y[1] - c.y[0]) * (c.x[2] - c.x[0]);
}

// Whether (frh, rrh) lies in the triangle, edges included, whichever way it turns.
bool Covers(const Corners& c, double frh, double rrh) {
    int positive = 0;
    int negative = 0;
    for (size_t j = 0; j < 3; ++j) {
        const size_t k = (j + 1) % 3;
        const double side = (c.x[k] - c.x[j]) * (rrh - c.y[j]) - (c.y[k] - c.y[j]) * (frh - c.x[j]);
        positive += side > 0;
        negative += side < 0;
    }
    return positive == 0 || negative == 0;
}

struct QueryTally {
    long queries = 0;
    long covered = 0;       // lying in some triangle of the mesh
    long found = 0;         // given a value by the locator
    long coveredLost = 0;   // lying in a triangle, yet given none
    long foundOutside = 0;  // given a value, yet in no triangle
};

void Query(const DataSet& dataSet, const MContour::PointLocator& locator, const EXTEND::TriangleGrid& grid,
           float frh, float rrh, QueryTally& tally) {
    ++tally.queries;
    bool covered = false;
    std::span<const int32_t> rows;
    if (grid.Candidates(rrh, frh, rows)) {
        for (const int32_t t : rows) {
            if (Covers(CornersOf(dataSet.Map, t), frh, rrh)) {
                covered = true;
                break;
            }
        }
    }
    float value = 0;
    const bool found = locator.GetValueAtPoint(frh, rrh, Drag, value);
    tally.covered += covered;
    tally.found += found;
    tally.coveredLost += covered && !found;
    tally.foundOutside += found && !covered;
}

struct ContourTally {
    long ends = 0;
    long metAcross = 0;
    long onPerimeter = 0;
    long unmet = 0;
    double widestGap = 0;  // mm, between an end and the end it meets
    long turnedSegments = 0;
    long turnedUnmet = 0;
};

// One end of a stored segment: the side of triangle t it lies on, level k of channel c.
struct End {
    int32_t t;
    int32_t side;  // 1..3, from vertex side to vertex side + 1
    int32_t k;
    int32_t c;
    float x;  // RRH
    float y;  // FRH
};

void CheckContours(const DataSet& dataSet, const std::vector<char>& turned, ContourTally& tally) {
    const MapInfo& map = dataSet.Map;
    const auto& isolines = dataSet.Contours.Isolines;
    const int32_t levels = isolines.UpperBound(2);
    // Ends grouped by the triangle and side they lie on.
    std::vector<End> ends;
    for (int32_t t = 1; t <= map.NumTriangles; ++t) {
        for (int32_t c = 1; c <= NumChannels; ++c) {
            for (int32_t k = 1; k <= levels; ++k) {
                for (int32_t s = 1; s <= 3; ++s) {
                    const IsoSegment& segment = isolines.Get(t, k, s, c);
                    if (segment == IsoSegment{}) {
                        continue;
                    }
                    ends.push_back({t, s, k, c, segment.X1, segment.Y1});
                    ends.push_back({t, s % 3 + 1, k, c, segment.X2, segment.Y2});
                    tally.turnedSegments += turned[static_cast<size_t>(t)];
                }
            }
        }
    }
    const auto before = [](const End& a, const End& b) {
        return std::tie(a.t, a.side, a.c, a.k) < std::tie(b.t, b.side, b.c, b.k);
    };
    std::sort(ends.begin(), ends.end(), before);
    for (const End& end : ends) {
        ++tally.ends;
        const EdgeLink& link = map.EdgeLinks(end.t, end.side);
        if (link.Flag == 0) {
            ++tally.onPerimeter;
            continue;
        }
        // The triangle across names the same two vertices on one of its sides.
        const Corners here = CornersOf(map, end.t);
        const int32_t a = here.vertex[static_cast<size_t>(end.side - 1)];
        const int32_t b = here.vertex[static_cast<size_t>(end.side % 3)];
        const Corners there = CornersOf(map, link.Flag);
        bool met = false;
        for (int32_t s = 1; s <= 3 && !met; ++s) {
            const int32_t p = there.vertex[static_cast<size_t>(s - 1)];
            const int32_t q = there.vertex[static_cast<size_t>(s % 3)];
            if (!((p == a && q == b) || (p == b && q == a))) {
                continue;
            }
            const End key{link.Flag, s, end.k, end.c, 0, 0};
            const auto [first, last] = std::equal_range(ends.begin(), ends.end(), key, before);
            for (auto other = first; other != last; ++other) {
                const double gap = std::hypot(double(other->x) - end.x, double(other->y) - end.y);
                tally.widestGap = std::max(tally.widestGap, gap);
                met = true;
            }
        }
        tally.metAcross += met;
        tally.unmet += !met;
        tally.turnedUnmet +=
            !met && (turned[static_cast<size_t>(end.t)] || turned[static_cast<size_t>(link.Flag)]);
    }
}

bool Examine(int points, double noise) {
    ResetGlobals();
    DataSet dataSet = RandomDataSet(points, noise);
    Data::ProcessDataSet(true, dataSet);
    const MapInfo& map = dataSet.Map;
    std::vector<char> turned(static_cast<size_t>(map.NumTriangles) + 1, 0);
    std::vector<int32_t> turnedRows;
    long flat = 0;
    long interior = 0;
    double largest = 0;  // mm, the longest side of a turned triangle
    for (int32_t t = 1; t <= map.NumTriangles; ++t) {
        const Corners c = CornersOf(map, t);
        const double turn = Turn(c);
        flat += turn == 0;
        if (turn < 0) {
            turned[static_cast<size_t>(t)] = 1;
            turnedRows.push_back(t);
            bool inner = true;
            for (int s = 1; s <= 3; ++s) {
                inner = inner && map.EdgeLinks(t, s).Flag != 0;
                const size_t j = static_cast<size_t>(s - 1), k = static_cast<size_t>(s % 3);
                largest = std::max(largest, std::hypot(c.x[k] - c.x[j], c.y[k] - c.y[j]));
            }
            interior += inner;
        }
    }
    std::printf(
        "%d points, noise %g: %d triangles, %zu turned over (%ld with no side on the perimeter, longest side "
        "%.3g mm), %ld flat\n",
        points, noise, map.NumTriangles, turnedRows.size(), interior, largest, flat);

    const MContour::PointLocator locator(dataSet);
    const EXTEND::TriangleGrid grid(map, map.NumTriangles);
    std::mt19937 generator(5);
    std::uniform_real_distribution<double> unit(0, 1);
    // Around each turned triangle: its corners, the middles of its sides, its centroid, and points all
    // over a box five times its size.
    QueryTally near;
    for (const int32_t t : turnedRows) {
        const Corners c = CornersOf(map, t);
        const double lowX = std::min({c.x[0], c.x[1], c.x[2]}), highX = std::max({c.x[0], c.x[1], c.x[2]});
        const double lowY = std::min({c.y[0], c.y[1], c.y[2]}), highY = std::max({c.y[0], c.y[1], c.y[2]});
        const double size = std::max({highX - lowX, highY - lowY, 1e-4});
        const double midX = (lowX + highX) / 2, midY = (lowY + highY) / 2;
        for (size_t j = 0; j < 3; ++j) {
            const size_t k = (j + 1) % 3;
            Query(dataSet, locator, grid, float(c.x[j]), float(c.y[j]), near);
            Query(dataSet, locator, grid, float((c.x[j] + c.x[k]) / 2), float((c.y[j] + c.y[k]) / 2), near);
        }
        Query(dataSet, locator, grid, float((c.x[0] + c.x[1] + c.x[2]) / 3),
              float((c.y[0] + c.y[1] + c.y[2]) / 3), near);
        for (int q = 0; q < 5000; ++q) {
            Query(dataSet, locator, grid, float(midX + 5 * size * (unit(generator) - 0.5)),
                  float(midY + 5 * size * (unit(generator) - 0.5)), near);
        }
    }
    std::printf(
        "  around them: %ld queries, %ld in a triangle, %ld given a value; %ld in a triangle but "
        "given none, %ld given one outside every triangle\n",
        near.queries, near.covered, near.found, near.coveredLost, near.foundOutside);
    QueryTally all;
    for (int q = 0; q < 200000; ++q) {
        Query(dataSet, locator, grid, float(10 + 60 * unit(generator)), float(20 + 120 * unit(generator)),
              all);
    }
    std::printf(
        "  over the map: %ld queries, %ld in a triangle, %ld given a value; %ld in a triangle but "
        "given none, %ld given one outside every triangle\n",
        all.queries, all.covered, all.found, all.coveredLost, all.foundOutside);

    ContourTally contours;
    CheckContours(dataSet, turned, contours);
    std::printf(
        "  contours: %ld segment ends, %ld meet an end across their side (widest gap %.3g mm), %ld "
        "on the perimeter, %ld unmet; %ld segments in turned triangles, %ld of their ends unmet\n",
        contours.ends, contours.metAcross, contours.widestGap, contours.onPerimeter, contours.unmet,
        contours.turnedSegments, contours.turnedUnmet);
    return near.coveredLost == 0 && all.coveredLost == 0 && contours.unmet == 0 && near.found == near.queries;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int a = 1; a < argc; ++a) {
        sizes.push_back(std::atoi(argv[a]));
    }
    if (sizes.empty()) {
        sizes = {300000, 1000000};
    }
    bool sound = true;
    for (const int points : sizes) {
        // The same points both times: the noisy channels send contour lines through most triangles.
        for (const double noise : {0.01, 0.5}) {
            sound = Examine(points, noise) && sound;
            std::fflush(stdout);
        }
    }
    return sound ? 0 : 1;
}

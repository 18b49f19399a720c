#pragma once

// Point sets and table set-up shared by the triangulation and edge-table tests.

#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "engine/GLOBALS.h"
#include "engine/MAutogrid.h"

using Points = std::vector<std::pair<double, double>>;  // (FRH, RRH)

// What Autogrid leaves: the tables and the count.
struct Triangulation {
    Table2<double> workPoints;
    Table2<int32_t> vertices;
    int32_t count = 0;
    int32_t pointCount = 0;
};

// The tables as the dataset processing hands them over: points in rows 1..N, room for 4N triangles.
inline Triangulation Prepared(const Points& points) {
    Triangulation mesh;
    mesh.pointCount = static_cast<int32_t>(points.size());
    mesh.workPoints.ReDim(0, mesh.pointCount + 3, 0, 2);
    for (int32_t i = 1; i <= mesh.pointCount; ++i) {
        mesh.workPoints(i, 1) = points[static_cast<size_t>(i - 1)].first;
        mesh.workPoints(i, 2) = points[static_cast<size_t>(i - 1)].second;
    }
    mesh.vertices.ReDim(0, 4 * mesh.pointCount, 0, 3);
    mesh.count = 4 * mesh.pointCount;
    return mesh;
}

enum class Path { Fast, Literal };

inline Triangulation Triangulated(const Points& points, double factor, Path path = Path::Fast) {
    Triangulation mesh = Prepared(points);
    if (path == Path::Fast) {
        MAutogrid::Autogrid(mesh.pointCount, mesh.workPoints, factor, mesh.count, mesh.vertices);
    } else {
        MAutogrid::LiteralAutogrid(mesh.pointCount, mesh.workPoints, factor, mesh.count, mesh.vertices);
    }
    return mesh;
}

inline bool IsMeshRow(const Triangulation& mesh, int32_t row) {
    const int32_t status = mesh.vertices(row, 1);
    return status >= 1 && status <= mesh.pointCount;
}

inline Points RandomPoints(int count, uint32_t seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> frh(10, 70), rrh(20, 140);
    Points points;
    for (int i = 0; i < count; ++i) {
        points.emplace_back(frh(generator), rrh(generator));
    }
    return points;
}

// Tight clusters around a few centres, FRH and RRH rounded to 0.01 mm as a logger writes them.
inline Points ClusteredPoints(int count, uint32_t seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> centreFrh(10, 70), centreRrh(20, 140);
    std::normal_distribution<double> spread(0, 0.4);
    std::vector<std::pair<double, double>> centres;
    for (int c = 0; c < 6; ++c) {
        centres.emplace_back(centreFrh(generator), centreRrh(generator));
    }
    Points points;
    for (int i = 0; i < count; ++i) {
        const auto& centre = centres[static_cast<size_t>(i) % centres.size()];
        points.emplace_back(std::round((centre.first + spread(generator)) * 100) / 100,
                            std::round((centre.second + spread(generator)) * 100) / 100);
    }
    return points;
}

// Sweeps along a few lines of constant FRH, constant RRH and constant rake, plus a sprinkle elsewhere.
inline Points CollinearHeavyPoints(int count, uint32_t seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    Points points;
    for (int i = 0; i < count; ++i) {
        const double along = std::round(unit(generator) * 400) / 4;
        switch (i % 5) {
            case 0:
                points.emplace_back(25.0, 20 + along * 1.2);
                break;
            case 1:
                points.emplace_back(10 + along * 0.6, 80.0);
                break;
            case 2:
                points.emplace_back(10 + along * 0.5, 30 + along * 0.5);
                break;
            case 3:
                points.emplace_back(55.0, 20 + along * 1.2);
                break;
            default:
                points.emplace_back(10 + unit(generator) * 60, 20 + unit(generator) * 120);
                break;
        }
    }
    return points;
}

// A regular FRH-RRH grid, in the row order a test plan sweeps it.
inline Points GridPoints(int frhSteps, int rrhSteps) {
    Points points;
    for (int i = 0; i < frhSteps; ++i) {
        for (int j = 0; j < rrhSteps; ++j) {
            points.emplace_back(10.0 + 5.0 * i, 20.0 + 10.0 * j);
        }
    }
    return points;
}

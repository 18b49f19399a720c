#pragma once

// The triangle mesh of a dataset's ride-height points: a repeatable Delaunay triangulation in normalised
// coordinates (each axis scaled to 0..1, every point shifted by a tiny repeatable random amount so that
// regular grids triangulate without ties), trimmed of thin triangles along its hull, and drawn on the main
// window's plot picture.
//
// Tables follow the dataset record's convention: allocated from 0, filled from 1.
//   WorkPoints        (0 To N + 3, 0 To 2): column 1 FRH, column 2 RRH; rows N + 1..N + 3 the super-triangle.
//   TriangleVertices  (0 To 4N, 0 To 3): vertex numbers in columns 1..3. Column 1 is the row's status:
//                     1..N a mesh triangle, > N a triangle touching the super-triangle, -1 trimmed away.
//   Circles           (0 To 4N, 0 To 3): circumcircle centre x, centre y, radius squared (normalised).
//
// `Autogrid` is the program's entry: it builds the mesh with point location by walking and cavity search
// over neighbours, and gives exactly the rows that the step-by-step procedures below give. Those procedures,
// which test every circle for every point and search the tables linearly, are kept as the reference the
// fast path is checked against, and they take over whenever the fast path meets a table it cannot vouch for.

#include <cstdint>

#include "engine/GLOBALS.h"

namespace platform {
class DrawingSurface;
}

namespace MAutogrid {

// Set by every PreprocessData; the mesh drawing maps the window -0.05..1.05 onto 0..0.99.
extern double DrawWindowMin;
extern double DrawWindowMax;
extern float DrawScale;

// TriangleCount: on entry the highest row of TriangleVertices (4N), on return the rows used (1 + 2N).
void Autogrid(int32_t PointCount, Table2<double>& WorkPoints, double TriangulationFactor,
              int32_t& TriangleCount, Table2<int32_t>& TriangleVertices);

// The rows across every row's sides, as the rows stand on return: row r's side opposite column c (1..3) at
// 3 r + c - 1, -1 where the super-triangle ends, rows 0..TriangleCount. The mesh insertion keeps them as it
// goes; they are given only when it could vouch for them to the end, and are left empty otherwise.
using RowNeighbours = platform::TableStorage<int32_t>;
void Autogrid(int32_t PointCount, Table2<double>& WorkPoints, double TriangulationFactor,
              int32_t& TriangleCount, Table2<int32_t>& TriangleVertices, RowNeighbours& Neighbours);

// The same steps, each by its step-by-step procedure.
void LiteralAutogrid(int32_t PointCount, Table2<double>& WorkPoints, double TriangulationFactor,
                     int32_t& TriangleCount, Table2<int32_t>& TriangleVertices);

// The uniform values in [0, 1) that shift the points: a 24-bit linear congruential generator. Reset puts
// it back to its one fixed start state.
class JitterGenerator {
  public:
    void Reset() { state_ = StartState; }
    float Next() {
        state_ = (state_ * 1140671485u + 12820163u) & 0xFFFFFFu;
        return static_cast<float>(state_) / 16777216.0f;
    }

  private:
    static constexpr uint32_t StartState = 0x50000u;
    uint32_t state_ = StartState;
};

// For tests of the fast path's fall-backs, which well-spread points never need: with scanEvery > 0 every
// point whose number is a multiple of it is inserted by the full scan, and point degradeAt is taken as no
// proper star, so it and every later point go in as the step-by-step insertion puts them. Zero: never.
struct FallbackProbe {
    int32_t scanEvery = 0;
    int32_t degradeAt = 0;
};
extern FallbackProbe Probe;

void PreprocessData(int32_t PointCount, Table2<double>& WorkPoints);
void NaturalNeighbourSort(int32_t PointCount, const Table2<double>& WorkPoints, Table2<double>& Circles,
                          Table2<int32_t>& TriangleVertices, int32_t& TriangleCount);

void TrimHull(int32_t PointCount, const Table2<double>& WorkPoints, double TriangulationFactor,
              int32_t TriangleCount, Table2<int32_t>& TriangleVertices, const Table2<double>& Circles);
// HullEdges: (0 To rows, 0 To 3): the two vertices of a hull edge (-1 once retired), and the row of the mesh
// triangle that holds it (0 when none was found).
void FindHullEdges(int32_t PointCount, int32_t TriangleCount, const Table2<int32_t>& TriangleVertices,
                   int32_t& HullEdgeCount, Table2<int32_t>& HullEdges);
// The first row of 1..TriangleCount, not touching the super-triangle and not trimmed, that holds both
// vertices; Triangle is left alone when there is none.
bool FindTriangleWithEdge(int32_t V1, int32_t V2, int32_t PointCount, int32_t TriangleCount,
                          const Table2<int32_t>& TriangleVertices, int32_t& Triangle);
void RemoveThinTriangles(int32_t& HullEdgeCount, Table2<int32_t>& HullEdges, int32_t PointCount,
                         const Table2<double>& WorkPoints, int32_t TriangleCount,
                         Table2<int32_t>& TriangleVertices, const Table2<double>& Circles,
                         double TriangulationFactor);
// Thin: the area is less than TriangulationFactor times that of an equilateral triangle on the same circle.
bool IsThinTriangle(double x1, double y1, double x2, double y2, double x3, double y3, double RadiusSquared,
                    double TriangulationFactor);
double TriangleArea(double x1, double y1, double x2, double y2, double x3, double y3);
// A narrow wedge whose shortest side is the hull edge E1-E2; A, B, C are the triangle's columns 1..3.
bool IsPieSlice(int32_t E1, int32_t E2, int32_t A, int32_t B, int32_t C, const Table2<double>& WorkPoints);

// Mesh triangles in blue, and the hull of the untrimmed mesh in black; nothing when Picture is null.
void DrawTriangulation(platform::DrawingSurface* Picture, int32_t PointCount, int32_t TriangleCount,
                       const Table2<int32_t>& TriangleVertices, const Table2<double>& WorkPoints);
void DrawHullEdges(int32_t PointCount, const Table2<int32_t>& TriangleVertices,
                   const Table2<double>& WorkPoints, platform::DrawingSurface* Picture);

}  // namespace MAutogrid

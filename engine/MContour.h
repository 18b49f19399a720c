#pragma once

// The mesh's edges and perimeter, and the contour lines of a dataset's channels across its mesh.

#include <optional>

#include "engine/GLOBALS.h"
#include "engine/TriangleGrid.h"

namespace MContour {

// From the map's Triangles (1 To NumTriangles): Edges numbered in the order first met (triangles ascending,
// sides 1, 2, 3), EdgeLinks' edge numbers and neighbour flags, and PerimeterOrder; progress in the main
// window's "status" panel. EdgeLinks must come allocated (0 To NumTriangles, 0 To 3) with every Flag 0.
// Failures are shown in a message box and end the work; nothing is passed on.
void ProcessMapData(MapInfo& map);

// The rows of a mesh the map's triangles were copied from, in row order: for rows 1..rows, the rows across
// each side (row r's side opposite its column c, 1..3, at across[3 r + c - 1]; -1 or 0 where there is none)
// and which rows went into the map (bit r % 64 of inMap[r / 64]; row 0 never).
struct MeshRows {
    int32_t rows = 0;
    const int32_t* across = nullptr;
    const uint64_t* inMap = nullptr;
};

// The same for a map made from a mesh's rows: the flags are the triangles across, as the mesh knows them,
// and each side's edge is read from the triangle across instead of searched for. When the rows across do
// not pair up side with side, or the map's triangles are not the rows', the edge table is searched for.
void ProcessMapData(MapInfo& map, const MeshRows& mesh);

// The same, comparing every side with every edge and every triangle found so far, and setting the progress
// text for every triangle. The reference that ProcessMapData is checked against.
void LiteralProcessMapData(MapInfo& map);

// ---- Contour finding ----
//
// Levels of channel c: Min + (k - 1) x Step (64-bit, held as 32-bit), k = 1 .. n for segments and
// k = 1 .. m for perimeter crossings, with n = floor((Max - (Min + 0.0001)) / Step) + 1 and
// m = floor((Max - Min + 0.0001) / Step). A Step of 0 raises 11 (or 6 for 0 / 0); a count beyond 2^53
// raises 6. Levels above MaxAutoLines cannot be stored: the first one that meets a triangle (or any
// perimeter edge) raises 9 "Subscript out of range".

// Where `level` crosses the mesh edge from point a to point b of channel c: both ends count, and an edge
// whose ends are equal reports its first point. x is FRH and y RRH (mm); left alone when there is none.
bool GetEdgeCrossing(const DataSet& dataSet, int32_t a, int32_t b, int32_t c, float& x, float& y,
                     float level);

// How many threads FindContours and FindPerimeterValues spread the seven channels over: 0 (the default) for
// one per core the process may use (the calling thread alone for a small map), 1 for the calling thread
// alone; never more than the channels. The tables and
// progress texts are the same for every count: the channels are found side by side and stored in turn, and
// the first channel's failure is the one passed on. For tests and benchmarks; set it between runs.
void SetContourThreads(int32_t threads);

// Isolines anew: segment (t, k, s, c) joins the crossings of level k on sides s and s + 1 (cyclically) of
// triangle t, X = RRH and Y = FRH. Progress "Finding contours...<p>%" in the "status" panel, steps of 5.
// Failures pass on.
void FindContours(DataSet& dataSet);
// The same, level by level and side by side through GetEdgeCrossing; the reference FindContours is checked
// against. Its work grows with the level count n, so it is for tests with modest contour values.
void LiteralFindContours(DataSet& dataSet);

// Map.PerimeterValues anew: (c, pos, k, 1) FRH and (c, pos, k, 2) RRH where level k crosses the perimeter
// edge at PerimeterOrder(pos), -1 in both where it does not; positions without an edge stay empty.
// Failures are shown in a message box; the crossings found so far stay.
void FindPerimeterValues(DataSet& dataSet);

// Contour values of channel c from its data range, rounded to the channel's display pattern, aiming at
// NumAutoLines levels. Failures pass on.
void SetAutoContourValues(DataSet& dataSet, int32_t c);
// Automatic values for every channel whose Max is 0, whose Step is 0 or whose Max equals its Min.
void CheckContourValues(DataSet& dataSet);

// ---- Value at a point ----

// Channel `channel` (1..7) at (frh, rrh), mm, interpolated over the first row of Map.Triangles, in row
// order, whose triangle holds the point (EXTEND::In_patch, with RRH as U and FRH as V). Rows beyond the
// triangle count name point 0 three times and so hold (0, 0). False when no row holds the point or anything
// fails on the way, silently; `value` is then left alone. Scans every row: the reference PointLocator is
// checked against, and enough for a single query.
bool GetValueAtPoint(const DataSet& dataSet, float frh, float rrh, int32_t channel, float& value);

// The same answers as GetValueAtPoint for many queries on one dataset: the rows are binned once by their
// bounding boxes on a uniform grid, and a query tests only its cell's rows, still in row order. The dataset
// must stay unchanged (and alive) while the locator is used.
class PointLocator {
  public:
    explicit PointLocator(const DataSet& dataSet);
    bool GetValueAtPoint(float frh, float rrh, int32_t channel, float& value) const;

  private:
    const DataSet& dataSet_;
    std::optional<EXTEND::TriangleGrid> grid_;  // none when the rows cannot even be counted
};

}  // namespace MContour

#pragma once

// A bucket grid over the bounding boxes of a mesh's triangle rows, for the point location of EXTEND and
// MContour: it narrows the rows a query point has to be tried against, and the caller tries them with
// EXTEND::In_patch.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/GLOBALS.h"

namespace EXTEND {

class TriangleGrid {
  public:
    // One indexed row: U (RRH, the points' Y) and V (FRH, X) of vertices 1..3 and their point numbers.
    struct Row {
        std::array<float, 3> u;
        std::array<float, 3> v;
        std::array<int32_t, 3> vertex;
    };

    // Bins rows 1..lastRow of map.Triangles (none when lastRow < 1). A row it cannot vouch for leaves the
    // whole grid unindexed: a vertex number that is not finite, does not round (halves to even) to a point
    // of map.Points at 0 or above, or names a point with a coordinate that is not finite, and rows or
    // columns 1..3 missing from the table. Never raises beyond running out of memory.
    TriangleGrid(const MapInfo& map, int32_t lastRow);

    bool Indexed() const { return indexed_; }

    // The rows whose bounding box may hold (u, v), ascending, so that the first of them In_patch accepts is
    // the first of the whole range: every row whose box holds the point (edges included) is among them.
    // False, with `rows` left alone, when the grid is not indexed or the point is not finite: the caller
    // scans.
    bool Candidates(float u, float v, std::span<const int32_t>& rows) const;

    // Row t as binned; t one of the candidates.
    const Row& At(int32_t t) const { return rows_[static_cast<size_t>(t)]; }

  private:
    size_t CellOf(double u, double v) const;

    bool indexed_ = false;
    std::vector<Row> rows_;  // index 0 unused, so a row number is its index
    double minU_ = 0, minV_ = 0, maxU_ = 0, maxV_ = 0;
    double scaleU_ = 0, scaleV_ = 0;  // cells per mm
    size_t columns_ = 1, cellRows_ = 1;
    std::vector<uint32_t> cellStart_;  // rows of cell c: cellEntries_[cellStart_[c] .. cellStart_[c + 1])
    std::vector<int32_t> cellEntries_;
};

}  // namespace EXTEND

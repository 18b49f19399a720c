#include "engine/TriangleGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace EXTEND {

namespace {

constexpr size_t MaxGridSide = 4096;

}  // namespace

TriangleGrid::TriangleGrid(const MapInfo& map, int32_t lastRow) {
    if (lastRow < 1) {
        indexed_ = true;  // no rows: every query has no candidate, as the scan finds none
        return;
    }
    const Table2<double>& triangles = map.Triangles;
    if (!triangles.IsAllocated() || !map.Points.IsAllocated() || triangles.LowerBound(1) > 1 ||
        triangles.UpperBound(1) < lastRow || triangles.LowerBound(2) > 1 || triangles.UpperBound(2) < 3) {
        return;
    }
    // Point numbers from 0 up only: MContour's scan raises on a negative one, so such a row is left to it.
    const double lowestPoint = std::max(0, map.Points.LowerBound());
    const double highestPoint = map.Points.UpperBound();
    const auto rows = static_cast<size_t>(lastRow);
    rows_.resize(rows + 1);
    double minU = std::numeric_limits<double>::infinity();
    double minV = minU;
    double maxU = -minU;
    double maxV = -minU;
    for (int32_t t = 1; t <= lastRow; ++t) {
        Row& row = rows_[static_cast<size_t>(t)];
        for (size_t j = 0; j < 3; ++j) {
            const double number = std::nearbyint(triangles.at(t, static_cast<int>(j + 1)));
            if (!(number >= lowestPoint && number <= highestPoint)) {
                rows_.clear();
                return;
            }
            const auto vertex = static_cast<int32_t>(number);
            const MapPoint& point = map.Points.at(vertex);
            if (!std::isfinite(point.X) || !std::isfinite(point.Y)) {
                rows_.clear();
                return;
            }
            row.vertex[j] = vertex;
            row.u[j] = point.Y;
            row.v[j] = point.X;
            minU = std::min(minU, static_cast<double>(point.Y));
            maxU = std::max(maxU, static_cast<double>(point.Y));
            minV = std::min(minV, static_cast<double>(point.X));
            maxV = std::max(maxV, static_cast<double>(point.X));
        }
    }
    minU_ = minU;
    maxU_ = maxU;
    minV_ = minV;
    maxV_ = maxV;
    const double width = maxU - minU;
    const double height = maxV - minV;
    // About one cell per row, shaped like the mesh's extent.
    const auto side = [](double count) {
        // Clamped before rounding: a mesh far wider than high gives an infinite count.
        return static_cast<size_t>(std::llround(std::clamp(count, 1.0, static_cast<double>(MaxGridSide))));
    };
    if (width > 0 && height > 0) {
        columns_ = side(std::sqrt(static_cast<double>(rows) * width / height));
        cellRows_ = side(static_cast<double>(rows) / static_cast<double>(columns_));
    } else {
        columns_ = width > 0 ? side(static_cast<double>(rows)) : 1;
        cellRows_ = height > 0 ? side(static_cast<double>(rows)) : 1;
    }
    const auto rowSpan = [this](const Row& row, size_t& firstU, size_t& lastU, size_t& firstV,
                                size_t& lastV) {
        const size_t low =
            CellOf(std::min({row.u[0], row.u[1], row.u[2]}), std::min({row.v[0], row.v[1], row.v[2]}));
        const size_t high =
            CellOf(std::max({row.u[0], row.u[1], row.u[2]}), std::max({row.v[0], row.v[1], row.v[2]}));
        firstU = low % columns_;
        firstV = low / columns_;
        lastU = high % columns_;
        lastV = high / columns_;
    };
    scaleU_ = width > 0 ? static_cast<double>(columns_) / width : 0;
    scaleV_ = height > 0 ? static_cast<double>(cellRows_) / height : 0;
    // A mesh of long thin rows can put each one into most cells; past a few cells per row the index would
    // cost more memory than the scan costs time.
    uint64_t entries = 0;
    for (size_t t = 1; t <= rows; ++t) {
        size_t firstU = 0, lastU = 0, firstV = 0, lastV = 0;
        rowSpan(rows_[t], firstU, lastU, firstV, lastV);
        entries += static_cast<uint64_t>(lastU - firstU + 1) * (lastV - firstV + 1);
    }
    if (entries > 64 * static_cast<uint64_t>(rows) + 4096) {
        rows_.clear();
        return;
    }
    const size_t cells = columns_ * cellRows_;
    std::vector<uint32_t> count(cells + 1, 0);
    for (size_t t = 1; t <= rows; ++t) {
        size_t firstU = 0, lastU = 0, firstV = 0, lastV = 0;
        rowSpan(rows_[t], firstU, lastU, firstV, lastV);
        for (size_t cv = firstV; cv <= lastV; ++cv) {
            for (size_t cu = firstU; cu <= lastU; ++cu) {
                ++count[cv * columns_ + cu + 1];
            }
        }
    }
    for (size_t c = 0; c < cells; ++c) {
        count[c + 1] += count[c];
    }
    cellStart_ = count;
    cellEntries_.resize(cellStart_[cells]);
    // Rows go in ascending, so each cell lists its rows in row order.
    for (size_t t = 1; t <= rows; ++t) {
        size_t firstU = 0, lastU = 0, firstV = 0, lastV = 0;
        rowSpan(rows_[t], firstU, lastU, firstV, lastV);
        for (size_t cv = firstV; cv <= lastV; ++cv) {
            for (size_t cu = firstU; cu <= lastU; ++cu) {
                cellEntries_[count[cv * columns_ + cu]++] = static_cast<int32_t>(t);
            }
        }
    }
    indexed_ = true;
}

// The cell of (u, v), clamped to the grid. Monotonic in each coordinate, so a point inside a row's bounding
// box falls in a cell between those of the box's corners.
size_t TriangleGrid::CellOf(double u, double v) const {
    const auto index = [](double offset, double scale, size_t cells) {
        const double position = std::floor(offset * scale);
        if (!(position > 0)) {
            return size_t(0);
        }
        return std::min(static_cast<size_t>(std::min(position, 1e9)), cells - 1);
    };
    return index(v - minV_, scaleV_, cellRows_) * columns_ + index(u - minU_, scaleU_, columns_);
}

bool TriangleGrid::Candidates(float u, float v, std::span<const int32_t>& rows) const {
    if (!indexed_ || !std::isfinite(u) || !std::isfinite(v)) {
        return false;
    }
    // Outside every row's bounding box no row can hold the point.
    if (cellEntries_.empty() || u < minU_ || u > maxU_ || v < minV_ || v > maxV_) {
        rows = {};
        return true;
    }
    const size_t cell = CellOf(u, v);
    rows = std::span<const int32_t>(cellEntries_.data() + cellStart_[cell],
                                    cellStart_[cell + 1] - cellStart_[cell]);
    return true;
}

}  // namespace EXTEND

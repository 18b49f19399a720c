#pragma once

// A three-dimensional table (row, column, page), each dimension from 0 up to its upper bound. Access
// through operator() is checked and raises 9 "Subscript out of range".

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Error.h"

namespace vxUtilities21 {

template <class T>
class Table3 {
  public:
    // A table larger than this many elements raises 7 "Out of memory" instead of being attempted.
    static constexpr int64_t MaximumElements = int64_t{1} << 27;

    Table3() = default;
    Table3(int upperRow, int upperColumn, int upperPage) { ReDim(upperRow, upperColumn, upperPage); }

    void ReDim(int upperRow, int upperColumn, int upperPage) {
        if (upperRow < -1 || upperColumn < -1 || upperPage < -1) {
            platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
        }
        const int64_t count = (int64_t{upperRow} + 1) * (int64_t{upperColumn} + 1) * (int64_t{upperPage} + 1);
        if (count > MaximumElements) {
            platform::Raise(7);
        }
        upper_ = {upperRow, upperColumn, upperPage};
        allocated_ = true;
        data_.assign(static_cast<size_t>(count), T{});
    }

    bool IsAllocated() const { return allocated_; }
    // Dimension 1 rows, 2 columns, 3 pages.
    int UpperBound(int dimension) const {
        if (!allocated_ || dimension < 1 || dimension > 3) {
            platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
        }
        return upper_[static_cast<size_t>(dimension - 1)];
    }

    T& operator()(int row, int column, int page) { return data_[Offset(row, column, page)]; }
    const T& operator()(int row, int column, int page) const { return data_[Offset(row, column, page)]; }

    bool operator==(const Table3& other) const = default;

  private:
    size_t Offset(int row, int column, int page) const {
        if (row < 0 || row > upper_[0] || column < 0 || column > upper_[1] || page < 0 || page > upper_[2]) {
            platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
        }
        const size_t rows = static_cast<size_t>(upper_[0]) + 1;
        const size_t columns = static_cast<size_t>(upper_[1]) + 1;
        return (static_cast<size_t>(page) * columns + static_cast<size_t>(column)) * rows +
               static_cast<size_t>(row);
    }

    std::array<int, 3> upper_{-1, -1, -1};
    bool allocated_ = false;
    std::vector<T> data_;
};

}  // namespace vxUtilities21

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Error.h"
#include "platform/LargeBlocks.h"

namespace platform {

// A type may declare `static constexpr bool ZeroBytesAreDefault = true` when all-zero bytes are its default
// value and need no constructor to be one (a tagged value's empty value).
template <class T>
inline constexpr bool ZeroBytesAreDefault = false;
template <class T>
requires(T::ZeroBytesAreDefault) inline constexpr bool ZeroBytesAreDefault<T> = true;

// Storage whose blocks come zeroed (see LargeBlocks.h) and whose elements are default-initialised in
// place: a table of numbers then starts all zero without being written, and the part of a large one that a
// caller never uses (the triangle table of a mesh has room for twice the rows it fills) is never touched.
// Types with their own initialisers still run them. Unzeroed, it is storage whose every element is written
// before it is read: a large block given back before then comes as it was left, and plain elements are
// left unset.
template <class T, bool Zeroed>
struct LargeBlockAllocator {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = LargeBlockAllocator<U, Zeroed>;
    };

    LargeBlockAllocator() = default;
    template <class U>
    LargeBlockAllocator(const LargeBlockAllocator<U, Zeroed>&) {}

    T* allocate(size_t count) {
        if (count > SIZE_MAX / sizeof(T)) {
            throw std::bad_alloc();
        }
        const size_t bytes = count * sizeof(T);
        return static_cast<T*>(Zeroed ? AllocateZeroed(bytes, Alignment())
                                      : AllocateUnset(bytes, Alignment()));
    }
    void deallocate(T* block, size_t count) { ReleaseZeroed(block, count * sizeof(T), Alignment()); }
    // A type without initialisers of its own is there already: the block holds it. So is one whose default
    // value is all-zero bytes, in a zeroed block.
    template <class U>
    void construct(U* element) {
        if constexpr (!std::is_trivially_default_constructible_v<U> && !(Zeroed && ZeroBytesAreDefault<U>)) {
            ::new (static_cast<void*>(element)) U;
        }
    }
    template <class U, class... Arguments>
    void construct(U* element, Arguments&&... arguments) {
        ::new (static_cast<void*>(element)) U(std::forward<Arguments>(arguments)...);
    }
    template <class U>
    bool operator==(const LargeBlockAllocator<U, Zeroed>&) const {
        return true;
    }

  private:
    static constexpr size_t Alignment() {
        return alignof(T) > alignof(std::max_align_t) ? alignof(T) : alignof(std::max_align_t);
    }
};

template <class T>
using ZeroedAllocator = LargeBlockAllocator<T, true>;
template <class T>
using UnsetStorage = std::vector<T, LargeBlockAllocator<T, false>>;

// A fresh one sized at construction, or grown from empty, is all zero; grown within room it kept from a
// larger size it would show what was there, so such growth names the value (resize(n, T{})).
template <class T>
using TableStorage = std::vector<T, ZeroedAllocator<T>>;

// Every element default (zero for numbers): written over in the room the storage has, or else from a new
// block that was never written.
template <class T>
void AllocateFresh(TableStorage<T>& storage, size_t count) {
    if (storage.capacity() >= count) {
        storage.assign(count, T{});
        return;
    }
    TableStorage<T>().swap(storage);
    storage.resize(count);
}

// Tables with their own bounds, as the system's arrays have them: allocated from a lower bound (0 for most
// tables, so element 0 is present) up to an upper bound, both inclusive. Access through operator() is
// checked and raises 9 "Subscript out of range"; at() is the unchecked access for hot loops whose indices
// are known to be in range. A table that was never allocated has no elements at all.
template <class T>
class Table {
  public:
    Table() = default;
    Table(int lower, int upper) { ReDim(lower, upper); }

    // Allocates anew; every element takes its default value (0, empty).
    void ReDim(int lower, int upper) {
        if (upper < lower - 1) {
            Raise(ErrorNumber::SubscriptOutOfRange);
        }
        lower_ = lower;
        upper_ = upper;
        allocated_ = true;
        AllocateFresh(data_, static_cast<size_t>(upper - lower + 1));
    }
    // Changes the upper bound and keeps the elements that remain.
    void ReDimPreserve(int upper) {
        if (!allocated_ || upper < lower_ - 1) {
            Raise(ErrorNumber::SubscriptOutOfRange);
        }
        upper_ = upper;
        // Room kept from a smaller bound would still hold old elements: the new ones are written.
        data_.resize(static_cast<size_t>(upper - lower_ + 1), T{});
    }
    void Erase() { *this = Table(); }

    bool IsAllocated() const { return allocated_; }
    int LowerBound() const {
        CheckAllocated();
        return lower_;
    }
    int UpperBound() const {
        CheckAllocated();
        return upper_;
    }
    size_t size() const { return data_.size(); }

    T& operator()(int i) { return data_[Offset(i)]; }
    const T& operator()(int i) const { return data_[Offset(i)]; }
    T& at(int i) { return data_[static_cast<size_t>(i - lower_)]; }
    const T& at(int i) const { return data_[static_cast<size_t>(i - lower_)]; }

    bool operator==(const Table& other) const = default;

  private:
    void CheckAllocated() const {
        if (!allocated_) {
            Raise(ErrorNumber::SubscriptOutOfRange);
        }
    }
    size_t Offset(int i) const {
        if (i < lower_ || i > upper_) {
            Raise(ErrorNumber::SubscriptOutOfRange);
        }
        return static_cast<size_t>(i - lower_);
    }

    int lower_ = 0;
    int upper_ = -1;
    bool allocated_ = false;
    TableStorage<T> data_;
};

// A two-dimensional table, element (i, j), stored row by row of the first index.
template <class T>
class Table2 {
  public:
    Table2() = default;
    Table2(int lower1, int upper1, int lower2, int upper2) { ReDim(lower1, upper1, lower2, upper2); }

    void ReDim(int lower1, int upper1, int lower2, int upper2) {
        if (upper1 < lower1 - 1 || upper2 < lower2 - 1) {
            Raise(ErrorNumber::SubscriptOutOfRange);
        }
        lower_ = {lower1, lower2};
        upper_ = {upper1, upper2};
        allocated_ = true;
        AllocateFresh(data_,
                      static_cast<size_t>(upper1 - lower1 + 1) * static_cast<size_t>(upper2 - lower2 + 1));
    }
    // Changes the upper bound of the second dimension and keeps the elements that remain.
    void ReDimPreserve(int upper2) {
        if (!allocated_ || upper2 < lower_[1] - 1) {
            Raise(ErrorNumber::SubscriptOutOfRange);
        }
        Table2 grown(lower_[0], upper_[0], lower_[1], upper2);
        const int lastKept = upper2 < upper_[1] ? upper2 : upper_[1];
        for (int i = lower_[0]; i <= upper_[0]; ++i) {
            for (int j = lower_[1]; j <= lastKept; ++j) {
                grown.at(i, j) = at(i, j);
            }
        }
        *this = std::move(grown);
    }
    void Erase() { *this = Table2(); }

    bool IsAllocated() const { return allocated_; }
    // Bounds of dimension 1 or 2.
    int LowerBound(int dimension) const { return lower_[Dimension(dimension)]; }
    int UpperBound(int dimension) const { return upper_[Dimension(dimension)]; }
    size_t size() const { return data_.size(); }
    // Elements from (i, j) to (i + 1, j): a pass over many rows can step by this from one row's address.
    size_t RowStride() const { return static_cast<size_t>(upper_[1] - lower_[1] + 1); }

    T& operator()(int i, int j) { return data_[Offset(i, j)]; }
    const T& operator()(int i, int j) const { return data_[Offset(i, j)]; }
    T& at(int i, int j) { return data_[UncheckedOffset(i, j)]; }
    const T& at(int i, int j) const { return data_[UncheckedOffset(i, j)]; }

    bool operator==(const Table2& other) const = default;

  private:
    size_t Dimension(int dimension) const {
        if (!allocated_ || dimension < 1 || dimension > 2) {
            Raise(ErrorNumber::SubscriptOutOfRange);
        }
        return static_cast<size_t>(dimension - 1);
    }
    size_t UncheckedOffset(int i, int j) const {
        return static_cast<size_t>(i - lower_[0]) * RowStride() + static_cast<size_t>(j - lower_[1]);
    }
    size_t Offset(int i, int j) const {
        if (i < lower_[0] || i > upper_[0] || j < lower_[1] || j > upper_[1]) {
            Raise(ErrorNumber::SubscriptOutOfRange);
        }
        return UncheckedOffset(i, j);
    }

    std::array<int, 2> lower_{0, 0};
    std::array<int, 2> upper_{-1, -1};
    bool allocated_ = false;
    TableStorage<T> data_;
};

}  // namespace platform

#pragma once

// Small numeric routines: tolerance comparison of numbers and whole arrays, a strictly-rising or -falling
// check, a bisection search for the interval that holds a value, copies of loosely typed arrays into 64-bit
// floats, a bounds check that writes a readable reason, and packing of two 16-bit words into one 32-bit word.
// The class keeps no state.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "library/Enumerations.h"
#include "library/Object.h"
#include "library/Table3.h"
#include "platform/Tables.h"
#include "platform/Variant.h"

namespace vxUtilities21 {

namespace detail {

// An element of a loosely typed array as a 64-bit float; a text that is no number raises 13.
inline double ElementNumber(const platform::Variant& value) {
    return value.ToDouble();
}
template <class T>
requires std::is_arithmetic_v<T>
double ElementNumber(T value) {
    return static_cast<double>(value);
}

}  // namespace detail

class CMathUtils : public Object {
  public:
    std::string ClassName() const override { return "CMathUtils"; }

    // True when `arX` lies within the table's end values (rising or falling); `anIndex` is then the lower
    // index of the interval holding it. A lower bound below 0 raises eErrMathUtilInvalidArrayLimts. A table
    // of one element equal to `arX` raises 9.
    bool ArrayLocate(const platform::Table<double>& arXVals, double arX, int32_t& anIndex);

    // The target takes the source's bounds and every element as a 64-bit float; an unallocated (empty)
    // source leaves a target of one element, 0, at index 0 in each dimension.
    template <class T>
    void CopyArray1D(platform::Table<double>& arTargetArray, const platform::Table<T>& avArraySource);
    template <class T>
    void CopyArray2D(platform::Table2<double>& arTargetArray, const platform::Table2<T>& avTableSource);
    template <class T>
    void CopyArray3D(Table3<double>& arTargetArray, const Table3<T>& avTableSource);

    // The high and low 16 bits of a 32-bit word, each as a signed value (-32768 to 32767).
    int32_t DWordGetHighWord(int32_t anDWord);
    int32_t DWordGetLowWord(int32_t anDWord);
    // Both words must fit in 16 signed bits, else 6 "Overflow"; the low word is taken as its bit pattern.
    int32_t DWordMake(int32_t anHighWord, int32_t anLowWord);

    // True when the numbers differ by no more than 1 / 10^anNDPs (a difference equal to it counts as
    // equal). Values that are not numbers raise 13.
    bool NumbersAreEqual(const platform::Variant& avNumber1, const platform::Variant& avNumber2,
                         int32_t anNDPs);

    // Element by element with NumbersAreEqual. Arrays of different bounds are different. `anOrder` is the
    // number of dimensions: an order the arrays do not have gives false, an order outside 1 to 3 compares
    // nothing and gives true. Never raises.
    template <class T, class U>
    bool ArraysAreEqual(const platform::Table<T>& avArray1, const platform::Table<U>& avArray2,
                        int32_t anOrder, int32_t anNDPs = 0);
    template <class T, class U>
    bool ArraysAreEqual(const platform::Table2<T>& avArray1, const platform::Table2<U>& avArray2,
                        int32_t anOrder, int32_t anNDPs = 0);
    template <class T, class U>
    bool ArraysAreEqual(const Table3<T>& avArray1, const Table3<U>& avArray2, int32_t anOrder,
                        int32_t anNDPs = 0);

    // Strictly rising (emsPositive) or falling (emsNegative); `asStatusMsg` is written only on failure.
    template <class T>
    bool ArrayIsMonotonic1D(const platform::Table<T>& avArray, EMonotonicScale aeScaleType,
                            const std::string& asName, std::string& asStatusMsg);
    template <class T>
    bool ArrayIsMonotonic1D(const platform::Table<T>& avArray, EMonotonicScale aeScaleType,
                            const std::string& asName);

    // Checks the value against the limits as `aeMode` says (1, 2, 4, 9, 10, 12 or 16; any other mode
    // passes). On failure `asStatusMsg` says why, naming the value `asName`.
    bool IsInBounds(const platform::Variant& avValue, const std::string& asName, std::string& asStatusMsg,
                    int32_t aeMode, const platform::Variant& avFirstLimit,
                    const platform::Variant& avSecondLimit = platform::Variant());

    // The class's self-tests; the name of every failed test is added to `failedTests`, once.
    void SelfTest_Main(std::vector<std::string>& failedTests);

  private:
    template <class T, class U>
    bool ArraysAreEqualUnchecked(const platform::Table<T>& avArray1, const platform::Table<U>& avArray2,
                                 int32_t anOrder, int32_t anNDPs);
    template <class T, class U>
    bool ArraysAreEqualUnchecked(const platform::Table2<T>& avArray1, const platform::Table2<U>& avArray2,
                                 int32_t anOrder, int32_t anNDPs);
    template <class T, class U>
    bool ArraysAreEqualUnchecked(const Table3<T>& avArray1, const Table3<U>& avArray2, int32_t anOrder,
                                 int32_t anNDPs);
};

template <class T>
void CMathUtils::CopyArray1D(platform::Table<double>& arTargetArray,
                             const platform::Table<T>& avArraySource) {
    if (!avArraySource.IsAllocated()) {
        arTargetArray.ReDim(0, 0);
        return;
    }
    platform::Table<double> copy(avArraySource.LowerBound(), avArraySource.UpperBound());
    for (int64_t i = copy.LowerBound(); i <= copy.UpperBound(); ++i) {
        copy(i) = detail::ElementNumber(avArraySource(i));
    }
    arTargetArray = std::move(copy);
}

template <class T>
void CMathUtils::CopyArray2D(platform::Table2<double>& arTargetArray,
                             const platform::Table2<T>& avTableSource) {
    if (!avTableSource.IsAllocated()) {
        arTargetArray.ReDim(0, 0, 0, 0);
        return;
    }
    platform::Table2<double> copy(avTableSource.LowerBound(1), avTableSource.UpperBound(1),
                                  avTableSource.LowerBound(2), avTableSource.UpperBound(2));
    for (int64_t i = copy.LowerBound(1); i <= copy.UpperBound(1); ++i) {
        for (int64_t j = copy.LowerBound(2); j <= copy.UpperBound(2); ++j) {
            copy(i, j) = detail::ElementNumber(avTableSource(i, j));
        }
    }
    arTargetArray = std::move(copy);
}

template <class T>
void CMathUtils::CopyArray3D(Table3<double>& arTargetArray, const Table3<T>& avTableSource) {
    if (!avTableSource.IsAllocated()) {
        arTargetArray.ReDim(0, 0, 0);
        return;
    }
    Table3<double> copy(avTableSource.UpperBound(1), avTableSource.UpperBound(2),
                        avTableSource.UpperBound(3));
    for (int64_t i = 0; i <= copy.UpperBound(1); ++i) {
        for (int64_t j = 0; j <= copy.UpperBound(2); ++j) {
            for (int64_t k = 0; k <= copy.UpperBound(3); ++k) {
                copy(i, j, k) = detail::ElementNumber(avTableSource(i, j, k));
            }
        }
    }
    arTargetArray = std::move(copy);
}

template <class T, class U>
bool CMathUtils::ArraysAreEqual(const platform::Table<T>& avArray1, const platform::Table<U>& avArray2,
                                int32_t anOrder, int32_t anNDPs) {
    try {
        return ArraysAreEqualUnchecked(avArray1, avArray2, anOrder, anNDPs);
    } catch (...) {
        return false;
    }
}

template <class T, class U>
bool CMathUtils::ArraysAreEqual(const platform::Table2<T>& avArray1, const platform::Table2<U>& avArray2,
                                int32_t anOrder, int32_t anNDPs) {
    try {
        return ArraysAreEqualUnchecked(avArray1, avArray2, anOrder, anNDPs);
    } catch (...) {
        return false;
    }
}

template <class T, class U>
bool CMathUtils::ArraysAreEqual(const Table3<T>& avArray1, const Table3<U>& avArray2, int32_t anOrder,
                                int32_t anNDPs) {
    try {
        return ArraysAreEqualUnchecked(avArray1, avArray2, anOrder, anNDPs);
    } catch (...) {
        return false;
    }
}

template <class T, class U>
bool CMathUtils::ArraysAreEqualUnchecked(const platform::Table<T>& avArray1,
                                         const platform::Table<U>& avArray2, int32_t anOrder,
                                         int32_t anNDPs) {
    if (anOrder < 1 || anOrder > 3) {
        return true;
    }
    if (anOrder != 1 || avArray1.LowerBound() != avArray2.LowerBound() ||
        avArray1.UpperBound() != avArray2.UpperBound()) {
        return false;
    }
    for (int64_t i = avArray1.LowerBound(); i <= avArray1.UpperBound(); ++i) {
        if (!NumbersAreEqual(detail::ElementNumber(avArray1(i)), detail::ElementNumber(avArray2(i)),
                             anNDPs)) {
            return false;
        }
    }
    return true;
}

template <class T, class U>
bool CMathUtils::ArraysAreEqualUnchecked(const platform::Table2<T>& avArray1,
                                         const platform::Table2<U>& avArray2, int32_t anOrder,
                                         int32_t anNDPs) {
    if (anOrder < 1 || anOrder > 3) {
        return true;
    }
    if (anOrder != 2) {
        return false;
    }
    for (int dimension = 1; dimension <= 2; ++dimension) {
        if (avArray1.LowerBound(dimension) != avArray2.LowerBound(dimension) ||
            avArray1.UpperBound(dimension) != avArray2.UpperBound(dimension)) {
            return false;
        }
    }
    for (int64_t i = avArray1.LowerBound(1); i <= avArray1.UpperBound(1); ++i) {
        for (int64_t j = avArray1.LowerBound(2); j <= avArray1.UpperBound(2); ++j) {
            if (!NumbersAreEqual(detail::ElementNumber(avArray1(i, j)), detail::ElementNumber(avArray2(i, j)),
                                 anNDPs)) {
                return false;
            }
        }
    }
    return true;
}

template <class T, class U>
bool CMathUtils::ArraysAreEqualUnchecked(const Table3<T>& avArray1, const Table3<U>& avArray2,
                                         int32_t anOrder, int32_t anNDPs) {
    if (anOrder < 1 || anOrder > 3) {
        return true;
    }
    if (anOrder != 3) {
        return false;
    }
    for (int dimension = 1; dimension <= 3; ++dimension) {
        if (avArray1.UpperBound(dimension) != avArray2.UpperBound(dimension)) {
            return false;
        }
    }
    for (int64_t i = 0; i <= avArray1.UpperBound(1); ++i) {
        for (int64_t j = 0; j <= avArray1.UpperBound(2); ++j) {
            for (int64_t k = 0; k <= avArray1.UpperBound(3); ++k) {
                if (!NumbersAreEqual(detail::ElementNumber(avArray1(i, j, k)),
                                     detail::ElementNumber(avArray2(i, j, k)), anNDPs)) {
                    return false;
                }
            }
        }
    }
    return true;
}

template <class T>
bool CMathUtils::ArrayIsMonotonic1D(const platform::Table<T>& avArray, EMonotonicScale aeScaleType,
                                    const std::string& asName, std::string& asStatusMsg) {
    if (!avArray.IsAllocated()) {
        return true;
    }
    for (int64_t i = avArray.LowerBound() + 1; i <= avArray.UpperBound(); ++i) {
        const double step = detail::ElementNumber(avArray(i)) - detail::ElementNumber(avArray(i - 1));
        if (aeScaleType == emsPositive && step <= 0) {
            asStatusMsg = asName + " must be monotonic positive";
            return false;
        }
        if (aeScaleType == emsNegative && step >= 0) {
            asStatusMsg = asName + " must be monotonic negative";
            return false;
        }
    }
    return true;
}

template <class T>
bool CMathUtils::ArrayIsMonotonic1D(const platform::Table<T>& avArray, EMonotonicScale aeScaleType,
                                    const std::string& asName) {
    std::string ignored;
    return ArrayIsMonotonic1D(avArray, aeScaleType, asName, ignored);
}

}  // namespace vxUtilities21

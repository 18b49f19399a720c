/*
 * Compares, searches and packs numbers for callers that pass everything in as arguments. A bounds
 * check first reduces value and limit to a three-way comparison, then takes both the verdict and
 * the message from its sign. The table search halves an index range until two neighbours remain,
 * for rising and falling tables alike. Packing and unpacking of words undo each other, negative
 * words included. The self-test exercises the packing, the bounds check and some of the header's
 * array templates, and gathers the names of failures.
 */
#include "library/CMathUtils.h"

#include <algorithm>
#include <cmath>

#include "platform/Error.h"
#include "platform/NumberText.h"

namespace vxUtilities21 {

namespace {

using platform::Variant;

// How tagged values compare: numbers (and flags and empty values beside them) as numbers, texts as texts
// (exact), and a number is less than any text. Gives -1, 0 or 1.
int CompareTagged(const Variant& left, const Variant& right) {
    // The kinds are settled before any number is read, so a text is not parsed: the text "5"
    // against the number 10 gives 1, not -1.
    const bool leftText = left.IsText();
    const bool rightText = right.IsText();
    if (leftText && rightText) {
        // std::string::compare promises only the sign of its result, so it is reduced to -1, 0 or
        // 1 here.
        const int order = left.ToText().compare(right.ToText());
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    // An empty value beside a text stands for "".
    if (leftText && right.IsEmpty()) {
        return left.ToText().empty() ? 0 : 1;
    }
    if (rightText && left.IsEmpty()) {
        return right.ToText().empty() ? 0 : -1;
    }
    if (leftText != rightText) {
        return leftText ? 1 : -1;
    }
    const double a = left.ToDouble();
    const double b = right.ToDouble();
    return a < b ? -1 : (a > b ? 1 : 0);
}

// A limit as the bound messages write it: a leading blank for values >= 0, no 0 before the point.
std::string LimitText(const Variant& limit) {
    // A 32-bit limit is written from a float; as a 64-bit value 10.6 would carry its rounding
    // error, about 10.6000004, into the message.
    if (limit.kind() == Variant::Kind::Single) {
        return platform::BlankSignedNumberText(static_cast<float>(limit.ToDouble()));
    }
    return platform::BlankSignedNumberText(limit.ToDouble());
}

// A numeric value as a 64-bit float; anything else unchanged.
Variant AsDoubleWhenNumeric(const Variant& value) {
    return value.IsNumber() ? Variant(value.ToDouble()) : value;
}

// DWordMake relies on this check to keep its sum within 32 bits. 32767 and -32768 pass; 32768
// raises Overflow.
void CheckWord(int32_t word) {
    if (word < -32768 || word > 32767) {
        platform::Raise(platform::ErrorNumber::Overflow, "CMathUtils.DWordMake");
    }
}

}  // namespace

// Bisection over a table sorted either way. For 1, 3, 5, 7 at indexes 0 to 3 and the value 4, the
// middle index 1 holds 3, so lo becomes 1; index 2 holds 5, so hi becomes 2; the neighbours 1 and
// 2 remain and anIndex is 1. A value equal to the last element gives the index before it, since lo
// stops one short of hi.
bool CMathUtils::ArrayLocate(const platform::Table<double>& arXVals, double arX, int32_t& anIndex) {
    int lo = arXVals.LowerBound();
    int hi = arXVals.UpperBound();
    if (lo < 0 || hi < 0) {
        // The source is the library's title run together with the class name, as clients match it.
        throw platform::Error(eErrMathUtilInvalidArrayLimts,
                              std::string(LibraryTitle) + "MathUtils.ArrayLocate",
                              "One or more array bounds are below 0");
    }
    bool found = false;
    bool upwards = false;
    // Both ends are inclusive. The rising test comes first, so a table whose ends are equal counts
    // as rising.
    if (arXVals(lo) <= arX && arX <= arXVals(hi)) {
        found = true;
        upwards = true;
    } else if (arXVals(hi) <= arX && arX <= arXVals(lo)) {
        found = true;
    }
    if (upwards) {
        // A table of one element has no second element to look at.
        if (lo == hi) {
            platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
        }
        // The second element belongs to the first interval. Without this step a longer table would
        // give a value equal to it index lo + 1, as the search below does for later inner elements
        // of a rising table.
        if (arX <= arXVals(lo + 1)) {
            anIndex = lo;
            return true;
        }
    }
    // Only an upper limit: the range shrinks in each pass, so the break ends the loop. The 64-bit
    // sums keep this count and the middle index from overflowing.
    const int64_t passes = int64_t{hi} - lo + 1;
    for (int64_t pass = 0; pass < passes; ++pass) {
        // The index is written for a value outside the table too, so it has a meaning only when
        // the result is true.
        if (hi - lo <= 1) {
            anIndex = lo;
            break;
        }
        const int mid = static_cast<int>((int64_t{hi} + lo) / 2);
        // One test serves both directions, because in a falling table a value at or above the
        // middle element lies in the lower half. For 7, 5, 3, 1 and the value 4: 4 >= 5 is false,
        // which equals upwards, so lo becomes 1; 4 >= 3 is true, so hi becomes 2.
        if ((arX >= arXVals(mid)) == upwards) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return found;
}

// Taking off the low 16 bits first makes the division exact. For -65535 the low bits are 1, and
// -65536 / 65536 gives -1, where dividing directly would round to 0.
int32_t CMathUtils::DWordGetHighWord(int32_t anDWord) {
    // The arithmetic shift right by 16, written so that it holds for negative words too.
    return static_cast<int32_t>((static_cast<int64_t>(anDWord) - (anDWord & 0xFFFF)) / 65536);
}

int32_t CMathUtils::DWordGetLowWord(int32_t anDWord) {
    int32_t low = anDWord & 0xFFFF;
    // Bit 15 is the sign of the word: 65535 becomes -1 and 32768 becomes -32768.
    if (low > 32767) {
        low -= 65536;
    }
    return low;
}

int32_t CMathUtils::DWordMake(int32_t anHighWord, int32_t anLowWord) {
    CheckWord(anHighWord);
    CheckWord(anLowWord);
    // The mask keeps a negative low word from borrowing from the high one: high 1 and low -1 give
    // 65536 + 65535 = 131071, which the getters split into 1 and -1 again.
    return static_cast<int32_t>(int64_t{anHighWord} * 65536 + (anLowWord & 0xFFFF));
}

bool CMathUtils::NumbersAreEqual(const platform::Variant& avNumber1, const platform::Variant& avNumber2,
                                 int32_t anNDPs) {
    const double difference = std::fabs(avNumber1.ToDouble() - avNumber2.ToDouble());
    // With anNDPs 2 the tolerance is 0.01; with 0 it is a whole 1, so 3 and 4 count as equal.
    return difference <= 1.0 / std::pow(10.0, anNDPs);
}

bool CMathUtils::IsInBounds(const platform::Variant& avValue, const std::string& asName,
                            std::string& asStatusMsg, int32_t aeMode, const platform::Variant& avFirstLimit,
                            const platform::Variant& avSecondLimit) {
    const Variant value = AsDoubleWhenNumeric(avValue);
    const Variant first = AsDoubleWhenNumeric(avFirstLimit);
    // The second limit keeps its own kind, which decides whether LimitText writes it as a 32-bit
    // or a 64-bit number.
    const Variant& second = avSecondLimit;
    const int againstFirst = CompareTagged(value, first);
    switch (aeMode) {
        case evcGreaterThan:
        case evcGreaterThan + evcInclusive:
            // The inclusive mode differs only in letting equality pass: 10 against 10 fails in
            // mode 1 and passes in mode 9.
            if (aeMode == evcGreaterThan ? againstFirst <= 0 : againstFirst < 0) {
                asStatusMsg = asName + " must be greater than " + LimitText(first);
                return false;
            }
            return true;
        case evcLessThan:
        case evcLessThan + evcInclusive:
            if (aeMode == evcLessThan ? againstFirst >= 0 : againstFirst > 0) {
                asStatusMsg = asName + " must be less than " + LimitText(first);
                return false;
            }
            return true;
        case evcBetween: {
            if (againstFirst <= 0 || CompareTagged(value, second) >= 0) {
                asStatusMsg = asName + " must be greater than " + LimitText(first) + " and less than " +
                              LimitText(second);
                return false;
            }
            return true;
        }
        case evcBetween + evcInclusive: {
            if (againstFirst < 0 || CompareTagged(value, second) > 0) {
                asStatusMsg =
                    asName + " must be equal to or between " + LimitText(first) + " and" + LimitText(second);
                return false;
            }
            return true;
        }
        case evcNotEqual: {
            if (againstFirst == 0) {
                // An empty text limit gets its own wording, as nothing would follow "must not
                // equal".
                const std::string limit =
                    first.IsNumber() ? platform::LocaleNumberText(first.ToDouble()) : first.ToText();
                asStatusMsg =
                    limit.empty() ? asName + " must not be empty " : asName + " must not equal " + limit;
                return false;
            }
            return true;
        }
        default:
            return true;
    }
}

void CMathUtils::SelfTest_Main(std::vector<std::string>& failedTests) {
    const auto record = [&failedTests](bool passed, const char* name) {
        if (!passed && std::find(failedTests.begin(), failedTests.end(), name) == failedTests.end()) {
            failedTests.push_back(name);
        }
    };
    const auto run = [&record](const char* name, auto test) {
        bool passed = false;
        // An exception leaves passed false, so it is recorded like a wrong result and the next
        // tests still run.
        try {
            passed = test();
        } catch (...) {
        }
        record(passed, name);
    };

    run("MakeDWord", [] {
        CMathUtils utilities;
        // Packs to 7740 * 65536 + 339 = 507248979, which must split into the same two words.
        const int32_t first = utilities.DWordMake(7740, 339);
        const int32_t second = utilities.DWordMake(40, 5);
        return utilities.DWordGetHighWord(first) == 7740 && utilities.DWordGetLowWord(first) == 339 &&
               utilities.DWordGetHighWord(second) == 40 && utilities.DWordGetLowWord(second) == 5;
    });

    run("SelfTest_IsInBounds", [this] {
        struct Case {
            Variant value;
            int32_t mode;
            Variant first;
            Variant second;
        };
        // Whole numbers are passed as 16-bit integers (32-bit here), the others as 64-bit floats.
        const Case passing[] = {
            {int32_t{10}, 1, int32_t{9}, {}},
            {10.1, 1, int32_t{10}, {}},
            {int32_t{11}, 4, int32_t{10}, int32_t{12}},
            {10.5, 4, 10.4, 10.6},
            {10.4, 12, 10.4, 10.6},
            {10.6, 12, 10.4, 10.6},
            {10.6, 2, 10.7, {}},
            {10.6, 16, 10.7, {}},
        };
        const Case failing[] = {
            {int32_t{10}, 1, int32_t{11}, {}},
            {10.1, 1, 10.2, {}},
            {int32_t{13}, 4, int32_t{10}, int32_t{12}},
            {10.7, 4, 10.4, 10.6},
            {10.39, 12, 10.4, 10.6},
            {10.61, 12, 10.4, 10.6},
            {10.8, 2, 10.7, {}},
            {10.6, 16, 10.6, {}},
        };
        bool passed = true;
        std::string message;
        for (const Case& test : passing) {
            // The call stands before "&& passed", so every case runs even after one has failed.
            passed = IsInBounds(test.value, "", message, test.mode, test.first, test.second) && passed;
        }
        for (const Case& test : failing) {
            passed = !IsInBounds(test.value, "", message, test.mode, test.first, test.second) && passed;
        }
        return passed;
    });

    run("SelfTest_ArrayIsMonotonic", [this] {
        platform::Table<double> rising(0, 2);
        rising(1) = 1;
        rising(2) = 2;
        // One element has no step to check, so it passes as monotonic.
        platform::Table<double> single(0, 0);
        single(0) = 2;
        std::string message;
        const bool positive = ArrayIsMonotonic1D(rising, emsPositive, "test", message);
        const bool negative = ArrayIsMonotonic1D(rising, emsNegative, "test", message);
        const bool one = ArrayIsMonotonic1D(single, emsPositive, "test", message);
        return positive && !negative && one;
    });

    run("SelfTest_ArraysAreEqual", [this] {
        // Each pair differs in the upper bound of one dimension, so the bounds alone must make the
        // arrays unequal.
        const Table3<double> cube(3, 3, 3);
        bool passed = !ArraysAreEqual(cube, Table3<double>(2, 3, 3), 3, 0) &&
                      !ArraysAreEqual(cube, Table3<double>(3, 2, 3), 3, 0) &&
                      !ArraysAreEqual(cube, Table3<double>(3, 3, 2), 3, 0);
        const platform::Table2<double> square(0, 3, 0, 3);
        passed = passed && !ArraysAreEqual(square, platform::Table2<double>(0, 2, 0, 3), 2, 0) &&
                 !ArraysAreEqual(square, platform::Table2<double>(0, 3, 0, 2), 2, 0);
        passed =
            passed && !ArraysAreEqual(platform::Table<double>(0, 3), platform::Table<double>(0, 2), 1, 0);
        return passed;
    });
}

}  // namespace vxUtilities21

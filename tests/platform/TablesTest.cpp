/*
 * Checks the one- and two-dimensional tables with chosen index bounds, and the allocator for
 * zeroed or unset memory blocks. The table tests cover bounds, resizing with and without keeping
 * elements, and error 9 for a bad index or a table without storage. The block tests follow memory
 * through its cycle: allocated, written, given back, kept, and handed out again either zeroed or
 * as it was left. Kept blocks are shared by the whole process, so tests that count them begin by
 * releasing what earlier tests left behind.
 */
#include "platform/Tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Error.h"
#include "platform/LargeBlocks.h"

#if defined(__linux__)
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

using platform::Table;
using platform::Table2;

// Runs the action and passes only if it raises platform::Error with number 9. Failures do not stop
// the test, so several calls can stand in a row, and the label tells which one failed. An
// exception of another type goes through to the test framework.
void ExpectError9(const std::function<void()>& action, const char* what) {
    try {
        action();
        ADD_FAILURE() << what << ": no error";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.number, 9) << what;
    }
}

TEST(Table, HoldsEveryIndexFromLowerToUpperBoundIncludingZero) {
    // Both bounds are inclusive, so 0 to 3 makes four elements, not three.
    Table<int> table(0, 3);
    EXPECT_EQ(table.LowerBound(), 0);
    EXPECT_EQ(table.UpperBound(), 3);
    EXPECT_EQ(table.size(), 4u);
    for (int i = 0; i <= 3; ++i) {
        EXPECT_EQ(table(i), 0);
        table(i) = 10 * i;
    }
    EXPECT_EQ(table(0), 0);
    EXPECT_EQ(table(3), 30);
    EXPECT_EQ(table.at(2), 20);

    // A class type must start as a properly constructed value, and the lower bound need not be 0.
    Table<std::string> names(1, 2);
    EXPECT_EQ(names(1), "");
    names(2) = "RRH";
    EXPECT_EQ(names.at(2), "RRH");
}

TEST(Table, CheckedAccessOutsideTheBoundsRaises9) {
    Table<double> table(1, 3);
    const Table<double>& constant = table;
    ExpectError9([&] { table(0); }, "below the lower bound");
    ExpectError9([&] { table(4); }, "above the upper bound");
    ExpectError9([&] { constant(-1); }, "const access");

    // An upper bound one below the lower is the valid way to ask for no elements. Such a table
    // counts as allocated and has bounds, unlike one made without arguments. Anything lower, such
    // as 5 to 3, raises error 9.
    Table<int> empty(0, -1);
    EXPECT_TRUE(empty.IsAllocated());
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_EQ(empty.UpperBound(), -1);
    ExpectError9([&] { empty(0); }, "empty table");

    ExpectError9([] { Table<int>(5, 3); }, "upper bound below lower bound - 1");
}

TEST(Table, ReDimPreserveKeepsTheElementsThatRemain) {
    Table<int> table(0, 2);
    for (int i = 0; i <= 2; ++i) {
        table(i) = i + 1;
    }
    // The call takes just the new upper bound and the lower one stays. Elements 0 to 2 keep 1, 2
    // and 3, and the added ones start at 0.
    table.ReDimPreserve(5);
    EXPECT_EQ(table.UpperBound(), 5);
    EXPECT_EQ(table(0), 1);
    EXPECT_EQ(table(2), 3);
    EXPECT_EQ(table(5), 0);
    table.ReDimPreserve(1);
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table(1), 2);
    ExpectError9([&] { table(2); }, "shrunk away");

    // Element 1 held 2 and the bounds stay 0 to 1, so reading 0 afterwards shows that ReDim clears
    // even when the size does not change.
    table.ReDim(0, 1);
    EXPECT_EQ(table(1), 0) << "ReDim starts anew";
}

// Storage is reused or taken fresh; either way nothing of what was there before shows through.
TEST(Table, ReDimAndGrowingAgainStartFromZeroWhateverTheRoomHeldBefore) {
    Table<double> table(0, 9);
    for (int i = 0; i <= 9; ++i) {
        table(i) = 7.5;
    }
    // Elements 3 to 9 held 7.5 when they were cut off. Growing back may use the same memory, so
    // the growth itself has to clear them.
    table.ReDimPreserve(2);
    table.ReDimPreserve(9);
    EXPECT_EQ(table(2), 7.5);
    EXPECT_EQ(table(3), 0.0) << "grown within the room kept from before";
    // Goes from ten elements to fewer, then to more again, then to over five million, with the
    // table filled with -1 before each ReDim so that leftover contents would be noticed.
    for (const int upper : {4, 9, 5000000}) {
        for (int i = 0; i <= table.UpperBound(); ++i) {
            table.at(i) = -1;
        }
        table.ReDim(0, upper);
        double sum = 0;
        for (int i = 0; i <= upper; ++i) {
            // Counts the elements that are not 0 instead of adding them up, so that leftovers of
            // opposite sign could not cancel out.
            sum += table.at(i) == 0 ? 0 : 1;
        }
        EXPECT_EQ(sum, 0) << "ReDim to " << upper;
    }
    Table2<int> grid(0, 3, 0, 3);
    grid(2, 2) = 5;
    grid.ReDim(0, 1, 0, 1);
    EXPECT_EQ(grid(1, 1), 0);
    const Table2<int> copy = grid;
    EXPECT_TRUE(copy == grid);
}

TEST(Table, AnUnallocatedTableHasNoBoundsAndNoElements) {
    Table<int> table;
    EXPECT_FALSE(table.IsAllocated());
    EXPECT_EQ(table.size(), 0u);
    ExpectError9([&] { table.UpperBound(); }, "UpperBound");
    ExpectError9([&] { table.LowerBound(); }, "LowerBound");
    ExpectError9([&] { table(0); }, "element 0");
    // ReDimPreserve is given no lower bound and must take it from the existing table, so without
    // one it raises error 9. ReDim sets both bounds and therefore works from this state.
    ExpectError9([&] { table.ReDimPreserve(3); }, "ReDimPreserve");

    table.ReDim(0, 2);
    // Erase returns the table to the unallocated state, where asking for a bound is an error
    // again, rather than leaving it with zero elements.
    table.Erase();
    EXPECT_FALSE(table.IsAllocated());
    ExpectError9([&] { table.UpperBound(); }, "UpperBound after Erase");
}

TEST(Table2, ChecksBothIndicesAndKeepsElementsWhenTheSecondDimensionChanges) {
    // The arguments are the lower and upper bound of the first dimension, then those of the
    // second: 3 times 3 makes 9 elements.
    Table2<int> table(0, 2, 1, 3);
    EXPECT_EQ(table.LowerBound(1), 0);
    EXPECT_EQ(table.UpperBound(1), 2);
    EXPECT_EQ(table.LowerBound(2), 1);
    EXPECT_EQ(table.UpperBound(2), 3);
    EXPECT_EQ(table.size(), 9u);
    for (int i = 0; i <= 2; ++i) {
        for (int j = 1; j <= 3; ++j) {
            // The value differs in every cell, for example 21 at (2, 1) and 12 at (1, 2), so
            // swapped indices or a wrong row length would show.
            table(i, j) = 10 * i + j;
        }
    }
    EXPECT_EQ(table.at(2, 1), 21);
    ExpectError9([&] { table(3, 1); }, "first index");
    ExpectError9([&] { table(0, 0); }, "second index");
    ExpectError9([&] { table(0, 4); }, "second index above");
    ExpectError9([&] { table.UpperBound(3); }, "dimension 3");

    // Only the upper bound of the second dimension changes. Whichever way the cells are laid out,
    // each must still be found under its old pair of indices, and the new column 5 reads 0.
    table.ReDimPreserve(5);
    EXPECT_EQ(table.UpperBound(2), 5);
    for (int i = 0; i <= 2; ++i) {
        for (int j = 1; j <= 3; ++j) {
            EXPECT_EQ(table(i, j), 10 * i + j) << i << "," << j;
        }
        EXPECT_EQ(table(i, 5), 0);
    }
    table.ReDimPreserve(2);
    EXPECT_EQ(table(2, 2), 22);
    ExpectError9([&] { table(2, 3); }, "shrunk away");
}

TEST(Table2, AnUnallocatedTableHasNoBounds) {
    Table2<double> table;
    EXPECT_FALSE(table.IsAllocated());
    ExpectError9([&] { table.UpperBound(1); }, "UpperBound");
    ExpectError9([&] { table.LowerBound(2); }, "LowerBound");
    ExpectError9([&] { table(0, 0); }, "element (0, 0)");
    ExpectError9([&] { table.ReDimPreserve(1); }, "ReDimPreserve");
}

// Small blocks from the heap, large ones straight from the system: zero throughout and aligned as asked.
TEST(LargeBlocks, SmallAndLargeBlocksStartZeroAndKeepTheirAlignment) {
    // The sizes lie on both sides of OwnPagesFrom, where the source of the memory changes. A
    // request for 0 bytes must still give a pointer that is not null.
    for (const size_t bytes : {size_t{0}, size_t{100}, platform::OwnPagesFrom - 1, platform::OwnPagesFrom,
                               platform::OwnPagesFrom + 12345}) {
        for (const size_t alignment : {alignof(std::max_align_t), size_t{64}, size_t{4096}}) {
            auto* block = static_cast<unsigned char*>(platform::AllocateZeroed(bytes, alignment));
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u) << bytes << " " << alignment;
            size_t nonZero = 0;
            // Samples every 997th byte to keep large blocks quick. The step shares no factor with
            // a page size, so the samples fall at changing places within the pages.
            for (size_t k = 0; k < bytes; k += 997) {
                nonZero += block[k] != 0 ? 1 : 0;
            }
            EXPECT_EQ(nonZero, 0u) << bytes;
            if (bytes > 0) {
                block[bytes - 1] = 1;  // the whole block is there to be written
            }
            // The release is told the size and alignment of the request, as it is throughout these
            // tests.
            platform::ReleaseZeroed(block, bytes, alignment);
        }
    }
}

// A large block given back serves the next ones, which still start zero however it was written.
TEST(LargeBlocks, LargeBlocksGivenBackComeBackZero) {
    // With nothing kept beforehand, the block released below is the one range the next request can
    // be served from, which the pointer comparisons rely on.
    platform::ReleaseKeptBlocks();
    const auto isZero = [](const unsigned char* block, size_t bytes) {
        return std::all_of(block, block + bytes, [](unsigned char byte) { return byte == 0; });
    };
    const size_t bytes = platform::OwnPagesFrom + 12345;
    auto* first = static_cast<unsigned char*>(platform::AllocateZeroed(bytes));
    std::memset(first, 0xAB, bytes);
    platform::ReleaseZeroed(first, bytes);
    // The kept amount may exceed the request, since memory from the system comes in whole pages.
    EXPECT_GE(platform::KeptBlockBytes(), bytes);

    auto* again = static_cast<unsigned char*>(platform::AllocateZeroed(bytes));
    EXPECT_EQ(again, first);
    EXPECT_TRUE(isZero(again, bytes));
    // A second pattern is written so that the unset request below can be told apart from one that
    // was cleared or still held the first pattern.
    std::memset(again, 0xCD, bytes);
    platform::ReleaseZeroed(again, bytes);

    // Asked for unset, it comes as it was left, and goes back the same way.
    auto* unset = static_cast<unsigned char*>(platform::AllocateUnset(bytes));
    EXPECT_EQ(unset, first);
    EXPECT_EQ(unset[0], 0xCD);
    EXPECT_EQ(unset[bytes - 1], 0xCD);
    platform::ReleaseZeroed(unset, bytes);

    // Cut from the kept block, and the rest of it still kept.
    auto* part = static_cast<unsigned char*>(platform::AllocateZeroed(platform::OwnPagesFrom, 4096));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(part) % 4096, 0u);
    EXPECT_TRUE(isZero(part, platform::OwnPagesFrom));
    EXPECT_GT(platform::KeptBlockBytes(), 0u);
    platform::ReleaseZeroed(part, platform::OwnPagesFrom, 4096);

    platform::ReleaseKeptBlocks();
    EXPECT_EQ(platform::KeptBlockBytes(), 0u);
}

// A block no kept range holds whole is made of the kept ranges' pages, moved together, and the rest fresh.
TEST(LargeBlocks, KeptRangesTooSmallAloneServeALargerBlockTogether) {
    platform::ReleaseKeptBlocks();
    const size_t piece = platform::OwnPagesFrom;
    auto* first = static_cast<unsigned char*>(platform::AllocateZeroed(piece));
    // Stays in use until the end. If it were released earlier, the ranges on both sides could join
    // with it into one that is large enough alone, and the joining of separate ranges would not be
    // tested.
    auto* between = static_cast<unsigned char*>(platform::AllocateZeroed(piece));  // keeps the two apart
    auto* second = static_cast<unsigned char*>(platform::AllocateZeroed(piece));
    std::memset(first, 0xAB, piece);
    std::memset(second, 0xCD, piece);
    platform::ReleaseZeroed(first, piece);
    platform::ReleaseZeroed(second, piece);
    // Stops the test on failure, because the steps below make sense only with exactly these two
    // ranges kept.
    ASSERT_EQ(platform::KeptBlockBytes(), 2 * piece);

    // Three pieces' worth: both kept ranges and one piece fresh, zero throughout.
    const size_t bytes = 3 * piece - 100;
    // The request is 100 bytes short of three pieces. Two come from the kept ranges, which leaves
    // nothing kept, and the pages written with 0xAB and 0xCD must read as zero again.
    auto* block = static_cast<unsigned char*>(platform::AllocateZeroed(bytes));
    EXPECT_EQ(platform::KeptBlockBytes(), 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % (size_t{2} << 20), 0u);  // on a large page
    EXPECT_TRUE(std::all_of(block, block + bytes, [](unsigned char byte) { return byte == 0; }));
    std::memset(block, 0xEF, bytes);
    platform::ReleaseZeroed(block, bytes);

    // Given back, it is one kept range: a smaller block asked for unset is cut from it as it was left.
    auto* unset = static_cast<unsigned char*>(platform::AllocateUnset(piece + 100));
    EXPECT_EQ(unset[0], 0xEF);
    // This byte lies beyond the length of one piece, so finding the pattern here shows that the
    // request was served from a range larger than any of the original ones.
    EXPECT_EQ(unset[piece + 99], 0xEF);
    platform::ReleaseZeroed(unset, piece + 100);
    platform::ReleaseZeroed(between, piece);
    platform::ReleaseKeptBlocks();
}

#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
// With more than one core to use, a fresh block asked for unset has its pages taken ahead of the caller's
// first touches, without their contents changing under the caller's writes.
TEST(LargeBlocks, AnUnsetBlocksFreshPagesAreTakenAheadOnSeveralCores) {
    cpu_set_t allowed;
    // Counts the cores this process may run on, not those of the machine.
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0 || CPU_COUNT(&allowed) < 2) {
        GTEST_SKIP() << "one core";
    }
    platform::ReleaseKeptBlocks();
    const size_t bytes = size_t{64} << 20;
    auto* block = static_cast<unsigned char*>(platform::AllocateUnset(bytes));
    block[0] = 7;  // written while the helper goes on
    const long page = sysconf(_SC_PAGESIZE);
    std::vector<unsigned char> resident(bytes / static_cast<size_t>(page));
    bool all = false;
    // Asks up to 500 times with 10 ms between, about 5 seconds at most, since the pages are taken
    // in the background and may need a while.
    for (int wait = 0; wait < 500 && !all; ++wait) {
        // mincore fills in one byte per page, whose lowest bit says that the page is in memory. It
        // needs an address on a page boundary.
        ASSERT_EQ(mincore(block, bytes, resident.data()), 0);
        all = std::all_of(resident.begin(), resident.end(), [](unsigned char in) { return (in & 1) != 0; });
        if (!all) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    EXPECT_TRUE(all);
    EXPECT_EQ(block[0], 7);
    platform::ReleaseZeroed(block, bytes);
    platform::ReleaseKeptBlocks();
}
#endif

TEST(LargeBlocks, NoMoreIsKeptThanTheLimit) {
    platform::ReleaseKeptBlocks();
    const size_t bytes = size_t{64} << 20;  // never touched, so never backed by memory
    std::vector<void*> blocks;
    // Two blocks more than fit whole in the limit, and all are held at once. Releasing them one by
    // one inside this loop would let the same block be handed out again and the limit would not be
    // reached.
    for (size_t k = 0; k < platform::KeptLimit / bytes + 2; ++k) {
        blocks.push_back(platform::AllocateZeroed(bytes));
    }
    for (void* block : blocks) {
        platform::ReleaseZeroed(block, bytes);
    }
    EXPECT_LE(platform::KeptBlockBytes(), platform::KeptLimit);
    // The amount kept must also come within one block of the limit, so an allocator that kept
    // nothing would fail here.
    EXPECT_GE(platform::KeptBlockBytes(), platform::KeptLimit - bytes);
    platform::ReleaseKeptBlocks();
}

}  // namespace

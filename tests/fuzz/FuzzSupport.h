#pragma once

// What every fuzz target shares: a scratch folder for the files the readers open, a user interface that
// answers every message box silently, the program's first-run settings, a check that stops the process
// with a report (libFuzzer and the replay driver both take the stop as a failure), a watch on the memory an
// operation takes, and a reader of structured values from the input's bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/GLOBALS.h"
#include "tests/workbench/PlotTestSupport.h"

namespace fuzz {

// Once per process: the scratch folder (HOME and the XDG folders point into it, so the settings store
// writes there), the silent user interface and the "C" locale. Every target calls it first, with the size
// of its input, which a failure reports.
void Prepare(size_t inputSize);

// The scratch folder, ending in "/".
const std::string& ScratchFolder();

// Writes the bytes as the scratch file `name` and gives its full path.
std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size);
std::string WriteScratchFile(const std::string& name, std::string_view bytes);

// A dataset file read by `reader` and processed as File > Open does. A refused or failed read leaves the
// slot as it was; a read takes memory in proportion to the file; a read dataset holds the raw rows it is
// processed from, and saved as ".ctr" it reads back the same. `scratchName` gives the file its extension.
void CheckDatasetFile(const uint8_t* data, size_t size, const std::string& scratchName,
                      bool (*reader)(const std::string& path, DataSet& dataSet));

// Saves the dataset as a ".ctr" in the scratch folder, opens it again, and fails unless it reads back the
// same: the raw table cell by cell, the point count, every 32-bit field to the 7 digits it is written with
// (the value its text stands for), the contour values of every channel, and the description apart from
// white space at its ends (a line of it that starts with "[" may come back with one blank in front, as the
// writer keeps such a line from posing as a field).
void CheckSaveAndReopen(const DataSet& dataSet);

// Prints what went wrong and the input's size, then aborts.
[[noreturn]] void Fail(const std::string& what);

inline void Check(bool condition, const std::string& what) {
    if (!condition) {
        Fail(what);
    }
}

// The memory a reader may take for an input of `size` bytes: in proportion to the input with a small
// constant, and room for the fixed tables that every reading makes.
constexpr size_t ReadMemoryAllowance(size_t size) {
    return 256 * size + (size_t{2} << 20);
}

// The growth of the process's peak resident memory from its construction on: every page touched, whether
// it came from the heap or straight from the system. Freed memory that the allocator hands out again is not
// counted, so the watch may miss a cost but never makes one up.
class MemoryWatch {
  public:
    MemoryWatch();
    size_t Growth() const;

  private:
    size_t start_ = 0;
    bool usable_ = false;
};

// Gives back to the system what the allocators keep of freed memory (the large blocks kept for reuse, the
// heap's free pages, the sanitizer's quarantine), so that a watch started after it sees every page an
// operation touches. Slow: for a second look only.
void SettleMemory();

// The memory `operation` takes, as a watch sees it. A growth beyond `allowance` is looked at a second time,
// after `undo` has given back what the operation made and the memory has settled: something that passes in
// a long run (a region of the allocator mapped, pages given back to the system before and touched again)
// does not count, the operation's own cost does.
template <class Operation, class Undo>
size_t MemoryGrowth(size_t allowance, Operation operation, Undo undo) {
    size_t growth = 0;
    {
        const MemoryWatch watch;
        operation();
        growth = watch.Growth();
    }
    if (growth > allowance) {
        undo();
        SettleMemory();
        const MemoryWatch watch;
        operation();
        growth = watch.Growth();
    }
    return growth;
}

// Structured values taken off the front of the input; past its end every value is 0 and every text empty.
class Bytes {
  public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t Byte();
    uint32_t Word();
    // Any finite value from the bits, or a small multiple of 1/16 when the bits give none or a magnitude
    // beyond `limit`.
    float Single(float limit = 1e30f);
    double Double(double limit = 1e300);
    // A text of up to `maxLength` bytes, its length in the first byte.
    std::string Text(size_t maxLength);
    // Everything that is left.
    std::string Rest();
    size_t Remaining() const { return size_; }

  private:
    const uint8_t* data_;
    size_t size_;
};

}  // namespace fuzz

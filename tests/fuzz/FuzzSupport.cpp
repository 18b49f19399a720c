/*
 * Carries a fuzz input through the file system and back: the bytes become a scratch file, a
 * dataset reader loads it into slot 1, and the result is checked, saved, reopened and compared
 * field by field. Every check that fails ends in Fail, which aborts the process with the size that
 * Prepare last stored, so Prepare runs before anything that may report. The scratch folder and
 * that size are process-wide state, kept without locking. The memory helpers read and reset the
 * process's own Linux counters, while Bytes consumes a raw buffer from front to back.
 */
#include "FuzzSupport.h"

#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/Data.h"
#include "engine/GLOBALS.h"
#include "platform/Error.h"
#include "platform/LargeBlocks.h"
#include "platform/NumberText.h"
#include "platform/UserInterface.h"
#include "platform/Variant.h"
#include "tests/workbench/PlotTestSupport.h"
#include "workbench/OUTPUT.h"

// The sanitizers' own way to give back what their allocator keeps; absent without them.
extern "C" void __sanitizer_purge_allocator() __attribute__((weak));

namespace fuzz {

namespace {

// Nobody is there to read a message: every box answers with its default button, and nothing is kept, so a
// long run does not grow.
class SilentUserInterface : public platform::UserInterface {
  public:
    platform::MessageAnswer MessageBox(const std::string&, platform::MessageButtons buttons,
                                       platform::MessageIcon, const std::string&) override {
        return platform::DefaultAnswer(buttons);
    }
    void SetPointer(platform::Pointer) override {}
    void Beep() override {}
};

// Empty until Prepare has made the folder, so being non-empty also marks the one-time setup as
// done.
std::string scratchFolder;
size_t inputSize = 0;

void RemoveScratchFolder() {
    // The error_code overload reports through its argument instead of throwing; an exception
    // leaving an exit handler would terminate the process.
    std::error_code ignored;
    std::filesystem::remove_all(scratchFolder, ignored);
}

// A "VmHWM:" or "VmRSS:" line of /proc/self/status, in bytes; 0 when it cannot be read.
size_t StatusBytes(const char* field) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) {
        return 0;
    }
    char line[256];
    size_t bytes = 0;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, field, length) == 0) {
            // The field name includes its colon, so the number starts right behind it; strtoull
            // skips the blanks and stops at the unit. The kernel counts in kB: "VmRSS:   2048 kB"
            // gives 2048 * 1024 = 2097152.
            bytes = static_cast<size_t>(std::strtoull(line + length, nullptr, 10)) * 1024;
            break;
        }
    }
    std::fclose(status);
    return bytes;
}

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The description as a reader compares it: white space at its ends gone, one blank before a "[" that
// starts a line gone.
std::string Comparable(const std::string& description) {
    size_t first = 0;
    size_t last = description.size();
    while (first < last && IsWhiteSpace(description[first])) {
        ++first;
    }
    while (last > first && IsWhiteSpace(description[last - 1])) {
        --last;
    }
    const std::string trimmed = description.substr(first, last - first);
    std::string comparable;
    for (size_t i = 0; i < trimmed.size(); ++i) {
        // Only a single blank is dropped: "a\n [b" becomes "a\n[b", but "a\n  [b" stays whole,
        // since its first blank is followed by a blank and its second does not start the line.
        const bool lineStart = i == 0 || trimmed[i - 1] == '\r' || trimmed[i - 1] == '\n';
        if (lineStart && trimmed[i] == ' ' && i + 1 < trimmed.size() && trimmed[i + 1] == '[') {
            continue;
        }
        comparable += trimmed[i];
    }
    return comparable;
}

std::string Shown(const std::string& text) {
    std::string shown;
    for (const char c : text.substr(0, 120)) {
        // Bytes from 0x80 up give "?" whether char is signed or not: as negative values they fail
        // the first comparison, as positive ones the second.
        shown += c >= 0x20 && c < 0x7F ? std::string(1, c) : c == '\r' ? "\\r" : c == '\n' ? "\\n" : "?";
    }
    return "\"" + shown + "\"";
}

// The value a 32-bit field's written text stands for.
float Written(float value) {
    // Taking the original through the same text form allows for the digits lost in writing and for
    // nothing else, so callers can compare exactly.
    return platform::ToSingle(platform::LeadingNumber(platform::Variant(value).ToText()));
}

void CheckSingle(const char* field, float original, float read) {
    const float expected = Written(original);
    // NaN never equals itself, so a NaN on both sides needs its own test to count as a match.
    fuzz::Check(read == expected || (std::isnan(read) && std::isnan(expected)),
                std::string(field) + " reads back as " + platform::NumberText(read) + ", written " +
                    platform::NumberText(original));
}

}  // namespace

void Prepare(size_t size) {
    // Stored before the early return, so that later calls still update the size a failure reports.
    inputSize = size;
    if (!scratchFolder.empty()) {
        return;
    }
    // mkdtemp replaces the X's in place, so afterwards pattern holds the real folder name, without
    // a trailing slash.
    std::string pattern = (std::filesystem::temp_directory_path() / "rarovaz-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "fuzz: no scratch folder could be made\n");
        std::abort();
    }
    scratchFolder = pattern + "/";
    // Exit handlers run on a normal exit but not on abort, so after a failure the folder and the
    // file that caused it stay on disk.
    std::atexit(RemoveScratchFolder);
    setenv("HOME", pattern.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (scratchFolder + ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (scratchFolder + ".local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (scratchFolder + ".cache").c_str(), 1);
    std::setlocale(LC_ALL, "C");
    // Static because only its address is handed over: the object has to outlive this call.
    static SilentUserInterface silent;
    platform::InstallUserInterface(&silent);
}

const std::string& ScratchFolder() {
    // Passing the stored size back leaves it unchanged when the setup has already been done.
    Prepare(inputSize);
    return scratchFolder;
}

std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
    return WriteScratchFile(name, std::string_view(reinterpret_cast<const char*>(data), size));
}

std::string WriteScratchFile(const std::string& name, std::string_view bytes) {
    const std::string path = ScratchFolder() + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may reach the file only here, so the stream is tested after closing to catch
    // a late write error too.
    out.close();
    if (!out) {
        Fail("the scratch file " + path + " could not be written");
    }
    return path;
}

void CheckDatasetFile(const uint8_t* data, size_t size, const std::string& scratchName,
                      bool (*reader)(const std::string& path, DataSet& dataSet)) {
    Prepare(size);
    const std::string path = WriteScratchFile(scratchName, data, size);
    ProgramDefaults();
    // The snapshot follows the defaults, so it holds the state the reader starts from.
    const SourceDataInfo before = DataSets(1).Source;
    const auto contoursBefore = DataSets(1).Contours.ContourValues;
    bool read = false;
    bool failed = false;
    const auto readFile = [&] {
        try {
            read = reader(path, DataSets(1));
        } catch (const platform::Error&) {
            failed = true;
        }
    };
    // A second look starts from the same slot.
    const auto undo = [&] {
        // The flags are reset along with the slot: a reader that throws assigns nothing to read,
        // which would otherwise keep the first run's answer.
        DataSets(1).Source = before;
        DataSets(1).Contours.ContourValues = contoursBefore;
        read = false;
        failed = false;
    };
    // The reader runs once, or twice when the first growth is over the allowance; the slot and
    // flags then describe the last run. For 1000 bytes the allowance is 256 * 1000 + 2097152 =
    // 2353152.
    const size_t growth = MemoryGrowth(ReadMemoryAllowance(size), readFile, undo);
    Check(growth <= ReadMemoryAllowance(size), "reading took " + std::to_string(growth) + " bytes of memory");
    DataSet& slot = DataSets(1);
    if (!read) {
        Check(slot.Source == before && slot.Contours.ContourValues == contoursBefore,
              failed ? "a failed read changed the slot" : "a refused read changed the slot");
        return;
    }
    const auto& raw = slot.Source.RawData;
    // Allocation is tested first, so bounds are taken only from an existing table. Column 0 exists
    // besides the points: 12 points mean columns 0 to 12.
    Check(raw.IsAllocated() && raw.LowerBound(1) == 0 && raw.UpperBound(1) >= LastValueRow &&
              raw.LowerBound(2) == 0 && slot.Source.NumPoints == raw.UpperBound(2),
          "a read dataset's raw table does not match its point count");
    // File > Save As of what was opened, and File > Open of the saved file.
    CheckSaveAndReopen(slot);
    // Processing comes after the save check, which therefore sees the slot as the reader left it.
    try {
        Data::ProcessDataSet(true, slot);
    } catch (const platform::Error&) {
        // Values, mesh or contours refused: the window shows the message and keeps the dataset unloaded.
    }
}

void CheckSaveAndReopen(const DataSet& saved) {
    const SourceDataInfo& source = saved.Source;
    const std::string path = ScratchFolder() + "saved.ctr";
    try {
        // Check may sit inside the try because Fail aborts rather than throws, so the catch below
        // cannot swallow it.
        Check(Data::WriteDataSet(path, saved), "the dataset was not written");
    } catch (const platform::Error& error) {
        Fail("writing the dataset raised " + std::to_string(error.number) + ": " + error.description);
    }
    DataSet reopened;
    try {
        Check(Data::ReadDataSet(path, reopened), "the saved dataset's version was refused");
    } catch (const platform::Error& error) {
        Fail("reading the saved dataset raised " + std::to_string(error.number) + ": " + error.description);
    }

    const SourceDataInfo& read = reopened.Source;
    Check(Comparable(read.Description) == Comparable(source.Description),
          "the description " + Shown(source.Description) + " reads back as " + Shown(read.Description));
    Check(read.NumPoints == source.NumPoints,
          "the point count reads back as " + std::to_string(read.NumPoints));
    // This has to pass before the loop: the loop indexes both tables by the source's bounds.
    Check(read.RawData.IsAllocated() && read.RawData.UpperBound(1) == source.RawData.UpperBound(1) &&
              read.RawData.UpperBound(2) == source.NumPoints,
          "the raw table reads back in another shape");
    for (int32_t row = 0; row <= source.RawData.UpperBound(1); ++row) {
        for (int32_t point = 0; point <= source.NumPoints; ++point) {
            const double original = source.RawData(row, point).ToDouble();
            // The expected value is the original after a trip through its text, as for the 32-bit
            // fields, but kept in double precision.
            const double expected = platform::LeadingNumber(platform::NumberText(original));
            const double back = read.RawData(row, point).ToDouble();
            Check(back == expected, "raw row " + std::to_string(row) + " of point " + std::to_string(point) +
                                        " reads back as " + platform::NumberText(back) + ", written " +
                                        platform::NumberText(original));
        }
    }
    CheckSingle("ForceConversion", source.ForceConversion, read.ForceConversion);
    CheckSingle("DispConversion", source.DispConversion, read.DispConversion);
    for (int channel = 1; channel <= NumChannels; ++channel) {
        const ChannelInfo& original = saved.Contours.ContourValue(channel);
        const ChannelInfo& back = reopened.Contours.ContourValue(channel);
        const std::string name = "the contour values of channel " + std::to_string(channel);
        CheckSingle((name + ": Min").c_str(), original.Min, back.Min);
        CheckSingle((name + ": Max").c_str(), original.Max, back.Max);
        CheckSingle((name + ": Step").c_str(), original.Step, back.Step);
    }
    CheckSingle("FWRefAngle", source.FWRefAngle, read.FWRefAngle);
    CheckSingle("FWdczf", source.FWdczf, read.FWdczf);
    CheckSingle("FWdczr", source.FWdczr, read.FWdczr);
    CheckSingle("FWdcx", source.FWdcx, read.FWdcx);
    CheckSingle("TriangulationFactor", source.TriangulationFactor, read.TriangulationFactor);
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s (input of %zu bytes)\n", what.c_str(), inputSize);
    std::fflush(stderr);
    std::abort();
}

void SettleMemory() {
    platform::ReleaseKeptBlocks();
    // The weak symbol's address is null when no sanitizer runtime is linked, so it is tested
    // before the call.
    if (__sanitizer_purge_allocator != nullptr) {
        __sanitizer_purge_allocator();
    } else {
        malloc_trim(0);
    }
}

MemoryWatch::MemoryWatch() {
    // Writing 5 to clear_refs sets the peak to what is resident now.
    if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
        usable_ = std::fputs("5", clear) >= 0;
        // fputs may only fill the buffer and fclose do the real write, so both must succeed.
        // fclose stands on the left of && so that the file is closed even after fputs failed.
        usable_ = std::fclose(clear) == 0 && usable_;
    }
    start_ = usable_ ? StatusBytes("VmRSS:") : 0;
    usable_ = usable_ && start_ > 0;
}

size_t MemoryWatch::Growth() const {
    // Without usable counters the growth is 0, so a memory check passes instead of failing on a
    // system that does not offer them.
    if (!usable_) {
        return 0;
    }
    const size_t peak = StatusBytes("VmHWM:");
    // The comparison keeps the unsigned subtraction from wrapping when the peak reads below the
    // start.
    return peak > start_ ? peak - start_ : 0;
}

uint8_t Bytes::Byte() {
    if (size_ == 0) {
        return 0;
    }
    --size_;
    return *data_++;
}

uint32_t Bytes::Word() {
    uint32_t word = 0;
    for (int n = 0; n < 4; ++n) {
        // The first byte ends up highest, whatever the machine's byte order, and missing bytes
        // count as 0: an input of just 01 02 gives 0x01020000.
        word = word << 8 | Byte();
    }
    return word;
}

float Bytes::Single(float limit) {
    const uint32_t bits = Word();
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value) || std::fabs(value) > limit) {
        // The low 16 bits, read as signed sixteenths, span -2048 to 2047.9375. The bits 0x7F800010
        // are an infinity, so they give 16 / 16 = 1.
        value = static_cast<float>(static_cast<int16_t>(bits & 0xFFFF)) / 16;
    }
    return value;
}

double Bytes::Double(double limit) {
    const uint64_t bits = uint64_t{Word()} << 32 | Word();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value) || std::fabs(value) > limit) {
        // Same fallback as in Single: with all 64 bits set the value is NaN, the low half-word is
        // -1, and the result is -0.0625.
        value = static_cast<double>(static_cast<int16_t>(bits & 0xFFFF)) / 16;
    }
    return value;
}

std::string Bytes::Text(size_t maxLength) {
    // A braced list is evaluated left to right, so size_ is read after Byte has taken the length
    // byte. With a length byte of 200, a maxLength of 40 and 10 bytes left, the text has 10 bytes.
    const size_t length = std::min({size_t{Byte()}, maxLength, size_});
    std::string text(reinterpret_cast<const char*>(data_), length);
    data_ += length;
    size_ -= length;
    return text;
}

std::string Bytes::Rest() {
    std::string text(reinterpret_cast<const char*>(data_), size_);
    // Moves to the end as well, so a later read finds nothing left and gives zeros or empty texts.
    data_ += size_;
    size_ = 0;
    return text;
}

}  // namespace fuzz

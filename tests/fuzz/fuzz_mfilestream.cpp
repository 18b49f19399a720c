// The program's tagged text stream read from a file, its fields looked up by the names the dataset reader
// asks for and by the names the text itself holds. A found field lies inside the stream; a table takes
// memory in proportion to the text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/Data.h"
#include "engine/MFileStream.h"
#include "platform/Error.h"
#include "platform/Tables.h"
#include "platform/Variant.h"

namespace {

// The dataset's own field names, then the first few bracketed names in the text.
std::vector<std::string> FieldNames(const std::string& stream) {
    std::vector<std::string> names = {"FileVersion", "Description", "RawData", "ForceConversion"};
    size_t from = 0;
    while (names.size() < 10) {
        const size_t open = stream.find('[', from);
        if (open == std::string::npos) {
            break;
        }
        const size_t close = stream.find(']', open + 1);
        if (close == std::string::npos || close - open > 40) {
            break;
        }
        names.push_back(stream.substr(open + 1, close - open - 1));
        from = close + 1;
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Prepare(size);
    const std::string path = fuzz::WriteScratchFile("input.stream", data, size);
    std::string stream;
    if (!MFileStream::ReadFile(path, stream)) {
        fuzz::Check(stream.empty(), "a failed read kept a stream");
        return 0;
    }
    fuzz::Check(stream.size() <= size, "the stream is longer than the file");

    for (const std::string& name : FieldNames(stream)) {
        int32_t start = 0;
        int32_t end = 0;
        if (MFileStream::FindField(stream, name, start, end)) {
            fuzz::Check(start >= 1 && end <= static_cast<int32_t>(stream.size()) && start <= end + 1,
                        "the field " + name + " lies outside the stream");
        }
        std::string value;
        if (MFileStream::GetField(stream, name, value, platform::Variant("default"))) {
            fuzz::Check(value.size() <= stream.size(), "the field " + name + " is longer than the stream");
        }
        MFileStream::GetField2(stream, name, platform::Variant(0));

        // The table lives inside the watched reading, so a second look starts without it.
        bool got = false;
        bool whole = false;
        const size_t growth = fuzz::MemoryGrowth(
            fuzz::ReadMemoryAllowance(size),
            [&] {
                platform::Table2<platform::Variant> table;
                got = MFileStream::GetTable(stream, name, table);
                whole = table.IsAllocated() && table.LowerBound(1) == 0 && table.LowerBound(2) == 0;
            },
            [] {});
        fuzz::Check(growth <= fuzz::ReadMemoryAllowance(size),
                    "the table " + name + " took " + std::to_string(growth) + " bytes of memory");
        fuzz::Check(!got || whole, "the table " + name + " was read without its elements");
    }
    MFileStream::IsCorrectVersion(MFileStream::GetField2(stream, "FileVersion", platform::Variant("")),
                                  Data::DataSetFileVersion, true, "");
    return 0;
}

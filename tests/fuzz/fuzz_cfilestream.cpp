// The library's file stream read from a file: its version, its fields as texts and numbers, and its tables
// by the names the text holds. A table takes its column count from its first line; only a row with fewer
// cells makes it bad, so a table whose rows all hold at least that many cells is read.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "library/CFileStream.h"
#include "platform/Error.h"

namespace {

std::vector<std::string> FieldNames(const std::string& contents) {
    std::vector<std::string> names = {"FILEVERSION", "DEC SEP"};
    size_t from = 0;
    while (names.size() < 10) {
        const size_t open = contents.find('[', from);
        if (open == std::string::npos) {
            break;
        }
        const size_t close = contents.find(']', open + 1);
        if (close == std::string::npos || close - open > 40) {
            break;
        }
        names.push_back(contents.substr(open + 1, close - open - 1));
        from = close + 1;
    }
    return names;
}

// The rows of the field `name` as the stream lays a table out: the value runs from the name to the next
// "[", without the TABs that lead it and the line ends, TABs and blanks that end it; line 0 is the text
// before its first line end. Empty when the field is absent.
std::vector<std::string> TableLines(const std::string& contents, const std::string& name) {
    const std::string tag = "[" + name + "]";
    const size_t at = contents.find(tag);
    if (at == std::string::npos) {
        return {};
    }
    const size_t start = at + tag.size();
    size_t end = contents.find('[', start);
    end = end == std::string::npos ? contents.size() : end;
    std::string value = contents.substr(start, end - start);
    const size_t first = value.find_first_not_of('\t');
    const size_t last = value.find_last_not_of("\r\n\t ");
    if (first == std::string::npos || last == std::string::npos || last < first) {
        return {};
    }
    value = value.substr(first, last - first + 1);
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\r' || value[i] == '\n') {
            if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') {
                ++i;
            }
            lines.emplace_back();
        } else {
            lines.back() += value[i];
        }
    }
    return lines;
}

size_t Cells(const std::string& line) {
    size_t cells = 1;
    for (const char c : line) {
        cells += c == '\t' ? 1 : 0;
    }
    return cells;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Prepare(size);
    const std::string path = fuzz::WriteScratchFile("input.txt", data, size);
    vxUtilities21::CFileStream stream;
    std::string contents;
    if (!stream.FileRead(path, contents)) {
        return 0;
    }
    try {
        stream.FileVersion();
        stream.FileVersionType();
        stream.FileVersionNumber();
    } catch (const platform::Error&) {
        // A version that holds a list.
    }
    std::string status;
    stream.IsCompatibleVersion(true, std::nullopt, std::string("CONTOUR 1.0"), std::string("CONTOUR 0.9"),
                               &status);

    for (const std::string& name : FieldNames(contents)) {
        stream.FieldExists(name);
        stream.GetFieldString(name);
        stream.GetFieldString(name, vxUtilities21::MakeList({platform::Variant("a"), platform::Variant(2)}));
        stream.GetFieldNumber(name);
        stream.GetFieldNumber(name, platform::Variant(7));

        const std::vector<std::string> lines = TableLines(contents, name);
        const platform::Table2<double> table = stream.GetTable2d(name);
        if (lines.size() >= 2) {
            const size_t columns = Cells(lines[1]);
            bool wellFormed = true;
            for (size_t row = 1; row < lines.size(); ++row) {
                wellFormed = wellFormed && Cells(lines[row]) >= columns;
            }
            if (wellFormed) {
                fuzz::Check(table.IsAllocated() &&
                                table.UpperBound(1) == static_cast<int>(lines.size()) - 2 &&
                                table.UpperBound(2) == static_cast<int>(columns) - 1,
                            "the table " + name + " whose rows all hold line 1's cells was not read");
            }
        }
        stream.GetTable3d(name, 1, 1, 2);
    }
    stream.GetContents();
    return 0;
}

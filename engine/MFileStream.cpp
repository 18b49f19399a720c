#include "engine/MFileStream.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <limits>
#include <new>
#include <string_view>
#include <system_error>

#include "platform/Error.h"
#include "platform/NumberText.h"
#include "platform/Text.h"
#include "platform/UserInterface.h"

namespace MFileStream {

namespace {

constexpr const char* LineBreak = "\r\n";
constexpr char Tab = '\t';

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// A table's text is allowed to hold short rows, but the elements allocated for it must stay in proportion
// to the text: a few TABs in row 0 and many empty lines would otherwise ask for more memory than exists.
// A cell takes at least one character, so a table holds at most one element per character of its text;
// small tables are always allowed.
constexpr size_t TableElementsAlwaysAllowed = 4096;

// Running out of memory shows the runtime's own "Out of memory" rather than the library's what().
std::string Description(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        return platform::ErrorDescription(7);
    }
    return platform::ErrorDescription(error);
}

// Turns a 0-based index into the 1-based position handed to callers. The largest index accepted is
// 2147483646, which gives 2147483647; beyond that it raises Overflow instead of wrapping to a
// negative position.
int32_t Position(size_t zeroBasedIndex) {
    if (zeroBasedIndex >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        platform::Raise(platform::ErrorNumber::Overflow);
    }
    return static_cast<int32_t>(zeroBasedIndex + 1);
}

// "[" name "]" where it starts a line: inside a value a bracketed name is only text.
size_t FindFieldHeader(const std::string& stream, const std::string& header) {
    size_t found = stream.find(header);
    while (found != std::string::npos && found > 0 && !IsLineBreak(stream[found - 1])) {
        found = stream.find(header, found + 1);
    }
    return found;
}

// The end of the line that starts at `begin`: the position of its line break, or the end of the text.
size_t LineEnd(std::string_view text, size_t begin) {
    while (begin < text.size() && !IsLineBreak(text[begin])) {
        ++begin;
    }
    return begin;
}

// The stream and the CR LF that ends every file.
bool WriteAll(std::FILE* file, const std::string& stream) {
    // An empty stream passes the first test, since 0 characters are asked for and 0 written, so
    // the file then holds just the line break.
    return std::fwrite(stream.data(), 1, stream.size(), file) == stream.size() &&
           std::fwrite(LineBreak, 1, 2, file) == 2;
}

// Every line break (CR LF, LF or CR) ends a row, and one more row runs to the end of the text.
size_t CountRows(std::string_view text) {
    if (text.empty()) {
        return 1;
    }
    // A CR ends a row unless an LF follows it, whose row end it then is. Branch-free, so that the pass over
    // a large table's text runs at the speed of the memory.
    size_t breaks = 0;
    const size_t last = text.size() - 1;
    for (size_t i = 0; i < last; ++i) {
        const auto lineFeed = static_cast<size_t>(text[i] == '\n');
        const auto carriageReturnAlone =
            static_cast<size_t>(text[i] == '\r') & static_cast<size_t>(text[i + 1] != '\n');
        breaks += lineFeed | carriageReturnAlone;
    }
    breaks += static_cast<size_t>(IsLineBreak(text[last]));
    return breaks + 1;
}

// One more than the number of TABs, so an empty row still counts as one cell.
size_t CountCells(std::string_view row) {
    size_t cells = 1;
    for (char c : row) {
        cells += c == Tab ? 1 : 0;
    }
    return cells;
}

// A value's line that starts with "[" would end the value on reading and could pose as a later field: such a
// line is written with one blank in front of it.
std::string FieldSafeText(std::string text) {
    size_t bracket = text.find('[', 1);
    while (bracket != std::string::npos && !IsLineBreak(text[bracket - 1])) {
        bracket = text.find('[', bracket + 1);
    }
    if (bracket == std::string::npos) {
        return text;
    }
    std::string safe(text, 0, bracket);
    for (size_t at = bracket; at < text.size(); ++at) {
        if (text[at] == '[' && IsLineBreak(text[at - 1])) {
            safe += ' ';
        }
        safe += text[at];
    }
    return safe;
}

constexpr int PermissionDenied = 70;

// Why a path that FileExists refuses cannot be read: it names a folder, something other than a file (a
// device or a pipe, which is never opened), or nothing.
[[noreturn]] void RaiseNotReadable(const std::string& filePath) {
    std::error_code failed;
    const std::filesystem::file_status status = std::filesystem::status(filePath, failed);
    if (std::filesystem::is_directory(status)) {
        throw platform::Error(platform::ErrorNumber::PathFileAccessError, "", "Is a folder");
    }
    if (std::filesystem::exists(status)) {
        platform::Raise(platform::ErrorNumber::PathFileAccessError);
    }
    if (failed == std::errc::permission_denied) {
        platform::Raise(PermissionDenied);
    }
    platform::Raise(platform::ErrorNumber::FileNotFound);
}

// AddField of a value's text, appended in place: a table's text can be most of a file.
bool AddFieldText(std::string& stream, const std::string& name, const std::string& text) {
    try {
        stream.reserve(stream.size() + name.size() + text.size() + 5);
        stream += '[';
        stream += name;
        stream += ']';
        stream += Tab;
        stream += text;
        stream += LineBreak;
        return true;
    } catch (const std::exception&) {
        platform::ExclamationBox("An error occurred while adding field: " + name + " to the filestream");
        return false;
    }
}

}  // namespace

bool AddField(std::string& stream, const std::string& name, const platform::Variant& value) {
    std::string text;
    try {
        text = FieldSafeText(value.ToText());
    } catch (const std::exception&) {
        platform::ExclamationBox("An error occurred while adding field: " + name + " to the filestream");
        return false;
    }
    return AddFieldText(stream, name, text);
}

bool AddTable(std::string& stream, const std::string& name, const platform::Table2<platform::Variant>& table,
              int32_t lastRow, int32_t lastCell) {
    try {
        if (lastRow == 0) {
            lastRow = table.UpperBound(1);
        }
        if (lastCell == 0) {
            lastCell = table.UpperBound(2);
        }
        std::string value = LineBreak;
        for (int32_t row = 0; row <= lastRow; ++row) {
            for (int32_t cell = 0; cell <= lastCell; ++cell) {
                if (cell > 0) {
                    value += Tab;
                }
                // Every element as a number: empty gives "0", a text its leading number.
                value += platform::NumberText(platform::LeadingNumber(table(row, cell).ToText()));
            }
            if (row < lastRow) {
                value += LineBreak;
            }
        }
        // Number texts only: no line of it starts with "[".
        return AddFieldText(stream, name, value);
    } catch (const std::exception&) {
        platform::ExclamationBox("An error occurred while adding table: " + name + " to the filestream");
        return false;
    }
}

bool WriteFile(const std::string& filePath, const std::string& stream, bool append) {
    namespace fs = std::filesystem;
    std::string temporaryPath;
    try {
        if (append) {
            std::FILE* file = std::fopen(filePath.c_str(), "ab");
            if (file == nullptr) {
                platform::Raise(platform::ErrorNumber::PathFileAccessError);
            }
            const bool written = WriteAll(file, stream);
            if (std::fclose(file) != 0 || !written) {
                platform::Raise(57);
            }
            return true;
        }

        // The new contents go to a file of their own beside the old one and replace it only once whole,
        // so a failed write leaves the old file as it was.
        std::FILE* file = nullptr;
        for (int attempt = 0; attempt < 100 && file == nullptr; ++attempt) {
            temporaryPath = filePath + ".tmp" + std::to_string(attempt);
            file = std::fopen(temporaryPath.c_str(), "wbx");
            if (file == nullptr && errno != EEXIST) {
                break;
            }
        }
        if (file == nullptr) {
            temporaryPath.clear();
            platform::Raise(platform::ErrorNumber::PathFileAccessError);
        }
        const bool written = WriteAll(file, stream);
        if (std::fclose(file) != 0 || !written) {
            platform::Raise(57);
        }
        std::error_code ignored;
        const fs::file_status old = fs::status(filePath, ignored);
        if (fs::is_regular_file(old)) {
            fs::permissions(temporaryPath, old.permissions(), ignored);
        }
        std::error_code renamed;
        fs::rename(temporaryPath, filePath, renamed);
        if (renamed) {
            platform::Raise(platform::ErrorNumber::PathFileAccessError);
        }
        return true;
    } catch (const std::exception&) {
        if (!temporaryPath.empty()) {
            std::error_code ignored;
            fs::remove(temporaryPath, ignored);
        }
        platform::ExclamationBox("An error occurred while writing file: " + filePath);
        return false;
    }
}

bool ReadFile(const std::string& filePath, std::string& stream) {
    stream.clear();
    try {
        if (!FileExists(filePath)) {
            RaiseNotReadable(filePath);
        }
        std::FILE* file = std::fopen(filePath.c_str(), "rb");
        if (file == nullptr) {
            platform::Raise(errno == EACCES || errno == EPERM ? PermissionDenied
                                                              : platform::ErrorNumber::PathFileAccessError);
        }
        // Read in place into room for the whole file, rather than grown chunk by chunk to twice its size.
        std::string contents;
        std::error_code unknownSize;
        const uintmax_t size = std::filesystem::file_size(filePath, unknownSize);
        if (!unknownSize && size < contents.max_size()) {
            contents.resize(static_cast<size_t>(size));
            contents.resize(std::fread(contents.data(), 1, contents.size(), file));
        }
        char buffer[65536];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
            contents.append(buffer, got);
        }
        const bool failed = std::ferror(file) != 0;
        std::fclose(file);
        if (failed) {
            platform::Raise(57);
        }
        if (contents.empty()) {
            platform::Raise(platform::ErrorNumber::InputPastEndOfFile);
        }
        // The line break that WriteFile ends a file with; a file that has none loses nothing.
        if (contents.ends_with(LineBreak)) {
            contents.resize(contents.size() - 2);
        } else if (IsLineBreak(contents.back())) {
            contents.pop_back();
        }
        stream = std::move(contents);
        return true;
    } catch (const std::exception& error) {
        stream.clear();
        platform::ExclamationBox("An error occurred while reading file: " + filePath + LineBreak +
                                 "Error was " + Description(error));
        return false;
    }
}

bool FindField(const std::string& stream, const std::string& name, int32_t& start, int32_t& end) {
    start = 0;
    end = 0;
    try {
        // Only a stream of the older form starts with something other than a bracketed field; a "~" inside
        // a value of the bracketed form is only text. The start is looked at first: a stream of the
        // bracketed form is then never searched whole for a "~".
        if (!stream.starts_with("[") && stream.find('~') != std::string::npos) {
            return FindFieldOld(stream, name, start, end);
        }
        const std::string header = "[" + name + "]";
        const size_t found = FindFieldHeader(stream, header);
        if (found == std::string::npos) {
            return false;
        }
        const size_t first = found + header.size();  // the separating TAB, when there is one
        // The value runs up to the next line that starts with "[", or to the end of the stream.
        size_t next = stream.find('[', first + 1);
        while (next != std::string::npos && !IsLineBreak(stream[next - 1])) {
            next = stream.find('[', next + 1);
        }
        size_t stop =
            next == std::string::npos ? stream.size() : next;  // one past the value's last character
        while (stop > first && IsLineBreak(stream[stop - 1])) {
            --stop;
        }
        const int32_t startPosition = Position(first);
        const int32_t endPosition = Position(stop) - 1;
        start = startPosition;
        end = endPosition;
        return true;
    } catch (const std::exception&) {
        start = 0;
        end = 0;
        platform::ExclamationBox("An error occurred while finding field: " + name);
        return false;
    }
}

bool FindFieldOld(const std::string& stream, const std::string& name, int32_t& start, int32_t& end) {
    start = 0;
    end = 0;
    try {
        // The name is matched as plain text, so "SubTitle=" also answers for "Title".
        const size_t found = stream.find(name + "=");
        if (found == std::string::npos) {
            return false;
        }
        const size_t first = found + name.size() + 1;
        const size_t stop = stream.find('~', first);
        if (stop == std::string::npos) {
            platform::Raise(5);
        }
        const int32_t startPosition = Position(first);
        const int32_t endPosition = Position(stop) - 1;
        start = startPosition;
        end = endPosition;
        return true;
    } catch (const std::exception&) {
        start = 0;
        end = 0;
        platform::ExclamationBox("An error occurred while finding field: " + name);
        return false;
    }
}

bool GetField(const std::string& stream, const std::string& name, std::string& value,
              const platform::Variant& defaultValue) {
    try {
        int32_t start = 0;
        int32_t end = 0;
        if (!FindField(stream, name, start, end)) {
            value = defaultValue.ToText();
            return false;
        }
        std::string_view text;
        if (end >= start) {
            text = std::string_view(stream).substr(static_cast<size_t>(start - 1),
                                                   static_cast<size_t>(end - start + 1));
        }
        while (!text.empty() && text.front() == Tab) {
            text.remove_prefix(1);
        }
        while (!text.empty() && text.back() == Tab) {
            text.remove_suffix(1);
        }
        value = std::string(text);
        return true;
    } catch (const std::exception&) {
        platform::ExclamationBox("An error occurred while getting field: " + name);
        return false;
    }
}

// For callers that need no word on whether the field was there: the found flag is dropped, and an
// absent field simply yields the default's text.
std::string GetField2(const std::string& stream, const std::string& name,
                      const platform::Variant& defaultValue) {
    std::string value;
    GetField(stream, name, value, defaultValue);
    return value;
}

bool GetTable(const std::string& stream, const std::string& name,
              platform::Table2<platform::Variant>& table) {
    try {
        // The value is read where it stands in the stream, as GetField would give it: without its TABs at
        // either end. A table's text can be most of a file, so it is not copied.
        int32_t start = 0;
        int32_t end = 0;
        if (!FindField(stream, name, start, end)) {
            return false;
        }
        std::string_view value;
        if (end >= start) {
            value = std::string_view(stream).substr(static_cast<size_t>(start - 1),
                                                    static_cast<size_t>(end - start + 1));
        }
        while (!value.empty() && value.front() == Tab) {
            value.remove_prefix(1);
        }
        while (!value.empty() && value.back() == Tab) {
            value.remove_suffix(1);
        }
        if (value.empty()) {
            // An empty value: one element, empty.
            table.ReDim(0, 0, 0, 0);
            return true;
        }
        // The rows lie between the value's leading line break and a final CR LF after the value: every line
        // break of the rest ends a row, and one more row runs to the end.
        std::string_view rowsText = value;
        if (rowsText.starts_with(LineBreak)) {
            rowsText.remove_prefix(2);
        } else if (IsLineBreak(rowsText.front())) {
            rowsText.remove_prefix(1);
        }
        const size_t rows = CountRows(rowsText);
        const size_t cells = CountCells(rowsText.substr(0, LineEnd(rowsText, 0)));
        const size_t limit = static_cast<size_t>(std::numeric_limits<int32_t>::max());
        if (rows > limit || cells > limit ||
            (rows * cells > TableElementsAlwaysAllowed && rows * cells > value.size())) {
            platform::Raise(7);
        }
        table.ReDim(0, static_cast<int>(rows) - 1, 0, static_cast<int>(cells) - 1);
        // One pass over the text: each cell's number is read where it stands, and the cell's end (a TAB,
        // a line break or the end of the text) tells where the next cell or row begins.
        const char* at = rowsText.data();
        const char* const last = rowsText.data() + rowsText.size();
        for (size_t row = 0; row < rows; ++row) {
            for (size_t cell = 0;; ++cell) {
                double number = 0.0;
                at = platform::LeadingCellNumber(at, last, number);
                // A row with more cells than row 0 raises 9 here; the cells before it stay filled.
                table(static_cast<int>(row), static_cast<int>(cell)) = platform::Variant(number);
                if (at == last || *at != Tab) {
                    break;
                }
                ++at;
            }
            if (at != last) {
                at += last - at >= 2 && at[0] == '\r' && at[1] == '\n' ? 2 : 1;
            }
        }
        return true;
    } catch (const std::exception&) {
        platform::ExclamationBox("An error occurred while getting table: " + name);
        return false;
    }
}

// Uses the error_code form, so a path that cannot be examined gives false instead of an exception;
// folders give false too.
bool FileExists(const std::string& filePath) {
    // A path that names a folder by its final separator is never a file.
    if (filePath.empty() || filePath.back() == '\\' || filePath.back() == '/') {
        return false;
    }
    std::error_code failed;
    return std::filesystem::is_regular_file(filePath, failed) && !failed;
}

bool IsCorrectVersion(const std::string& fileVersion, const std::string& acceptedVersions, bool quiet,
                      const std::string& latestVersion) {
    try {
        const std::string version = platform::UpperCase(fileVersion);
        const std::string required = platform::UpperCase(acceptedVersions + " " + latestVersion);
        // A plain substring search: a part of an accepted version text is accepted as well.
        const bool found =
            platform::UpperCase(acceptedVersions + latestVersion).find(version) != std::string::npos;
        bool result = false;
        std::string message;
        if (!found) {
            message = std::string("Wrong file version") + LineBreak + "File version required = " + required +
                      LineBreak + "File version available = " + version;
        } else if (fileVersion.empty()) {
            message = std::string("Wrong file version") + LineBreak + "File version required = " + required +
                      LineBreak + "No file version available";
        } else {
            result = true;
            if (!latestVersion.empty() && version != platform::UpperCase(latestVersion)) {
                message = std::string("Old file version found") + LineBreak + LineBreak +
                          "Latest file version = " + platform::UpperCase(latestVersion) + LineBreak +
                          "This file version =" + version + LineBreak + LineBreak +
                          "Although this version is partially backwards compatible with the latest version" +
                          LineBreak + "you should check the data and then re-save it to update the version.";
            }
        }
        if (!message.empty() && !quiet) {
            platform::MsgBox(
                message, platform::MessageButtons::Ok,
                result ? platform::MessageIcon::Information : platform::MessageIcon::Exclamation);
        }
        return result;
    } catch (const std::exception& error) {
        platform::ExclamationBox("An error occured while checking for the required file version: " +
                                 acceptedVersions + LineBreak + "Error was " + Description(error));
        return false;
    }
}

}  // namespace MFileStream

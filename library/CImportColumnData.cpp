#include "library/CImportColumnData.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "library/LibraryFiles.h"
#include "platform/Error.h"
#include "platform/NumberText.h"
#include "platform/SettingsStore.h"

namespace vxUtilities21 {

namespace {

const char* const SettingsSection = "Import Settings";

// The lines of a whole file, read one at a time; a line ends at CR LF, LF or CR. The lines handed out are
// views into the reader's text and live as long as the reader.
class LineReader {
  public:
    explicit LineReader(std::string text) : text_(std::move(text)) {}

    // A line end at the very end of the text leaves nothing to read, so it does not produce an
    // extra empty line.
    bool AtEnd() const { return position_ >= text_.size(); }

    std::string_view ReadLine() {
        if (AtEnd()) {
            platform::Raise(platform::ErrorNumber::InputPastEndOfFile, "CImportColumnData.ImportData");
        }
        const std::string_view text(text_);
        const size_t end = text.find_first_of("\r\n", position_);
        if (end == std::string_view::npos) {
            const std::string_view line = text.substr(position_);
            position_ = text.size();
            return line;
        }
        const std::string_view line = text.substr(position_, end - position_);
        position_ = end + 1;
        if (text[end] == '\r' && position_ < text.size() && text[position_] == '\n') {
            ++position_;
        }
        return line;
    }

  private:
    std::string text_;
    // Index of the next unread character, from 0 up to the size of the text.
    size_t position_ = 0;
};

// Takes the next field off the front of `line`. Delimiters at the front are skipped first, so runs of them
// count as one and a field is never empty; false when nothing is left. `delimiter` is never empty.
bool NextField(std::string_view delimiter, std::string_view& line, std::string_view& field) {
    while (line.starts_with(delimiter)) {
        line.remove_prefix(delimiter.size());
    }
    const size_t at = line.find(delimiter);
    if (at != std::string_view::npos) {
        field = line.substr(0, at);
        line.remove_prefix(at + delimiter.size());
        return true;
    }
    field = line;
    line = {};
    return !field.empty();
}

// A field's number, with ":" read as the decimal point ("12:30" is 12.3).
double FieldNumber(std::string_view field) {
    if (field.find(':') == std::string_view::npos) {
        return platform::LeadingNumber(field);
    }
    std::string text(field);
    std::replace(text.begin(), text.end(), ':', '.');
    return platform::LeadingNumber(text);
}

}  // namespace

// Before a successful import the table has no bounds to check an index against, so that state is
// tested separately and raises the same error as a bad index.
FieldValue CImportColumnData::ColumnData(int32_t anColumnIndex, int32_t anDataIndex) const {
    if (!columns_.IsAllocated()) {
        platform::Raise(platform::ErrorNumber::SubscriptOutOfRange, "CImportColumnData.ColumnData");
    }
    const FieldList& column = columns_(anColumnIndex);
    if (anDataIndex == -1) {
        return column;
    }
    return column(anDataIndex);
}

platform::Variant CImportColumnData::ColumnHeaderData(int32_t anIndex) const {
    if (!columnNames_.IsAllocated()) {
        platform::Raise(platform::ErrorNumber::SubscriptOutOfRange, "CImportColumnData.ColumnHeaderData");
    }
    return platform::Variant(columnNames_(anIndex));
}

// Counts and tables are cleared together, because OffsetColumnData uses dataRowCount_ as the
// length of a column. The file settings and the success flag stay.
void CImportColumnData::Forget() {
    columnCount_ = 0;
    dataRowCount_ = 0;
    columnNames_.Erase();
    columns_.Erase();
}

bool CImportColumnData::Import() {
    std::string ignored;
    return Import(ignored);
}

bool CImportColumnData::Import(std::string& asStatus) {
    // Set to true only after ImportUnchecked returns. A successful import that drops no columns
    // leaves asStatus as the caller passed it.
    lastImportSuccessful_ = false;
    try {
        ImportUnchecked(asStatus);
    } catch (...) {
        // A failed import keeps nothing of what it had read, so no client works on half a file.
        Forget();
        asStatus =
            std::string("CImportColumnData") + ".ImportData" + ": An error occurred while importing data";
        return false;
    }
    lastImportSuccessful_ = true;
    return true;
}

void CImportColumnData::ImportUnchecked(std::string& asStatus) {
    // An empty delimiter would never take a field off a line, and fewer than one column leaves nothing to
    // import.
    if (delimiter_.empty() || maxColumns_ < 1) {
        platform::Raise(platform::ErrorNumber::SubscriptOutOfRange, "CImportColumnData.ImportData");
    }
    Forget();
    std::vector<std::string> names;
    // One vector per column, grown geometrically as rows arrive: the time per row stays the same however
    // long the file is, and each column is given back as soon as its tagged values are built.
    std::vector<std::vector<double>> values;
    int rows = 0;
    {
        LineReader file(detail::ReadWholeFile(detail::NativePath(filepath_)));

        std::string_view header;
        for (int line = 1; line <= headerRow_; ++line) {
            header = file.ReadLine();
        }
        std::string_view field;
        while (NextField(delimiter_, header, field)) {
            if (maxColumns_ == static_cast<int32_t>(names.size()) + 1) {
                asStatus = "Maximum number of data columns exceeded. Columns " + std::to_string(maxColumns_) +
                           " and above will be ignored.";
                break;
            }
            names.emplace_back(field);
        }
        if (names.empty()) {
            platform::Raise(platform::ErrorNumber::SubscriptOutOfRange, "CImportColumnData.ImportData");
        }

        const int64_t linesToSkip = int64_t{firstValueRow_} - headerRow_ - 1;
        for (int64_t line = 1; line <= linesToSkip; ++line) {
            file.ReadLine();
        }

        // A row counts only when every column got a field, so its numbers are kept aside until then.
        const size_t columnCount = names.size();
        values.resize(columnCount);
        std::vector<double> row(columnCount);
        bool valuesEnded = false;
        while (!valuesEnded && !file.AtEnd()) {
            if (rows == std::numeric_limits<int32_t>::max()) {
                platform::Raise(platform::ErrorNumber::Overflow, "CImportColumnData.ImportData");
            }
            std::string_view line = file.ReadLine();
            for (size_t column = 0; column < columnCount; ++column) {
                if (!NextField(delimiter_, line, field)) {
                    valuesEnded = true;
                    break;
                }
                row[column] = FieldNumber(field);
            }
            if (!valuesEnded) {
                for (size_t column = 0; column < columnCount; ++column) {
                    values[column].push_back(row[column]);
                }
                ++rows;
            }
        }
        if (rows == 0) {
            platform::Raise(platform::ErrorNumber::SubscriptOutOfRange, "CImportColumnData.ImportData");
        }
    }

    const int columnCount = static_cast<int>(names.size());
    platform::Table<std::string> columnNames(0, columnCount - 1);
    platform::Table<FieldList> columns(0, columnCount - 1);
    for (int column = 0; column < columnCount; ++column) {
        columnNames(column) = std::move(names[static_cast<size_t>(column)]);
        std::vector<double> numbers = std::move(values[static_cast<size_t>(column)]);
        FieldList& list = columns(column);
        list.ReDim(0, rows - 1);
        for (int row = 0; row < rows; ++row) {
            list.at(row) = platform::Variant(numbers[static_cast<size_t>(row)]);
        }
    }
    columnNames_ = std::move(columnNames);
    columns_ = std::move(columns);
    columnCount_ = columnCount;
    dataRowCount_ = rows;
}

// Changes the stored values in place, so calls add up: offsets of 2 and then 3 turn 10 into 5.
// Only a new import restores the original values.
void CImportColumnData::OffsetColumnData(int32_t anColumnIndex, double arOffsetValue) {
    if (!columns_.IsAllocated()) {
        platform::Raise(platform::ErrorNumber::SubscriptOutOfRange, "CImportColumnData.OffsetColumnData");
    }
    FieldList& column = columns_(anColumnIndex);
    for (int row = 0; row < dataRowCount_; ++row) {
        column(row) = platform::Variant(column(row).ToDouble() - arOffsetValue);
    }
}

// The settings are applied one after another, so if the first value row raises, the header row has
// already changed. Missing entries fall back to rows 9 and 11 and a tab.
void CImportColumnData::SettingsReadFromRegistry() {
    SetHeaderRow(
        platform::StoredWholeNumber(platform::GetSetting(LibraryTitle, SettingsSection, "HeaderRow", "9")));
    SetFirstValueRow(platform::StoredWholeNumber(
        platform::GetSetting(LibraryTitle, SettingsSection, "FirstValueRow", "11")));
    SetDelimiter(platform::GetSetting(LibraryTitle, SettingsSection, "Delimiter", "\t"));
}

// Uses the same section and keys as the reading side. The file path and the column limit are not
// stored.
void CImportColumnData::SettingsWriteToRegistry() {
    platform::SaveSetting(LibraryTitle, SettingsSection, "HeaderRow", std::to_string(headerRow_));
    platform::SaveSetting(LibraryTitle, SettingsSection, "FirstValueRow", std::to_string(firstValueRow_));
    platform::SaveSetting(LibraryTitle, SettingsSection, "Delimiter", delimiter_);
}

}  // namespace vxUtilities21

/*
 * Imports a delimited text file into named numeric columns and hands them out by index from 0.
 * Import resets the success flag and lets ImportUnchecked do the work: it reads the whole file,
 * takes the names from the header line, collects rows in a table indexed from 1, and copies them
 * into the member tables at the end. Filepath, delimiter and header row have to be set first,
 * since their initial values cannot produce an import. The accessors and OffsetColumnData then
 * work on the stored columns until the next import replaces them.
 */
#include "library/CImportColumnData.h"

#include <algorithm>

#include "library/LibraryFiles.h"
#include "platform/Error.h"
#include "platform/NumberText.h"
#include "platform/SettingsStore.h"

namespace vxUtilities21 {

namespace {

const char* const SettingsSection = "Import Settings";
// Sizes of the row buffer: when row 5001 arrives, it grows to 6001 rows.
constexpr int FirstBufferRows = 5000;
constexpr int BufferGrowth = 1000;

// The lines of a whole file, read one at a time; a line ends at CR LF, LF or CR.
class LineReader {
  public:
    explicit LineReader(std::string text) : text_(std::move(text)) {}

    // A line end at the very end of the text leaves nothing to read, so it does not produce an
    // extra empty line.
    bool AtEnd() const { return position_ >= text_.size(); }

    std::string ReadLine() {
        if (AtEnd()) {
            platform::Raise(platform::ErrorNumber::InputPastEndOfFile, "CImportColumnData.ImportData");
        }
        const size_t end = text_.find_first_of("\r\n", position_);
        // The last line may lack a line end; it is then everything that remains.
        if (end == std::string::npos) {
            std::string line = text_.substr(position_);
            position_ = text_.size();
            return line;
        }
        std::string line = text_.substr(position_, end - position_);
        position_ = end + 1;
        // Takes the LF of a CR LF pair along with its CR; otherwise each such pair would yield an
        // additional empty line.
        if (text_[end] == '\r' && position_ < text_.size() && text_[position_] == '\n') {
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
bool NextField(const std::string& delimiter, std::string& line, std::string& field) {
    // With the delimiter ";" the line ";;A;B" gives the field "A" and leaves "B".
    size_t start = 0;
    while (start < line.size() && line.compare(start, delimiter.size(), delimiter) == 0) {
        start += delimiter.size();
    }
    line.erase(0, start);
    const size_t at = line.find(delimiter);
    if (at != std::string::npos) {
        field = line.substr(0, at);
        line.erase(0, at + delimiter.size());
        return true;
    }
    // The rest of the line is the last field. If nothing is left, field becomes empty, which the
    // value loop of ImportUnchecked relies on.
    field = line;
    line.clear();
    return !field.empty();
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
    LineReader file(detail::ReadWholeFile(detail::NativePath(filepath_)));

    std::string header;
    // Keeps only the last line read, so the lines above the header are dropped. With headerRow_
    // below 1 nothing is read, no names are found, and the import fails further down.
    for (int line = 1; line <= headerRow_; ++line) {
        header = file.ReadLine();
    }
    std::vector<std::string> names;
    std::string field;
    while (NextField(delimiter_, header, field)) {
        // Tested before the name is stored: with a limit of 20, a twentieth name sets the note and
        // 19 are kept. A limit of 1 therefore keeps none and fails.
        if (maxColumns_ == static_cast<int32_t>(names.size()) + 1) {
            asStatus = "Maximum number of data columns exceeded. Columns " + std::to_string(maxColumns_) +
                       " and above will be ignored.";
            break;
        }
        names.push_back(field);
    }
    if (names.empty()) {
        platform::Raise(platform::ErrorNumber::SubscriptOutOfRange, "CImportColumnData.ImportData");
    }
    const int columnCount = static_cast<int>(names.size());

    // Header row 9 and first value row 11 skip one line. The 64-bit type keeps extreme row numbers
    // from overflowing, and a zero or negative result means the values start right after the
    // header.
    const int64_t linesToSkip = int64_t{firstValueRow_} - headerRow_ - 1;
    for (int64_t line = 1; line <= linesToSkip; ++line) {
        file.ReadLine();
    }

    // Columns by rows, both from 1; grown by whole blocks only when a row beyond the end arrives.
    platform::Table2<double> values(1, columnCount, 1, FirstBufferRows);
    int rows = 0;
    bool valuesEnded = false;
    while (!valuesEnded && !file.AtEnd()) {
        const int row = rows + 1;
        if (row > values.UpperBound(2)) {
            values.ReDimPreserve(row + BufferGrowth);
        }
        std::string line = file.ReadLine();
        // A row counts only when every column has a field. The first blank or short line ends the
        // data, and whatever follows it in the file is ignored, as are surplus fields in a row.
        for (int column = 1; column <= columnCount; ++column) {
            NextField(delimiter_, line, field);
            if (field.empty()) {
                valuesEnded = true;
                break;
            }
            // Done after splitting, so a colon can still serve as the delimiter. A field "12:5"
            // reaches LeadingNumber as "12.5".
            std::replace(field.begin(), field.end(), ':', '.');
            values(column, row) = platform::LeadingNumber(field);
        }
        if (!valuesEnded) {
            rows = row;
        }
    }
    if (rows == 0) {
        platform::Raise(platform::ErrorNumber::SubscriptOutOfRange, "CImportColumnData.ImportData");
    }

    // Built in local tables that count from 0, hence the + 1 when reading values. The members are
    // filled only once everything has succeeded.
    platform::Table<std::string> columnNames(0, columnCount - 1);
    platform::Table<FieldList> columns(0, columnCount - 1);
    for (int column = 0; column < columnCount; ++column) {
        columnNames(column) = names[static_cast<size_t>(column)];
        FieldList& list = columns(column);
        list.ReDim(0, rows - 1);
        for (int row = 0; row < rows; ++row) {
            list(row) = platform::Variant(values(column + 1, row + 1));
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

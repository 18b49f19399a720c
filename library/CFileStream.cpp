#include "library/CFileStream.h"

#include <cstdint>
#include <new>

#include "library/LibraryFiles.h"
#include "platform/Error.h"
#include "platform/NumberText.h"
#include "platform/Text.h"
#include "platform/UserInterface.h"

namespace vxUtilities21 {

namespace {

// Fields and rows end in CR LF on every platform; reading also accepts a lone CR or LF.
constexpr const char* LineEnd = "\r\n";

void ShowFailure(const std::string& text) {
    platform::MsgBox(text, platform::MessageButtons::Ok, platform::MessageIcon::Exclamation, LibraryTitle);
}

// Neighbouring separators give empty parts, and there is at least one part: "a", tab, tab, "b"
// gives three parts, and an empty text gives one empty part. FieldStrings relies on the empty
// parts to place defaults.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(text.substr(from));
    return parts;
}

// Lines split at CR LF, CR or LF.
std::vector<std::string> SplitLines(const std::string& text) {
    // Starts with one line, so an empty text gives one empty line and lines.back() is valid from
    // the first character on.
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // A CR LF pair is stepped over as one break; otherwise an empty line would appear
            // between its two characters.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

// Removes spaces only. Tabs separate the values of a field and are not touched here.
std::string TrimBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // An empty `from` would be found at every position, so the loop would not end.
    if (from.empty() || from == to) {
        return text;
    }
    // The search goes on behind the inserted text, so a replacement that contains `from` is not
    // replaced again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Both bounds belong to the list, hence the 1: bounds 0 and 2 mean three items.
int ItemCount(const FieldList& list) {
    return list.UpperBound() - list.LowerBound() + 1;
}

}  // namespace

FieldList MakeList(std::initializer_list<platform::Variant> items) {
    FieldList list(0, static_cast<int>(items.size()) - 1);
    int i = 0;
    for (const platform::Variant& item : items) {
        list(i++) = item;
    }
    return list;
}

CFileStream::CFileStream() : localeSeparator_(1, platform::LocaleDecimalSeparator()) {}

// ---- number texts ----

std::string CFileStream::ValueText(const platform::Variant& value) const {
    // A Single is turned back into a float so that its text is made from the float. Widened to
    // double, 0.1 would be about 0.100000001 and might show those digits.
    switch (value.kind()) {
        case platform::Variant::Kind::Single:
            return platform::LocaleNumberText(static_cast<float>(value.ToDouble()));
        case platform::Variant::Kind::Double:
            return platform::LocaleNumberText(value.ToDouble());
        default:
            return value.ToText();
    }
}

std::string CFileStream::CellText(const platform::Variant& cell) const {
    double number = 0.0;
    if (cell.IsText()) {
        // Only a text that reads as a number may stand in a table.
        if (!LocaleNumber(cell.ToText(), number)) {
            // The error ends in AddTable, which shows a message and leaves the stream without the
            // new table.
            platform::Raise(platform::ErrorNumber::TypeMismatch);
        }
    } else {
        number = ValueToNumber(cell, localeSeparator_);
    }
    // The test for zero is made in single precision, so a value too small for a float, such as
    // 1e-50, is written as "0". Other cells keep their own full text, not the rounded one.
    return platform::ToSingle(number) == 0.0f ? "0" : ValueText(cell);
}

// The same zero rule for tables of plain doubles, where no text has to be checked first.
std::string CFileStream::CellText(double cell) const {
    return platform::ToSingle(cell) == 0.0f ? "0" : platform::LocaleNumberText(cell);
}

std::string CFileStream::FileSeparator() const {
    const std::string separator = GetField("DEC SEP");
    // A digit is refused as a separator because TextToNumber would then replace digits inside the
    // numbers. Without a usable single character the stream is read with ".".
    if (separator.size() == 1 && !(separator[0] >= '0' && separator[0] <= '9')) {
        return separator;
    }
    return ".";
}

double CFileStream::TextToNumber(const std::string& text, const std::string& fileSeparator) const {
    double number = 0.0;
    // The stream's separator is first changed to the locale's: with "," in the stream and "." in
    // the locale, "1,5" becomes "1.5". A text that is no number gives 0 and no error.
    return LocaleNumber(ReplaceAll(text, fileSeparator, localeSeparator_), number) ? number : 0.0;
}

bool CFileStream::LocaleNumber(const std::string& text, double& number) const {
    // Blanks, tabs and line ends around the number are allowed; a text made only of these is not a
    // number.
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return false;
    }
    const std::string trimmed = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    // StrictNumber gets the number with "." as its decimal point, whatever the locale uses.
    return platform::StrictNumber(ReplaceAll(trimmed, localeSeparator_, "."), number);
}

double CFileStream::ValueToNumber(const platform::Variant& value, const std::string& fileSeparator) const {
    // A value that is already a number skips the text form, so numeric defaults do not depend on
    // any separator.
    if (value.IsNumber()) {
        return value.ToDouble();
    }
    return TextToNumber(value.ToText(), fileSeparator);
}

// ---- fields ----

std::optional<CFileStream::FieldPlace> CFileStream::FindField(const std::string& name) const {
    // The brackets are part of the search, so a name inside a longer one is not found. Letter case
    // counts, and the first occurrence wins.
    const std::string tag = "[" + name + "]";
    const size_t at = contents_.find(tag);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    FieldPlace place;
    place.tag = at;
    place.start = at + tag.size();
    // The next "[" ends the value wherever it stands, so a value must not contain that character.
    const size_t next = contents_.find('[', place.start);
    place.end = next == std::string::npos ? contents_.size() : next;
    // Line ends before the next field are layout, not value. In "[A]", tab, "1", CR LF, "[B]" the
    // tag of A is at 0, its value starts at 3 and ends at 5.
    while (place.end > place.start &&
           (contents_[place.end - 1] == '\r' || contents_[place.end - 1] == '\n')) {
        --place.end;
    }
    return place;
}

std::string CFileStream::GetField(const std::string& name) const {
    const std::optional<FieldPlace> place = FindField(name);
    if (!place) {
        // A missing field and an empty one look the same to the caller; FieldExists tells them
        // apart.
        return "";
    }
    std::string value = contents_.substr(place->start, place->end - place->start);
    // Only tabs are skipped at the front. A table's text begins with a line end after its tab, and
    // GetTable2d needs that line end.
    const size_t first = value.find_first_not_of('\t');
    if (first == std::string::npos) {
        return "";
    }
    // Tabs at the end are cut too, so empty items at the end of a list are not counted.
    // FieldStrings can bring them back from a longer list of defaults.
    const size_t last = value.find_last_not_of("\r\n\t ");
    return last < first ? "" : value.substr(first, last - first + 1);
}

void CFileStream::AppendField(const std::string& name, const std::string& values) {
    // Removing the old field first makes adding a replacement as well. The field then moves to the
    // end of the stream.
    RemoveField(name);
    // A stream whose text does not end in a line break would glue the new field to its last value.
    if (!contents_.empty() && contents_.back() != '\n' && contents_.back() != '\r') {
        contents_ += LineEnd;
    }
    contents_ += "[" + name + "]" + values + LineEnd;
}

void CFileStream::AddField(const std::string& asFieldName, const platform::Variant& avFieldValues) {
    try {
        // The tab stands between the tag and the value. A failure is shown to the user and not
        // passed on to the caller.
        AppendField(asFieldName, "\t" + ValueText(avFieldValues));
    } catch (const std::exception&) {
        ShowFailure("An error occurred while adding field: " + asFieldName + " to the filestream");
    }
}

void CFileStream::AddField(const std::string& asFieldName, const FieldList& avFieldValues) {
    try {
        std::string values;
        for (int i = avFieldValues.LowerBound(); i <= avFieldValues.UpperBound(); ++i) {
            // Every value gets its own leading tab, so 1 and 2 are stored as tab, "1", tab, "2". A
            // tab inside a value would come back as two items.
            values += "\t" + ValueText(avFieldValues(i));
        }
        AppendField(asFieldName, values);
    } catch (const std::exception&) {
        ShowFailure("An error occurred while adding field: " + asFieldName + " to the filestream");
    }
}

bool CFileStream::RemoveField(const std::string& asFieldName) {
    try {
        const std::optional<FieldPlace> place = FindField(asFieldName);
        if (!place) {
            return false;
        }
        // Only line ends stand between the value's end and the next field.
        size_t rest = place->end;
        while (rest < contents_.size() && (contents_[rest] == '\r' || contents_[rest] == '\n')) {
            ++rest;
        }
        // Cuts from the tag up to the next field, line ends included, so no empty line stays
        // behind.
        contents_ = contents_.substr(0, place->tag) + contents_.substr(rest);
        return true;
    } catch (const std::exception&) {
        ShowFailure("An error occurred while removing field: " + asFieldName);
        return false;
    }
}

bool CFileStream::FieldExists(const std::string& asFieldName) {
    return FindField(asFieldName).has_value();
}

FieldValue CFileStream::FieldStrings(const std::string& name, const FieldValue* defaults) {
    const std::string value = GetField(name);
    // A missing or empty field gives back the defaults exactly as they were passed, or an empty
    // text when there are none.
    if (value.empty()) {
        return defaults != nullptr ? *defaults : FieldValue(platform::Variant(""));
    }
    const std::vector<std::string> items = Split(value, '\t');
    // A single item comes back as a plain value even when the defaults are a list; callers must be
    // ready for either form.
    if (items.size() == 1) {
        return platform::Variant(items[0]);
    }
    const int count = static_cast<int>(items.size());
    try {
        const FieldList* defaultList = defaults != nullptr ? std::get_if<FieldList>(defaults) : nullptr;
        const platform::Variant* defaultValue =
            defaults != nullptr ? std::get_if<platform::Variant>(defaults) : nullptr;
        // The longer of the two lists sets the size. With the items "a", "", "c" and the defaults
        // w, x, y, z the result is a, x, c, z.
        const int size =
            defaultList != nullptr && ItemCount(*defaultList) > count ? ItemCount(*defaultList) : count;
        FieldList list(0, size - 1);
        for (int i = 0; i < size; ++i) {
            const std::string item = i < count ? items[static_cast<size_t>(i)] : "";
            if (!item.empty()) {
                list(i) = platform::Variant(item);
            } else if (defaultList != nullptr) {
                // Defaults are picked by the same zero-based index as the items, which is how
                // MakeList numbers them.
                list(i) = (*defaultList)(i);
            } else if (defaultValue != nullptr && i == 0) {
                list(i) = *defaultValue;
            } else {
                list(i) = platform::Variant("");
            }
        }
        return list;
    } catch (const std::exception&) {
        ShowFailure("An error occurred while getting sub field: " + std::to_string(count));
        return platform::Variant();
    }
}

FieldValue CFileStream::FieldNumbers(const std::string& name, const FieldValue* defaults) {
    // Numbers are read as texts first, so the rules for defaults are the same in both. Text
    // defaults are then converted as well, with the stream's separator.
    FieldValue value = FieldStrings(name, defaults);
    const std::string separator = FileSeparator();
    if (FieldList* list = std::get_if<FieldList>(&value)) {
        for (int i = list->LowerBound(); i <= list->UpperBound(); ++i) {
            (*list)(i) = ValueToNumber((*list)(i), separator);
        }
        return value;
    }
    // A single value stays a single value; what cannot be read as a number becomes 0.
    return platform::Variant(ValueToNumber(std::get<platform::Variant>(value), separator));
}

FieldValue CFileStream::GetFieldString(const std::string& asFieldName) {
    return FieldStrings(asFieldName, nullptr);
}

FieldValue CFileStream::GetFieldString(const std::string& asFieldName,
                                       const platform::Variant& avDefaultValues) {
    // FieldStrings takes a pointer to the wider FieldValue type, so the default is copied into a
    // local that lives until the call is over.
    const FieldValue defaults = avDefaultValues;
    return FieldStrings(asFieldName, &defaults);
}

FieldValue CFileStream::GetFieldString(const std::string& asFieldName, const FieldList& avDefaultValues) {
    const FieldValue defaults = avDefaultValues;
    return FieldStrings(asFieldName, &defaults);
}

FieldValue CFileStream::GetFieldNumber(const std::string& asFieldName) {
    return FieldNumbers(asFieldName, nullptr);
}

FieldValue CFileStream::GetFieldNumber(const std::string& asFieldName,
                                       const platform::Variant& avDefaultValues) {
    const FieldValue defaults = avDefaultValues;
    return FieldNumbers(asFieldName, &defaults);
}

FieldValue CFileStream::GetFieldNumber(const std::string& asFieldName, const FieldList& avDefaultValues) {
    const FieldValue defaults = avDefaultValues;
    return FieldNumbers(asFieldName, &defaults);
}

// ---- tables ----

template <class Cell>
bool CFileStream::AddTable(const std::string& name, const platform::Table2<Cell>& table) {
    try {
        const int lastRow = table.UpperBound(1);
        const int lastColumn = table.UpperBound(2);
        std::string buffer;
        // Only a starting size that saves repeated growth; the buffer still grows beyond it for
        // larger tables.
        buffer.reserve(10000);
        buffer += LineEnd;
        for (int row = table.LowerBound(1); row <= lastRow; ++row) {
            for (int column = table.LowerBound(2); column <= lastColumn; ++column) {
                if (column != table.LowerBound(2)) {
                    buffer += '\t';
                }
                buffer += CellText(table(row, column));
            }
            // The last row gets no line end because AppendField adds it. The rows 1, 2 and 3, 4
            // give CR LF, "1", tab, "2", CR LF, "3", tab, "4".
            if (row != lastRow) {
                buffer += LineEnd;
            }
        }
        // The stream is touched only after every cell has been converted, so a bad cell leaves an
        // older table of that name in place.
        AddField(name, platform::Variant(buffer));
        return true;
    } catch (const std::exception&) {
        ShowFailure("An error occurred while adding table: " + name + " to the filestream");
        return false;
    }
}

bool CFileStream::AddTable2d(const std::string& asTableName,
                             const platform::Table2<platform::Variant>& avTable) {
    return AddTable(asTableName, avTable);
}

bool CFileStream::AddTable2d(const std::string& asTableName, const platform::Table2<double>& avTable) {
    return AddTable(asTableName, avTable);
}

template <class Cell>
bool CFileStream::AddPages(const std::string& name, const Table3<Cell>& table, int32_t endRow,
                           int32_t endColumn, int32_t endPage) {
    // A table without storage adds nothing and still counts as success.
    if (!table.IsAllocated()) {
        return true;
    }
    try {
        // An end index of 0 stands for the table's own upper bound, so passing zeros writes the
        // full extent.
        const int lastRow = endRow == 0 ? table.UpperBound(1) : endRow;
        const int lastColumn = endColumn == 0 ? table.UpperBound(2) : endColumn;
        const int lastPage = endPage == 0 ? table.UpperBound(3) : endPage;
        // -1 is let through as an empty range. Anything lower, or beyond the table, raises before
        // a page is written.
        if (lastRow < -1 || lastRow > table.UpperBound(1) || lastColumn < -1 ||
            lastColumn > table.UpperBound(2)) {
            platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
        }
        // Pages are numbered from 1, both in the table and in the field name, as in "curve PAGE
        // 1"; index 0 of the third dimension is not written. The 64-bit counter cannot overflow
        // when lastPage is the largest int32_t.
        for (int64_t page = 1; page <= lastPage; ++page) {
            if (page > table.UpperBound(3)) {
                platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
            }
            // The page is copied into a 2d table of just the requested size, so AddTable can write
            // it by its bounds.
            platform::Table2<Cell> cells(0, lastRow, 0, lastColumn);
            for (int row = 0; row <= lastRow; ++row) {
                for (int column = 0; column <= lastColumn; ++column) {
                    cells(row, column) = table(row, column, static_cast<int>(page));
                }
            }
            // The page's own failure has shown its message; the table as a whole is not written then.
            if (!AddTable(name + " PAGE " + std::to_string(page), cells)) {
                return false;
            }
        }
        return true;
    } catch (const std::exception&) {
        ShowFailure("An error occurred while adding 3d table: " + name + " to the filestream");
        return false;
    }
}

bool CFileStream::AddTable3d(const std::string& asTableName, const Table3<platform::Variant>& avTable,
                             int32_t anEndRowIdx, int32_t anEndlnColIdx, int32_t anEndPageIdx) {
    return AddPages(asTableName, avTable, anEndRowIdx, anEndlnColIdx, anEndPageIdx);
}

bool CFileStream::AddTable3d(const std::string& asTableName, const Table3<double>& avTable,
                             int32_t anEndRowIdx, int32_t anEndlnColIdx, int32_t anEndPageIdx) {
    return AddPages(asTableName, avTable, anEndRowIdx, anEndlnColIdx, anEndPageIdx);
}

platform::Table2<double> CFileStream::GetTable2d(const std::string& asTableName) {
    if (!FindField(asTableName)) {
        return {};
    }
    try {
        // Line 0 is the empty text before the table's first line end; each further line is one row.
        const std::vector<std::string> lines = SplitLines(GetField(asTableName));
        if (lines.size() < 2) {
            platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
        }
        const int rows = static_cast<int>(lines.size()) - 1;
        const int columns = static_cast<int>(Split(lines[1], '\t').size());
        const std::string separator = FileSeparator();
        platform::Table2<double> table(0, rows - 1, 0, columns - 1);
        for (int row = 0; row < rows; ++row) {
            // Cells beyond the first row's count (a trailing TAB gives one) are not part of the table.
            const std::vector<std::string> cells = Split(lines[static_cast<size_t>(row) + 1], '\t');
            if (static_cast<int>(cells.size()) < columns) {
                platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
            }
            for (int column = 0; column < columns; ++column) {
                table(row, column) = TextToNumber(cells[static_cast<size_t>(column)], separator);
            }
        }
        return table;
    } catch (const std::exception&) {
        ShowFailure("An error occurred while getting table: " + asTableName);
        return {};
    }
}

Table3<double> CFileStream::GetTable3d(const std::string& asTableName, int32_t anEndRowIdx,
                                       int32_t anEndColIdx, int32_t anEndPageIdx) {
    try {
        // The pages are read before the table is made, so a page count or size that the text does not hold
        // fails at the first missing page instead of asking for the memory.
        std::vector<platform::Table2<double>> pages;
        // The end indexes are taken as they stand: 0 means only index 0, while AddTable3d reads 0
        // as the full extent.
        for (int64_t page = 1; page <= anEndPageIdx; ++page) {
            const std::string pageName = asTableName + " PAGE " + std::to_string(page);
            if (!FieldExists(pageName)) {
                platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
            }
            pages.push_back(GetTable2d(pageName));
            const platform::Table2<double>& cells = pages.back();
            // A page may be larger than asked for, and the surplus is ignored. One that is smaller
            // or could not be read stops the whole call.
            if (!cells.IsAllocated() || cells.UpperBound(1) < anEndRowIdx ||
                cells.UpperBound(2) < anEndColIdx) {
                platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
            }
        }
        // The third dimension starts at 0 although the pages start at 1, so page 0 exists but is
        // not filled from the stream. A negative page index is brought to -1, an empty dimension.
        Table3<double> table(anEndRowIdx, anEndColIdx, anEndPageIdx < 0 ? -1 : anEndPageIdx);
        for (size_t index = 0; index < pages.size(); ++index) {
            for (int row = 0; row <= anEndRowIdx; ++row) {
                for (int column = 0; column <= anEndColIdx; ++column) {
                    // The vector counts from 0 and the pages from 1, so pages[0] goes to page 1.
                    table(row, column, static_cast<int>(index) + 1) = pages[index](row, column);
                }
            }
        }
        return table;
    } catch (const std::exception&) {
        ShowFailure("An error occurred while getting 3d table: " + asTableName);
        return {};
    }
}

// ---- the whole stream ----

platform::Variant CFileStream::Initialise(const std::string& asCurrentVersion,
                                          const std::vector<std::string>& compatible) {
    // The version is kept with one final blank, the form that the search in IsCompatibleVersion
    // needs.
    currentVersion_ = TrimBlanks(asCurrentVersion) + " ";
    compatibleVersions_.clear();
    // Joins the versions into one text, each followed by a blank: "v1" and "v2" give "v1 v2 ".
    for (const std::string& version : compatible) {
        compatibleVersions_ += version + " ";
    }
    // Drops all earlier fields. The two fields added next then stand at the start of the stream.
    contents_.clear();
    AddField("DEC SEP", platform::Variant(localeSeparator_));
    AddField("FILEVERSION", platform::Variant(TrimBlanks(currentVersion_)));
    return {};
}

std::string CFileStream::GetContents() {
    // Fills in what a loaded text may lack, so asking for the contents can change the stream.
    // Fields that have a value are left alone.
    if (GetField("FILEVERSION").empty()) {
        AddField("FILEVERSION", platform::Variant(TrimBlanks(currentVersion_)));
    }
    if (GetField("DEC SEP").empty()) {
        AddField("DEC SEP", platform::Variant(localeSeparator_));
    }
    return contents_;
}

void CFileStream::SetContents(const std::string& asFileStream) {
    contents_ = asFileStream;
    const std::string version = GetField("FILEVERSION");
    // The new text's version becomes the current one; a text without a version leaves the old one
    // in force.
    if (!version.empty()) {
        currentVersion_ = TrimBlanks(version) + " ";
    }
}

std::string CFileStream::FileVersion() {
    const FieldValue version = GetFieldString("FILEVERSION");
    // A version with a tab in it is read as a list, which cannot be given back as one text, so
    // this raises instead.
    if (!std::holds_alternative<platform::Variant>(version)) {
        platform::Raise(platform::ErrorNumber::TypeMismatch, "CFileStream.FileVersion");
    }
    return std::get<platform::Variant>(version).ToText();
}

std::string CFileStream::FileVersionType() {
    // The first word is the type and the second the number: "Curve 1.2" gives "Curve" here and
    // "1.2" from FileVersionNumber. With fewer than two words both give an empty text.
    const std::vector<std::string> words = Split(FileVersion(), ' ');
    return words.size() >= 2 ? words[0] : "";
}

std::string CFileStream::FileVersionNumber() {
    const std::vector<std::string> words = Split(FileVersion(), ' ');
    return words.size() >= 2 ? words[1] : "";
}

bool CFileStream::FileWrite(const std::string& asFilePath, bool abAppend) {
    const std::string contents = GetContents();
    try {
        // The CR LF added here is the one that FileRead takes off again. With abAppend the text
        // goes behind what the file already holds.
        detail::WriteWholeFile(detail::NativePath(asFilePath), contents + LineEnd, abAppend);
        return true;
    } catch (const platform::Error& error) {
        // The error keeps its number but gets this method as its source and the file path in its
        // text. The method returns true or throws; it does not return false.
        throw platform::Error(error.number, "CFileStream.FileWrite",
                              "An error occurred while writing file: " + asFilePath + LineEnd +
                                  "Error was: " + error.description);
    } catch (const std::bad_alloc&) {
        // Running out of memory has no platform error of its own, so it is raised in the same form
        // under number 7.
        throw platform::Error(7, "CFileStream.FileWrite",
                              "An error occurred while writing file: " + asFilePath + LineEnd +
                                  "Error was: " + platform::ErrorDescription(7));
    }
}

bool CFileStream::FileRead(const std::string& asFilePath, std::string& asFileStream) {
    asFileStream.clear();
    if (!file_.FileExists(asFilePath)) {
        // A missing file is no cause for a message, and the stream keeps its previous contents.
        return false;
    }
    try {
        std::string text = detail::WithoutFinalLineEnd(detail::ReadWholeFile(detail::NativePath(asFilePath)));
        // Assigned only after the read has succeeded. currentVersion_ stays as it was, unlike in
        // SetContents, so IsCompatibleVersion can hold the file's version against the one the
        // program expects.
        contents_ = text;
        asFileStream = std::move(text);
        return true;
    } catch (const std::exception&) {
        ShowFailure("An error occurred while reading file: " + asFilePath);
        return false;
    }
}

bool CFileStream::FileRead(const std::string& asFilePath) {
    std::string ignored;
    return FileRead(asFilePath, ignored);
}

bool CFileStream::IsCompatibleVersion(bool abSilent, const std::optional<std::string>& asActualVersion,
                                      const std::optional<std::string>& asCurrentVersion,
                                      const std::optional<std::string>& asCompatibleVersions,
                                      std::string* asStatus) {
    std::string status;
    std::string compatible;
    bool compatibleFound = false;
    try {
        std::string actual;
        if (asActualVersion) {
            actual = TrimBlanks(*asActualVersion) + " ";
        } else {
            actual = TrimBlanks(GetField("FILEVERSION"));
            if (actual.empty()) {
                actual = TrimBlanks(GetField("FILE VERSION"));
            }
            actual += " ";
        }
        const std::string current = TrimBlanks(asCurrentVersion ? *asCurrentVersion : currentVersion_) + " ";
        compatible = asCompatibleVersions ? TrimBlanks(*asCompatibleVersions) + " " : compatibleVersions_;

        // The final blank of each version keeps "v1" from matching "v1.1".
        const bool found =
            platform::UpperCase(compatible + current).find(platform::UpperCase(actual)) != std::string::npos;
        const std::string required =
            std::string("Wrong file version") + LineEnd + LineEnd +
            "File version required = " + platform::UpperCase(compatible + " " + current) + LineEnd;
        if (!found) {
            status = required + "File version available = " + platform::UpperCase(actual);
        } else if (actual != " ") {
            compatibleFound = true;
        } else {
            status = required + "No file version available";
        }
        if (!status.empty() && !abSilent) {
            ShowFailure(status);
        }
    } catch (const std::exception& error) {
        ShowFailure("An error occured while checking for the required file version: " + compatible + LineEnd +
                    "Error was " + platform::ErrorDescription(error));
        compatibleFound = false;
    }
    if (asStatus != nullptr) {
        *asStatus = status;
    }
    return compatibleFound;
}

}  // namespace vxUtilities21

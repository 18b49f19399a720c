#include "engine/Data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/MAutogrid.h"
#include "engine/MContour.h"
#include "engine/MFileStream.h"
#include "engine/MainWindowLink.h"
#include "platform/Error.h"
#include "platform/LargeBlocks.h"
#include "platform/NumberText.h"
#include "platform/PathParsing.h"
#include "platform/Text.h"
#include "platform/UserInterface.h"

namespace Data {

namespace {

constexpr const char* WriteSource = "Data.WriteDataSet";
constexpr const char* ReadSource = "Data.ReadDataSet";

// Keys of the contour values: "ContourValue:Min:Channel 1" ... "ContourValue:Step:Channel 7".
std::string ContourKey(const char* which, int channel) {
    return std::string("ContourValue:") + which + ":Channel" +
           platform::BlankSignedNumberText(double(channel));
}

float LeadingSingle(const std::string& stream, const std::string& name, const Variant& defaultValue) {
    return platform::ToSingle(platform::LeadingNumber(MFileStream::GetField2(stream, name, defaultValue)));
}

// The conversion divisors are read strictly: a text that is not a number is 13 "Type mismatch".
float StrictSingle(const std::string& stream, const std::string& name) {
    double number = 0;
    if (!platform::StrictNumber(MFileStream::GetField2(stream, name, Variant(1)), number)) {
        platform::Raise(platform::ErrorNumber::TypeMismatch);
    }
    return platform::ToSingle(number);
}

// Takes the text of the table `name` out of a stream whose table has been read, so that looking up the
// fields after it no longer passes over it. In the bracketed form a field starts only where a line starts
// with "[", which no value holds, and the line breaks that end the table's text stay: every other field is
// then found with the same value as before. A stream of the older form is searched as plain text, and one
// too long for FindField's positions fails there: both are left whole.
void RemoveTableText(std::string& stream, const std::string& name) {
    if (!stream.starts_with("[") ||
        stream.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        return;
    }
    int32_t start = 0;
    int32_t end = 0;
    if (MFileStream::FindField(stream, name, start, end) && end >= start) {
        // Positions are 1-based and inclusive.
        stream.erase(static_cast<size_t>(start - 1), static_cast<size_t>(end - start + 1));
    }
}

// What reading a dataset file can take at most, per byte of the file: the file's text, a copy of its
// description (at most as long), and the raw table, of at most one element per character of its text
// (".ctr") or ten per nine items of at least one character each (".dat"). Empty elements of a fresh
// table cost nothing until written, so most files need far less.
constexpr uintmax_t ReadBytesPerFileByte = 2 + (10 * sizeof(Variant) + 8) / 9;

// A file whose reading could need more memory than the machine should give is refused with 7 "Out of
// memory" before anything is allocated. A path that is no file is left to the reader, which says why.
void CheckMemoryToRead(const std::string& filePath) {
    std::error_code notAFile;
    const uintmax_t bytes = std::filesystem::file_size(filePath, notAFile);
    if (notAFile) {
        return;
    }
    if (bytes > std::numeric_limits<uintmax_t>::max() / ReadBytesPerFileByte ||
        bytes * ReadBytesPerFileByte > platform::MemoryToGive()) {
        platform::Raise(7);
    }
}

}  // namespace

std::string DataSetFilePath(const std::string& filePath) {
    if (platform::UpperCase(platform::ParseFileExt(filePath)) == "CTR") {
        return filePath;
    }
    return platform::ParseFileDir(filePath) + platform::ParseFileTitle(filePath) + ".CTR";
}

bool WriteDataSet(const std::string& filePath, const DataSet& dataSet) {
    try {
        const std::string path = DataSetFilePath(filePath);
        const SourceDataInfo& source = dataSet.Source;
        std::string stream;
        // A field that could not be added would leave a file that no longer reads back: nothing is written.
        bool added = MFileStream::AddField(stream, "FileVersion", Variant(DataSetFileVersion)) &&
                     MFileStream::AddField(stream, "Description", Variant(source.Description)) &&
                     MFileStream::AddTable(stream, "RawData", source.RawData, 0, 0) &&
                     MFileStream::AddField(stream, "ForceConversion", Variant(source.ForceConversion)) &&
                     MFileStream::AddField(stream, "DispConversion", Variant(source.DispConversion));
        for (int channel = 1; channel <= NumChannels && added; ++channel) {
            const ChannelInfo& values = dataSet.Contours.ContourValue(channel);
            added = MFileStream::AddField(stream, ContourKey("Min", channel), Variant(values.Min)) &&
                    MFileStream::AddField(stream, ContourKey("Max", channel), Variant(values.Max)) &&
                    MFileStream::AddField(stream, ContourKey("Step", channel), Variant(values.Step));
        }
        added = added && MFileStream::AddField(stream, "FWRefAngle", Variant(source.FWRefAngle)) &&
                MFileStream::AddField(stream, "FWdczf", Variant(source.FWdczf)) &&
                MFileStream::AddField(stream, "FWdczr", Variant(source.FWdczr)) &&
                MFileStream::AddField(stream, "FWdcx", Variant(source.FWdcx)) &&
                MFileStream::AddField(stream, "TriangulationFactor", Variant(source.TriangulationFactor));
        if (!added) {
            return false;
        }
        return MFileStream::WriteFile(path, stream, false);
    } catch (const platform::Error& error) {
        platform::RaiseFrom(error, WriteSource);
    } catch (const std::bad_alloc&) {
        platform::Raise(7, WriteSource);
    } catch (const std::length_error&) {
        platform::Raise(7, WriteSource);
    }
}

bool ReadDataSet(const std::string& filePath, DataSet& dataSet) {
    try {
        CheckMemoryToRead(filePath);
        std::string stream;
        // A file that could not be read has shown why; there is nothing further to check.
        if (!MFileStream::ReadFile(filePath, stream)) {
            return false;
        }
        const std::string version = MFileStream::GetField2(stream, "FileVersion", Variant(""));
        if (!MFileStream::IsCorrectVersion(version, DataSetFileVersion, false, "")) {
            return false;
        }

        // Built apart and moved into the slot only once the whole file has been read.
        SourceDataInfo source;
        auto contourValues = dataSet.Contours.ContourValues;
        source.Description = MFileStream::GetField2(stream, "Description", Variant(""));
        MFileStream::GetTable(stream, "RawData", source.RawData);
        // Without the raw rows 0 to 9 the dataset cannot be processed; refused here rather than later.
        if (!source.RawData.IsAllocated() || source.RawData.UpperBound(1) < LastValueRow) {
            platform::Raise(platform::ErrorNumber::TypeMismatch);
        }
        RemoveTableText(stream, "RawData");
        source.ForceConversion = StrictSingle(stream, "ForceConversion");
        source.DispConversion = StrictSingle(stream, "DispConversion");
        source.NumPoints = source.RawData.UpperBound(2);
        for (int channel = 1; channel <= NumChannels; ++channel) {
            ChannelInfo& values = contourValues.at(static_cast<size_t>(channel));
            values.Min = LeadingSingle(stream, ContourKey("Min", channel), Variant(0));
            values.Max = LeadingSingle(stream, ContourKey("Max", channel), Variant(10));
            values.Step = LeadingSingle(stream, ContourKey("Step", channel), Variant(1));
        }
        source.FWRefAngle = LeadingSingle(stream, "FWRefAngle", Variant(0));
        source.FWdczf = LeadingSingle(stream, "FWdczf", Variant(0));
        source.FWdczr = LeadingSingle(stream, "FWdczr", Variant(0));
        source.FWdcx = LeadingSingle(stream, "FWdcx", Variant(0));
        std::string factor;
        source.TriangulationFactor = MFileStream::GetField(stream, "TriangulationFactor", factor, Variant(""))
                                         ? platform::ToSingle(platform::LeadingNumber(factor))
                                         : Settings.DefaultTriangulationFactor;

        dataSet.Source = std::move(source);
        dataSet.Contours.ContourValues = std::move(contourValues);
        dataSet.Modified = false;
        dataSet.Extended = false;
        dataSet.Loaded = false;
        return true;
    } catch (const platform::Error& error) {
        platform::RaiseFrom(error, ReadSource);
    } catch (const std::bad_alloc&) {
        platform::Raise(7, ReadSource);
    } catch (const std::length_error&) {
        platform::Raise(7, ReadSource);
    }
}

// The old ".dat" layout, and the values of a dataset.
namespace {

constexpr const char* ReadDatSource = "Data.ReadDataSetDAT";

// One item of a ".dat" file as the old line-input statement gave it.
struct DatItem {
    std::string_view text;
};

// The items of a whole ".dat" file held in memory. Items are separated by commas or line breaks (CR LF, LF
// or CR); a double-quoted item is text that may hold commas and runs to its closing quote (line breaks
// included); whatever follows the closing quote up to the next separator is dropped; blanks around an
// unquoted item do not count; ",," gives an empty item. Blank lines at the end of the file are no items.
class DatItems {
  public:
    explicit DatItems(std::string_view contents) : text_(TrimTrailingBlankLines(contents)) {
        DatItems counter(*this);
        while (counter.HasMore()) {
            counter.Next();
            ++count_;
        }
    }

    bool HasMore() const { return position_ < text_.size() || itemAfterComma_; }
    int64_t Remaining() const { return count_ - read_; }

    // Reading past the last item is 62 "Input past end of file".
    DatItem Next() {
        if (!HasMore()) {
            platform::Raise(platform::ErrorNumber::InputPastEndOfFile);
        }
        itemAfterComma_ = false;
        ++read_;
        SkipBlanks();
        DatItem item;
        if (position_ < text_.size() && text_[position_] == '"') {
            const size_t start = position_ + 1;
            const size_t closing = text_.find('"', start);
            const size_t end = closing == std::string_view::npos ? text_.size() : closing;
            item.text = text_.substr(start, end - start);
            position_ = closing == std::string_view::npos ? text_.size() : closing + 1;
            while (position_ < text_.size() && !IsSeparator(text_[position_])) {
                ++position_;
            }
        } else {
            const size_t start = position_;
            while (position_ < text_.size() && !IsSeparator(text_[position_])) {
                ++position_;
            }
            size_t end = position_;
            while (end > start && IsBlank(text_[end - 1])) {
                --end;
            }
            item.text = text_.substr(start, end - start);
        }
        SkipSeparator();
        return item;
    }

    void Skip(int64_t items) {
        for (int64_t n = 0; n < items; ++n) {
            Next();
        }
    }

  private:
    DatItems(const DatItems&) = default;

    static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
    static bool IsSeparator(char c) { return c == ',' || c == '\r' || c == '\n'; }

    static std::string_view TrimTrailingBlankLines(std::string_view text) {
        size_t end = text.size();
        while (end > 0 && (IsBlank(text[end - 1]) || text[end - 1] == '\r' || text[end - 1] == '\n')) {
            --end;
        }
        return text.substr(0, end);
    }

    void SkipBlanks() {
        while (position_ < text_.size() && IsBlank(text_[position_])) {
            ++position_;
        }
    }

    void SkipSeparator() {
        if (position_ >= text_.size()) {
            return;
        }
        const char separator = text_[position_++];
        if (separator == ',') {
            // "a," at the very end of the file still has an (empty) item after the comma.
            itemAfterComma_ = true;
        } else if (separator == '\r' && position_ < text_.size() && text_[position_] == '\n') {
            ++position_;
        }
    }

    std::string_view text_;
    size_t position_ = 0;
    bool itemAfterComma_ = false;
    int64_t count_ = 0;
    int64_t read_ = 0;
};

double StrictDouble(const DatItem& item) {
    double number = 0;
    if (!platform::StrictNumber(item.text, number)) {
        platform::Raise(platform::ErrorNumber::TypeMismatch);
    }
    return number;
}

float StrictSingle(const DatItem& item) {
    return platform::ToSingle(StrictDouble(item));
}

// A count: a whole number that fits 32 bits.
int32_t StrictCount(const DatItem& item) {
    const double number = StrictDouble(item);
    if (!(number >= -2147483648.0 && number <= 2147483647.0)) {
        platform::Raise(platform::ErrorNumber::Overflow);
    }
    const auto whole = static_cast<int32_t>(number);
    if (static_cast<double>(whole) != number) {
        platform::Raise(platform::ErrorNumber::TypeMismatch);
    }
    return whole;
}

// A ride height: empty stays empty, anything else must be a number.
Variant RideHeight(const DatItem& item) {
    if (item.text.empty()) {
        return Variant();
    }
    return Variant(StrictDouble(item));
}

std::string ReadWholeFile(const std::string& filePath) {
    std::error_code error;
    const std::filesystem::path path(filePath);
    if (filePath.empty() || !std::filesystem::exists(path, error)) {
        platform::Raise(platform::ErrorNumber::FileNotFound);
    }
    if (!std::filesystem::is_regular_file(path, error)) {
        platform::Raise(platform::ErrorNumber::PathFileAccessError);
    }
    CheckMemoryToRead(filePath);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        platform::Raise(platform::ErrorNumber::PathFileAccessError);
    }
    // Read in place into room for the whole file, then whatever it grew by meanwhile.
    std::string contents;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size < contents.max_size()) {
        contents.resize(static_cast<size_t>(size));
        in.read(contents.data(), static_cast<std::streamsize>(contents.size()));
        contents.resize(static_cast<size_t>(in.gcount()));
    }
    if (!in.bad()) {
        in.clear();
        contents.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (in.bad()) {
        platform::Raise(57);
    }
    return contents;
}

}  // namespace

bool ReadDataSetDAT(const std::string& filePath, DataSet& dataSet) {
    try {
        const std::string contents = ReadWholeFile(filePath);
        DatItems items(contents);

        items.Skip(1);
        const std::string version(items.Next().text);
        if (!MFileStream::IsCorrectVersion(version, OldDataSetFileVersion, false, "")) {
            return false;
        }
        items.Skip(2);

        // Built apart and moved into the slot only once the whole file has been read.
        SourceDataInfo source;
        auto contourValues = dataSet.Contours.ContourValues;

        items.Skip(1);
        const int32_t numPoints = StrictCount(items.Next());
        if (numPoints < 0) {
            platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
        }
        // Three items per point follow the label, and two per point in each of the three channel rows after
        // their labels: a count beyond the file is refused before any allocation.
        if (1 + 3 * static_cast<int64_t>(numPoints) + 3 * (1 + 2 * static_cast<int64_t>(numPoints)) >
            items.Remaining()) {
            platform::Raise(platform::ErrorNumber::InputPastEndOfFile);
        }
        // The last point number must leave the table's element count within 32 bits.
        if (numPoints == std::numeric_limits<int32_t>::max()) {
            platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
        }
        source.NumPoints = numPoints;
        source.RawData.ReDim(0, LastValueRow, 0, numPoints);
        items.Skip(1);
        for (int point = 1; point <= numPoints; ++point) {
            items.Skip(1);
            source.RawData(FrontRideHeightRow, point) = RideHeight(items.Next());
            source.RawData(RearRideHeightRow, point) = RideHeight(items.Next());
        }

        // The triangle list is not kept: the dataset is triangulated anew when it is processed.
        items.Skip(1);
        const int32_t numTriangles = StrictCount(items.Next());
        if (1 + 4 * static_cast<int64_t>(numTriangles) > items.Remaining()) {
            platform::Raise(platform::ErrorNumber::InputPastEndOfFile);
        }
        items.Skip(1);
        if (numTriangles > 0) {
            items.Skip(4 * static_cast<int64_t>(numTriangles));
        }

        items.Skip(1);
        const int32_t numChannelRecords = StrictCount(items.Next());
        if (numChannelRecords > NumChannels) {
            platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
        }
        items.Skip(1);
        source.Description = std::string(items.Next().text);
        items.Skip(1);

        for (const int row : {TotalDownforce, Drag, PercentFront}) {
            items.Skip(1);
            for (int point = 1; point <= numPoints; ++point) {
                items.Skip(1);
                source.RawData(row, point) = Variant(platform::LeadingNumber(items.Next().text));
            }
        }
        source.ForceConversion = 1;
        source.DispConversion = 1;

        items.Skip(1);
        for (int channel = 1; channel <= numChannelRecords; ++channel) {
            items.Skip(1);
            ChannelInfo& values = contourValues.at(static_cast<size_t>(channel));
            values.Min = StrictSingle(items.Next());
            values.Max = StrictSingle(items.Next());
            values.Step = StrictSingle(items.Next());
        }
        const auto copyContourValues = [&contourValues](int to, int from) {
            ChannelInfo& target = contourValues.at(static_cast<size_t>(to));
            const ChannelInfo& origin = contourValues.at(static_cast<size_t>(from));
            target.Min = origin.Min;
            target.Max = origin.Max;
            target.Step = origin.Step;
        };
        if (numChannelRecords < FrontDownforce) {
            copyContourValues(FrontDownforce, TotalDownforce);
        }
        if (numChannelRecords < RearDownforce) {
            copyContourValues(RearDownforce, TotalDownforce);
        }
        if (numChannelRecords < RearLiftToDrag) {
            copyContourValues(RearLiftToDrag, LiftToDrag);
        }

        // Older files end before the front-wing block.
        if (items.HasMore()) {
            items.Skip(1);
            source.FWRefAngle = StrictSingle(items.Next());
            source.FWdczf = StrictSingle(items.Next());
            source.FWdczr = StrictSingle(items.Next());
            source.FWdcx = StrictSingle(items.Next());
        }
        source.TriangulationFactor = Settings.DefaultTriangulationFactor;

        dataSet.Source = std::move(source);
        dataSet.Contours.ContourValues = std::move(contourValues);
        dataSet.Modified = false;
        dataSet.Loaded = false;
        dataSet.Extended = false;
        return true;
    } catch (const platform::Error& error) {
        platform::RaiseFrom(error, ReadDatSource);
    } catch (const std::bad_alloc&) {
        platform::Raise(7, ReadDatSource);
    }
}

void PrepareChannelValues(DataSet& dataSet, bool fromPercent) {
    const SourceDataInfo& source = dataSet.Source;
    // A point count beyond the raw table fails in the conversion anyway; it fails here before the value
    // table of that size is allocated.
    if (source.NumPoints > 0 &&
        (!source.RawData.IsAllocated() || source.NumPoints > source.RawData.UpperBound(2))) {
        platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
    }
    dataSet.Values.ReDim(0, LastValueRow, 0, dataSet.Source.NumPoints);
    ConvertRawData(dataSet.Source, dataSet.Values);
    CalculateDerivedChannels(dataSet.Values, fromPercent, fromPercent);
    dataSet.Modified = true;
}

void ConvertRawData(const SourceDataInfo& source, Table2<float>& values) {
    const Table2<Variant>& raw = source.RawData;
    const double displacement = source.DispConversion;
    const double force = source.ForceConversion;
    for (int point = 1; point <= source.NumPoints; ++point) {
        for (const int row : {FrontRideHeightRow, RearRideHeightRow}) {
            values(row, point) =
                platform::ToSingle(platform::Divide(raw(row, point).ToDouble(), displacement));
        }
        for (const int row : {TotalDownforce, FrontDownforce, RearDownforce, Drag}) {
            values(row, point) = platform::ToSingle(platform::Divide(raw(row, point).ToDouble(), force));
        }
        // % front has no unit to convert.
        values(PercentFront, point) = platform::ToSingle(raw(PercentFront, point).ToDouble());
    }
}

void CalculateDerivedChannels(Table2<float>& values, bool showMessage, bool fromPercent) {
    const int lastPoint = values.UpperBound(2);
    if (!fromPercent) {
        for (int point = 1; point <= lastPoint; ++point) {
            const double front = values(FrontDownforce, point);
            const double rear = values(RearDownforce, point);
            values(TotalDownforce, point) = platform::ToSingle(front + rear);
            const double total = values(TotalDownforce, point);
            // A zero total (a difference of equal points) keeps the % front it had.
            if (total != 0) {
                values(PercentFront, point) = platform::ToSingle(front / total * 100);
            }
        }
    } else {
        for (int point = 1; point <= lastPoint; ++point) {
            const double percentFront = values(PercentFront, point);
            const double total = values(TotalDownforce, point);
            values(FrontDownforce, point) = platform::ToSingle(percentFront * total / 100);
            values(RearDownforce, point) = platform::ToSingle((100 - percentFront) * total / 100);
        }
    }

    bool dragWasZero = false;
    for (int point = 1; point <= lastPoint; ++point) {
        const double drag = values(Drag, point);
        if (drag == 0) {
            values(LiftToDrag, point) = 0;
            values(RearLiftToDrag, point) = 0;
            dragWasZero = true;
        } else {
            values(LiftToDrag, point) = platform::ToSingle(values(TotalDownforce, point) / drag);
            values(RearLiftToDrag, point) = platform::ToSingle(values(RearDownforce, point) / drag);
        }
    }
    if (dragWasZero && showMessage) {
        platform::MsgBox("One or more drag values were 0 so some L/D values could not be calculated.",
                         platform::MessageButtons::Ok, platform::MessageIcon::Information, "");
    }
}

void ProcessDataSet(bool fromPercent, DataSet& dataSet) {
    PrepareChannelValues(dataSet, fromPercent);
    TriangulateDataSet(dataSet);
    // The mesh's working tables, given back by now and kept for reuse, are resident pages that the contour
    // tables (ordinary heap) cannot reuse: kept, they would lie under the peak of finding the contours (a
    // fifth of a million-point processing's whole peak). They go back to the system here.
    platform::ReleaseKeptBlocks();
    ContourDataSet(dataSet);
    dataSet.Loaded = true;
    MainWindow().ResetMenus();
}

namespace {

// Triangle rows (4N) and perimeter positions (3 per triangle row) must stay countable.
void CheckMeshable(int32_t points) {
    if (points > INT32_MAX / 12) {
        platform::Raise(platform::ErrorNumber::Overflow);
    }
}

}  // namespace

void MeshMap(int32_t points, Table2<double>& workPoints, double triangulationFactor, MapInfo& map) {
    CheckMeshable(points);
    const int32_t rows = 4 * points;
    Table2<int32_t> triangleVertices(0, rows, 0, 3);
    int32_t triangleCount = rows;
    MAutogrid::RowNeighbours acrossRows;
    MAutogrid::Autogrid(points, workPoints, triangulationFactor, triangleCount, triangleVertices, acrossRows);
    // A failed step of the triangulation can report more rows than it filled.
    triangleCount = std::clamp(triangleCount, 0, rows);
    const bool neighboursKnown = acrossRows.size() == 3 * (static_cast<size_t>(triangleCount) + 1);

    map.Triangles.ReDim(0, triangleCount, 0, 3);
    map.EdgeLinks.ReDim(0, triangleCount, 0, 3);
    // Only rows whose three vertices are points of the dataset are mesh triangles: rows touching the
    // super-triangle and trimmed rows (-1) are dropped, and so are rows a failed step left at 0, which
    // would put triangles on the unused point 0 into the mesh.
    const auto isPoint = [points](int32_t vertex) { return vertex >= 1 && vertex <= points; };
    // The rows kept, a bit each; only while the neighbours are known.
    std::vector<uint64_t> inMap(neighboursKnown ? static_cast<size_t>(triangleCount) / 64 + 1 : 0);
    // Map.Triangles was allocated to triangleCount rows just above, and kept never passes row; the clamp
    // keeps row within the mesh's table.
    int32_t kept = 0;
    for (int32_t row = 1; row <= triangleCount; ++row) {
        const int32_t a = triangleVertices.at(row, 1);
        const int32_t b = triangleVertices.at(row, 2);
        const int32_t c = triangleVertices.at(row, 3);
        if (isPoint(a) && isPoint(b) && isPoint(c)) {
            ++kept;
            map.Triangles.at(kept, 1) = a;
            map.Triangles.at(kept, 2) = b;
            map.Triangles.at(kept, 3) = c;
            if (neighboursKnown) {
                inMap[static_cast<size_t>(row) / 64] |= uint64_t{1} << (row % 64);
            }
        }
    }
    map.NumTriangles = kept;
    // The mesh's tables are done with, but for the rows across: their memory serves the edge table. Kept
    // pages cost a zeroing there, where fresh ones would cost a first touch each, many times that.
    triangleVertices.Erase();
    workPoints.Erase();
    if (neighboursKnown) {
        MContour::ProcessMapData(map, MContour::MeshRows{triangleCount, acrossRows.data(), inMap.data()});
    } else {
        MContour::ProcessMapData(map);
    }
}

void TriangulateDataSet(DataSet& dataSet) {
    const int32_t points = dataSet.Source.NumPoints;
    CheckMeshable(points);
    MapInfo& map = dataSet.Map;
    map.NumPoints = points;
    Table2<double> workPoints(0, points + 3, 0, 2);
    map.Points.ReDim(0, points);
    for (int32_t i = 1; i <= points; ++i) {
        const float frh = dataSet.Values(FrontRideHeightRow, i);
        const float rrh = dataSet.Values(RearRideHeightRow, i);
        map.Points(i) = MapPoint{frh, rrh};
        workPoints(i, 1) = frh;
        workPoints(i, 2) = rrh;
    }
    MeshMap(points, workPoints, dataSet.Source.TriangulationFactor, map);
    map.PerimeterValues.ReDim({NumChannels, 3 * map.NumTriangles, MaxAutoLines, 2});
    dataSet.Modified = true;
}

void ContourDataSet(DataSet& dataSet) {
    dataSet.Contours.Isolines.ReDim({dataSet.Map.NumTriangles, MaxAutoLines, 3, NumChannels});
    MContour::CheckContourValues(dataSet);
    MContour::FindContours(dataSet);
    MContour::FindPerimeterValues(dataSet);
    dataSet.Modified = true;
}

}  // namespace Data

// ---- Difference dataset ----

namespace Data {

namespace {

constexpr const char* CrLf = "\r\n";
constexpr double SameRearRideHeight = 0.001;  // mm

// A raw ride height of a dataset in mm, as the difference stores it.
float RawRideHeight(const DataSet& dataSet, int row, int32_t point) {
    return platform::ToSingle(
        platform::Divide(dataSet.Source.RawData(row, point).ToDouble(), dataSet.Source.DispConversion));
}

// valueAt(frh, rrh, channel, value) is the other dataset's GetValueAtPoint.
template <class ValueAt>
void AddPoint(const DataSet& source, const ValueAt& valueAt, DataSet& difference, int32_t differencePoint,
              int32_t sourcePoint, bool negate) {
    const double sign = negate ? -1 : 1;
    const float x = RawRideHeight(source, FrontRideHeightRow, sourcePoint);
    const float y = RawRideHeight(source, RearRideHeightRow, sourcePoint);
    // The point was found inside the other dataset just before; v carries on from channel to channel.
    float v = 0;
    Table2<Variant>& raw = difference.Source.RawData;
    for (const int channel : {Drag, FrontDownforce, RearDownforce}) {
        valueAt(x, y, channel, v);
        raw(channel, differencePoint) =
            platform::ToSingle((static_cast<double>(source.Values(channel, sourcePoint)) - v) * sign);
    }
    raw(FrontRideHeightRow, differencePoint) = x;
    raw(RearRideHeightRow, differencePoint) = y;
}

// The rear ride heights of the difference's points at each front ride height, so that a point of the
// subtrahend is matched against its few neighbours rather than against every point taken.
class TakenPoints {
  public:
    void Add(float frh, float rrh) {
        if (frh == frh) {
            byFrontRideHeight_[Key(frh)].push_back(rrh);
        }
    }
    bool Holds(float frh, float rrh) const {
        const auto found = frh == frh ? byFrontRideHeight_.find(Key(frh)) : byFrontRideHeight_.end();
        if (found == byFrontRideHeight_.end()) {
            return false;
        }
        for (const float taken : found->second) {
            if (std::fabs(static_cast<double>(taken) - rrh) < SameRearRideHeight) {
                return true;
            }
        }
        return false;
    }

  private:
    // -0 and 0 are the same front ride height.
    static float Key(float frh) { return frh == 0 ? 0.0f : frh; }
    std::unordered_map<float, std::vector<float>> byFrontRideHeight_;
};

std::string DifferenceDescription(const DataSet& minuend, const DataSet& subtrahend) {
    return std::string("Difference between: ") + CrLf + CrLf + "<Title: " + minuend.Title + CrLf +
           "Comments: " + minuend.Source.Description + ">" + CrLf + CrLf + "and" + CrLf + CrLf +
           "<Title: " + subtrahend.Title + CrLf + "Comments: " + subtrahend.Source.Description + ">";
}

}  // namespace

bool AddDifferencePoint(const DataSet& source, const DataSet& other, DataSet& difference,
                        int32_t& differencePoint, int32_t& sourcePoint, bool& negate) {
    try {
        const auto valueAt = [&other](float frh, float rrh, int32_t channel, float& value) {
            return MContour::GetValueAtPoint(other, frh, rrh, channel, value);
        };
        AddPoint(source, valueAt, difference, differencePoint, sourcePoint, negate);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool CreateDifferenceDataSet(const DataSet& minuend, const DataSet& subtrahend, DataSet& difference) {
    try {
        // The slot being filled may also be one of the two compared: compare a copy of it.
        std::optional<DataSet> before;
        if (&difference == &minuend || &difference == &subtrahend) {
            before.emplace(difference);
        }
        const DataSet& a = &difference == &minuend ? *before : minuend;
        const DataSet& b = &difference == &subtrahend ? *before : subtrahend;
        const int32_t pointsA = a.Source.NumPoints;
        const int32_t pointsB = b.Source.NumPoints;
        if (static_cast<int64_t>(pointsA) + pointsB > INT32_MAX || pointsA < 0 || pointsB < 0) {
            platform::Raise(platform::ErrorNumber::Overflow);
        }
        Table2<Variant>& raw = difference.Source.RawData;
        raw.ReDim(0, LastValueRow, 0, pointsA + pointsB);

        const MContour::PointLocator locateA(a);
        const MContour::PointLocator locateB(b);
        const auto valueInA = [&locateA](float frh, float rrh, int32_t channel, float& value) {
            return locateA.GetValueAtPoint(frh, rrh, channel, value);
        };
        const auto valueInB = [&locateB](float frh, float rrh, int32_t channel, float& value) {
            return locateB.GetValueAtPoint(frh, rrh, channel, value);
        };
        TakenPoints taken;
        int32_t k = 0;
        float unused = 0;
        for (int32_t i = 1; i <= pointsA; ++i) {
            const float x = a.Values(FrontRideHeightRow, i);
            const float y = a.Values(RearRideHeightRow, i);
            if (valueInB(x, y, TotalDownforce, unused)) {
                ++k;
                AddPoint(a, valueInB, difference, k, i, false);
                taken.Add(static_cast<float>(raw(FrontRideHeightRow, k).ToDouble()),
                          static_cast<float>(raw(RearRideHeightRow, k).ToDouble()));
            }
        }
        for (int32_t i = 1; i <= pointsB; ++i) {
            const float x = RawRideHeight(b, FrontRideHeightRow, i);
            const float y = RawRideHeight(b, RearRideHeightRow, i);
            if (valueInA(x, y, TotalDownforce, unused) && !taken.Holds(x, y)) {
                ++k;
                AddPoint(b, valueInA, difference, k, i, true);
                taken.Add(x, y);
            }
        }
        raw.ReDimPreserve(k);

        SourceDataInfo& source = difference.Source;
        source.Description = DifferenceDescription(a, b);
        source.NumPoints = k;
        source.TriangulationFactor = a.Source.TriangulationFactor;
        difference.Title = "Diff (" + a.Title + " - " + b.Title + ")";
        difference.FilePath = "";
        // The raw values are already in internal units.
        source.DispConversion = 1;
        source.ForceConversion = 1;
        ProcessDataSet(false, difference);
        // A dataset file is read back "from total and % front": the raw table carries them too, so that a
        // saved difference reads back to the same channels.
        for (int32_t point = 1; point <= k; ++point) {
            raw(TotalDownforce, point) = difference.Values(TotalDownforce, point);
            raw(PercentFront, point) = difference.Values(PercentFront, point);
        }
        for (int32_t c = 1; c <= NumChannels; ++c) {
            MContour::SetAutoContourValues(difference, c);
        }
        ContourDataSet(difference);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace Data

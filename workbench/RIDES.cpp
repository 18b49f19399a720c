#include "workbench/RIDES.h"

#include <cmath>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "engine/Data.h"
#include "engine/MContour.h"
#include "engine/MFileStream.h"
#include "platform/Error.h"
#include "platform/NumberText.h"
#include "platform/Text.h"
#include "platform/UserInterface.h"
#include "workbench/OUTPUT.h"

namespace RIDES {

Table2<float> SliceData;
int32_t SliceCount = 0;
bool SliceLoaded = false;
bool SliceHasSpeed = false;

namespace {

using platform::DrawingSurface;
using platform::PenStyle;

constexpr const char* SliceFileVersion = "Rideheight 1.1";
constexpr int LastSliceRow = 10;
constexpr int32_t Black = 0;
constexpr int32_t PathGrey = 0x808080;

// A slice as it is being read, moved into the module's state only once the whole file has been read.
struct Slice {
    Table2<float> data;
    int32_t count = 0;
    bool hasSpeed = false;
};

// Line input: the text up to the next CR, LF or CR LF. Reading past the end raises 62.
std::string_view NextLine(std::string_view contents, size_t& position) {
    if (position >= contents.size()) {
        platform::Raise(platform::ErrorNumber::InputPastEndOfFile);
    }
    const size_t end = std::min(contents.find_first_of("\r\n", position), contents.size());
    const std::string_view line = contents.substr(position, end - position);
    position = end;
    if (position < contents.size() && contents[position] == '\r') {
        ++position;
    }
    if (position < contents.size() && contents[position] == '\n') {
        ++position;
    }
    return line;
}

// List input of numbers: blanks and line ends before a number are skipped; a number ends at a blank, a
// comma or a line end, and one comma after it (blanks before the comma allowed) belongs to it. A comma
// where a number should start gives an empty item, read as 0.
class ListInput {
  public:
    explicit ListInput(std::string_view text) : text_(text) {}

    bool Next(std::string_view& item) {
        while (position_ < text_.size() && IsSpace(text_[position_])) {
            ++position_;
        }
        if (position_ >= text_.size()) {
            return false;
        }
        if (text_[position_] == ',') {
            ++position_;
            item = {};
            return true;
        }
        const size_t start = position_;
        while (position_ < text_.size() && !IsSpace(text_[position_]) && text_[position_] != ',') {
            ++position_;
        }
        item = text_.substr(start, position_ - start);
        while (position_ < text_.size() && (text_[position_] == ' ' || text_[position_] == '\t')) {
            ++position_;
        }
        if (position_ < text_.size() && text_[position_] == ',') {
            ++position_;
        }
        return true;
    }

    // Whether `count` more items follow, without reading them.
    bool Holds(int64_t count) const {
        ListInput counter(*this);
        std::string_view item;
        for (int64_t n = 0; n < count; ++n) {
            if (!counter.Next(item)) {
                return false;
            }
        }
        return true;
    }

    float NextNumber() {
        std::string_view item;
        if (!Next(item)) {
            platform::Raise(platform::ErrorNumber::InputPastEndOfFile);
        }
        return platform::ToSingle(platform::LeadingNumber(item));
    }

  private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    std::string_view text_;
    size_t position_ = 0;
};

// The count line's number of points: rounded to the nearest whole number, halves to even. One that does
// not fit 32 bits raises 6; below 1 it cannot size the table and raises 9.
int32_t PointCount(std::string_view line) {
    const double rounded = std::nearbyint(platform::LeadingNumber(line));
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) {
        platform::Raise(platform::ErrorNumber::Overflow);
    }
    if (rounded < 1) {
        platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
    }
    return static_cast<int32_t>(rounded);
}

// False when the version was refused (the check told the user); other failures raise.
bool ParseSlice(std::string_view contents, Slice& slice) {
    size_t position = 0;
    const std::string version(NextLine(contents, position));
    if (!MFileStream::IsCorrectVersion(version, SliceFileVersion, false, "")) {
        return false;
    }
    slice.hasSpeed =
        platform::UpperCase(std::string(NextLine(contents, position))).find("SPEED") != std::string::npos;
    slice.count = PointCount(NextLine(contents, position));

    ListInput numbers(contents.substr(position));
    // A count beyond what the file holds is refused before the table is sized for it.
    if (!numbers.Holds(3 * static_cast<int64_t>(slice.count))) {
        platform::Raise(platform::ErrorNumber::InputPastEndOfFile);
    }
    // The last point number must leave the table's element count within 32 bits.
    if (slice.count == INT32_MAX) {
        platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
    }
    slice.data.ReDim(0, LastSliceRow, 0, slice.count);
    for (int32_t point = 1; point <= slice.count; ++point) {
        slice.data(SliceAxisRow, point) = numbers.NextNumber();
        slice.data(SliceFrontRideHeightRow, point) = numbers.NextNumber();
        slice.data(SliceRearRideHeightRow, point) = numbers.NextNumber();
    }
    return true;
}

std::string ReadWholeFile(const std::string& path) {
    std::error_code error;
    const std::filesystem::path file(path);
    if (path.empty() || !std::filesystem::exists(file, error)) {
        platform::Raise(platform::ErrorNumber::FileNotFound);
    }
    if (!std::filesystem::is_regular_file(file, error)) {
        platform::Raise(platform::ErrorNumber::PathFileAccessError);
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        platform::Raise(platform::ErrorNumber::PathFileAccessError);
    }
    std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        platform::Raise(platform::ErrorNumber::PathFileAccessError);
    }
    return contents;
}

void ShowReadFailure(const std::string& path, const std::exception& error) {
    platform::MsgBox("There was an error while reading file: " + path + "\r\n\r\nError was " +
                         platform::ErrorDescription(error),
                     platform::MessageButtons::Ok, platform::MessageIcon::Exclamation);
}

bool Commit(Slice& slice) {
    SliceData = std::move(slice.data);
    SliceCount = slice.count;
    SliceHasSpeed = slice.hasSpeed;
    SliceLoaded = true;
    return true;
}

// ---- Drawing helpers ----

// Prints at the current position and leaves it at the end of the text, so that the next print continues
// on the same line (in another weight or colour).
void PrintOnLine(DrawingSurface& surface, const std::string& text) {
    const double x = surface.CurrentX();
    const double y = surface.CurrentY();
    const double width = surface.TextWidth(text);
    surface.PrintText(text);
    surface.SetCurrentPosition(x + width, y);
}

std::string TodayShortDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[64] = "";
    std::strftime(date, sizeof date, "%x", &local);
    return date;
}

}  // namespace

void ResetSlice() {
    SliceData.Erase();
    SliceCount = 0;
    SliceLoaded = false;
    SliceHasSpeed = false;
}

bool ReadRideHeightContents(const std::string& contents, const std::string& path) {
    try {
        Slice slice;
        if (!ParseSlice(contents, slice)) {
            return false;
        }
        return Commit(slice);
    } catch (const std::exception& error) {
        ShowReadFailure(path, error);
        return false;
    }
}

bool ReadRideHeightFile(const std::string& path) {
    std::string contents;
    try {
        contents = ReadWholeFile(path);
    } catch (const std::exception& error) {
        ShowReadFailure(path, error);
        return false;
    }
    return ReadRideHeightContents(contents, path);
}

void CalcSliceValues() {
    if (!SliceLoaded) {
        return;
    }
    const DataSet& dataSet = DataSets(CurrentDataset);
    // One index of the mesh for all the slice's points, instead of a scan of every triangle per point.
    const MContour::PointLocator locator(dataSet);
    for (int32_t point = 1; point <= SliceCount; ++point) {
        const float frh = SliceData(SliceFrontRideHeightRow, point);
        const float rrh = SliceData(SliceRearRideHeightRow, point);
        // Only the measured channels are looked up: the derivation below writes the other four over
        // whatever they held (front and rear downforce from % front, both L/D from drag).
        for (const int channel : {TotalDownforce, Drag, PercentFront}) {
            // Outside the mesh a point carries 0, not what the point before it found.
            float value = 0;
            if (!locator.GetValueAtPoint(frh, rrh, channel, value)) {
                value = 0;
            }
            SliceData(channel, point) = value;
        }
    }
    Data::CalculateDerivedChannels(SliceData, false, true);
}

bool GetSlicePlotRanges(float& minPercent, float& maxPercent, float& maxForce, float& maxAxis) {
    if (!SliceLoaded) {
        return false;
    }
    const double percentStep = 5;
    const double forceStep = ForceUnit.Name == "Coeff" ? 0.5 : 100;

    const DataSet& dataSet = DataSets(CurrentDataset);
    float lowPercent = dataSet.Values(PercentFront, 1);
    float highPercent = lowPercent;
    float highForce = dataSet.Values(TotalDownforce, 1);
    float highAxis = maxAxis;
    for (int32_t point = 1; point <= SliceCount; ++point) {
        const float force = SliceData(TotalDownforce, point);
        const float percent = SliceData(PercentFront, point);
        const float axis = SliceData(SliceAxisRow, point);
        if (force > highForce) {
            highForce = force;
        }
        if (percent > highPercent) {
            highPercent = percent;
        }
        if (percent < lowPercent) {
            lowPercent = percent;
        }
        if (axis > highAxis) {
            highAxis = axis;
        }
    }
    // 0.95, not 1, is added: a maximum on a multiple of 5 (or less than 0.25 above it) stays there.
    minPercent = platform::ToSingle(std::floor(lowPercent / percentStep) * percentStep);
    maxPercent = platform::ToSingle(std::floor(highPercent / percentStep + 0.95) * percentStep);
    // In display units, while the percentages stay in % (the % front factor is 1).
    maxForce = platform::ToSingle(
        std::floor(static_cast<double>(Channels(TotalDownforce).Factor) * highForce / forceStep + 1) *
        forceStep);
    maxAxis = platform::ToSingle(std::floor(static_cast<double>(highAxis) + 1));
    return true;
}

void DrawSlicePath(DrawingSurface& surface, bool printing) {
    if (!SliceLoaded) {
        return;
    }
    // The plot composition always hands the layer a solid pen (the grid puts it back to solid), so the
    // style it keeps and restores is solid.
    surface.SetPenStyle(PenStyle::Solid);
    surface.SetPenWidth(printing ? 5 : 3);
    const double f = DispUnit.Factor;
    for (int32_t point = 2; point <= SliceCount; ++point) {
        surface.Line(f * SliceData(SliceRearRideHeightRow, point),
                     f * SliceData(SliceFrontRideHeightRow, point),
                     f * SliceData(SliceRearRideHeightRow, point - 1),
                     f * SliceData(SliceFrontRideHeightRow, point - 1), PathGrey);
    }
    surface.SetPenStyle(PenStyle::Solid);
    surface.SetPenWidth(1);
}

void DrawSliceTrace(DrawingSurface& surface, int16_t channel, float low, float high, bool thick) {
    surface.SetPenWidth(thick ? 5 : 2);
    const ChannelInfo& shown = Channels(channel);
    const float range = high - low;
    if (range == 0) {
        platform::Raise(platform::ErrorNumber::DivisionByZero);
    }
    bool started = false;
    double lastX = 0;
    double lastY = 0;
    for (int32_t point = 1; point <= SliceCount; ++point) {
        const float x = SliceData(SliceAxisRow, point);
        const float y = (SliceData(channel, point) - low) * 100.0f / range * shown.Factor;
        // Not drawn, and bridged over: values of 0 or less (points outside the mesh carry 0), and a value
        // too large for a 32-bit float.
        if (!(y > 0) || !std::isfinite(y)) {
            continue;
        }
        if (started) {
            surface.Line(lastX, lastY, x, y, shown.Colour);
        } else {
            surface.SetCurrentPosition(x, y);
            started = true;
        }
        lastX = x;
        lastY = y;
    }
}

void DrawSlicePlot(DrawingSurface& surface, bool printing) {
    CalcSliceValues();
    if (!printing) {
        platform::Ui().SetPointer(platform::Pointer::Default);
    }
    float minPercent = 0;
    float maxPercent = 0;
    float maxForce = 0;
    float maxAxis = 0;
    if (!GetSlicePlotRanges(minPercent, maxPercent, maxForce, maxAxis)) {
        return;
    }
    // The pointer comes back however the drawing ends.
    platform::HourglassPointer hourglass;
    // What the plots draw their furniture in: the foreground the slice plot finds on the surface.
    const int32_t foreground = Settings.PlotSettings.PlotForeColour;
    surface.SetTextColour(foreground);
    surface.ResetScale();
    surface.SetFontBold(false);
    surface.SetFontSize(8);

    // Margins in twips; on paper 1 cm more at each side, half a centimetre more at the top and 2 cm more at
    // the bottom for the footer (567 twips are 1 cm).
    double top = 4 * surface.TextHeight("A");
    double bottom = 4 * surface.TextHeight("A");
    double left = 2 * surface.TextWidth("0000 ");
    double right = 2 * surface.TextWidth("0000");
    if (printing) {
        top += 283.5;
        bottom += 1134;
        left += 567;
        right += 567;
    }
    const double width = surface.InnerWidth();
    const double height = surface.InnerHeight();
    const double sx = platform::Divide(maxAxis, width - left - right);
    const double sy = platform::Divide(100, height - top - bottom);
    // x = 0 lies the left margin in from the left edge, y = 100 the top margin below the top edge and
    // y = 0 the bottom margin above the bottom edge.
    surface.SetScale(-(left * sx), top * sy + 100, width * sx, -(height * sy));

    surface.SetPenWidth(printing ? 5 : 2);
    surface.Box(0, 0, maxAxis, 100, Black);
    surface.SetPenWidth(1);

    // Speed or time ticks, normally 11; the label is centred by the width of the speed text whatever the
    // axis kind.
    double line = surface.TextHeight("A");
    const float tickStep = maxAxis / 10;
    for (float x = 0; x <= maxAxis + 0.001f;) {
        const std::string label = SliceHasSpeed
                                      ? platform::PatternText(SpeedUnit.Factor * x, SpeedUnit.Format)
                                      : platform::PatternText(x, "0.00");
        PrintAt(surface, x - surface.TextWidth(platform::PatternText(x, SpeedUnit.Format)) / 2, -line / 2,
                label);
        surface.SetPenStyle(PenStyle::Dotted);
        surface.Line(x, 0, x, 100, foreground);
        surface.SetPenStyle(PenStyle::Solid);
        const float next = x + tickStep;
        if (!(next > x)) {
            break;
        }
        x = next;
    }

    // The axis title is centred by its regular-weight width.
    const double titleLeft =
        surface.ScaleLeft() + (surface.ScaleWidth() - surface.TextWidth("Speed " + SpeedUnit.Name)) / 2;
    surface.SetFontBold(true);
    surface.SetCurrentPosition(titleLeft, -2 * line);
    if (SliceHasSpeed) {
        PrintOnLine(surface, "Speed ");
        surface.SetFontBold(false);
        PrintOnLine(surface, "[" + SpeedUnit.Name + "]");
    } else {
        PrintOnLine(surface, "Time ");
        surface.SetFontBold(false);
    }

    line = surface.TextHeight("A");
    for (int k = 0; k <= 100; k += 10) {
        const std::string force =
            platform::PatternText(static_cast<float>(k) * maxForce / 100, Channels(TotalDownforce).Format);
        PrintAt(surface, -surface.TextWidth(force + "00"), k + line / 2, force);
        const std::string percent = platform::PatternText(
            minPercent + static_cast<float>(k) * (maxPercent - minPercent) / 100, "#0.0");
        PrintAt(surface, maxAxis + surface.TextWidth("00000") / 2, k + line / 2, percent);
        surface.SetTextColour(Black);
        surface.SetPenStyle(PenStyle::Dotted);
        surface.Line(0, k, maxAxis, k, Black);
        surface.SetPenStyle(PenStyle::Solid);
    }

    surface.SetFontBold(true);
    line = surface.TextHeight("A");
    surface.SetCurrentPosition(-surface.TextWidth("  Aero forces ") / 2, -2 * line);
    PrintOnLine(surface, "  Aero forces ");
    surface.SetFontBold(false);
    surface.SetTextColour(Black);
    PrintOnLine(surface, "[" + ForceUnit.Name + "]  ");

    surface.SetFontBold(true);
    line = surface.TextHeight("A");
    PrintAt(surface, maxAxis + surface.TextWidth("00000") / 2, -2 * line, "%F");

    surface.SetFontSize(10);
    line = surface.TextHeight("A");
    surface.SetCurrentPosition(maxAxis * 0.25, 100 + 2 * line);
    const struct {
        const char* text;
        int channel;
    } legend[] = {{"Total df, ", TotalDownforce},
                  {"Drag, ", Drag},
                  {"Front df, ", FrontDownforce},
                  {"Rear df, ", RearDownforce},
                  {"%F v. ", PercentFront}};
    for (const auto& part : legend) {
        surface.SetTextColour(Channels(part.channel).Colour);
        PrintOnLine(surface, part.text);
    }
    surface.SetTextColour(Black);
    PrintOnLine(surface, SliceHasSpeed ? "Speed" : "Time");
    surface.SetFontBold(false);
    surface.SetTextColour(Black);

    if (printing) {
        surface.SetFontSize(8);
        line = surface.TextHeight("A");
        PrintAt(surface, 0, -3.5 * line,
                "     Aero data file: " + DataSets(CurrentDataset).Title +
                    "     Date printed: " + TodayShortDate());
    }

    // Each trace on its own: one whose range has no width is left out, the others are still drawn.
    for (const int16_t channel : {TotalDownforce, Drag, FrontDownforce, RearDownforce}) {
        platform::PassOver([&] { DrawSliceTrace(surface, channel, 0, maxForce, printing); });
    }
    platform::PassOver([&] { DrawSliceTrace(surface, PercentFront, minPercent, maxPercent, printing); });
}

void InstallSliceLayers() {
    OUTPUT::InstallSliceLayers(DrawSlicePath, DrawSlicePlot);
}

}  // namespace RIDES

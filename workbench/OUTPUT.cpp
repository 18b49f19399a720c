/*
 * Turns loaded datasets into plots on the screen picture or a printer page, and keeps the unit
 * factors and channel table that label them. UpdatePlot finds the range of the points, then
 * RenderPlot picks the surface and the layers draw one over another. The range lives in the shared
 * FRHMin, FRHMax, RRHMin and RRHMax, so FindPlotRange must run before SetPlotScale, and
 * SetPlotScale before the layers, which draw in the user units it sets up. A map point's X is its
 * FRH, drawn upwards, and its Y its RRH, drawn across, both multiplied by DispUnit.Factor.
 */
#include "workbench/OUTPUT.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <exception>
#include <optional>

#include "engine/MainWindowLink.h"
#include "platform/Error.h"
#include "platform/NumberText.h"
#include "platform/UserInterface.h"
#include "workbench/CursorReadout.h"

namespace OUTPUT {

// ---- Channel table and display units ----

void ComputeUnitFactors() {
    // Names are compared exactly: "MM" or "Kg" match nothing and leave their record alone.
    if (DispUnit.Name == "mm") {
        // Map coordinates are held in millimetres: a stored 25.4 shows as 25.4 here and as 1.00
        // with the "in" factor. TickSpacing is in display units, so it has to change together with
        // the factor.
        DispUnit.Factor = 1;
        DispUnit.Format = "0.0";
        TickSpacing = 5;
    } else if (DispUnit.Name == "in") {
        DispUnit.Factor = 0.03937001f;
        DispUnit.Format = "0.00";
        TickSpacing = 0.25f;
    }

    // The force of a unit coefficient at the normalisation speed, N.
    const NormalisationInfo& normalisation = Settings.Normalisation;
    const double vnorm = normalisation.Vnorm;
    // Computed in double and narrowed once. With Vnorm 50, density 1.2 and area 1 it is 2500 * 0.6
    // * 1 = 1500, so a coefficient of 0.3 shows as 450 in N.
    const float q = platform::ToSingle(vnorm * vnorm * (double(Settings.Atmosphere.AirDensity) * 0.5) *
                                       double(normalisation.RefArea));
    if (ForceUnit.Name == "lbs") {
        ForceUnit.Factor = platform::ToSingle(double(q) * 0.2247319);
        ForceUnit.Format = "0.0";
        ForceUnit.Resolution = 1;
    } else if (ForceUnit.Name == "kg") {
        ForceUnit.Factor = platform::ToSingle(double(q) * 0.1019368);
        ForceUnit.Format = "0.0";
        ForceUnit.Resolution = 1;
    } else if (ForceUnit.Name == "N") {
        ForceUnit.Factor = q;
        ForceUnit.Format = "0";
        ForceUnit.Resolution = 1;
    } else if (ForceUnit.Name == "Coeff") {
        // Coefficients are shown as stored, so this factor does not depend on speed, density or
        // area.
        ForceUnit.Factor = 1;
        ForceUnit.Format = "0.000";
        ForceUnit.Resolution = 0.001f;
    }

    // Speeds are held in m/s: 10 m/s shows as 36 in kph and as 22 in mph.
    if (SpeedUnit.Name == "mph") {
        SpeedUnit.Factor = 2.2369418f;
        SpeedUnit.Format = "0";
    } else if (SpeedUnit.Name == "kph") {
        SpeedUnit.Factor = 3.6f;
        SpeedUnit.Format = "0";
    } else if (SpeedUnit.Name == "m/s") {
        SpeedUnit.Factor = 1;
        SpeedUnit.Format = "0";
    }
}

// Fills the rows from ForceUnit as it stands at the call, so ComputeUnitFactors has to run first.
// Fields not assigned here, such as Colour, keep their values, so a change of unit does not lose
// the chosen colours.
void DefineChannels() {
    struct Entry {
        const char* name;
        const char* shortName;
        bool force;  // unit text, factor, resolution and pattern come from ForceUnit
        const char* units;
        float resolution;
        const char* format;
    };
    // Row 0 is a placeholder that lets the channel number serve as the index. The rows must stay
    // in this order, because plot types 1 to 7 and the quadrant table in RenderPlot refer to
    // channels by number.
    static constexpr Entry entries[NumChannels + 1] = {
        {"", "", false, "", 0, ""},
        {"Total downforce", "Tot df", true, "", 0, ""},
        {"Drag", "Drag", true, "", 0, ""},
        {"% Front", "% F", false, "%", 0.1f, "0.0"},
        {"L/D", "L/D", false, "", 0.01f, "0.00"},
        {"Front downforce", "F df", true, "", 0, ""},
        {"Rear downforce", "R df", true, "", 0, ""},
        {"Rear L/D", "R L/D", false, "", 0.01f, "0.00"},
    };
    for (int c = 1; c <= NumChannels; ++c) {
        const Entry& entry = entries[c];
        ChannelInfo& channel = Channels(c);
        channel.Name = entry.name;
        channel.ShortName = entry.shortName;
        if (entry.force) {
            channel.Format = ForceUnit.Format;
            channel.Factor = ForceUnit.Factor;
            channel.Resolution = ForceUnit.Resolution;
            channel.Units = ForceUnit.Name;
        } else {
            channel.Units = entry.units;
            // Ratios and percentages are shown as stored, whichever force unit is chosen.
            channel.Factor = 1;
            channel.Resolution = entry.resolution;
            channel.Format = entry.format;
        }
    }
}

// The channel rows hold copies of the force unit's fields. After a change of force unit, air
// density or normalisation both steps must run again, in this order, or the plots keep the old
// factor.
void InitialiseChannels() {
    ComputeUnitFactors();
    DefineChannels();
}

// ---- Plots ----

float QuadrantOffsetX = 0;
// Both offsets are in user units and are rewritten by each SetPlotScale; they are 0 for a plot
// that has the whole surface to itself.
float QuadrantOffsetY = 0;

namespace {

using platform::DrawingSurface;
using platform::PenStyle;

// These pointers are borrowed: nothing here deletes what they point to, so the owner must clear
// them before the object goes. Null is a valid state: without a window the title and copy steps
// are skipped, and without a page a printed plot draws nothing.
PlotWindow* plotWindow = nullptr;
DrawingSurface* printerPage = nullptr;
SliceLayer slicePathLayer = nullptr;
SliceLayer slicePlotLayer = nullptr;

// Returns the live settings, not a copy. The layers therefore see the switches that UpdatePlot
// changes for its overlay pass.
const PlotSettingsInfo& Plot() {
    return Settings.PlotSettings;
}

// Calls `draw` for value = from, from + step, ... while value <= to, the value accumulated as a 32-bit float
// as the tick labels show it. A step of 0 or less raises 11; a step too small to move the value ends the
// walk instead of spinning on one value.
template <class Draw>
void ForEachTick(float from, float to, float step, Draw draw) {
    // Written as a negation so that a NaN step raises as well; "step <= 0" would let it through.
    if (!(step > 0)) {
        platform::Raise(platform::ErrorNumber::DivisionByZero);
    }
    for (float value = from; value <= to;) {
        draw(value);
        const float next = value + step;
        // At 1e9 neighbouring floats lie 64 apart, so adding 5 rounds back to 1e9 and the loop
        // would never reach its end.
        if (!(next > value)) {
            break;
        }
        value = next;
    }
}

// The first tick after `from`, then on to `to` included.
template <class Draw>
void ForEachTickAfter(float from, float to, float step, Draw draw) {
    if (!(step > 0)) {
        platform::Raise(platform::ErrorNumber::DivisionByZero);
    }
    // From 0 to 15 in steps of 5 this draws 5, 10 and 15. The start is left out because the axis
    // line already runs there.
    const float first = from + step;
    // If the step is too small to move the start, nothing is drawn, rather than a line on the axis
    // itself.
    if (first > from) {
        ForEachTick(first, to, step, draw);
    }
}

// The tick labels drawn along one axis, in the order of their ticks: a label is drawn only when its extent
// (user units along the axis) keeps `gap` clear of the last one drawn, so the first is always drawn.
class LabelRow {
  public:
    explicit LabelRow(double gap) : gap_(gap) {}
    bool Claim(double low, double high) {
        // Tests for overlap from both sides, so it holds whichever way the ticks run. With a gap
        // of 1 and the last label at 0 to 4, a label at 4.5 to 8 is refused and one at 6 to 10 is
        // drawn. A refusal leaves the stored extent alone, so the next label is measured against
        // the last one drawn.
        if (drawn_ && low < lastHigh_ + gap_ && lastLow_ < high + gap_) {
            return false;
        }
        drawn_ = true;
        lastLow_ = low;
        lastHigh_ = high;
        return true;
    }

  private:
    double gap_;
    bool drawn_ = false;
    double lastLow_ = 0;
    double lastHigh_ = 0;
};

std::string Label(float value) {
    return platform::PatternText(value, DispUnit.Format);
}

int PointNumber(double stored) {
    // Vertex and edge numbers are whole numbers stored as floats; halves round to even.
    const double rounded = std::nearbyint(stored);
    // Must come before the cast, since converting NaN or a value beyond the range of int is
    // undefined. For example, 2.5 gives 2, 3.5 gives 4, and -1 raises.
    if (!(rounded >= 0 && rounded <= 2147483647.0)) {
        platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
    }
    return static_cast<int>(rounded);
}

// The last position (second index) of a perimeter-values table that holds a value other than empty, -1 when
// none does, found when first asked: once for all the plots of one drawing. Past it every element the value
// labels read is empty.
class PerimeterPositions {
  public:
    // Keeps a reference, so the table must outlive this object. The answer is not refreshed if the
    // table changes after the first call of Last.
    explicit PerimeterPositions(const SparseTable4<Variant>& table) : table_(table) {}
    int Last() {
        // The optional tells "not asked yet" from the valid answer -1, so an empty table is also
        // scanned just once.
        if (!last_) {
            int last = -1;
            table_.ForEachStored([&last](int, int position, int, int, const Variant& value) {
                if (!value.IsEmpty()) {
                    last = std::max(last, position);
                }
            });
            last_ = last;
        }
        return *last_;
    }

  private:
    const SparseTable4<Variant>& table_;
    std::optional<int> last_;
};

// The two UpTo functions take the position finder from their caller, which lets the four quadrants
// of a multi plot share one scan of the table. They are declared here because code above their
// definitions calls them.
void DrawContourValuesUpTo(DrawingSurface& surface, bool printing,
                           const std::array<ChannelInfo, NumChannels + 1>& contourValues,
                           PerimeterPositions& read, const SparseTable4<Variant>& perimeterValues,
                           int channel, bool overlay);
void DrawContourPlotUpTo(DrawingSurface& surface, bool printing, const DataSet& dataset,
                         const SegmentTable& isolines, PerimeterPositions& read,
                         const SparseTable4<Variant>& perimeterValues, const Table<ChannelInfo>& channels,
                         int channel, bool overlay, int16_t quadrant);

// The settings that the both view changes for its overlay pass, put back however the pass ends.
class PlotSettingsKeeper {
  public:
    // Saves the whole settings structure, so a switch added to it later is restored too. Anything
    // meant to last, such as CurrentPlotType, must be set before the keeper is made, or the
    // destructor undoes it.
    PlotSettingsKeeper() : saved_(Settings.PlotSettings) {}
    ~PlotSettingsKeeper() { Settings.PlotSettings = saved_; }
    // A copy would write the saved settings back a second time, at the end of its own life.
    PlotSettingsKeeper(const PlotSettingsKeeper&) = delete;
    PlotSettingsKeeper& operator=(const PlotSettingsKeeper&) = delete;
    const PlotSettingsInfo& Saved() const { return saved_; }

  private:
    PlotSettingsInfo saved_;
};

// What the cursor read-out works with on screen: a printed plot puts it back as it was.
class ScreenPlotStateKeeper {
  public:
    // The order of range_ here must match the order in which the destructor reads it back.
    ScreenPlotStateKeeper()
        : range_{FRHMin, FRHMax, RRHMin, RRHMax}, offsetX_(QuadrantOffsetX), offsetY_(QuadrantOffsetY) {}
    ~ScreenPlotStateKeeper() {
        FRHMin = range_[0];
        FRHMax = range_[1];
        RRHMin = range_[2];
        RRHMax = range_[3];
        QuadrantOffsetX = offsetX_;
        QuadrantOffsetY = offsetY_;
    }
    ScreenPlotStateKeeper(const ScreenPlotStateKeeper&) = delete;
    ScreenPlotStateKeeper& operator=(const ScreenPlotStateKeeper&) = delete;

  private:
    float range_[4];
    float offsetX_, offsetY_;
};

}  // namespace

void InstallPlotWindow(PlotWindow* window) {
    plotWindow = window;
}

PlotWindow* InstalledPlotWindow() {
    return plotWindow;
}

// Keeps the pointer, not the page: the page has to stay alive until printing is over or another
// pointer is set.
void SetPrinterPage(DrawingSurface* page) {
    printerPage = page;
}

void InstallSliceLayers(SliceLayer slicePath, SliceLayer slicePlot) {
    slicePathLayer = slicePath;
    slicePlotLayer = slicePlot;
}

void ShowPlotBox() {
    DrawingSurface* picture = MainWindow().PlotPicture();
    if (picture == nullptr) {
        return;
    }
    picture->Clear();
    picture->SetVisible(true);
    picture->SetBackColour(Plot().PlotBackColour);
}

// Finds the limits of the plot in display units, rounded outwards to ticks. Element 1 of the
// points is read before the loop, so the map needs at least one point. The maxima start from 0 and
// so never come out of the loop negative, while the minima start from the first point.
void FindPlotRange(const MapInfo& map, float& frhMin, float& frhMax, float& rrhMin, float& rrhMax,
                   bool merge) {
    const Table<MapPoint>& points = map.Points;
    const int last = points.UpperBound();
    double maxF = 0;
    double maxR = 0;
    double minF = points(1).X;
    double minR = points(1).Y;
    for (int i = 1; i <= last; ++i) {
        const MapPoint& point = points.at(i);
        maxF = std::max(maxF, static_cast<double>(point.X));
        maxR = std::max(maxR, static_cast<double>(point.Y));
        minF = std::min(minF, static_cast<double>(point.X));
        minR = std::min(minR, static_cast<double>(point.Y));
    }
    const double factor = DispUnit.Factor;
    const double tick = TickSpacing;
    // With a tick of 5, a minimum of 12 gives floor(2.4 - 0.1) * 5 = 10. A minimum of 10, exactly
    // on a tick, gives 5, which leaves one tick of room before the point.
    const auto down = [tick](double value) {
        return platform::ToSingle(std::floor(platform::Divide(value, tick) - 0.1) * tick);
    };
    // With a tick of 5, a maximum of 42 gives floor(8.4 + 0.9) * 5 = 45, while a maximum of 40
    // stays at 40.
    const auto up = [tick](double value) {
        return platform::ToSingle(std::floor(platform::Divide(value, tick) + 0.9) * tick);
    };
    float newFrhMin = down(static_cast<float>(minF * factor));
    float newRrhMin = down(static_cast<float>(minR * factor));
    const float newFrhMax = up(static_cast<float>(maxF * factor));
    const float newRrhMax = up(static_cast<float>(maxR * factor));
    // Without automatic scaling both axes start at 0; the upper limits still follow the data.
    if (!Plot().AutoScale) {
        newFrhMin = 0;
        newRrhMin = 0;
    }
    // Without merge the old limits are overwritten. With merge they can only widen, so an earlier
    // call without merge must have set them for the first map.
    if (!merge) {
        frhMin = newFrhMin;
        frhMax = newFrhMax;
        rrhMin = newRrhMin;
        rrhMax = newRrhMax;
        return;
    }
    frhMin = std::min(frhMin, newFrhMin);
    frhMax = std::max(frhMax, newFrhMax);
    rrhMin = std::min(rrhMin, newRrhMin);
    rrhMax = std::max(rrhMax, newRrhMax);
}

// Fits the shared range into the surface, or into one quarter of it, with the same scale on both
// axes and the spare room split evenly. Later coordinates, text sizes included, are then in
// display units of the map.
void SetPlotScale(DrawingSurface& surface, bool printing, int16_t quadrant) {
    surface.SetFontBold(false);
    surface.SetFontSize(8);
    // The font is set and the scale reset before anything is measured. Otherwise the sizes below
    // would come out in the user units of the previous plot.
    surface.ResetScale();

    // Margins in heights and widths of "0": tick labels and captions below and to the right, and on paper
    // the print header under the plot.
    const double marginHeights = printing ? 6 : 2;
    const double marginWidths = printing ? 15 : 9;

    const double wt = surface.InnerWidth();
    const double ht = surface.InnerHeight();
    double top = 0, bottom = 0, left = 0, right = 0;
    // The space set aside here belongs to the other quarters: 1 is upper left, 2 upper right, 3
    // lower left and 4 lower right. Any other value, such as 0, uses the whole surface.
    switch (quadrant) {
        case 1:
            bottom = ht / 2;
            right = wt / 2;
            break;
        case 2:
            bottom = ht / 2;
            left = wt / 2;
            break;
        case 3:
            top = ht / 2;
            right = wt / 2;
            break;
        case 4:
            top = ht / 2;
            left = wt / 2;
            break;
        default:
            break;
    }
    const double th = surface.TextHeight("0");
    const double tw = surface.TextWidth("0");
    // Three text heights stay free above the plot for title and caption, and nine text widths to
    // its left for the tick labels. On a screen of 640 by 480 with "0" 6 wide and 12 high, h is
    // 480 - 5 * 12 = 420 and w is 640 - 18 * 6 = 532.
    const double h = ht - (marginHeights + 3) * th - (top + bottom);
    const double w = wt - (marginWidths + 9) * tw - (left + right);
    const double dF = static_cast<double>(FRHMax) - FRHMin;
    const double dR = static_cast<double>(RRHMax) - RRHMin;

    double scale = 0;
    // Takes the direction that is tighter, so the plot fits in both. With w 532, h 420 and both
    // ranges 40, the ratio 1 is below 1.27, so the height decides: 420 / 40 = 10.5 surface units
    // to one user unit.
    if (platform::ToSingle(platform::Divide(dR, dF)) < platform::Divide(w, h)) {
        scale = platform::Divide(h, dF);
    } else {
        scale = platform::Divide(w, dR);
    }
    const double width = platform::Divide(wt, scale);
    // The height is negative so that y grows upwards. DrawPrintHeader reads this sign to tell
    // which way is up.
    const double height = -platform::Divide(ht, scale);
    // Continuing the example, the left margin is 54 and half the spare width (532 - 420) / 2 = 56,
    // so the surface's left edge lies 110 / 10.5 = 10.5 user units left of RRHMin.
    const double leftEdge = RRHMin - platform::Divide(9 * tw + left + (w - dR * scale) / 2, scale);
    const double topEdge = FRHMax + platform::Divide(3 * th + top + (h - dF * scale) / 2, scale);
    surface.SetScale(leftEdge, topEdge, width, height);
    // One of left and right is half the width and the other 0, so the four quadrants give the same
    // offsets, and a full plot gives 0.
    QuadrantOffsetX = platform::ToSingle((left + right) / scale);
    QuadrantOffsetY = platform::ToSingle((top + bottom) / scale);
}

void DrawContourLines(DrawingSurface& surface, bool printing, int channel, const SegmentTable& isolines,
                      bool overlay) {
    surface.SetPenStyle(PenStyle::Solid);
    // An overlay is always drawn thin and in the plain foreground colour, which sets it apart from
    // the current dataset's lines.
    if (Plot().ThickLines && !overlay) {
        surface.SetPenWidth(printing ? 4 : 2);
    } else {
        surface.SetPenWidth(printing ? 2 : 1);
    }
    const int32_t colour = overlay ? Plot().PlotForeColour : Channels(channel).Colour;
    const double f = DispUnit.Factor;
    const int triangles = isolines.UpperBound(1);
    const int levels = isolines.UpperBound(2);
    if (triangles < 1 || levels < 1) {
        return;
    }
    // The walk draws what the loops over every triangle, level and slot draw, in the same order, when every
    // index those loops read is within the table; otherwise the loops fail where they fail.
    if (isolines.UpperBound(3) < 3 || channel < 0 || channel > isolines.UpperBound(4)) {
        LiteralContourLines(surface, channel, isolines, colour);
        return;
    }
    isolines.ForEachStored([&](int t, int k, int slot, int c, const IsoSegment& segment) {
        // A segment whose X1 is 0 is an empty slot.
        if (c != channel || t < 1 || k < 1 || slot < 1 || slot > 3 || segment.X1 == 0) {
            // Leaves out this one segment only; the walk goes on. The index tests drop the
            // elements at 0, which the loops from 1 do not visit either.
            return;
        }
        surface.Line(segment.X1 * f, segment.Y1 * f, segment.X2 * f, segment.Y2 * f, colour);
    });
}

// Reads every element by its index, so a bad index shows up at that element, after the segments
// before it have been drawn. With 200 triangles and 10 levels that is 6000 reads, where the walk
// in DrawContourLines visits stored elements alone.
void LiteralContourLines(DrawingSurface& surface, int channel, const SegmentTable& isolines, int32_t colour) {
    const double f = DispUnit.Factor;
    const int triangles = isolines.UpperBound(1);
    const int levels = isolines.UpperBound(2);
    for (int t = 1; t <= triangles; ++t) {
        for (int k = 1; k <= levels; ++k) {
            for (int slot = 1; slot <= 3; ++slot) {
                const IsoSegment& segment = isolines.Get(t, k, slot, channel);
                if (segment.X1 == 0) {
                    continue;
                }
                surface.Line(segment.X1 * f, segment.Y1 * f, segment.X2 * f, segment.Y2 * f, colour);
            }
        }
    }
}

void DrawContourValues(DrawingSurface& surface, bool printing,
                       const std::array<ChannelInfo, NumChannels + 1>& contourValues,
                       const SparseTable4<Variant>& perimeterValues, int channel, bool overlay) {
    // A single plot makes its own finder, so the table is scanned once for this call.
    PerimeterPositions read(perimeterValues);
    DrawContourValuesUpTo(surface, printing, contourValues, read, perimeterValues, channel, overlay);
}

namespace {

void DrawContourValuesUpTo(DrawingSurface& surface, bool printing,
                           const std::array<ChannelInfo, NumChannels + 1>& contourValues,
                           PerimeterPositions& read, const SparseTable4<Variant>& perimeterValues,
                           int channel, bool overlay) {
    const ChannelInfo& shown = Channels(channel);
    surface.SetTextColour(overlay ? Plot().PlotForeColour : shown.Colour);
    surface.SetFontSize(Plot().ContourValueFontSize + (printing ? 1 : 0));
    // The index operator of std::array does not check its argument, so the range has to be tested
    // before the next statement.
    if (channel < 1 || channel > NumChannels) {
        platform::Raise(platform::ErrorNumber::SubscriptOutOfRange);
    }
    // Minimum and step come from the dataset being drawn, factor and format from the shared
    // channel table. Two overlaid datasets can therefore have different levels and still be
    // labelled in the same unit.
    const ChannelInfo& own = contourValues[static_cast<size_t>(channel)];
    const double f = DispUnit.Factor;
    const int levels = perimeterValues.UpperBound(3);
    // Past the last stored position every element reads empty, as 0, and draws nothing.
    const int positions = read.Last();
    for (int k = 1; k <= levels; ++k) {
        // With Min 0.2, Step 0.05 and a factor of 1500, the third level is (2 * 0.05 + 0.2) * 1500
        // = 450.
        const float level =
            platform::ToSingle((static_cast<double>(k - 1) * own.Step + own.Min) * shown.Factor);
        const std::string text = platform::PatternText(level, shown.Format);
        for (int p = 1; p <= positions; ++p) {
            // In the last index, 1 is the FRH and 2 the RRH. An empty element reads as 0 and, like
            // a negative value or NaN, gets no label.
            const double frh = perimeterValues.Get(channel, p, k, 1).ToDouble();
            if (!(frh > 0)) {
                continue;
            }
            const double rrh = perimeterValues.Get(channel, p, k, 2).ToDouble();
            PrintAt(surface, rrh * f - surface.TextWidth(text) / 2, frh * f, text);
        }
    }
}

}  // namespace

void DrawGrid(DrawingSurface& surface, bool printing) {
    surface.SetPenStyle(printing ? PenStyle::Dashed : PenStyle::Dotted);
    surface.SetPenWidth(1);
    const int32_t colour = Plot().PlotForeColour;
    ForEachTickAfter(FRHMin, FRHMax, TickSpacing,
                     [&](float y) { surface.Line(RRHMin, y, RRHMax, y, colour); });
    ForEachTickAfter(RRHMin, RRHMax, TickSpacing,
                     [&](float x) { surface.Line(x, FRHMin, x, FRHMax, colour); });
    // The mesh, node and axis layers set the pen's width but not its style, so without this they
    // would come out dotted or dashed.
    surface.SetPenStyle(PenStyle::Solid);
}

void DrawAxes(DrawingSurface& surface, bool printing) {
    surface.SetFontSize(8);
    surface.SetFontBold(false);
    const int32_t colour = Plot().PlotForeColour;
    surface.SetTextColour(colour);
    surface.SetPenWidth(printing ? 5 : 1);
    surface.Line(RRHMin, FRHMin, RRHMax, FRHMin, colour);
    surface.Line(RRHMin, FRHMin, RRHMin, FRHMax, colour);

    // Where the labels are wider or taller than the tick spacing (a multi plot's quarter, a small window),
    // a label that would overlap the last one drawn on its axis is left out; ticks and grid stay whole.
    double lineHeight = surface.TextHeight("A");
    // Neighbouring labels along the bottom stay at least one blank apart, measured in the font
    // just set.
    LabelRow across(surface.TextWidth(" "));
    ForEachTick(RRHMin, RRHMax, TickSpacing, [&](float x) {
        const std::string text = Label(x);
        const double width = surface.TextWidth(text);
        if (across.Claim(x - width / 2, x + width / 2)) {
            PrintAt(surface, x - width / 2, FRHMin - lineHeight / 2, text);
        }
    });
    const double labelColumn = surface.TextWidth(Label(FRHMax) + "0");
    // Labels in the column may touch but not overlap. With a tick of 5 and a line height of 6, the
    // label at 0 covers -3 to 3, the one at 5 starts at 2 and is left out, and the one at 10
    // starts at 7 and is drawn.
    LabelRow upwards(0);
    ForEachTick(FRHMin, FRHMax, TickSpacing, [&](float y) {
        if (upwards.Claim(y - lineHeight / 2, y + lineHeight / 2)) {
            PrintAt(surface, RRHMin - labelColumn, y + lineHeight / 2, Label(y));
        }
    });

    surface.SetFontBold(true);
    // Measured again, because the captions are bold and the height taken above belongs to the
    // plain font.
    lineHeight = surface.TextHeight("A");
    PrintAt(surface, RRHMax + surface.TextWidth(Label(RRHMax) + "0") / 2, FRHMin - lineHeight / 2, "RRH ");
    PrintAt(surface, RRHMin - labelColumn, FRHMax + 1.5 * lineHeight, "FRH");
}

// Goes from triangle to edge to end points, so an edge that two triangles share is drawn twice, on
// the same place.
void DrawMesh(DrawingSurface& surface, const MapInfo& map) {
    surface.SetPenWidth(1);
    const int32_t colour = Plot().PlotForeColour;
    const double f = DispUnit.Factor;
    for (int t = 1; t <= map.NumTriangles; ++t) {
        for (int side = 1; side <= 3; ++side) {
            const MapEdge& edge = map.Edges(map.EdgeLinks(t, side).Edge);
            const MapPoint& from = map.Points(edge.V1);
            const MapPoint& to = map.Points(edge.V2);
            surface.Line(from.Y * f, from.X * f, to.Y * f, to.X * f, colour);
        }
    }
}

void DrawNodeMarks(DrawingSurface& surface, const MapInfo& map) {
    surface.SetPenWidth(1);
    const int32_t colour = Plot().PlotForeColour;
    const double f = DispUnit.Factor;
    // The arms follow the plot's upper FRH limit, not the spread of the points.
    const double arm = FRHMax / 80.0;
    for (int i = 1; i <= map.NumPoints; ++i) {
        const MapPoint& point = map.Points(i);
        const double x = point.Y * f;
        const double y = point.X * f;
        surface.Line(x - arm, y, x + arm, y, colour);
        surface.Line(x, y - arm, x, y + arm, colour);
    }
}

void DrawNodeValues(DrawingSurface& surface, bool printing, int channel, const MapInfo& map,
                    const Table2<float>& values) {
    surface.SetPenWidth(1);
    surface.SetFontSize(printing ? 6 : 8);
    surface.SetTextColour(Plot().PlotForeColour);
    const ChannelInfo& shown = Channels(channel);
    const double f = DispUnit.Factor;
    // The same length as an arm of the node's cross, so the text is placed at the lower end of the
    // mark.
    const double below = FRHMax / 80.0;
    for (int i = 1; i <= map.NumPoints; ++i) {
        const MapPoint& point = map.Points(i);
        // The column of the values is the point's number, so values and points must be in the same
        // order. UpdatePlot compares their sizes before it plots.
        const std::string text =
            platform::PatternText(static_cast<double>(values(channel, i)) * shown.Factor, shown.Format);
        PrintAt(surface, point.Y * f - surface.TextWidth(text) / 2, point.X * f - below, text);
    }
    // The marks come with the values even when the node layer itself is switched off.
    DrawNodeMarks(surface, map);
}

void DrawNodeNumbers(DrawingSurface& surface, const MapInfo& map) {
    surface.SetFontSize(6);
    surface.SetTextColour(Plot().PlotForeColour);
    const double f = DispUnit.Factor;
    const int last = map.Points.UpperBound();
    for (int i = 1; i <= last; ++i) {
        const MapPoint& point = map.Points(i);
        const std::string text = platform::BlankSignedNumberText(static_cast<double>(i));
        // Shifted right by half the text's width and up by its height, which keeps the number off
        // the node itself.
        PrintAt(surface, point.Y * f + surface.TextWidth(text) / 2, point.X * f + surface.TextHeight(text),
                text);
    }
}

void DrawTriangleNumbers(DrawingSurface& surface, const MapInfo& map) {
    surface.SetFontSize(11);
    surface.SetFontBold(true);
    surface.SetTextColour(platform::RGB(0, 0, 255));
    const double f = DispUnit.Factor;
    for (int t = 1; t <= map.NumTriangles; ++t) {
        // Sums the three corners, and a third of the sum is the centre of the triangle: corners
        // (0, 0), (6, 0) and (0, 3) put the number around (2, 1).
        double x = 0;
        double y = 0;
        for (int vertex = 1; vertex <= 3; ++vertex) {
            const MapPoint& point = map.Points(PointNumber(map.Triangles(t, vertex)));
            x += point.Y * f;
            y += point.X * f;
        }
        const std::string text = platform::BlankSignedNumberText(static_cast<double>(t));
        PrintAt(surface, x / 3 - surface.TextWidth(text) / 2, y / 3 + surface.TextHeight(text) / 2, text);
    }
}

void DrawPlotTitle(DrawingSurface& surface, bool, const std::string& title) {
    surface.SetTextColour(Plot().PlotForeColour);
    surface.SetFontBold(true);
    surface.SetFontSize(10);
    // The font is set first, since the width depends on it. The title is centred on the plotted
    // range, not the surface: from 10 to 50 with a title 12 wide, it starts at 10 + (40 - 12) / 2
    // = 24.
    const double left = RRHMin + ((static_cast<double>(RRHMax) - RRHMin) - surface.TextWidth(title)) / 2;
    PrintAt(surface, left, FRHMax + 2 * surface.TextHeight(title), title);
}

void DrawPrintHeader(DrawingSurface& surface, bool printing, const std::string& fileTitle,
                     const std::string& description) {
    if (!printing) {
        return;
    }
    surface.SetTextColour(Plot().PlotForeColour);
    surface.SetFontBold(false);
    surface.SetFontSize(8);

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills the caller's own structure, unlike localtime, whose result is shared. The formats "%x"
    // and "%X" follow the locale in force.
    localtime_r(&now, &local);
    char date[64] = "";
    char time[64] = "";
    std::strftime(date, sizeof date, "%x", &local);
    std::strftime(time, sizeof time, "%X", &local);

    const double lineHeight = surface.TextHeight("A");
    const double up =
        surface.ScaleHeight() < 0 ? 1 : -1;  // "above" is towards a larger y when y grows upwards
    // With the top at 50 and a height of -60 the bottom is at -10. A line height of 2 then puts
    // the two lines at -4 and -6, inside the deeper margin that SetPlotScale keeps on paper.
    const double bottom = surface.ScaleTop() + surface.ScaleHeight();
    const double left = surface.ScaleLeft() + surface.ScaleWidth() / 10;
    PrintAt(surface, left, bottom + up * 3 * lineHeight,
            "     Aero data file: " + fileTitle + "     Printed on: " + date + " at: " + time);
    // The first line only: a file written elsewhere may break lines with LF alone.
    const std::string firstLine = description.substr(0, description.find_first_of("\r\n"));
    PrintAt(surface, left, bottom + up * 2 * lineHeight, "Description: " + firstLine);
}

// Types 1 to 7 are the channel of that number, 9 the map, 10 the slice, 11 and 12 four channels in
// quarters. Other values draw nothing, as does a missing surface.
void RenderPlot(int16_t plotType, const DataSet& dataset, const SegmentTable& isolines,
                const SparseTable4<Variant>& perimeterValues, const Table<ChannelInfo>& channels,
                bool overlay, bool printing) {
    DrawingSurface* surface = printing ? printerPage : MainWindow().PlotPicture();
    if (surface == nullptr) {
        return;
    }
    // The row is the plot type less 11 and the column the quadrant less 1: type 12 in quadrant 2
    // shows channel 6. Channel 3 appears in both plots.
    static constexpr int multiChannels[2][4] = {{1, 2, 3, 4}, {5, 6, 3, 7}};
    PerimeterPositions read(perimeterValues);
    if (plotType >= 1 && plotType <= NumChannels) {
        DrawContourPlotUpTo(*surface, printing, dataset, isolines, read, perimeterValues, channels, plotType,
                            overlay, 0);
    } else if (plotType == 9) {
        DrawMapPlot(*surface, printing, dataset.Map, 0);
    } else if (plotType == 10) {
        if (slicePlotLayer != nullptr) {
            slicePlotLayer(*surface, printing);
        }
    } else if (plotType == 11 || plotType == 12) {
        for (int16_t quadrant = 1; quadrant <= 4; ++quadrant) {
            DrawContourPlotUpTo(*surface, printing, dataset, isolines, read, perimeterValues, channels,
                                multiChannels[plotType - 11][quadrant - 1], overlay, quadrant);
        }
    }
}

void DrawContourPlot(DrawingSurface& surface, bool printing, const DataSet& dataset,
                     const SegmentTable& isolines, const SparseTable4<Variant>& perimeterValues,
                     const Table<ChannelInfo>& channels, int channel, bool overlay, int16_t quadrant) {
    PerimeterPositions read(perimeterValues);
    DrawContourPlotUpTo(surface, printing, dataset, isolines, read, perimeterValues, channels, channel,
                        overlay, quadrant);
}

namespace {

// Draws from back to front: grid, mesh and marks first, then the contour lines, then values, axes
// and texts over them. A dataset without isolines draws nothing, not even axes.
void DrawContourPlotUpTo(DrawingSurface& surface, bool printing, const DataSet& dataset,
                         const SegmentTable& isolines, PerimeterPositions& read,
                         const SparseTable4<Variant>& perimeterValues, const Table<ChannelInfo>& channels,
                         int channel, bool overlay, int16_t quadrant) {
    if (isolines.UpperBound(1) == 0) {
        return;
    }
    // The pointer comes back however the pass ends, also when a layer fails.
    platform::HourglassPointer hourglass;
    surface.SetFontName("Arial");
    surface.SetFontBold(true);
    surface.SetFontSize(10);
    surface.SetPenWidth(1);
    // Must precede the layers, which draw in its units. It also sets the font to plain 8 point, so
    // layers that need another choose it themselves.
    SetPlotScale(surface, printing, quadrant);

    const PlotSettingsInfo& plot = Plot();
    if (plot.GridStatus) {
        DrawGrid(surface, printing);
    }
    if (plot.MapStatus) {
        DrawMesh(surface, dataset.Map);
    }
    if (plot.NodeStatus) {
        DrawNodeMarks(surface, dataset.Map);
    }
    if (plot.Slice && slicePathLayer != nullptr) {
        slicePathLayer(surface, printing);
    }
    DrawContourLines(surface, printing, channel, isolines, overlay);
    if (plot.ContourValueStatus) {
        DrawContourValuesUpTo(surface, printing, dataset.Contours.ContourValues, read, perimeterValues,
                              channel, overlay);
    }
    if (plot.NodeValueStatus) {
        DrawNodeValues(surface, printing, channel, dataset.Map, dataset.Values);
    }
    DrawAxes(surface, printing);
    DrawPlotTitle(surface, printing, channels(channel).Name);
    DrawPrintHeader(surface, printing, DataSets(CurrentDataset).Title, dataset.Source.Description);
}

}  // namespace

void DrawMapPlot(DrawingSurface& surface, bool printing, const MapInfo& map, int16_t quadrant) {
    if (DataSets(CurrentDataset).Map.NumPoints == 0) {
        platform::MsgBox("You must first load or create a data file", platform::MessageButtons::Ok,
                         platform::MessageIcon::Exclamation, "Plot Error");
        platform::Ui().SetPointer(platform::Pointer::Default);
        return;
    }
    platform::HourglassPointer hourglass;
    // Sets the shared range from this map alone, replacing any merged range, so the caller need
    // not have found one.
    FindPlotRange(map, FRHMin, FRHMax, RRHMin, RRHMax, false);
    SetPlotScale(surface, printing, quadrant);
    DrawGrid(surface, printing);
    DrawAxes(surface, printing);
    DrawNodeMarks(surface, map);
    DrawMesh(surface, map);
    DrawNodeNumbers(surface, map);
    DrawTriangleNumbers(surface, map);
}

// Redraws the whole plot. Type 0 repeats the last type used, and any other becomes the current
// one. The drawing steps run one by one through PassOver, so the title and status text are still
// set after a step fails. The early returns leave the window's title blank.
void UpdatePlot(int16_t plotType, bool printing) {
    // A redraw follows every change of the datasets; the read-out looks them up afresh.
    ForgetCursorLookup();
    PlotSettingsInfo& plot = Settings.PlotSettings;
    if (plotType == 0) {
        plotType = static_cast<int16_t>(plot.CurrentPlotType);
    }
    plot.CurrentPlotType = plotType;
    if (!printing && plotType != 0) {
        platform::PassOver([] { ShowPlotBox(); });
    }
    platform::PassOver([] {
        if (plotWindow != nullptr) {
            plotWindow->SetTitle("");
        }
    });
    try {
        // Dataset 0 means that none is current. A failing lookup ends the redraw in the same quiet
        // way, after the picture has been cleared for screen output.
        if (CurrentDataset == 0 || !DataSets(CurrentDataset).Loaded) {
            return;
        }
    } catch (const std::exception&) {
        return;
    }
    const DataSet& current = DataSets(CurrentDataset);
    if (plotType != 9) {
        bool differ = false;
        // Values hold one column for each map point. The map plot reads no values and so skips the
        // test. If a size cannot be read, differ stays false and plotting goes on.
        platform::PassOver([&] { differ = current.Values.UpperBound(2) != current.Map.Points.UpperBound(); });
        if (differ) {
            platform::MsgBox("Data array and map have different dimensions - cannot plot",
                             platform::MessageButtons::Ok, platform::MessageIcon::Exclamation);
            return;
        }
    }
    platform::PassOver([] { MainWindow().SetStatusText("status", "Plotting..."); });

    // Lives until the function returns, so the screen's range and offsets come back after the last
    // drawing step. Screen output leaves it empty, because there the new range is the one to keep.
    std::optional<ScreenPlotStateKeeper> screenState;
    if (printing) {
        screenState.emplace();
    }

    // The slice plot takes this branch in every view and is rendered once, with the current
    // dataset.
    if (plot.ViewType != 1 || plotType == 10) {
        platform::PassOver([&] {
            // Range and drawing share one step: if the range cannot be found, nothing is drawn on
            // a stale one.
            FindPlotRange(current.Map, FRHMin, FRHMax, RRHMin, RRHMax, false);
            RenderPlot(plotType, current, current.Contours.Isolines, current.Map.PerimeterValues, Channels,
                       false, printing);
        });
    } else {
        // Each pass is a step of its own: a failed overlay still leaves the current dataset drawn.
        platform::PassOver([&] {
            // The first call overwrites and the second widens, so both datasets share one scale.
            // If the second fails, the range of the current dataset stands.
            FindPlotRange(current.Map, FRHMin, FRHMax, RRHMin, RRHMax, false);
            FindPlotRange(DataSets(OtherDataset).Map, FRHMin, FRHMax, RRHMin, RRHMax, true);
        });
        PlotSettingsKeeper keeper;
        platform::PassOver([&] {
            // These changes go to the shared settings because the layers read them there. The
            // other dataset keeps its lines and their values but loses nodes and mesh, which would
            // clutter the plot.
            plot.ContourValueStatus = true;
            plot.NodeStatus = false;
            plot.NodeValueStatus = false;
            plot.ThickLines = false;
            plot.MapStatus = false;
            const DataSet& other = DataSets(OtherDataset);
            RenderPlot(plotType, other, other.Contours.Isolines, other.Map.PerimeterValues, Channels, true,
                       printing);
        });
        platform::PassOver([&] {
            // Brings the user's switches back for the main pass, then turns off the contour
            // values, so that just the overlay's are shown.
            plot = keeper.Saved();
            plot.ContourValueStatus = false;
            RenderPlot(plotType, current, current.Contours.Isolines, current.Map.PerimeterValues, Channels,
                       false, printing);
        });
    }
    platform::PassOver([&] {
        if (plotWindow != nullptr) {
            plotWindow->SetTitle(current.Title);
        }
    });
    platform::PassOver([] { MainWindow().SetStatusText("status", "Done"); });
    // The keeper's block has ended by now, so this reads the user's own settings.
    if (plot.AutoCopy) {
        platform::PassOver([] {
            if (plotWindow != nullptr) {
                plotWindow->CopyPicture();
            }
        });
    }
}

}  // namespace OUTPUT

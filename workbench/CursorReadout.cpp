/*
 * Turns mouse positions over the plot picture into a cross-hair and three status texts.
 * TrackCursor picks the channel, shifts the position into the coordinates of the quadrant drawn
 * last, and passes the result to PositionCursorLines and ShowCursorValues. Values come from a
 * triangle index kept in one static record, which LocatorOf rebuilds when the dataset no longer
 * matches it and ForgetCursorLookup drops. The three public functions that take cursor data
 * swallow standard exceptions, so a failed read-out does not reach the caller.
 */
#include "workbench/CursorReadout.h"

#include <exception>
#include <memory>
#include <string>

#include "engine/GLOBALS.h"
#include "engine/MContour.h"
#include "engine/MainWindowLink.h"
#include "platform/NumberText.h"
#include "workbench/OUTPUT.h"

namespace OUTPUT {

namespace {

constexpr int MapViewPlotType = 9;
constexpr int SlicePlotType = 10;

// The index of the triangles of one dataset, and what it was built from: a dataset moved, re-read or
// re-meshed since then gets a new one even where nobody dropped the old.
struct CursorLookup {
    const DataSet* dataset = nullptr;
    int32_t numTriangles = -1;
    int32_t numPoints = -1;
    const MapPoint* firstPoint = nullptr;
    std::unique_ptr<MContour::PointLocator> locator;
};

CursorLookup& Lookup() {
    static CursorLookup lookup;
    return lookup;
}

const MapPoint* FirstPoint(const DataSet& dataset) {
    // Element 0 may only be addressed when the array has one; an array without elements is
    // represented by null, which compares like any other address.
    return dataset.Map.Points.UpperBound() >= 0 ? &dataset.Map.Points.at(0) : nullptr;
}

const MContour::PointLocator& LocatorOf(const DataSet& dataset) {
    CursorLookup& lookup = Lookup();
    // The slot's address alone is not enough, since new contents can be moved into the same slot;
    // the counts and the address of the point storage catch that.
    if (!lookup.locator || lookup.dataset != &dataset || lookup.numTriangles != dataset.Map.NumTriangles ||
        lookup.numPoints != dataset.Map.NumPoints || lookup.firstPoint != FirstPoint(dataset)) {
        // The old index goes first: if building the new one throws, the record holds no locator
        // and the next call tries again instead of using a stale one.
        lookup.locator.reset();
        lookup.locator = std::make_unique<MContour::PointLocator>(dataset);
        lookup.dataset = &dataset;
        lookup.numTriangles = dataset.Map.NumTriangles;
        lookup.numPoints = dataset.Map.NumPoints;
        lookup.firstPoint = FirstPoint(dataset);
    }
    return *lookup.locator;
}

}  // namespace

void ForgetCursorLookup() {
    Lookup() = CursorLookup{};
}

void TrackCursor(CursorLine& linX, CursorLine& linY, const platform::DrawingSurface& picture, float x,
                 float y) {
    try {
        if (CurrentDataset == 0 || !DataSets(CurrentDataset).Loaded) {
            return;
        }
        const int plotType = Settings.PlotSettings.CurrentPlotType;
        if (plotType == SlicePlotType) {
            ShowCursorValues(0, 0, 0, true);
            PositionCursorLines(linX, linY, 0, 0, 0, 0, true);
            return;
        }
        float xOffset = 0;
        float yOffset = 0;
        int channel = plotType;
        if (plotType == 11 || plotType == 12) {
            // The picture keeps the coordinates of quadrant 4 (bottom-right), drawn last.
            const double middleX = picture.ScaleLeft() + picture.ScaleWidth() / 2;
            const double middleY = picture.ScaleTop() + picture.ScaleHeight() / 2;
            // Larger y counts as the top half. For plot type 12 with the cursor at bottom left,
            // quadrant is 2 + 0 = 2, so the channel is channels[1][2] = 3; at top right it is 0 +
            // 1 = 1, giving channel 6.
            const bool left = x < middleX;
            const bool top = y >= middleY;
            static constexpr int channels[2][4] = {{1, 2, 3, 4}, {5, 6, 3, 7}};
            const int quadrant = (top ? 0 : 2) + (left ? 0 : 1);
            channel = channels[plotType - 11][quadrant];
            xOffset = left ? QuadrantOffsetX : 0;
            yOffset = top ? -QuadrantOffsetY : 0;
        }
        const float rrh = x + xOffset;
        const float frh = y + yOffset;
        const bool inside = RRHMin < rrh && rrh <= RRHMax && FRHMin < frh && frh <= FRHMax;
        PositionCursorLines(linX, linY, x, y, xOffset, yOffset, !inside);
        // The picture has Rrh along x and Frh along y, so the arguments change order here. The
        // cross-hair takes the unshifted position, the read-out the shifted one.
        ShowCursorValues(frh, rrh, channel, !inside);
    } catch (const std::exception&) {
    }
}

void PositionCursorLines(CursorLine& linX, CursorLine& linY, float x, float y, float xOffset, float yOffset,
                         bool hide) {
    try {
        if (hide) {
            linX.visible = false;
            linY.visible = false;
            return;
        }
        const int32_t colour = Settings.PlotSettings.PlotForeColour;
        // The offsets are taken off the limits again, to get back from plot to picture
        // coordinates. With Frh limits 0 and 50 and a yOffset of -60, the vertical line runs from
        // 60 to 110.
        linX = {x, FRHMin - yOffset, x, FRHMax - yOffset, colour, true};
        linY = {RRHMin - xOffset, y, RRHMax - xOffset, y, colour, true};
    } catch (const std::exception&) {
    }
}

void ShowCursorValues(float frh, float rrh, int channel, bool hide) {
    try {
        std::string frhText;
        std::string rrhText;
        std::string valueText;
        if (!hide) {
            frhText = "Frh = " + platform::PatternText(frh, DispUnit.Format) + " " + DispUnit.Name + "   ";
            rrhText = "Rrh = " + platform::PatternText(rrh, DispUnit.Format) + " " + DispUnit.Name + "   ";
            const DataSet& dataset = DataSets(CurrentDataset);
            float value = 0;
            // Testing the channel first means that the map view does not build an index. The ride
            // heights are divided by the display factor because the locator works on the map's own
            // units.
            if (channel != MapViewPlotType &&
                LocatorOf(dataset).GetValueAtPoint(frh / DispUnit.Factor, rrh / DispUnit.Factor, channel,
                                                   value)) {
                const ChannelInfo& shown = Channels(channel);
                valueText = shown.Name + " = " + platform::PatternText(value * shown.Factor, shown.Format) +
                            " " + shown.Units + "   ";
            }
        }
        // No panel is touched until all three texts are ready, so an exception while looking up or
        // formatting leaves the earlier texts standing.
        MainWindowLink& window = MainWindow();
        window.SetStatusText("xvalue", frhText);
        window.SetStatusText("yvalue", rrhText);
        window.SetStatusText("zvalue", valueText);
    } catch (const std::exception&) {
    }
}

}  // namespace OUTPUT

// The ".rht" reader on any bytes, then everything a read slice goes through: its values over a small
// mesh, the plot ranges, the path and the slice plot on a recording surface.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/GLOBALS.h"
#include "platform/DrawingSurface.h"
#include "platform/UserInterface.h"
#include "workbench/RIDES.h"

namespace {

// A 60 x 30 mm rectangle (RRH across, FRH up) in two triangles, with made-up values in every channel.
void SmallDataSet() {
    ResetGlobals();
    DataSet& data = DataSets(1);
    data.Loaded = true;
    data.Title = "Fuzz";
    const MapPoint points[] = {{2, 2}, {2, 58}, {28, 58}, {28, 2}};
    data.Map.NumPoints = 4;
    data.Map.NumTriangles = 2;
    data.Map.Points.ReDim(0, 4);
    for (int i = 1; i <= 4; ++i) {
        data.Map.Points(i) = points[i - 1];
    }
    data.Map.Triangles.ReDim(0, 2, 0, 3);
    const int triangles[2][3] = {{1, 2, 3}, {1, 3, 4}};
    for (int t = 1; t <= 2; ++t) {
        for (int k = 1; k <= 3; ++k) {
            data.Map.Triangles(t, k) = triangles[t - 1][k - 1];
        }
    }
    data.Values.ReDim(0, 9, 0, 4);
    for (int i = 1; i <= 4; ++i) {
        for (int c = 1; c <= NumChannels; ++c) {
            data.Values(c, i) = static_cast<float>(c * 10 + i);
        }
    }
    for (int c = 1; c <= NumChannels; ++c) {
        Channels(c).Factor = 1;
        Channels(c).Format = "0.00";
        Channels(c).Colour = c;
    }
    DispUnit.Factor = 1;
    SpeedUnit.Factor = 1;
    SpeedUnit.Format = "0";
    ForceUnit.Name = "kg";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::RecordingUserInterface ui;
    static const bool ready = [] {
        platform::InstallUserInterface(&ui);
        SmallDataSet();
        return true;
    }();
    (void)ready;
    ui.messages.clear();
    RIDES::ResetSlice();

    const std::string contents(reinterpret_cast<const char*>(data), size);
    if (RIDES::ReadRideHeightContents(contents, "fuzz.rht")) {
        platform::RecordingDrawingSurface surface;
        RIDES::DrawSlicePath(surface, false);
        RIDES::DrawSlicePlot(surface, true);
        float minPercent = 0, maxPercent = 0, maxForce = 0, maxAxis = 0;
        RIDES::GetSlicePlotRanges(minPercent, maxPercent, maxForce, maxAxis);
    }
    RIDES::ResetSlice();
    return 0;
}

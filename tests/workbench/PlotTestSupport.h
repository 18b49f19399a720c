#pragma once

// Small hand-built datasets and the channel table the plot tests draw from.

#include <string>
#include <vector>

#include "engine/GLOBALS.h"
#include "platform/DrawingSurface.h"
#include "workbench/OUTPUT.h"

using Op = platform::RecordingDrawingSurface::Operation;
using Kind = platform::RecordingDrawingSurface::Kind;

constexpr int32_t PlotFore = 0x000000;
constexpr int32_t PlotBack = 0xFFFFFF;

// The shared state at program start under the reference conditions the channel table is worked out from: a
// reference speed of 67 over an area of 1 in air of density 1.225, lengths in mm, speeds in mph and forces
// in `forceUnit`.
inline void ReferenceConditions(const char* forceUnit) {
    ResetGlobals();
    Settings.Normalisation.Vnorm = 67;
    Settings.Normalisation.RefArea = 1;
    Settings.Atmosphere.AirDensity = 1.225f;
    DispUnit.Name = "mm";
    ForceUnit.Name = forceUnit;
    SpeedUnit.Name = "mph";
}

// The settings a first run of the program starts with (forces in kg, temperatures in C, factor 0.1, ten
// automatic contour levels) and the channel table built from them.
inline void ProgramDefaults() {
    ReferenceConditions("kg");
    TemperatureUnit.Name = "C";
    Settings.DefaultTriangulationFactor = 0.1f;
    NumAutoLines = 10;
    OUTPUT::InitialiseChannels();
}

// Display units in mm, tick spacing 5, seven channels with their own colours, names and formats.
inline void PlotState() {
    ResetGlobals();
    DispUnit.Factor = 1;
    DispUnit.Format = "0.0";
    TickSpacing = 5;
    for (int n = 1; n <= NumChannels; ++n) {
        ChannelInfo& channel = Channels(n);
        channel.Name = "Channel " + std::to_string(n);
        channel.Factor = 1;
        channel.Format = "0.00";
        channel.Colour = 0x100 * n + n;
    }
    PlotSettingsInfo& plot = Settings.PlotSettings;
    plot = PlotSettingsInfo{};
    plot.AutoScale = true;
    plot.GridStatus = true;
    plot.ContourValueStatus = true;
    plot.ContourValueFontSize = 7;
    plot.PlotForeColour = PlotFore;
    plot.PlotBackColour = PlotBack;
}

// A mesh of the given points (FRH, RRH in mm) and triangles (point numbers), with its edge table, a value
// per point and channel, and contour tables of the given size holding no segment yet.
inline void BuildDataSet(DataSet& data, const std::vector<MapPoint>& points,
                         const std::vector<std::array<int, 3>>& triangles, int levels = 3) {
    const int numPoints = static_cast<int>(points.size());
    const int numTriangles = static_cast<int>(triangles.size());
    data = DataSet{};
    data.Loaded = true;
    data.Title = "Sample";
    data.Source.Description = "Wind tunnel run 12\r\nsecond line";
    MapInfo& map = data.Map;
    map.NumPoints = numPoints;
    map.NumTriangles = numTriangles;
    map.Points.ReDim(0, numPoints);
    for (int i = 1; i <= numPoints; ++i) {
        map.Points(i) = points[static_cast<size_t>(i - 1)];
    }
    map.Triangles.ReDim(0, numTriangles, 0, 3);
    map.EdgeLinks.ReDim(0, numTriangles, 0, 3);
    map.Edges.ReDim(1, 3 * std::max(numTriangles, 1));
    int edges = 0;
    for (int t = 1; t <= numTriangles; ++t) {
        const auto& vertices = triangles[static_cast<size_t>(t - 1)];
        for (int k = 1; k <= 3; ++k) {
            map.Triangles(t, k) = vertices[static_cast<size_t>(k - 1)];
            ++edges;
            map.Edges(edges) =
                MapEdge{vertices[static_cast<size_t>(k - 1)], vertices[static_cast<size_t>(k % 3)]};
            map.EdgeLinks(t, k).Edge = edges;
        }
    }
    data.Values.ReDim(0, 9, 0, numPoints);
    for (int i = 1; i <= numPoints; ++i) {
        for (int n = 1; n <= NumChannels; ++n) {
            data.Values(n, i) = static_cast<float>(n) + static_cast<float>(i) / 10;
        }
    }
    data.Contours.Isolines.ReDim({numTriangles, levels, 3, NumChannels});
    map.PerimeterValues.ReDim({NumChannels, 4, levels, 2});
    for (int n = 1; n <= NumChannels; ++n) {
        data.Contours.ContourValue(n).Min = 1;
        data.Contours.ContourValue(n).Step = 0.5F;
    }
}

// A 60 x 30 mm rectangle (RRH across, FRH up) in two triangles.
inline void RectangleDataSet(DataSet& data) {
    BuildDataSet(data, {{2, 2}, {2, 58}, {28, 58}, {28, 2}}, {{1, 2, 3}, {1, 3, 4}});
}

inline std::vector<std::string> Texts(const platform::RecordingDrawingSurface& surface) {
    std::vector<std::string> texts;
    for (const auto& op : surface.OperationsOf(Kind::PrintText)) {
        texts.push_back(op.text);
    }
    return texts;
}

// UpdatePlot of a multi plot on the plot picture's QImage surface, for a 10,000- and a 100,000-point dataset
// on a regular grid with contour segments in every triangle that a level crosses.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/GLOBALS.h"
#include "engine/MainWindowLink.h"
#include "platform/qt/ImageSurface.h"
#include "workbench/OUTPUT.h"

namespace {

// Times redrawing a plot from a dataset whose mesh, contour segments and perimeter values are
// built directly, without the engine's processing. PlotState resets the globals and sets units,
// channels and plot options, then BuildGridDataSet fills slot 1. MultiPlot installs a window that
// holds an in-memory picture and calls UpdatePlot repeatedly. The Qt application made in main must
// exist before any of this draws text.
constexpr int Levels = 10;

float ValueAt(int channel, float frh, float rrh) {
    // The sine-cosine product keeps each value within 1 of its channel number, and the levels set
    // below rely on that range.
    return static_cast<float>(channel) +
           std::sin(frh / 9.0F + static_cast<float>(channel)) * std::cos(rrh / 13.0F);
}

// The crossing of level `v` on the edge (a, b), when the level lies between the two values.
bool Crossing(const MapPoint& a, const MapPoint& b, float va, float vb, float v, float& frh, float& rrh) {
    // A level crosses when one end is below it and the other is at or above it. Round a triangle
    // that happens on no edge or on two, even when the level meets a vertex: values 2, 2.2 and 2.4
    // with level 2.2 cross on the first and third edges only.
    if ((va < v) == (vb < v) || va == vb) {
        return false;
    }
    // With va 1, vb 3 and v 2.5, t is 0.75, three quarters of the way from a to b.
    const float t = (v - va) / (vb - va);
    frh = a.X + t * (b.X - a.X);
    rrh = a.Y + t * (b.Y - a.Y);
    return true;
}

// side x side points 1 mm apart from (10, 10), two triangles a cell, with their contour segments.
void BuildGridDataSet(DataSet& data, int side) {
    data = DataSet{};
    data.Loaded = true;
    data.Title = "Bench";
    MapInfo& map = data.Map;
    const int points = side * side;
    const int cells = (side - 1) * (side - 1);
    map.NumPoints = points;
    map.NumTriangles = 2 * cells;
    map.Points.ReDim(0, points);
    data.Values.ReDim(0, 9, 0, points);
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            // Numbers start at 1 and run along RRH first: with side 100, i 2 and j 5 give point
            // 206.
            const int n = i * side + j + 1;
            // The steps are 0.3 mm in FRH and 0.4 mm in RRH, so side 100 spans 10 to 39.7 by 10 to
            // 49.6 mm.
            map.Points(n) = MapPoint{10 + 0.3F * static_cast<float>(i), 10 + 0.4F * static_cast<float>(j)};
            for (int c = 1; c <= NumChannels; ++c) {
                data.Values(c, n) = ValueAt(c, map.Points(n).X, map.Points(n).Y);
            }
        }
    }
    map.Triangles.ReDim(0, map.NumTriangles, 0, 3);
    map.EdgeLinks.ReDim(0, map.NumTriangles, 0, 3);
    // Each triangle gets three entries of its own, so an edge shared by two triangles is stored
    // twice.
    map.Edges.ReDim(1, 3 * map.NumTriangles);
    auto& isolines = data.Contours.Isolines;
    isolines.ReDim({map.NumTriangles, Levels, 3, NumChannels});
    map.PerimeterValues.ReDim({NumChannels, 4 * side, Levels, 2});
    int t = 0;
    for (int i = 0; i + 1 < side; ++i) {
        for (int j = 0; j + 1 < side; ++j) {
            // With side 100 the first cell has a 1, b 2, c 102 and d 101, split along the diagonal
            // from a to c.
            const int a = i * side + j + 1, b = a + 1, c = a + side + 1, d = a + side;
            for (const auto& tri : {std::array<int, 3>{a, b, c}, std::array<int, 3>{a, c, d}}) {
                ++t;
                for (int k = 1; k <= 3; ++k) {
                    map.Triangles(t, k) = tri[static_cast<size_t>(k - 1)];
                    const int e = 3 * (t - 1) + k;
                    map.Edges(e) = MapEdge{tri[static_cast<size_t>(k - 1)], tri[static_cast<size_t>(k % 3)]};
                    map.EdgeLinks(t, k).Edge = e;
                }
                for (int ch = 1; ch <= NumChannels; ++ch) {
                    for (int level = 1; level <= Levels; ++level) {
                        // Channel 3 gets levels 2.2 to 4.0. Min and Step below must describe these
                        // same levels.
                        const float v = static_cast<float>(ch) - 1 + 0.2F * static_cast<float>(level);
                        float f[2] = {}, r[2] = {};
                        int found = 0;
                        for (int k = 0; k < 3 && found < 2; ++k) {
                            const int p = tri[static_cast<size_t>(k)],
                                      q = tri[static_cast<size_t>((k + 1) % 3)];
                            // Crossing writes its output only when it succeeds, so a miss leaves
                            // the slot for the next edge. The loop stops at two, which keeps the
                            // index within the arrays.
                            found += Crossing(map.Points(p), map.Points(q), data.Values(ch, p),
                                              data.Values(ch, q), v, f[found], r[found])
                                         ? 1
                                         : 0;
                        }
                        if (found == 2) {
                            // Each end is stored with the rear ride height before the front one.
                            isolines.Set(t, level, 1, ch, IsoSegment{r[0], f[0], r[1], f[1]});
                        }
                    }
                }
            }
        }
    }
    for (int ch = 1; ch <= NumChannels; ++ch) {
        data.Contours.ContourValue(ch).Min = static_cast<float>(ch) - 0.8F;
        data.Contours.ContourValue(ch).Step = 0.2F;
        // Levels 1, 4, 7 and 10 get a perimeter value at fixed coordinates, not at crossings of
        // the grid. The level also serves as the position index, so 4 * side must be at least 10.
        for (int level = 1; level <= Levels; level += 3) {
            map.PerimeterValues.Set(ch, level, level, 1, Variant(10.0 + level));
            map.PerimeterValues.Set(ch, level, level, 2, Variant(10.0));
        }
    }
}

void PlotState() {
    ResetGlobals();
    DispUnit.Factor = 1;
    DispUnit.Format = "0.0";
    TickSpacing = 5;
    for (int n = 1; n <= NumChannels; ++n) {
        Channels(n).Name = "Channel " + std::to_string(n);
        Channels(n).Factor = 1;
        Channels(n).Format = "0.00";
        Channels(n).Colour = 0x203040 * n;
    }
    PlotSettingsInfo& plot = Settings.PlotSettings;
    plot.AutoScale = true;
    plot.GridStatus = true;
    plot.ContourValueStatus = true;
    plot.ContourValueFontSize = 7;
    plot.PlotForeColour = 0;
    plot.PlotBackColour = 0xFFFFFF;
}

void MultiPlot(benchmark::State& state) {
    PlotState();
    BuildGridDataSet(DataSets(1), static_cast<int>(state.range(0)));
    platform::ImageSurface picture(1200, 800);
    RecordingMainWindow window;
    window.picture = &picture;
    InstallMainWindow(&window);
    for (auto _ : state) {
        OUTPUT::UpdatePlot(11, false);
        benchmark::DoNotOptimize(picture.Image().constBits());
    }
    // The window and picture are locals, so the link is cleared before they are destroyed.
    InstallMainWindow(nullptr);
    state.counters["points"] = static_cast<double>(DataSets(1).Map.NumPoints);
}
// The arguments are grid sides: 100 gives 10,000 points and 19,602 triangles, 317 gives 100,489
// points and 199,712 triangles.
BENCHMARK(MultiPlot)->Arg(100)->Arg(317)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    // Text needs fonts, and fonts need a GUI application; no screen is needed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt reads the platform variable here, so it is set first; the 0 above keeps a value already
    // in the environment. Qt also takes its own options out of argv, before the benchmark library
    // parses the rest and refuses what it does not know.
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

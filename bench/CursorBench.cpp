// TrackCursor over a 100,000-point dataset in multi plot 11: 10,000 mouse moves sweeping all four quadrants,
// each one looking the value up through the triangle index and writing the three panels. The goal is under
// 50 ms for the 10,000 moves on one core, with the index built once; the second run builds it afresh each
// time, as the first move after every redraw does.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/GLOBALS.h"
#include "engine/MainWindowLink.h"
#include "platform/DrawingSurface.h"
#include "workbench/CursorReadout.h"
#include "workbench/OUTPUT.h"

namespace {

constexpr int Side = 317;  // 100,489 points
constexpr int Moves = 10000;

// Keeps the latest text of each panel, as the status bar does.
class PanelWindow : public MainWindowLink {
  public:
    void SetStatusText(const std::string& key, const std::string& text) override {
        (key == "xvalue" ? x : key == "yvalue" ? y : z) = text;
    }
    void ResetMenus() override {}
    platform::DrawingSurface* PlotPicture() override { return nullptr; }
    std::string ExtendText(int) override { return ""; }
    std::string x, y, z;
};

// Side x side points 0.2 mm apart from (5, 5), two triangles a cell.
void BuildGridDataSet(DataSet& data) {
    data = DataSet{};
    data.Loaded = true;
    MapInfo& map = data.Map;
    const int points = Side * Side;
    map.NumPoints = points;
    map.NumTriangles = 2 * (Side - 1) * (Side - 1);
    map.Points.ReDim(0, points);
    data.Values.ReDim(0, 9, 0, points);
    for (int i = 0; i < Side; ++i) {
        for (int j = 0; j < Side; ++j) {
            const int n = i * Side + j + 1;
            map.Points(n) = MapPoint{5 + 0.08F * static_cast<float>(i), 5 + 0.16F * static_cast<float>(j)};
            for (int c = 1; c <= NumChannels; ++c) {
                data.Values(c, n) =
                    static_cast<float>(c) + std::sin(map.Points(n).X / 7) * std::cos(map.Points(n).Y / 11);
            }
        }
    }
    map.Triangles.ReDim(0, map.NumTriangles, 0, 3);
    int t = 0;
    for (int i = 0; i + 1 < Side; ++i) {
        for (int j = 0; j + 1 < Side; ++j) {
            const int a = i * Side + j + 1;
            const int b = a + 1;
            const int c = a + Side;
            const int d = c + 1;
            ++t;
            map.Triangles(t, 1) = a;
            map.Triangles(t, 2) = b;
            map.Triangles(t, 3) = d;
            ++t;
            map.Triangles(t, 1) = a;
            map.Triangles(t, 2) = d;
            map.Triangles(t, 3) = c;
        }
    }
}

struct Scene {
    Scene() {
        ResetGlobals();
        DispUnit.Name = "mm";
        DispUnit.Format = "0.0";
        DispUnit.Factor = 1;
        for (int n = 1; n <= NumChannels; ++n) {
            Channels(n).Name = "Channel " + std::to_string(n);
            Channels(n).Units = "kg";
            Channels(n).Factor = 1;
            Channels(n).Format = "0.00";
        }
        BuildGridDataSet(DataSets(1));
        CurrentDataset = 1;
        Settings.PlotSettings.CurrentPlotType = 11;
        FRHMin = 0;
        FRHMax = 35;
        RRHMin = 0;
        RRHMax = 60;
        // Quadrant 4's coordinates, the left half 80 wide and the top half 45 high.
        OUTPUT::QuadrantOffsetX = 80;
        OUTPUT::QuadrantOffsetY = 45;
        picture.SetScale(-80, 80, 160, -90);
        InstallMainWindow(&window);
    }
    ~Scene() { InstallMainWindow(nullptr); }

    // A zig-zag sweep over the whole picture.
    void Sweep() {
        for (int move = 0; move < Moves; ++move) {
            const float x = -79.5F + 159.0F * static_cast<float>(move % 100) / 100.0F;
            const float y = -9.5F + 89.0F * static_cast<float>(move / 100) / 100.0F;
            OUTPUT::TrackCursor(linX, linY, picture, x, y);
        }
        benchmark::DoNotOptimize(window.z);
    }

    platform::RecordingDrawingSurface picture;
    PanelWindow window;
    OUTPUT::CursorLine linX, linY;
};

void BM_TrackCursor10000Moves(benchmark::State& state) {
    Scene scene;
    OUTPUT::ForgetCursorLookup();
    scene.Sweep();  // the index is built on the first move
    for (auto _ : state) {
        scene.Sweep();
    }
    state.SetItemsProcessed(state.iterations() * Moves);
}
BENCHMARK(BM_TrackCursor10000Moves)->Unit(benchmark::kMillisecond);

void BM_TrackCursor10000MovesWithIndexBuild(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        OUTPUT::ForgetCursorLookup();
        scene.Sweep();
    }
    state.SetItemsProcessed(state.iterations() * Moves);
}
BENCHMARK(BM_TrackCursor10000MovesWithIndexBuild)->Unit(benchmark::kMillisecond);

}  // namespace

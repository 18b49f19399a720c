// The extension of a 10,000-point dataset onto a 1 mm grid over FRH 0..100 x RRH 0..150 mm (15,251 nodes).

#include <benchmark/benchmark.h>

#include <random>

#include "engine/Data.h"
#include "engine/EXTEND.h"
#include "engine/GLOBALS.h"
#include "engine/MainWindowLink.h"
#include "platform/UserInterface.h"

namespace {

// Scattered points inside the grid, so that nodes near its border are extrapolated; triangulated and
// contoured once.
DataSet& MeasuredDataSet() {
    static DataSet* dataSet = [] {
        ResetGlobals();
        DispUnit.Factor = 1;
        for (int c = 1; c <= NumChannels; ++c) {
            Channels(c).Factor = 1;
            Channels(c).Format = "0.00";
            Channels(c).Resolution = 0.01f;
        }
        DataSet& measured = DataSets(1);
        constexpr int count = 10000;
        std::mt19937 random(2026);
        std::uniform_real_distribution<float> frh(5, 95);
        std::uniform_real_distribution<float> rrh(5, 145);
        measured.Source.NumPoints = count;
        measured.Source.TriangulationFactor = 0.1f;
        measured.Values.ReDim(0, LastValueRow, 0, count);
        for (int p = 1; p <= count; ++p) {
            const float f = frh(random);
            const float r = rrh(random);
            measured.Values(FrontRideHeightRow, p) = f;
            measured.Values(RearRideHeightRow, p) = r;
            for (int c = 1; c <= NumChannels; ++c) {
                measured.Values(c, p) = 1 + 0.02f * f * static_cast<float>(c) + 0.0001f * r * r;
            }
        }
        Data::TriangulateDataSet(measured);
        Data::ContourDataSet(measured);
        return &measured;
    }();
    return *dataSet;
}

class Boxes : public RecordingMainWindow {
  public:
    Boxes() {
        extendTexts[0] = "100";
        extendTexts[1] = "150";
        extendTexts[2] = "1";
        InstallMainWindow(this);
    }
    ~Boxes() override { InstallMainWindow(nullptr); }
};

void BM_Extend_map(benchmark::State& state) {
    DataSet& dataSet = MeasuredDataSet();
    Boxes boxes;
    for (auto _ : state) {
        if (!EXTEND::Extend_map()) {
            state.SkipWithError("not extended");
        }
        benchmark::DoNotOptimize(dataSet.ExtValues);
    }
    state.counters["nodes"] = EXTEND::ExtendNodeCount;
    state.counters["mesh triangles"] = dataSet.Map.NumTriangles;
}
BENCHMARK(BM_Extend_map)->Unit(benchmark::kMillisecond);

// Every node scanning the mesh from its first triangle: the reference the fast extension is checked against.
void BM_LiteralExtend_map(benchmark::State& state) {
    DataSet& dataSet = MeasuredDataSet();
    Boxes boxes;
    for (auto _ : state) {
        if (!EXTEND::LiteralExtend_map()) {
            state.SkipWithError("not extended");
        }
        benchmark::DoNotOptimize(dataSet.ExtValues);
    }
}
BENCHMARK(BM_LiteralExtend_map)->Unit(benchmark::kMillisecond)->Iterations(1);

// The copies of the measured contours and perimeter crossings the export keeps.
void BM_TransferOldData(benchmark::State& state) {
    DataSet& dataSet = MeasuredDataSet();
    Boxes boxes;
    for (auto _ : state) {
        EXTEND::TransferOldData();
        benchmark::DoNotOptimize(dataSet.Contours.OldIsolines);
    }
    state.counters["segments"] = static_cast<double>(dataSet.Contours.OldIsolines.StoredCount());
}
BENCHMARK(BM_TransferOldData)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

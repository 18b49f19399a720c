// The slice plot's values: CalcSliceValues for a 10,000-point slice over a processed 100,000-point dataset,
// seven channels at every point and the derived channels after them. The goal is under 50 ms on one core:
// the points are found through the mesh's triangle index, not by a scan of every triangle.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "bench/RandomDataSet.h"
#include "engine/Data.h"
#include "engine/GLOBALS.h"
#include "workbench/RIDES.h"

namespace {

constexpr int DataSetPoints = 100000;
constexpr int SlicePoints = 10000;

// A smooth map without noise, processed.
void ProcessedDataSet(DataSet& dataSet) {
    dataSet = RandomDataSet(DataSetPoints, 0);
    Data::ProcessDataSet(true, dataSet);
}

// A lap's slice: speed up and down, ride heights wandering over the map and a little beyond it.
void Slice() {
    std::mt19937 generator(2);
    std::uniform_real_distribution<float> noise(-1, 1);
    RIDES::SliceData.ReDim(0, 10, 0, SlicePoints);
    for (int p = 1; p <= SlicePoints; ++p) {
        const float t = static_cast<float>(p) / SlicePoints;
        RIDES::SliceData(RIDES::SliceAxisRow, p) = 20 + 60 * t * (1 - t) * 4;
        RIDES::SliceData(RIDES::SliceFrontRideHeightRow, p) = 8 + 64 * t + 3 * noise(generator);
        RIDES::SliceData(RIDES::SliceRearRideHeightRow, p) = 18 + 124 * (1 - t) + 3 * noise(generator);
    }
    RIDES::SliceCount = SlicePoints;
    RIDES::SliceHasSpeed = true;
    RIDES::SliceLoaded = true;
}

void CalcSliceValues(benchmark::State& state) {
    ResetGlobals();
    for (int c = 1; c <= NumChannels; ++c) {
        Channels(c).Factor = 1;
        Channels(c).Format = "0.000";
        Channels(c).Resolution = 0.001f;
    }
    ProcessedDataSet(DataSets(1));
    CurrentDataset = 1;
    Slice();
    for (auto _ : state) {
        RIDES::CalcSliceValues();
        benchmark::DoNotOptimize(RIDES::SliceData(1, SlicePoints / 2));
    }
    int inside = 0;
    for (int p = 1; p <= SlicePoints; ++p) {
        inside += RIDES::SliceData(Drag, p) != 0 ? 1 : 0;
    }
    state.counters["inside"] = inside;
    RIDES::ResetSlice();
}
BENCHMARK(CalcSliceValues)->Unit(benchmark::kMillisecond);

}  // namespace

// The slice plot's values: CalcSliceValues for a 10,000-point slice over a processed 100,000-point dataset,
// seven channels at every point and the derived channels after them. The goal is under 50 ms on one core:
// the points are found through the mesh's triangle index, not by a scan of every triangle.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "engine/Data.h"
#include "engine/GLOBALS.h"
#include "workbench/RIDES.h"

namespace {

constexpr int DataSetPoints = 100000;
constexpr int SlicePoints = 10000;

// A smooth map over 10..70 mm FRH by 20..140 mm RRH, measured at random points.
void ProcessedDataSet(DataSet& dataSet) {
    std::mt19937 generator(1);
    std::uniform_real_distribution<double> unit(0, 1);
    SourceDataInfo& source = dataSet.Source;
    source.NumPoints = DataSetPoints;
    source.RawData.ReDim(0, 9, 0, DataSetPoints);
    source.DispConversion = 1;
    source.ForceConversion = 1;
    source.TriangulationFactor = 0.1f;
    for (int p = 1; p <= DataSetPoints; ++p) {
        const double frh = 10 + 60 * unit(generator);
        const double rrh = 20 + 120 * unit(generator);
        source.RawData(8, p) = float(frh);
        source.RawData(9, p) = float(rrh);
        source.RawData(1, p) = float(2 + frh / 40 + rrh / 100 - (frh - 40) * (rrh - 80) / 6000);
        source.RawData(2, p) = float(1 + rrh / 400);
        source.RawData(3, p) = float(40 + frh / 5);
    }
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

// The difference of two processed 10,000-point datasets (every point of each located in the other's mesh,
// then the difference processed and contoured), and the point queries behind it: the indexed locator
// against the full scan it must agree with.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "engine/Data.h"
#include "engine/GLOBALS.h"
#include "engine/MContour.h"

namespace {

constexpr int PointsPerDataSet = 10000;

// A smooth map over 10..70 mm FRH by 20..140 mm RRH, measured at random points; `shift` moves the points
// so that the two datasets overlap only in part, as two rig runs do.
DataSet ProcessedDataSet(uint32_t seed, double shift) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    DataSet dataSet;
    SourceDataInfo& source = dataSet.Source;
    source.NumPoints = PointsPerDataSet;
    source.RawData.ReDim(0, 9, 0, PointsPerDataSet);
    source.DispConversion = 1;
    source.ForceConversion = 1;
    source.TriangulationFactor = 0.1f;
    for (int p = 1; p <= PointsPerDataSet; ++p) {
        const double frh = 10 + shift + 60 * unit(generator);
        const double rrh = 20 + 120 * unit(generator);
        source.RawData(8, p) = float(frh);
        source.RawData(9, p) = float(rrh);
        source.RawData(1, p) = float(2 + frh / 40 + rrh / 100 - (frh - 40) * (rrh - 80) / 6000);
        source.RawData(2, p) = float(1 + rrh / 400 + 0.01 * unit(generator));
        source.RawData(3, p) = float(40 + frh / 5);
    }
    Data::ProcessDataSet(true, dataSet);
    return dataSet;
}

void Setup() {
    ResetGlobals();
    for (int c = 1; c <= NumChannels; ++c) {
        Channels(c).Factor = 1;
        Channels(c).Format = "0.000";
        Channels(c).Resolution = 0.001f;
    }
}

void DifferenceOfTwoDataSets(benchmark::State& state) {
    Setup();
    const DataSet a = ProcessedDataSet(1, 0);
    const DataSet b = ProcessedDataSet(2, 5);
    int32_t points = 0;
    for (auto _ : state) {
        DataSet d;
        if (!Data::CreateDifferenceDataSet(a, b, d)) {
            state.SkipWithError("the difference was not built");
            break;
        }
        points = d.Source.NumPoints;
        benchmark::DoNotOptimize(d.Map.NumTriangles);
    }
    state.counters["points"] = points;
}
BENCHMARK(DifferenceOfTwoDataSets)->Unit(benchmark::kMillisecond);

// 10,000 queries spread over and around the mesh.
template <bool Indexed>
void ValuesAtPoints(benchmark::State& state) {
    Setup();
    const DataSet a = ProcessedDataSet(1, 0);
    std::mt19937 generator(3);
    std::uniform_real_distribution<float> frh(5, 75);
    std::uniform_real_distribution<float> rrh(15, 145);
    std::vector<std::pair<float, float>> queries(PointsPerDataSet);
    for (auto& query : queries) {
        query = {frh(generator), rrh(generator)};
    }
    int found = 0;
    for (auto _ : state) {
        found = 0;
        const MContour::PointLocator locator(a);
        for (const auto& [x, y] : queries) {
            float value = 0;
            found += (Indexed ? locator.GetValueAtPoint(x, y, Drag, value)
                              : MContour::GetValueAtPoint(a, x, y, Drag, value))
                         ? 1
                         : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
}
BENCHMARK(ValuesAtPoints<true>)->Name("ValuesAtPoints/Indexed")->Unit(benchmark::kMillisecond);
BENCHMARK(ValuesAtPoints<false>)
    ->Name("ValuesAtPoints/FullScan")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

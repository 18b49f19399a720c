// ProcessDataSet over a million random ride-height points (the map of RandomDataSet.h): values,
// triangulation, edge table, contour segments and perimeter crossings, ten levels per channel; the channels'
// contours on one thread (threads:1) and on one per core the process may use (threads:0). A program of its
// own, so that the peak resident size it reports is that of one million-point dataset.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>

#include "bench/RandomDataSet.h"
#include "engine/Data.h"
#include "engine/GLOBALS.h"
#include "engine/MContour.h"

namespace {

constexpr int MillionPoints = 1000000;

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;  // kB on Linux
}

void BM_ProcessMillion(benchmark::State& state) {
    ResetGlobals();
    MContour::SetContourThreads(static_cast<int32_t>(state.range(0)));
    size_t segments = 0;
    int32_t triangles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DataSet dataSet = RandomDataSet(MillionPoints, 0.01);
        state.ResumeTiming();
        Data::ProcessDataSet(true, dataSet);
        segments = dataSet.Contours.Isolines.StoredCount();
        triangles = dataSet.Map.NumTriangles;
        benchmark::DoNotOptimize(dataSet.Loaded);
        state.PauseTiming();
        dataSet = DataSet();  // released outside the timing
        state.ResumeTiming();
    }
    state.counters["triangles"] = triangles;
    state.counters["segments"] = double(segments);
    state.counters["peak_MB"] = PeakResidentMegabytes();
    MContour::SetContourThreads(0);
}

}  // namespace

BENCHMARK(BM_ProcessMillion)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

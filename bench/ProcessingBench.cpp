// ProcessDataSet over random ride-height points: values, triangulation, edge table, contour segments and
// perimeter crossings, ten levels per channel. The channels are a smooth map with measurement noise on top,
// as a rig run gives them. The peak resident size of the process is reported with each size (it only
// grows, so the largest size shows the peak of the whole run).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>

#include "bench/RandomDataSet.h"
#include "engine/Data.h"
#include "engine/GLOBALS.h"

namespace {

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;  // kB on Linux
}

void Process(benchmark::State& state, double noise) {
    ResetGlobals();
    size_t segments = 0;
    int32_t triangles = 0;
    for (auto _ : state) {
        // Made anew each time, so that only one dataset is held, as in the program.
        state.PauseTiming();
        DataSet dataSet = RandomDataSet(static_cast<int>(state.range(0)), noise);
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
}

void BM_ProcessDataSet(benchmark::State& state) {
    Process(state, 0.01);
}
// Noise far above the change across one triangle: contour lines wander through most triangles.
void BM_ProcessDataSetNoisy(benchmark::State& state) {
    Process(state, 0.5);
}

}  // namespace

BENCHMARK(BM_ProcessDataSet)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessDataSetNoisy)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

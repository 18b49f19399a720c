#pragma once

// The loop the processing benchmarks time: ProcessDataSet over the random map of RandomDataSet.h, made
// anew for each run outside the timing, so that only one dataset is held, as in the program. Reports the
// triangles, the stored contour segments and the process's peak resident size (it only grows, so a later
// case shows the peak of the whole run).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstddef>
#include <cstdint>

#include "bench/RandomDataSet.h"
#include "engine/Data.h"
#include "engine/GLOBALS.h"

inline double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;  // kB on Linux
}

inline void ProcessRandomMaps(benchmark::State& state, int points, double noise) {
    size_t segments = 0;
    int32_t triangles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DataSet dataSet = RandomDataSet(points, noise);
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

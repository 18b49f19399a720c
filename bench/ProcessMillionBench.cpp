// ProcessDataSet over a million random ride-height points (the map of RandomDataSet.h): values,
// triangulation, edge table, contour segments and perimeter crossings, ten levels per channel; the channels'
// contours on one thread (threads:1) and on one per core the process may use (threads:0). A program of its
// own, so that the peak resident size it reports is that of one million-point dataset.

#include "bench/ProcessRandomMaps.h"
#include "engine/GLOBALS.h"
#include "engine/MContour.h"

namespace {

constexpr int MillionPoints = 1000000;

void BM_ProcessMillion(benchmark::State& state) {
    ResetGlobals();
    MContour::SetContourThreads(static_cast<int32_t>(state.range(0)));
    ProcessRandomMaps(state, MillionPoints, 0.01);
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

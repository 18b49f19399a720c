// ProcessDataSet over random ride-height points: values, triangulation, edge table, contour segments and
// perimeter crossings, ten levels per channel. The channels are a smooth map with measurement noise on top,
// as a rig run gives them. The peak resident size of the process is reported with each size (it only
// grows, so the largest size shows the peak of the whole run).

#include "bench/ProcessRandomMaps.h"
#include "engine/GLOBALS.h"

namespace {

void Process(benchmark::State& state, double noise) {
    ResetGlobals();
    ProcessRandomMaps(state, static_cast<int>(state.range(0)), noise);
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

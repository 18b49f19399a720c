// ProcessDataSet over random ride-height points: values, triangulation, edge table, contour segments and
// perimeter crossings, ten levels per channel. The channels are a smooth map with measurement noise on top,
// as a rig run gives them. The peak resident size of the process is reported with each size (it only
// grows, so the largest size shows the peak of the whole run).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <random>

#include "engine/Data.h"
#include "engine/GLOBALS.h"

namespace {

DataSet RandomDataSet(int count, double noise) {
    std::mt19937 generator(20261219);
    std::uniform_real_distribution<double> unit(0, 1);
    DataSet dataSet;
    SourceDataInfo& source = dataSet.Source;
    source.NumPoints = count;
    source.RawData.ReDim(0, 9, 0, count);
    source.DispConversion = 1;
    source.ForceConversion = 1;
    source.TriangulationFactor = 0.1f;
    for (int p = 1; p <= count; ++p) {
        const double frh = 10 + 60 * unit(generator);
        const double rrh = 20 + 120 * unit(generator);
        const double total = 2 + frh / 40 + rrh / 100 - (frh - 40) * (rrh - 80) / 6000;
        source.RawData(8, p) = float(frh);
        source.RawData(9, p) = float(rrh);
        source.RawData(1, p) = float(total + noise * (unit(generator) - 0.5));
        source.RawData(2, p) = float(1 + rrh / 400 + noise * 0.2 * (unit(generator) - 0.5));
        source.RawData(3, p) = float(40 + frh / 5 + noise * 10 * (unit(generator) - 0.5));
    }
    // Ten levels across each channel's range.
    const float mins[NumChannels + 1] = {0, 2.2f, 1.05f, 42, 1.8f, 1, 1.2f, 0.8f};
    const float steps[NumChannels + 1] = {0, 0.3f, 0.03f, 1.2f, 0.25f, 0.15f, 0.2f, 0.12f};
    for (int c = 1; c <= NumChannels; ++c) {
        ChannelInfo& levels = dataSet.Contours.ContourValue(c);
        levels.Min = mins[c];
        levels.Step = steps[c];
        levels.Max = mins[c] + 10 * steps[c];
    }
    return dataSet;
}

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

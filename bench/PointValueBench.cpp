// Values at 10,000 points of a processed 1,000-point dataset, as the cursor readout and the slices ask for
// them: through the triangle index (built once, inside the timing), and the triangle test alone over the
// rows the index offers, by the literal angle test and by the test the queries use. Goal: the 10,000
// indexed queries in 2 ms on one core.

#include <benchmark/benchmark.h>

#include <random>
#include <span>
#include <utility>
#include <vector>

#include "bench/RandomDataSet.h"
#include "engine/Data.h"
#include "engine/EXTEND.h"
#include "engine/GLOBALS.h"
#include "engine/MContour.h"
#include "engine/TriangleGrid.h"

namespace {

constexpr int Points = 1000;
constexpr int Queries = 10000;

const DataSet& Processed() {
    static const DataSet dataSet = [] {
        ResetGlobals();
        for (int c = 1; c <= NumChannels; ++c) {
            Channels(c).Factor = 1;
            Channels(c).Format = "0.000";
            Channels(c).Resolution = 0.001f;
        }
        DataSet processed = RandomDataSet(Points, 0.01);
        Data::ProcessDataSet(true, processed);
        return processed;
    }();
    return dataSet;
}

// Spread over the map and a little around it, so that some fall outside the hull.
std::vector<std::pair<float, float>> QueryPoints() {
    std::mt19937 generator(3);
    std::uniform_real_distribution<float> frh(5, 75);
    std::uniform_real_distribution<float> rrh(15, 145);
    std::vector<std::pair<float, float>> queries(Queries);
    for (auto& query : queries) {
        query = {frh(generator), rrh(generator)};
    }
    return queries;
}

void ValuesAtPointsIndexed(benchmark::State& state) {
    const DataSet& dataSet = Processed();
    const auto queries = QueryPoints();
    int found = 0;
    for (auto _ : state) {
        found = 0;
        const MContour::PointLocator locator(dataSet);
        for (const auto& [frh, rrh] : queries) {
            float value = 0;
            found += locator.GetValueAtPoint(frh, rrh, Drag, value) ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
}

// Every candidate row of every query through one triangle test, the index's own work left out.
template <bool Literal>
void TriangleTests(benchmark::State& state) {
    const DataSet& dataSet = Processed();
    const auto queries = QueryPoints();
    const EXTEND::TriangleGrid grid(dataSet.Map, dataSet.Map.NumTriangles);
    std::vector<std::pair<EXTEND::Patch, EXTEND::Patch>> patches;
    for (const auto& [frh, rrh] : queries) {
        std::span<const int32_t> rows;
        if (!grid.Candidates(rrh, frh, rows)) {
            continue;
        }
        for (const int32_t t : rows) {
            const EXTEND::TriangleGrid::Row& row = grid.At(t);
            patches.push_back({{rrh, row.u[0], row.u[1], row.u[2]}, {frh, row.v[0], row.v[1], row.v[2]}});
        }
    }
    int inside = 0;
    for (auto _ : state) {
        inside = 0;
        for (const auto& [u, v] : patches) {
            inside += (Literal ? EXTEND::In_patch_by_angles(u, v) : EXTEND::In_patch(u, v)) ? 1 : 0;
        }
        benchmark::DoNotOptimize(inside);
    }
    state.counters["tests"] = static_cast<double>(patches.size());
    state.counters["inside"] = inside;
}

}  // namespace

BENCHMARK(ValuesAtPointsIndexed)->Unit(benchmark::kMillisecond);
BENCHMARK(TriangleTests<true>)->Name("TriangleTests/Literal")->Unit(benchmark::kMillisecond);
BENCHMARK(TriangleTests<false>)->Name("TriangleTests/PreTested")->Unit(benchmark::kMillisecond);

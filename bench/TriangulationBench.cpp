// Autogrid and ProcessMapData over random ride-height points, as the dataset processing runs them: the
// tables allocated from N, the mesh rows copied into the map, the edge table built.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "engine/GLOBALS.h"
#include "engine/MAutogrid.h"
#include "engine/MContour.h"

namespace {

void TriangulateAndProcess(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    std::mt19937 generator(42);
    std::uniform_real_distribution<double> frh(10, 70), rrh(20, 140);
    Table2<double> points(0, n + 3, 0, 2);
    for (int32_t i = 1; i <= n; ++i) {
        points(i, 1) = frh(generator);
        points(i, 2) = rrh(generator);
    }
    int32_t meshTriangles = 0;
    for (auto _ : state) {
        Table2<double> workPoints = points;
        Table2<int32_t> vertices(0, 4 * n, 0, 3);
        int32_t count = 4 * n;
        MAutogrid::Autogrid(n, workPoints, 0.1, count, vertices);

        MapInfo map;
        map.Triangles.ReDim(0, count, 0, 3);
        map.EdgeLinks.ReDim(0, count, 0, 3);
        int32_t kept = 0;
        for (int32_t k = 1; k <= count; ++k) {
            if (vertices.at(k, 1) > -1 && vertices.at(k, 1) <= n) {
                ++kept;
                for (int c = 1; c <= 3; ++c) {
                    map.Triangles.at(kept, c) = vertices.at(k, c);
                }
            }
        }
        map.NumTriangles = kept;
        MContour::ProcessMapData(map);
        meshTriangles = kept;
        benchmark::DoNotOptimize(map.Edges.size());
    }
    state.counters["triangles"] = meshTriangles;
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(TriangulateAndProcess)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

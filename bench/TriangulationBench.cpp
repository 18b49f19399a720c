// Autogrid and ProcessMapData over random ride-height points, as the dataset processing runs them
// (Data::MeshMap): the tables allocated from N, the mesh rows copied into the map with the flags the mesh's
// neighbours give, the mesh's tables freed, the edges numbered.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/Data.h"
#include "engine/GLOBALS.h"
#include "engine/MAutogrid.h"
#include "engine/MContour.h"

namespace {

struct RandomPoints {
    explicit RandomPoints(int32_t n) : points(0, n + 3, 0, 2) {
        std::mt19937 generator(42);
        std::uniform_real_distribution<double> frh(10, 70), rrh(20, 140);
        for (int32_t i = 1; i <= n; ++i) {
            points(i, 1) = frh(generator);
            points(i, 2) = rrh(generator);
        }
    }
    Table2<double> points;
};

// The map as a map without its mesh comes: Autogrid's rows copied in, the edge links allocated empty.
MapInfo MapOfRows(int32_t n, int32_t count, const Table2<int32_t>& vertices) {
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
    return map;
}

void TriangulateAndProcess(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    const RandomPoints random(n);
    int32_t meshTriangles = 0;
    for (auto _ : state) {
        Table2<double> workPoints = random.points;
        MapInfo map;
        Data::MeshMap(n, workPoints, 0.1, map);
        meshTriangles = map.NumTriangles;
        benchmark::DoNotOptimize(map.Edges.size());
    }
    state.counters["triangles"] = meshTriangles;
}

// The triangulation alone, to tell where the time goes; and the edge table of a map that comes without its
// mesh, searched for from the vertices.
void AutogridOnly(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    const RandomPoints random(n);
    for (auto _ : state) {
        state.PauseTiming();
        Table2<double> workPoints = random.points;
        Table2<int32_t> vertices(0, 4 * n, 0, 3);
        state.ResumeTiming();
        int32_t count = 4 * n;
        MAutogrid::Autogrid(n, workPoints, 0.1, count, vertices);
        benchmark::DoNotOptimize(count);
    }
}

void ProcessMapDataOnly(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    RandomPoints random(n);
    Table2<int32_t> vertices(0, 4 * n, 0, 3);
    int32_t count = 4 * n;
    MAutogrid::Autogrid(n, random.points, 0.1, count, vertices);
    for (auto _ : state) {
        state.PauseTiming();
        MapInfo map = MapOfRows(n, count, vertices);
        state.ResumeTiming();
        MContour::ProcessMapData(map);
        benchmark::DoNotOptimize(map.Edges.size());
        state.PauseTiming();
        map = MapInfo();
        state.ResumeTiming();
    }
}

// A 500 x 500 grid of ride heights (FRH 10..80, RRH 20..150), entered row by row as a sweep logs them, and
// the same points in a shuffled order. Entered row by row, every new point lies beyond the hull built so
// far, and its cavity is the long fan of rows along the hull's front: hundreds of rows for one point.
Table2<double> GridPoints(bool shuffled) {
    constexpr int32_t Side = 500;
    constexpr int32_t n = Side * Side;
    std::vector<std::pair<double, double>> grid;
    grid.reserve(n);
    for (int32_t i = 0; i < Side; ++i) {
        for (int32_t j = 0; j < Side; ++j) {
            grid.emplace_back(10 + 70.0 * i / (Side - 1), 20 + 130.0 * j / (Side - 1));
        }
    }
    if (shuffled) {
        std::mt19937 generator(7);
        std::shuffle(grid.begin(), grid.end(), generator);
    }
    Table2<double> points(0, n + 3, 0, 2);
    for (int32_t i = 1; i <= n; ++i) {
        points(i, 1) = grid[static_cast<size_t>(i - 1)].first;
        points(i, 2) = grid[static_cast<size_t>(i - 1)].second;
    }
    return points;
}

// Seconds for one Autogrid of the points, tables made beforehand.
double TimeAutogrid(const Table2<double>& points) {
    const int32_t n = points.UpperBound(1) - 3;
    Table2<double> workPoints = points;
    Table2<int32_t> vertices(0, 4 * n, 0, 3);
    int32_t count = 4 * n;
    const auto start = std::chrono::steady_clock::now();
    MAutogrid::Autogrid(n, workPoints, 0.1, count, vertices);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    benchmark::DoNotOptimize(count);
    return elapsed.count();
}

// Argument 0: row by row; 1: shuffled.
void AutogridGrid(benchmark::State& state) {
    const Table2<double> points = GridPoints(state.range(0) != 0);
    for (auto _ : state) {
        state.SetIterationTime(TimeAutogrid(points));
    }
}

// Both orders in every iteration, timed as the row by row one; "ratio" is row by row over shuffled, the
// goal being at most 2.5.
void AutogridGridRatio(benchmark::State& state) {
    const Table2<double> rowByRow = GridPoints(false);
    const Table2<double> shuffled = GridPoints(true);
    double rowTime = 0;
    double shuffledTime = 0;
    for (auto _ : state) {
        const double row = TimeAutogrid(rowByRow);
        rowTime += row;
        shuffledTime += TimeAutogrid(shuffled);
        state.SetIterationTime(row);
    }
    state.counters["ratio"] = rowTime / shuffledTime;
}

// The machine's speed varies from one stretch to the next: with --benchmark_repetitions the best run is
// reported as well, beside the mean and median. The statistic is taken of every figure a run reports, so
// the runs report no rate, whose least would be the worst run.
double Best(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
    benchmark->ComputeStatistics("best", Best);
}

}  // namespace

BENCHMARK(TriangulateAndProcess)->Apply(Sizes);
BENCHMARK(AutogridOnly)->Apply(Sizes);
BENCHMARK(ProcessMapDataOnly)->Apply(Sizes);
BENCHMARK(AutogridGrid)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(AutogridGridRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

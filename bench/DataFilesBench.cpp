// Dataset files of a large map: writing a 10,000-point ".ctr", reading ".ctr" files of 10,000 and 100,000
// random points, and preparing a map's values.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

#include "bench/RandomDataSet.h"
#include "engine/Data.h"

namespace {

// Builds a repeatable map without random numbers, filling the source fields and five raw rows that
// the write and prepare benchmarks start from. Points are numbered from 1, so column 0 is
// allocated but left unset here.
DataSet LargeDataSet(int points) {
    DataSet dataSet;
    dataSet.Source.NumPoints = points;
    dataSet.Source.RawData.ReDim(0, LastValueRow, 0, points);
    dataSet.Source.DispConversion = 1;
    dataSet.Source.ForceConversion = 1;
    dataSet.Source.TriangulationFactor = 0.1f;
    for (int p = 1; p <= points; ++p) {
        // The fmod terms keep front heights in 10 to below 70 and rear heights in 20 to below 140
        // however many points are asked for. Point 10 gets 10 + fmod(73.1, 60) = 23.1 and 20 +
        // 31.7 = 51.7.
        const double frh = 10.0 + std::fmod(p * 7.31, 60.0);
        const double rrh = 20.0 + std::fmod(p * 3.17, 120.0);
        dataSet.Source.RawData(FrontRideHeightRow, p) = Variant(frh);
        dataSet.Source.RawData(RearRideHeightRow, p) = Variant(rrh);
        dataSet.Source.RawData(TotalDownforce, p) = Variant(3.5 - 0.01 * frh + 0.004 * rrh);
        dataSet.Source.RawData(Drag, p) = Variant(1.1 + 0.002 * rrh);
        dataSet.Source.RawData(PercentFront, p) = Variant(45.0 - 0.1 * frh + 0.05 * rrh);
    }
    return dataSet;
}

std::string BenchFile(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("rarovaz-bench-") + name)).string();
}

// The map is built once before the loop, so the timing covers the writing alone; every iteration
// writes to the same path.
void BM_WriteDataSet(benchmark::State& state) {
    const DataSet dataSet = LargeDataSet(static_cast<int>(state.range(0)));
    const std::string path = BenchFile("write.ctr");
    for (auto _ : state) {
        benchmark::DoNotOptimize(Data::WriteDataSet(path, dataSet));
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteDataSet)->Arg(10000)->Unit(benchmark::kMillisecond);

// A folder of its own under the temporary folder, removed with what it holds: benchmarks that run at the
// same time never share a file.
class BenchFolder {
  public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rarovaz-bench-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
        // pattern holds the real folder name only after the call succeeds.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("no temporary folder");
        }
        path_ = std::move(pattern);
    }
    // A copy would delete the folder in its destructor while the other object still used it.
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    ~BenchFolder() {
        std::error_code ignored;
        // The error_code overload reports a failed removal without throwing a filesystem_error,
        // which would end the program if it left a destructor.
        std::filesystem::remove_all(path_, ignored);
    }
    std::string File(const char* name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// The random map written once; each read fills a fresh slot, which is released outside the timing.
void BM_ReadDataSet(benchmark::State& state) {
    const BenchFolder folder;
    const std::string path = folder.File("read.ctr");
    if (!Data::WriteDataSet(path, RandomDataSet(static_cast<int>(state.range(0)), 0.01))) {
        state.SkipWithError("the dataset file was not written");
        return;
    }
    for (auto _ : state) {
        DataSet dataSet;
        benchmark::DoNotOptimize(Data::ReadDataSet(path, dataSet));
        state.PauseTiming();
        // Assigning an empty dataset releases the contents while the clock is paused; the
        // destructor itself runs after timing has resumed.
        dataSet = DataSet();
        state.ResumeTiming();
    }
    // The size must be read before the function returns, because the folder's destructor deletes
    // the file.
    state.counters["FileMB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}
BENCHMARK(BM_ReadDataSet)
    ->Arg(10000)
    ->Arg(100000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_PrepareChannelValues(benchmark::State& state) {
    // One dataset serves all iterations, so from the second pass on the values are prepared over
    // those of the pass before.
    DataSet dataSet = LargeDataSet(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Data::PrepareChannelValues(dataSet, true);
        benchmark::DoNotOptimize(dataSet.Values.size());
    }
}
BENCHMARK(BM_PrepareChannelValues)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

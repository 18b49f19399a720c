// Column import of long files: a header line and millions of rows of three TAB-separated numbers. The time
// per row should not grow with the row count, and the memory should grow with the rows alone.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "library/CImportColumnData.h"

namespace {

std::string BenchFile(int64_t rows) {
    return (std::filesystem::temp_directory_path() /
            ("rarovaz-bench-columns-" + std::to_string(rows) + ".txt"))
        .string();
}

// Names on line 1, values from line 2: time in seconds, front and rear ride heights in millimetres.
void WriteColumns(const std::string& path, int64_t rows) {
    std::ofstream out(path, std::ios::binary);
    out << "Time\tFRH\tRRH\r\n";
    char line[96];
    for (int64_t row = 0; row < rows; ++row) {
        const int length = std::snprintf(
            line, sizeof line, "%.3f\t%.2f\t%.2f\r\n", static_cast<double>(row) * 0.001,
            20.0 + static_cast<double>(row % 4000) * 0.01, 40.0 + static_cast<double>(row % 9000) * 0.01);
        out.write(line, length);
    }
}

// Peak resident memory of the process so far, in bytes.
double PeakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

void BM_ImportColumns(benchmark::State& state) {
    const int64_t rows = state.range(0);
    const std::string path = BenchFile(rows);
    WriteColumns(path, rows);
    const double fileBytes = static_cast<double>(std::filesystem::file_size(path));
    for (auto _ : state) {
        vxUtilities21::CImportColumnData import;
        import.SetFilepath(path);
        import.SetHeaderRow(1);
        import.SetFirstValueRow(2);
        import.SetDelimiter("\t");
        std::string status;
        if (!import.Import(status) || import.DataRowCount() != rows) {
            state.SkipWithError("the import did not read every row");
            break;
        }
        benchmark::DoNotOptimize(import.DataRowCount());
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["file_MB"] = fileBytes / 1e6;
    // The process's peak so far: run one size alone (--benchmark_filter) to read it for that size.
    state.counters["peak_RSS_MB"] = PeakResidentBytes() / 1e6;
    std::filesystem::remove(path);
}
BENCHMARK(BM_ImportColumns)
    ->Arg(100'000)
    ->Arg(2'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

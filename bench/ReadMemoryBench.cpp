// Peak memory of reading a dataset file: a small ".ctr" whose table asks for far more elements than it has
// text (one row of 16 cells, then nothing but empty lines), and a 1,000,000-point ".dat". The counter
// PeakMB is the most the process's resident memory rose above where it stood before a read, over the runs;
// FileMB is the file's size.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/Data.h"
#include "platform/Error.h"
#include "platform/LargeBlocks.h"
#include "platform/UserInterface.h"

namespace {

std::string BenchFile(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("rarovaz-bench-") + name)).string();
}

// A line of /proc/self/status ("VmRSS:", "VmHWM:"), in bytes.
double StatusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) {
            return std::stod(line.substr(key.size())) * 1024;
        }
    }
    return 0;
}

// How far the resident memory rose above where it stood while `work` ran. Memory given back before is
// returned to the system first, and the high-water mark is reset, so each run is measured alone.
double PeakRise(const std::function<void()>& work) {
    platform::ReleaseKeptBlocks();
    malloc_trim(0);
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
    }
    const double before = StatusBytes("VmRSS:");
    work();
    return StatusBytes("VmHWM:") - before;
}

void MeasureReads(benchmark::State& state, const std::string& path, bool dat) {
    platform::RecordingUserInterface ui;
    platform::ScopedUserInterface scoped(ui);
    double peak = 0;
    for (auto _ : state) {
        peak = std::max(peak, PeakRise([&] {
                            DataSet dataSet;
                            try {
                                benchmark::DoNotOptimize(dat ? Data::ReadDataSetDAT(path, dataSet)
                                                             : Data::ReadDataSet(path, dataSet));
                            } catch (const platform::Error&) {
                                // A refused file is a result too: what its refusal cost is measured.
                            }
                        }));
    }
    state.counters["PeakMB"] = peak / 1e6;
    state.counters["FileMB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

// Row 0 of the raw table with 16 cells, then empty lines and one last cell: 4 MiB.
void BM_ReadAmplifyingCtr(benchmark::State& state) {
    const std::string path = BenchFile("amplifying.ctr");
    {
        std::string bytes = "[FileVersion]\tCONTOUR DATASET 1.0\r\n[RawData]\t\r\n0";
        for (int cell = 1; cell < 16; ++cell) {
            bytes += "\t0";
        }
        // The last line holds a cell, so that the empty lines before it belong to the table.
        bytes.resize((size_t{4} << 20) - 1, '\n');
        bytes += "0";
        std::ofstream(path, std::ios::binary) << bytes;
    }
    MeasureReads(state, path, false);
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadAmplifyingCtr)->Iterations(3)->Unit(benchmark::kMillisecond);

// An old-format file of 1,000,000 points with every channel record.
void BM_ReadMillionPointDat(benchmark::State& state) {
    const std::string path = BenchFile("million.dat");
    {
        const int points = 1000000;
        std::string bytes = "\"VERSION\",\"DATA1\"\r\n\"TITLE\",\"Large rig map\"\r\n\"POINTS\"," +
                            std::to_string(points) + "\r\n\"POINT DATA\"\r\n";
        char line[96];
        for (int p = 1; p <= points; ++p) {
            std::snprintf(line, sizeof line, "%d,%.1f,%.1f\r\n", p, 10 + (p % 1000) * 0.06,
                          20 + (p / 1000) * 0.12);
            bytes += line;
        }
        bytes +=
            "\"TRIANGLES\",0\r\n\"TRIANGLE DATA\"\r\n\"CHANNELS\",7\r\n"
            "\"DESCRIPTION\",\"Large rig map\"\r\n\"VALUES\"\r\n";
        const char* names[] = {"\"DOWNFORCE\"", "\"DRAG\"", "\"% FRONT\""};
        for (int row = 0; row < 3; ++row) {
            bytes += std::string(names[row]) + "\r\n";
            for (int p = 1; p <= points; ++p) {
                std::snprintf(line, sizeof line, "%d,%.2f\r\n", p, 1.5 + row + (p % 977) * 0.0013);
                bytes += line;
            }
        }
        bytes += "\"CONTOURS\"\r\n";
        for (int c = 1; c <= 7; ++c) {
            std::snprintf(line, sizeof line, "%d,0,10,1\r\n", c);
            bytes += line;
        }
        bytes += "\"FRONT WING\",0,0,0,0\r\n";
        std::ofstream(path, std::ios::binary) << bytes;
    }
    MeasureReads(state, path, true);
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadMillionPointDat)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

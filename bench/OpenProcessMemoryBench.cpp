// Peak memory of opening a 1,000,000-point ".ctr" and processing it, as the program does on opening a file:
// ReadDataSet and then ProcessDataSet(true, ...) on the dataset it read.
//
// How the figure is kept to that work alone: the file is made (RandomDataSet, WriteDataSet into the
// temporary folder) by a child process of its own before any run, so that neither the random map nor its
// file text ever lives in the process that is measured. Each run is then a fresh child forked from this
// small parent; it reads and processes the file and exits, and the parent takes the child's ru_maxrss from
// wait4. PeakMB (10^6 bytes; PeakMiB the same in 2^20 bytes) is therefore the whole resident peak of a
// process that did nothing but open and process the file (the program's own code and libraries included,
// a few MB). The time is the child's read and processing only, taken on its own clock and passed back
// through a pipe.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/RandomDataSet.h"
#include "engine/Data.h"
#include "engine/GLOBALS.h"
#include "platform/UserInterface.h"

namespace {

constexpr int Points = 1000000;

std::string BenchFile() {
    return (std::filesystem::temp_directory_path() /
            ("rarovaz-bench-open-process-" + std::to_string(getpid()) + ".ctr"))
        .string();
}

// Runs `work` in a child process; its exit status and resource use are returned.
template <class Work>
bool InChild(Work work, rusage& usage) {
    const pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        platform::RecordingUserInterface ui;
        platform::ScopedUserInterface scoped(ui);
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    if (wait4(child, &status, 0, &usage) != child) {
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_OpenAndProcessMillionPoints(benchmark::State& state) {
    const std::string path = BenchFile();
    rusage usage{};
    if (!InChild(
            [&] {
                ResetGlobals();
                return Data::WriteDataSet(path, RandomDataSet(Points, 0.01));
            },
            usage)) {
        state.SkipWithError("the 1,000,000-point file could not be written");
        return;
    }
    for (auto _ : state) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        const bool done = InChild(
            [&] {
                close(pipeEnds[0]);
                ResetGlobals();
                const auto start = std::chrono::steady_clock::now();
                DataSet dataSet;
                if (!Data::ReadDataSet(path, dataSet)) {
                    return false;
                }
                Data::ProcessDataSet(true, dataSet);
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                return dataSet.Loaded && write(pipeEnds[1], &seconds, sizeof seconds) == sizeof seconds;
            },
            usage);
        close(pipeEnds[1]);
        double seconds = 0;
        const bool timed = read(pipeEnds[0], &seconds, sizeof seconds) == sizeof seconds;
        close(pipeEnds[0]);
        if (!done || !timed) {
            state.SkipWithError("reading or processing the file failed");
            break;
        }
        state.SetIterationTime(seconds);
        const double peakBytes = static_cast<double>(usage.ru_maxrss) * 1024;  // KiB on Linux
        state.counters["PeakMB"] = peakBytes / 1e6;
        state.counters["PeakMiB"] = peakBytes / (1 << 20);
    }
    state.counters["FileMB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenAndProcessMillionPoints)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

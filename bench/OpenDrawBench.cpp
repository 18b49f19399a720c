// The whole program run of opening a 100,000-point ".ctr" and drawing multi plot 11 in a 1000 x 760 pixel
// main window: plot_grab, which starts, shows and opens as the program does (the plot drawn once, by the
// open) and saves the picture as a PNG, run as a child process from start to exit. The dataset is written
// once, outside the timing, into a temporary folder that is also the child's home and XDG folders; it draws
// off screen. Wall-clock time; the counters are the child's processor time and its peak resident size.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/RandomDataSet.h"
#include "engine/Data.h"
#include "engine/GLOBALS.h"

extern char** environ;

namespace {

constexpr int Points = 100000;

// The temporary folder with the dataset, and the child's environment pointing into it; removed at exit.
class Workplace {
  public:
    Workplace() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rarovaz-open-draw-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        folder_ = pattern;
        dataset_ = (folder_ / "Random100k.ctr").string();
        picture_ = (folder_ / "plot.png").string();
        ResetGlobals();
        if (!Data::WriteDataSet(dataset_, RandomDataSet(Points, 0.01))) {
            return;
        }
        const std::filesystem::path runtime = folder_ / "runtime";
        std::filesystem::create_directories(runtime);
        chmod(runtime.c_str(), 0700);
        const std::vector<std::pair<std::string, std::string>> set = {
            {"QT_QPA_PLATFORM", "offscreen"},
            {"HOME", folder_.string()},
            {"XDG_CONFIG_HOME", (folder_ / "config").string()},
            {"XDG_CACHE_HOME", (folder_ / "cache").string()},
            {"XDG_DATA_HOME", (folder_ / "data").string()},
            {"XDG_STATE_HOME", (folder_ / "state").string()},
            {"XDG_RUNTIME_DIR", runtime.string()},
        };
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            bool replaced = false;
            for (const auto& [name, value] : set) {
                replaced = replaced || text.rfind(name + "=", 0) == 0;
            }
            if (!replaced && text.rfind("DISPLAY=", 0) != 0 && text.rfind("WAYLAND_DISPLAY=", 0) != 0) {
                environment_.push_back(text);
            }
        }
        for (const auto& [name, value] : set) {
            environment_.push_back(name + "=" + value);
        }
        ready_ = true;
    }
    ~Workplace() {
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }
    Workplace(const Workplace&) = delete;
    Workplace& operator=(const Workplace&) = delete;

    bool Ready() const { return ready_; }
    const std::string& Dataset() const { return dataset_; }
    const std::string& Picture() const { return picture_; }
    const std::vector<std::string>& Environment() const { return environment_; }

  private:
    std::filesystem::path folder_;
    std::string dataset_;
    std::string picture_;
    std::vector<std::string> environment_;
    bool ready_ = false;
};

const Workplace& Files() {
    static const Workplace workplace;
    return workplace;
}

struct Run {
    bool ok = false;
    double cpuSeconds = 0;
    double peakMegabytes = 0;
};

// plot_grab DATASET 11 OUT.png 1000 760, its output thrown away; waits for it to exit.
Run RunPlotGrab(const Workplace& files) {
    std::vector<std::string> arguments = {PLOT_GRAB, files.Dataset(), "11", files.Picture(), "1000", "760"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> environment = files.Environment();
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, PLOT_GRAB, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Run run;
    if (spawned != 0) {
        return run;
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        return run;
    }
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.cpuSeconds = double(usage.ru_utime.tv_sec) + double(usage.ru_stime.tv_sec) +
                     (double(usage.ru_utime.tv_usec) + double(usage.ru_stime.tv_usec)) / 1e6;
    run.peakMegabytes = double(usage.ru_maxrss) / 1024;  // kB on Linux
    return run;
}

void BM_OpenAndDrawMultiPlot(benchmark::State& state) {
    const Workplace& files = Files();
    if (!files.Ready()) {
        state.SkipWithError("the dataset could not be written");
        return;
    }
    double cpu = 0;
    double peak = 0;
    for (auto _ : state) {
        const Run run = RunPlotGrab(files);
        if (!run.ok) {
            state.SkipWithError("plot_grab failed");
            return;
        }
        cpu += run.cpuSeconds;
        peak = std::max(peak, run.peakMegabytes);
    }
    state.counters["child_cpu_ms"] = benchmark::Counter(cpu * 1e3 / double(state.iterations()));
    state.counters["child_peak_MB"] = peak;
    state.counters["points"] = Points;
}

}  // namespace

BENCHMARK(BM_OpenAndDrawMultiPlot)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();

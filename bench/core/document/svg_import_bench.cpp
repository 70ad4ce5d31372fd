// Importing an icon set through the document controller: the CPU time each file costs (every
// thread's, from the process's own accounting) and the longest one step held the main thread
// (on the clock, and in its own CPU time).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Quillmark/core/model/uuid.hpp"
#include "bench/core/document/bench_controller.hpp"
#include "bench/core/document/icon_set.hpp"

namespace quillmark {
namespace {

constexpr int iconCount = 2000;

const std::vector<std::string>& iconFiles() {
    struct Folder {
        Folder()
            : path(std::filesystem::temp_directory_path() /
                   ("quillmark-icon-bench-" + core::Uuid::generate().toString())) {
            files = bench::writeIconSet(path, iconCount);
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::filesystem::path path;
        std::vector<std::string> files;
    };
    static const Folder folder;
    return folder.files;
}

// User and system time of the whole process so far, in seconds.
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_ImportIconSet(benchmark::State& state) {
    const auto& files = iconFiles();
    double cpu = 0;
    bench::BenchController::LongestStep longest;
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<bench::BenchController>();
        state.ResumeTiming();
        const double before = processCpuSeconds();
        const auto step = bench->importFiles(files);
        longest.wallSeconds = std::max(longest.wallSeconds, step.wallSeconds);
        longest.cpuSeconds = std::max(longest.cpuSeconds, step.cpuSeconds);
        cpu += processCpuSeconds() - before;
        benchmark::DoNotOptimize(bench->manager.currentProject().glyphs.size());
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
    const double imported = static_cast<double>(state.iterations()) * iconCount;
    state.counters["cpu_ms_per_file"] = 1000 * cpu / imported;
    state.counters["main_stall_ms"] = 1000 * longest.wallSeconds;
    state.counters["main_stall_cpu_ms"] = 1000 * longest.cpuSeconds;
    state.SetItemsProcessed(state.iterations() * iconCount);
}
BENCHMARK(BM_ImportIconSet)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quillmark

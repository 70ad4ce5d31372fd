// Whole-process timings of inkpress: the real executable on synthetic documents, per format.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// Handed to posix_spawn so each child gets this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// One directory per benchmark process, named by its pid and made on the first call; main removes
// it with everything in it after the runs.
const fs::path& workDir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("inkpress-bench-" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// Runs a program to its end with standard output and error dropped; returns its peak resident
// memory in bytes. The counter includes the peak of this process, so the documents are written
// by a child program and this one stays small.
double runQuietly(const std::vector<std::string>& args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // posix_spawn takes non-const char pointers, so the arguments are copied into strings this
    // function owns until the spawn returns.
    std::vector<std::string> owned = args;
    std::vector<char*> argv;
    for (std::string& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // argv[0] is used as a path as it stands; posix_spawn does not search PATH.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + args[0]);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    struct rusage usage {};
    // wait4 blocks until this child ends and fills usage with that child's own figures, ru_maxrss
    // among them.
    wait4(pid, &status, 0, &usage);
    // A signal or a non-zero exit status throws, so a failing run stops the benchmark instead of
    // being timed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(args[0] + " failed");
    return static_cast<double>(usage.ru_maxrss) * 1024;  // kilobytes on Linux
}

// Writes each document once per size pair; a path still empty in the map marks a size not yet
// made. The generator runs as a separate program so its memory never enters this process's
// figures.
fs::path documentFor(std::size_t glyphs, std::size_t pairs) {
    static std::map<std::pair<std::size_t, std::size_t>, fs::path> made;
    auto& path = made[{glyphs, pairs}];
    if (path.empty()) {
        path =
            workDir() / ("data-" + std::to_string(glyphs) + "-" + std::to_string(pairs) + ".json");
        runQuietly({MAKE_FONT_DATA_EXECUTABLE, std::to_string(glyphs), std::to_string(pairs),
                    path.string()});
    }
    return path;
}

// format shows only in the output file's extension; the executable gets the same input document
// for each format.
void BM_Inkpress(benchmark::State& state, const char* format) {
    const auto glyphs = static_cast<std::size_t>(state.range(0));
    const auto pairs = static_cast<std::size_t>(state.range(1));
    const fs::path input = documentFor(glyphs, pairs);
    const fs::path output = workDir() / (std::string("out.") + format);
    double peak = 0;
    // Each iteration is one whole run of the program; the highest child peak over all iterations
    // is kept.
    for (auto _ : state)
        peak = std::max(peak, runQuietly({INKPRESS_EXECUTABLE, input.string(), output.string()}));
    // Sizes are read after the loop, so output_bytes is the file the last run wrote. Example: a
    // 100 MB input and a 150 MB peak give peak_rss_per_input_byte 1.5.
    const auto inputBytes = static_cast<double>(fs::file_size(input));
    state.counters["input_bytes"] = inputBytes;
    state.counters["output_bytes"] = static_cast<double>(fs::file_size(output));
    state.counters["peak_rss_bytes"] = peak;
    state.counters["peak_rss_per_input_byte"] = peak / inputBytes;
}

}  // namespace

// 20,000 glyphs and 100,000 pairs (about 100 MB of JSON): the peak memory target, at most 1.5
// times the input's size.
BENCHMARK_CAPTURE(BM_Inkpress, otf, "otf")
    ->Args({1000, 5000})
    ->Args({5000, 20000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The largest size is registered on its own so it runs exactly two iterations instead of as many
// as the library would pick.
BENCHMARK_CAPTURE(BM_Inkpress, otf, "otf")
    ->Args({20000, 100000})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Inkpress, ttf, "ttf")
    ->Args({1000, 5000})
    ->Args({5000, 20000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Inkpress, ttf, "ttf")
    ->Args({20000, 100000})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Inkpress, woff, "woff")
    ->Args({1000, 5000})
    ->Args({5000, 20000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Inkpress, woff2, "woff2")
    ->Args({1000, 5000})
    ->Args({5000, 20000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Removing the work directory here drops both the documents and the output files of every
// benchmark.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(workDir());
    return 0;
}

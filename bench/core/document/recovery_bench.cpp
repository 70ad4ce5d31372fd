// What the main thread spends on a recovery copy of a project of 1,000 to 20,000 glyphs, the
// writes between copies done as the background does them (target at 5,000: under 20 ms), and on
// the check that Undo has come back to the saved document.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Quillmark/core/model/project_equivalence.hpp"
#include "Quillmark/core/recovery/recovery_keeper.hpp"
#include "bench_controller.hpp"
#include "large_project.hpp"

namespace {

using namespace quillmark;

// Holds the tasks it is given; the benchmark runs them (the writes) outside the timed part.
class HeldBackground : public platform::BackgroundExecutor {
  public:
    // Tasks are kept, not run, so the writes a copy hands to the background happen only when a
    // benchmark drains this vector outside the timed part.
    void run(Task task) override { tasks.push_back(std::move(task)); }
    std::vector<Task> tasks;
};

// The folder is made on the first call and removed with everything in it when the program ends;
// the error_code form keeps the destructor from throwing.
const std::filesystem::path& folder() {
    struct Folder {
        Folder()
            : path(std::filesystem::temp_directory_path() /
                   ("quillmark-recovery-bench-" + core::Uuid::generate().toString())) {
            std::filesystem::create_directories(path);
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::filesystem::path path;
    };
    static const Folder made;
    return made.path;
}

// Each glyph count's project is written once and its path cached. The SVG files are written once,
// on first need, and shared by every count. References into the std::map stay valid as later
// counts are added.
const std::string& projectFile(int glyphs) {
    static std::map<int, std::string> paths;
    std::string& path = paths[glyphs];
    if (path.empty()) {
        static const std::vector<std::string> svg = bench::writeSvgFiles(folder() / "svg", "g");
        path = (folder() / ("Large" + std::to_string(glyphs) + ".fontproj")).string();
        bench::writeLargeProject(glyphs, svg, path);
    }
    return path;
}

// Only copyDue is timed. The project is loaded and edited once beforehand, and the held writes run
// with the timer paused.
void BM_RecoveryCopyMainThread(benchmark::State& state) {
    bench::BenchController bench;
    bench.manager.loadProject(projectFile(static_cast<int>(state.range(0))));
    HeldBackground background;
    core::RecoveryKeeper keeper({.projectManager = bench.manager,
                                 .mainQueue = bench.queue,
                                 .background = background,
                                 .dialogs = bench.dialogs,
                                 .folder = (folder() / "state").string(),
                                 .log = [](const std::string&) {}});
    // The edit makes the open project differ from its file before any copy is asked for.
    bench.manager.editProject([](core::FontProject& project) { project.name = "Edited"; });
    for (auto _ : state) {
        keeper.copyDue();
        state.PauseTiming();
        for (auto& task : background.tasks) task();
        background.tasks.clear();
        state.ResumeTiming();
    }
}
// Each Arg becomes state.range(0), the glyph count of the project loaded.
BENCHMARK(BM_RecoveryCopyMainThread)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

// The first copy of a run, which has no earlier copy's memory to reuse.
void BM_FirstRecoveryCopyMainThread(benchmark::State& state) {
    bench::BenchController bench;
    bench.manager.loadProject(projectFile(static_cast<int>(state.range(0))));
    bench.manager.editProject([](core::FontProject& project) { project.name = "Edited"; });
    HeldBackground background;
    for (auto _ : state) {
        state.PauseTiming();
        // A new keeper is built for each iteration and later destroyed, both outside the timed
        // part, so every timed copyDue is that keeper's first.
        auto keeper = std::make_unique<core::RecoveryKeeper>(
            core::RecoveryKeeper::Services{.projectManager = bench.manager,
                                           .mainQueue = bench.queue,
                                           .background = background,
                                           .dialogs = bench.dialogs,
                                           .folder = (folder() / "state").string(),
                                           .log = [](const std::string&) {}});
        state.ResumeTiming();
        keeper->copyDue();
        state.PauseTiming();
        // The held writes are run and cleared before the keeper is destroyed, so the next keeper
        // starts with an empty list.
        for (auto& task : background.tasks) task();
        background.tasks.clear();
        keeper.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstRecoveryCopyMainThread)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_UndoBackToTheSavedDocument(benchmark::State& state) {
    bench::BenchController bench;
    bench.manager.loadProject(projectFile(static_cast<int>(state.range(0))));
    const auto set = [&](double v) { bench.manager.setAscender(v); };
    set(900);
    bench.manager.registerUndoableChange("Change Ascender", 800.0, 900.0, set);
    for (auto _ : state) {
        bench.manager.undoManager().undo();  // back to the saved document: compared whole
        state.PauseTiming();
        // Redo runs with the timer paused, so each iteration times only the undo.
        bench.manager.undoManager().redo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoBackToTheSavedDocument)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

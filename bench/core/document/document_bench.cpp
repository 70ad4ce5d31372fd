// Import of 1,000 glyph-sized SVG files (target: under 1 s in all), the same import into a
// project of up to 20,000 glyphs with non-ASCII names (target at 20,000: under 0.1 s), and saving
// and opening a project of 1,000 to 20,000 glyphs (target at 5,000: under 0.25 s each).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_controller.hpp"
#include "fileread/read_confirmation.hpp"
#include "large_project.hpp"

namespace {

using namespace quillmark;

using Bench = bench::BenchController;

// A temporary folder for the run, removed at exit.
std::filesystem::path benchFolder() {
    struct Folder {
        Folder()
            : path(std::filesystem::temp_directory_path() /
                   ("quillmark-bench-" + core::Uuid::generate().toString())) {
            std::filesystem::create_directories(path);
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::filesystem::path path;
    };
    static const Folder folder;
    return folder.path;
}

const std::vector<std::string>& svgFiles() {
    static const std::vector<std::string> files =
        bench::writeSvgFiles(benchFolder() / "svg", "glyph");
    return files;
}

void BM_Import1000SvgFiles(benchmark::State& state) {
    const auto& files = svgFiles();
    for (auto _ : state) {
        Bench bench;
        bench.importFiles(files);
        benchmark::DoNotOptimize(bench.manager.currentProject().glyphs.size());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(files.size()));
}
BENCHMARK(BM_Import1000SvgFiles)->Unit(benchmark::kMillisecond);

// The project sizes the scaling benchmarks run at.
void projectSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(1000)->Arg(5000)->Arg(20000);
}

// Waits until the file at `path` is as a file saved earlier is: its times older than the
// coarsest file clock's step, so that an open reads it once, with no second read to confirm it.
void waitUntilSettled(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return;
    for (;;) {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        if (!fileread::timesMayHideARewrite(info, now, fileread::fileStampTick())) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// A project of `glyphs` glyphs (a multiple of 1,000) imported from the typical outlines, saved
// once some seconds before; for fewer, a project of 40 MB in that many glyphs.
const std::string& largeProjectFile(int glyphs) {
    static std::map<int, std::string> paths;
    auto& path = paths[glyphs];
    if (!path.empty()) {
        return path;
    }
    path = (benchFolder() / ("Large" + std::to_string(glyphs) + ".fontproj")).string();
    if (glyphs < 1000) {
        bench::writeHugeGlyphsProject(40, glyphs, path);
    } else {
        bench::writeLargeProject(glyphs, svgFiles(), path);
    }
    waitUntilSettled(path);
    return path;
}

void BM_SaveProject(benchmark::State& state) {
    const int glyphs = static_cast<int>(state.range(0));
    Bench bench;
    bench.manager.loadProject(largeProjectFile(glyphs));
    const std::string file = (benchFolder() / "Saved.fontproj").string();
    bench.saveAs(file);
    for (auto _ : state) {
        bench.manager.saveProject();
    }
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
    state.counters["glyphs"] = static_cast<double>(bench.manager.currentProject().glyphs.size());
}
BENCHMARK(BM_SaveProject)->Apply(projectSizes)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);

// Opening the project again, the file's pages in the cache: the reader's memory kept from the
// opens before is reused.
void BM_OpenProject(benchmark::State& state) {
    const int glyphs = static_cast<int>(state.range(0));
    Bench bench;
    const std::string& file = largeProjectFile(glyphs);
    bench.manager.loadProject(file);
    bench.manager.loadProject(file);
    for (auto _ : state) {
        bench.manager.loadProject(file);
    }
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
    state.counters["glyphs"] = static_cast<double>(bench.manager.currentProject().glyphs.size());
}
// The sizes, and one glyph of 40 MB beside the same bytes in 40 glyphs: reading stays linear
// however much of the text one glyph is.
BENCHMARK(BM_OpenProject)
    ->Apply(projectSizes)
    ->Arg(1)
    ->Arg(40)
    ->MinWarmUpTime(0.5)
    ->Unit(benchmark::kMillisecond);

// Opening a project just written, as its times are on a file system whose clock may be too
// coarse to show a rewrite: the open reads it once more after the parse to confirm it.
void BM_OpenFreshProject(benchmark::State& state) {
    Bench bench;
    const std::string& file = largeProjectFile(static_cast<int>(state.range(0)));
    bench.manager.loadProject(file);
    for (auto _ : state) {
        state.PauseTiming();
        ::utimensat(AT_FDCWD, file.c_str(), nullptr, 0);  // written just now
        state.ResumeTiming();
        bench.manager.loadProject(file);
    }
}
BENCHMARK(BM_OpenFreshProject)
    ->Apply(projectSizes)
    ->Arg(1)
    ->MinWarmUpTime(0.5)
    ->Unit(benchmark::kMillisecond);

// The first save of a document that was built in the session (imported, never opened or saved):
// the controller has no memory of an earlier file.
void BM_FirstSaveOfNewDocument(benchmark::State& state) {
    const int glyphs = static_cast<int>(state.range(0));
    core::FontProject project;
    {
        Bench source;
        source.manager.loadProject(largeProjectFile(glyphs));
        project = source.manager.currentProject();
    }
    const std::string file = (benchFolder() / "FirstSave.fontproj").string();
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<Bench>();
        bench->manager.editProject([&](core::FontProject& p) { p = project; });
        state.ResumeTiming();
        bench->saveAs(file);
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstSaveOfNewDocument)->Apply(projectSizes)->Unit(benchmark::kMillisecond);

// The first open and the first save of a session: a new controller on a new thread, so that no
// memory of an earlier open or save is at hand.
void BM_FirstOpenAndSave(benchmark::State& state) {
    const std::string& file = largeProjectFile(static_cast<int>(state.range(0)));
    const std::string saved = (benchFolder() / "FirstSaved.fontproj").string();
    for (auto _ : state) {
        std::thread([&] {
            Bench bench;
            bench.manager.loadProject(file);
            bench.saveAs(saved);
        }).join();
    }
}
BENCHMARK(BM_FirstOpenAndSave)->Apply(projectSizes)->UseRealTime()->Unit(benchmark::kMillisecond);

// 1,000 files named with Cyrillic letters (glyph names such as "uni0416uni04307"), half of
// which replace a glyph, into a project whose other glyphs have non-ASCII names, some of them
// stored decomposed.
const std::vector<std::string>& nonAsciiSvgFiles() {
    static const std::vector<std::string> files =
        bench::writeSvgFiles(benchFolder() / "svg-cyrillic", "\u0416\u0430");
    return files;
}

core::FontProject nonAsciiProject(int glyphs) {
    core::FontProject project;
    core::Glyph prototype;
    prototype.fontPath = {core::PathCommand::moveTo({0, 0}), core::PathCommand::lineTo({500, 0}),
                          core::PathCommand::lineTo({500, 700}), core::PathCommand::closePath()};
    prototype.boundingBox = {0, 0, 500, 700};
    prototype.storeMetrics({600, 50, 50, 0, 1});
    for (int i = 0; i < glyphs; ++i) {
        core::Glyph glyph = prototype;
        glyph.id = core::Uuid::generate();
        if (i % 2 == 0 && i < 1000) {
            glyph.name = "uni0416uni0430" + std::to_string(i);  // what file i imports as
        } else {
            glyph.name =
                (i % 3 == 0 ? "e\u0301" : "\u00e9") + std::string("t\u00fc") + std::to_string(i);
        }
        project.glyphs.push_back(std::move(glyph));
    }
    return project;
}

void BM_ImportNonAsciiIntoProject(benchmark::State& state) {
    const auto& files = nonAsciiSvgFiles();
    const core::FontProject project = nonAsciiProject(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<Bench>();
        bench->manager.editProject([&](core::FontProject& p) { p = project; });
        state.ResumeTiming();
        bench->importFiles(files);
        benchmark::DoNotOptimize(bench->manager.currentProject().glyphs.size());
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
    state.counters["glyphs"] = static_cast<double>(project.glyphs.size());
}
BENCHMARK(BM_ImportNonAsciiIntoProject)->Apply(projectSizes)->Unit(benchmark::kMillisecond);

}  // namespace

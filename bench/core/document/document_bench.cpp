// Import of 1,000 glyph-sized SVG files (target: under 1 s in all) and saving and opening a
// project of 5,000 glyphs (target: under 0.5 s each).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/core/recent/recent_projects_manager.hpp"
#include "Quillmark/platform/manual_main_queue.hpp"
#include "Quillmark/platform/memory_settings_store.hpp"
#include "Quillmark/platform/scripted_dialogs.hpp"

namespace {

using namespace quillmark;

class NoGenerator : public core::FontGenerationService {
  public:
    core::GeneratorAvailability checkAvailability() override { return {false, ""}; }
    void generateFont(const core::FontProject&, const std::string&, Completion) override {}
};

// A controller with scripted panels, a manual clock and a silent log.
struct Bench {
    platform::ManualMainQueue queue;
    platform::ScriptedDialogs dialogs;
    platform::MemorySettingsStore settings;
    core::RecentProjectsManager recent{settings};
    NoGenerator generator;
    core::ProjectManager manager{{.mainQueue = queue,
                                  .dialogs = dialogs,
                                  .recentProjects = recent,
                                  .fontGenerator = generator,
                                  .resources = {},
                                  .log = [](const std::string&) {}}};
};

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

// A typical glyph outline: an outer and an inner contour of 12 cubic segments each, as a
// drawing program writes them (about 1.5 KB of path data).
std::string glyphPathData(int seed) {
    std::string data;
    for (const double radius : {40.0, 22.0}) {
        const double cx = 50 + seed % 7, cy = 50;
        const int segments = 12;
        for (int i = 0; i <= segments; ++i) {
            const double a = 2 * M_PI * i / segments;
            const double x = cx + radius * std::cos(a), y = cy + radius * 1.3 * std::sin(a);
            char buffer[160];
            if (i == 0) {
                std::snprintf(buffer, sizeof buffer, "M%.3f %.3f", x, y);
            } else {
                const double b = 2 * M_PI * (i - 0.5) / segments;
                std::snprintf(buffer, sizeof buffer, " C%.3f %.3f %.3f %.3f %.3f %.3f",
                              cx + radius * 1.05 * std::cos(b - 0.1),
                              cy + radius * 1.36 * std::sin(b - 0.1),
                              cx + radius * 1.05 * std::cos(b + 0.1),
                              cy + radius * 1.36 * std::sin(b + 0.1), x, y);
            }
            data += buffer;
        }
        data += " Z ";
    }
    return data;
}

const std::vector<std::string>& svgFiles() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> paths;
        const auto folder = benchFolder() / "svg";
        std::filesystem::create_directories(folder);
        for (int i = 0; i < 1000; ++i) {
            const auto path = folder / ("glyph" + std::to_string(i) + ".svg");
            std::ofstream(path) << "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/"
                                   "svg\" viewBox=\"0 0 100 100\">\n  <path fill=\"#000\" d=\""
                                << glyphPathData(i) << "\"/>\n</svg>\n";
            paths.push_back(path.string());
        }
        return paths;
    }();
    return files;
}

void BM_Import1000SvgFiles(benchmark::State& state) {
    const auto& files = svgFiles();
    for (auto _ : state) {
        Bench bench;
        bench.manager.importSVGFiles(files);
        benchmark::DoNotOptimize(bench.manager.currentProject().glyphs.size());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(files.size()));
}
BENCHMARK(BM_Import1000SvgFiles)->Unit(benchmark::kMillisecond);

// A 5,000-glyph project imported from the typical outlines, saved once.
const std::string& largeProjectFile() {
    static const std::string path = [] {
        Bench bench;
        const auto& files = svgFiles();
        bench.manager.importSVGFiles(files);
        bench.manager.editProject([](core::FontProject& project) {
            const auto base = project.glyphs;
            for (int copy = 1; copy < 5; ++copy) {
                for (auto glyph : base) {
                    glyph.id = core::Uuid::generate();
                    glyph.name += "." + std::to_string(copy);
                    project.glyphs.push_back(std::move(glyph));
                }
            }
            for (int i = 0; i < 500; ++i) {
                project.kerningPairs.push_back({core::Uuid::generate(), "glyph" + std::to_string(i),
                                                "glyph" + std::to_string(i + 1), -10.0 - i % 40});
            }
        });
        const std::string file = (benchFolder() / "Large.fontproj").string();
        bench.dialogs.queueSaveAnswer(platform::SavePanelResult{file});
        bench.manager.saveProjectAs();
        return file;
    }();
    return path;
}

void BM_Save5000GlyphProject(benchmark::State& state) {
    Bench bench;
    bench.manager.loadProject(largeProjectFile());
    const std::string file = (benchFolder() / "Saved.fontproj").string();
    bench.manager.editProject([](core::FontProject&) {});
    bench.dialogs.queueSaveAnswer(platform::SavePanelResult{file});
    bench.manager.saveProjectAs();
    for (auto _ : state) {
        bench.manager.saveProject();
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    state.counters["glyphs"] = static_cast<double>(bench.manager.currentProject().glyphs.size());
}
BENCHMARK(BM_Save5000GlyphProject)->Unit(benchmark::kMillisecond);

void BM_Open5000GlyphProject(benchmark::State& state) {
    Bench bench;
    const std::string& file = largeProjectFile();
    for (auto _ : state) {
        bench.manager.loadProject(file);
    }
    state.counters["glyphs"] = static_cast<double>(bench.manager.currentProject().glyphs.size());
}
BENCHMARK(BM_Open5000GlyphProject)->Unit(benchmark::kMillisecond);

}  // namespace

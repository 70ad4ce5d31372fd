// A ProjectManager wired to scripted panels, a manual clock, in-memory settings and a stand-in
// font generator, with its log captured, plus a private temporary folder for files.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Quillmark/core/document/project_manager.hpp"
#include "Quillmark/core/recent/recent_projects_manager.hpp"
#include "Quillmark/platform/manual_background_executor.hpp"
#include "Quillmark/platform/manual_main_queue.hpp"
#include "Quillmark/platform/memory_settings_store.hpp"
#include "Quillmark/platform/scripted_dialogs.hpp"

namespace quillmark::core::testing {

// Records generation requests; the test answers them.
class StandInGenerator : public FontGenerationService {
  public:
    struct Request {
        FontProject project;
        std::string outputPath;
        Completion completion;
    };

    GeneratorAvailability checkAvailability() override {
        ++availabilityChecks;
        return availability;
    }
    void generateFont(const FontProject& project, const std::string& outputPath,
                      Completion completion) override {
        requests.push_back({project, outputPath, std::move(completion)});
    }

    GeneratorAvailability availability{true, "found"};
    int availabilityChecks = 0;
    std::vector<Request> requests;
};

// A glyph with a square outline from (x, 0) to (x + size, size), spaced like an import.
inline Glyph makeGlyph(const std::string& name, std::optional<std::string> character = {},
                       double x = 0, double size = 500) {
    Glyph glyph;
    glyph.name = name;
    glyph.unicode = std::move(character);
    glyph.fontPath = {PathCommand::moveTo({x, 0}), PathCommand::lineTo({x + size, 0}),
                      PathCommand::lineTo({x + size, size}), PathCommand::closePath()};
    glyph.boundingBox = {x, 0, size, size};
    glyph.viewBox = {0, 0, 100, 100};
    glyph.storeMetrics({x + size + 50, 50, 50, 0, 1});
    return glyph;
}

class ControllerTest : public ::testing::Test {
  protected:
    ControllerTest() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("quillmark-controller-" + Uuid::generate().toString());
        std::filesystem::create_directories(folder_);
    }
    ~ControllerTest() override {
        manager_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    ProjectManager& manager() {
        if (!manager_) {
            manager_ = std::make_unique<ProjectManager>(ProjectManager::Services{
                .mainQueue = queue,
                .dialogs = dialogs,
                .recentProjects = recent,
                .fontGenerator = generator,
                .background = background,
                .resources = resources,
                .log = [this](const std::string& line) { logLines.push_back(line); },
                .readSVG = readSVG,
            });
        }
        return *manager_;
    }

    void destroyManager() { manager_.reset(); }

    // Runs the background work and the main queue (without moving the clock) until neither has
    // anything left: every import asked for has landed.
    void runQueues() {
        while (background.runAll() + queue.runPending() > 0) {
        }
    }
    // Imports the files and lets the import land.
    void importFiles(const std::vector<std::string>& paths) {
        manager().importSVGFiles(paths);
        runQueues();
    }

    std::filesystem::path folder() const { return folder_; }

    std::string writeFile(const std::string& name, const std::string& contents) {
        const auto path = folder_ / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << contents;
        return path.string();
    }

    // An SVG file holding one path.
    std::string writeSvg(const std::string& baseName, const std::string& pathData) {
        return writeFile(baseName + ".svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"" +
                                                pathData + "\"/></svg>");
    }

    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::vector<std::string> glyphNames() {
        std::vector<std::string> names;
        for (const auto& glyph : manager().currentProject().glyphs) {
            names.push_back(glyph.name);
        }
        return names;
    }

    // Puts glyphs into the document; gives their ids in order.
    std::vector<Uuid> addGlyphs(std::vector<Glyph> glyphs) {
        std::vector<Uuid> ids;
        for (const auto& glyph : glyphs) {
            ids.push_back(glyph.id);
        }
        manager().editProject([&](FontProject& project) {
            for (auto& glyph : glyphs) {
                project.glyphs.push_back(std::move(glyph));
            }
        });
        return ids;
    }

    bool logged(const std::string& line) const {
        return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
    }

    platform::ManualMainQueue queue;
    platform::ManualBackgroundExecutor background;
    platform::ScriptedDialogs dialogs;
    platform::MemorySettingsStore settings;
    RecentProjectsManager recent{settings};
    StandInGenerator generator;
    ResourceLocations resources;  // none unless a test sets them
    std::vector<std::string> logLines;
    // How imports read a file; empty: as the program does. Set before manager() is first called.
    std::function<SVGParser::ReadResult(const std::filesystem::path&)> readSVG;

  private:
    std::filesystem::path folder_;
    std::unique_ptr<ProjectManager> manager_;
};

}  // namespace quillmark::core::testing
